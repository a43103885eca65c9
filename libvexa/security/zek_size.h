#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Vexa {

// The zek_* codec takes buffer sizes as 32 bits; larger buffers are passed as 0xFFFFFFFF.
inline uint32_t zekSize(std::size_t size)
{
    return size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(size);
}

// Whether a size fits the 16-bit length fields of the secure-session payloads.
inline bool fitsU16(std::size_t size)
{
    return size <= std::numeric_limits<uint16_t>::max();
}

} // namespace Vexa
