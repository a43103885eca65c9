#pragma once

// What one simulated flame monitor is: its identity facts, the objects it serves with their
// sizes and role masks, what it answers to an identify request and what each interface may
// do without a login. The object server seeds its store from a profile.
//
// The catalogue is typed here from the device's object tables on its own, not taken from the
// library's data map, so that a misread row shows up as a failing test.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Sim {

// The links a tool can use; each has its own anonymous roles.
enum class Interface : uint8_t { Usb, Bluetooth, BluetoothPaired, Modbus };

// Role bits as the device stores them.
namespace RoleBits {
constexpr uint32_t ControlSystem = 1;
constexpr uint32_t Operator = 2;
constexpr uint32_t Technician = 4;
constexpr uint32_t Manufacturer = 8;
constexpr uint32_t SecurityUser = 16;
constexpr uint32_t SecurityAdmin = 32;
constexpr uint32_t SafetyExpert = 64;
constexpr uint32_t Modbus = 128;
constexpr uint32_t Ble = 256;
constexpr uint32_t Usb = 512;
constexpr uint32_t Developer = 1024;
constexpr uint32_t UpdateSpecialist = 2048;
} // namespace RoleBits

struct ObjectDefinition {
    uint16_t id;
    uint16_t size;
    uint32_t readRoles;  // 0: nobody may read it
    uint32_t writeRoles; // 0: nobody may write it
    bool function = false; // writing 1 starts a device function
};

struct DeviceProfile {
    uint64_t deviceTypeCode = 0;
    std::string manufacturer;
    std::string deviceName;
    std::string serialNumber;
    std::string bluetoothName;
    uint64_t siliconSerial = 0;
    uint16_t hardwareRevision = 0;
    uint32_t primaryFirmware = 0;
    uint32_t secondaryFirmware = 0;
    uint32_t deviceId = 0;
    uint16_t modbusAddress = 0;
    uint16_t protocolCommon = 0;
    uint16_t protocolSpecific = 0;
    uint32_t deviceStatus = 0;
    uint32_t flameStatus = 0;
    uint16_t setupProgress = 0;
    uint32_t safetyTag = 0;
    uint32_t safetyKernelFirmware = 0;
    uint32_t operationalTime = 0;  // seconds the device has been running
    uint32_t validTimeMinimum = 0; // smallest device time that is valid

    std::vector<ObjectDefinition> objects;
    // The objects of an identify reply, in reply order.
    std::vector<uint16_t> identifyIds;
    std::map<Interface, uint32_t> anonymousRoles;

    // A security-certified UV/IR flame monitor with identity, communication, output,
    // function, status and security objects:
    // - identify answers 20, 129, 130, 148, 24, 29, 276, 2052 and 2062;
    // - the role objects 6040 to 6048 (their values come from the object server's roles,
    //   see role_objects.h);
    // - the security settings 6500, 6502, 6505 and 6636; the initial password 6506, which
    //   only the manufacturer may read and write;
    // - function 6646, start of the Bluetooth LE module's firmware update (see
    //   ble_module_update.h for what follows it);
    // - anonymous roles: USB Operator + Technician + USB (518), paired Bluetooth Operator +
    //   Technician + BLE (262), Modbus ControlSystem + Modbus (129), unpaired Bluetooth none.
    static DeviceProfile flameMonitor();

    // The bytes each object starts with: the identity facts little-endian (texts padded with
    // zero bytes), zeros for everything else.
    std::map<uint16_t, std::vector<uint8_t>> initialValues() const;
};

} // namespace Sim
