/*
 * Builds the plain inner payloads that the library sends and parses the ones it receives, each
 * starting with a one-byte payload id. Every builder calls begin, which checks the room for the
 * payload's whole fixed or computed length and writes the id, then passes its field writes to
 * finish, which reports the bytes written from the cursor's offset. Each parser first confirms a
 * minimum size and the expected id through startsWith, then reads fields at fixed offsets; result
 * and error codes beyond the last known value are rejected.
 */
#include "extern/secure_client/zek_payload.h"

#include "extern/secure_client/zek_codec_support.h"
#include "extern/secure_client/zek_frame.h"

#include <cstring>

using namespace ZekCodec;

namespace {

// Account types 0 and 6 are refused by zek_SystemAccountCreate.
constexpr int kAccountTypeNever0 = 0;
constexpr int kAccountTypeNever6 = 6;
// zek_AuthResultGet and zek_AdminSetupReplyGet reject bytes above these last values.
constexpr uint8_t kLastAuthResult = ZEK_AUTH_RESULT_LOCKED;
constexpr uint8_t kLastAdminErrorCode = ZEK_ADMIN_ERRORCODE_5;

// Starts a builder: checks the output pointers and the room for the whole payload, writes
// the id and leaves the cursor behind it.
bool begin(datastream_cursor_t* c, uint8_t* buffer, uint32_t size, const uint16_t* written, uint32_t length,
           zek_payload_id_t id)
{
    // written is only checked here; finish fills it in. Checking the whole length up front means
    // the field writes that follow fit the buffer, and the 0xFFFF cap keeps the count within the
    // u16 that finish stores.
    if (buffer == nullptr || written == nullptr || length > 0xFFFF || size < length)
        return false;
    *c = writerAt(buffer, size);
    return datastream_WriteU8(c, static_cast<uint8_t>(id)) != 0;
}

bool finish(const datastream_cursor_t* c, uint16_t* written, bool ok)
{
    // On failure *written is left untouched.
    if (!ok)
        return false;
    *written = static_cast<uint16_t>(datastream_WriteOffsetGet(c));
    return true;
}

// Parsers: the buffer holds at least `minimum` bytes and starts with `id`.
bool startsWith(const uint8_t* buffer, uint32_t size, uint32_t minimum, zek_payload_id_t id)
{
    uint8_t first = 0;
    // The size is checked before the id byte is read.
    return size >= minimum && readU8At(buffer, size, 0, &first) && first == id;
}

} // namespace

extern "C" {

bool zek_ServerAuthResponseCreate(uint8_t* buffer, uint32_t size, uint16_t* written)
{
    datastream_cursor_t c{};
    // Two bytes: the id, then a fixed acknowledgement byte of 0x01.
    return begin(&c, buffer, size, written, 2, ZEK_PAYLOAD_SERVER_AUTH_RESPONSE) &&
           finish(&c, written, datastream_WriteU8(&c, 0x01));
}

bool zek_SystemAccountCreate(uint8_t* buffer, uint32_t size, uint16_t* written, int accountType)
{
    // Only values that fit one byte pass, and 0 and 6 are excluded among them.
    if (accountType == kAccountTypeNever0 || accountType == kAccountTypeNever6 || accountType < 0 || accountType > 0xFF)
        return false;
    datastream_cursor_t c{};
    return begin(&c, buffer, size, written, 2, ZEK_PAYLOAD_SYSTEM_ACCOUNT) &&
           finish(&c, written, datastream_WriteU8(&c, static_cast<uint8_t>(accountType)));
}

bool zek_UserNameCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const char* name, uint16_t length)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(name);
    if (!validRange(bytes, length))
        return false;
    datastream_cursor_t c{};
    if (!begin(&c, buffer, size, written, 1 + ZEK_USER_NAME_SIZE, ZEK_PAYLOAD_USER_NAME))
        return false;
    // Longer names are cut to the field size; shorter ones are padded with zero bytes, so the
    // payload always has 1 + ZEK_USER_NAME_SIZE bytes.
    const uint32_t used = length < uint32_t{ZEK_USER_NAME_SIZE} ? length : uint32_t{ZEK_USER_NAME_SIZE};
    uint8_t field[ZEK_USER_NAME_SIZE] = {};
    // memcpy is skipped for an empty name, which may come with a null pointer.
    if (used > 0)
        std::memcpy(field, bytes, used);
    return finish(&c, written, writeBytes(&c, field, sizeof field));
}

bool zek_PasswordCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const uint8_t* digest)
{
    datastream_cursor_t c{};
    // The digest is copied as exactly ZEK_PASSWORD_DIGEST_SIZE bytes, with no length field.
    return digest != nullptr && begin(&c, buffer, size, written, 1 + ZEK_PASSWORD_DIGEST_SIZE, ZEK_PAYLOAD_PASSWORD) &&
           finish(&c, written, writeBytes(&c, digest, ZEK_PASSWORD_DIGEST_SIZE));
}

bool zek_TotpInitCreate(uint8_t* buffer, uint32_t size, uint16_t* written)
{
    datastream_cursor_t c{};
    // The id alone, so *written becomes 1.
    return begin(&c, buffer, size, written, 1, ZEK_PAYLOAD_TOTP_INIT) && finish(&c, written, true);
}

bool zek_TotpResponseCreate(uint8_t* buffer, uint32_t size, uint16_t* written, uint32_t code)
{
    datastream_cursor_t c{};
    // The id followed by the code as a little-endian u32, five bytes in all.
    return begin(&c, buffer, size, written, 5, ZEK_PAYLOAD_TOTP_RESPONSE) &&
           finish(&c, written, datastream_WriteU32(&c, code));
}

bool zek_CertificateInitCreate(uint8_t* buffer, uint32_t size, uint16_t* written,
                               const uint8_t* certificate1, uint16_t length1,
                               const uint8_t* certificate2, uint16_t length2)
{
    // 32-bit arithmetic, so that two long certificates cannot wrap the length to a small one.
    const uint32_t length = 5 + uint32_t{length1} + length2;
    // Five bytes are the id plus two u16 lengths. Example: certificates of 1000 and 2000 bytes
    // need 3005; two of 40000 give 80005, which begin rejects as over 0xFFFF.
    datastream_cursor_t c{};
    return validRange(certificate1, length1) && validRange(certificate2, length2) &&
           begin(&c, buffer, size, written, length, ZEK_PAYLOAD_CERTIFICATE_INIT) &&
           finish(&c, written,
                  writeLengthAndBytes(&c, certificate1, length1) && writeLengthAndBytes(&c, certificate2, length2));
}

bool zek_CertificateResponseCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const uint8_t* r,
                                   const uint8_t* s)
{
    datastream_cursor_t c{};
    // 65 bytes: the id, then r and s at 32 bytes each.
    return r != nullptr && s != nullptr &&
           begin(&c, buffer, size, written, 1 + 2 * ZEK_SIGNATURE_HALF_SIZE, ZEK_PAYLOAD_CERTIFICATE_RESPONSE) &&
           finish(&c, written, writeBytes(&c, r, ZEK_SIGNATURE_HALF_SIZE) && writeBytes(&c, s, ZEK_SIGNATURE_HALF_SIZE));
}

bool zek_PairingReplyCreate(uint8_t* buffer, uint32_t size, uint16_t* written, uint64_t code)
{
    datastream_cursor_t c{};
    // The id followed by the code as a little-endian u64, nine bytes in all.
    return begin(&c, buffer, size, written, 9, ZEK_PAYLOAD_PAIRING_REPLY) &&
           finish(&c, written, datastream_WriteU64(&c, code));
}

bool zek_AdminSetupRequestCreate(uint8_t* buffer, uint32_t size, uint16_t* written, const uint8_t* name,
                                 const uint8_t* password)
{
    datastream_cursor_t c{};
    // Both fields are copied at their full fixed sizes with no padding, so name must point at
    // ZEK_USER_NAME_SIZE readable bytes.
    return name != nullptr && password != nullptr &&
           begin(&c, buffer, size, written, 1 + ZEK_USER_NAME_SIZE + ZEK_ADMIN_PASSWORD_SIZE,
                 ZEK_PAYLOAD_ADMIN_SETUP_REQUEST) &&
           finish(&c, written,
                  writeBytes(&c, name, ZEK_USER_NAME_SIZE) && writeBytes(&c, password, ZEK_ADMIN_PASSWORD_SIZE));
}

bool zek_DecryptedPayloadIdGet(const uint8_t* buffer, uint32_t size, int* payloadId)
{
    uint8_t id = 0;
    // Reads only the first byte and accepts any id value.
    if (payloadId == nullptr || !readU8At(buffer, size, 0, &id))
        return false;
    *payloadId = id;
    return true;
}

bool zek_ClientAuthResponseGet(const uint8_t* buffer, uint32_t size, uint8_t* acknowledgement)
{
    // The acknowledgement byte at offset 1 is passed on without a range check.
    return acknowledgement != nullptr && startsWith(buffer, size, 2, ZEK_PAYLOAD_CLIENT_AUTH_RESPONSE) &&
           readU8At(buffer, size, 1, acknowledgement);
}

bool zek_AuthResultGet(const uint8_t* buffer, uint32_t size, int* result)
{
    uint8_t value = 0;
    // Only the values 0 to kLastAuthResult pass.
    if (result == nullptr || !startsWith(buffer, size, 2, ZEK_PAYLOAD_AUTH_RESULT) ||
        !readU8At(buffer, size, 1, &value) || value > kLastAuthResult)
        return false;
    *result = value;
    return true;
}

bool zek_CertificateChallengeGet(const uint8_t* buffer, uint32_t size, const uint8_t** challenge)
{
    // Hands out a pointer to the challenge bytes at offset 1; nothing is copied.
    if (challenge == nullptr || !startsWith(buffer, size, 1 + ZEK_CHALLENGE_SIZE, ZEK_PAYLOAD_CERTIFICATE_CHALLENGE))
        return false;
    *challenge = buffer + 1;
    return true;
}

bool zek_TotpChallengeGet(const uint8_t* buffer, uint32_t size, uint64_t* challenge)
{
    // Nine bytes: the id and a little-endian u64 challenge at offset 1.
    return challenge != nullptr && startsWith(buffer, size, 9, ZEK_PAYLOAD_TOTP_CHALLENGE) &&
           readU64At(buffer, size, 1, challenge);
}

bool zek_PairingCodeReplyGet(const uint8_t* buffer, uint32_t size, uint64_t* code)
{
    // Same layout as the TOTP challenge: the id, then a u64 at offset 1.
    return code != nullptr && startsWith(buffer, size, 9, ZEK_PAYLOAD_PAIRING_CODE_REPLY) &&
           readU64At(buffer, size, 1, code);
}

bool zek_AdminSetupReplyGet(const uint8_t* buffer, uint32_t size, int* errorCode)
{
    uint8_t value = 0;
    // Codes above kLastAdminErrorCode are rejected, so *errorCode stays between 0 and that value.
    if (errorCode == nullptr || !startsWith(buffer, size, 2, ZEK_PAYLOAD_ADMIN_SETUP_REPLY) ||
        !readU8At(buffer, size, 1, &value) || value > kLastAdminErrorCode)
        return false;
    *errorCode = value;
    return true;
}

} // extern "C"
