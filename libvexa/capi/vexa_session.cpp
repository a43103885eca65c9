// Sessions: vexa_connect, vexa_connectToFirstUsbDevice, vexa_connectToModbusDevice,
// vexa_disconnect, the identity queries, vexa_libVersion and the last-error getters.

#include "capi/vexa.h"

#include "capi/c_entry.h"
#include "capi/session_state.h"
#include "link/connection_modbus_rtu.h"
#include "link/data_stream.h"

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;

namespace {

constexpr uint16_t DeviceTypeObject = 20;
constexpr uint16_t DeviceStatusObject = 276;
constexpr const char* LibraryVersion = "01.00Z0000";

// A new session in the slot (the old one logged out and released), its link opened to the
// connection.
bool connectSlot(uint32_t slot, std::shared_ptr<Vexa::Connection> connection)
{
    Vexa::Capi::Session& session =
        SessionState::process().replaceSession(slot, Vexa::Capi::createSession());
    if (!session.client().init(std::move(connection)).ok())
        return false;
    SafetyMaster::initModules();
    return true;
}

// The first bytes of an identification object, little-endian; 0 when the device does not
// answer or the object is missing or too short.
template <typename Value>
Value identified(uint32_t slot, uint16_t id)
{
    const Vexa::Capi::Session* session = SessionState::process().session(slot);
    if (!session)
        return 0;
    const Vexa::NetworkObjectList objects = session->client().identifyDevice();
    if (!objects.has(id))
        return 0;
    DataStream stream(objects.get(id)->data());
    Value value = 0;
    stream >> value;
    return stream.isReadOk() ? value : 0;
}

} // namespace

extern "C" {

uint8_t vexa_connect(uint32_t slot, uint32_t index)
{
    return guarded("vexa_connect", uint8_t{0}, [&]() -> uint8_t {
        const auto& found = SessionState::process().scannedConnections();
        if (slot >= Vexa::Capi::SlotCount || index >= found.size())
            return 0;
        // The connection stays in the list as well.
        return connectSlot(slot, found[index]) ? 1 : 0;
    });
}

uint8_t vexa_connectToFirstUsbDevice(uint32_t slot)
{
    return guarded("vexa_connectToFirstUsbDevice", uint8_t{0}, [&]() -> uint8_t {
        if (slot >= Vexa::Capi::SlotCount)
            return 0;
        // A scanner of its own: the scan list and the active scanner stay as they are.
        const auto scanner = InterfaceScanner::createUSB();
        if (!scanner->scanStart())
            return 0;
        auto connection = scanner->scanNext();
        if (!connection)
            return 0;
        if (!connectSlot(slot, std::move(connection)))
            return 0;
        scanner->scanStop();
        return 1;
    });
}

uint8_t vexa_connectToModbusDevice(uint32_t slot, uint8_t port, uint8_t slaveAddress)
{
    return guarded("vexa_connectToModbusDevice", uint8_t{0}, [&]() -> uint8_t {
        if (slot >= Vexa::Capi::SlotCount)
            return 0;
        return connectSlot(slot, std::make_shared<Vexa::ConnectionModbusRTU>(port, slaveAddress)) ? 1 : 0;
    });
}

void vexa_disconnect(uint32_t slot)
{
    Vexa::Capi::guardedVoid("vexa_disconnect", [&] { SessionState::process().emptySlot(slot); });
}

uint64_t vexa_connectedDeviceType(uint32_t slot)
{
    return guarded("vexa_connectedDeviceType", uint64_t{0},
                   [&] { return identified<uint64_t>(slot, DeviceTypeObject); });
}

uint32_t vexa_connectedDeviceStatus(uint32_t slot)
{
    return guarded("vexa_connectedDeviceStatus", uint32_t{0},
                   [&] { return identified<uint32_t>(slot, DeviceStatusObject); });
}

const char* vexa_libVersion(void)
{
    return LibraryVersion;
}

uint8_t vexa_lastTavoError(uint32_t slot)
{
    return guarded("vexa_lastTavoError", uint8_t{0}, [&]() -> uint8_t {
        const Vexa::Capi::Session* session = SessionState::process().session(slot);
        return session ? static_cast<uint8_t>(session->client().lastError().tavoCode & 0xFF) : 0;
    });
}

uint8_t vexa_lastSafetyError(uint32_t slot)
{
    return guarded("vexa_lastSafetyError", SafetyMaster::NoSafetyError, [&]() -> uint8_t {
        const Vexa::Capi::Session* session = SessionState::process().session(slot);
        return session ? session->master->lastErrorCode() : SafetyMaster::NoSafetyError;
    });
}

uint8_t vexa_lastGatewayError(uint32_t slot, uint8_t index)
{
    return guarded("vexa_lastGatewayError", uint8_t{0}, [&]() -> uint8_t {
        const Vexa::Capi::Session* session = SessionState::process().session(slot);
        if (!session || index > 1)
            return 0;
        return session->master->lastGatewayError(index);
    });
}

} // extern "C"
