#pragma once

// The digest the password factor sends instead of the password: SHA-256 over a 258-byte
// field holding the password's first 258 bytes, zero-filled.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vexa::PasswordDigest {

inline constexpr std::size_t FieldLength = 258;
inline constexpr std::size_t DigestLength = 32;

std::vector<uint8_t> of(std::string_view password);

} // namespace Vexa::PasswordDigest
