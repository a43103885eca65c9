/*
 * Attaches simulated device-settings objects to a SimulatedMonitor's object server for QML tests
 * and records, in order, writes to a fixed set of object ids. State is shared: the element holds
 * it strongly, while the server's write hooks and name check hold it weakly, so hooks that fire
 * after the element is gone do nothing. attach() must come first; until then the readers and
 * writers return -1, NaN, empty or false. An atomic flag read by the server's write check lets
 * tests refuse writes to the name object.
 */
#include "device_settings_support.h"

#include "simulated_monitor.h"

#include "sim/device_settings_objects.h"
#include "sim/login_server.h"
#include "sim/secure_session_rig.h"
#include "sim/object_server.h"

#include <QtQml>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr uint16_t kNameObject = 148;

std::vector<uint16_t> watchedObjectIds()
{
    // The name object comes first; for each output 0..3 the four offsets move by 32, e.g. output 2
    // adds 585, 586, 595 and 597.
    std::vector<uint16_t> ids{kNameObject, 128, 133, 138, 135, 136, 768, 832, 778, 837, 780, 839, 2080};
    for (uint16_t output = 0; output < 4; ++output)
        for (uint16_t offset : {521, 522, 531, 533})
            ids.push_back(static_cast<uint16_t>(offset + 32 * output));
    return ids;
}

} // namespace

struct DeviceSettingsDevice::State {
    Sim::ObjectServer* server = nullptr; // the monitor's; the monitor outlives the journey
    // Created with the state and attached to the server in attach().
    std::shared_ptr<Sim::DeviceSettingsObjects> objects = std::make_shared<Sim::DeviceSettingsObjects>();
    // Lets the server's hooks append to written while writtenObjects copies it.
    std::mutex mutex;
    std::vector<uint16_t> written;
    // Atomic because the write check reads it without taking the mutex.
    std::atomic<bool> refuseName{false};
};

DeviceSettingsDevice::DeviceSettingsDevice()
    : m_state(std::make_shared<State>())
{
}

DeviceSettingsDevice::~DeviceSettingsDevice() = default;

bool DeviceSettingsDevice::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // A second attach is refused, even to another monitor; the first monitor's hooks stay.
    if (!monitor || m_state->server)
        return false;
    Sim::ObjectServer& server = monitor->objectServer();
    m_state->server = &server;
    m_state->objects->attachTo(server);
    // The hooks hold the state weakly: the server may outlive this element.
    const std::weak_ptr<State> weak = m_state;
    for (uint16_t id : watchedObjectIds()) {
        // Records only the object id, not the bytes, so tests see order and repeats but not
        // values.
        server.setWriteHook(id, [weak](uint16_t object, const std::vector<uint8_t>&) {
            if (const auto state = weak.lock()) {
                const std::lock_guard<std::mutex> lock(state->mutex);
                state->written.push_back(object);
            }
        });
    }
    server.setWriteCheck(kNameObject, [weak](uint16_t, const std::vector<uint8_t>&) -> uint8_t {
        const auto state = weak.lock();
        // Returns the Refusal code while refuseName is set and 0 otherwise, which lets the write
        // through; once the element is gone, name writes pass.
        return state && state->refuseName ? Sim::DeviceSettingsObjects::Refusal : 0;
    });
    return true;
}

bool DeviceSettingsDevice::addUser(QObject* simulatedMonitor, const QString& name, const QString& password, quint32 roles)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor)
        return false;
    monitor->sessionRig().loginServer->addAccount(
        Sim::Account::user(name.toStdString(), roles).withPassword(password.toStdString()));
    return true;
}

int DeviceSettingsDevice::deviceWord(int id) const
{
    if (!m_state->server)
        return -1;
    const auto bytes = m_state->server->value(static_cast<uint16_t>(id));
    // Only a 2-byte value counts as a word; any other size, or no value, gives -1.
    return bytes && bytes->size() == 2 ? Sim::DeviceSettingsObjects::toWord(*bytes) : -1;
}

double DeviceSettingsDevice::deviceSingle(int id) const
{
    if (!m_state->server)
        return std::nan("");
    const auto bytes = m_state->server->value(static_cast<uint16_t>(id));
    // Only a 4-byte value is read as a single-precision float, then widened to double.
    return bytes && bytes->size() == 4 ? static_cast<double>(Sim::DeviceSettingsObjects::toSingle(*bytes)) : std::nan("");
}

bool DeviceSettingsDevice::setDeviceWord(int id, int value)
{
    // The value is cast to 16 bits, so 65536 writes 0 and -1 writes 65535.
    return m_state->server
        && m_state->server->setValue(static_cast<uint16_t>(id),
                                     Sim::DeviceSettingsObjects::word(static_cast<uint16_t>(value)));
}

bool DeviceSettingsDevice::setDeviceSingle(int id, double value)
{
    return m_state->server
        && m_state->server->setValue(static_cast<uint16_t>(id),
                                     Sim::DeviceSettingsObjects::single(static_cast<float>(value)));
}

QString DeviceSettingsDevice::deviceName() const
{
    if (!m_state->server)
        return {};
    const auto bytes = m_state->server->value(kNameObject);
    if (!bytes)
        return {};
    QByteArray text;
    // Stops at the first zero byte and decodes the rest as UTF-8.
    for (uint8_t byte : *bytes) {
        if (byte == 0)
            break;
        text.append(static_cast<char>(byte));
    }
    return QString::fromUtf8(text);
}

void DeviceSettingsDevice::refuseNameWrites(bool refuse) { m_state->refuseName = refuse; }

QVariantList DeviceSettingsDevice::writtenObjects() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    QVariantList ids;
    // Copied under the lock, so the list is consistent even while a hook appends.
    for (uint16_t id : m_state->written)
        ids.append(id);
    return ids;
}

void registerDeviceSettingsTestTypes()
{
    qmlRegisterType<DeviceSettingsDevice>("Kivo.Test", 1, 0, "DeviceSettingsDevice");
}
