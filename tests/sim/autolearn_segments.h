#pragma once

// The intensity segment selector that both the auto-learn storage and the live measurement
// read: 1 UV, 2 IR, 4 UV block, 5 IR block intensity.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Sim {

// Segment code -> index of its group of per-filter values (0 UV, 1 IR, 2 UV block, 3 IR
// block); none for any other code.
inline std::optional<std::size_t> segmentIndex(uint32_t segment)
{
    switch (segment) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return std::nullopt;
    }
}

} // namespace Sim
