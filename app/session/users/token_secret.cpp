/*
 * Fills a buffer of the header's fixed size with bytes from Botan's system random source, and
 * encodes a secret as Base32 text for display.
 */
#include "session/users/token_secret.h"

#include <botan/base32.h>
#include <botan/system_rng.h>

namespace TokenSecret {

std::vector<uint8_t> generate()
{
    std::vector<uint8_t> secret(kSize);
    Botan::system_rng().randomize(secret.data(), secret.size());
    return secret;
}

QString toBase32(const std::vector<uint8_t>& secret)
{
    return QString::fromStdString(Botan::base32_encode(secret.data(), secret.size()));
}

} // namespace TokenSecret
