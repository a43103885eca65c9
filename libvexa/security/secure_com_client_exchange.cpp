// SecureComClient after the handshake: encrypted frames, containers, logout with the close
// message, and the setup of the first administrator account.

#include "security/secure_com_client.h"

#include "extern/secure_client/zek_frame.h"
#include "security/zek_size.h"
#include "security/encrypted_frame.h"

#include <QDebug>

#include <algorithm>

namespace Vexa {
namespace {

// The whole close payload is this one byte; sendCloseConnection sends it as a one-element vector.
constexpr uint8_t CloseMessage = ZEK_PAYLOAD_CLOSE;

// Maps a seal failure of EncryptedFrame to its log line. Finalize breaks out to the shared return,
// and the switch has no default, so any value outside the four cases also gets the finalize text.
const char* sealErrorText(EncryptedFrame::SealError error)
{
    switch (error) {
    case EncryptedFrame::SealError::Create:
        return "SecureComClient::sendEncryptedPayload create failed";
    case EncryptedFrame::SealError::PayloadSize:
        return "SecureComClient::sendEncryptedPayload wrong payload size";
    case EncryptedFrame::SealError::SequenceNumber:
        return "SecureComClient::sendEncryptedPayload failed to set sequence number";
    case EncryptedFrame::SealError::Finalize:
        break;
    }
    return "SecureComClient::sendEncryptedPayload finalize failed";
}

// Maps an open failure to its log line in the same way. MacInvalid and any value not listed end at
// the final return with the MAC text.
const char* openErrorText(EncryptedFrame::OpenError error)
{
    using EncryptedFrame::OpenError;
    switch (error) {
    case OpenError::ReplyInvalid:
        return "SecureComClient::receiveEncryptedPayload(): Reply is invalid";
    case OpenError::MessageId:
        return "SecureComClient::receiveEncryptedPayload(): failed to get message id";
    case OpenError::UnexpectedMessageId:
        return "SecureComClient::receiveEncryptedPayload() unexpected message id";
    case OpenError::HMac:
        return "SecureComClient::receiveEncryptedPayload(): failed to get hmac";
    case OpenError::IV:
        return "SecureComClient::receiveEncryptedPayload(): failed to get iv";
    case OpenError::SequenceNumber:
        return "SecureComClient::receiveEncryptedPayload(): sequence number is not valid";
    case OpenError::EncryptedPayload:
        return "SecureComClient::receiveEncryptedPayload(): failed to get encrypted payload";
    case OpenError::PayloadSize:
        return "SecureComClient::receiveEncryptedPayload(): failed to get payload size";
    case OpenError::EncryptedPayloadSize:
        return "SecureComClient::receiveEncryptedPayload(): failed to calculate encrypted payload size";
    case OpenError::MacInvalid:
        break;
    }
    return "SecureComClient::receiveEncryptedPayload(): HMac-Sha1 is not valid";
}

// A text field of fixed width: cut, or filled with zero bytes.
std::vector<uint8_t> fixedField(const std::string& text, std::size_t width)
{
    std::vector<uint8_t> field(width, 0);
    // Copies at most width bytes. For example, "ab" at width 4 gives 'a', 'b', 0, 0, while a text
    // of width bytes or more fills the field and leaves no zero byte.
    std::copy_n(text.begin(), std::min(text.size(), width), field.begin());
    return field;
}

} // namespace

// Seals one inner payload into a frame with the keys of mCrypto and the transmit sequence number,
// then hands it to the inner client as a secure-session container. Both mCrypto and the inner
// client must exist, so init must have run.
Result SecureComClient::sendEncryptedPayload(const std::vector<uint8_t>& payload)
{
    if (!mCrypto || !mInnerClient) {
        qDebug() << "SecureComClient::sendEncryptedPayload no session";
        return Result::failure();
    }
    const EncryptedFrame::Sealed sealed = EncryptedFrame::seal(*mCrypto, mTxSequence, payload);
    // On failure, sealed.error names the step that went wrong, and sealErrorText turns it into the
    // log line.
    if (!sealed.ok()) {
        qDebug() << sealErrorText(*sealed.error);
        return Result::failure();
    }
    if (!mInnerClient->sendContainer(sealed.frame, PLIX_CONTAINER_SECURE_SESSION).ok()) {
        qDebug() << "SecureComClient::sendEncryptedPayload send failed";
        return Result::failure();
    }
    return Result::success();
}

// Receives one secure-session container through the inner client and opens it against mRxSequence.
// The opened payload is moved out only on success, so on any failure the caller's vector keeps
// what it held.
Result SecureComClient::receiveEncryptedPayload(std::vector<uint8_t>& payload)
{
    if (!mCrypto || !mInnerClient) {
        qDebug() << "SecureComClient::receiveEncryptedPayload(): no session";
        return Result::failure();
    }
    if (!mInnerClient->receiveReply(PLIX_CONTAINER_SECURE_SESSION).ok()) {
        qDebug() << "SecureComClient::receiveEncryptedPayload(): failed to receive reply";
        return Result::failure();
    }
    // The received number becomes the last accepted one only once the frame's MAC is valid.
    EncryptedFrame::Opened opened =
        EncryptedFrame::open(*mCrypto, mRxSequence, mInnerClient->replyDataGet(PLIX_CONTAINER_SECURE_SESSION));
    if (!opened.ok()) {
        // Only an unexpected message id carries extra detail: the id itself, and a device error
        // when the frame holds one.
        if (*opened.error == EncryptedFrame::OpenError::UnexpectedMessageId) {
            qDebug() << openErrorText(*opened.error) << opened.messageId;
            if (opened.deviceError)
                qDebug() << "SecureComClient::receiveEncryptedPayload() Server Error:" << *opened.deviceError;
        } else {
            qDebug() << openErrorText(*opened.error);
        }
        return Result::failure();
    }
    payload = std::move(opened.payload);
    return Result::success();
}

Result SecureComClient::sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type)
{
    // Only object-access containers are wrapped, and they go encrypted once both handshake halves
    // succeeded. Every other type is forwarded unchanged to the inner client, with no session
    // check.
    if (type != PLIX_CONTAINER_OBJECT_ACCESS) {
        if (!mInnerClient) {
            qDebug() << "SecureComClient::sendContainer(): no inner client";
            return Result::failure();
        }
        return mInnerClient->sendContainer(data, type);
    }
    if (!sessionEstablished()) {
        qDebug() << "SecureComClient::sendContainer(): Secure Communication is not established.";
        return Result::failure();
    }
    try {
        std::vector<uint8_t> payload;
        // The inner payload is the container id byte followed by the container, so a 3-byte
        // container becomes a 4-byte payload that receiveReply strips again.
        payload.reserve(1 + data.size());
        payload.push_back(ZEK_PAYLOAD_CONTAINER);
        payload.insert(payload.end(), data.begin(), data.end());
        return sendEncryptedPayload(payload);
    } catch (...) {
        qDebug() << "SecureComClient::sendContainer(): Caught Exception during SecureComClient::sendEncryptedPayload()";
        return Result::failure();
    }
}

Result SecureComClient::receiveReply(plix_container_type_t type)
{
    // Mirrors sendContainer: other types are read through the inner client, and replyDataGet later
    // returns that client's data for them.
    if (type != PLIX_CONTAINER_OBJECT_ACCESS) {
        if (!mInnerClient) {
            qDebug() << "SecureComClient::receiveReply(): no inner client";
            return Result::failure();
        }
        return mInnerClient->receiveReply(type);
    }
    // Cleared before the session check, so a failed receive never leaves the previous reply
    // readable through replyDataGet.
    mReplyData.clear();
    if (!sessionEstablished()) {
        qDebug() << "SecureComClient::receiveReply(): Secure Communication is not established.";
        return Result::failure();
    }
    try {
        std::vector<uint8_t> payload;
        int payloadId = 0;
        // A frame whose inner payload is not a container, such as a pairing request, fails here
        // with mReplyData left empty.
        if (!receiveEncryptedPayload(payload).ok() ||
            !zek_DecryptedPayloadIdGet(payload.data(), zekSize(payload.size()), &payloadId) ||
            payloadId != ZEK_PAYLOAD_CONTAINER)
            return Result::failure();
        // Drops the leading payload id byte, the counterpart of the byte sendContainer prepends.
        mReplyData.assign(payload.begin() + 1, payload.end());
        return Result::success();
    } catch (...) {
        mReplyData.clear();
        qDebug() << "SecureComClient::receiveReply(): Caught Exception during SecureComClient::receiveEncryptedPayload()";
        return Result::failure();
    }
}

const std::vector<uint8_t>& SecureComClient::replyDataGet(plix_container_type_t type) const
{
    // The static empty vector keeps the returned reference valid when there is no inner client.
    static const std::vector<uint8_t> none;
    if (type == PLIX_CONTAINER_OBJECT_ACCESS)
        return mReplyData;
    return mInnerClient ? mInnerClient->replyDataGet(type) : none;
}

Result SecureComClient::logout()
{
    qDebug() << "SecureComClient::logout...";
    // Only a login that succeeded sends the close message. Otherwise, or once a close went out,
    // logout reports success without talking to the device.
    Result result = Result::success();
    // One close message per login: after an explicit logout the destructor sends nothing.
    if (mAuthState == AuthState::Succeeded && !mCloseSent)
        result = sendCloseConnection();
    qDebug() << "SecureComClient::logout.";
    return result;
}

Result SecureComClient::sendCloseConnection()
{
    // Marked before sending, so a close that fails or throws still counts as sent and the
    // destructor's logout does not try again.
    mCloseSent = true;
    try {
        return sendEncryptedPayload({CloseMessage});
    } catch (...) {
        qDebug() << "SecureComClient::sendCloseConnection(): Caught Exception during SecureComClient::sendEncryptedPayload()";
        return Result::failure();
    }
}

void SecureComClient::setAuthState(AuthState state)
{
    mAuthState = state;
    if (state == AuthState::Succeeded)
        mCloseSent = false; // a new login is ended by a close message of its own
}

Result SecureComClient::sendAdminSetupRequest(std::string name, std::string password)
{
    // Both texts go into fixed-width zero-filled fields. The request is built in a buffer of the
    // largest payload size and then trimmed to the bytes written.
    const std::vector<uint8_t> nameField = fixedField(name, ZEK_USER_NAME_SIZE);
    std::vector<uint8_t> passwordField = fixedField(password, ZEK_ADMIN_PASSWORD_SIZE);
    std::vector<uint8_t> payload(ZEK_MAX_PAYLOAD_SIZE, 0);
    uint16_t written = 0;
    const bool created = zek_AdminSetupRequestCreate(payload.data(), zekSize(payload.size()), &written, nameField.data(),
                                                     passwordField.data());
    // The password field is wiped as soon as the codec has read it, whether or not the request was
    // built.
    std::fill(passwordField.begin(), passwordField.end(), uint8_t{0});
    if (!created)
        return Result::failure();
    payload.resize(written);
    const Result sent = sendEncryptedPayload(payload);
    std::fill(payload.begin(), payload.end(), uint8_t{0}); // no plain copy of the password outlives the request
    return sent;
}

SecureComClient::AdminSetupReply SecureComClient::receiveAdminSetupReply()
{
    // Starts as a failure, which stands for a frame that does not open, an unreadable id, an
    // unreadable result or code, or an unexpected payload id.
    AdminSetupReply reply = Result::failure();
    std::vector<uint8_t> payload;
    if (!receiveEncryptedPayload(payload).ok())
        return reply;
    const uint32_t size = zekSize(payload.size());
    int payloadId = 0;
    if (!zek_DecryptedPayloadIdGet(payload.data(), size, &payloadId))
        return reply;

    switch (payloadId) {
    case ZEK_PAYLOAD_PAIRING_REQUEST:
        // A pairing request yields success and switches the next factor to the pairing code, with
        // no result yet.
        setAuthState(AuthState::None);
        mFactorState = FactorState::Pairing;
        reply = Result::success();
        break;
    case ZEK_PAYLOAD_AUTH_RESULT: {
        int result = 0;
        if (zek_AuthResultGet(payload.data(), size, &result)) {
            qDebug() << "SecureComClient::receiveAdminSetupReply(): auth result" << result;
            reply = static_cast<AuthResult>(result);
            // The device's result is one below the matching AuthState: Failed 0 becomes 1,
            // Succeeded 1 becomes 2, InterfaceLocked 2 becomes 3.
            setAuthState(static_cast<AuthState>(result + 1));
        }
        break;
    }
    case ZEK_PAYLOAD_ADMIN_SETUP_REPLY: {
        int code = 0;
        if (zek_AdminSetupReplyGet(payload.data(), size, &code)) {
            qDebug() << "SecureComClient::receiveAdminSetupReply(): admin setup error" << code;
            reply = static_cast<zek_admin_errorcode_t>(code);
        }
        // Any admin-setup reply ends the setup as failed, even when its error code cannot be read.
        // Only a code that was read reaches the caller through the variant.
        setAuthState(AuthState::Failed);
        break;
    }
    default:
        break;
    }
    return reply;
}

Result SecureComClient::setupAdminAccount(std::string name, std::string password, zek_admin_errorcode_t& error)
{
    Result result = Result::failure();
    // The account and its password go only to a device that has proven its identity.
    if (!sessionEstablished()) {
        qDebug() << "SecureComClient::setupAdminAccount: Secure Communication is not established.";
        return result;
    }
    if (!sendAdminSetupRequest(std::move(name), std::move(password)).ok()) {
        qDebug() << "SecureComClient::setupAdminAccount: Failed to send admin setup request";
    } else {
        // A Result passes through, and an authentication result counts as success only when it is
        // Succeeded. An error code is written to error while the result stays a failure.
        const AdminSetupReply reply = receiveAdminSetupReply();
        if (const auto* asResult = std::get_if<Result>(&reply))
            result = *asResult;
        else if (const auto* authResult = std::get_if<AuthResult>(&reply))
            result = *authResult == AuthResult::Succeeded ? Result::success() : Result::failure();
        else
            error = std::get<zek_admin_errorcode_t>(reply);
    }
    // The device may ask for a further factor (a pairing request) before it decides. A reply
    // that cannot be received ends the exchange: offering factors to a device that does not
    // answer would never end.
    while (mAuthState == AuthState::None) {
        // Each round offers the factor of mFactorState (after a pairing request, the pairing code)
        // and reads one reply with receiveUserAuthReply, which may set a result and end the loop.
        result = sendAuthFactor();
        if (!result.ok()) {
            qDebug() << "SecureComClient::setupAdminAccount: Failed to send auth factor";
            break;
        }
        result = receiveUserAuthReply();
        if (!result.ok())
            break;
    }
    return result;
}

} // namespace Vexa
