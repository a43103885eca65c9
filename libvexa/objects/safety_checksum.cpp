/*
 * Hands the span's bytes and length to the codec's block CRC-32.
 */
#include "safety_checksum.h"

#include "objects/safecom.h"

namespace SafetyChecksum {

uint32_t crc32(std::span<const uint8_t> bytes)
{
    return safecom_Crc32Block(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace SafetyChecksum
