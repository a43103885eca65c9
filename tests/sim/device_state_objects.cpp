/*
 * Adds state, log and counter objects to a simulated device, along with hooks that let a test
 * steer it. Each read of kScriptTrigger applies the next step of the script set by script. A read
 * of kHoldObject blocks the serving thread while holdReads(true) is in force. The function
 * kResetTemperatureLog zeroes the objects 3481 to 3499 and 3505 to 3539. m_mutex guards the script
 * position and the hold flags, while values reach the server through setValue.
 */
#include "device_state_objects.h"

#include "device_profile.h"
#include "little_endian.h"

#include <cstring>

namespace Sim {

namespace {

constexpr uint32_t kStateM12 = RoleBits::Technician | RoleBits::Manufacturer;
constexpr uint32_t kStateM14 = RoleBits::Operator | kStateM12;
// This is 1 + 2 + 4 + 8 = 15.
constexpr uint32_t kStateM15 = RoleBits::ControlSystem | kStateM14;

void stateDefineIfMissing(ObjectServer& server, ObjectDefinition object)
{
    // Presence is judged by the server holding a value, so existing definitions stay untouched.
    if (!server.value(object.id))
        server.define(object);
}

} // namespace

void DeviceStateObjects::attachTo(ObjectServer& server)
{
    m_server = &server;
    for (const uint16_t id : {2642, 2644, 2648, 2375})
        stateDefineIfMissing(server, {id, 4, kStateM14, 0});
    for (const uint16_t id : {3497, 3499})
        stateDefineIfMissing(server, {id, 4, kStateM12, 0});
    stateDefineIfMissing(server, {2063, 4, kStateM15, 0});
    for (const uint16_t id : {2065, 2066, 2067, 2068})
        stateDefineIfMissing(server, {id, 2, kStateM15, 0});
    // Besides the reset function, the message counters are the only objects here with a non-zero
    // write mask.
    for (uint32_t id = kFirstMessageCounter; id <= kLastMessageCounter; ++id)
        stateDefineIfMissing(server, {static_cast<uint16_t>(id), 2, kStateM12, kStateM12});
    // Odd ids from 3481 to 3495 make eight objects, and odd ids from 3505 to 3539 make eighteen.
    for (uint16_t id = 3481; id <= 3495; id = static_cast<uint16_t>(id + 2))
        stateDefineIfMissing(server, {id, 4, kStateM12, 0});
    for (uint16_t id = 3505; id <= 3539; id = static_cast<uint16_t>(id + 2))
        stateDefineIfMissing(server, {id, 4, kStateM12, 0});
    stateDefineIfMissing(server, {kResetTemperatureLog, 2, RoleBits::Manufacturer, RoleBits::Manufacturer, true});
    stateDefineIfMissing(server, {6073, 4, RoleBits::SecurityUser, 0});

    std::weak_ptr<DeviceStateObjects> weak = weak_from_this();
    // Once the instance is gone, reads pass with 0 and apply nothing.
    server.setReadHook(kScriptTrigger, [weak](uint16_t) -> uint8_t {
        const auto self = weak.lock();
        return self ? self->applyNextStep() : 0;
    });
    server.setReadHook(kHoldObject, [weak](uint16_t) -> uint8_t {
        const auto self = weak.lock();
        return self ? self->waitWhileHeld() : 0;
    });
    // Zeroes the 4-byte objects defined by the two odd-id loops above, plus 3497 and 3499, and
    // reports success with 0.
    server.setFunctionAction(kResetTemperatureLog, [&server]() -> uint8_t {
        for (uint16_t id = 3481; id <= 3495; id = static_cast<uint16_t>(id + 2))
            server.setValue(id, std::vector<uint8_t>(4, 0));
        for (uint16_t id = 3505; id <= 3539; id = static_cast<uint16_t>(id + 2))
            server.setValue(id, std::vector<uint8_t>(4, 0));
        server.setValue(3497, std::vector<uint8_t>(4, 0));
        server.setValue(3499, std::vector<uint8_t>(4, 0));
        return 0;
    });
}

void DeviceStateObjects::script(std::vector<Step> steps)
{
    std::lock_guard lock(m_mutex);
    m_steps = std::move(steps);
    m_next = 0;
}

size_t DeviceStateObjects::stepsApplied() const
{
    std::lock_guard lock(m_mutex);
    return m_next;
}

uint8_t DeviceStateObjects::applyNextStep()
{
    // Runs on the serving thread with the store locked; setValue takes the (recursive) lock.
    Step step;
    {
        std::lock_guard lock(m_mutex);
        if (m_next >= m_steps.size())
            return 0;
        // The step is copied under m_mutex and applied after the lock is released, so m_mutex is
        // not held while setValue takes the store lock. Once the script is used up, further reads
        // change nothing.
        step = m_steps[m_next++];
    }
    for (auto& [id, bytes] : step)
        m_server->setValue(id, bytes);
    return 0;
}

void DeviceStateObjects::holdReads(bool hold)
{
    {
        std::lock_guard lock(m_mutex);
        m_hold = hold;
    }
    // Notifying after the lock is released wakes a parked reader, which rechecks m_hold.
    m_released.notify_all();
}

bool DeviceStateObjects::isHolding() const
{
    std::lock_guard lock(m_mutex);
    return m_holding;
}

uint8_t DeviceStateObjects::waitWhileHeld()
{
    std::unique_lock lock(m_mutex);
    // m_holding turns true only if a hold was on when the read arrived, which lets a test see that
    // a reader is parked. Without a hold, the wait returns at once.
    m_holding = m_hold;
    m_released.wait(lock, [this] { return !m_hold; });
    m_holding = false;
    return 0;
}

std::vector<uint8_t> DeviceStateObjects::u16(uint16_t value) { return toLittleEndian(value, 2); }
std::vector<uint8_t> DeviceStateObjects::u32(uint32_t value) { return toLittleEndian(value, 4); }
std::vector<uint8_t> DeviceStateObjects::u64(uint64_t value) { return toLittleEndian(value, 8); }

std::vector<uint8_t> DeviceStateObjects::f32(float value)
{
    uint32_t bits = 0;
    // memcpy copies the float's bit pattern unchanged, matching single in the settings objects.
    std::memcpy(&bits, &value, sizeof bits);
    return toLittleEndian(bits, 4);
}

} // namespace Sim
