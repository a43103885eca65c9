#pragma once

// Byte types of the cryptography layer: read-only spans for inputs, the wiping vector of the
// cryptographic library for every output that carries key material.

#include <botan/secmem.h>

#include <cstdint>
#include <span>

namespace Vexa {

using ByteSpan = std::span<const uint8_t>;
using SecureBytes = Botan::secure_vector<uint8_t>;

} // namespace Vexa
