/*
 * Simulates a device's login exchange over a secure session; attachTo connects handlePayload and
 * resetSession to a SecureSessionServer through weak pointers. The first byte of each payload
 * selects a step. Identification starts a Login record, each proven factor (password digest or
 * token certificate, and TOTP) sets a flag, and progress decides whether to ask for another
 * factor, for pairing, or to grant the account's roles. Failures count toward a lockout of
 * LockoutDuration on the injected clock. All state sits under m_mutex, and role changes are queued
 * and handed to the roles handler only after the lock is released.
 */
#include "login_server.h"

#include "little_endian.h"
#include "session_wire.h"
#include "support/totp.h"

#include <botan/certstor.h>
#include <botan/data_src.h>
#include <botan/hash.h>
#include <botan/mem_ops.h>
#include <botan/pubkey.h>
#include <botan/system_rng.h>
#include <botan/x509path.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace Sim {
namespace {

using namespace SessionWire;

Botan::RandomNumberGenerator& rng()
{
    // The system's generator: stateless and shared by every thread. A generator of each
    // thread's own would be destroyed when its thread ends, which for the program's worker
    // thread can be while the process exits and the cryptography library's allocator is gone.
    return Botan::system_rng();
}

// A two-byte answer: the result id, then the result code.
std::vector<uint8_t> authResult(uint8_t result)
{
    return {AuthResult, result};
}

// Cuts `size` bytes at `offset` after a 16-bit length; false when the payload is too short.
bool takeLengthPrefixed(const std::vector<uint8_t>& payload, std::size_t& offset, std::vector<uint8_t>& out)
{
    // Example: at offset 1, the bytes 03 00 followed by three bytes give length 3 and leave offset
    // at 6. On failure offset may already have moved past the length field; callers refuse in that
    // case anyway.
    if (offset + 2 > payload.size())
        return false;
    const auto length = static_cast<std::size_t>(readLittleEndian(payload, offset, 2));
    offset += 2;
    if (offset + length > payload.size())
        return false;
    out.assign(payload.begin() + static_cast<std::ptrdiff_t>(offset),
               payload.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
    return true;
}

// Construction throws on malformed DER. Callers either catch this or parse only bytes that already
// parsed once.
std::shared_ptr<Botan::X509_Certificate> parseCertificate(const std::vector<uint8_t>& der)
{
    Botan::DataSource_Memory source(der);
    return std::make_shared<Botan::X509_Certificate>(source);
}

uint64_t secondsSince1970(Clock::TimePoint time)
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

} // namespace

std::vector<uint8_t> passwordDigest(const std::string& password)
{
    // The password is copied into a zero-filled field of AdminPasswordSize bytes, truncated if
    // longer, and the whole field is hashed with SHA-256. "abc" and "abc" followed by zero bytes
    // therefore give the same digest.
    std::vector<uint8_t> field(AdminPasswordSize, 0);
    std::copy_n(password.begin(), std::min(password.size(), field.size()), field.begin());
    const auto digest = Botan::HashFunction::create_or_throw("SHA-256")->process(field);
    return std::vector<uint8_t>(digest.begin(), digest.end());
}

Account Account::user(std::string name, uint32_t roles)
{
    Account account;
    account.name = std::move(name);
    account.roles = roles;
    return account;
}

Account Account::system(uint8_t type, uint32_t roles)
{
    Account account;
    // The name holds the type byte rather than a string, so findAccount matches system accounts by
    // that byte.
    account.name = type;
    account.roles = roles;
    return account;
}

// The builders take an rvalue, so they chain on a temporary: Account::user(...).withPassword(...).
Account Account::withPassword(const std::string& password) &&
{
    passwordDigest = Sim::passwordDigest(password);
    return std::move(*this);
}

Account Account::withTotpSecret(std::vector<uint8_t> secret) &&
{
    totpSecret = std::move(secret);
    return std::move(*this);
}

Account Account::withTokenCertificate(std::vector<uint8_t> der) &&
{
    tokenCertificate = std::move(der);
    return std::move(*this);
}

LoginServer::LoginServer(std::vector<uint8_t> trustAnchor, std::shared_ptr<Clock> clock)
    : m_trustAnchor(std::move(trustAnchor))
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
{
}

void LoginServer::attachTo(SecureSessionServer& server)
{
    std::weak_ptr<LoginServer> self = weak_from_this();
    // Once this object is gone, login payloads get no reply at all.
    server.setLoginHandler([self](const std::vector<uint8_t>& payload) -> std::optional<std::vector<uint8_t>> {
        const auto server = self.lock();
        return server ? server->handlePayload(payload) : std::nullopt;
    });
    server.setSessionResetHandler([self] {
        if (const auto server = self.lock())
            server->resetSession();
    });
}

void LoginServer::onSessionRoles(RolesHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_rolesHandler = std::move(handler);
}

void LoginServer::addAccount(Account account)
{
    std::lock_guard lock(m_mutex);
    m_accounts.push_back(std::move(account));
}

bool LoginServer::addAccountAndLogIn(Account account)
{
    {
        std::lock_guard lock(m_mutex);
        // A duplicate name is refused. Otherwise the account's roles are granted directly without
        // any factor, and the failure count and any login in progress are cleared.
        if (findAccount(account.name))
            return false;
        setRoles(account.roles);
        m_login.reset();
        m_failures = 0;
        ++m_successfulLogins;
        m_accounts.push_back(std::move(account));
    }
    // Announced after the lock is released, because a handler that calls back into this object
    // would otherwise block on the non-recursive mutex.
    announceRoles();
    return true;
}

void LoginServer::setPairingRequired(bool required)
{
    std::lock_guard lock(m_mutex);
    m_pairingRequired = required;
}

void LoginServer::openPairingWindow(bool open)
{
    std::lock_guard lock(m_mutex);
    m_pairingWindowOpen = open;
}

void LoginServer::waitForPairingButton(bool wait)
{
    std::lock_guard lock(m_mutex);
    m_waitsForPairingButton = wait;
}

void LoginServer::setPairingCode(std::optional<uint64_t> code)
{
    std::lock_guard lock(m_mutex);
    m_pairingCode = code;
}

std::optional<uint64_t> LoginServer::pairingCode() const
{
    std::lock_guard lock(m_mutex);
    return m_pairingCode;
}

bool LoginServer::isLocked() const
{
    std::lock_guard lock(m_mutex);
    // Only reads the state; isLockedNow is the one that clears an expired lockout.
    return m_lockedUntil && m_clock->now() < *m_lockedUntil;
}

unsigned LoginServer::failedAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}

std::optional<uint32_t> LoginServer::sessionRoles() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionRoles;
}

uint64_t LoginServer::successfulLogins() const
{
    std::lock_guard lock(m_mutex);
    return m_successfulLogins;
}

void LoginServer::resetSession()
{
    {
        std::lock_guard lock(m_mutex);
        m_paired = false;
        m_login.reset();
        // Queues the withdrawal of roles for announceRoles.
        setRoles(std::nullopt);
    }
    announceRoles();
}

void LoginServer::setRoles(std::optional<uint32_t> roles)
{
    m_sessionRoles = roles;
    m_rolesToAnnounce = roles;
}

void LoginServer::announceRoles()
{
    RolesHandler handler;
    std::optional<std::optional<uint32_t>> roles;
    {
        std::lock_guard lock(m_mutex);
        roles = std::exchange(m_rolesToAnnounce, std::nullopt);
        // The handler is copied so that it can be called outside the lock.
        handler = m_rolesHandler;
    }
    // The handler runs only when something was queued since the last announcement; a queued empty
    // value passes on the loss of roles.
    if (roles && handler)
        handler(*roles);
}

std::optional<std::vector<uint8_t>> LoginServer::handlePayload(const std::vector<uint8_t>& payload)
{
    std::optional<std::vector<uint8_t>> reply;
    {
        std::lock_guard lock(m_mutex);
        reply = handlePayloadLocked(payload);
    }
    announceRoles();
    return reply;
}

std::optional<std::vector<uint8_t>> LoginServer::handlePayloadLocked(const std::vector<uint8_t>& payload)
{
    // Payloads outside this range get no reply and do not count as failures.
    if (payload.empty() || payload[0] < SystemAccount || payload[0] > FactorRequest)
        return std::nullopt;
    const uint8_t id = payload[0];
    const bool identification = id == SystemAccount || id == UserName;
    // Earlier proof is dropped even when the server is locked, so a lockout also ends the login
    // that was in progress.
    if (identification) {
        // A new login replaces whatever the session had proven.
        m_login.reset();
        setRoles(std::nullopt);
    }
    // During a lockout every accepted payload is answered with AuthLocked, without counting a
    // failure.
    if (isLockedNow())
        return authResult(AuthLocked);

    switch (id) {
    case SystemAccount:
        if (payload.size() < 2)
            return refuse(authResult(AuthFailed));
        // An unknown account still gets a Login record and is asked for a factor, so known and
        // unknown names look alike at this step.
        return identify(findAccount(payload[1]));
    case UserName: {
        if (payload.size() < 1 + UserNameSize)
            return refuse(authResult(AuthFailed));
        const auto begin = payload.begin() + 1;
        // The name is at most UserNameSize bytes and ends at the first zero byte or at the end of
        // the field.
        const auto end = std::find(begin, begin + UserNameSize, uint8_t{0});
        return identify(findAccount(std::string(begin, end)));
    }
    case Password:
        return checkPassword(payload);
    case TotpInit:
        return startTotp();
    case TotpResponse:
        return checkTotp(payload);
    case CertificateInit:
        return startCertificate(payload);
    case CertificateResponse:
        return checkCertificateResponse(payload);
    case PairingReply:
        return checkPairingCode(payload);
    case PairingCodeRequest:
        return handOutPairingCode();
    default:
        // A payload only the device sends.
        return refuse(authResult(AuthFailed));
    }
}

std::optional<Account> LoginServer::findAccount(const std::variant<std::string, uint8_t>& name) const
{
    const auto it = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const Account& a) { return a.name == name; });
    if (it == m_accounts.end())
        return std::nullopt;
    return *it;
}

std::vector<uint8_t> LoginServer::identify(std::optional<Account> account)
{
    // Assigned rather than emplaced: clang 14 cannot yet see that the nested record, with its
    // member initialisers, is default-constructible.
    m_login = Login{};
    m_login->account = std::move(account);
    return progress();
}

bool LoginServer::needsFirstFactor() const
{
    if (!m_login->account)
        return true; // an unknown account: nothing it offers will do
    const Account& account = *m_login->account;
    // An account with neither a password nor a certificate needs no first factor.
    return (account.passwordDigest || account.tokenCertificate) && !m_login->firstFactorProven;
}

bool LoginServer::needsTotp() const
{
    return m_login->account && m_login->account->totpSecret && !m_login->totpProven;
}

std::vector<uint8_t> LoginServer::progress()
{
    // Example: for an account with a password and a TOTP secret, identification and the password
    // each answer FactorRequest; only after the TOTP does the login reach pairing or success. The
    // order of the factors is not enforced.
    if (needsFirstFactor() || needsTotp())
        return {FactorRequest};
    if (m_pairingRequired && !m_paired)
        return {PairingRequest};
    // The account is present here, because needsFirstFactor returns true for a missing account.
    setRoles(m_login->account->roles);
    m_login.reset();
    m_failures = 0;
    ++m_successfulLogins;
    return authResult(AuthSucceeded);
}

std::vector<uint8_t> LoginServer::refuse(std::vector<uint8_t> answerUnlessLocked)
{
    // The failure that reaches FailuresBeforeLockout starts the lockout, resets the count and
    // answers AuthLocked instead of the given answer.
    if (++m_failures < FailuresBeforeLockout)
        return answerUnlessLocked;
    m_failures = 0;
    m_lockedUntil = m_clock->now() + LockoutDuration;
    return authResult(AuthLocked);
}

bool LoginServer::isLockedNow()
{
    // An expired lockout is cleared here; the failure count was already reset when the lockout
    // began.
    if (m_lockedUntil && m_clock->now() >= *m_lockedUntil)
        m_lockedUntil.reset();
    return m_lockedUntil.has_value();
}

std::vector<uint8_t> LoginServer::checkPassword(const std::vector<uint8_t>& payload)
{
    // The digest is compared in constant time over PasswordDigestSize bytes; any further payload
    // bytes are ignored.
    if (!m_login || payload.size() < 1 + PasswordDigestSize)
        return refuse(authResult(AuthFailed));
    const auto& account = m_login->account;
    if (!account || !account->passwordDigest ||
        !Botan::constant_time_compare(payload.data() + 1, account->passwordDigest->data(), PasswordDigestSize))
        return refuse(authResult(AuthFailed));
    m_login->firstFactorProven = true;
    return progress();
}

std::vector<uint8_t> LoginServer::startTotp()
{
    if (!m_login)
        return refuse(authResult(AuthFailed));
    // A challenge for every account, with a secret or not: the response decides.
    const uint64_t time = secondsSince1970(m_clock->now());
    m_login->totpChallenge = time;
    std::vector<uint8_t> answer{TotpChallenge};
    appendLittleEndian(answer, time, 8);
    return answer;
}

std::vector<uint8_t> LoginServer::checkTotp(const std::vector<uint8_t>& payload)
{
    if (!m_login || !m_login->totpChallenge || payload.size() < 5)
        return refuse(authResult(AuthFailed));
    // The first response consumes the challenge, right or wrong, so each challenge allows a single
    // answer.
    const uint64_t challenge = *std::exchange(m_login->totpChallenge, std::nullopt);
    const auto code = static_cast<uint32_t>(readLittleEndian(payload, 1, 4));
    const uint64_t now = secondsSince1970(m_clock->now());
    const auto& account = m_login->account;
    // The difference is unsigned: a clock set back before the challenge wraps to a huge value and
    // fails the window.
    const bool inTime = now - challenge <= static_cast<uint64_t>(TotpAnswerWindow.count());
    // The expected code is computed from the challenged time, not from the current time.
    if (!account || !account->totpSecret || !inTime || TestSupport::totpCode(*account->totpSecret, challenge) != code)
        return refuse(authResult(AuthFailed));
    m_login->totpProven = true;
    return progress();
}

bool LoginServer::certificateMatches(const Login& login, const std::vector<uint8_t>& certificate,
                                     const std::vector<uint8_t>& issuer) const
{
    // The offered certificate must equal the stored one byte for byte before any path validation.
    if (!login.account || !login.account->tokenCertificate || *login.account->tokenCertificate != certificate)
        return false;
    try {
        Botan::Certificate_Store_In_Memory anchors;
        anchors.add_certificate(*parseCertificate(m_trustAnchor));
        // The leaf and its issuer are validated against the single trust anchor. The check uses
        // the system clock, not the injected one, so simulated time does not affect certificate
        // validity.
        const Botan::Path_Validation_Result path = Botan::x509_path_validate(
            std::vector<Botan::X509_Certificate>{*parseCertificate(certificate), *parseCertificate(issuer)},
            Botan::Path_Validation_Restrictions(false, 110), anchors, "", Botan::Usage_Type::UNSPECIFIED,
            std::chrono::system_clock::now(), std::chrono::milliseconds(0));
        return path.successful_validation();
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<uint8_t> LoginServer::startCertificate(const std::vector<uint8_t>& payload)
{
    if (!m_login)
        return refuse(authResult(AuthFailed));
    std::size_t offset = 1;
    std::vector<uint8_t> certificate;
    std::vector<uint8_t> issuer;
    if (!takeLengthPrefixed(payload, offset, certificate) || !takeLengthPrefixed(payload, offset, issuer) ||
        !certificateMatches(*m_login, certificate, issuer))
        return refuse(authResult(AuthFailed));
    std::array<uint8_t, ChallengeSize> challenge{};
    // A fresh random challenge for each init. The parsed certificate is kept so that the response
    // can be verified against its key.
    rng().randomize(challenge.data(), challenge.size());
    m_login->certificateChallenge = challenge;
    m_login->offeredCertificate = parseCertificate(certificate);
    std::vector<uint8_t> answer{CertificateChallenge};
    answer.insert(answer.end(), challenge.begin(), challenge.end());
    return answer;
}

std::vector<uint8_t> LoginServer::checkCertificateResponse(const std::vector<uint8_t>& payload)
{
    if (!m_login || !m_login->certificateChallenge || payload.size() < 1 + 2 * ChallengeSize)
        return refuse(authResult(AuthFailed));
    // Consumed here, so one signature may answer each challenge.
    const auto challenge = *std::exchange(m_login->certificateChallenge, std::nullopt);
    bool valid = false;
    try {
        const auto key = m_login->offeredCertificate->load_subject_public_key();
        Botan::PK_Verifier verifier(*key, "EMSA1(SHA-256)", Botan::IEEE_1363);
        // The signature takes 2 * ChallengeSize bytes in IEEE 1363 form, and it is checked over
        // the raw challenge.
        valid = verifier.verify_message(challenge.data(), challenge.size(), payload.data() + 1, 2 * ChallengeSize);
    } catch (const std::exception&) {
        valid = false;
    }
    if (!valid)
        return refuse(authResult(AuthFailed));
    m_login->firstFactorProven = true;
    return progress();
}

std::vector<uint8_t> LoginServer::checkPairingCode(const std::vector<uint8_t>& payload)
{
    if (!m_login || payload.size() < 9)
        return refuse(authResult(AuthFailed));
    if (!m_pairingCode || readLittleEndian(payload, 1, 8) != *m_pairingCode)
        return refuse({PairingRequest});
    // m_paired lasts across later logins until resetSession clears it.
    m_paired = true;
    return progress();
}

std::vector<uint8_t> LoginServer::handOutPairingCode()
{
    // While the button is awaited and the window is closed, the client is asked to pair again
    // without counting a failure.
    if (m_login && !m_pairingWindowOpen && m_waitsForPairingButton)
        return {PairingRequest};
    if (!m_login || !m_pairingWindowOpen)
        return refuse(authResult(AuthFailed));
    uint64_t code = 0;
    // Draws again until the code is non-zero, so 0 is never handed out.
    while (code == 0)
        rng().randomize(reinterpret_cast<uint8_t*>(&code), sizeof code);
    m_pairingCode = code;
    // The window closes after handing out one code.
    m_pairingWindowOpen = false;
    std::vector<uint8_t> answer{PairingCodeReply};
    appendLittleEndian(answer, code, 8);
    return answer;
}

} // namespace Sim
