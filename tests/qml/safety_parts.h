#pragma once

#include "objects/safety_data_map.h"
#include "objects/safety_parameter.h"
#include "sim/safety_checksum_object.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Sim {
class AutoLearnStorage;
class DeviceSettingsObjects;
class ObjectServer;
class SafetyGatewayDevice;
}

// The safety side of a simulated monitor that the setup and settings-copy rigs attach: the
// safety gateway with its two controllers, the ordinary settings objects, the checksum object
// with its faults and, where the rig asks for it, the auto-learn storage.
//
//   SafetyParts parts(SafetyParts::Storage::With);
//   parts.attachTo(monitor->objectServer());     // once, before connecting
//   parts.poke(*safetyAddress(SafetyParamId::FFDT, 0, SafetyDataMap::Section::Section1), 120);
class SafetyParts {
public:
    enum class Storage { Without, With };

    explicit SafetyParts(Storage storage);

    // False when the parts are attached already.
    bool attachTo(Sim::ObjectServer& server);

    // Both controllers hold the value at that address.
    void poke(const SafetyParameter::Id& address, uint64_t value) const;
    // The value controller 1 or 2 holds at that address.
    uint64_t peek(int controller, const SafetyParameter::Id& address) const;

    Sim::SafetyGatewayDevice& gateway() const { return *m_gateway; }
    Sim::SafetyChecksumObject::Faults& checksumFaults() const { return *m_checksumFaults; }
    // Null when made without storage.
    Sim::AutoLearnStorage* storage() const { return m_storage.get(); }

private:
    std::shared_ptr<Sim::SafetyGatewayDevice> m_gateway;
    std::shared_ptr<Sim::DeviceSettingsObjects> m_settingsObjects;
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> m_checksumFaults;
    std::shared_ptr<Sim::AutoLearnStorage> m_storage;
    bool m_attached = false;
};

// Where a parameter of range 0 to 3 lies in that section; nothing for another range.
std::optional<SafetyParameter::Id> safetyAddress(SafetyParamId parameter, int range, SafetyDataMap::Section section);
