#pragma once

// Test data whose every byte shows where it belongs: n bytes counting up from `first`,
// wrapping after 255, so that a byte that lands in the wrong place shows in a comparison.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

inline std::vector<uint8_t> pattern(std::size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(n);
    // push_back rather than std::iota over a sized vector: GCC 12 at -O3 sees a write past
    // the end of the latter that cannot happen.
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(static_cast<uint8_t>(first + i));
    return bytes;
}

} // namespace TestSupport
