#pragma once

// What a simulated flame monitor advertises over Bluetooth LE, encoded here from the
// advertisement's record layout (little-endian) on its own:
// - full record, 24 bytes: first word, flags word, device id high part (4 bytes), device id low
//   part (2), protocol revision common (2) and specific (2), serial number (10 bytes, Latin-1,
//   cut or filled with zero bytes);
// - id record, 6 bytes: device id high part, low part;
// - flags record, 4 bytes: first word, flags word.
// The device id is the device type code without its division: bits 16 to 47 are the high
// part, bits 0 to 15 the low part. The flags word carries the device status bits 0 to 3
// (information, warning, error, critical error) and, in bit 15, the flame status bit 0.
//
// The records go under the maker's company identifier unless a test names another.

#include "sim/device_profile.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Sim::BleAdvertiser {

uint16_t flagsOf(const DeviceProfile& profile);
QByteArray fullRecord(const DeviceProfile& profile, uint16_t firstWord = 0);
QByteArray idRecord(uint64_t deviceTypeCode);
QByteArray flagsRecord(uint16_t flags, uint16_t firstWord = 0);

// A Bluetooth LE device record with the manufacturer data, which Qt lists in the order given
// (it lists the byte arrays of one company identifier newest first, so they go in backwards).
QBluetoothDeviceInfo device(const QBluetoothAddress& address, const QString& name, int16_t rssi,
                            const std::vector<QByteArray>& records);
QBluetoothDeviceInfo device(const QBluetoothAddress& address, const QString& name, int16_t rssi,
                            const std::vector<QByteArray>& records, uint16_t companyId);

} // namespace Sim::BleAdvertiser
