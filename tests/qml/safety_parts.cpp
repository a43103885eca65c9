/*
 * Builds the simulated safety side of a monitor as shared parts and attaches them all to an object
 * server in one call, which a second call refuses. poke writes both controllers so they hold the
 * same value, while peek reads from one controller. safetyAddress finds a parameter's address
 * through a SafetyDataMap set to the given range and section.
 */
#include "safety_parts.h"

#include "sim/autolearn_storage.h"
#include "sim/device_settings_objects.h"
#include "sim/object_server.h"
#include "sim/safety_controller.h"
#include "sim/safety_gateway_device.h"

SafetyParts::SafetyParts(Storage storage)
    : m_gateway(std::make_shared<Sim::SafetyGatewayDevice>())
    , m_settingsObjects(std::make_shared<Sim::DeviceSettingsObjects>())
    , m_checksumFaults(std::make_shared<Sim::SafetyChecksumObject::Faults>())
    , m_storage(storage == Storage::With ? std::make_shared<Sim::AutoLearnStorage>() : nullptr)
{
}

bool SafetyParts::attachTo(Sim::ObjectServer& server)
{
    // The flag is set only after every part is attached, so a repeated call returns false without
    // touching the server.
    if (m_attached)
        return false;
    m_gateway->attachTo(server);
    m_settingsObjects->attachTo(server);
    // The checksum object gets the shared gateway and fault set, so faults a test later sets
    // through checksumFaults() are the ones it sees.
    Sim::SafetyChecksumObject::attachTo(server, m_gateway, m_checksumFaults);
    if (m_storage)
        m_storage->attachTo(server);
    m_attached = true;
    return true;
}

void SafetyParts::poke(const SafetyParameter::Id& address, uint64_t value) const
{
    for (int controller : {1, 2})
        m_gateway->withController(controller, [&](Sim::SafetyController& c) { c.memory().pokeValue(address.address, value, address.size); });
}

uint64_t SafetyParts::peek(int controller, const SafetyParameter::Id& address) const
{
    uint64_t value = 0;
    m_gateway->withController(controller, [&](Sim::SafetyController& c) { value = c.memory().peekValue(address.address, address.size); });
    return value;
}

std::optional<SafetyParameter::Id> safetyAddress(SafetyParamId parameter, int range, SafetyDataMap::Section section)
{
    // Only ranges 0 to 3 are mapped, so the cast to FlameMonitor::Range below only ever sees these
    // values.
    if (range < 0 || range > 3)
        return std::nullopt;
    SafetyDataMap map;
    map.setRange(static_cast<FlameMonitor::Range>(range));
    map.setSection(section);
    return map.id(parameter);
}
