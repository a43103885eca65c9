#pragma once

// Test data whose every byte shows where it belongs: n bytes counting up from `first`,
// wrapping after 255, so that a byte that lands in the wrong place shows in a comparison.

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace TestSupport {

inline std::vector<uint8_t> pattern(std::size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

} // namespace TestSupport
