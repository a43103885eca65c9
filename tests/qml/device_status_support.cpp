/*
 * Gives QML tests message-count models built from plain lists, and a StatusDevice that writes a
 * simulated monitor's status objects directly, attaches a safety gateway that counts reads,
 * refuses writes and expires the session. MessageCounts owns each model it built for its own
 * lifetime, while QML only borrows them. setMessages keeps a class's message mask and that class's
 * bit in the device state in step.
 */
#include "device_status_support.h"

#include "simulated_monitor.h"

#include "shell/models/message_count_list_model.h"

#include "objects/device_type.h"
#include "objects/safety_data_map.h"
#include "sim/device_state_objects.h"
#include "sim/object_server.h"
#include "sim/safety_gateway_device.h"
#include "sim/secure_session_rig.h"

#include <QQmlEngine>
#include <QtQml>

MessageCounts::MessageCounts() = default;
MessageCounts::~MessageCounts() = default;

MessageCountListModel* MessageCounts::fill(const QVariantList& numbersAndCounts)
{
    auto model = std::make_unique<MessageCountListModel>();
    // C++ ownership keeps QML's garbage collector from deleting a model that m_models owns.
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    for (const QVariant& pair : numbersAndCounts) {
        const QVariantList entry = pair.toList();
        // Any entry that is not a pair rejects the whole list: the partly filled model is dropped
        // and null is returned.
        if (entry.size() != 2)
            return nullptr;
        model->addMessage(static_cast<uint16_t>(entry[0].toUInt()), entry[1].toUInt());
    }
    // Kept until MessageCounts is destroyed, so the returned pointer stays valid that long.
    m_models.push_back(std::move(model));
    return m_models.back().get();
}

StatusDevice::StatusDevice() = default;
StatusDevice::~StatusDevice() = default;

bool StatusDevice::attachSafety(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // One gateway per StatusDevice; a second attach returns false.
    if (!monitor || m_gateway)
        return false;
    m_gateway = std::make_shared<Sim::SafetyGatewayDevice>();
    m_gateway->attachTo(*monitor->sessionRig().objectServer);
    return true;
}

bool StatusDevice::setObject(QObject* simulatedMonitor, int id, const QString& type, double value)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || id < 0 || id > 0xFFFF)
        return false;
    using Objects = Sim::DeviceStateObjects;
    std::vector<uint8_t> bytes;
    // The type text picks the encoding: ("f32", 1.5) stores the float 1.5, while ("u16", 70000) is
    // cast to 16 bits and stores 4464.
    if (type == QLatin1String("u16"))
        bytes = Objects::u16(static_cast<uint16_t>(value));
    else if (type == QLatin1String("u32"))
        bytes = Objects::u32(static_cast<uint32_t>(value));
    else if (type == QLatin1String("f32"))
        bytes = Objects::f32(static_cast<float>(value));
    else
        return false;
    return monitor->objectServer().setValue(static_cast<uint16_t>(id), std::move(bytes));
}

bool StatusDevice::setMessages(QObject* simulatedMonitor, int messageClass, const QVariantList& bits)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || messageClass < 0 || messageClass > 3)
        return false;
    uint64_t mask = 0;
    for (const QVariant& bit : bits) {
        const int index = bit.toInt();
        if (index < 0 || index > 63)
            return false;
        // E.g. bits [0, 3] give mask 9; one index outside 0..63 rejects the call before anything
        // is written.
        mask |= uint64_t{1} << index;
    }
    // The device state's low four bits tell which classes have messages, as a device keeps them.
    constexpr uint16_t kFirstMessageObject = 1280;
    // The state must be a 4-byte little-endian value; bytes 05 00 00 00 give flags 5.
    constexpr uint16_t kDeviceState = 276;
    Sim::ObjectServer& server = monitor->objectServer();
    const auto state = server.value(kDeviceState);
    if (!state || state->size() != 4)
        return false;
    uint32_t flags = 0;
    for (size_t i = 0; i < 4; ++i)
        flags |= static_cast<uint32_t>((*state)[i]) << (8 * i);
    const uint32_t classBit = uint32_t{1} << messageClass;
    // A nonempty mask sets the class bit and an empty list clears it; class 1 with flags 5 and
    // bits given gives 7.
    flags = mask != 0 ? (flags | classBit) : (flags & ~classBit);
    // Each class has its own mask object, four ids apart (class 2 writes 1288). The mask is
    // written first, and if that fails the state is left unchanged.
    return server.setValue(static_cast<uint16_t>(kFirstMessageObject + 4 * messageClass), Sim::DeviceStateObjects::u64(mask))
        && server.setValue(kDeviceState, Sim::DeviceStateObjects::u32(flags));
}

int StatusDevice::rangeReads(int range) const
{
    if (!m_gateway || range < 0 || range > 3)
        return -1;
    SafetyDataMap map;
    // Counts the gateway's reads covering the address that SafetyDataMap gives that range's FFDT
    // parameter.
    map.setRange(static_cast<FlameMonitor::Range>(range));
    return static_cast<int>(m_gateway->readsCovering(map.id(SafetyParamId::FFDT).address));
}

double StatusDevice::objectValue(QObject* simulatedMonitor, int id) const
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || id < 0 || id > 0xFFFF)
        return -1;
    const auto bytes = monitor->objectServer().value(static_cast<uint16_t>(id));
    // Only values of 1 to 4 bytes are read, as unsigned little-endian; anything else gives -1.
    if (!bytes || bytes->empty() || bytes->size() > 4)
        return -1;
    uint32_t value = 0;
    // E.g. bytes 34 12 give 4660.
    for (size_t i = 0; i < bytes->size(); ++i)
        value |= static_cast<uint32_t>((*bytes)[i]) << (8 * i);
    return value;
}

bool StatusDevice::refuseWrites(QObject* simulatedMonitor, int id)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || id < 0 || id > 0xFFFF)
        return false;
    // Exception code 3: the object may not be written in this state.
    monitor->objectServer().setWriteCheck(static_cast<uint16_t>(id), [](uint16_t, const std::vector<uint8_t>&) -> uint8_t { return 3; });
    return true;
}

bool StatusDevice::expireSession(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor)
        return false;
    monitor->sessionRig().expireSession();
    return true;
}

void registerDeviceStatusTestTypes()
{
    qmlRegisterType<MessageCounts>("Kivo.Test", 1, 0, "MessageCounts");
    qmlRegisterType<StatusDevice>("Kivo.Test", 1, 0, "StatusDevice");
}
