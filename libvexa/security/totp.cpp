/*
 * Builds the HOTP moving factor, computes HMAC-SHA1 with Botan and truncates a 20-byte HMAC to 31
 * bits.
 */
#include "security/totp.h"

#include <botan/mac.h>

namespace Vexa::Totp {

std::array<uint8_t, 8> counterBytes(uint64_t counter)
{
    std::array<uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[bytes.size() - 1 - i] = static_cast<uint8_t>(counter >> (8 * i));
    return bytes;
}

std::vector<uint8_t> hmacSha1(ByteSpan secret, ByteSpan message)
{
    const auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-1)");
    mac->set_key(secret.data(), secret.size());
    const SecureBytes tag = mac->process(message.data(), message.size());
    return std::vector<uint8_t>(tag.begin(), tag.end());
}

uint32_t dynamicTruncate(HmacSha1 hmac)
{
    // The low nibble keeps the offset within 0 to 15, so offset + 3 is at most 18 and stays inside
    // the 20 bytes; a last byte 0x5A reads bytes 10 to 13, and the 0x7F mask keeps the result
    // below 2^31.
    const std::size_t offset = hmac[HmacSha1Length - 1] & 0x0F;
    return (static_cast<uint32_t>(hmac[offset] & 0x7F) << 24) | (static_cast<uint32_t>(hmac[offset + 1]) << 16) |
           (static_cast<uint32_t>(hmac[offset + 2]) << 8) | static_cast<uint32_t>(hmac[offset + 3]);
}

} // namespace Vexa::Totp
