// SecureComClient: the user login. The account is named, then the device asks for factors
// one at a time (factor request, TOTP challenge, pairing request) until it sends its
// authentication result; this client answers each with the factor of mFactorState, from the
// host's answers to the Authenticator's questions.
//
// Secrets (passwords, their digests, TOTP and pairing codes) appear in no log line, and the
// buffers that held them are wiped once they are no longer needed.

#include "security/secure_com_client.h"

#include "extern/secure_client/zek_frame.h"
#include "security/password_digest.h"
#include "security/zek_size.h"

#include <botan/mem_ops.h>

#include <QDebug>

#include <algorithm>
#include <limits>
#include <optional>

namespace Vexa {
namespace {

// Overwrites the element bytes through Botan's scrubbing call, skipping an empty container. For a
// std::string only the characters up to size() are covered.
template <typename Container>
void wipe(Container& bytes)
{
    if (!bytes.empty())
        Botan::secure_scrub_memory(bytes.data(), bytes.size() * sizeof(bytes[0]));
}

// A login that ends with no result, for example because a reply never arrived, counts as failed.
LoginResult loginResultOf(SecureComClient::AuthState state)
{
    switch (state) {
    case SecureComClient::AuthState::Succeeded:
        return LoginResult::Succeeded;
    case SecureComClient::AuthState::InterfaceLocked:
        return LoginResult::InterfaceLocked;
    case SecureComClient::AuthState::None:
    case SecureComClient::AuthState::Failed:
        break;
    }
    return LoginResult::Failed;
}

// The payload id of a decrypted inner payload, or nothing for an empty one.
std::optional<int> payloadIdOf(const std::vector<uint8_t>& payload)
{
    int id = 0;
    if (!zek_DecryptedPayloadIdGet(payload.data(), zekSize(payload.size()), &id))
        return std::nullopt;
    return id;
}

} // namespace

// build receives the buffer, its size and the written counter, in the order the zek create
// functions take them. When the builder returns false, the whole buffer is wiped and nothing is
// sent. Otherwise the trimmed payload is wiped after the send, and the send's result is returned.
template <typename Build>
Result SecureComClient::sendBuiltPayload(Build build)
{
    std::vector<uint8_t> payload(ZEK_MAX_PAYLOAD_SIZE, 0);
    uint16_t written = 0;
    if (!build(payload.data(), zekSize(payload.size()), &written)) {
        wipe(payload);
        return Result::failure();
    }
    payload.resize(written);
    const Result sent = sendEncryptedPayload(payload);
    wipe(payload);
    return sent;
}

LoginResult SecureComClient::login()
{
    // Names, passwords and codes go only to a device that has proven its identity.
    if (!sessionEstablished()) {
        qDebug() << "SecureComClient::login(): Secure Communication is not established.";
        return LoginResult::Failed;
    }
    // Any exception thrown during the login, the crypto library's included, ends as
    // LoginResult::Failed here.
    try {
        return authenticateUser();
    } catch (...) {
        qDebug() << "SecureComClient::login(): Caught Exception during SecureComClient::authenticateUser()";
        return LoginResult::Failed;
    }
}

LoginResult SecureComClient::authenticateUser()
{
    if (!sessionEstablished()) {
        qDebug() << "SecureComClient::authenticateUser(): Secure Communication is not established.";
        return LoginResult::Failed;
    }
    // A new login has no result until the device sends one: were the outcome of an earlier
    // login kept, a login whose replies never arrive would report that outcome as its own.
    setAuthState(AuthState::None);
    if (!sendUserIdentification().ok()) {
        qDebug() << "SecureComClient::authenticateUser(): Failed to send user identification";
        return LoginResult::Failed;
    }
    // Alternates reply and factor. A user name starts at Password: a factor request brings the
    // password (state Totp), the next brings TOTP (state None), and a Succeeded result ends the
    // loop. A further factor request after None makes sendAuthFactor fail, and the login reports
    // failure.
    for (;;) {
        if (!receiveUserAuthReply().ok()) {
            qDebug() << "SecureComClient::authenticateUser(): Failed to receive auth reply";
            break;
        }
        if (mAuthState != AuthState::None)
            break;
        if (!sendAuthFactor().ok()) {
            qDebug() << "SecureComClient::authenticateUser(): Failed to send auth factor";
            break;
        }
    }
    return loginResultOf(mAuthState);
}

Result SecureComClient::sendUserIdentification()
{
    const auto account = mAuthenticator.requestAccount();
    if (!account) {
        qDebug() << "SecureComClient::sendUserIdentification(): No account.";
        // Its result goes unchecked: the login fails either way, and the close is marked as sent.
        sendCloseConnection();
        return Result::failure();
    }
    if (const auto* type = std::get_if<Authenticator::AccountType>(&*account)) {
        mFactorState = *type == Authenticator::Recovery ? FactorState::Password : FactorState::Certificate;
        return sendSystemAccount(*type);
    }
    mFactorState = FactorState::Password;
    return sendUserName(std::get<std::string>(*account));
}

Result SecureComClient::sendSystemAccount(Authenticator::AccountType type)
{
    std::vector<uint8_t> payload(ZEK_MAX_PAYLOAD_SIZE, 0);
    uint16_t written = 0;
    // The account type goes to the codec as its integer value.
    if (!zek_SystemAccountCreate(payload.data(), zekSize(payload.size()), &written, static_cast<int>(type))) {
        qDebug() << "SecureComClient::sendSystemAccount: Failed to create System Account message";
        return Result::failure();
    }
    payload.resize(written);
    return sendEncryptedPayload(payload);
}

Result SecureComClient::sendUserName(const std::string& name)
{
    // The length passed is capped at ZEK_USER_NAME_SIZE, so a longer name goes out cut to that
    // many bytes.
    const auto length = static_cast<uint16_t>(std::min<std::size_t>(name.size(), ZEK_USER_NAME_SIZE));
    return sendBuiltPayload([&](uint8_t* buffer, uint32_t size, uint16_t* written) {
        return zek_UserNameCreate(buffer, size, written, name.data(), length);
    });
}

Result SecureComClient::receiveUserAuthReply()
{
    // A TOTP challenge is answered here and the next reply awaited; a device that sends
    // challenge after challenge only loops, it never deepens the stack.
    for (;;) {
        std::vector<uint8_t> payload;
        if (!receiveEncryptedPayload(payload).ok()) {
            qDebug() << "SecureComClient::receiveUserAuthReply(): Failed to receive reply.";
            return Result::failure();
        }
        const std::optional<int> payloadId = payloadIdOf(payload);
        if (!payloadId) {
            qDebug() << "SecureComClient::receiveUserAuthReply(): Failed to get payload id";
            return Result::failure();
        }
        const uint32_t size = zekSize(payload.size());
        // Success means one of two things: a result, now in mAuthState, or a request for the next
        // factor with mAuthState reset to None. Callers tell the two apart by mAuthState.
        switch (*payloadId) {
        case ZEK_PAYLOAD_TOTP_CHALLENGE: {
            qDebug() << "SecureComClient::receiveUserAuthReply(): Got TOTP Challenge.";
            // A challenge means the login is still running, so any earlier result is dropped.
            setAuthState(AuthState::None);
            uint64_t challenge = 0;
            if (!zek_TotpChallengeGet(payload.data(), size, &challenge)) {
                qDebug() << "SecureComClient::receiveUserAuthReply(): failed to extract challenge";
                return Result::failure();
            }
            const std::optional<uint32_t> code = mAuthenticator.requestTotpCode(challenge);
            if (!code) {
                qDebug() << "SecureComClient::receiveUserAuthReply(): No TOTP code.";
                return Result::failure();
            }
            // The response goes out at once without touching mFactorState. The loop then waits for
            // what the device sends next.
            if (!sendAuthFactorTotpResponse(*code).ok()) {
                qDebug() << "SecureComClient::receiveUserAuthReply(): failed to send totp reponse";
                return Result::failure();
            }
            continue;
        }
        case ZEK_PAYLOAD_PAIRING_REQUEST:
            qDebug() << "SecureComClient::receiveUserAuthReply(): Got Pairing Request.";
            setAuthState(AuthState::None);
            // PairingAgain survives, so a request after our pairing reply makes sendAuthFactor
            // forget the stored code. From any other state the next factor becomes the pairing
            // code.
            if (mFactorState != FactorState::PairingAgain)
                mFactorState = FactorState::Pairing;
            return Result::success();
        case ZEK_PAYLOAD_AUTH_RESULT: {
            int result = 0;
            if (!zek_AuthResultGet(payload.data(), size, &result)) {
                qDebug() << "SecureComClient::receiveUserAuthReply(): Failed to auth result";
                return Result::failure();
            }
            handleAuthResult(static_cast<AuthResult>(result));
            return Result::success();
        }
        case ZEK_PAYLOAD_FACTOR_REQUEST:
            qDebug() << "SecureComClient::receiveUserAuthReply(): Got Factor Request.";
            setAuthState(AuthState::None);
            return Result::success();
        default:
            qDebug() << "SecureComClient::receiveUserAuthReply(): Unexpected payload id" << *payloadId;
            return Result::failure();
        }
    }
}

// A value outside the three listed cases matches none and leaves mAuthState as it was.
void SecureComClient::handleAuthResult(AuthResult result)
{
    switch (result) {
    case AuthResult::Failed:
        qDebug() << "SecureComClient::handleAuthResult(): Authentication failed.";
        setAuthState(AuthState::Failed);
        break;
    case AuthResult::Succeeded:
        qDebug() << "SecureComClient::handleAuthResult(): Authentication succeeded.";
        setAuthState(AuthState::Succeeded);
        break;
    case AuthResult::InterfaceLocked:
        qDebug() << "SecureComClient::handleAuthResult(): Authentication failed (Interface is locked).";
        setAuthState(AuthState::InterfaceLocked);
        break;
    }
}

Result SecureComClient::sendAuthFactor()
{
    // Each case offers one factor and advances the state only when the factor went out, so a
    // failed send leaves the same factor for a later call.
    switch (mFactorState) {
    case FactorState::Password: {
        std::optional<std::string> password = mAuthenticator.requestPassword();
        if (password) {
            const Result sent = sendAuthFactorPassword(*password);
            wipe(*password);
            if (sent.ok())
                mFactorState = FactorState::Totp;
            return sent;
        }
        // Without a password the account's other factor goes first.
        const Result sent = sendAuthFactorTotp();
        if (sent.ok())
            mFactorState = FactorState::None;
        return sent;
    }
    case FactorState::Totp: {
        const Result sent = sendAuthFactorTotp();
        if (sent.ok())
            mFactorState = FactorState::None;
        return sent;
    }
    case FactorState::Certificate:
        if (sendAuthFactorCertificate().ok()) {
            mFactorState = FactorState::Totp;
            return Result::success();
        }
        // A certificate factor that fails in any step never ends the login: the password
        // goes in its place at once.
        mFactorState = FactorState::Password;
        // This recursion runs at most once, because the Password case never recurses. A refusal
        // the device sent during the certificate attempt may already be in mAuthState.
        return sendAuthFactor();
    case FactorState::Pairing: {
        const Result sent = sendPairingReply();
        if (sent.ok())
            mFactorState = FactorState::PairingAgain;
        return sent;
    }
    case FactorState::PairingAgain: {
        // The device asks again after our pairing reply: the stored code is no longer its own.
        mAuthenticator.clearPairingCode(serverId());
        const Result sent = sendPairingReply();
        if (sent.ok())
            mFactorState = FactorState::Pairing;
        return sent;
    }
    case FactorState::None:
        break;
    }
    // Reached from None: the factors of a password or user account all went out already, or no
    // factor was chosen.
    qDebug() << "SecureComClient::sendAuthFactor(): No factor left to offer.";
    return Result::failure();
}

Result SecureComClient::sendAuthFactorPassword(const std::string& password)
{
    // The codec builder refuses a digest whose size differs from ZEK_PASSWORD_DIGEST_SIZE, and
    // then nothing is sent.
    std::vector<uint8_t> digest = PasswordDigest::of(password);
    const Result sent = sendBuiltPayload([&](uint8_t* buffer, uint32_t size, uint16_t* written) {
        return digest.size() == ZEK_PASSWORD_DIGEST_SIZE && zek_PasswordCreate(buffer, size, written, digest.data());
    });
    // The digest stands in for the password, so it is wiped like the password.
    wipe(digest);
    return sent;
}

Result SecureComClient::sendAuthFactorTotp()
{
    // Three steps in order: announce the TOTP factor, read the device's challenge, then reply with
    // the host's code for it. Without a code from the host the factor ends with no reply.
    if (!sendAuthFactorTotpInit().ok()) {
        qDebug() << "SecureComClient::sendAuthFactorTotp() failed to send token init.";
        return Result::failure();
    }
    uint64_t challenge = 0;
    if (!receiveTotpChallenge(challenge).ok()) {
        qDebug() << "SecureComClient::sendAuthFactorTotp() failed to receive token challenge.";
        return Result::failure();
    }
    const std::optional<uint32_t> code = mAuthenticator.requestTotpCode(challenge);
    if (!code) {
        qDebug() << "SecureComClient::sendAuthFactorTotp() No TOTP code.";
        return Result::failure();
    }
    return sendAuthFactorTotpResponse(*code);
}

Result SecureComClient::sendAuthFactorTotpInit()
{
    std::vector<uint8_t> payload(ZEK_MAX_PAYLOAD_SIZE, 0);
    uint16_t written = 0;
    if (!zek_TotpInitCreate(payload.data(), zekSize(payload.size()), &written)) {
        qDebug() << "SecureComClient::sendAuthFactorTotpInit() create failed";
        return Result::failure();
    }
    payload.resize(written);
    return sendEncryptedPayload(payload);
}

Result SecureComClient::receiveTotpChallenge(uint64_t& challenge)
{
    std::vector<uint8_t> payload;
    if (!receiveEncryptedPayload(payload).ok()) {
        qDebug() << "SecureComClient::receiveTotpChallenge(): failed to receive reply";
        return Result::failure();
    }
    // The payload is read as a challenge directly; one that zek_TotpChallengeGet rejects fails.
    if (!zek_TotpChallengeGet(payload.data(), zekSize(payload.size()), &challenge)) {
        qDebug() << "SecureComClient::receiveTotpChallenge(): failed to extract challenge";
        return Result::failure();
    }
    return Result::success();
}

Result SecureComClient::sendAuthFactorTotpResponse(uint32_t code)
{
    // Starts true, so a failed encrypted send after a successful build is not logged as a build
    // failure.
    bool created = true;
    const Result sent = sendBuiltPayload([&](uint8_t* buffer, uint32_t size, uint16_t* written) {
        created = zek_TotpResponseCreate(buffer, size, written, code);
        return created;
    });
    if (!created)
        qDebug() << "SecureComClient::sendAuthFactorTotpResponse() failed to create token response.";
    return sent;
}

Result SecureComClient::sendAuthFactorCertificate()
{
    // Failure in any step below, from the host's certificate to the sent signature, returns
    // failure, which sendAuthFactor answers with the password.
    const std::optional<Authenticator::CertificateChain> chain = mAuthenticator.requestCertificate();
    if (!chain) {
        qDebug() << "SecureComClient::sendAuthFactorCertificate(): Did not get certificates from user";
        return Result::failure();
    }
    const std::vector<uint8_t> certificate = certificateDer(chain->certificate);
    const std::vector<uint8_t> issuer = certificateDer(chain->issuer);
    // An empty field would only be refused by the device; say here which side is at fault.
    if (certificate.empty() || issuer.empty()) {
        qDebug() << "SecureComClient::sendAuthFactorCertificate(): Certificate does not parse";
        return Result::failure();
    }
    if (!sendAuthFactorCertificateInit(certificate, issuer).ok()) {
        qDebug() << "SecureComClient::sendAuthFactorCertificate(): Init failed";
        return Result::failure();
    }
    std::array<uint8_t, ZEK_CHALLENGE_SIZE> challenge{};
    if (!receiveCertificateChallenge(challenge).ok()) {
        qDebug() << "SecureComClient::sendAuthFactorCertificate(): Receive challenge failed";
        return Result::failure();
    }
    const std::optional<Authenticator::Signature> signature = mAuthenticator.requestCertificateResponse(challenge);
    if (!signature) {
        qDebug() << "SecureComClient::sendAuthFactorCertificate(): Sign failed";
        return Result::failure();
    }
    if (!sendAuthFactorCertificateResponse(*signature).ok()) {
        qDebug() << "SecureComClient::sendAuthFactorCertificate(): Send reply failed";
        return Result::failure();
    }
    return Result::success();
}

Result SecureComClient::sendAuthFactorCertificateInit(const std::vector<uint8_t>& certificate,
                                                      const std::vector<uint8_t>& issuer)
{
    std::vector<uint8_t> payload(ZEK_MAX_PAYLOAD_SIZE, 0);
    uint16_t written = 0;
    // fitsU16 guards the uint16_t length casts that follow; without it a 70000-byte certificate
    // would go out with length 4464 (70000 minus 65536).
    if (!fitsU16(certificate.size()) || !fitsU16(issuer.size()) ||
        !zek_CertificateInitCreate(payload.data(), zekSize(payload.size()), &written, certificate.data(),
                                   static_cast<uint16_t>(certificate.size()), issuer.data(),
                                   static_cast<uint16_t>(issuer.size())))
        return Result::failure();
    qDebug() << "SecureComClient::sendAuthFactorCertificateInit()";
    payload.resize(written);
    return sendEncryptedPayload(payload);
}

Result SecureComClient::receiveCertificateChallenge(std::array<uint8_t, ZEK_CHALLENGE_SIZE>& challenge)
{
    std::vector<uint8_t> payload;
    if (!receiveEncryptedPayload(payload).ok()) {
        qDebug() << "SecureComClient::receiveCertificateChallenge(): receive failed!";
        return Result::failure();
    }
    const uint32_t size = zekSize(payload.size());
    const std::optional<int> payloadId = payloadIdOf(payload);
    // An empty payload yields no id, which compares unequal to both ids and fails at the second
    // check.
    if (payloadId == ZEK_PAYLOAD_AUTH_RESULT) {
        // The device refuses the certificate and says so with its result.
        int result = 0;
        if (zek_AuthResultGet(payload.data(), size, &result)) {
            qDebug() << "SecureComClient::receiveCertificateChallenge(): Auth result" << result;
            handleAuthResult(static_cast<AuthResult>(result));
        }
        return Result::failure();
    }
    if (payloadId != ZEK_PAYLOAD_CERTIFICATE_CHALLENGE)
        return Result::failure();
    const uint8_t* bytes = nullptr;
    if (!zek_CertificateChallengeGet(payload.data(), size, &bytes)) {
        qDebug() << "SecureComClient::receiveCertificateChallenge(): failed to get challenge.";
        return Result::failure();
    }
    // bytes points into payload, so exactly ZEK_CHALLENGE_SIZE bytes are copied out while payload
    // is still alive.
    std::copy_n(bytes, challenge.size(), challenge.begin());
    return Result::success();
}

Result SecureComClient::sendAuthFactorCertificateResponse(const Authenticator::Signature& signature)
{
    return sendBuiltPayload([&](uint8_t* buffer, uint32_t size, uint16_t* written) {
        // The signature goes out as its r and s components.
        return zek_CertificateResponseCreate(buffer, size, written, signature.r.data(), signature.s.data());
    });
}

Result SecureComClient::sendPairingReply()
{
    const std::string deviceId = serverId();
    Authenticator::Response<uint64_t> response = mAuthenticator.requestPairingCode(deviceId);
    // Repeats until the host holds a code: each round asks the device for one and then queries the
    // host again. A device that answers with a new pairing request stores nothing, so the round
    // repeats. A cancel by the host or a failed exchange ends the loop with failure.
    while (!response.value) {
        if (response.status == Authenticator::Response<uint64_t>::Canceled) {
            qDebug() << "SecureComClient::sendPairingReply(): User canceled pairing procedure.";
            return Result::failure();
        }
        if (!sendPairingCodeRequest().ok()) {
            qDebug() << "SecureComClient::sendPairingReply(): Failed to send pairing code request.";
            return Result::failure();
        }
        if (!receivePairingCodeReply().ok()) {
            qDebug() << "SecureComClient::sendPairingReply(): Failed to receive pairing code.";
            return Result::failure();
        }
        response = mAuthenticator.requestPairingCode(deviceId);
    }
    const uint64_t code = *response.value;
    // The code is captured by value, and sendBuiltPayload wipes the payload that held it once
    // sent.
    return sendBuiltPayload([code](uint8_t* buffer, uint32_t size, uint16_t* written) {
        return zek_PairingReplyCreate(buffer, size, written, code);
    });
}

Result SecureComClient::sendPairingCodeRequest()
{
    qDebug() << "SecureComClient::sendPairingCodeRequest()";
    // The request is the payload id alone, a single byte.
    return sendEncryptedPayload({ZEK_PAYLOAD_PAIRING_CODE_REQUEST});
}

Result SecureComClient::receivePairingCodeReply()
{
    const std::string deviceId = serverId();
    std::vector<uint8_t> payload;
    if (!receiveEncryptedPayload(payload).ok()) {
        qDebug() << "SecureComClient::receivePairingCodeReply(): Failed to receive encrypted payload.";
        return Result::failure();
    }
    const uint32_t size = zekSize(payload.size());
    const std::optional<int> payloadId = payloadIdOf(payload);
    if (!payloadId) {
        qDebug() << "SecureComClient::receivePairingCodeReply(): Failed to get payload id.";
        return Result::failure();
    }
    switch (*payloadId) {
    case ZEK_PAYLOAD_PAIRING_REQUEST:
        qDebug() << "SecureComClient::receivePairingCodeReply(): Got pairing request.";
        // Nothing is stored here; sendPairingReply asks the host again and, still without a code,
        // requests one anew.
        return Result::success();
    case ZEK_PAYLOAD_PAIRING_CODE_REPLY: {
        uint64_t code = 0;
        const bool parsed = zek_PairingCodeReplyGet(payload.data(), size, &code);
        // The payload holds the plain code, so it is wiped right after parsing, before the parse
        // is checked or the code stored.
        wipe(payload);
        if (!parsed) {
            qDebug() << "SecureComClient::receivePairingCodeReply(): Failed to get pairing code.";
            return Result::failure();
        }
        // The code is stored under this device's server id, where the next requestPairingCode in
        // sendPairingReply looks for it.
        if (!mAuthenticator.storePairingCode(deviceId, code).ok()) {
            qDebug() << "SecureComClient::receivePairingCodeReply(): Failed to store pairing code.";
            return Result::failure();
        }
        return Result::success();
    }
    case ZEK_PAYLOAD_AUTH_RESULT: {
        // The device refuses to hand out a code; its result (a lockout, say) stands.
        int result = 0;
        if (zek_AuthResultGet(payload.data(), size, &result)) {
            qDebug() << "SecureComClient::receivePairingCodeReply(): Auth result" << result;
            handleAuthResult(static_cast<AuthResult>(result));
        }
        return Result::failure();
    }
    default:
        // Neither a code nor a new request: nothing was stored, so nothing may pass as paired.
        qDebug() << "SecureComClient::receivePairingCodeReply(): Unexpected payload id" << *payloadId;
        return Result::failure();
    }
}

} // namespace Vexa
