#pragma once

// The facts about the connected flame monitor that the program gathers while it connects,
// and the reader that takes them from the device's objects.

#include "shell/values/device_clock.h"
#include "shell/values/time.h"

#include "objects/network_object.h"
#include "objects/user_roles.h"

#include <QMetaType>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vexa {
class TavoClient;
class TavoService;
} // namespace Vexa

// The roles of a session at one moment: what the logged-in user (or nobody) holds now and what
// each link grants without a login. The connection worker's login, logout and role signals
// carry the words they were computed from, so that no receiver reads the worker's facts while
// a later job may write them.
struct SessionRoles {
    UserManagement::Roles activeRoles;
    uint32_t anonymousModbusRoles = 0;
    uint32_t anonymousUsbRoles = 0;
    uint32_t anonymousBleRoles = 0;
    uint32_t anonymousPairedBleRoles = 0;

    bool operator==(const SessionRoles&) const = default;
};

// A plain record, copied whole. Numbers that could not be read are 0, texts empty.
struct ConnectedDeviceInfo {
    uint64_t deviceType = 0;
    uint16_t protocolRevisionCommon = 0;
    uint16_t protocolRevisionSpecific = 0;
    std::string bleName;
    // The device's model name from the interface scan (the connection's information).
    std::string deviceName;
    std::string serialNumber;
    uint32_t safetyTag = 0;
    // Hexadecimal text.
    std::string siliconSerialNumber;
    uint32_t primaryFirmwareRevision = 0;
    uint32_t secondaryFirmwareRevision = 0;
    uint32_t safetyKernelFirmwareVersion = 0;
    DeviceClock deviceClock;
    // Id of the matching stored device file, else a new UUID.
    std::string deviceId;
    uint16_t setupProgress = 0;
    bool isNewDevice = false;
    UserManagement::Roles activeRoles;
    uint32_t anonymousModbusRoles = 0;
    uint32_t anonymousUsbRoles = 0;
    uint32_t anonymousBleRoles = 0;
    uint32_t anonymousPairedBleRoles = 0;

    // The role fields as one value.
    SessionRoles sessionRoles() const
    {
        return SessionRoles{activeRoles, anonymousModbusRoles, anonymousUsbRoles, anonymousBleRoles, anonymousPairedBleRoles};
    }

    bool operator==(const ConnectedDeviceInfo&) const = default;
};

Q_DECLARE_METATYPE(SessionRoles)

// Reads the device-read fields of ConnectedDeviceInfo through the object-access client of a
// connection, or through its request queue when the session has one (then from a thread other
// than the queue's). The device name, the device id and isNewDevice are the caller's.
class DeviceFactsReader {
public:
    // Object ids, in the order they are requested.
    static constexpr std::array<uint16_t, 6> kIdentificationIds{20, 129, 130, 148, 29, 276};
    static constexpr std::array<uint16_t, 7> kFactIds{24, 34, 36, 2059, 2048, 2640, 2646};
    static constexpr std::array<uint16_t, 5> kRoleIds{6040, 6042, 6044, 6046, 6048};
    static constexpr uint16_t kSetupProgressId = 2062;
    // Setup progress of a device that does not report it.
    static constexpr uint16_t kSetupProgressNotReported = 4;

    using Clock = std::function<Time::Point()>;

    explicit DeviceFactsReader(std::shared_ptr<Vexa::TavoClient> client,
                               std::shared_ptr<Vexa::TavoService> service = nullptr, Clock clock = Time::now);

    // The device's identification objects, always straight from the client (no login
    // needed). When the device names none, the identification ids are read one by one
    // instead; the outcome of that read is not checked: what failed stays 0.
    Vexa::NetworkObjectList identify() const;
    // Reads the remaining facts and fills every device-read field except the roles from them
    // and from the identification objects. False, info unchanged, when they cannot be read.
    bool readFacts(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& identification) const;
    // Reads the role objects into the role fields. False, role fields unchanged, when they
    // cannot be read (an anonymous session may not).
    bool readRoles(ConnectedDeviceInfo& info) const;
    // identify, readFacts and readRoles in this order; false as soon as one fails.
    bool read(ConnectedDeviceInfo& info) const;

    // The decoding steps, on objects already read.
    static void applyIdentification(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& identification);
    static void applyFacts(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& facts, int64_t nowSeconds);
    static void applyRoles(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& roles);

private:
    template <size_t N>
    Vexa::NetworkObjectList objects(const std::array<uint16_t, N>& ids) const;
    bool readObjects(const Vexa::NetworkObjectList& objects) const;

    std::shared_ptr<Vexa::TavoClient> m_client;
    std::shared_ptr<Vexa::TavoService> m_service;
    Clock m_clock;
};
