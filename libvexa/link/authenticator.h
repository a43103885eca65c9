#pragma once

#include "link/result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace Vexa {

// The hub through which the secure session asks its host for login answers (account,
// password, TOTP code, certificate chain and challenge signature, pairing code) and tells it
// about pairing identities. The host registers one callback per question; the library never
// talks to a user itself. A question without a callback gets a fixed "no answer" result.
// Copies carry the callbacks and the remembered account along.
class Authenticator {
public:
    // System accounts that a user logs in to instead of naming a user account; sent as one
    // byte. Hosts may pass other values.
    enum AccountType : int32_t { Anonymous = 1, TokenAccount1 = 2, TokenAccount2 = 3, Recovery = 5 };

    using AccountId = std::variant<AccountType, std::string>;

    struct CertificateChain {
        std::string certificate; // the user's certificate, PEM as read from the token
        std::string issuer;      // the certificate that issued it
    };

    // The halves of an ECDSA signature, big-endian and left-padded.
    struct Signature {
        std::array<uint8_t, 32> r{};
        std::array<uint8_t, 32> s{};
    };

    template <typename T>
    struct Response {
        enum Status : int32_t { Ok = 0, Canceled = 1, Pending = 2 };
        std::optional<T> value;
        Status status = Ok;
    };

    using AccountCallback = std::function<std::optional<AccountId>()>;
    using PasswordCallback = std::function<std::optional<std::string>()>;
    using CertificateCallback = std::function<std::optional<CertificateChain>()>;
    using CertificateResponseCallback = std::function<std::optional<Signature>(const std::array<uint8_t, 32>&)>;
    using TotpCallback = std::function<std::optional<uint32_t>(uint64_t)>;
    using NewPairingIdCallback = std::function<void(std::string)>;
    using PairingCodeCallback = std::function<Response<uint64_t>(std::string)>;
    using StorePairingCodeCallback = std::function<Result(std::string, uint64_t)>;
    using ClearPairingCodeCallback = std::function<void(std::string)>;

    // Registration; an empty function clears the slot.
    void onAccountRequested(AccountCallback f) { m_account = std::move(f); }
    void onPasswordRequested(PasswordCallback f) { m_password = std::move(f); }
    void onCertificateRequested(CertificateCallback f) { m_certificate = std::move(f); }
    void onCertificateResponseRequested(CertificateResponseCallback f) { m_certificateResponse = std::move(f); }
    void onTotpCodeRequested(TotpCallback f) { m_totp = std::move(f); }
    void onNewPairingID(NewPairingIdCallback f) { m_newPairingId = std::move(f); }
    void onPairingCodeRequested(PairingCodeCallback f) { m_pairingCode = std::move(f); }
    void onStorePairingCode(StorePairingCodeCallback f) { m_storePairingCode = std::move(f); }
    void onClearPairingCode(ClearPairingCodeCallback f) { m_clearPairingCode = std::move(f); }

    // Questions. Exceptions of a callback pass through unchanged.
    // Remembers the answer (also an empty one) as the last account id; without a callback
    // the remembered id stays as it was.
    std::optional<AccountId> requestAccount();
    std::optional<std::string> requestPassword() const;
    std::optional<CertificateChain> requestCertificate() const;
    std::optional<Signature> requestCertificateResponse(const std::array<uint8_t, 32>& challenge) const;
    std::optional<uint32_t> requestTotpCode(uint64_t challenge) const;
    // Without a callback: no value, status Pending.
    Response<uint64_t> requestPairingCode(std::string deviceId) const;
    // Without a callback: failure.
    Result storePairingCode(std::string deviceId, uint64_t code);
    void publishPairingID(std::string deviceId);
    void clearPairingCode(std::string deviceId);

    std::optional<AccountId> lastAccountId() const { return m_lastAccountId; }

private:
    AccountCallback m_account;
    PasswordCallback m_password;
    CertificateCallback m_certificate;
    CertificateResponseCallback m_certificateResponse;
    TotpCallback m_totp;
    NewPairingIdCallback m_newPairingId;
    PairingCodeCallback m_pairingCode;
    StorePairingCodeCallback m_storePairingCode;
    ClearPairingCodeCallback m_clearPairingCode;
    std::optional<AccountId> m_lastAccountId;
};

} // namespace Vexa
