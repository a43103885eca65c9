#pragma once

// The secure session over a plain container-transfer client. `init` runs the certificate
// handshake with the device through frames carried as containers of type 1; afterwards the
// client stands in for the plain one: containers of type 0 travel as encrypted and
// authenticated frames, every other type passes through untouched.
//
// Handshake, in four steps:
//   1. the tool sends its chain (KivoPd, EecKivoPd) and a new connection certificate, signed
//      with the EecKivoPd key;
//   2. the device answers with its ephemeral point and, encrypted, its two certificates and
//      its signature over the connection certificate; the signer must chain to the root
//      through the second certificate and must not belong to the tool's own chain;
//   3. only an authenticated device gets the server authentication response (01 01);
//   4. the device acknowledges the tool (02 02).
//
// Every public entry that talks to the device catches the exceptions of the cryptographic
// library, logs the step and reports failure; `setupAdminAccount` lets them reach its caller.
// No thread and no lock of its own: the object-access client serialises the calls.
//
// The user login follows the handshake in the same session: the tool names the account
// (a user name, or a system account), then the device asks for one factor after the other
// until it sends its authentication result. The device decides which factors it wants (a
// factor request, a TOTP challenge, a pairing request); this client decides which factor it
// offers next, by `mFactorState`:
//   user name or Recovery account:  password (TOTP when there is no password), then TOTP;
//   any other system account:       certificate challenge, falling back to the password at
//                                   once when that fails in any step, then TOTP;
//   pairing request of the device:  pairing code (asking the device for a new one when the
//                                   host has none); a second pairing request after a pairing
//                                   reply makes the host forget its stored code first.
// Every answer comes from the host through the Authenticator's callbacks. Passwords, codes
// and digests are never logged, and the buffers that held them are wiped after use.

#include "extern/secure_client/zek_payload.h"
#include "link/authenticator.h"
#include "link/container_transfer_client.h"
#include "security/crypto.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vexa {

// The DER encoding of one certificate given as text (PEM, or DER bytes in the string); an
// empty vector when it does not parse.
std::vector<uint8_t> certificateDer(std::string_view text);

class SecureComClient : public ContainerTransferClient {
public:
    // The user authentication state, as the device's replies set it.
    enum class AuthState : int32_t {
        None = 0,           // no result yet
        Failed = 1,
        Succeeded = 2,
        InterfaceLocked = 3 // failed because the device's interface is locked
    };

    // The factor the login offers next.
    enum class FactorState : int32_t {
        None = 0,
        Password = 1, // or TOTP when there is no password
        Totp = 2,
        Certificate = 3,
        Pairing = 4,
        PairingAgain = 5 // forget the stored pairing code first
    };

    // The device's authentication result of inner payload 17.
    enum class AuthResult : int32_t { Failed = 0, Succeeded = 1, InterfaceLocked = 2 };

    // The device's answer to an admin setup request: a failure or a pairing request (as a
    // Result), an authentication result, or the device's admin-setup error code.
    using AdminSetupReply = std::variant<Result, AuthResult, zek_admin_errorcode_t>;

    // Bits of mFlags.
    static constexpr uint32_t DeviceAuthenticated = 1u << 0; // step 2 accepted the device
    static constexpr uint32_t ToolAcknowledged = 1u << 1;    // step 4: the device accepted the tool

    SecureComClient();
    // Ends a logged-in session with the close message, unless logout has sent it already.
    ~SecureComClient() override;
    SecureComClient(const SecureComClient&) = delete;
    SecureComClient& operator=(const SecureComClient&) = delete;

    // Takes the inner client and runs the handshake; called once, before anything else. A
    // failed handshake leaves the inner client usable by its owner.
    Result init(std::shared_ptr<ContainerTransferClient> inner);

    std::chrono::seconds timeSinceLastCommunication() const override;
    ContainerTransferError lastError() const override;
    LoginResult login() override;
    // This client's own copy of the inner client's callbacks, taken by init.
    Authenticator& authentication() override { return mAuthenticator; }
    CertificateStore& certStore() override;
    bool isSecure() const override { return true; }
    std::string serverId() const override;
    Result logout() override;
    Result sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type) override;
    Result receiveReply(plix_container_type_t type) override;
    const std::vector<uint8_t>& replyDataGet(plix_container_type_t type) const override;

    // The wrapped plain client, for the owner to put back in place after logout.
    std::shared_ptr<ContainerTransferClient> innerClient() const { return mInnerClient; }

    // Creates the device's first administrator account. `error` is written only when the
    // device answers with an admin-setup error code.
    Result setupAdminAccount(std::string name, std::string password, zek_admin_errorcode_t& error);

    // --- Handshake ---
    Result authenticateClientDevice();
    Result sendClientCertificates();
    Result receiveServerCertificate();
    Result sendServerAuthenticationResponse();
    Result receiveClientAuthenticationResponse();

    // --- Encrypted frames ---
    Result sendEncryptedPayload(const std::vector<uint8_t>& payload);
    // `payload` is written only on success.
    Result receiveEncryptedPayload(std::vector<uint8_t>& payload);
    Result sendCloseConnection();

    // --- Admin setup ---
    Result sendAdminSetupRequest(std::string name, std::string password);
    AdminSetupReply receiveAdminSetupReply();

    // --- User login ---
    // The whole login: identification, then factor after factor until the device's result.
    // Starts from "no result", so an earlier login's outcome never answers for this one.
    LoginResult authenticateUser();
    // Asks the host for the account, chooses the first factor and names the account; without
    // an account the session is closed.
    Result sendUserIdentification();
    Result sendSystemAccount(Authenticator::AccountType type);
    Result sendUserName(const std::string& name);
    // One reply of the device during the login: factor request, pairing request or result;
    // a TOTP challenge is answered on the spot and the next reply awaited.
    Result receiveUserAuthReply();
    // The factor of mFactorState; moves the state on only when the factor went out.
    Result sendAuthFactor();
    // The SHA-256 digest of the password zero-padded (or cut) to 258 bytes.
    Result sendAuthFactorPassword(const std::string& password);
    Result sendAuthFactorTotp();
    Result sendAuthFactorTotpInit();
    Result receiveTotpChallenge(uint64_t& challenge);
    Result sendAuthFactorTotpResponse(uint32_t code);
    Result sendAuthFactorCertificate();
    Result sendAuthFactorCertificateInit(const std::vector<uint8_t>& certificate, const std::vector<uint8_t>& issuer);
    // Fails also when the device refuses the certificate with its authentication result.
    Result receiveCertificateChallenge(std::array<uint8_t, ZEK_CHALLENGE_SIZE>& challenge);
    Result sendAuthFactorCertificateResponse(const Authenticator::Signature& signature);
    // Answers the device's pairing request with the host's pairing code for this device;
    // while the host has none, asks the device for a new one and has the host store it.
    Result sendPairingReply();
    Result sendPairingCodeRequest();
    // The device's answer to a pairing code request: a new code (stored through the host) or
    // a new pairing request. Anything else fails.
    Result receivePairingCodeReply();

    AuthState authState() const { return mAuthState; }
    FactorState factorState() const { return mFactorState; }
    uint32_t flags() const { return mFlags; }
    uint32_t txSequence() const { return mTxSequence; }
    uint32_t rxSequence() const { return mRxSequence; }

private:
    // Both halves of the handshake succeeded: the device is authenticated and has accepted
    // the tool. Only then may containers and account data travel.
    bool sessionEstablished() const;
    void setAuthState(AuthState state);
    void handleAuthResult(AuthResult result);
    // Builds one outgoing inner payload of the login with a codec builder, in a zero-filled
    // scratch buffer that is wiped once the payload has gone out.
    template <typename Build>
    Result sendBuiltPayload(Build build);

    std::shared_ptr<ContainerTransferClient> mInnerClient;
    std::vector<uint8_t> mReplyData;
    std::shared_ptr<Crypto> mCrypto;
    std::vector<uint8_t> mServerChainCertificate;
    std::vector<uint8_t> mServerCertificate;
    uint32_t mFlags = 0;
    AuthState mAuthState = AuthState::None;
    Authenticator mAuthenticator;
    FactorState mFactorState = FactorState::None;
    uint32_t mTxSequence = 1;
    uint32_t mRxSequence = 0;
    // The close message has gone out for the current login; the destructor's logout must
    // not send a second one.
    bool mCloseSent = false;
    // Stands in for the inner client's store before init.
    CertificateStore mDetachedStore;
};

} // namespace Vexa
