#pragma once

// The device side of the user login: what a simulated flame monitor answers, inside an
// established secure session, to the identification (inner payloads 4 and 5) and to each
// login factor (6, 7, 9, 10, 12, 14 and 15). attachTo plugs it into the session server as
// its login handler. Every payload is read and every answer built here from the protocol
// tables with Botan alone, never with the library's zek_* codec or Vexa::Crypto.
//
//   auto login = std::make_shared<Sim::LoginServer>(pki.root.der(), clock);
//   login->attachTo(*sessionServer);
//   login->onSessionRoles([objects](auto roles) { objects->setSessionRoles(roles); });
//   login->addAccount(Sim::Account::user("tech", RoleBits::Technician).withPassword("pw"));
//
// Behaviour that the protocol tables leave open, as this simulated device shows it (the
// tests name these rules):
// - Identification: a user name (5) names an account by the bytes before the first zero of
//   its 82-byte field; a system account (4) by its type byte. A name or type the device does
//   not know is treated like an account whose password nobody knows: the device asks for
//   factors as usual and refuses each, so that its answers do not tell which accounts exist.
// - Needed factors: an account with a password or an enrolled token certificate needs one
//   of the two (the certificate stands in for the password); an account with a TOTP secret
//   needs a TOTP code as well. The tool may offer them in any order. An accepted factor is
//   answered with a factor request (18) while something is missing and with 17 01 once
//   everything is proven. An account that needs nothing is logged in at its identification.
// - Pairing (the Bluetooth link; setPairingRequired): a session must present the device's
//   pairing code (14) before the login succeeds. The pairing comes last: once the account's
//   factors are proven (at once for an account that needs none), the device asks for the
//   code with a pairing request (13) instead of its result. (The tool offers nothing but
//   pairing codes after a pairing request, so a device that asked first would never get the
//   account's factors.) A pairing code request (15) is answered with a new random code
//   (16), which replaces the device's code, only while the pairing window is open
//   (openPairingWindow: the button on the device was pressed); handing out a code closes the
//   window again. While it is closed the request is refused (17 00), or, on a device that
//   waits for its button (waitForPairingButton), answered with a new pairing request (13).
//   A wrong code is refused and answered with a new pairing request (13). The code stays
//   valid for later sessions.
// - TOTP: the challenge (8) is the device's time in whole seconds since 1970 on its clock;
//   the code must be the RFC 6238 code (HMAC-SHA1, 10-second period, 6 digits) of the
//   account's secret at that time, and must arrive within TotpAnswerWindow on that clock.
// - Certificate: the offered user certificate must be the account's enrolled one and chain
//   through the offered issuer to the device's trust anchor (at the real time of day); the
//   challenge (11) is 32 random bytes, and the response must be the ECDSA signature
//   (EMSA1(SHA-256), r and s of 32 bytes) over them by that certificate's key. A certificate
//   the device does not take is refused with 17 00 instead of a challenge.
// - Refusals: every factor that does not check out, and every factor out of turn (before an
//   identification, a response without its challenge, a malformed payload), is
//   answered with 17 00 (13 for a wrong pairing code) and counted as a failed attempt. The
//   identification stays, so the tool may offer another factor (the password after a
//   refused certificate).
// - Lockout: the failed attempt that makes FailuresBeforeLockout in a row locks the login
//   for LockoutDuration on the device clock; that attempt, and every identification and
//   factor while the lock lasts, are answered with 17 02. A successful login and the end of
//   a lockout start the count again.
// - Roles: a successful login hands the account's roles to the session roles handler and
//   completes the login (a further factor is out of turn); a new identification and every
//   end of the session (close, new handshake) take the roles back (nothing).
// - Logins in several sessions at once are not modelled: one session at a time, as the
//   session server keeps it.

#include "sim/secure_session_server.h"
#include "sim/sim_clock.h"

#include <botan/x509cert.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Sim {

// What the device keeps of a password: SHA-256 over the password cut or zero-filled to 258
// bytes.
std::vector<uint8_t> passwordDigest(const std::string& password);

// One account of the device's user database.
struct Account {
    // A user account's name, or a system account's type byte.
    std::variant<std::string, uint8_t> name;
    uint32_t roles = 0;
    std::optional<std::vector<uint8_t>> passwordDigest;
    std::optional<std::vector<uint8_t>> totpSecret;
    std::optional<std::vector<uint8_t>> tokenCertificate; // DER of the enrolled certificate

    static Account user(std::string name, uint32_t roles);
    static Account system(uint8_t type, uint32_t roles);
    Account withPassword(const std::string& password) &&;
    Account withTotpSecret(std::vector<uint8_t> secret) &&;
    Account withTokenCertificate(std::vector<uint8_t> der) &&;
};

class LoginServer : public std::enable_shared_from_this<LoginServer> {
public:
    static constexpr unsigned FailuresBeforeLockout = 3;
    static constexpr std::chrono::minutes LockoutDuration{5};
    static constexpr std::chrono::seconds TotpAnswerWindow{30};

    using RolesHandler = std::function<void(std::optional<uint32_t>)>;

    // trustAnchor: the DER certificate that token certificates must chain to. The clock is
    // the device's: TOTP time values and lockouts run on it.
    LoginServer(std::vector<uint8_t> trustAnchor, std::shared_ptr<Clock> clock);

    // Becomes the session server's login handler and hears of every end of its sessions.
    void attachTo(SecureSessionServer& server);
    // One decrypted inner payload of the login in, the inner payload to answer out; nothing
    // for a payload id that is no part of the login.
    std::optional<std::vector<uint8_t>> handlePayload(const std::vector<uint8_t>& payload);
    // Forgets what the current session's login proved.
    void resetSession();

    void onSessionRoles(RolesHandler handler);
    void addAccount(Account account);
    // Adds the account and completes the current session's login as it, as the device does
    // when it creates its first administrator; false, nothing changed, when an account of
    // that name exists already.
    bool addAccountAndLogIn(Account account);
    void setPairingRequired(bool required);
    void openPairingWindow(bool open = true);
    // While the window is closed, a code request is answered with a new pairing request (13),
    // the device still waiting for its button, instead of being refused.
    void waitForPairingButton(bool wait = true);
    void setPairingCode(std::optional<uint64_t> code);

    std::optional<uint64_t> pairingCode() const;
    bool isLocked() const;
    unsigned failedAttempts() const;
    // The roles of the current session's login; nothing while no login succeeded.
    std::optional<uint32_t> sessionRoles() const;
    uint64_t successfulLogins() const;

private:
    struct Login {
        std::optional<Account> account; // nothing: an account the device does not know
        bool firstFactorProven = false;
        bool totpProven = false;
        std::optional<uint64_t> totpChallenge;
        std::optional<std::array<uint8_t, 32>> certificateChallenge;
        std::shared_ptr<Botan::X509_Certificate> offeredCertificate;
    };

    std::vector<uint8_t> identify(std::optional<Account> account);
    std::vector<uint8_t> checkPassword(const std::vector<uint8_t>& payload);
    std::vector<uint8_t> startTotp();
    std::vector<uint8_t> checkTotp(const std::vector<uint8_t>& payload);
    std::vector<uint8_t> startCertificate(const std::vector<uint8_t>& payload);
    std::vector<uint8_t> checkCertificateResponse(const std::vector<uint8_t>& payload);
    std::vector<uint8_t> checkPairingCode(const std::vector<uint8_t>& payload);
    std::vector<uint8_t> handOutPairingCode();

    // The answer once a step was accepted: a pairing or factor request, or the result.
    std::vector<uint8_t> progress();
    // Counts a failed attempt; 17 00, or 17 02 when it locks the login.
    std::vector<uint8_t> refuse(std::vector<uint8_t> answerUnlessLocked);
    bool isLockedNow(); // drops a lockout that has run out
    bool needsFirstFactor() const;
    bool needsTotp() const;
    // Notes the session's roles under the lock; the handler hears of them once the lock is
    // released (it takes the object server's lock, which in turn may call in here).
    void setRoles(std::optional<uint32_t> roles);
    void announceRoles();
    std::optional<std::vector<uint8_t>> handlePayloadLocked(const std::vector<uint8_t>& payload);
    std::optional<Account> findAccount(const std::variant<std::string, uint8_t>& name) const;
    bool certificateMatches(const Login& login, const std::vector<uint8_t>& certificate,
                            const std::vector<uint8_t>& issuer) const;

    mutable std::mutex m_mutex;
    std::optional<std::optional<uint32_t>> m_rolesToAnnounce;
    const std::vector<uint8_t> m_trustAnchor;
    const std::shared_ptr<Clock> m_clock;
    std::vector<Account> m_accounts;
    RolesHandler m_rolesHandler;
    bool m_pairingRequired = false;
    bool m_pairingWindowOpen = false;
    bool m_waitsForPairingButton = false;
    std::optional<uint64_t> m_pairingCode;
    unsigned m_failures = 0;
    std::optional<Clock::TimePoint> m_lockedUntil;
    uint64_t m_successfulLogins = 0;

    // Per session.
    bool m_paired = false;
    std::optional<Login> m_login;
    std::optional<uint32_t> m_sessionRoles;
};

} // namespace Sim
