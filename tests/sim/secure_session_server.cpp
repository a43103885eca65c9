/*
 * Plays the device end of the secure session behind container type 1. handleFrame decodes each
 * container under the lock and routes it. Init requests go to handleInitRequest, which checks the
 * tool, derives keys in a fresh peer and seals the init reply. Encrypted frames go to
 * handleEncrypted, which opens them, enforces the handshake order and dispatches inner payloads to
 * the object-access, admin setup or login handlers. Every encrypted answer passes through
 * encryptedReply, which numbers it and applies the fault switches.
 */
#include "secure_session_server.h"

#include "session_wire.h"

#include <botan/certstor.h>
#include <botan/data_src.h>
#include <botan/pubkey.h>
#include <botan/system_rng.h>
#include <botan/x509path.h>

#include <chrono>
#include <algorithm>
#include <exception>

namespace Sim {
namespace {

using namespace SessionWire;
using Tamper = TestSupport::DeviceSessionPeer::Tamper;

// The admin setup id byte followed by the fixed name and password fields; handleInnerPayload
// refuses a request of any other length.
constexpr std::size_t AdminSetupRequestSize = 1 + AdminNameSize + AdminPasswordSize;

Botan::X509_Certificate certificateFromDer(const std::vector<uint8_t>& der)
{
    Botan::DataSource_Memory source(der);
    return Botan::X509_Certificate(source);
}

Botan::RandomNumberGenerator& sessionRng()
{
    // The system's generator: stateless and shared by every thread. A generator of each
    // thread's own would be destroyed when its thread ends, which for the program's worker
    // thread can be while the process exits and the cryptography library's allocator is gone.
    return Botan::system_rng();
}

} // namespace

SecureSessionServer::SecureSessionServer(DeviceIdentity identity, std::vector<uint8_t> trustAnchor)
    : mIdentity(std::move(identity))
    , mTrustAnchor(std::move(trustAnchor))
{
}

void SecureSessionServer::attachTo(ContainerTransferDevice& device)
{
    // shared_from_this needs the server to be owned by a shared_ptr already; the device's handler
    // then holds that pointer and keeps the server alive.
    device.setHandler(1, [self = shared_from_this()](uint8_t, const std::vector<uint8_t>& container) {
        return self->handleFrame(container);
    });
}

void SecureSessionServer::setObjectAccessHandler(ContainerHandler handler)
{
    std::lock_guard lock(mMutex);
    mObjectAccessHandler = std::move(handler);
}

void SecureSessionServer::setLoginHandler(PayloadHandler handler)
{
    std::lock_guard lock(mMutex);
    mLoginHandler = std::move(handler);
}

void SecureSessionServer::setSessionResetHandler(std::function<void()> handler)
{
    std::lock_guard lock(mMutex);
    mSessionResetHandler = std::move(handler);
}

// Callers already hold mMutex, so the reset handler runs under it and must not call this server's
// locking methods, which would lock the same non-recursive mutex again.
void SecureSessionServer::resetSession(State state)
{
    mState = state;
    if (mSessionResetHandler)
        mSessionResetHandler();
}

void SecureSessionServer::setIdentity(DeviceIdentity identity)
{
    std::lock_guard lock(mMutex);
    mIdentity = std::move(identity);
}

void SecureSessionServer::setAdminSetupHandler(AdminSetupHandler handler)
{
    std::lock_guard lock(mMutex);
    mAdminSetupHandler = std::move(handler);
}

// Setting mExpired makes handleEncrypted refuse every frame before it looks at the state; only
// handleInitRequest clears it.
void SecureSessionServer::expireSession()
{
    std::lock_guard lock(mMutex);
    resetSession(State::Idle);
    mPeer.reset();
    mKeyLength = 0;
    mExpired = true;
}

bool SecureSessionServer::isSessionExpired() const
{
    std::lock_guard lock(mMutex);
    return mExpired;
}

void SecureSessionServer::setReplyVersion(uint16_t version)
{
    std::lock_guard lock(mMutex);
    mReplyVersion = version;
}

void SecureSessionServer::setInitReplySecretFilter(SecretFilter filter)
{
    std::lock_guard lock(mMutex);
    mSecretFilter = std::move(filter);
}

void SecureSessionServer::setAdminSetupAnswer(std::vector<uint8_t> innerPayload)
{
    std::lock_guard lock(mMutex);
    mAdminSetupAnswer = std::move(innerPayload);
}

void SecureSessionServer::setFaults(SecureSessionFaults faults)
{
    std::lock_guard lock(mMutex);
    mFaults = std::move(faults);
}

SecureSessionServer::State SecureSessionServer::state() const
{
    std::lock_guard lock(mMutex);
    return mState;
}

std::vector<SecureSessionServer::ReceivedPayload> SecureSessionServer::receivedPayloads() const
{
    std::lock_guard lock(mMutex);
    return mReceived;
}

std::vector<SecureSessionServer::AdminSetupRequest> SecureSessionServer::adminSetupRequests() const
{
    std::lock_guard lock(mMutex);
    return mAdminSetupRequests;
}

std::vector<uint32_t> SecureSessionServer::sentSequenceNumbers() const
{
    std::lock_guard lock(mMutex);
    return mSentSequences;
}

std::vector<uint8_t> SecureSessionServer::toolConnectionCertificate() const
{
    std::lock_guard lock(mMutex);
    return mToolConnectionCertificate;
}

std::size_t SecureSessionServer::sessionKeyLength() const
{
    std::lock_guard lock(mMutex);
    return mKeyLength;
}

void SecureSessionServer::setInitRequestHook(std::function<void()> hook)
{
    std::lock_guard lock(mMutex);
    mInitRequestHook = std::move(hook);
}

ContainerReply SecureSessionServer::handleFrame(const std::vector<uint8_t>& container)
{
    // The hook is copied out under the lock and run without it, so a blocking hook holds back only
    // this frame, not the getters or setters.
    std::function<void()> hook;
    {
        std::lock_guard lock(mMutex);
        hook = mInitRequestHook;
    }
    if (hook) {
        const auto frame = decodeFrame(container);
        if (frame && frame->id == SessionWire::InitRequest)
            hook();
    }
    std::lock_guard lock(mMutex);
    try {
        const auto frame = decodeFrame(container);
        if (!frame)
            return errorReply(MalformedFrame);
        switch (frame->id) {
        case SessionWire::InitRequest:
            return handleInitRequest(frame->payload);
        case Encrypted:
            return handleEncrypted(container);
        default:
            return errorReply(UnexpectedFrame);
        }
    } catch (const std::exception&) {
        return errorReply(InternalError);
    }
}

ContainerReply SecureSessionServer::errorReply(uint8_t code)
{
    return ContainerReply{errorFrame(code), 0};
}

ContainerReply SecureSessionServer::handleInitRequest(const std::vector<uint8_t>& payload)
{
    // Whatever session there was ends with a new init request.
    resetSession(State::Idle);
    // The old session ends before the request is even parsed, so a malformed or untrusted init
    // request still leaves the device Idle, without a peer and with no keys.
    mExpired = false;
    mPeer.reset();
    mKeyLength = 0;
    mNextSequence = 1;
    mLastToolSequence = 0;
    mSentSequences.clear();

    const auto hello = parseInitRequest(payload);
    if (!hello)
        return errorReply(MalformedFrame);
    if (mFaults.initErrorCode)
        return errorReply(*mFaults.initErrorCode);
    if (!trustsTool(hello->intermediate, hello->certificate, hello->connectionCertificate, hello->r, hello->s))
        return errorReply(ToolNotTrusted);

    // The default 0x0103 gives major 1, minor 3, so 32-byte keys; 0x0101 gives 16, and 0x0200
    // gives 16 because its major is 2.
    const int major = mReplyVersion >> 8;
    const int minor = mReplyVersion & 0xFF;
    const std::size_t keyLength = major == 1 && minor >= 2 ? 32 : 16;
    auto peer = std::make_unique<TestSupport::DeviceSessionPeer>();
    peer->deriveKeys(hello->connectionCertificate, keyLength);

    // The device's signature over the tool's connection certificate, plus its own two
    // certificates, form the secret; the filter may replace it before the peer seals it, so the
    // MAC still matches.
    std::vector<uint8_t> secret = initReplySecret(signConnectionCertificate(hello->connectionCertificate),
                                                  mIdentity.signerCertificate, mIdentity.chainCertificate);
    if (mSecretFilter)
        secret = mSecretFilter(std::move(secret));
    const Tamper tamper = mFaults.initReplyBadMac ? Tamper::BadMac
                          : mFaults.initReplyTruncatedCiphertext ? Tamper::TruncatedCiphertext
                                                                 : Tamper::None;
    const auto part = peer->protectInitReply(secret, tamper);
    auto x = peer->pointX();
    auto y = peer->pointY();
    if (mFaults.initReplyPointOffCurve)
        y[31] ^= 0x01; // (x, y') with y' != ±y is no point of the curve

    // Peer, key length and connection certificate are stored only once every check has passed; the
    // state then waits for the server authentication response.
    mToolConnectionCertificate = hello->connectionCertificate;
    mPeer = std::move(peer);
    mKeyLength = keyLength;
    mState = State::AwaitingServerAuthentication;
    return ContainerReply{encodeFrame(SessionWire::InitReply, mReplyVersion, initReplyPayload(x, y, part.mac, part.iv, part.ciphertext)), 0};
}

bool SecureSessionServer::trustsTool(const std::vector<uint8_t>& intermediate, const std::vector<uint8_t>& certificate,
                                     const std::vector<uint8_t>& connectionCertificate, const std::array<uint8_t, 32>& r,
                                     const std::array<uint8_t, 32>& s) const
{
    try {
        const Botan::X509_Certificate toolCertificate = certificateFromDer(certificate);
        Botan::Certificate_Store_In_Memory anchors;
        anchors.add_certificate(certificateFromDer(mTrustAnchor));
        // Validates the chain, tool certificate then intermediate, against a store holding only
        // the trust anchor, with no revocation data required and a minimum key strength of 110.
        const Botan::Path_Validation_Result path = Botan::x509_path_validate(
            std::vector<Botan::X509_Certificate>{toolCertificate, certificateFromDer(intermediate)},
            Botan::Path_Validation_Restrictions(false, 110), anchors, "", Botan::Usage_Type::UNSPECIFIED,
            std::chrono::system_clock::now(), std::chrono::milliseconds(0));
        if (!path.successful_validation())
            return false;

        const auto key = toolCertificate.load_subject_public_key();
        // The tool's signature arrives as separate 32-byte r and s; the IEEE 1363 form expects
        // them concatenated, r first, 64 bytes in all.
        Botan::PK_Verifier verifier(*key, "EMSA1(SHA-256)", Botan::IEEE_1363);
        std::vector<uint8_t> signature(r.begin(), r.end());
        signature.insert(signature.end(), s.begin(), s.end());
        return verifier.verify_message(connectionCertificate, signature);
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<uint8_t> SecureSessionServer::signConnectionCertificate(const std::vector<uint8_t>& connectionCertificate) const
{
    Botan::PK_Signer signer(*mIdentity.signerKey, sessionRng(), "EMSA1(SHA-256)", Botan::IEEE_1363);
    return signer.sign_message(connectionCertificate, sessionRng());
}

ContainerReply SecureSessionServer::handleEncrypted(const std::vector<uint8_t>& frame)
{
    // An expired session answers with a container-transfer error rather than an error frame,
    // before the state or the frame's content is looked at.
    if (mExpired)
        return ContainerReply::error(ReceiverError);
    if (mState != State::AwaitingServerAuthentication && mState != State::Established)
        return errorReply(UnexpectedFrame);
    // The peer checks CRC, length and MAC before it decrypts.
    const auto opened = mPeer->openLibraryFrame(frame);
    // Numbers must rise strictly: with 5 last accepted, a frame numbered 5 or 4 is refused and
    // leaves the counter alone, while 7 is taken and 6 can never follow.
    if (!opened || opened->sequence <= mLastToolSequence)
        return errorReply(FrameRefused);
    mLastToolSequence = opened->sequence;
    // Recorded before the fault and content checks, so the log holds every authenticated payload,
    // including ones then answered with an error.
    mReceived.push_back({opened->sequence, opened->innerPayload});

    if (mFaults.errorCode)
        return errorReply(*mFaults.errorCode);
    const std::vector<uint8_t>& payload = opened->innerPayload;
    if (payload.empty())
        return errorReply(MalformedFrame);

    if (mState == State::AwaitingServerAuthentication) {
        // Any first payload other than 01 01 drops the session to Idle, so the tool must start
        // again with an init request.
        if (payload != std::vector<uint8_t>{ServerAuthResponse, 0x01}) {
            resetSession(State::Idle);
            return errorReply(UnexpectedFrame);
        }
        mState = State::Established;
        // The acknowledgement goes through encryptedReply, so the reply faults apply to it, and
        // without them it takes the device's first sequence number.
        return encryptedReply({ClientAuthResponse, mFaults.clientAuthAcknowledgement.value_or(0x02)});
    }
    return handleInnerPayload(payload);
}

ContainerReply SecureSessionServer::handleInnerPayload(const std::vector<uint8_t>& payload)
{
    switch (payload.front()) {
    case Container: {
        if (!mObjectAccessHandler)
            return errorReply(UnsupportedPayload);
        // The inner id byte is stripped so the handler sees a plain container, as if it had come
        // as container type 0.
        const std::vector<uint8_t> request(payload.begin() + 1, payload.end());
        const ContainerReply reply = mObjectAccessHandler(0, request);
        // An error or a lost reply goes out as it is, unencrypted, so the tool sees the same
        // refusal as for a plain container.
        if (reply.errorCode != 0 || reply.lost)
            return reply;
        std::vector<uint8_t> inner(1 + reply.data.size());
        inner[0] = Container;
        std::copy(reply.data.begin(), reply.data.end(), inner.begin() + 1);
        return encryptedReply(inner);
    }
    case Close:
        resetSession(State::Closed);
        return ContainerReply{};
    case SessionWire::AdminSetupRequest: {
        if (payload.size() != AdminSetupRequestSize)
            return errorReply(MalformedFrame);
        const auto nameBegin = payload.begin() + 1;
        const auto passwordBegin = nameBegin + AdminNameSize;
        mAdminSetupRequests.push_back(
            {std::vector<uint8_t>(nameBegin, passwordBegin), std::vector<uint8_t>(passwordBegin, payload.end())});
        // The handler, when set, sees the request just recorded and decides the answer instead of
        // the fixed one.
        return encryptedReply(mAdminSetupHandler ? mAdminSetupHandler(mAdminSetupRequests.back()) : mAdminSetupAnswer);
    }
    default:
        break;
    }
    // Everything else, the login factors among it, goes to the login handler; no handler or no
    // answer gives UnsupportedPayload.
    if (mLoginHandler) {
        if (const auto answer = mLoginHandler(payload))
            return encryptedReply(*answer);
    }
    return errorReply(UnsupportedPayload);
}

ContainerReply SecureSessionServer::encryptedReply(const std::vector<uint8_t>& innerPayload)
{
    uint32_t sequence = 0;
    // A shown number wins over a repeated one, and both leave mNextSequence alone: after replies 1
    // and 2, the repeat switch sends 2 again, and clearing it resumes at 3.
    if (mFaults.shownSequenceNumber)
        sequence = *mFaults.shownSequenceNumber;
    else if (mFaults.repeatSequenceNumber)
        sequence = mNextSequence - 1;
    else
        sequence = mNextSequence++;
    const Tamper tamper = mFaults.badMac ? Tamper::BadMac
                          : mFaults.truncatedCiphertext ? Tamper::TruncatedCiphertext
                                                        : Tamper::None;
    mSentSequences.push_back(sequence);
    return ContainerReply{mPeer->encryptedFrame(sequence, innerPayload, tamper), 0};
}

} // namespace Sim
