#pragma once

// A simulated flame monitor as the parameter worker meets it: the safety master over the
// gateway, the request queue on its own thread over the logged-in secure session, the
// ordinary settings objects, the checksum object 3213 (with its mismatch switch), the
// auto-learn storage and the developer objects. The session's user holds Technician,
// Manufacturer and the developer role. Every wait of the worker is recorded on a fake clock,
// and its delayed steps are queued for the test to run.

#include "objects/safety_rig.h"

#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/tavo_service.h"

#include "data/parameters/parameter_worker.h"

#include "sim/autolearn_storage.h"
#include "sim/developer_objects.h"
#include "sim/device_settings_objects.h"
#include "sim/safety_checksum_object.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

inline const TestPki::Pki& parameterPki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

// Device type codes the device file names: four ranges and two current outputs, or two
// ranges and one.
inline constexpr uint64_t kFourRangeType = 0x0011723061116000ull;
inline constexpr uint64_t kTwoRangeType = 0x0011723051116000ull;

class ParameterRig {
public:
    explicit ParameterRig(int rangeCount = 4)
        : session(parameterPki(), config(rangeCount),
                  Sim::RoleBits::Technician | Sim::RoleBits::Manufacturer | Sim::DeveloperObjects::DeveloperRole)
        , settingsObjects(std::make_shared<Sim::DeviceSettingsObjects>())
        , checksumFaults(std::make_shared<Sim::SafetyChecksumObject::Faults>())
        , storage(std::make_shared<Sim::AutoLearnStorage>())
    {
        settingsObjects->attachTo(server());
        Sim::SafetyChecksumObject::attachTo(server(), session.device, checksumFaults);
        storage->attachTo(server());
        Sim::DeveloperObjects::attachTo(server());
    }

    static Sim::SafetyGatewayConfig config(int rangeCount)
    {
        Sim::SafetyGatewayConfig c;
        c.rangeCount = rangeCount;
        return c;
    }

    std::shared_ptr<SafetyMaster> master() const { return session.master; }
    std::shared_ptr<Vexa::TavoService> service() const { return session.service; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return session.client->dataMap(); }
    Sim::ObjectServer& server() const { return *session.rig.objectServer; }
    Sim::SafetyGatewayDevice& device() const { return *session.device; }

    static SafetyParameter::Id address(SafetyParamId id, int range, SafetyDataMap::Section section)
    {
        SafetyDataMap map;
        map.setRange(static_cast<FlameMonitor::Range>(range));
        map.setSection(section);
        return map.id(id);
    }

    // A safety value as controller 1 (or 2) holds it.
    uint64_t safetyValue(SafetyParamId id, int range, SafetyDataMap::Section section, int controller = 1) const
    {
        const auto a = address(id, range, section);
        uint64_t value = 0;
        session.device->withController(controller, [&](Sim::SafetyController& c) { value = c.memory().peekValue(a.address, a.size); });
        return value;
    }

    // Sets a safety value in both controllers.
    void setSafetyValue(SafetyParamId id, int range, SafetyDataMap::Section section, uint64_t value)
    {
        const auto a = address(id, range, section);
        for (int controller : {1, 2})
            session.device->withController(controller, [&](Sim::SafetyController& c) { c.memory().pokeValue(a.address, value, a.size); });
    }

    std::vector<uint8_t> section1Image() const
    {
        std::vector<uint8_t> image;
        session.device->withController(1, [&](Sim::SafetyController& c) { image = Sim::SafetyChecksumObject::image(c.memory()); });
        return image;
    }

    // Brings the service's state back after the link returns, as the hub's polls do.
    void poll() const
    {
        auto object = Vexa::NetworkObject::Create(2056, dataMap());
        (void)service()->read({object});
    }

    SessionSafetyRig session;
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects;
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults;
    std::shared_ptr<Sim::AutoLearnStorage> storage;
};

// The worker's waits, recorded instead of slept, and its delayed steps, queued until the test
// runs them. A hook may act at each wait.
class ParameterClock {
public:
    ParameterWorker::Timing timing()
    {
        return {[this](std::chrono::milliseconds d) {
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
                },
                [this](std::chrono::milliseconds d, std::function<void()> step) {
                    std::lock_guard lock(m_mutex);
                    m_posted.push_back({d.count(), std::move(step)});
                }};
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
    // Delays of the steps posted and not yet run.
    std::vector<int64_t> postedDelays() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<int64_t> delays;
        for (const auto& p : m_posted)
            delays.push_back(p.first);
        return delays;
    }
    // Runs the steps posted so far in order, as the worker thread would; steps they post stay
    // queued for the next call.
    size_t runPosted()
    {
        size_t due = 0;
        {
            std::lock_guard lock(m_mutex);
            due = m_posted.size();
        }
        for (size_t i = 0; i < due; ++i) {
            std::function<void()> step;
            {
                std::lock_guard lock(m_mutex);
                step = std::move(m_posted.front().second);
                m_posted.pop_front();
            }
            step();
        }
        return due;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_waits.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int64_t> m_waits;
    std::deque<std::pair<int64_t, std::function<void()>>> m_posted;
    std::function<void(size_t)> m_hook;
};
