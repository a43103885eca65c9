/*
 * Turns the manufacturer-data byte arrays of a flame monitor's advertisement into one Record.
 * decode checks the list, then merge reads each array by its size into the same Record, so later
 * arrays overwrite the fields that earlier ones set. Record::deviceId works on the merged result,
 * and signalQuality works on the signal strength alone.
 */
#include "ble_advertisement.h"

#include "link/data_stream.h"
#include "objects/device_type.h"

#include <QString>

namespace BleAdvertisement {

namespace {

constexpr qsizetype FullRecordSize = 24;
constexpr qsizetype IdRecordSize = 6;
constexpr qsizetype FlagsRecordSize = 4;
constexpr qsizetype SerialNumberAt = 14;
constexpr qsizetype SerialNumberSize = 10;

bool isRecord(const QByteArray& bytes)
{
    return bytes.size() == FullRecordSize || bytes.size() == IdRecordSize || bytes.size() == FlagsRecordSize;
}

void merge(Record& record, const QByteArray& bytes)
{
    DataStream stream{std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                static_cast<size_t>(bytes.size()))};
    switch (bytes.size()) {
    case FullRecordSize:
        stream >> record.firstWord >> record.flags >> record.deviceIdHigh >> record.deviceIdLow >>
            record.protocolRevisionCommon >> record.protocolRevisionSpecific;
        // The serial number is not read through the stream; it is taken straight from the fixed
        // bytes 14..23, right after the six words read above.
        record.serialNumber = QString::fromLatin1(bytes.constData() + SerialNumberAt, SerialNumberSize).toStdString();
        break;
    case IdRecordSize:
        stream >> record.deviceIdHigh >> record.deviceIdLow;
        break;
    case FlagsRecordSize:
        stream >> record.firstWord >> record.flags;
        break;
    // An array of any other size leaves the record as it is.
    default:
        break;
    }
}

} // namespace

uint64_t Record::deviceId() const
{
    uint64_t id = (static_cast<uint64_t>(deviceIdHigh) << 16) | deviceIdLow;
    // Example: high 0x72306111 and low 0x6000 give 0x723061116000. Its product line, the top 16 of
    // the 48 bits, is 0x7230, so the division 0x0011 goes into bits 63..48, giving
    // 0x0011723061116000.
    if (Vexa::DeviceType(id).productLine() == Vexa::DeviceType::kFlameMonitorProductLine)
        id |= static_cast<uint64_t>(Vexa::DeviceType::kFlameMonitorDivision) << 48;
    return id;
}

std::optional<Record> decode(const QList<QByteArray>& manufacturerData)
{
    if (manufacturerData.isEmpty() || !isRecord(manufacturerData.last()))
        return std::nullopt;
    Record record;
    for (const QByteArray& bytes : manufacturerData)
        merge(record, bytes);
    return record;
}

int32_t signalQuality(int16_t rssi)
{
    if (rssi >= -29)
        return 3;
    if (rssi >= -66)
        return 2;
    if (rssi >= -69)
        return 1;
    return 0;
}

} // namespace BleAdvertisement
