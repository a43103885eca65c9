#pragma once

// A simulated flame monitor as the settings code meets it in the program: the safety master
// over the gateway, the request queue on its own thread and the logged-in secure session
// (SessionSafetyRig), plus the device's ordinary settings objects with their write rules and
// its safety checksum object 3213. The session's user holds Technician and Manufacturer, so
// that every settings object may be written.

#include "objects/safety_rig.h"

#include "objects/network_object.h"
#include "objects/tavo_service.h"

#include "sim/device_settings_objects.h"
#include "sim/safety_checksum_object.h"

#include <memory>
#include <optional>

inline const TestPki::Pki& settingsPki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

inline Sim::SafetyGatewayConfig settingsDeviceConfig(int rangeCount)
{
    Sim::SafetyGatewayConfig config;
    config.rangeCount = rangeCount;
    return config;
}

class SettingsRig {
public:
    explicit SettingsRig(int rangeCount = 4)
        : session(settingsPki(), settingsDeviceConfig(rangeCount), Sim::RoleBits::Technician | Sim::RoleBits::Manufacturer)
        , settingsObjects(std::make_shared<Sim::DeviceSettingsObjects>())
    {
        settingsObjects->attachTo(server());
        Sim::SafetyChecksumObject::attachTo(server(), session.device);
    }

    SafetyMaster* master() const { return session.master.get(); }
    std::shared_ptr<SafetyMaster> masterPtr() const { return session.master; }
    std::shared_ptr<Vexa::TavoService> service() const { return session.service; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return session.client->dataMap(); }
    Sim::ObjectServer& server() const { return *session.rig.objectServer; }
    Sim::SafetyGatewayDevice& device() const { return *session.device; }

    // The device's checksum object, read through the request queue as the program reads it.
    std::optional<uint32_t> deviceChecksum() const
    {
        auto object = Vexa::NetworkObject::Create(Sim::SafetyChecksumObject::Id, dataMap());
        if (!service()->read({object}).ok())
            return std::nullopt;
        return object->to<uint32_t>();
    }

    SessionSafetyRig session;
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects;
};
