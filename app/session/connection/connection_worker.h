#pragma once

// The worker that turns a found device link into a logged-in session, answers the library's
// login questions and keeps the device facts.
//
// Two owners create one each, both living in the shared worker thread:
// - the connection handler: a fresh client, no request service; setConnection, then start.
// - the device-interaction hub: the session's request service and client; it posts the
//   login, logout, role refresh, pairing reset and first-administrator jobs.
//
// Login questions travel as signals carrying a PromiseRef; the asking thread (the worker
// thread, or the session's service thread while the worker waits for a queued login) blocks
// for at most 60 s per question.

#include "session/connected_device_info.h"
#include "session/connection/pairing_code_store.h"
#include "shell/framework/base_worker.h"
#include "shell/framework/generic_worker.h" // Result as a meta type
#include "shell/framework/promise_ref.h"
#include "shell/text/secret_text.h"

#include "extern/secure_client/zek_payload.h"
#include "link/authenticator.h"
#include "link/login_result.h"
#include "link/result.h"
#include "security/token_backend.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>

class CertificateStore;

namespace Vexa {
class Connection;
class DataMap;
class ProtocolBase;
class TavoClient;
class TavoService;
class Token;
} // namespace Vexa

Q_DECLARE_METATYPE(zek_admin_errorcode_t)
Q_DECLARE_METATYPE(LoginResult)

class ConnectionWorker : public BaseWorker {
    Q_OBJECT

public:
    // How long a login question waits for its answer.
    static constexpr std::chrono::milliseconds QuestionTimeout{60000};
    // How far the device's TOTP challenge may lie from this computer's clock.
    static constexpr std::chrono::seconds DefaultTotpTimeWindow{300};
    // Delay of a posted login while the client is still busy with an exchange.
    static constexpr std::chrono::milliseconds BusyLoginDelay{100};
    // The device function that forgets every pairing.
    static constexpr uint16_t ResetPairingFunction = 6644;
    // Object "Session Status": 1 while another login holds the device's session.
    static constexpr uint16_t SessionStatusId = 6050;
    static constexpr uint16_t DeviceStatusId = 276;

    // Finds the id of the stored history record of a device (serial number, device type).
    using DeviceIdLookup = std::function<std::optional<std::string>(std::string_view, uint64_t)>;
    // Makes the transport of a connection; empty: the library's transport for its kind.
    using TransportFactory = std::function<std::shared_ptr<Vexa::ProtocolBase>(const Vexa::Connection&)>;
    using SystemClock = std::function<std::chrono::system_clock::time_point()>;
    // Fills the client's certificate store; the program's set by default.
    using CertificateLoader = std::function<void(CertificateStore&)>;

    // No request service; a new client, whose data map is used.
    ConnectionWorker();
    ConnectionWorker(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::TavoClient> client);
    ~ConnectionWorker() override;

    // Set-up, in the owner's thread before the worker runs a job.
    void setConnection(std::shared_ptr<Vexa::Connection> connection);
    void setPairingCodeStore(std::shared_ptr<PairingCodeStore> store);
    void setDeviceIdLookup(DeviceIdLookup lookup);
    void setTransportFactory(TransportFactory factory);
    void setClock(SystemClock clock);
    void setCertificateLoader(CertificateLoader loader);
    void setTotpTimeWindow(std::chrono::seconds window);
    // How long each login question waits (QuestionTimeout unless a test shortens it).
    void setQuestionTimeout(std::chrono::milliseconds timeout) { m_questionTimeout = timeout; }

    // Runs in the worker thread.
    LoginResult login();
    Result logout();
    bool isSessionBusy();
    Result readActiveRoles();

    // Posted jobs: each returns at once.
    // The connect sequence (start) as an attempt of its own, numbered now: a cancel requested
    // before it begins reaches it.
    void postStart();
    void loginUser();
    void loginAnonymous();
    // The recovery password travels in its holder, which overwrites it when the job is done
    // with it, and also when the job never runs.
    void loginRecovery(std::shared_ptr<SecretUtf8> recoveryPassword);
    void loginByToken();
    void logoutUser();
    void updateUserRoles();
    void removePairing();
    // The password travels in its holder, which overwrites it whether or not the job runs.
    void setupAdminAccount(std::string accountName, std::unique_ptr<SecretUtf8> password);
    // Ends the client's secure session (close message when logged in) directly on the client:
    // for an owner whose request service has stopped and who does not hand the session on.
    void endSession();

    // Flags, set from the owner's thread.
    // Cancels the attempts (start, the login jobs) asked for so far, the one running and those
    // still waiting; an attempt asked for later is not touched, so a cancel never outlives the
    // attempts it was meant for.
    void requestCancel();
    // Whether the attempt running now has been cancelled; false while none runs.
    bool isCancelRequested() const;
    void declinePairing() { m_pairingAllowed = false; }

    // Read by the owner in its slot for finished, while the worker is idle. Later role changes
    // travel in the signals: loginFinished, logoutFinished and userRolesUpdated carry the
    // roles they were computed from.
    const ConnectedDeviceInfo& deviceInfo() const { return m_deviceInfo; }
    std::shared_ptr<Vexa::TavoClient> client() const { return m_client; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return m_dataMap; }
    std::shared_ptr<Vexa::Connection> connection() const { return m_connection; }

    // Set-up operations: each registers the callbacks for one kind of login on the client's
    // current authenticator. Every one registers all kinds, so that no callback of an
    // earlier set-up, and none of a worker that has gone, answers a later login.
    void setupAuthentication();
    void setupAuthenticationAnonymous();
    // The callbacks answer the password question from this holder until it is wiped.
    void setupAuthenticationRecovery(std::shared_ptr<SecretUtf8> recoveryPassword);
    void setupAuthenticationWithToken();
    void setupAuthenticationNoLogin();
    // Only the pairing callbacks; other kinds answer with no value.
    void setupAuthenticationBLEPairingCode();

signals:
    void userRolesUpdated(SessionRoles roles);
    void accountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> promise);
    void passwordRequested(PromiseRef<std::string> promise);
    void tokenRequested(PromiseRef<bool> promise);
    void tokenSlotRequested(PromiseRef<int> promise, QStringList slotNames);
    // The PIN travels as typed text: leading zeros and letters reach the token unchanged.
    void pinCodeRequested(PromiseRef<std::string> promise, bool isFirstTry, int triesRemaining);
    void pairingButtonRequested();
    void pairingButtonPressed();
    void adminSetupFinished(Result result, zek_admin_errorcode_t errorCode);
    void loginFinished(LoginResult loginResult, SessionRoles roles);
    void recoveryLoginFinished(LoginResult loginResult);
    void logoutFinished(SessionRoles roles);
    // A connect step failed: which, and at which object; emitted before finished(false).
    void connectionStepFailed(QString message);
    void finished(bool isConnected);

public slots:
    // Runs the connect sequence now, as an attempt asked for at this moment.
    void start();
    // Drops the service and starts over with a new client and data map; the connection and
    // deviceInfo stay. The owner calls it while the worker is idle.
    void forget();
    void shutdown() override;

private:
    // The callbacks of one set-up reach this worker only while the gate is open; forget,
    // shutdown and the destructor close it (waiting for a callback that is running), so a
    // client handed on never calls into a worker that has gone or moved on.
    struct CallbackGate {
        std::shared_mutex mutex;
        ConnectionWorker* worker = nullptr;

        // f(worker) while the gate is open, else the closed answer.
        template <typename R, typename F>
        R call(R closed, F&& f)
        {
            std::shared_lock lock(mutex);
            if (!worker)
                return closed;
            return f(*worker);
        }
    };
    // The nine callbacks of one set-up.
    struct CallbackSet;

    enum class LoginKind { User, Anonymous, Recovery, Token };
    // Marks the attempt of that number as the running one while it lives.
    class RunningAttempt;

    // The number of a new attempt.
    uint64_t askAttempt() { return ++m_attemptsAsked; }
    void runStart(uint64_t attempt);
    bool hasSession(const char* job) const;
    void postLogin(LoginKind kind, std::shared_ptr<SecretUtf8> recoveryPassword);
    // Overwrites the recovery password once the login has ended.
    void runLoginJob(uint64_t attempt, LoginKind kind, const std::shared_ptr<SecretUtf8>& recoveryPassword);
    void runLogoutJob();
    void runRoleRefreshJob();
    void runPairingResetJob();
    // Overwrites the password once the device has had it.
    void runAdminSetupJob(const std::string& accountName, SecretUtf8& password);
    void runEndSessionJob();

    void updateConnectionFlags(const Vexa::NetworkObjectList& identification);
    // After the read of `ids` failed in `step`: reads them one at a time and names the first
    // the device does not give, and why (refused, or no answer); the step alone when each one
    // reads on its own.
    QString failedReadText(const QString& step, std::span<const uint16_t> ids);
    void resetClient(std::shared_ptr<Vexa::TavoClient> client);
    void closeCallbackGate();

    // Registers every kind of callback of the set on the client's current authenticator.
    void registerCallbacks(const CallbackSet& set);
    CallbackSet pairingCallbacks();
    CallbackSet tokenCertificateCallbacks(CallbackSet set);

    // The answers.
    std::optional<Vexa::Authenticator::AccountId> askAccount();
    std::optional<std::string> askPassword();
    std::optional<uint32_t> totpCode(uint64_t challenge);
    std::optional<Vexa::Authenticator::CertificateChain> tokenCertificateChain();
    std::optional<Vexa::Authenticator::Signature> tokenSignature(const std::array<uint8_t, 32>& challenge);
    std::optional<Vexa::Authenticator::AccountId> accountFromToken();
    Vexa::Authenticator::Response<uint64_t> pairingCode(const std::string& deviceId);
    Result storePairingCode(const std::string& deviceId, uint64_t code);
    void clearPairingCode(const std::string& deviceId);
    // Logs the token in for the use case, asking for the PIN; false when it cannot.
    bool unlockToken(Vexa::Token& token, Vexa::TokenUseCase useCase);

    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::TavoClient> m_client;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::shared_ptr<Vexa::Connection> m_connection;
    std::atomic<bool> m_pairingAllowed{true};
    // The user was told to press the button and the device has not handed out its code yet:
    // the library asks again after every "not yet" of the device, the user once.
    std::atomic<bool> m_pairingButtonAsked{false};
    // Attempts are numbered as they are asked for; those up to m_cancelledUpTo are cancelled.
    // m_runningAttempt is 0 while none runs. Read by the login callbacks in whichever thread
    // runs the login.
    std::atomic<uint64_t> m_attemptsAsked{0};
    std::atomic<uint64_t> m_cancelledUpTo{0};
    std::atomic<uint64_t> m_runningAttempt{0};
    ConnectedDeviceInfo m_deviceInfo;

    std::shared_ptr<PairingCodeStore> m_pairingCodes;
    DeviceIdLookup m_deviceIdLookup;
    TransportFactory m_transportFactory;
    SystemClock m_clock;
    CertificateLoader m_certificateLoader;
    std::chrono::seconds m_totpTimeWindow = DefaultTotpTimeWindow;
    std::atomic<std::chrono::milliseconds> m_questionTimeout{QuestionTimeout};
    std::shared_ptr<CallbackGate> m_gate;
    // The secret a set-up handed to its callbacks (the recovery password): every copy of the
    // callbacks, on the plain link and on the secure session, reads this one holder, which the
    // login job overwrites when it ends.
    std::shared_ptr<SecretUtf8> m_loginSecret;
};
