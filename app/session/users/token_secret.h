#pragma once

// The secret of a new soft token: 40 bytes from the operating system's random source,
// shown to the user in Base32 (RFC 4648 alphabet, 64 characters, no padding) and sent to the
// device as raw bytes.

#include <QString>

#include <cstdint>
#include <vector>

namespace TokenSecret {

inline constexpr size_t kSize = 40;

// Fresh random bytes each call; throws when the system's random source fails.
std::vector<uint8_t> generate();
QString toBase32(const std::vector<uint8_t>& secret);

} // namespace TokenSecret
