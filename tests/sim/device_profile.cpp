/*
 * Builds the profile of the simulated flame monitor: its identity facts, the object catalogue with
 * byte sizes and read and write role masks, the identify list and the roles each interface grants
 * without a login. catalogue fills the object list through add, which gives every id of a group
 * the same size and masks. Function objects are pushed directly with their function flag set.
 * initialValues turns the profile into the starting bytes of each catalogue object, writing an
 * identity fact only where the object's size matches.
 */
#include "device_profile.h"

#include "little_endian.h"

namespace Sim {

namespace {

using namespace RoleBits;

// Role masks of the object tables.
constexpr uint32_t M5 = ControlSystem | Technician;
constexpr uint32_t M8 = Manufacturer;
constexpr uint32_t M12 = Technician | Manufacturer;
constexpr uint32_t M14 = Operator | M12;
constexpr uint32_t M15 = ControlSystem | M14;
constexpr uint32_t M16 = SecurityUser;
constexpr uint32_t M32 = SecurityAdmin;
constexpr uint32_t M44 = M12 | SecurityAdmin;
constexpr uint32_t M46 = M14 | SecurityAdmin;
constexpr uint32_t M48 = SecurityUser | SecurityAdmin;
// Each mask is named by its numeric value. M14 = Operator 2 + Technician 4 + Manufacturer 8, M44 =
// 12 + SecurityAdmin 32, and M110 = 14 + SafetyExpert 64 + SecurityAdmin 32.
constexpr uint32_t M110 = M14 | SafetyExpert | SecurityAdmin;

// Every id of the list gets the same size and masks with function false, so function objects must
// be pushed separately.
void add(std::vector<ObjectDefinition>& objects, std::initializer_list<uint16_t> ids, uint16_t size, uint32_t read,
         uint32_t write)
{
    for (const uint16_t id : ids)
        objects.push_back({id, size, read, write, false});
}

std::vector<ObjectDefinition> catalogue()
{
    std::vector<ObjectDefinition> o;
    // Identity and communication
    add(o, {0, 10}, 20, M15, M8);
    add(o, {20}, 8, M15, M8);
    add(o, {24}, 10, M15, 0);
    add(o, {29}, 8, M12, 0);
    add(o, {33}, 2, M15, M8);
    add(o, {34, 36}, 4, M15, 0);
    add(o, {38}, 4, M8, M8);
    add(o, {61}, 4, M15, 0);
    add(o, {128}, 2, M15, M8);
    add(o, {129, 130}, 2, M15, 0);
    add(o, {131}, 4, M14, M5);
    add(o, {133, 138}, 2, M14, M12);
    add(o, {135, 136}, 2, M12, M12);
    add(o, {148}, 18, M14, M14);
    add(o, {276}, 4, M15, 0);
    // Outputs: variable outputs 0 to 3, current outputs, output range
    for (uint16_t k = 0; k < 4; ++k) {
        // Each variable output occupies a block of 32 ids. Output k = 2 has base 64, so its
        // objects are 585, 586, 595, 597 and 599.
        const auto base = static_cast<uint16_t>(32 * k);
        add(o, {static_cast<uint16_t>(521 + base), static_cast<uint16_t>(522 + base)}, 2, M14, M12);
        add(o, {static_cast<uint16_t>(531 + base), static_cast<uint16_t>(533 + base)}, 4, M14, M12);
        add(o, {static_cast<uint16_t>(535 + base)}, 2, M14, M12);
    }
    add(o, {768, 832, 840, 848}, 2, M14, M12);
    add(o, {778, 837, 845, 853}, 4, M14, M12);
    add(o, {780, 839, 847, 855}, 2, M14, M12);
    add(o, {2080}, 2, M14, M12);
    // Functions: restart device, save parameters
    o.push_back({1024, 2, M14, M12, true});
    o.push_back({1038, 2, M14, M12, true});
    // Messages
    add(o, {1280, 1284, 1288, 1292}, 8, M14, 0);
    add(o, {1296}, 2, M14, 0);
    add(o, {1297}, 2, M14, M14);
    // Flame monitor state
    add(o, {2048}, 4, M15, 0);
    add(o, {2052, 2054}, 4, M14, 0);
    add(o, {2056}, 2, M15, 0);
    add(o, {2057, 2059}, 4, M14, 0);
    add(o, {2061}, 2, M14, 0);
    add(o, {2062}, 2, M14, M12);
    // Operational time and the lower bound of valid device times
    add(o, {2640, 2646}, 4, M14, 0);
    // Security settings and the logged-in user
    add(o, {6000, 6001}, 2, M46, M32);
    add(o, {6040, 6042, 6044, 6046, 6048}, 4, M110, 0);
    add(o, {6070}, 4, M16, 0);
    add(o, {6072}, 2, M16, 0);
    // Read mask 0 means nobody can read 6075; only SecurityUser may write its 258 bytes.
    add(o, {6075}, 258, 0, M16);
    o.push_back({6204, 2, M16, M16, true});
    add(o, {6500}, 4, M32, M32);
    add(o, {6502}, 2, M32, M32);
    add(o, {6505}, 2, M48, M32);
    add(o, {6506}, 258, M8, M8); // initial password (recovery PUK)
    add(o, {6636}, 4, M48, M32);
    // Functions: start the device's firmware update (its bootloaders), start the Bluetooth
    // LE module's firmware update
    o.push_back({6635, 2, M44, M44, true});
    o.push_back({6646, 2, M44, M44, true});
    return o;
}

// Copies at most size characters and pads the rest with zero bytes, so a longer string is cut.
// Example: "ABC" with size 5 gives 'A' 'B' 'C' 0 0.
std::vector<uint8_t> text(const std::string& value, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    for (size_t i = 0; i < value.size() && i < size; ++i)
        bytes[i] = static_cast<uint8_t>(value[i]);
    return bytes;
}

} // namespace

DeviceProfile DeviceProfile::flameMonitor()
{
    DeviceProfile p;
    p.deviceTypeCode = 0x0011723061116000ull;
    p.manufacturer = "ORVAN";
    p.deviceName = "KIVO Flame Monitor";
    p.serialNumber = "SIM0000042";
    p.bluetoothName = "KIVO SIM 42";
    p.siliconSerial = 0x00A1B2C3D4E5F607ull;
    p.hardwareRevision = 0x0102;
    p.primaryFirmware = 0x01020304;
    p.secondaryFirmware = 0x01020305;
    p.deviceId = 0x00004242;
    p.modbusAddress = 28;
    p.protocolCommon = 0x0101;
    p.protocolSpecific = 0x0100;
    p.deviceStatus = 0x2; // a warning is active
    p.flameStatus = 0x1;  // flame on
    p.setupProgress = 0x4;
    p.safetyTag = 0x5AFE0042;
    p.safetyKernelFirmware = 0x00030201;
    // That is 262861 seconds.
    p.operationalTime = 3 * 86400 + 3661; // 3 days, 1 hour, 1 minute, 1 second
    p.validTimeMinimum = 3600;
    p.objects = catalogue();
    // The list is kept in reply order, which is not id order: 148 comes before 24.
    p.identifyIds = {20, 129, 130, 148, 24, 29, 276, 2052, 2062};
    p.anonymousRoles = {
        {Interface::Usb, Operator | Technician | Usb},
        {Interface::BluetoothPaired, Operator | Technician | Ble},
        {Interface::Modbus, ControlSystem | RoleBits::Modbus},
        {Interface::Bluetooth, 0},
    };
    return p;
}

std::map<uint16_t, std::vector<uint8_t>> DeviceProfile::initialValues() const
{
    std::map<uint16_t, std::vector<uint8_t>> values;
    // Every catalogue object starts as zeros of its own size, so any object not set below reads as
    // zeros.
    for (const auto& object : objects)
        values[object.id] = std::vector<uint8_t>(object.size, 0);
    // Ids missing from the catalogue and byte vectors of the wrong length are ignored. The object
    // keeps its zeros and is never resized.
    auto set = [&](uint16_t id, std::vector<uint8_t> bytes) {
        auto it = values.find(id);
        if (it != values.end() && it->second.size() == bytes.size())
            it->second = std::move(bytes);
    };
    set(0, text(manufacturer, 20));
    set(10, text(deviceName, 20));
    set(20, toLittleEndian(deviceTypeCode, 8));
    set(24, text(serialNumber, 10));
    set(29, toLittleEndian(siliconSerial, 8));
    set(33, toLittleEndian(hardwareRevision, 2));
    set(34, toLittleEndian(primaryFirmware, 4));
    set(36, toLittleEndian(secondaryFirmware, 4));
    set(61, toLittleEndian(deviceId, 4));
    set(128, toLittleEndian(modbusAddress, 2));
    set(129, toLittleEndian(protocolCommon, 2));
    set(130, toLittleEndian(protocolSpecific, 2));
    set(148, text(bluetoothName, 18));
    set(276, toLittleEndian(deviceStatus, 4));
    set(2052, toLittleEndian(flameStatus, 4));
    set(2048, toLittleEndian(safetyTag, 4));
    set(2059, toLittleEndian(safetyKernelFirmware, 4));
    set(2062, toLittleEndian(setupProgress, 2));
    set(2640, toLittleEndian(operationalTime, 4));
    set(2646, toLittleEndian(validTimeMinimum, 4));
    return values;
}

} // namespace Sim
