#pragma once

#include "extern/secure_client/zek_payload.h"
#include "link/authenticator.h"
#include "link/certificate_store.h"
#include "link/connection.h"
#include "link/container_transfer_client.h"
#include "link/login_result.h"
#include "link/protocol_base.h"
#include "link/result.h"
#include "objects/data_map.h"
#include "objects/flags.h"
#include "objects/network_object.h"
#include "objects/user_roles.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vexa {

class SecureComClient;

// The object-access client of one device connection: opens the link, reads, writes and
// executes device objects by id and asks the device to identify itself, one exchange at a
// time. Every text it reports goes to the result callback first and then, as its own line,
// to standard output.
//
// The link is one container-transfer client held behind a single pointer: a plain client
// after init; a login (or the first-administrator setup) wraps it in a secure session once
// the handshake has succeeded, and a logout takes the plain one back. A handshake that fails
// leaves the plain client in place.
class TavoClient {
public:
    // What went wrong with the last request.
    struct Error {
        bool transfer = false; // the request failed in the transport
        int32_t plixCode = 0;  // container-transfer error code of that failure
        int32_t tavoCode = 0;  // exception code of the last exception reply
        bool operator==(const Error&) const = default;
    };

    // The error code of the first-administrator setup, as the device reports it (0 to 5), or
    // AdminSetupNotAnswered.
    using AdminSetupError = zek_admin_errorcode_t;
    static constexpr AdminSetupError AdminSetupNotAnswered = static_cast<zek_admin_errorcode_t>(6);

    // Requests carry at most this many objects.
    static constexpr size_t MaxObjectsPerRequest = 10922;

    TavoClient();
    // Ends a secure session that is still open (close message when logged in).
    ~TavoClient();
    TavoClient(const TavoClient&) = delete;
    TavoClient& operator=(const TavoClient&) = delete;

    // Opens the link with the transport made for the connection's kind.
    Result init(std::shared_ptr<Connection> connection);
    // Opens the link over a transport the caller made (a simulated device, or a link a scanner
    // already holds); a null transport fails like a connection kind without transport.
    Result init(std::shared_ptr<Connection> connection, std::shared_ptr<ProtocolBase> transport);
    // Uses a container-transfer client that the caller already set up.
    Result init(std::shared_ptr<ContainerTransferClient> transferClient);

    // Secures the link first when it is plain (a new handshake), then logs the user in with
    // the factors the device asks for, through the callbacks of authentication(): register
    // them before the first login. A link that is already secure logs in again without a new
    // handshake.
    LoginResult login();
    // Ends the secure session (close message when logged in) and goes back to the plain link.
    Result logout();
    Result read(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    Result write(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    // Starts the device function `id` by writing 1 to it. An id that the map does not list as
    // a function fails without sending anything.
    Result execute(uint16_t id, std::shared_ptr<DataMap> map);
    // The device's identification objects over the link as it stands (no login needed);
    // empty on any failure.
    NetworkObjectList identifyDevice();
    // Creates the device's first administrator account through the secure session, securing
    // the link first when it is plain. `error` is AdminSetupNotAnswered unless the device
    // answered with an admin-setup error code. Exceptions of the cryptographic library and of
    // the callbacks reach the caller.
    Result setupAdminAccount(const std::string& name, const std::string& password, AdminSetupError& error);

    // Whether an exchange is running; never blocks.
    bool isCommunicating();

    Error lastError() const;
    bool isSecure() const;
    std::string serverId() const;
    std::chrono::seconds timeSinceLastCommunication() const;
    // The link's authenticator and certificate store. Before a successful init there is no
    // link: the client then hands out placeholders that no link uses, and logs it.
    // The authenticator is shared with the link it belongs to and keeps that link alive: after
    // a login it is the secure session's own, which a logout on another thread may drop at
    // any time. Holding it does not hold the device's session open: logout and the client's
    // end close it all the same.
    std::shared_ptr<Authenticator> authentication();
    CertificateStore& certStore();
    std::shared_ptr<ContainerTransferClient> containerTransferClient() const;
    std::shared_ptr<DataMap> dataMap() const { return m_dataMap; }

    // Stored for the services that ask what the logged-in user may do; the client itself
    // never sets them.
    UserManagement::Roles activeRoles() const { return m_activeRoles.load(); }
    void setActiveRoles(UserManagement::Roles roles) { m_activeRoles.store(roles); }

    // Each replaces the stored callback; an empty function removes it. The progress callback
    // is kept for callers that show progress; no exchange reports any yet.
    void onProgress(std::function<void(float)> callback);
    void onException(std::function<void(Error)> callback);
    void onResult(std::function<void(std::string)> callback);

    // Holds the client for a sequence of calls, so that no exchange of another thread runs in
    // between (the request queue sets its exception callback, runs and resets it as one).
    std::unique_lock<std::recursive_mutex> holdRequests() { return std::unique_lock(m_requestMutex); }

private:
    // Reports a text: result callback first, then one line on standard output.
    void report(const std::string& text);
    // Locks for a guarded exchange. False (the lock is released) when this would nest inside
    // an exchange already running on this thread.
    bool enterExchange(std::unique_lock<std::recursive_mutex>& lock, std::shared_ptr<int>& token);
    // A secure session over the plain link, or nothing when its handshake failed.
    std::shared_ptr<SecureComClient> secureTheLink(std::shared_ptr<ContainerTransferClient> plain,
                                                   const char* operation);
    // Sends the request frame and fetches the reply over `link`; false with the last error set
    // on failure.
    bool exchange(ContainerTransferClient& link, const std::vector<uint8_t>& request, const char* operation);
    void copyTransferError(const ContainerTransferClient& link);
    // The transfer client and the in-flight token, each read or replaced under the link lock:
    // login and logout replace the client on the request thread while any thread may ask
    // isSecure or serverId.
    std::shared_ptr<ContainerTransferClient> link() const;
    void setLink(std::shared_ptr<ContainerTransferClient> link);
    std::shared_ptr<int> inFlightToken() const;

    enum class Check { Write, Read, Identify };
    // Header, command and exception part of a reply check. True when the reply carries the
    // expected command; the body then starts after the header.
    bool checkReplyHeader(const std::vector<uint8_t>& reply, Check check);
    bool checkWriteReply(const std::vector<uint8_t>& reply, const std::vector<std::shared_ptr<NetworkObject>>& objects);
    // Verifies the whole reply before any object changes: a rejected reply leaves them as
    // they were.
    bool extractReadReply(const std::vector<uint8_t>& reply, const std::vector<std::shared_ptr<NetworkObject>>& objects);
    bool extractDeviceIdReply(const std::vector<uint8_t>& reply, NetworkObjectList& objects);

    mutable std::mutex m_linkMutex; // guards m_transferClient and m_inFlight, nothing else
    std::shared_ptr<ContainerTransferClient> m_transferClient;
    std::shared_ptr<DataMap> m_dataMap;
    Error m_lastError;
    std::function<void(float)> m_progressCallback;
    std::function<void(Error)> m_exceptionCallback;
    std::function<void(std::string)> m_resultCallback;
    mutable std::recursive_mutex m_requestMutex;
    // One reference held here, one more per running guarded exchange: a use count above 2
    // means an exchange is nested inside another on the same thread.
    std::shared_ptr<int> m_inFlight;
    std::atomic<UserManagement::Roles> m_activeRoles{};
    // Handed out by authentication() and certStore() while there is no link.
    const std::shared_ptr<Authenticator> m_detachedAuthentication = std::make_shared<Authenticator>();
    CertificateStore m_detachedCertStore;
};

using TavoClientPtr = std::shared_ptr<TavoClient>;

} // namespace Vexa
