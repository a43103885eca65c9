#pragma once

// The generated two-stage table behind Unicode::generalCategory.

#include <cstdint>

namespace Unicode::Table {

constexpr uint32_t kBlockShift = 7;
constexpr uint32_t kBlockSize = 1u << kBlockShift;
constexpr uint32_t kBlockCount = 0x110000 >> kBlockShift;

// Stage 1: per block of 128 code points, the index of its block in stage 2.
extern const uint16_t kStage1[kBlockCount];
// Stage 2: blocks of 128 category numbers.
extern const uint8_t kStage2[];

} // namespace Unicode::Table
