// SecureComClient: construction, the forwarding slots and the four-step handshake.

#include "security/secure_com_client.h"

#include "extern/secure_client/zek_frame.h"
#include "security/zek_size.h"
#include "link/certificate_parser.h"
#include "link/version.h"
#include "security/tool_identity.h"

#include <botan/x509cert.h>

#include <QDebug>

#include <exception>

namespace Vexa {

// Parses a certificate text to DER; any parse or encode error yields an empty vector, which then
// travels on as a zero-length certificate rather than stopping the handshake here.
std::vector<uint8_t> certificateDer(std::string_view text)
{
    try {
        return parseCertificate(text).BER_encode();
    } catch (...) {
        return {};
    }
}

SecureComClient::SecureComClient() = default;

SecureComClient::~SecureComClient()
{
    logout();
}

// Each init starts a fresh Crypto and clears both flags before running the handshake, so keys and
// flags from an earlier session do not carry over. A missing inner client fails at once; any
// exception thrown by the handshake becomes a failure.
Result SecureComClient::init(std::shared_ptr<ContainerTransferClient> inner)
{
    Result result = Result::failure();
    mInnerClient = std::move(inner);
    if (!mInnerClient) {
        qDebug() << "SecureComClient::init(): no inner client";
        qDebug() << "SecureComClient::init(): Failed to initialize Secure Communication.";
        return result;
    }
    try {
        mCrypto = std::make_shared<Crypto>();
        mFlags = 0;
        // The authenticator is taken from the inner client before the handshake, since a
        // successful server check publishes the pairing id through it.
        mAuthenticator = mInnerClient->authentication();
        result = authenticateClientDevice();
    } catch (...) {
        qDebug() << "SecureComClient::init(): Caught Exception during SecureComClient::authenticateClientDevice()";
        result = Result::failure();
    }
    if (!result.ok())
        qDebug() << "SecureComClient::init(): Failed to initialize Secure Communication.";
    else
        qDebug() << "SecureComClient::init(): Secure Communication is initialized.";
    return result;
}

std::chrono::seconds SecureComClient::timeSinceLastCommunication() const
{
    return mInnerClient ? mInnerClient->timeSinceLastCommunication() : std::chrono::seconds{0};
}

ContainerTransferError SecureComClient::lastError() const
{
    return mInnerClient ? mInnerClient->lastError() : ContainerTransferError{};
}

CertificateStore& SecureComClient::certStore()
{
    // Without an inner client a detached store stands in, so callers always get a reference.
    return mInnerClient ? mInnerClient->certStore() : mDetachedStore;
}

std::string SecureComClient::serverId() const
{
    // Empty until a Crypto exists, that is, before the first init.
    return mCrypto ? mCrypto->serverID() : std::string{};
}

bool SecureComClient::sessionEstablished() const
{
    // The session counts as established only when the server passed its checks and the device
    // acknowledged the tool.
    return mCrypto && mInnerClient && (mFlags & DeviceAuthenticated) && (mFlags & ToolAcknowledged);
}

Result SecureComClient::authenticateClientDevice()
{
    // The three steps run in order, and the first failure ends the handshake with that step's
    // result.
    for (Result (SecureComClient::*step)() : {&SecureComClient::sendClientCertificates,
                                              &SecureComClient::receiveServerCertificate,
                                              &SecureComClient::sendServerAuthenticationResponse}) {
        Result result = (this->*step)();
        if (!result.ok())
            return result;
    }
    // This step runs only after step three succeeded, which requires an authenticated server; its
    // result is reduced to plain success or failure.
    return receiveClientAuthenticationResponse().ok() ? Result::success() : Result::failure();
}

Result SecureComClient::sendClientCertificates()
{
    std::vector<uint8_t> frame(ZEK_FRAME_BUFFER_SIZE, 0);
    // Both counters restart for each handshake, sending from 1 and receiving from 0.
    mTxSequence = 1;
    mRxSequence = 0;

    // The connection certificate data comes from this session's fresh Crypto and is both signed
    // and sent in full.
    const std::vector<uint8_t> connectionCertificate = mCrypto->getConnectionCertData();
    CertificateStore& store = certStore();
    const std::vector<uint8_t> toolCertificate = certificateDer(store.getCertificate(CertificateStore::Certificate::EecKivoPd));
    const std::vector<uint8_t> toolIntermediate = certificateDer(store.getCertificate(CertificateStore::Certificate::KivoPd));

    std::vector<uint8_t> r;
    std::vector<uint8_t> s;
    // The tool's key from the store signs that data; r and s go into the request as raw halves.
    mCrypto->sign(store.getKey(CertificateStore::Key::EecKivoPd), connectionCertificate, r, s);

    // Every length must fit 16 bits before it is narrowed; the short-circuit leaves the frame
    // unbuilt when one does not.
    const bool created = fitsU16(toolIntermediate.size()) && fitsU16(toolCertificate.size()) &&
                         fitsU16(connectionCertificate.size()) &&
                         zek_InitRequestCreate(frame.data(), zekSize(frame.size()), r.data(), s.data(),
                                               toolIntermediate.data(), static_cast<uint16_t>(toolIntermediate.size()),
                                               toolCertificate.data(), static_cast<uint16_t>(toolCertificate.size()),
                                               connectionCertificate.data(),
                                               static_cast<uint16_t>(connectionCertificate.size()));
    if (!created) {
        qDebug() << "SecureComClient::sendClientCertificates(): RequestCreate failed";
        return Result::failure();
    }
    uint16_t frameSize = 0;
    if (!zek_MessageSizeGet(frame.data(), zekSize(frame.size()), &frameSize)) {
        qDebug() << "SecureComClient::sendClientCertificates(): Shrinking container failed";
        return Result::failure();
    }
    // The buffer is cut to the built frame before sending, so no trailing zeros go out.
    frame.resize(frameSize);
    // The init request travels unencrypted in a secure-session container, and the reply is read
    // from the same container type.
    if (!mInnerClient->sendContainer(frame, PLIX_CONTAINER_SECURE_SESSION).ok()) {
        qDebug() << "SecureComClient::sendClientCertificates(): sending container failed";
        return Result::failure();
    }
    return Result::success();
}

Result SecureComClient::receiveServerCertificate()
{
    // Cleared first so that any failure below, or a server that fails its checks, leaves the
    // device unauthenticated.
    mFlags &= ~DeviceAuthenticated;
    qDebug() << "SecureComClient::receiveServerCertificate(): PLIX receiveReply()...";
    if (!mInnerClient->receiveReply(PLIX_CONTAINER_SECURE_SESSION).ok()) {
        qDebug() << "SecureComClient::receiveServerCertificate(): receiveReply failed";
        return Result::failure();
    }
    std::vector<uint8_t> reply = mInnerClient->replyDataGet(PLIX_CONTAINER_SECURE_SESSION);
    const uint32_t replySize = zekSize(reply.size());
    // Length and CRC are checked before any field is read.
    if (!zek_MessageCheck(reply.data(), replySize)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): Reply is invalid";
        return Result::failure();
    }

    qDebug() << "SecureComClient::receiveServerCertificate(): zek_MessageIdGet()...";
    int id = 0;
    // Only an init reply is accepted here; a device error frame fails like any other id.
    if (!zek_MessageIdGet(reply.data(), replySize, &id) || id != ZEK_MESSAGE_INIT_REPLY) {
        qDebug() << "SecureComClient::receiveServerCertificate(): wrong message id";
        return Result::failure();
    }

    uint16_t versionWord = 0;
    if (!zek_VersionGet(reply.data(), replySize, &versionWord))
        return Result::failure();
    const Version version(versionWord);
    // Version 1.2 and later of the session protocol use AES-256; the switch precedes the
    // key derivation, which takes its key length from it.
    if (version.major() == 1 && version.minor() >= 2)
        mCrypto->switchToAES256();

    qDebug() << "SecureComClient::receiveServerCertificate(): zek_Payload[Size]Get()...";
    uint8_t* payload = nullptr;
    if (!zek_PayloadGet(reply.data(), replySize, &payload)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): PayloadGet failed";
        return Result::failure();
    }
    uint16_t payloadSize = 0;
    if (!zek_PayloadSizeGet(reply.data(), replySize, &payloadSize)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): PayloadSizeGet failed";
        return Result::failure();
    }

    qDebug() << "SecureComClient::receiveServerCertificate(): zek_InitReplyRxRyGet()...";
    const uint8_t* rx = nullptr;
    const uint8_t* ry = nullptr;
    // The server's point coordinates are read from the payload, not the whole frame, so these
    // getters take payload and payloadSize.
    if (!zek_InitReplyRxRyGet(payload, payloadSize, &rx, &ry)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): RxRyGet failed";
        return Result::failure();
    }
    qDebug() << "SecureComClient::receiveServerCertificate(): mCrypto->setRxRy()...";
    // The session keys are derived from the server's point before the MAC check and the decryption
    // below.
    mCrypto->deriveSessionKeys(ByteSpan(rx, ZEK_COORDINATE_SIZE), ByteSpan(ry, ZEK_COORDINATE_SIZE));

    const uint8_t* hmac = nullptr;
    if (!zek_InitReplyHMacGet(payload, payloadSize, &hmac)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): HMacGet failed";
        return Result::failure();
    }
    const uint8_t* iv = nullptr;
    if (!zek_InitReplyIVGet(payload, payloadSize, &iv)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): IVGet failed";
        return Result::failure();
    }
    qDebug() << "SecureComClient::receiveServerCertificate(): zek_InitReplyEncrypedBufferGet()...";
    const uint8_t* ciphertext = nullptr;
    uint32_t ciphertextLength = 0;
    if (!zek_InitReplyEncrypedBufferGet(payload, payloadSize, &ciphertext, &ciphertextLength)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): EncryptedBufferGet failed";
        return Result::failure();
    }

    qDebug() << "SecureComClient::receiveServerCertificate(): mCrypto->validateMac()...";
    // Unlike in an encrypted frame, this MAC covers only IV and ciphertext, with no sequence
    // number.
    if (!mCrypto->validateMac(ByteSpan(iv, std::size_t{ciphertextLength} + ZEK_IV_SIZE), ByteSpan(hmac, ZEK_HMAC_SIZE))) {
        // Logs the distances between payload, MAC, IV and ciphertext.
        qDebug() << "SecureComClient::receiveServerCertificate():" << (hmac - payload) << (iv - hmac)
                 << (ciphertext - iv);
        qDebug() << "SecureComClient::receiveServerCertificate(): HMac-Sha1 is not valid";
        return Result::failure();
    }
    qDebug() << "SecureComClient::receiveServerCertificate(): mCrypto->decrypt()...";
    // The decrypted data holds the server's signature halves and its two certificates; decryption
    // errors leave as exceptions that init catches.
    const SecureBytes decrypted = mCrypto->decrypt(ByteSpan(iv, ZEK_IV_SIZE), ByteSpan(ciphertext, ciphertextLength));
    const uint32_t decryptedSize = zekSize(decrypted.size());

    qDebug() << "SecureComClient::receiveServerCertificate(): zek_InitReplySignatureGet()...";
    const uint8_t* r = nullptr;
    const uint8_t* s = nullptr;
    // Signature and certificates are located inside the decrypted buffer, so their pointers stay
    // valid only while decrypted lives.
    if (!zek_InitReplySignatureGet(decrypted.data(), decryptedSize, &r, &s)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): SignatureGet failed";
        return Result::failure();
    }
    qDebug() << "SecureComClient::receiveServerCertificate(): zek_InitReplyCertsGet()...";
    const uint8_t* chainCertificate = nullptr;
    uint16_t chainLength = 0;
    const uint8_t* signingCertificate = nullptr;
    uint16_t signingLength = 0;
    if (!zek_InitReplyCertsGet(decrypted.data(), decryptedSize, &chainCertificate, &chainLength, &signingCertificate,
                               &signingLength)) {
        qDebug() << "SecureComClient::receiveServerCertificate(): CertsGet failed";
        return Result::failure();
    }
    mServerCertificate.assign(signingCertificate, signingCertificate + signingLength);
    mServerChainCertificate.assign(chainCertificate, chainCertificate + chainLength);

    // The root comes from the tool's certificate store as text and is converted like the tool
    // certificates.
    const std::vector<uint8_t> root = certificateDer(certStore().getCertificate(CertificateStore::Certificate::Root));
    qDebug() << "SecureComClient::receiveServerCertificate(): Crypto::checkCertificate()...";
    // The first certificate carries the key that signs below, so it is the end entity whose
    // path must reach the root; the second is offered as its intermediate.
    const auto validity = Crypto::checkCertificate(mServerChainCertificate, mServerCertificate, root);
    // None of the three outcomes fails the step: only DeviceAuthenticated records the result, and
    // sendServerAuthenticationResponse turns its absence into the handshake's failure.
    if (validity != Crypto::CertificateValidationResult::Valid) {
        qDebug() << "SecureComClient::receiveServerCertificate(): Certificate is not valid.";
    } else if (presentsToolIdentity(mServerCertificate, certStore())) {
        qDebug() << "SecureComClient::receiveServerCertificate(): Certificate belongs to the tool's own chain.";
        qDebug() << "SecureComClient::receiveServerCertificate(): Certificate is not valid.";
    } else {
        // The server certificate is set before verify, which receives only r, s and the signed
        // data.
        mCrypto->setServerCertificate(ByteSpan(mServerCertificate));
        qDebug() << "SecureComClient::receiveServerCertificate(): Crypto::verify()...";
        // The server's signature is checked over the same connection certificate data that the
        // tool signed in the first step.
        if (mCrypto->verify(ByteSpan(r, ZEK_SIGNATURE_HALF_SIZE), ByteSpan(s, ZEK_SIGNATURE_HALF_SIZE),
                            mCrypto->getConnectionCertData())) {
            qDebug() << "SecureComClient::receiveServerCertificate(): Server Authenticated.";
            mFlags |= DeviceAuthenticated;
            // The pairing id is published only after a successful signature check.
            mAuthenticator.publishPairingID(mCrypto->serverID());
        } else {
            qDebug() << "SecureComClient::receiveServerCertificate(): Certificate Signature is not valid.";
        }
    }
    qDebug() << "SecureComClient::receiveServerCertificate(): finished.";
    return Result::success();
}

Result SecureComClient::sendServerAuthenticationResponse()
{
    const bool authenticated = (mFlags & DeviceAuthenticated) != 0;
    if (authenticated) {
        // The response is built in a buffer of maximum payload size, then cut to the bytes
        // written.
        std::vector<uint8_t> payload(ZEK_MAX_PAYLOAD_SIZE, 0);
        uint16_t written = 0;
        if (!zek_ServerAuthResponseCreate(payload.data(), zekSize(payload.size()), &written)) {
            qDebug() << "SecureComClient::sendServerAuthenticationResponse(): Failed to create decrypted payload.";
            return Result::failure();
        }
        payload.resize(written);
        // It is sent encrypted, so the session keys derived in the previous step are already in
        // use.
        if (!sendEncryptedPayload(payload).ok()) {
            qDebug() << "SecureComClient::sendServerAuthenticationResponse(): Failed to send container.";
            return Result::failure();
        }
    }
    // A device that failed its authentication gets no response, and the handshake ends here.
    qDebug() << "SecureComClient::sendServerAuthenticationResponse(): Container sent" << (authenticated ? "Ack" : "Error");
    return authenticated ? Result::success() : Result::failure();
}

Result SecureComClient::receiveClientAuthenticationResponse()
{
    // Cleared first so that a failed or refused reply leaves the tool unacknowledged.
    mFlags &= ~ToolAcknowledged;
    std::vector<uint8_t> payload;
    if (!receiveEncryptedPayload(payload).ok()) {
        qDebug() << "SecureComClient::receiveClientAuthenticationResponse(): Failed to receive reply.";
        return Result::failure();
    }
    uint8_t acknowledgement = 0;
    // The decrypted payload must hold the client authentication response; any value other than the
    // ACK constant fails the handshake and is logged.
    if (!zek_ClientAuthResponseGet(payload.data(), zekSize(payload.size()), &acknowledgement)) {
        qDebug() << "SecureComClient::receiveClientAuthenticationResponse(): Failed extract ACK value.";
        return Result::failure();
    }
    if (acknowledgement != ZEK_CLIENT_AUTH_ACK) {
        qDebug() << "SecureComClient::receiveClientAuthenticationResponse(): Did not get an ACK."
                 << static_cast<int>(acknowledgement);
        return Result::failure();
    }
    mFlags |= ToolAcknowledged;
    return Result::success();
}

} // namespace Vexa
