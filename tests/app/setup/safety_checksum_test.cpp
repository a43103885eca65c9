// The safety checksum of a settings record: pinned values and an outside reference, a Python
// script written from the checksum rules alone that builds the image itself.

#include "setup/setup_utils.h"

#include "objects/device_type.h"
#include "objects/safecom.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>

using SafetyParameters::All;

namespace {

// Runs the reference script with the interpreter and script path given by the build macros, feeds
// `input` on standard input and returns what it printed, read as Latin-1. If the process does not
// start within 30 s the result is empty, so the caller's comparison fails instead of hanging.
QString runReference(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PYTHON), QStringList{QStringLiteral(KIVO_CHECKSUM_REFERENCE_SCRIPT)} + arguments);
    if (!process.waitForStarted(30000))
        return {};
    // Closing the write channel after the input gives the script end of file, so it can finish
    // reading records; without it the wait below would run into its 60 s limit.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A nonzero exit fails the test and carries the script's error output into the failure
    // message.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromLatin1(process.readAllStandardOutput());
}

// Turns a record into the JSON object the script reads, one key per value of the checksum image.
// 32-bit unsigned values go in as qint64 so values above 2^31 stay positive and exact.
QJsonObject toJson(const All& record)
{
    QJsonArray ranges;
    for (const auto& r : record.ranges) {
        QJsonObject range;
        range[QStringLiteral("filterIndexUV")] = r.filterIndexUV;
        range[QStringLiteral("filterIndexIR")] = r.filterIndexIR;
        range[QStringLiteral("uiWeight")] = r.uiWeight;
        range[QStringLiteral("maxGainUV")] = r.maxGainUV;
        range[QStringLiteral("maxGainIR")] = r.maxGainIR;
        range[QStringLiteral("ffdt")] = r.ffdt;
        range[QStringLiteral("switchOnTime")] = r.switchOnTime;
        range[QStringLiteral("switchOnStability")] = r.switchOnStability;
        range[QStringLiteral("intensityThreshold")] = static_cast<qint64>(r.thresholds.intensityThreshold());
        // The stored values at full width: the script takes the device widths itself.
        range[QStringLiteral("intensityHysteresis")] = r.thresholds.storedIntensityHysteresis();
        range[QStringLiteral("blockThreshold")] = r.thresholds.storedBlockThreshold();
        range[QStringLiteral("blockHysteresis")] = r.thresholds.storedBlockHysteresis();
        range[QStringLiteral("pulseRateStartValue")] = static_cast<qint64>(r.pulseRateStartValue);
        range[QStringLiteral("pulseRateEndValue")] = static_cast<qint64>(r.pulseRateEndValue);
        ranges.append(range);
    }
    QJsonArray filters;
    for (const auto& row : record.filters) {
        QJsonArray cells;
        for (const uint8_t cell : row)
            cells.append(cell);
        filters.append(cells);
    }
    QJsonArray gain;
    for (const uint16_t value : record.gainControl)
        gain.append(value);
    QJsonObject object;
    object[QStringLiteral("ranges")] = ranges;
    object[QStringLiteral("maxSingleChannelTime")] = static_cast<qint64>(record.maxSingleChannelTime);
    object[QStringLiteral("errorDisposalConf")] = record.errorDisposalConf;
    object[QStringLiteral("nonVolatileLockout")] = record.nonVolatileLockout;
    object[QStringLiteral("updateEnable")] = record.updateEnable;
    object[QStringLiteral("harmonicTestMode")] = record.harmonicTestMode;
    object[QStringLiteral("filters")] = filters;
    object[QStringLiteral("gainControl")] = gain;
    object[QStringLiteral("safetyTag")] = static_cast<qint64>(record.safetyTag);
    object[QStringLiteral("deviceId")] = QString::number(record.deviceId); // beyond a double's precision
    return object;
}

// Fills every value of the image with a uniform draw over its whole width, so the comparison
// against the script also covers high bits and sign bits. pick's range is inclusive: pick(255) can
// return 255.
All randomRecord(std::mt19937_64& random)
{
    auto pick = [&](uint64_t limit) { return std::uniform_int_distribution<uint64_t>(0, limit)(random); };
    All record;
    for (auto& r : record.ranges) {
        r.filterIndexUV = static_cast<uint8_t>(pick(255));
        r.filterIndexIR = static_cast<uint8_t>(pick(255));
        r.uiWeight = static_cast<uint8_t>(pick(255));
        r.maxGainUV = static_cast<uint8_t>(pick(255));
        r.maxGainIR = static_cast<uint8_t>(pick(255));
        r.ffdt = static_cast<uint16_t>(pick(0xFFFF));
        r.switchOnTime = static_cast<uint16_t>(pick(0xFFFF));
        r.switchOnStability = static_cast<uint8_t>(pick(255));
        r.thresholds.setIntensityThreshold(static_cast<uint32_t>(pick(0xFFFFFFFF)));
        r.thresholds.setIntensityHysteresis(static_cast<uint32_t>(pick(0xFFFFFFFF)));
        r.thresholds.setBlockThreshold(static_cast<uint32_t>(pick(0xFFFFFFFF)));
        // The cast to int32_t makes about half the draws negative, e.g. 0xFFFFFFFE becomes -2.
        r.thresholds.setBlockHysteresis(static_cast<int32_t>(pick(0xFFFFFFFF)));
        r.pulseRateStartValue = static_cast<uint32_t>(pick(0xFFFFFFFF));
        r.pulseRateEndValue = static_cast<uint32_t>(pick(0xFFFFFFFF));
    }
    record.maxSingleChannelTime = static_cast<uint32_t>(pick(0xFFFFFFFF));
    record.errorDisposalConf = static_cast<uint8_t>(pick(255));
    record.nonVolatileLockout = static_cast<uint8_t>(pick(255));
    record.updateEnable = static_cast<uint8_t>(pick(255));
    record.harmonicTestMode = static_cast<uint8_t>(pick(255));
    for (auto& row : record.filters)
        for (auto& cell : row)
            cell = static_cast<uint8_t>(pick(255));
    for (auto& value : record.gainControl)
        value = static_cast<uint16_t>(pick(0xFFFF));
    record.safetyTag = static_cast<uint32_t>(pick(0xFFFFFFFF));
    // ~uint64_t{0} is the largest 64-bit value, so the device id spans all 64 bits, more than a
    // JSON double holds exactly.
    record.deviceId = pick(~uint64_t{0});
    return record;
}

} // namespace

// Pins two values and checks that the script and the program both give them: the CRC of the
// nine-byte check string and the checksum of a default record.
TEST(SafetyChecksumTest, PinnedValuesAgreeWithTheReference)
{
    EXPECT_EQ(runReference({QStringLiteral("--text"), QStringLiteral("123456789")}).trimmed(),
              QStringLiteral("9915A7C2"));
    // One record per line, in compact form, ending with a newline: the same framing the random
    // test sends 300 times in one run.
    const QByteArray defaultRecord = QJsonDocument(toJson(All())).toJson(QJsonDocument::Compact) + '\n';
    EXPECT_EQ(runReference({}, defaultRecord).trimmed(), QStringLiteral("0C06C00A"));

    // The same two values from the program: the codec's CRC over the check string, and the
    // record's checksum.
    const char check[] = "123456789";
    // Length 9 leaves out the string's terminating zero.
    EXPECT_EQ(safecom_Crc32Block(reinterpret_cast<const uint8_t*>(check), 9), 0x9915A7C2u);
    EXPECT_EQ(SetupUtils::safetyParameterChecksum(All()), 0x0C06C00Au);
}

TEST(SafetyChecksumTest, RandomRecordsAgreeWithTheReference)
{
    // A fixed seed makes every run send the same 300 records, so a failing record number can be
    // reproduced.
    std::mt19937_64 random(0xC4EC5);
    QByteArray input;
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        const All record = randomRecord(random);
        input += QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact) + '\n';
        // Formatted as the script prints: eight upper-case hex digits, zero-padded, e.g.
        // 0x0C06C00A gives "0C06C00A".
        expected << QStringLiteral("%1").arg(SetupUtils::safetyParameterChecksum(record), 8, 16, QLatin1Char('0')).toUpper();
    }
    // SkipEmptyParts drops the empty piece after the last newline, so the count is one line per
    // record.
    const QStringList got = runReference({}, input).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // ASSERT stops on a count mismatch before got[i] could index past the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "record " << i;
}

// Checks that one change in each part of the image moves the checksum, and that values outside the
// image do not.
TEST(SafetyChecksumTest, EveryImageByteCounts)
{
    const All base;
    const auto baseImage = SetupUtils::safetyParameterImage(base);
    ASSERT_TRUE(baseImage.has_value());
    ASSERT_EQ(baseImage->size(), SetupUtils::ChecksumImageSize);
    const uint32_t baseChecksum = SetupUtils::safetyParameterChecksum(base);
    // The same record checksummed twice gives the same value, so a difference below comes only
    // from the change.
    EXPECT_EQ(SetupUtils::safetyParameterChecksum(base), baseChecksum);

    // One value in each part of the image.
    const std::function<void(All&)> changes[] = {
        [](All& a) { a.ranges[0].filterIndexUV = 1; },
        [](All& a) { a.ranges[3].pulseRateEndValue = 1; },
        [](All& a) { a.ranges[2].thresholds.setBlockHysteresis(-1); },
        [](All& a) { a.updateEnable = 0x33; },
        [](All& a) { a.filters[9][15] = 1; },
        [](All& a) { a.gainControl[0] = 1; },
        [](All& a) { a.deviceId = uint64_t{1} << 63; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        // Each change starts from a fresh copy of the default record, so exactly one value differs
        // from base.
        All changed = base;
        changes[i](changed);
        EXPECT_NE(SetupUtils::safetyParameterChecksum(changed), baseChecksum) << "change " << i;
    }

    // Values the image does not hold leave it alone.
    All outside = base;
    outside.modbusAddress = 1;
    outside.loadedParts = 255;
    outside.protocolRevision = 7;
    EXPECT_EQ(SetupUtils::safetyParameterChecksum(outside), baseChecksum);
}

TEST(SafetyChecksumTest, Text)
{
    // Four bytes from the most significant, each as two upper-case hex digits joined by dashes;
    // leading zero bytes are kept, as in 00-00-00-0A.
    EXPECT_EQ(SetupUtils::checksumText(0xABCDEF01u), QStringLiteral("AB-CD-EF-01"));
    EXPECT_EQ(SetupUtils::checksumText(0x0000000Au), QStringLiteral("00-00-00-0A"));
    EXPECT_EQ(SetupUtils::checksumText(std::nullopt), QStringLiteral("?\?-?\?-?\?-?\?"));
}

// The checksum a device computes counts only the ranges it has: a range it lacks enters as 27
// zero bytes, whatever the record holds there (the simulated device's behaviour, written down
// in sim/safety_checksum_object.h). The written checksum follows it both by the device type
// and by the ranges a read brought (a record read from a device holds only its ranges).
TEST(SafetyChecksumTest, OnlyTheRangesTheDeviceHasCount)
{
    // A device type together with the number of ranges that type reports.
    struct Case {
        const char* name;
        uint64_t deviceType;
        int ranges;
    };
    const Case cases[] = {
        {"four ranges", 0x0011723061112000ull, 4},
        {"two ranges (function class 5)", 0x0011723051112000ull, 2},
    };
    // Bytes per range in the image; the ranges lie first, in order, so range r occupies bytes 27*r
    // up to 27*(r+1).
    constexpr size_t rangeBytes = 27;
    All record;
    // Ranges A and D differ from the defaults, so zeroing D changes the image: for the two-range
    // type the device's checksum then differs from the whole record's.
    record.ranges[0].ffdt = 250;
    record.ranges[3].ffdt = 300;
    const auto hex = [](uint32_t crc) { return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the case table: if the device type reported another range count, every
        // expectation below would test the wrong split between counted and zeroed ranges.
        ASSERT_EQ(FlameMonitor::DeviceType(c.deviceType).numberOfRanges(), c.ranges);
        // Gives the checksum of the record marked as read from a device with c.ranges ranges:
        // loadedParts holds those ranges' part bits and nothing else.
        const auto asRead = [&c](All read) {
            read.loadedParts = 0;
            for (int r = 0; r < c.ranges; ++r)
                read.loadedParts |= SafetyParameters::rangePart(r);
            return SetupUtils::safetyParameterChecksumAsRead(read);
        };

        auto image = SetupUtils::safetyParameterImage(record);
        ASSERT_TRUE(image.has_value());
        // Zeroes every range the device lacks: for two ranges bytes 54 to 107, for four ranges
        // nothing, since both ends are then 108.
        std::fill(image->begin() + static_cast<std::ptrdiff_t>(rangeBytes * static_cast<size_t>(c.ranges)),
                  image->begin() + static_cast<std::ptrdiff_t>(rangeBytes * SafetyParameters::RangeCount), uint8_t{0});
        // The script gets the adjusted image directly as hex, so the expected value does not
        // depend on the program's own zeroing.
        const QString expected = runReference({QStringLiteral("--hex"), QString::fromLatin1(QByteArray(
                                                   reinterpret_cast<const char*>(image->data()),
                                                   static_cast<qsizetype>(image->size())).toHex())})
                                     .trimmed()
                                     .toUpper();
        // The checksum by device type must equal the script's over the zeroed image, and also the
        // checksum taken from the loaded parts.
        const uint32_t byType = SetupUtils::safetyParameterChecksum(record, c.deviceType);
        EXPECT_EQ(hex(byType), expected);
        EXPECT_EQ(asRead(record), byType);
        // With all four ranges it is the checksum of the whole record.
        EXPECT_EQ(byType == SetupUtils::safetyParameterChecksum(record), c.ranges == SafetyParameters::RangeCount);

        // A change in a range the device has counts; one in a range it lacks does not.
        for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
            All other = record;
            other.ranges[static_cast<size_t>(r)].ffdt = 1;
            other.ranges[static_cast<size_t>(r)].filterIndexUV = 9;
            const bool counts = r < c.ranges;
            EXPECT_EQ(SetupUtils::safetyParameterChecksum(other, c.deviceType) != byType, counts) << "range " << r;
            EXPECT_EQ(asRead(other) != byType, counts) << "range " << r << ", as read";
        }
    }
}
