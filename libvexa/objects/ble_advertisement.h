#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>
#include <string>

// What a flame monitor tells in the manufacturer data of its Bluetooth LE advertisement. Each
// byte array is one record, little-endian, recognised by its size:
// - 24 bytes: first word (2), flags word (2), device id high part (4), device id low part (2),
//   protocol revision common (2) and specific (2), serial number (10 bytes of Latin-1 text);
// - 6 bytes: device id high part (4), low part (2);
// - 4 bytes: first word (2), flags word (2).
// A device may spread its facts over several records; they are merged in order, each one
// overwriting the fields it carries.
namespace BleAdvertisement {

// The maker's Bluetooth SIG company identifier, under which the records are advertised, and
// the identifier used when a device carries none of its own.
constexpr uint16_t MakerCompanyId = 0x0B7A;
constexpr uint16_t UnassignedCompanyId = 0xFFFF;

// Flags word bits.
constexpr uint16_t InformationFlag = 0x0001;
constexpr uint16_t WarningFlag = 0x0002;
constexpr uint16_t ErrorFlag = 0x0004;
constexpr uint16_t CriticalErrorFlag = 0x0008;
constexpr uint16_t FlameOnFlag = 0x8000;

struct Record {
    uint16_t firstWord = 0;
    uint16_t flags = 0;
    uint32_t deviceIdHigh = 0;
    uint16_t deviceIdLow = 0;
    uint16_t protocolRevisionCommon = 0;
    uint16_t protocolRevisionSpecific = 0;
    std::string serialNumber; // UTF-8 of the Latin-1 text, all ten characters

    // The 64-bit device type code: the 48-bit id, with the flame monitors' division added
    // when its product line is theirs.
    uint64_t deviceId() const;
};

// Merges the byte arrays in order. Nothing when there are none, or when the last one is not
// a record (whatever came before it).
std::optional<Record> decode(const QList<QByteArray>& manufacturerData);

// 3 (-29 dBm or more) to 0 (-70 dBm or less).
int32_t signalQuality(int16_t rssi);

} // namespace BleAdvertisement
