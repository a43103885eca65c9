/*
 * Lets QML tests write the state objects that a SimulatedMonitor's object server already serves.
 * attach keeps a guarded pointer to the monitor, and each setter encodes its value and writes it
 * by object id through setValue. That write fails while no monitor is held, and also after the
 * monitor is destroyed, because QPointer then reads as null.
 */
#include "intensity_support.h"

#include "simulated_monitor.h"

#include "session/hub/watch_dog_worker.h"

#include "sim/device_state_objects.h"
#include "sim/object_server.h"

#include <QtQml>

namespace {

// Object ids for setThreshold and setIntensity, both written as 32-bit values, while the active
// range is written as 16 bits.
constexpr uint16_t kRangeThreshold = 2063;
constexpr uint16_t kIntensity = 2375;

} // namespace

MonitorStateObjects::MonitorStateObjects() = default;

MonitorStateObjects::~MonitorStateObjects() = default;

bool MonitorStateObjects::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor)
        return false;
    // The monitor serves the state objects already; this only sets their values.
    m_monitor = monitor;
    return true;
}

bool MonitorStateObjects::setActiveRange(int range)
{
    // Ranges outside 0 to 3 are rejected before the cast, so a value such as 65536 cannot wrap to
    // range 0.
    return range >= 0 && range <= 3 && setValue(WatchDogWorker::kActiveRangeObject, Sim::DeviceStateObjects::u16(static_cast<uint16_t>(range)));
}

bool MonitorStateObjects::setThreshold(quint32 threshold)
{
    return setValue(kRangeThreshold, Sim::DeviceStateObjects::u32(threshold));
}

bool MonitorStateObjects::setIntensity(quint32 intensity)
{
    return setValue(kIntensity, Sim::DeviceStateObjects::u32(intensity));
}

bool MonitorStateObjects::setValue(uint16_t id, std::vector<uint8_t> bytes)
{
    return m_monitor && m_monitor->objectServer().setValue(id, std::move(bytes));
}

void registerIntensityTestTypes()
{
    qmlRegisterType<MonitorStateObjects>("Kivo.Test", 1, 0, "MonitorStateObjects");
}
