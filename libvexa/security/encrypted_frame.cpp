/*
 * Builds and checks the encrypted secure-session frame around one inner payload, using the zek
 * frame helpers for layout and Crypto for IV, encryption and HMAC. seal fills a zeroed buffer in
 * frame order: IV, sequence number, ciphertext, then the MAC over those three contiguous fields.
 * It then shrinks the buffer to the finalized size. open runs the frame checks in a fixed order,
 * authenticates before it decrypts, and reports the first failed step together with the frame id
 * once that id is known. Both take the session's sequence counter by reference.
 */
#include "security/encrypted_frame.h"

#include "extern/secure_client/zek_frame.h"
#include "security/zek_size.h"

#include <algorithm>

namespace Vexa::EncryptedFrame {
namespace {

std::size_t paddedLength(std::size_t plaintext)
{
    // There is always at least one padding byte: if IvLength is 16, 0 bytes become 16, 15 become
    // 16, and 16 become 32.
    return (plaintext / SessionCipherSuite::IvLength + 1) * SessionCipherSuite::IvLength;
}

Opened refused(OpenError error, int messageId = 0)
{
    Opened opened;
    opened.error = error;
    opened.messageId = messageId;
    return opened;
}

} // namespace

Sealed seal(Crypto& crypto, uint32_t& txSequence, ByteSpan innerPayload)
{
    Sealed sealed;
    std::vector<uint8_t> frame(ZEK_FRAME_BUFFER_SIZE, 0);
    const uint32_t size = zekSize(frame.size());
    uint8_t* payload = nullptr;
    uint16_t maxPayload = 0;
    if (!zek_EncryptedMessageCreate(frame.data(), size, &payload, &maxPayload)) {
        sealed.error = SealError::Create;
        return sealed;
    }
    const std::size_t ciphertextLength = paddedLength(innerPayload.size());
    // The size is checked before any IV or sequence number is taken, so an oversized payload
    // leaves txSequence untouched.
    if (ZEK_ENCRYPTED_CIPHERTEXT_OFFSET + ciphertextLength > maxPayload) {
        sealed.error = SealError::PayloadSize;
        return sealed;
    }

    const SecureBytes iv = crypto.makeIV();
    const SecureBytes ciphertext = crypto.encrypt(iv, innerPayload);
    std::copy(iv.begin(), iv.end(), payload + ZEK_ENCRYPTED_IV_OFFSET);
    // The sequence number lands between IV and ciphertext, and it must be in place before the MAC
    // below, which covers it.
    if (!zek_SequenceNumberSet(frame.data(), size, &txSequence)) {
        sealed.error = SealError::SequenceNumber;
        return sealed;
    }
    std::copy(ciphertext.begin(), ciphertext.end(), payload + ZEK_ENCRYPTED_CIPHERTEXT_OFFSET);
    const auto* authenticated = payload + ZEK_ENCRYPTED_IV_OFFSET;
    const SecureBytes mac =
        crypto.calculateMac(ByteSpan(authenticated, ciphertext.size() + ZEK_IV_SIZE + ZEK_SEQUENCE_NUMBER_SIZE));
    std::copy(mac.begin(), mac.end(), payload + ZEK_ENCRYPTED_HMAC_OFFSET);

    uint16_t frameSize = 0;
    const auto payloadLength = static_cast<uint16_t>(ciphertext.size() + ZEK_ENCRYPTED_CIPHERTEXT_OFFSET);
    if (!zek_MessageFinalize(frame.data(), size, payloadLength) || !zek_MessageSizeGet(frame.data(), size, &frameSize)) {
        sealed.error = SealError::Finalize;
        return sealed;
    }
    frame.resize(frameSize);
    sealed.frame = std::move(frame);
    return sealed;
}

Opened open(Crypto& crypto, uint32_t& rxSequence, std::vector<uint8_t> frame)
{
    const uint32_t size = zekSize(frame.size());
    // The frame is owned by value, so the pointers taken from data stay valid until the plaintext
    // has been copied out.
    uint8_t* data = frame.data();
    if (!zek_MessageCheck(data, size))
        return refused(OpenError::ReplyInvalid);
    int id = 0;
    if (!zek_MessageIdGet(data, size, &id))
        return refused(OpenError::MessageId);
    if (id != ZEK_MESSAGE_ENCRYPTED) {
        // A device error frame also carries its error code; any other id only reports the id.
        Opened opened = refused(OpenError::UnexpectedMessageId, id);
        int code = 0;
        if (id == ZEK_MESSAGE_ERROR && zek_ErrorCodeGet(data, size, &code))
            opened.deviceError = code;
        return opened;
    }
    uint8_t* hmac = nullptr;
    if (!zek_HMacGet(data, size, &hmac))
        return refused(OpenError::HMac, id);
    uint8_t* iv = nullptr;
    if (!zek_IVGet(data, size, &iv))
        return refused(OpenError::IV, id);
    uint32_t received = 0;
    if (!zek_SequenceNumberVerify(data, size, rxSequence, &received))
        return refused(OpenError::SequenceNumber, id);
    uint8_t* ciphertext = nullptr;
    if (!zek_EncryptedPayloadGet(data, size, &ciphertext))
        return refused(OpenError::EncryptedPayload, id);
    uint16_t payloadLength = 0;
    if (!zek_PayloadSizeGet(data, size, &payloadLength))
        return refused(OpenError::PayloadSize, id);
    uint16_t ciphertextLength = 0;
    if (!zek_EncryptedPayloadSizeGet(payloadLength, &ciphertextLength))
        return refused(OpenError::EncryptedPayloadSize, id);

    // The MAC covers IV, sequence number and ciphertext, which lie contiguously from the IV
    // pointer.
    const ByteSpan authenticated(iv, std::size_t{ciphertextLength} + ZEK_IV_SIZE + ZEK_SEQUENCE_NUMBER_SIZE);
    if (!crypto.validateMac(authenticated, ByteSpan(hmac, ZEK_HMAC_SIZE)))
        return refused(OpenError::MacInvalid, id);
    rxSequence = received; // authentic: only now does the number move the window

    const SecureBytes plaintext = crypto.decrypt(ByteSpan(iv, ZEK_IV_SIZE), ByteSpan(ciphertext, ciphertextLength));
    Opened opened;
    opened.messageId = id;
    opened.payload.assign(plaintext.begin(), plaintext.end());
    return opened;
}

} // namespace Vexa::EncryptedFrame
