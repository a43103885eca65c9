/*
 * Computes a TOTP code from a secret and a time: HMAC-SHA1 over the time step, then dynamic
 * truncation to the requested digits.
 */
#include "support/totp.h"

#include <botan/mac.h>

#include <stdexcept>

namespace TestSupport {

uint32_t totpCode(const std::vector<uint8_t>& secret, uint64_t time, uint64_t period, unsigned digits)
{
    if (period == 0 || digits == 0 || digits > 9)
        throw std::invalid_argument("totpCode: period above 0 and 1 to 9 digits");
    const uint64_t step = time / period;
    uint8_t counter[8];
    for (int i = 0; i < 8; ++i)
        counter[i] = static_cast<uint8_t>(step >> (56 - 8 * i));

    auto hmac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-1)");
    hmac->set_key(secret);
    hmac->update(counter, sizeof counter);
    const auto h = hmac->final();

    // The low nibble of the last of the 20 digest bytes picks an offset from 0 to 15, so offset +
    // 3 stays inside the digest.
    const unsigned offset = h[19] & 0x0F;
    const uint32_t value = (uint32_t{h[offset] & 0x7Fu} << 24) | (uint32_t{h[offset + 1]} << 16) |
                           (uint32_t{h[offset + 2]} << 8) | uint32_t{h[offset + 3]};
    // The 31-bit value is reduced modulo 10^digits: the vector whose 8-digit code is 94287082
    // gives 287082 with 6 digits.
    uint32_t modulus = 1;
    for (unsigned i = 0; i < digits; ++i)
        modulus *= 10;
    return digits == 9 ? value % 1000000000u : value % modulus;
}

} // namespace TestSupport
