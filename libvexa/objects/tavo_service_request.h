#pragma once

#include "link/login_result.h"
#include "link/result.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vexa {

// One request for the request queue: read, write, execute, login or logout. A request is a
// value; its copies share the objects, the callbacks given so far and the completion state,
// so the requester can wait on its copy while the service thread runs another.
class TavoServiceRequest {
public:
    enum class Kind : int32_t { None = 0, Read = 1, Write = 2, Execute = 3, Login = 4, Logout = 5 };

    using ReadyCallback = std::function<void(Result, const NetworkObjectList&)>;
    using ProgressCallback = std::function<void(float)>;
    using ExceptionCallback = std::function<void(TavoClient::Error)>;

    // The completion state that all copies of one request share.
    struct Token {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<Result> result;
        std::optional<LoginResult> loginResult;
        std::optional<TavoClient::Error> error;
        // Set once the first run has called its ready callbacks, or by cancel: what waiters
        // wait for.
        bool completed = false;
    };

    // A request of kind None, which succeeds without traffic.
    TavoServiceRequest();

    static TavoServiceRequest Read(const std::vector<uint16_t>& ids, std::shared_ptr<DataMap> map);
    static TavoServiceRequest Read(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    static TavoServiceRequest Write(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    static TavoServiceRequest Execute(uint16_t functionId);
    static TavoServiceRequest Login();
    static TavoServiceRequest Logout();

    Kind kind() const { return m_kind; }
    const NetworkObjectList& objects() const { return m_objects; }
    uint16_t functionId() const { return m_functionId; }

    // Callbacks are appended; they run on the service thread. Ready callbacks run after every
    // run of the request, before its waiters wake.
    void whenReady(ReadyCallback callback);
    void onProgress(ProgressCallback callback);
    void onException(ExceptionCallback callback);

    // Runs the request on the client; the service calls it on its thread. afterRun gets the
    // client's last error once the run is over and before the ready callbacks and the waiters
    // hear of it, so that what the service derives from a run is in place when they do.
    void getExecuted(std::shared_ptr<TavoClient> client, std::shared_ptr<DataMap> map,
                     const std::function<void(const TavoClient::Error&)>& afterRun = {});
    // Blocks until the request has run once or was cancelled, and returns its result.
    Result waitForReady();
    // As waitForReady, at most `limit` long: nothing when the request has not run by then (it
    // stays queued and may still run later).
    std::optional<Result> waitForReady(std::chrono::milliseconds limit);
    // Stores a failure and wakes the waiters; ready callbacks are not called.
    void cancel();

    std::optional<Result> result() const;
    std::optional<TavoClient::Error> errorCode() const;
    std::optional<LoginResult> loginResult() const;

    // Whether the queue may run the request again after the link was lost. Only a read may:
    // running it again is how the queue notices that the link is back, and it changes
    // nothing on the device. Anything else runs at most once, so that nothing is applied
    // after its requester was told that it failed.
    bool mayRunAgain() const { return m_kind == Kind::Read || m_kind == Kind::None; }

    // A request doing the work of both, when that is allowed: same kind, and reads whose
    // objects together need at most 512 request bytes, or executes of the same function, or
    // two logins, logouts or empty requests. Writes are never merged. The merged request has
    // a completion state of its own; the two originals are left unchanged and are not told.
    std::optional<TavoServiceRequest> tryConsolidateWith(const TavoServiceRequest& other) const;

private:
    explicit TavoServiceRequest(Kind kind);

    Kind m_kind = Kind::None;
    NetworkObjectList m_objects;
    uint16_t m_functionId = 0;
    std::vector<ReadyCallback> m_readyCallbacks;
    std::vector<ProgressCallback> m_progressCallbacks;
    std::vector<ExceptionCallback> m_exceptionCallbacks;
    std::shared_ptr<Token> m_token;
};

} // namespace Vexa
