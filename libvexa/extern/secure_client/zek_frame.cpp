/*
 * Builds, reads and checks secure-session frames in place in the caller's buffer, using the cursor
 * helpers for every positioned read and write. A sender calls zek_MessageCreate (or one of its
 * wrappers), fills the payload through the pointer getters, then calls zek_MessageFinalize, which
 * stores the payload length and appends the CRC over the header and payload. A receiver first
 * calls zek_MessageCheck, then reads the header fields, the encrypted frame fields or the sequence
 * number. The init reply getters work on a frame's payload or its decrypted part rather than on
 * the whole frame.
 */
#include "extern/secure_client/zek_frame.h"

#include "extern/secure_client/zek_codec_support.h"
#include "link/crc16.h"

using namespace ZekCodec;

namespace {

constexpr uint32_t kIdOffset = 0;
constexpr uint32_t kVersionOffset = 1;
constexpr uint32_t kLengthOffset = 3;
constexpr uint32_t kPayloadOffset = ZEK_HEADER_SIZE;

constexpr uint32_t kHMacOffset = kPayloadOffset + ZEK_ENCRYPTED_HMAC_OFFSET;           // 5
constexpr uint32_t kIVOffset = kPayloadOffset + ZEK_ENCRYPTED_IV_OFFSET;               // 25
constexpr uint32_t kSequenceOffset = kPayloadOffset + ZEK_ENCRYPTED_SEQUENCE_OFFSET;   // 41
constexpr uint32_t kCiphertextOffset = kPayloadOffset + ZEK_ENCRYPTED_CIPHERTEXT_OFFSET; // 45

// 2 * 32 signature bytes plus three u16 lengths: 64 + 6 = 70 bytes before any certificate data.
constexpr uint32_t kInitRequestFixedPayload = 2 * ZEK_SIGNATURE_HALF_SIZE + 3 * 2; // r, s, three lengths

// Smallest encrypted frames that hold the MAC, or the MAC, IV and sequence number, each with
// the CRC behind them.
constexpr uint32_t kMinFrameWithHMac = kIVOffset + ZEK_CRC_SIZE;                                // 27
constexpr uint32_t kMinFrameWithSequence = kCiphertextOffset + ZEK_CRC_SIZE;                    // 47

// Needs the whole 7-byte header and CRC room first, so a frame too short to carry a CRC is
// rejected even though the length field at offset 3 would fit.
bool readPayloadLength(const uint8_t* frame, uint32_t size, uint16_t* length)
{
    return size >= ZEK_FRAME_OVERHEAD && readU16At(frame, size, kLengthOffset, length);
}

// Bytes the frame occupies according to its length field, when they are all present.
bool wholeFrameLength(const uint8_t* frame, uint32_t size, uint32_t* length)
{
    // Example: a stored length of 10 gives 10 + 7 = 17, and the call fails unless at least 17
    // bytes are present.
    uint16_t payloadLength = 0;
    if (!readPayloadLength(frame, size, &payloadLength))
        return false;
    *length = uint32_t{payloadLength} + ZEK_FRAME_OVERHEAD;
    return size >= *length;
}

// Only size is compared with minimum, never offset, so every caller passes a minimum that covers
// the offset and keeps the pointer inside the buffer.
bool pointerAt(uint8_t* frame, uint32_t size, uint32_t minimum, uint32_t offset, uint8_t** out)
{
    if (frame == nullptr || out == nullptr || size < minimum)
        return false;
    *out = frame + offset;
    return true;
}

// Const twin of pointerAt for the read-only init reply getters; the same rule binds minimum and
// offset.
bool constPointerAt(const uint8_t* buffer, uint32_t size, uint32_t minimum, uint32_t offset, const uint8_t** out)
{
    if (buffer == nullptr || out == nullptr || size < minimum)
        return false;
    *out = buffer + offset;
    return true;
}

} // namespace

extern "C" {

bool zek_MessageCreate(uint8_t* frame, uint32_t size, int id, uint16_t version)
{
    // Seven bytes are required although only five are written, so that an empty frame can still be
    // finalized with its CRC.
    if (frame == nullptr || size < ZEK_FRAME_OVERHEAD || id < 0 || id > 0xFF)
        return false;
    datastream_cursor_t c = writerAt(frame, size);
    // Writes the 5-byte header in order: id, version, then a zero payload length that
    // zek_MessageFinalize later replaces.
    return datastream_WriteU8(&c, static_cast<uint8_t>(id)) && datastream_WriteU16(&c, version) &&
           datastream_WriteU16(&c, 0);
}

bool zek_PayloadGet(uint8_t* frame, uint32_t size, uint8_t** payload)
{
    // Points at offset 5 without reading the stored length, so it also serves a frame that is
    // still being built.
    return pointerAt(frame, size, ZEK_FRAME_OVERHEAD, kPayloadOffset, payload);
}

bool zek_PayloadSizeGet(const uint8_t* frame, uint32_t size, uint16_t* payloadSize)
{
    return payloadSize != nullptr && readPayloadLength(frame, size, payloadSize);
}

bool zek_MessageIdGet(const uint8_t* frame, uint32_t size, int* id)
{
    // A 32-bit result holds any id byte from 0 to 255, so no range check is needed.
    uint8_t value = 0;
    if (id == nullptr || size < ZEK_FRAME_OVERHEAD || !readU8At(frame, size, kIdOffset, &value))
        return false;
    *id = value;
    return true;
}

bool zek_VersionGet(const uint8_t* frame, uint32_t size, uint16_t* version)
{
    return version != nullptr && size >= ZEK_FRAME_OVERHEAD && readU16At(frame, size, kVersionOffset, version);
}

bool zek_MessageSizeGet(const uint8_t* frame, uint32_t size, uint16_t* messageSize)
{
    uint16_t payloadLength = 0;
    // Rejects lengths above 0xFFF8, because the sum must fit 16 bits: 0xFFF8 + 7 = 0xFFFF is
    // accepted, while 0xFFF9 would wrap to 0.
    if (messageSize == nullptr || !readPayloadLength(frame, size, &payloadLength) ||
        payloadLength > 0xFFFF - ZEK_FRAME_OVERHEAD)
        return false;
    *messageSize = static_cast<uint16_t>(payloadLength + ZEK_FRAME_OVERHEAD);
    return true;
}

bool zek_MessageFinalize(uint8_t* frame, uint32_t size, uint16_t payloadSize)
{
    // Summed in 32 bits, so even a payload size of 0xFFFF cannot wrap the CRC offset.
    const uint32_t crcOffset = kPayloadOffset + uint32_t{payloadSize};
    if (frame == nullptr || size < crcOffset + ZEK_CRC_SIZE)
        return false;
    // The length is written before the CRC is computed because the CRC covers the header, length
    // field included; the reverse order would store a CRC that zek_MessageCheck rejects.
    datastream_cursor_t length = writerAt(frame, size, kLengthOffset);
    if (!datastream_WriteU16(&length, payloadSize))
        return false;
    datastream_cursor_t crc = writerAt(frame, size, crcOffset);
    // The payload must already be in place, since the CRC covers bytes 0 to 5 + L - 1.
    return datastream_WriteU16(&crc, crc16_modbus(frame, crcOffset));
}

bool zek_MessageCheck(const uint8_t* frame, uint32_t size)
{
    uint32_t length = 0;
    uint16_t stored = 0;
    // wholeFrameLength has already confirmed that L + 7 bytes are present, so the CRC read at L +
    // 5 stays in range.
    if (!wholeFrameLength(frame, size, &length) || !readU16At(frame, size, length - ZEK_CRC_SIZE, &stored))
        return false;
    return stored == crc16_modbus(frame, length - ZEK_CRC_SIZE);
}

bool zek_ErrorCodeGet(const uint8_t* frame, uint32_t size, int* errorCode)
{
    int id = 0;
    uint16_t payloadLength = 0;
    uint8_t code = 0;
    // The id check comes first, so a frame of any other id fails even when its first payload byte
    // could pass for a code; the size of at least 7 bytes guarantees that offset 5 can be read.
    if (errorCode == nullptr || !zek_MessageIdGet(frame, size, &id) || id != ZEK_MESSAGE_ERROR ||
        !readPayloadLength(frame, size, &payloadLength) || payloadLength < 1 ||
        !readU8At(frame, size, kPayloadOffset, &code))
        return false;
    *errorCode = code;
    return true;
}

uint16_t zek_MaxPayloadSizeGet(uint32_t size)
{
    // Example: the 3149-byte frame buffer leaves 3142 payload bytes.
    if (size < ZEK_FRAME_OVERHEAD)
        return 0;
    const uint32_t room = size - ZEK_FRAME_OVERHEAD;
    return room > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(room);
}

uint16_t zek_CrcCalculate(const uint8_t* data, uint32_t length)
{
    if (data == nullptr || length < 2)
        return 0xFFFF;
    return crc16_modbus(data, length);
}

bool zek_EncryptedMessageCreate(uint8_t* frame, uint32_t size, uint8_t** payload, uint16_t* maxPayloadSize)
{
    // zek_MessageCreate checks the frame pointer and the 7-byte minimum before the payload pointer
    // is formed.
    if (payload == nullptr || maxPayloadSize == nullptr || !zek_MessageCreate(frame, size, ZEK_MESSAGE_ENCRYPTED, ZEK_VERSION))
        return false;
    *payload = frame + kPayloadOffset;
    *maxPayloadSize = zek_MaxPayloadSizeGet(size);
    return true;
}

bool zek_HMacGet(uint8_t* frame, uint32_t size, uint8_t** hmac)
{
    // The 27-byte minimum covers the 20 MAC bytes at offsets 5 to 24 and the CRC after them.
    return pointerAt(frame, size, kMinFrameWithHMac, kHMacOffset, hmac);
}

bool zek_IVGet(uint8_t* frame, uint32_t size, uint8_t** iv)
{
    // Demands the 47-byte minimum, the same as for the sequence number, though the IV ends at
    // offset 40.
    return pointerAt(frame, size, kMinFrameWithSequence, kIVOffset, iv);
}

bool zek_EncryptedPayloadGet(uint8_t* frame, uint32_t size, uint8_t** ciphertext)
{
    // The ciphertext starts at offset 45: a smaller frame has no ciphertext to point at.
    return pointerAt(frame, size, kMinFrameWithSequence, kCiphertextOffset, ciphertext);
}

bool zek_SequenceNumberSet(uint8_t* frame, uint32_t size, uint32_t* counter)
{
    // A counter of 0 means the counter is used up, so it is refused before any byte is written.
    if (frame == nullptr || counter == nullptr || size < kMinFrameWithSequence || *counter == 0)
        return false;
    datastream_cursor_t c = writerAt(frame, size, kSequenceOffset);
    // The counter moves only after a successful write; a failed call leaves it unchanged. Example:
    // a counter of 5 writes 5 at offset 41 and leaves 6 behind.
    if (!datastream_WriteU32(&c, *counter))
        return false;
    *counter += 1; // wraps to 0 after 0xFFFFFFFF: the counter is then used up
    return true;
}

bool zek_SequenceNumberGet(const uint8_t* frame, uint32_t size, uint32_t* number)
{
    // Requires the 47-byte minimum, so a frame too short for its ciphertext fails even though the
    // four bytes at 41 to 44 are present.
    return number != nullptr && size >= kMinFrameWithSequence && readU32At(frame, size, kSequenceOffset, number);
}

bool zek_SequenceNumberVerify(const uint8_t* frame, uint32_t size, uint32_t last, uint32_t* received)
{
    uint32_t number = 0;
    // Strictly greater: a replayed or duplicate number fails. With last = 0 any nonzero number
    // passes, and with last = 0xFFFFFFFF none does.
    if (received == nullptr || !zek_SequenceNumberGet(frame, size, &number) || number <= last)
        return false;
    *received = number;
    return true;
}

bool zek_SequenceNumberCheck(const uint8_t* frame, uint32_t size, uint32_t* last)
{
    uint32_t received = 0;
    // *last is written only when verification succeeds; a rejected frame leaves it unchanged.
    if (last == nullptr || !zek_SequenceNumberVerify(frame, size, *last, &received))
        return false;
    *last = received;
    return true;
}

bool zek_EncryptedPayloadSizeGet(uint16_t payloadSize, uint16_t* ciphertextSize)
{
    // Example: a payload length of 56 gives 56 - 40 = 16 ciphertext bytes, and 39 fails.
    if (ciphertextSize == nullptr || payloadSize < ZEK_ENCRYPTED_CIPHERTEXT_OFFSET)
        return false;
    *ciphertextSize = static_cast<uint16_t>(payloadSize - ZEK_ENCRYPTED_CIPHERTEXT_OFFSET);
    return true;
}

bool zek_InitRequestCreate(uint8_t* frame, uint32_t size, const uint8_t* r, const uint8_t* s,
                           const uint8_t* certificate1, uint16_t length1,
                           const uint8_t* certificate2, uint16_t length2,
                           const uint8_t* certificate3, uint16_t length3)
{
    // 32-bit arithmetic: three 16-bit lengths cannot overflow it.
    const uint32_t payloadLength = kInitRequestFixedPayload + uint32_t{length1} + length2 + length3;
    // Every check comes before zek_MessageCreate, so a rejected request leaves the buffer
    // unwritten. Example: certificates of 100, 200 and 300 bytes give a payload of 670 and a frame
    // of 677 bytes.
    if (r == nullptr || s == nullptr || !validRange(certificate1, length1) || !validRange(certificate2, length2) ||
        !validRange(certificate3, length3) || payloadLength > 0xFFFF || size < payloadLength + ZEK_FRAME_OVERHEAD)
        return false;
    if (!zek_MessageCreate(frame, size, ZEK_MESSAGE_INIT_REQUEST, ZEK_VERSION))
        return false;
    // A write failure past this point returns false with the header already written, so the buffer
    // holds an unfinished frame.
    datastream_cursor_t c = writerAt(frame, size, kPayloadOffset);
    const bool written = datastream_WriteBytes(&c, r, ZEK_SIGNATURE_HALF_SIZE) &&
                         datastream_WriteBytes(&c, s, ZEK_SIGNATURE_HALF_SIZE) &&
                         writeLengthAndBytes(&c, certificate1, length1) &&
                         writeLengthAndBytes(&c, certificate2, length2) &&
                         writeLengthAndBytes(&c, certificate3, length3);
    // The cast cannot truncate, because payloadLength was checked against 0xFFFF above.
    return written && zek_MessageFinalize(frame, size, static_cast<uint16_t>(payloadLength));
}

bool zek_InitReplyRxRyGet(const uint8_t* payload, uint32_t size, const uint8_t** rx, const uint8_t** ry)
{
    // constPointerAt rejects a null rx and a payload of fewer than 64 bytes; Ry follows Rx at
    // offset 32.
    if (ry == nullptr || !constPointerAt(payload, size, 2 * ZEK_COORDINATE_SIZE, 0, rx))
        return false;
    *ry = payload + ZEK_COORDINATE_SIZE;
    return true;
}

bool zek_InitReplyHMacGet(const uint8_t* payload, uint32_t size, const uint8_t** hmac)
{
    // The minimum of 84 is where the MAC ends, so the 20 bytes from offset 64 are all present.
    return constPointerAt(payload, size, ZEK_INIT_REPLY_IV_OFFSET, ZEK_INIT_REPLY_HMAC_OFFSET, hmac);
}

bool zek_InitReplyIVGet(const uint8_t* payload, uint32_t size, const uint8_t** iv)
{
    // Requires 100 bytes, the end of the 16-byte IV that starts at offset 84.
    return constPointerAt(payload, size, ZEK_INIT_REPLY_CIPHERTEXT_OFFSET, ZEK_INIT_REPLY_IV_OFFSET, iv);
}

bool zek_InitReplyEncrypedBufferGet(const uint8_t* payload, uint32_t size, const uint8_t** ciphertext,
                                    uint32_t* length)
{
    // A payload of exactly 100 bytes passes with a ciphertext length of 0; everything after offset
    // 100 counts as ciphertext.
    if (length == nullptr ||
        !constPointerAt(payload, size, ZEK_INIT_REPLY_CIPHERTEXT_OFFSET, ZEK_INIT_REPLY_CIPHERTEXT_OFFSET, ciphertext))
        return false;
    *length = size - ZEK_INIT_REPLY_CIPHERTEXT_OFFSET;
    return true;
}

bool zek_InitReplySignatureGet(const uint8_t* decrypted, uint32_t size, const uint8_t** r, const uint8_t** s)
{
    // Needs 65 bytes: r at 0 and s at 32, plus at least one byte after them.
    if (s == nullptr || !constPointerAt(decrypted, size, 2 * ZEK_SIGNATURE_HALF_SIZE + 1, 0, r))
        return false;
    *s = decrypted + ZEK_SIGNATURE_HALF_SIZE;
    return true;
}

bool zek_InitReplyCertsGet(const uint8_t* decrypted, uint32_t size, const uint8_t** certificate2,
                           uint16_t* length2, const uint8_t** certificate1, uint16_t* length1)
{
    constexpr uint32_t kFirstLengthOffset = 2 * ZEK_SIGNATURE_HALF_SIZE;
    uint16_t first = 0;
    uint16_t second = 0;
    // Requires at least 69 bytes before the first length at offset 64 is read; whether the first
    // certificate fits is left to the bounds check on the second length read.
    if (certificate2 == nullptr || length2 == nullptr || certificate1 == nullptr || length1 == nullptr ||
        size < kFirstLengthOffset + 5 || !readU16At(decrypted, size, kFirstLengthOffset, &first))
        return false;
    // Example: a first length of 10 puts the second length at 76 and the second certificate at 78;
    // a second length of 20 then needs at least 98 bytes. Any bytes after it are tolerated.
    const uint32_t secondLengthOffset = kFirstLengthOffset + 2 + uint32_t{first};
    if (!readU16At(decrypted, size, secondLengthOffset, &second) || size < secondLengthOffset + 2 + uint32_t{second})
        return false;
    *certificate1 = decrypted + kFirstLengthOffset + 2;
    *length1 = first;
    *certificate2 = decrypted + secondLengthOffset + 2;
    *length2 = second;
    return true;
}

} // extern "C"
