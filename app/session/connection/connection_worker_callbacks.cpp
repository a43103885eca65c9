// The answers of ConnectionWorker to the library's login questions, and the set-up operations
// that register them.

#include "session/connection/connection_worker.h"

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "security/token.h"

#include <QDebug>

#include <cstdlib>

namespace {

// Asks the user through emitQuestion(ref) and waits for the answer; no value on time-out,
// cancel or any other failure.
template <typename T, typename Emit>
std::optional<T> askUser(std::chrono::milliseconds timeout, Emit emitQuestion)
{
    Question<T> question;
    emitQuestion(question.ref());
    return question.answer(timeout);
}

} // namespace

struct ConnectionWorker::CallbackSet {
    // Every default answers with no value, a cancel or a failure, so a set built as CallbackSet{}
    // lets any login question end at once without an answer.
    Vexa::Authenticator::AccountCallback account = [] { return std::nullopt; };
    Vexa::Authenticator::PasswordCallback password = [] { return std::nullopt; };
    Vexa::Authenticator::TotpCallback totp = [](uint64_t) { return std::nullopt; };
    Vexa::Authenticator::CertificateCallback certificate = [] { return std::nullopt; };
    Vexa::Authenticator::CertificateResponseCallback signature = [](const std::array<uint8_t, 32>&) {
        return std::nullopt;
    };
    // No pairing: the library ends a pairing at once instead of asking the device for a code.
    Vexa::Authenticator::PairingCodeCallback pairingCode = [](std::string) {
        return Vexa::Authenticator::Response<uint64_t>{std::nullopt, Vexa::Authenticator::Response<uint64_t>::Canceled};
    };
    Vexa::Authenticator::StorePairingCodeCallback storePairingCode = [](std::string, uint64_t) {
        return Result::failure();
    };
    Vexa::Authenticator::ClearPairingCodeCallback clearPairingCode = [](std::string) {};
    // Empty: no remover is left on the client.
    Vexa::Authenticator::NewPairingIdCallback newPairingId;
};

// All nine callbacks are set on each call, so a member left at its default replaces whatever an
// earlier setup registered.
void ConnectionWorker::registerCallbacks(const CallbackSet& set)
{
    const std::shared_ptr<Vexa::Authenticator> authenticator = m_client->authentication();
    authenticator->onAccountRequested(set.account);
    authenticator->onPasswordRequested(set.password);
    authenticator->onTotpCodeRequested(set.totp);
    authenticator->onCertificateRequested(set.certificate);
    authenticator->onCertificateResponseRequested(set.signature);
    authenticator->onPairingCodeRequested(set.pairingCode);
    authenticator->onStorePairingCode(set.storePairingCode);
    authenticator->onClearPairingCode(set.clearPairingCode);
    authenticator->onNewPairingID(set.newPairingId);
}

ConnectionWorker::CallbackSet ConnectionWorker::pairingCallbacks()
{
    // Pairing becomes allowed and the button flag is cleared whenever a pairing set is built, so
    // the next pairingCode request asks for the button again.
    m_pairingAllowed = true;
    m_pairingButtonAsked = false;
    CallbackSet set;
    const auto gate = m_gate;
    set.pairingCode = [gate](std::string deviceId) {
        // The fallback given to gate->call matches the set's default answer (Canceled here,
        // Result::failure() below), and the work itself runs as a method of the worker.
        return gate->call(Vexa::Authenticator::Response<uint64_t>{std::nullopt, Vexa::Authenticator::Response<uint64_t>::Canceled},
                          [&](ConnectionWorker& worker) { return worker.pairingCode(deviceId); });
    };
    set.storePairingCode = [gate](std::string deviceId, uint64_t code) {
        return gate->call(Result::failure(), [&](ConnectionWorker& worker) { return worker.storePairingCode(deviceId, code); });
    };
    set.clearPairingCode = [gate](std::string deviceId) {
        // clearPairingCode returns nothing, so the lambda returns 0 to give call a value; the
        // result is dropped.
        gate->call(0, [&](ConnectionWorker& worker) {
            worker.clearPairingCode(deviceId);
            return 0;
        });
    };
    return set;
}

ConnectionWorker::CallbackSet ConnectionWorker::tokenCertificateCallbacks(CallbackSet set)
{
    const auto gate = m_gate;
    set.certificate = [gate] {
        return gate->call(std::optional<Vexa::Authenticator::CertificateChain>(),
                          [](ConnectionWorker& worker) { return worker.tokenCertificateChain(); });
    };
    set.signature = [gate](const std::array<uint8_t, 32>& challenge) {
        return gate->call(std::optional<Vexa::Authenticator::Signature>(),
                          [&](ConnectionWorker& worker) { return worker.tokenSignature(challenge); });
    };
    return set;
}

void ConnectionWorker::setupAuthentication()
{
    // The order matters: pairing callbacks first, then the token's certificate and signature
    // callbacks over them, then account, password and TOTP below, each replacing only its own
    // member.
    CallbackSet set = tokenCertificateCallbacks(pairingCallbacks());
    const auto gate = m_gate;
    set.account = [gate] {
        return gate->call(std::optional<Vexa::Authenticator::AccountId>(), [](ConnectionWorker& worker) { return worker.askAccount(); });
    };
    set.password = [gate] {
        return gate->call(std::optional<std::string>(), [](ConnectionWorker& worker) { return worker.askPassword(); });
    };
    set.totp = [gate](uint64_t challenge) {
        return gate->call(std::optional<uint32_t>(), [&](ConnectionWorker& worker) { return worker.totpCode(challenge); });
    };
    registerCallbacks(set);
}

void ConnectionWorker::setupAuthenticationAnonymous()
{
    CallbackSet set = pairingCallbacks();
    set.account = [] { return std::optional<Vexa::Authenticator::AccountId>(Vexa::Authenticator::Anonymous); };
    registerCallbacks(set);
}

void ConnectionWorker::setupAuthenticationRecovery(std::shared_ptr<SecretUtf8> recoveryPassword)
{
    CallbackSet set = pairingCallbacks();
    set.account = [] { return std::optional<Vexa::Authenticator::AccountId>(Vexa::Authenticator::Recovery); };
    // An earlier holder is wiped unless it is the one passed in again, so a password callback
    // registered before stops answering.
    if (m_loginSecret && m_loginSecret != recoveryPassword)
        m_loginSecret->wipe();
    // A null password gives an empty holder, so the password question gets no value.
    m_loginSecret = recoveryPassword ? std::move(recoveryPassword) : std::make_shared<SecretUtf8>();
    // The callbacks share the holder; once it is wiped they answer no password.
    set.password = [secret = m_loginSecret]() -> std::optional<std::string> {
        if (secret->empty())
            return std::nullopt;
        return secret->text();
    };
    registerCallbacks(set);
}

void ConnectionWorker::setupAuthenticationWithToken()
{
    CallbackSet set = tokenCertificateCallbacks(pairingCallbacks());
    const auto gate = m_gate;
    set.account = [gate] {
        return gate->call(std::optional<Vexa::Authenticator::AccountId>(), [](ConnectionWorker& worker) { return worker.accountFromToken(); });
    };
    registerCallbacks(set);
}

void ConnectionWorker::setupAuthenticationNoLogin() { registerCallbacks(CallbackSet{}); }

void ConnectionWorker::setupAuthenticationBLEPairingCode() { registerCallbacks(pairingCallbacks()); }

// ---- the answers ---------------------------------------------------------------------------

std::optional<Vexa::Authenticator::AccountId> ConnectionWorker::askAccount()
{
    // Only the attempt the cancel was meant for: a later one asks again.
    if (isCancelRequested())
        return std::nullopt;
    // The question waits for at most m_questionTimeout; a time-out or cancel ends with no account.
    return askUser<Vexa::Authenticator::AccountId>(m_questionTimeout, [this](auto ref) { emit accountIdRequested(ref); });
}

std::optional<std::string> ConnectionWorker::askPassword()
{
    return askUser<std::string>(m_questionTimeout, [this](auto ref) { emit passwordRequested(ref); });
}

bool ConnectionWorker::unlockToken(Vexa::Token& token, Vexa::TokenUseCase useCase)
{
    // A token that needs no login for this use is unlocked at once, without asking for a PIN.
    bool loggedIn = !token.needsLogin(useCase);
    bool isFirstTry = true;
    // The loop ends only on a successful login, a blocked PIN or a PIN question left unanswered; a
    // wrong PIN asks again.
    while (!loggedIn) {
        // A blocked token reports 0 tries: trying the PIN then only fails again.
        const int remaining = token.loginTries();
        if (remaining <= 0) {
            qDebug() << "ConnectionWorker::unlockToken(): the token's PIN is blocked";
            return false;
        }
        const std::optional<std::string> pin = askUser<std::string>(
            m_questionTimeout, [&](auto ref) { emit pinCodeRequested(ref, isFirstTry, token.loginTries()); });
        if (!pin)
            return false;
        loggedIn = token.login(*pin);
        isFirstTry = false;
    }
    return true;
}

std::optional<uint32_t> ConnectionWorker::totpCode(uint64_t challenge)
{
    // The challenge is the device's time: answering any time would let a device collect codes
    // for the future.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(m_clock().time_since_epoch()).count();
    // Example: with a window of 30 s, now = 1000 and challenge = 1040 give a difference of 40, so
    // no code is given.
    const int64_t difference = static_cast<int64_t>(challenge) - now;
    // The range check comes first so that a challenge above INT64_MAX, whose cast turned negative,
    // is refused before llabs sees its difference.
    if (challenge > static_cast<uint64_t>(INT64_MAX) || std::llabs(difference) > m_totpTimeWindow.count()) {
        qDebug() << "ConnectionWorker::totpCode(): the device's clock differs from this computer's by" << difference
                 << "s, more than" << m_totpTimeWindow.count() << "s; no TOTP code given";
        return std::nullopt;
    }

    Vexa::Token token;
    // Any answer, true or false, tries the initialisation again; only a time-out or cancel ends
    // the loop.
    while (!token.init()) {
        if (!askUser<bool>(m_questionTimeout, [this](auto ref) { emit tokenRequested(ref); }))
            return std::nullopt;
    }
    const int slotTotal = token.slotCount();
    // A token with one slot is used without asking; otherwise the user picks from the slot names
    // in slot order.
    if (slotTotal == 1) {
        token.selectSlot(0);
    } else {
        QStringList names;
        for (int slot = 0; slot < slotTotal; ++slot)
            names << QString::fromStdString(token.slotName(slot));
        const std::optional<int> chosen = askUser<int>(m_questionTimeout, [&](auto ref) { emit tokenSlotRequested(ref, names); });
        if (!chosen)
            return std::nullopt;
        token.selectSlot(*chosen);
    }
    // The PIN is asked only after a slot is selected, since the login applies to the chosen slot.
    if (!unlockToken(token, Vexa::TokenUseCase::Totp))
        return std::nullopt;
    return token.getTotpCode(challenge);
}

std::optional<Vexa::Authenticator::CertificateChain> ConnectionWorker::tokenCertificateChain()
{
    Vexa::Token token;
    // No PIN is asked: the certificate is exported from a token that has only been initialised.
    if (!token.init())
        return std::nullopt;
    Vexa::Authenticator::CertificateChain chain;
    chain.certificate = token.exportUserCertificate();
    // The issuer comes from the client's certificate store, not from the token.
    chain.issuer = std::string(m_client->certStore().findIssuerCert(chain.certificate));
    return chain;
}

std::optional<Vexa::Authenticator::Signature> ConnectionWorker::tokenSignature(const std::array<uint8_t, 32>& challenge)
{
    Vexa::Token token;
    if (!token.init() || !unlockToken(token, Vexa::TokenUseCase::Sign))
        return std::nullopt;
    std::vector<uint8_t> r;
    std::vector<uint8_t> s;
    // Both halves must be 32 bytes each because the copies below fill the fixed 32-byte fields r
    // and s.
    if (!token.sign(Vexa::ByteSpan(challenge), r, s) || r.size() != 32 || s.size() != 32) {
        qDebug() << "ConnectionWorker::tokenSignature(): the token gave no signature of 32 + 32 bytes";
        return std::nullopt;
    }
    Vexa::Authenticator::Signature signature;
    std::copy(r.begin(), r.end(), signature.r.begin());
    std::copy(s.begin(), s.end(), signature.s.begin());
    return signature;
}

std::optional<Vexa::Authenticator::AccountId> ConnectionWorker::accountFromToken()
{
    Vexa::Token token;
    if (!token.init())
        return std::nullopt;
    int unit = 0;
    try {
        unit = token.getUserCertSubject().organizationalUnit;
    } catch (const std::exception& error) {
        // An unreadable certificate or a unit that is no number names no account.
        qDebug() << "ConnectionWorker::accountFromToken(): the token's certificate names no account:" << error.what();
        return std::nullopt;
    }
    // Units 1 and 2 match what InsertedToken reports as a manufacturer and a service account; any
    // other unit gives no account.
    switch (unit) {
    case 1:
        return Vexa::Authenticator::TokenAccount1;
    case 2:
        return Vexa::Authenticator::TokenAccount2;
    default:
        return std::nullopt;
    }
}

Vexa::Authenticator::Response<uint64_t> ConnectionWorker::pairingCode(const std::string& deviceId)
{
    using Response = Vexa::Authenticator::Response<uint64_t>;
    // A stored code is answered at once, even when pairing is not allowed.
    if (const std::optional<uint64_t> code = m_pairingCodes->load(deviceId))
        return Response{code, Response::Ok};
    if (m_pairingAllowed) {
        // exchange(true) lets only the first Pending answer emit the button request; later
        // requests stay Pending without a signal until storePairingCode or clearPairingCode clears
        // the flag.
        if (!m_pairingButtonAsked.exchange(true))
            emit pairingButtonRequested();
        return Response{std::nullopt, Response::Pending};
    }
    return Response{std::nullopt, Response::Canceled};
}

Result ConnectionWorker::storePairingCode(const std::string& deviceId, uint64_t code)
{
    // On a failed store the button flag stays set and no pressed signal is sent.
    if (!m_pairingCodes->store(deviceId, code))
        return Result::failure();
    m_pairingButtonAsked = false;
    emit pairingButtonPressed();
    return Result::success();
}

void ConnectionWorker::clearPairingCode(const std::string& deviceId)
{
    m_pairingCodes->remove(deviceId);
    // The device pairs anew: the user is asked for the button again.
    m_pairingButtonAsked = false;
}

// ---- pairing reset ------------------------------------------------------------------------

void ConnectionWorker::runPairingResetJob()
{
    // Without a session nothing is emitted, not even the task signals.
    if (!hasSession("runPairingResetJob"))
        return;
    // The busy and progress signals bracket every branch below, and each branch reaches the
    // closing signals.
    emit taskInProgress(true);
    setBusy(true);
    bool succeeded = false;
    if (!m_service) {
        qDebug() << "ConnectionWorker::runPairingResetJob(): no session";
    } else if (!m_service->execute(ResetPairingFunction).ok()) {
        qDebug() << "ConnectionWorker::runPairingResetJob(): the device did not reset its pairings";
    } else if (m_client->isSecure()) {
        clearPairingCode(m_client->serverId());
        succeeded = true;
    } else {
        // The device's id is known only once a handshake announces it: a login that names no
        // account builds the session and ends; the remover is dropped right after it.
        CallbackSet set;
        const auto gate = m_gate;
        set.newPairingId = [gate](std::string deviceId) {
            gate->call(0, [&](ConnectionWorker& worker) {
                worker.clearPairingCode(deviceId);
                return 0;
            });
        };
        registerCallbacks(set);
        // The login runs with every other callback at its default, so it names no account and
        // ends.
        login();
        m_client->authentication()->onNewPairingID({});
        logout();
        m_client->authentication()->onNewPairingID({});
        // The roles are read again after the logout and sent to the GUI.
        readActiveRoles();
        emit userRolesUpdated(m_deviceInfo.sessionRoles());
        succeeded = true;
    }
    setBusy(false);
    emit taskSucceeded(succeeded, QString());
    emit taskInProgress(false);
}
