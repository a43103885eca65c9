#pragma once

// Records the assisted setup's transfer tests write.

#include "setup/safety_parameters.h"

#include <cstdint>

// Settings with three changed safety parameters per section (FFDT, UV weight and the
// single-channel time each go to both sections) and two device objects (the range of output 1,
// which is always written whole).
inline SafetyParameters::All threeAndTwo(SafetyParameters::All s, uint16_t range)
{
    s.ranges[range].ffdt = static_cast<uint16_t>(s.ranges[range].ffdt + 10);
    s.ranges[range].uiWeight = static_cast<uint8_t>(s.ranges[range].uiWeight + 5);
    s.maxSingleChannelTime = s.maxSingleChannelTime == 3600 ? 7200 : 3600;
    s.outputRange[0] = {0.0f, 50.0f};
    return s;
}
