/*
 * Builds the little-endian manufacturer-data records a simulated flame monitor advertises and
 * wraps them in a Qt Bluetooth LE device record. put16 and put32 append bytes low first, idHigh
 * and idLow split the device type code, and the record builders chain them in field order.
 */
#include "ble_advertiser.h"

#include "objects/ble_advertisement.h"

namespace Sim::BleAdvertiser {

namespace {

// Low byte first: 0x1234 appends 0x34, then 0x12.
void put16(QByteArray& bytes, uint16_t value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

void put32(QByteArray& bytes, uint32_t value)
{
    put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    put16(bytes, static_cast<uint16_t>(value >> 16));
}

// Bits 16 to 47 of the code; the cast drops anything above bit 47.
uint32_t idHigh(uint64_t code)
{
    return static_cast<uint32_t>(code >> 16);
}

uint16_t idLow(uint64_t code)
{
    return static_cast<uint16_t>(code & 0xFFFF);
}

} // namespace

uint16_t flagsOf(const DeviceProfile& profile)
{
    // Keeps only device status bits 0..3 and moves flame bit 0 to bit 15; for example, status 0x13
    // with flame 1 gives 0x8003.
    auto flags = static_cast<uint16_t>(profile.deviceStatus & 0xF);
    if ((profile.flameStatus & 1) != 0)
        flags |= 0x8000;
    return flags;
}

QByteArray fullRecord(const DeviceProfile& profile, uint16_t firstWord)
{
    QByteArray record;
    put16(record, firstWord);
    put16(record, flagsOf(profile));
    put32(record, idHigh(profile.deviceTypeCode));
    put16(record, idLow(profile.deviceTypeCode));
    put16(record, profile.protocolCommon);
    put16(record, profile.protocolSpecific);
    // The serial is cut to 10 bytes and then zero-padded, so the record is always 2+2+4+2+2+2+10 =
    // 24 bytes.
    QByteArray serial = QByteArray::fromStdString(profile.serialNumber).left(10);
    serial.append(QByteArray(10 - serial.size(), '\0'));
    record.append(serial);
    return record;
}

QByteArray idRecord(uint64_t deviceTypeCode)
{
    QByteArray record;
    put32(record, idHigh(deviceTypeCode));
    put16(record, idLow(deviceTypeCode));
    return record;
}

QByteArray flagsRecord(uint16_t flags, uint16_t firstWord)
{
    QByteArray record;
    put16(record, firstWord);
    put16(record, flags);
    return record;
}

QBluetoothDeviceInfo device(const QBluetoothAddress& address, const QString& name, int16_t rssi,
                            const std::vector<QByteArray>& records)
{
    // Uses the maker's company identifier.
    return device(address, name, rssi, records, BleAdvertisement::MakerCompanyId);
}

QBluetoothDeviceInfo device(const QBluetoothAddress& address, const QString& name, int16_t rssi,
                            const std::vector<QByteArray>& records, uint16_t companyId)
{
    QBluetoothDeviceInfo info(address, name, 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(rssi);
    // Set in reverse because Qt lists one company's data newest first, so the first record given
    // ends up listed first.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        info.setManufacturerData(companyId, *record);
    return info;
}

} // namespace Sim::BleAdvertiser
