#pragma once

// The state, counter and log objects of a simulated flame monitor that the program's status
// and service screens read, with their device functions:
//
//   state      276 device state, 2052 flame state, 2054 elapsed single-channel time,
//              2061 operating mode, 2640 operating time, 131 UTC time, 2642/2644 time in
//              flame on / flame off, 2648 relay switch cycles, 2057 temperature (float),
//              3497/3499 highest/lowest temperature (float), 2056 active range, 2063 its
//              intensity threshold, 2065/2066 its UV/IR filter (from 1), 2067 its UV weight,
//              2068 its FFDT, 1280..1292 pending messages (64 bits each), 2375 intensity
//   counters   1537..1791 message counters (16 bits, Technician or Manufacturer may read and
//              write them)
//   temperature log  3481..3495 and 3505..3539 (step 2) counters; 3480 resets them and the
//              highest and lowest temperature (Manufacturer only, as in the device's tables)
//   profile    6073 the password expiry of the logged-in user (the user database's
//              6070/6072/6505 and the role objects 6040.. are left as they are)
//
// Objects another part of the simulator already defines keep their definition. Behaviour
// the tables leave open, as this simulated device shows it:
// - Scripted changes: each read of 2054 (the state request holds it) first applies the next
//   step of the script, so a test decides what every state poll sees.
// - Busy line: while holdReads is set, a read of 2062 (setup progress) waits on the serving
//   thread until it is released, so the tool's object-access client stays busy with it.

#include "sim/object_server.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class DeviceStateObjects : public std::enable_shared_from_this<DeviceStateObjects> {
public:
    using Step = std::map<uint16_t, std::vector<uint8_t>>;

    static constexpr uint16_t kScriptTrigger = 2054;
    static constexpr uint16_t kHoldObject = 2062;
    static constexpr uint16_t kFirstMessageCounter = 1537;
    static constexpr uint16_t kLastMessageCounter = 1791;
    static constexpr uint16_t kResetTemperatureLog = 3480;

    void attachTo(ObjectServer& server);

    // Each later state read applies one step, in order; reads after the last step change
    // nothing.
    void script(std::vector<Step> steps);
    size_t stepsApplied() const;

    // Keeps the next reads of kHoldObject waiting until hold is cleared.
    void holdReads(bool hold);
    // Whether a read is waiting in the hold now.
    bool isHolding() const;

    static std::vector<uint8_t> u16(uint16_t value);
    static std::vector<uint8_t> u32(uint32_t value);
    static std::vector<uint8_t> u64(uint64_t value);
    static std::vector<uint8_t> f32(float value);

private:
    uint8_t applyNextStep();
    uint8_t waitWhileHeld();

    ObjectServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_hold = false;
    bool m_holding = false;
};

} // namespace Sim
