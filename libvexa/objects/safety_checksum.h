#pragma once

#include <cstdint>
#include <span>

// The safety protocol's CRC-32 (safecom_Crc32Block) over a block of any length, for code
// outside the library: the library exports its C++ interface, not its internal C codec.
namespace SafetyChecksum {

uint32_t crc32(std::span<const uint8_t> bytes);

} // namespace SafetyChecksum
