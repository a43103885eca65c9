#include "security/hkdf.h"

#include <botan/kdf.h>

namespace Vexa::Hkdf {

SecureBytes extract(ByteSpan salt, ByteSpan inputKeyMaterial)
{
    constexpr std::size_t kSha256Length = 32;
    const auto kdf = Botan::KDF::create_or_throw("HKDF-Extract(HMAC(SHA-256))");
    return kdf->derive_key(kSha256Length, inputKeyMaterial.data(), inputKeyMaterial.size(), salt.data(), salt.size(),
                           nullptr, 0);
}

SecureBytes expand(ByteSpan prk, ByteSpan info, std::size_t length)
{
    // Botan's HKDF-Expand hashes label then salt into each block: the info goes in as label.
    const auto kdf = Botan::KDF::create_or_throw("HKDF-Expand(HMAC(SHA-256))");
    return kdf->derive_key(length, prk.data(), prk.size(), nullptr, 0, info.data(), info.size());
}

} // namespace Vexa::Hkdf
