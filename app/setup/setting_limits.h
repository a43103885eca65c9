#pragma once

// The values the setup handlers take for each setting, and the one check their setters make.
// A value outside its setting's range is refused whole: the record keeps what it held, the
// setter says no and the log says why. Nothing is cut to a field's width, wrapped or cast.
//
// The expert form hands over every value it shows, those it read from the device too, so it
// always takes back the value the device holds: that changes nothing, and nobody chose it.

#include "setup/safety_parameters.h"

#include <cstdint>
#include <optional>

namespace SettingLimits {

// A closed range of whole numbers.
struct Limits {
    int64_t min = 0;
    int64_t max = 0;
    constexpr bool contains(int64_t value) const { return value >= min && value <= max; }
};

// The widths of the device's fields.
constexpr Limits Uint8{0, 0xFF};
constexpr Limits Uint16{0, 0xFFFF};
constexpr Limits Int16{-0x8000, 0x7FFF};

// Percentages: the UV share of the signal, a switch-on stability.
constexpr Limits Percent{0, 100};

// The highest intensity threshold the device accepts (the largest 32-bit value minus 2): the
// upper end of every entry of the intensity threshold.
constexpr int64_t HighestIntensityThreshold = 4294967293;

// The expert form: what its editors offer.
namespace Expert {
constexpr Limits FFDT{50, 500};                      // 1/100 s: 0.5 to 5.0 s
constexpr Limits IntensityThreshold{42, HighestIntensityThreshold};
constexpr Limits IntensityHysteresis = Percent;
constexpr Limits BlockThreshold{1, 10000};           // % of the intensity threshold
constexpr Limits BlockHysteresis{-100, 100};         // %
constexpr Limits Filter{1, SafetyParameters::FilterCount}; // counted from 1
constexpr Limits UIWeight = Percent;
constexpr Limits SwitchOnTime{20, 500};              // ms
constexpr Limits SwitchOnStability{1, 100};          // %
} // namespace Expert

// The automatic setup's result page: the device's fields.
namespace Automatic {
constexpr Limits Filter{0, SafetyParameters::FilterCount - 1}; // counted from 0
constexpr Limits UIWeight = Percent;
constexpr Limits FFDT = Uint16;                      // 1/100 s
constexpr Limits IntensityThreshold{0, HighestIntensityThreshold};
constexpr Limits BlockThreshold = Uint16;            // % of the intensity threshold
} // namespace Automatic

// The assisted setup: the device's fields, where its steps name no narrower range.
namespace Assisted {
constexpr Limits FFDT = Uint16;                     // 1/100 s
constexpr Limits Filter{0, SafetyParameters::FilterCount - 1}; // counted from 0
constexpr Limits UIWeight = Percent;
constexpr Limits IntensityThreshold{0, 0x7FFFFFFF}; // what the interface's int carries, below the highest
constexpr Limits IntensityHysteresis = Uint8;
constexpr Limits BlockThreshold = Uint16;
constexpr Limits BlockHysteresis = Int16;
constexpr Limits SwitchOnTime{200, 5000};           // ms: what the switch-on speed's steps give
constexpr Limits SwitchOnStability = Percent;
constexpr Limits OutputType = Uint16;
constexpr Limits IntegrationTime = Uint16;
} // namespace Assisted

static_assert(Expert::IntensityThreshold.max == HighestIntensityThreshold
                  && Automatic::IntensityThreshold.max == HighestIntensityThreshold
                  && Assisted::IntensityThreshold.max <= HighestIntensityThreshold,
              "no entry takes an intensity threshold the device does not accept");

// A number as the interface hands it over (QML numbers are doubles): the whole number it is
// when that lies within limits; nothing for NaN, infinity, a fraction or a value outside.
std::optional<int64_t> whole(double value, Limits limits);
// The same, but a fraction is dropped (toward zero) rather than refused, for settings whose
// editors pass a finer unit than the device keeps; the value itself must lie within limits.
std::optional<int64_t> truncated(double value, Limits limits);

// True when value lies within limits or equals held (the value the device holds, where the
// caller takes it back). Otherwise logs "<caller> refused: <what> <value> is outside <min>
// to <max>" and gives false.
bool accepts(const char* caller, const char* what, int64_t value, Limits limits,
             std::optional<int64_t> held = std::nullopt);

} // namespace SettingLimits
