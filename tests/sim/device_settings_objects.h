#pragma once

// The ordinary settings objects of a simulated flame monitor (bus, variable outputs, current
// outputs) with factory values and the rules the device checks when they are written.
//
//   128 Modbus address, 133 communication settings, 138 termination, 135 Modbus and 136 USB
//   online time-out (16-bit); per variable output i = 0..3: 521 + 32i type code, 522 + 32i
//   integration time (16-bit), 531 + 32i signal range start, 533 + 32i end (float, IEEE-754
//   single, little-endian); 768 / 832 channel of current output 1 / 2, 778 / 837 failure
//   current in mA (float), 780 / 839 failure information setup (3 on, 0 off); 2080 current
//   output range (0 4..20 mA, 1 0..20 mA).
//
// Factory values: address 31, settings 1, termination 1, time-outs 15 and 60; output 0
// unvalued intensity (0x120C), outputs 1..3 none; integration times 30; ranges 0..100;
// channels 1 and 2; failure currents 2.0 mA, failure information off; range 4..20 mA.
//
// Behaviour that the object tables leave open, as this simulated device shows it: the objects
// of one write request are taken one after another, each checked against the values as they
// stand after the objects before it in the same request; a refused object refuses the whole
// request with IllegalValue (4) and nothing is stored. The rules, each one switch:
//
//   rangeOrder      a signal range whose start exceeds its end is refused
//   valuedRange     the evaluated signal (valued intensity, 0x1209) is scaled 0..100 by the
//                   device itself: a bound written under that type must be its 0..100 bound or
//                   the bound the output already holds as an evaluated output (a range stored
//                   earlier is kept and may be written back unchanged, as the tool does with
//                   every save); switching an output to that type needs 0..100. Anything else
//                   under that type is refused. Bounds are judged one by one, as written.
//   failureInfo     in the range 0..20 mA there is no failure current: an edit of 780 or 839
//                   while 2080 is 1, or 2080 = 1 while 780 or 839 is on, is refused
//
// One instance serves one object server; the hooks run on its serving thread.

#include "sim/object_server.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

struct DeviceSettingsRules {
    bool rangeOrder = true;
    bool valuedRange = true;
    bool failureInfo = true;
};

class DeviceSettingsObjects : public std::enable_shared_from_this<DeviceSettingsObjects> {
public:
    static constexpr uint8_t Refusal = 4; // IllegalValue
    static constexpr uint16_t ValuedIntensity = 0x1209;
    static constexpr uint16_t UnValuedIntensity = 0x120C;

    explicit DeviceSettingsObjects(DeviceSettingsRules rules = {});

    // Seeds the factory values and installs the write checks.
    void attachTo(ObjectServer& server);
    void setRules(DeviceSettingsRules rules);

    // Helpers for tests: the device's encoding of the two kinds of value.
    static std::vector<uint8_t> word(uint16_t value);
    static std::vector<uint8_t> single(float value);
    static float toSingle(const std::vector<uint8_t>& bytes);
    static uint16_t toWord(const std::vector<uint8_t>& bytes);

private:
    // 0 or the refusal for one object of the request being served.
    uint8_t check(uint16_t id, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> effective(uint16_t id) const;
    // Whether an output of the evaluated signal may have this range (the valuedRange rule).
    bool evaluatedRangeTaken(uint16_t output, float min, float max) const;

    ObjectServer* m_server = nullptr; // set by attachTo; the server owns the hooks that own this
    mutable std::mutex m_mutex;
    DeviceSettingsRules m_rules;
    // Values taken earlier in the request being served, and which request that is.
    std::map<uint16_t, std::vector<uint8_t>> m_pending;
    uint64_t m_pendingFrame = 0;
};

} // namespace Sim
