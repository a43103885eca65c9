// Safety parameters and their addressing: ids, sections, ranges, the filter table, base
// addresses and the text forms of every data type.

#include "objects/safety_data_map.h"
#include "objects/safety_parameter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

using Bytes = std::vector<uint8_t>;
using Range = FlameMonitor::Range;
using Section = SafetyDataMap::Section;
using Id = SafetyParameter::Id;

namespace {

// Builds a map for one section and range. The tests also pass numbers outside both enums through
// it.
SafetyDataMap mapFor(Section section, Range range = Range::A)
{
    SafetyDataMap map;
    map.setSection(section);
    map.setRange(range);
    return map;
}

// Fails the test unless setData takes the bytes, which happens only when their count equals the
// id's size. The result then reports hasData.
SafetyParameter withBytes(Id id, Bytes bytes)
{
    SafetyParameter parameter(id);
    EXPECT_TRUE(parameter.setData(bytes));
    return parameter;
}

} // namespace

TEST(SafetyDataMap, AddressesFollowSectionRangeAndIndependence)
{
    EXPECT_EQ(SafetyDataMap().section(), Section::Section1);
    EXPECT_EQ(SafetyDataMap().range(), Range::A);

    struct Row {
        Section section;
        Range range;
        SafetyParamId param;
        Id expected;
    };
    // Each expected id is an address and size pair. A section or range outside the enums still
    // yields an address, and an unnamed parameter number keeps an address but gets size 0.
    const Row rows[] = {
        {Section::Section0, Range::B, SafetyParamId::IntensityThreshold, {156, 4}},
        {Section::Section1, Range::B, SafetyParamId::IntensityThreshold, {5155, 4}},
        {Section::Section0, Range::D, SafetyParamId::FFDT, {473, 2}},
        {Section::Section1, Range::C, SafetyParamId::PulseRateEndValue, {5451, 4}},
        {Section::Section0, Range::C, SafetyParamId::ResetSwitchCounter, {711, 1}},
        {Section::Section1, Range::D, SafetyParamId::ResetSwitchCounter, {5710, 1}},
        {Section::Section0, Range::D, SafetyParamId::GainBlockingTime, {955, 2}},
        {Section::Section1, Range::B, SafetyParamId::GainBlockingTime, {5954, 2}},
        {static_cast<Section>(7), Range::B, SafetyParamId::FilterUV, {159, 1}},
        {Section::Section0, static_cast<Range>(9), SafetyParamId::FilterIR, {6, 1}},
        {Section::Section0, Range::A, static_cast<SafetyParamId>(8), {9, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.param));
        EXPECT_EQ(mapFor(row.section, row.range).id(row.param), row.expected);
    }

    EXPECT_EQ(mapFor(Section::Section0).id(CommonParamId::DeviceId), (Id{10008, 8}));
    EXPECT_EQ(mapFor(Section::Section1).id(CommonParamId::DeviceId), (Id{11008, 8}));
    // Section 3 is no known section. It yields the Section0 address 10016, not the Section1
    // address 11016.
    EXPECT_EQ(mapFor(static_cast<Section>(3)).id(CommonParamId::FirmwareVersion), (Id{10016, 4}));
    // An unnamed common id still gets address 10002, but its size is 0.
    EXPECT_EQ(mapFor(Section::Section0).id(static_cast<CommonParamId>(2)), (Id{10002, 0}));
    // Filter table cells: row 2, column 5.
    EXPECT_EQ(mapFor(Section::Section0).id(2, 5), (Id{794, 1}));
    // Filter cells also move with section and range.
    EXPECT_EQ(mapFor(Section::Section1, Range::D).id(9, 15), (Id{5915, 1}));
}

TEST(SafetyDataMap, RangeIndependenceAndBaseAddresses)
{
    for (int id = 0; id < 1000; ++id) {
        // Among ids 0 to 999, only 710, 731, 735 to 739 and the even ids 916 to 954 are range
        // independent; each other id must report false.
        const bool expected = id == 710 || id == 731 || (id >= 735 && id <= 739) || (id >= 916 && id <= 954 && id % 2 == 0);
        EXPECT_EQ(SafetyDataMap::isRangeIndependent(static_cast<SafetyParamId>(id)), expected) << id;
    }
    struct Row {
        uint16_t address;
        uint16_t base;
    };
    // Each pair is an address and its expected base. Address 0 is the one that yields 0xFFFF.
    const Row rows[] = {{156, 0}, {5155, 0}, {711, 710}, {10000, 5000}, {5465, 0}, {466, 0},
                        {5000, 0}, {0, 0xFFFF}, {1, 0}, {310, 154}, {5464, 154}, {710, 244}};
    for (const auto& row : rows)
        EXPECT_EQ(SafetyDataMap::baseAddress(row.address), row.base) << row.address;
}

TEST(SafetyDataMap, NamesSizesAndTypes)
{
    EXPECT_EQ(SafetyDataMap::name(SafetyParamId::BlockIntensityHysteresis), "BlockIntensityHysteresis");
    EXPECT_EQ(SafetyDataMap::name(SafetyParamId::GainUndersteerRecheckADLevel2), "GainUndersteerRecheckADLevel2");
    EXPECT_EQ(SafetyDataMap::name(CommonParamId::ProtocolRevision), "ProtocolRevision");
    // Numbers with no parameter give an empty name rather than failing.
    EXPECT_EQ(SafetyDataMap::name(static_cast<SafetyParamId>(1)), "");
    EXPECT_EQ(SafetyDataMap::name(static_cast<CommonParamId>(20)), "");
    // Every named parameter has a size; all gain-control values are two bytes.
    const SafetyDataMap map = mapFor(Section::Section0);
    // The even ids 916 to 954 are all two bytes wide.
    for (int id = 916; id <= 954; id += 2)
        EXPECT_EQ(map.id(static_cast<SafetyParamId>(id)).size, 2) << id;
}

TEST(SafetyDataMap, TextFormsOfEveryDataType)
{
    const SafetyDataMap map = mapFor(Section::Section0, Range::B);
    // Both helpers build the parameter with the map's own id, so the bytes given must match that
    // id's size.
    auto text = [&map](SafetyParamId param, Bytes bytes) { return map.toString(param, withBytes(map.id(param), bytes)); };
    auto commonText = [&map](CommonParamId param, Bytes bytes) {
        return map.toString(param, withBytes(map.id(param), bytes));
    };

    // Safe booleans use 0x33 for true and 0xCC for false, and any other byte, even 0x01, reads as
    // invalid. Plain booleans use 1 and 0 and treat 0x33 as invalid.
    EXPECT_EQ(text(SafetyParamId::ResetSwitchCounter, {0x33}), "true");
    EXPECT_EQ(text(SafetyParamId::ResetSwitchCounter, {0xCC}), "false");
    EXPECT_EQ(text(SafetyParamId::ResetSwitchCounter, {0x01}), "invalid");
    EXPECT_EQ(text(SafetyParamId::NonVolatileLockOut, {0x01}), "true");
    EXPECT_EQ(text(SafetyParamId::NonVolatileLockOut, {0x00}), "false");
    EXPECT_EQ(text(SafetyParamId::NonVolatileLockOut, {0x33}), "invalid");
    // Signed values are little-endian two's complement: FF FF is -1 and FE 7F is 0x7FFE = 32766.
    EXPECT_EQ(text(SafetyParamId::BlockIntensityHysteresis, {0xFF, 0xFF}), "-1");
    EXPECT_EQ(text(SafetyParamId::BlockIntensityHysteresis, {0xFE, 0x7F}), "32766");
    EXPECT_EQ(text(SafetyParamId::IntensityThreshold, {0xFF, 0xFF, 0xFF, 0xFF}), "4294967295");
    // The firmware version prints each byte as two digits, from the last byte to the first. The
    // data revision prints as the four digits of its little-endian 0x1234, and the safety tag
    // prints in decimal: 0x12345678 = 305419896.
    EXPECT_EQ(commonText(CommonParamId::FirmwareVersion, {0x04, 0x03, 0x02, 0x01}), "01020304");
    EXPECT_EQ(commonText(CommonParamId::DataRevision, {0x34, 0x12}), "1234");
    EXPECT_EQ(commonText(CommonParamId::SafetyTag, {0x78, 0x56, 0x34, 0x12}), "305419896");

    // Data of another length than the id's: 0 for numbers, nothing for yes/no values.
    EXPECT_EQ(map.toString(SafetyParamId::FFDT, withBytes({8, 1}, {5})), "0");
    EXPECT_EQ(map.toString(SafetyParamId::UpdateEnable, withBytes({738, 2}, {0x33, 0x33})), "");
    // A data revision with too little data still prints four digits, all zero.
    EXPECT_EQ(map.toString(CommonParamId::DataRevision, withBytes({10004, 1}, {0x12})), "0000");
    // A parameter with no name prints as empty.
    EXPECT_EQ(map.toString(static_cast<SafetyParamId>(3), withBytes({4, 1}, {9})), "");
}

TEST(SafetyDataMap, FromStringBuildsUnreadValuesOfTheIdsSize)
{
    // fromString always returns a parameter at the map's address for that parameter. hasData stays
    // false, so the value counts as unread, and a refusal shows as size 0 with no bytes.
    const SafetyDataMap map = mapFor(Section::Section1, Range::C);
    struct Row {
        const char* name;
        SafetyParameter parameter;
        Id id;
        Bytes data;
    };
    // Digit values pack two decimal digits per byte with the last pair in byte 0, padded with zero
    // bytes to the id's size: 1234567890 gives 90 78 56 34 12 00 00 00. Dots in the version are
    // skipped. Leading spaces before a sign are accepted, and booleans take true, false, 1 and 0
    // in the letter cases listed.
    const Row rows[] = {
        {"firmware version digits", map.fromString(CommonParamId::FirmwareVersion, "01.02.03.04"), {11016, 4}, {4, 3, 2, 1}},
        {"device id", map.fromString(CommonParamId::DeviceId, "1234567890"), {11008, 8}, {0x90, 0x78, 0x56, 0x34, 0x12, 0, 0, 0}},
        {"signed", map.fromString(SafetyParamId::BlockIntensityHysteresis, "  -2"), {5435, 2}, {0xFE, 0xFF}},
        {"unsigned", map.fromString(SafetyParamId::IntensityThreshold, "9000"), {5310, 4}, {0x28, 0x23, 0, 0}},
        {"safe true", map.fromString(SafetyParamId::UpdateEnable, "true"), {5737, 1}, {0x33}},
        {"safe 1", map.fromString(SafetyParamId::UpdateEnable, "1"), {5737, 1}, {0x33}},
        {"safe TRUE", map.fromString(SafetyParamId::UpdateEnable, "TRUE"), {5737, 1}, {0x33}},
        {"safe False", map.fromString(SafetyParamId::ErrorDisposalConf, "False"), {5735, 1}, {0xCC}},
        {"safe 0", map.fromString(SafetyParamId::ErrorDisposalConf, "0"), {5735, 1}, {0xCC}},
        {"boolean True", map.fromString(SafetyParamId::NonVolatileLockOut, "True"), {5736, 1}, {1}},
        {"boolean false", map.fromString(SafetyParamId::NonVolatileLockOut, "false"), {5736, 1}, {0}},
        // Anything else is refused: size 0, which no write carries.
        {"safe yes", map.fromString(SafetyParamId::UpdateEnable, "yes"), {5737, 0}, {}},
        {"safe empty", map.fromString(SafetyParamId::ForceFailureShutdown, ""), {5739, 0}, {}},
        {"boolean 2", map.fromString(SafetyParamId::NonVolatileLockOut, "2"), {5736, 0}, {}},
        {"no parameter", map.fromString(static_cast<SafetyParamId>(1), "5"), {5311, 0}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.parameter.id(), row.id);
        EXPECT_EQ(row.parameter.data(), row.data);
        EXPECT_FALSE(row.parameter.hasData());
    }
    // Text and value round-trip.
    const auto version = map.fromString(CommonParamId::FirmwareVersion, "01.02.03.04");
    // Printing the parsed version back gives its digits without the dots.
    EXPECT_EQ(map.toString(CommonParamId::FirmwareVersion, version), "01020304");
}

namespace {

// The same parameters, but KivoTime as an 8-byte number of the sign given: the widest
// values a text may name.
class SafetyDataMapWide : public SafetyDataMap {
public:
    // Stores the sign that KivoTime reports; each other parameter keeps the base map's size and
    // type.
    explicit SafetyDataMapWide(DataType type)
        : m_type(type)
    {
    }

protected:
    // Both overrides change only KivoTime, so fromString in these maps must parse it as an 8-byte
    // number of the chosen sign.
    uint8_t size(SafetyParamId param) const override
    {
        return param == SafetyParamId::KivoTime ? 8 : SafetyDataMap::size(param);
    }
    DataType dataType(SafetyParamId param) const override
    {
        return param == SafetyParamId::KivoTime ? m_type : SafetyDataMap::dataType(param);
    }

private:
    DataType m_type;
};

} // namespace

// A number is taken only when the whole text is one whole number that fits the parameter's
// width and sign; digit values only when they are digits that fit. Anything else gives a
// parameter of size 0, which no write carries.
TEST(SafetyDataMap, FromStringRefusesTextThatIsNoValueOfTheParameter)
{
    const SafetyDataMap map = mapFor(Section::Section0, Range::A);
    const SafetyDataMapWide wideUnsigned(SafetyDataMap::DataType::Unsigned);
    const SafetyDataMapWide wideSigned(SafetyDataMap::DataType::Signed);
    using Param = std::variant<SafetyParamId, CommonParamId>;
    struct Row {
        const SafetyDataMap& map;
        Param param;
        const char* text;
        std::optional<Bytes> taken; // nothing: refused
    };
    // The sizes and types noted are those this map reports, and the rows probe each parameter at
    // and just past its bounds.
    const auto ffdt = SafetyParamId::FFDT;                         // 2 bytes, unsigned
    const auto filter = SafetyParamId::FilterUV;                   // 1 byte, unsigned
    const auto threshold = SafetyParamId::IntensityThreshold;      // 4 bytes, unsigned
    const auto hysteresis = SafetyParamId::BlockIntensityHysteresis; // 2 bytes, signed
    const auto kivo = SafetyParamId::KivoTime;                     // 8 bytes in the wide maps
    const auto revision = CommonParamId::DataRevision;             // 2 bytes, digits
    const auto deviceId = CommonParamId::DeviceId;                 // 8 bytes, digits
    // Numbers may have surrounding spaces and a leading plus. Hex, exponents, fractions, inner
    // spaces, a doubled minus and a minus on an unsigned value are refused. Limits are 65535 for
    // two unsigned bytes, -32768 to 32767 for two signed bytes, and the full 64-bit ranges in the
    // wide maps. Digit values allow dots only between digits and at most two digits per byte: four
    // for a revision, sixteen for a device id.
    const Row rows[] = {
        {map, ffdt, "abc", std::nullopt},
        {map, ffdt, "9000x", std::nullopt},
        {map, ffdt, "70000", std::nullopt},
        {map, ffdt, "65536", std::nullopt},
        {map, ffdt, "65535", Bytes{0xFF, 0xFF}},
        {map, ffdt, " 260 ", Bytes{0x04, 0x01}},
        {map, ffdt, "+7", Bytes{7, 0}},
        {map, ffdt, "-1", std::nullopt},
        {map, ffdt, "", std::nullopt},
        {map, ffdt, "  ", std::nullopt},
        {map, ffdt, "-", std::nullopt},
        {map, ffdt, "1 2", std::nullopt},
        {map, ffdt, "0x10", std::nullopt},
        {map, ffdt, "1e3", std::nullopt},
        {map, ffdt, "12.5", std::nullopt},
        {map, filter, "255", Bytes{0xFF}},
        {map, filter, "256", std::nullopt},
        {map, threshold, "4294967295", Bytes{0xFF, 0xFF, 0xFF, 0xFF}},
        {map, threshold, "4294967296", std::nullopt},
        {map, hysteresis, "-32768", Bytes{0x00, 0x80}},
        {map, hysteresis, "32767", Bytes{0xFF, 0x7F}},
        {map, hysteresis, "-32769", std::nullopt},
        {map, hysteresis, "32768", std::nullopt},
        {map, hysteresis, "--2", std::nullopt},
        {wideUnsigned, kivo, "18446744073709551615", Bytes(8, 0xFF)},
        {wideUnsigned, kivo, "18446744073709551616", std::nullopt},
        {wideSigned, kivo, "-9223372036854775808", Bytes{0, 0, 0, 0, 0, 0, 0, 0x80}},
        {wideSigned, kivo, "9223372036854775807", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {wideSigned, kivo, "9223372036854775808", std::nullopt},
        {wideSigned, kivo, "-9223372036854775809", std::nullopt},
        {map, revision, "1234", Bytes{0x34, 0x12}},
        {map, revision, "12.34", Bytes{0x34, 0x12}},
        {map, revision, "12345", std::nullopt},
        {map, revision, "abc", std::nullopt},
        {map, revision, "1a2", std::nullopt},
        {map, revision, "", std::nullopt},
        {map, revision, ".12", std::nullopt},
        {map, revision, "12.", std::nullopt},
        {map, revision, "1..2", std::nullopt},
        {map, revision, "-12", std::nullopt},
        {map, deviceId, "1234567890123456", Bytes{0x56, 0x34, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12}},
        {map, deviceId, "12345678901234567", std::nullopt},
    };
    for (const auto& row : rows) {
        // Calls the SafetyParamId or CommonParamId overload according to which alternative the
        // variant holds, then looks up the expected id the same way.
        const auto* safety = std::get_if<SafetyParamId>(&row.param);
        const SafetyParameter parameter =
            safety ? row.map.fromString(*safety, row.text) : row.map.fromString(std::get<CommonParamId>(row.param), row.text);
        const Id id = safety ? row.map.id(*safety) : row.map.id(std::get<CommonParamId>(row.param));
        SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(id.address));
        EXPECT_EQ(parameter.address(), id.address);
        // Refused text keeps the address but has size 0 and no bytes; accepted text has the id's
        // full size.
        EXPECT_EQ(parameter.size(), row.taken ? id.size : 0);
        EXPECT_EQ(parameter.data(), row.taken.value_or(Bytes{}));
        EXPECT_FALSE(parameter.hasData());
    }
}

TEST(SafetyParameter, DataSizeIntegersAndEquality)
{
    // A new parameter holds zero bytes of its size and counts as unread.
    SafetyParameter lockout(Id{737, 1});
    EXPECT_EQ(lockout.data(), Bytes{0});
    EXPECT_FALSE(lockout.hasData());
    EXPECT_FALSE(lockout.setData({1, 2}));
    EXPECT_FALSE(lockout.hasData());
    EXPECT_TRUE(lockout.setData({0x33}));
    EXPECT_TRUE(lockout.hasData());
    // A write of the wrong size is refused and does not clear the earlier data or the read flag.
    EXPECT_FALSE(lockout.setData({1, 2}));
    EXPECT_TRUE(lockout.hasData());
    EXPECT_EQ(lockout.data(), Bytes{0x33});
    // reset clears the read flag and sets the data back to zero bytes of the id's size.
    lockout.reset();
    EXPECT_FALSE(lockout.hasData());
    EXPECT_EQ(lockout.data(), Bytes{0});

    const SafetyParameter threshold = withBytes({156, 4}, {0x28, 0x23, 0x00, 0x80});
    // to<T> reads the bytes as little-endian, and only into a type exactly as wide as the data, so
    // asking 4 bytes for 2 or 8 gives nothing.
    EXPECT_EQ(threshold.to<uint32_t>(), 0x80002328u);
    EXPECT_EQ(threshold.to<int32_t>(), static_cast<int32_t>(0x80002328u));
    EXPECT_EQ(threshold.to<uint16_t>(), std::nullopt);
    EXPECT_EQ(threshold.to<uint64_t>(), std::nullopt);
    EXPECT_EQ(withBytes({1, 8}, {1, 0, 0, 0, 0, 0, 0, 0x80}).to<uint64_t>(), 0x8000000000000001ull);
    EXPECT_EQ(withBytes({1, 1}, {0xFF}).to<int8_t>(), int8_t{-1});

    SafetyParameter floating(Id{156, 4});
    // A float value is refused, and the data stays zero.
    EXPECT_FALSE(floating.from(1.5f));
    EXPECT_EQ(floating.data(), Bytes(4, 0));

    // hasData is not part of equality; address, size and bytes are.
    const SafetyParameter unread(Id{156, 4}, {0x28, 0x23, 0x00, 0x80});
    EXPECT_FALSE(unread.hasData());
    EXPECT_EQ(unread, threshold);
    EXPECT_NE(SafetyParameter(Id{157, 4}, {0x28, 0x23, 0x00, 0x80}), threshold);
    EXPECT_NE(SafetyParameter(Id{156, 4}, {0x28, 0x23, 0x00, 0x81}), threshold);
    // A value of the wrong length is not taken.
    EXPECT_EQ(SafetyParameter(Id{156, 4}, {1}).data(), Bytes(4, 0));
}
