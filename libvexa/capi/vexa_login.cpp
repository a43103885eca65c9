// Certificates and login: vexa_loadCertficatesFromPath, vexa_loadPrivateKeyFromPath, the six
// login functions and vexa_storeTokenSecret.

#include "capi/vexa.h"

#include "capi/built_in_key.h"
#include "capi/c_entry.h"
#include "capi/login_answers.h"
#include "capi/session_state.h"

#include <botan/mem_ops.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;
namespace Answers = Vexa::Capi::LoginAnswers;

namespace {

// Returned for a bad slot or argument, before anything is installed, and handed to guarded as each
// login's failure value, so a login that throws also reports 255.
constexpr uint8_t NotAttempted = VEXA_LOGIN_NOT_ATTEMPTED;

// The header's numbers are the ones the login results and account types carry.
static_assert(VEXA_LOGIN_FAILED == static_cast<int>(LoginResult::Failed));
static_assert(VEXA_LOGIN_SUCCEEDED == static_cast<int>(LoginResult::Succeeded));
static_assert(VEXA_LOGIN_INTERFACE_LOCKED == static_cast<int>(LoginResult::InterfaceLocked));
// The account number is passed through Answers::systemAccount unchanged, so these constants must
// equal the authenticator's own numbers; a drift stops the build instead of logging in to the
// wrong account.
static_assert(VEXA_ACCOUNT_ANONYMOUS == Vexa::Authenticator::Anonymous);
static_assert(VEXA_ACCOUNT_TOKEN_1 == Vexa::Authenticator::TokenAccount1);
static_assert(VEXA_ACCOUNT_TOKEN_2 == Vexa::Authenticator::TokenAccount2);
static_assert(VEXA_ACCOUNT_RECOVERY == Vexa::Authenticator::Recovery);

// Views the text up to its terminating zero, which is left out. Nothing is copied, so the span
// points into host memory and must be kept, through secrets.keep, before the call returns.
std::span<const uint8_t> textBytes(const char* text)
{
    return {reinterpret_cast<const uint8_t*>(text), std::strlen(text)};
}

// A byte range given as pointer and length: usable when it has bytes behind it or none.
bool usable(const void* bytes, size_t length)
{
    // For example, (NULL, 0) is usable, (NULL, 5) is not, and any non-NULL pointer is.
    return bytes != nullptr || length == 0;
}

// A length of 0 gives an empty string without touching bytes, so a NULL pointer with length 0 is
// never read.
std::string rangeText(const char* bytes, uint16_t length)
{
    return length == 0 ? std::string() : std::string(bytes, length);
}

// The source fetches the soft token only when it is called, that is, when the device asks for a
// code during the login, not when the answer is installed.
Vexa::Capi::SoftTokenSource processSoftToken()
{
    return [] { return SessionState::process().softToken(); };
}

// The common steps of every login: the answers installed on the session's authenticator (that
// of the secure session once a login has set one up), then the login itself on the caller's
// thread.
using Install = std::function<void(Vexa::Capi::Session&, Vexa::Authenticator&)>;

// The answers must be installed before login() starts, because the device's questions arrive
// inside it and are answered by the callbacks on this thread. The LoginResult is cast to a byte,
// which the static_asserts tie to the VEXA_LOGIN_ numbers.
uint8_t logIn(Vexa::Capi::Session& session, const Install& install)
{
    // The authenticator keeps its link alive while the answers go in.
    const std::shared_ptr<Vexa::Authenticator> answers = session.client().authentication();
    // The session is handed to the installer so answers can keep their secrets in session.secrets,
    // where they live until the slot is emptied.
    install(session, *answers);
    return static_cast<uint8_t>(session.client().login());
}

// Certificate, issuer and key of a system-account login, checked and copied.
struct SystemCredentials {
    // Certificate and issuer are owned copies of the host's bytes.
    std::string certificate;
    std::string issuer;
    // A view into host memory, valid only during the call; installSystemAnswers copies it with
    // secrets.keep before the call returns.
    std::span<const uint8_t> key;
};

std::optional<SystemCredentials> systemCredentials(const char* cert, uint16_t certLen, const char* issuerCert,
                                                   uint16_t issuerLen, const uint8_t* key, uint16_t keyLen)
{
    // A NULL pointer with a non-zero length in any of the three ranges rejects the whole login.
    // For example, cert NULL with certLen 10 gives nullopt, and the caller returns 255.
    if (!usable(cert, certLen) || !usable(issuerCert, issuerLen) || !usable(key, keyLen))
        return std::nullopt;
    // keyLen 0 gives an empty span, so a NULL key pointer is never wrapped.
    return SystemCredentials{rangeText(cert, certLen), rangeText(issuerCert, issuerLen),
                             keyLen == 0 ? std::span<const uint8_t>() : std::span<const uint8_t>(key, keyLen)};
}

void installSystemAnswers(Vexa::Capi::Session& session, Vexa::Authenticator& answers, int32_t account,
                          const SystemCredentials& credentials)
{
    answers.onAccountRequested(Answers::systemAccount(account));
    answers.onCertificateRequested(Answers::chain(credentials.certificate, credentials.issuer));
    // The signing answer gets the session's kept copy of the key, not the host's bytes, which may
    // be gone by the time the device asks.
    answers.onCertificateResponseRequested(Answers::signedWithKey(session.secrets.keep(credentials.key)));
}

// A system account's login from certificates and key in memory; with a token slot, the
// account's second factor is that slot's code of the process's soft token.
uint8_t logInSystem(uint32_t slot, int32_t account, const char* cert, uint16_t certLen, const char* issuerCert,
                    uint16_t issuerLen, const uint8_t* key, uint16_t keyLen, std::optional<int32_t> tokenSlot)
{
    SessionState& state = SessionState::process();
    Vexa::Capi::Session* session = state.session(slot);
    const auto credentials = systemCredentials(cert, certLen, issuerCert, issuerLen, key, keyLen);
    // Both the slot and the ranges are checked before anything is installed, so a rejected call
    // leaves the session's earlier answers as they were.
    if (!session || !credentials)
        return NotAttempted;
    state.softToken();
    return logIn(*session, [&](Vexa::Capi::Session& s, Vexa::Authenticator& answers) {
        installSystemAnswers(s, answers, account, *credentials);
        // Without a token slot no TOTP answer is installed here, so one installed by an earlier
        // login on this session still answers.
        if (tokenSlot)
            answers.onTotpCodeRequested(Answers::softTokenCode(processSoftToken(), *tokenSlot));
    });
}

} // namespace

extern "C" {

uint8_t vexa_loadCertficatesFromPath(uint32_t slot, const char* dir)
{
    return guarded("vexa_loadCertficatesFromPath", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = SessionState::process().session(slot);
        if (!session || dir == nullptr)
            return 0;
        CertificateStore& store = session->client().certStore();
        // Only a library built with a certificate set carries a key; its step does not decide
        // the result.
        if (const auto key = Vexa::Capi::builtInKeyFile())
            Vexa::Capi::installKeyFile(store, *key);
        // Only the directory load decides the result; a missing or unreadable certificate file
        // gives 0.
        return store.loadCertsFromDirectory(std::filesystem::path(dir)) ? 1 : 0;
    });
}

uint8_t vexa_loadPrivateKeyFromPath(uint32_t slot, const char* dir)
{
    return guarded("vexa_loadPrivateKeyFromPath", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = SessionState::process().session(slot);
        if (!session || dir == nullptr)
            return 0;
        // Reads the private key file of dir into the session's certificate store; the result comes
        // from that load alone.
        return session->client().certStore().loadKeysFromDirectory(std::filesystem::path(dir)) ? 1 : 0;
    });
}

uint8_t vexa_login(uint32_t slot, const char* user, const char* password)
{
    return guarded("vexa_login", NotAttempted, [&]() -> uint8_t {
        Vexa::Capi::Session* session = SessionState::process().session(slot);
        // A NULL user or password returns 255 before logIn, so nothing is installed and nothing is
        // sent.
        if (!session || user == nullptr || password == nullptr)
            return NotAttempted;
        return logIn(*session, [&](Vexa::Capi::Session& s, Vexa::Authenticator& answers) {
            answers.onAccountRequested(Answers::userName(user));
            answers.onPasswordRequested(Answers::password(s.secrets.keep(textBytes(password))));
        });
    });
}

uint8_t vexa_login_pw_token(uint32_t slot, const char* user, const char* password, int32_t tokenSlot)
{
    return guarded("vexa_login_pw_token", NotAttempted, [&]() -> uint8_t {
        SessionState& state = SessionState::process();
        Vexa::Capi::Session* session = state.session(slot);
        if (!session || user == nullptr || password == nullptr)
            return NotAttempted;
        state.softToken();
        return logIn(*session, [&](Vexa::Capi::Session& s, Vexa::Authenticator& answers) {
            answers.onAccountRequested(Answers::userName(user));
            answers.onPasswordRequested(Answers::password(s.secrets.keep(textBytes(password))));
            // tokenSlot is passed on unchecked; what an unknown slot answers is left to
            // softTokenCode.
            answers.onTotpCodeRequested(Answers::softTokenCode(processSoftToken(), tokenSlot));
        });
    });
}

uint8_t vexa_login_token(uint32_t slot, const char* user, int32_t tokenSlot)
{
    return guarded("vexa_login_token", NotAttempted, [&]() -> uint8_t {
        SessionState& state = SessionState::process();
        Vexa::Capi::Session* session = state.session(slot);
        if (!session || user == nullptr)
            return NotAttempted;
        state.softToken();
        // The session parameter is unused because this login keeps no secret.
        return logIn(*session, [&](Vexa::Capi::Session&, Vexa::Authenticator& answers) {
            answers.onAccountRequested(Answers::userName(user));
            answers.onTotpCodeRequested(Answers::softTokenCode(processSoftToken(), tokenSlot));
        });
    });
}

uint8_t vexa_login_system(uint32_t slot, int32_t account, const char* cert, uint16_t certLen,
                          const char* issuerCert, uint16_t issuerLen, const uint8_t* key, uint16_t keyLen)
{
    return guarded("vexa_login_system", NotAttempted, [&]() -> uint8_t {
        // std::nullopt marks the login without a second factor; vexa_login_system_token passes its
        // token slot instead.
        return logInSystem(slot, account, cert, certLen, issuerCert, issuerLen, key, keyLen, std::nullopt);
    });
}

uint8_t vexa_login_system_token(uint32_t slot, int32_t account, const char* cert, uint16_t certLen,
                                const char* issuerCert, uint16_t issuerLen, const uint8_t* key, uint16_t keyLen,
                                int32_t tokenSlot)
{
    return guarded("vexa_login_system_token", NotAttempted, [&]() -> uint8_t {
        return logInSystem(slot, account, cert, certLen, issuerCert, issuerLen, key, keyLen, tokenSlot);
    });
}

uint8_t vexa_login_system_certs_from_token(uint32_t slot, int32_t account, int32_t pin)
{
    return guarded("vexa_login_system_certs_from_token", NotAttempted, [&]() -> uint8_t {
        Vexa::Capi::Session* session = SessionState::process().session(slot);
        // Each wrong PIN costs one of the token's few tries: a number that cannot be a PIN
        // never reaches it.
        auto pinDigits = Vexa::Capi::pinText(pin);
        // An empty pinDigits means pinText refused the number, for example 99999, which has only
        // five digits. The call then returns 255 without touching the token.
        if (!session || !pinDigits)
            return NotAttempted;
        return logIn(*session, [&](Vexa::Capi::Session& s, Vexa::Authenticator& answers) {
            // The PIN is kept in the session's secrets before the local digits are scrubbed, so
            // only the copy that is wiped with the slot remains.
            const auto pinCopy = s.secrets.keep(*pinDigits);
            Botan::secure_scrub_memory(pinDigits->data(), pinDigits->size());
            answers.onAccountRequested(Answers::systemAccount(account));
            answers.onCertificateRequested(
                Answers::hardwareTokenChain(Vexa::Capi::yubiKey(), std::weak_ptr(s.master->tavoClient())));
            answers.onCertificateResponseRequested(Answers::signedByHardwareToken(Vexa::Capi::yubiKey(), pinCopy));
        });
    });
}

int32_t vexa_storeTokenSecret(const uint8_t* secret, size_t len)
{
    return guarded("vexa_storeTokenSecret", int32_t{-1}, [&]() -> int32_t {
        // A NULL secret with a non-zero len returns -1 before the soft token is touched; a NULL
        // secret with len 0 stores an empty secret.
        if (!usable(secret, len))
            return -1;
        const auto token = SessionState::process().softToken();
        const std::span<const uint8_t> bytes = len == 0 ? std::span<const uint8_t>() : std::span<const uint8_t>(secret, len);
        // Every secret is stored under the empty name; callers tell secrets apart by their slot
        // number alone.
        if (!token->storeSecret("", bytes))
            return -1;
        // The new secret is taken to be the last slot. For example, after the third store
        // slotCount is 3 and the call returns 2.
        return token->slotCount() - 1;
    });
}

} // extern "C"
