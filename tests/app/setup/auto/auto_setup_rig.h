#pragma once

// A simulated flame monitor as the automatic setup meets it: the safety master over the
// gateway, the request queue on its own thread over the logged-in secure session, the
// auto-learn storage blocks, the live measurement fed by a scripted burner, the safety
// checksum object 3213 (with its mismatch switch) and the device profile's control word 2062.

#include "objects/safety_rig.h"

#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/tavo_service.h"

#include "sim/autolearn_storage.h"
#include "sim/flame_scene.h"
#include "sim/live_measurement.h"
#include "sim/safety_checksum_object.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

inline const TestPki::Pki& autoSetupPki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

// The worked example's burner: filters 1..10 flame UV 3000, 2000, 5000, 800, 4000, 2500, 100,
// 0, 0, 0 (each up to 500 more), background UV up to 1000, 900, 2000, 100, 800, 700, 50, 0, 0,
// 0; no IR.
inline Sim::FlameScene exampleBurner()
{
    constexpr uint32_t flame[10] = {3000, 2000, 5000, 800, 4000, 2500, 100, 0, 0, 0};
    constexpr uint32_t background[10] = {1000, 900, 2000, 100, 800, 700, 50, 0, 0, 0};
    Sim::FlameScene scene;
    for (size_t i = 0; i < 10; ++i) {
        scene.flameOn.uv[i] = {flame[i], flame[i] + 500};
        scene.flameOff.uv[i] = {background[i] / 2, background[i]};
    }
    return scene;
}

class AutoSetupRig {
public:
    explicit AutoSetupRig(const Sim::SafetyGatewayConfig& safety = {})
        : session(autoSetupPki(), safety, Sim::RoleBits::Technician | Sim::RoleBits::Manufacturer)
        , storage(std::make_shared<Sim::AutoLearnStorage>())
        , measurement(std::make_shared<Sim::LiveMeasurement>())
        , checksumFaults(std::make_shared<Sim::SafetyChecksumObject::Faults>())
        , burner(exampleBurner())
    {
        storage->attachTo(server());
        measurement->attachTo(server());
        Sim::SafetyChecksumObject::attachTo(server(), session.device, checksumFaults);
    }

    std::shared_ptr<SafetyMaster> master() const { return session.master; }
    std::shared_ptr<Vexa::TavoService> service() const { return session.service; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return session.client->dataMap(); }
    Sim::ObjectServer& server() const { return *session.rig.objectServer; }
    uint32_t safetyTag() const { return session.device->config().identity.safetyTag; }

    // A safety parameter of a range as controller 1 holds it.
    uint64_t deviceValue(SafetyParamId id, uint16_t range, SafetyDataMap::Section section) const
    {
        SafetyDataMap map;
        map.setRange(static_cast<FlameMonitor::Range>(range));
        map.setSection(section);
        const auto address = map.id(id);
        uint64_t value = 0;
        session.device->withController(1, [&](Sim::SafetyController& c) { value = c.memory().peekValue(address.address, address.size); });
        return value;
    }

    // Both controllers hold value in both sections, as the device keeps a setting.
    void hold(SafetyParamId id, uint16_t range, uint64_t value) const
    {
        for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
            SafetyDataMap map;
            map.setRange(static_cast<FlameMonitor::Range>(range));
            map.setSection(section);
            const auto address = map.id(id);
            for (const int controller : {1, 2})
                session.device->withController(
                    controller, [&](Sim::SafetyController& c) { c.memory().pokeValue(address.address, value, address.size); });
        }
    }

    std::optional<uint32_t> readObject(uint16_t id) const
    {
        auto object = Vexa::NetworkObject::Create(id, dataMap());
        if (!service()->read({object}).ok())
            return std::nullopt;
        return object->size() == 2 ? object->to<uint16_t>() : object->to<uint32_t>();
    }

    SessionSafetyRig session;
    std::shared_ptr<Sim::AutoLearnStorage> storage;
    std::shared_ptr<Sim::LiveMeasurement> measurement;
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults;
    Sim::FlameScene burner;
};

// The worker's waits, recorded instead of slept; a hook may act at each one.
class FakeWaits {
public:
    std::function<void(std::chrono::milliseconds)> sleep()
    {
        return [this](std::chrono::milliseconds d) {
            std::function<void(size_t)> hook;
            size_t n = 0;
            {
                std::lock_guard lock(m_mutex);
                m_waits.push_back(d.count());
                n = m_waits.size();
                hook = m_hook;
            }
            if (hook)
                hook(n);
        };
    }
    void onWait(std::function<void(size_t)> hook)
    {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }
    std::vector<int64_t> waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_waits.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int64_t> m_waits;
    std::function<void(size_t)> m_hook;
};
