/*
 * Implements the queued request: factories set the kind and its payload, callers add callbacks and
 * then wait, and the service thread runs getExecuted once per attempt. All copies share one Token
 * through m_token. getExecuted fills the Token under its mutex, calls the ready callbacks, and
 * only then marks it completed and wakes waiters, so a woken waiter sees a result that the
 * callbacks have already handled. cancel completes the Token without running anything, and
 * tryConsolidateWith builds a new request with a Token of its own.
 */
#include "tavo_service_request.h"

#include <iostream>

namespace Vexa {

TavoServiceRequest::TavoServiceRequest()
    : TavoServiceRequest(Kind::None)
{
}

// Each request starts with a fresh Token; copies made afterwards share it, which is what lets a
// waiter on one copy see a run of another.
TavoServiceRequest::TavoServiceRequest(Kind kind)
    : m_kind(kind)
    , m_token(std::make_shared<Token>())
{
}

TavoServiceRequest TavoServiceRequest::Read(const std::vector<uint16_t>& ids, std::shared_ptr<DataMap> map)
{
    TavoServiceRequest request(Kind::Read);
    // The ids are resolved against the map into network objects here, when the request is made,
    // and not when it runs.
    request.m_objects = NetworkObjectList(ids, map);
    return request;
}

TavoServiceRequest TavoServiceRequest::Read(const std::vector<std::shared_ptr<NetworkObject>>& objects)
{
    TavoServiceRequest request(Kind::Read);
    request.m_objects = NetworkObjectList(objects);
    return request;
}

TavoServiceRequest TavoServiceRequest::Write(const std::vector<std::shared_ptr<NetworkObject>>& objects)
{
    TavoServiceRequest request(Kind::Write);
    request.m_objects = NetworkObjectList(objects);
    return request;
}

TavoServiceRequest TavoServiceRequest::Execute(uint16_t functionId)
{
    TavoServiceRequest request(Kind::Execute);
    request.m_functionId = functionId;
    return request;
}

TavoServiceRequest TavoServiceRequest::Login()
{
    return TavoServiceRequest(Kind::Login);
}

TavoServiceRequest TavoServiceRequest::Logout()
{
    return TavoServiceRequest(Kind::Logout);
}

void TavoServiceRequest::whenReady(ReadyCallback callback)
{
    m_readyCallbacks.push_back(std::move(callback));
}

void TavoServiceRequest::onProgress(ProgressCallback callback)
{
    m_progressCallbacks.push_back(std::move(callback));
}

void TavoServiceRequest::onException(ExceptionCallback callback)
{
    m_exceptionCallbacks.push_back(std::move(callback));
}

void TavoServiceRequest::getExecuted(std::shared_ptr<TavoClient> client, std::shared_ptr<DataMap> map,
                                     const std::function<void(const TavoClient::Error&)>& afterRun)
{
    // Starts as failure, so with a null client the request completes as a failure and with no
    // error code.
    Result result = Result::failure();
    std::optional<LoginResult> login;
    std::optional<TavoClient::Error> error;
    if (client) {
        // No exchange of another thread may slip in while this request's exception callback
        // is installed.
        auto hold = client->holdRequests();
        // The lambda captures a copy of the exception callbacks as they are now, so callbacks
        // added during the run are not called for it.
        client->onException([callbacks = m_exceptionCallbacks](TavoClient::Error e) {
            for (const auto& callback : callbacks)
                if (callback)
                    callback(e);
        });
        switch (m_kind) {
        case Kind::None:
            result = Result::success();
            break;
        case Kind::Read:
            result = client->read(m_objects);
            break;
        case Kind::Write:
            result = client->write(m_objects);
            break;
        case Kind::Execute:
            // Only Execute passes the map to the client; the other kinds use the objects or
            // nothing.
            result = client->execute(m_functionId, std::move(map));
            break;
        case Kind::Login:
            login = client->login();
            // Any login outcome other than Succeeded counts as a failure; the exact outcome is
            // kept in loginResult for callers that need it.
            result = *login == LoginResult::Succeeded ? Result::success() : Result::failure();
            break;
        case Kind::Logout:
            result = client->logout();
            break;
        }
        // Read before the handler is reset and while hold still blocks other requests, so the
        // error belongs to this run and not to a later exchange.
        error = client->lastError();
        // Installs an empty handler so that client errors after this run no longer reach this
        // request's callbacks.
        client->onException([](TavoClient::Error) {});
    }
    if (afterRun)
        afterRun(error.value_or(TavoClient::Error{true, 0, 0}));

    {
        std::lock_guard lock(m_token->mutex);
        m_token->result = result;
        m_token->error = error;
        // Left untouched for kinds other than Login, so loginResult stays empty for them.
        if (login)
            m_token->loginResult = login;
    }
    // Outside the token's lock, so that a callback may look at result() of its own request.
    for (const auto& callback : m_readyCallbacks)
        if (callback)
            callback(result, m_objects);
    {
        std::lock_guard lock(m_token->mutex);
        // Set only after the ready callbacks have returned, so a waiter never wakes while they are
        // still running.
        m_token->completed = true;
    }
    m_token->ready.notify_all();
}

Result TavoServiceRequest::waitForReady()
{
    std::unique_lock lock(m_token->mutex);
    // The predicate covers a request that completed before the wait began, and spurious wakeups.
    m_token->ready.wait(lock, [this] { return m_token->completed; });
    if (m_token->result)
        return *m_token->result;
    std::cout << "TavoServiceRequest::waitForReady: Result has no value.\n" << std::flush;
    return Result::failure();
}

std::optional<Result> TavoServiceRequest::waitForReady(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_token->mutex);
    if (!m_token->ready.wait_for(lock, limit, [this] { return m_token->completed; }))
        return std::nullopt;
    // An empty result after completion is reported as failure.
    return m_token->result.value_or(Result::failure());
}

void TavoServiceRequest::cancel()
{
    {
        std::lock_guard lock(m_token->mutex);
        // If the request still runs later, getExecuted overwrites this failure with the result of
        // that run.
        m_token->result = Result::failure();
        m_token->completed = true;
    }
    m_token->ready.notify_all();
}

std::optional<Result> TavoServiceRequest::result() const
{
    std::lock_guard lock(m_token->mutex);
    return m_token->result;
}

std::optional<TavoClient::Error> TavoServiceRequest::errorCode() const
{
    std::lock_guard lock(m_token->mutex);
    return m_token->error;
}

std::optional<LoginResult> TavoServiceRequest::loginResult() const
{
    std::lock_guard lock(m_token->mutex);
    return m_token->loginResult;
}

std::optional<TavoServiceRequest> TavoServiceRequest::tryConsolidateWith(const TavoServiceRequest& other) const
{
    if (m_kind != other.m_kind)
        return std::nullopt;
    TavoServiceRequest merged(m_kind);
    switch (m_kind) {
    case Kind::None:
    case Kind::Login:
    case Kind::Logout:
        break;
    case Kind::Read: {
        NetworkObjectList objects = m_objects;
        // The merged list is this request's objects followed by other's. For example, reads of A,
        // B and of C give A, B, C, provided getByteSize stays at or below 512.
        objects.insert(objects.end(), other.m_objects.begin(), other.m_objects.end());
        if (objects.getByteSize() > 512)
            return std::nullopt;
        merged.m_objects = std::move(objects);
        break;
    }
    case Kind::Execute:
        if (m_functionId != other.m_functionId)
            return std::nullopt;
        merged.m_functionId = m_functionId;
        break;
    case Kind::Write:
        return std::nullopt;
    }
    auto append = [](auto& into, const auto& first, const auto& second) {
        // Assigning first replaces whatever the fresh request held, so the result is this
        // request's callbacks followed by other's.
        into = first;
        into.insert(into.end(), second.begin(), second.end());
    };
    append(merged.m_readyCallbacks, m_readyCallbacks, other.m_readyCallbacks);
    append(merged.m_progressCallbacks, m_progressCallbacks, other.m_progressCallbacks);
    append(merged.m_exceptionCallbacks, m_exceptionCallbacks, other.m_exceptionCallbacks);
    return merged;
}

} // namespace Vexa
