/*
 * Checks the 64-bit device code read as sixteen nibbles in four groups of four: its dotted text
 * form, in which each nibble is one decimal digit on input and its decimal value on output; a
 * stored form that keeps every code in 19 characters and reads older texts where only one reading
 * exists; the group and digit accessors; and what FlameMonitor::DeviceType derives from the
 * digits, namely validity, designation, capabilities and ranges.
 */
#include "objects/device_type.h"

#include <gtest/gtest.h>

using FlameMonitor::DeviceKind;
using FlameMonitor::FunctionClass;
using FlameMonitor::Range;
using FlameMonitor::SensorType;

TEST(DeviceType, FromStringReadsOnlyFourDottedGroupsOfDigits)
{
    // The text must be 19 characters with dots at offsets 4, 9 and 14 and digits 0 to 9 everywhere
    // else; each digit becomes one nibble, so 9999.9999.9999.9999 reads as 0x9999999999999999 and
    // not as a decimal number.
    const std::vector<std::pair<const char*, std::optional<uint64_t>>> table{
        {"0011.7230.6111.6000", 0x0011723061116000ull},
        {"9999.9999.9999.9999", 0x9999999999999999ull},
        {"0000.0000.0000.0000", 0ull},
        // Nineteen digits are no code: sixteen would fit, the leading three would be lost.
        {"9999999999999999999", std::nullopt},
        {"1230011723061116000", std::nullopt},
        {"0000011723061116000", std::nullopt},
        // Every one of the three dots is needed, each in its place.
        {"0011.7230.611116000", std::nullopt},
        {"0011.723006111.6000", std::nullopt},
        {"001117230.6111.6000", std::nullopt},
        {"0011.7230.6111.60.0", std::nullopt},
        {".011.7230.6111.6000", std::nullopt},
        {"0011.7230.6111.600", std::nullopt},
        {"0011.7230.6111.60000", std::nullopt},
        {"0011-7230-6111-6000", std::nullopt},
        {"0011.7230.6111.60A0", std::nullopt},
        {"00117.230.6111.6000", std::nullopt},
        {" 011.7230.6111.6000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, code] : table)
        EXPECT_EQ(Vexa::DeviceType::FromString(text), code) << text;
}

TEST(DeviceType, ToStringPrintsFourGroupsAndReadsBack)
{
    EXPECT_EQ(Vexa::DeviceType(0x0011723061116000ull).toString(), "0011.7230.6111.6000");
    EXPECT_EQ(Vexa::DeviceType(0).toString(), "0000.0000.0000.0000");
    // A nibble above 9 is not a digit; it prints as its decimal value.
    EXPECT_EQ(Vexa::DeviceType(0x00A0723061116000ull).toString(), "00100.7230.6111.6000");

    // These codes hold only nibbles 0 to 9, so toString gives back 19 characters that FromString
    // accepts; a nibble above 9 would give a text FromString refuses.
    for (const uint64_t code : {0x0011723061116000ull, 0x0011723051002100ull, 0x1234567890123456ull}) {
        const auto text = Vexa::DeviceType(code).toString();
        EXPECT_EQ(Vexa::DeviceType::FromString(text), code) << text;
    }
}

// Every code a device can report: each of the sixteen nibbles with each of its sixteen values,
// and codes of all letters or mixed.
TEST(DeviceType, EveryCodeSurvivesTheStoredForm)
{
    std::vector<uint64_t> codes{0, 0xFFFFFFFFFFFFFFFFull, 0x0011723061116000ull, 0xABCDEF0123456789ull,
                                0x00A0723061116000ull};
    // 16 × 16 = 256 variants of one base code, so every nibble position takes every value, letters
    // included.
    for (int nibble = 0; nibble < 16; ++nibble)
        for (uint64_t value = 0; value < 16; ++value)
            codes.push_back((0x0011723061116000ull & ~(0xFull << (4 * nibble))) | (value << (4 * nibble)));
    for (const uint64_t code : codes) {
        const std::string text = Vexa::DeviceType(code).toStoredString();
        // 19 characters whatever the nibbles, since a nibble above 9 is stored as one hex letter
        // where toString would print two digits.
        EXPECT_EQ(text.size(), 19u) << text;
        EXPECT_EQ(Vexa::DeviceType::FromStoredString(text), code) << text;
    }
    // A code of decimal digits is stored in its text form; letters are read in either case.
    EXPECT_EQ(Vexa::DeviceType(0x0011723061116000ull).toStoredString(), "0011.7230.6111.6000");
    EXPECT_EQ(Vexa::DeviceType(0x00A0723061116000ull).toStoredString(), "00A0.7230.6111.6000");
    EXPECT_EQ(Vexa::DeviceType::FromStoredString("00a0.7230.6111.600f"), 0x00A072306111600Full);
}

TEST(DeviceType, StoredFormReadsEarlierTextsWhereTheyAreUnambiguous)
{
    // FromStoredString accepts FromString's form, hex letters in either case, and toString's form
    // with two-digit nibbles 10 to 15 where each group splits into four nibbles one way only;
    // 15151515 splits only as four 15s, giving FFFF.
    const std::vector<std::pair<const char*, std::optional<uint64_t>>> table{
        // What FromString reads stays as it is; nineteen digits without dots are no code here either.
        {"0011.7230.6111.6000", 0x0011723061116000ull},
        {"1230011723061116000", std::nullopt},
        {"9999999999999999999", std::nullopt},
        // The two-digit nibbles that earlier files hold, one reading only.
        {"00100.7230.6111.6000", 0x00A0723061116000ull},
        {"0011.7230.6111.60015", 0x001172306111600Full},
        {"15151515.15151515.15151515.15151515", 0xFFFFFFFFFFFFFFFFull},
        // "10111" reads as 10,1,1,1 and as 1,0,11,1: no value rather than a guess.
        {"10111.7230.6111.6000", std::nullopt},
        {"0011.7230.6111.600", std::nullopt},
        {"0011.7230.6111.60000", std::nullopt},
        {"0011.7230.6111.6000.0000", std::nullopt},
        {"0011-7230-6111-6000", std::nullopt},
        {"0011.7230.6111.60G0", std::nullopt},
        {"0011..7230.6111", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, code] : table)
        EXPECT_EQ(Vexa::DeviceType::FromStoredString(text), code) << text;
}

TEST(DeviceType, GroupsAndDigits)
{
    // Group one, 0x0011, is the division and group two, 0x7230, the product line; Digit n picks
    // the nth nibble from the top of group three for subId and of group four for oemVariant, so
    // with 6123 and 6789 digit 1 gives 1 and 7.
    const Vexa::DeviceType type(0x0011723061236789ull);
    EXPECT_EQ(type.division(), 0x0011);
    EXPECT_EQ(type.productLine(), 0x7230);
    const std::vector<std::tuple<int, uint16_t, uint16_t>> digits{
        {0, 6, 6}, {1, 1, 7}, {2, 2, 8}, {3, 3, 9}, {4, 255, 255}, {7, 255, 255}, {-1, 255, 255},
    };
    for (const auto& [digit, sub, oem] : digits) {
        const auto d = static_cast<Vexa::DeviceType::Digit>(digit);
        EXPECT_EQ(type.subId(d), sub) << digit;
        EXPECT_EQ(type.oemVariant(d), oem) << digit;
    }
}

TEST(DeviceType, FlameMonitorDigits)
{
    // Function class is the first nibble of group three (6 gives Class6, 7 Unknown), device kind
    // the second (1 gives MB, 3 Unknown), sensor type the first nibble of group four (6 gives TG,
    // 7 Unknown) and optical sight the second (0 without, 1 with).
    const FlameMonitor::DeviceType type(0x0011723061116000ull);
    EXPECT_EQ(type.functionClass(), FunctionClass::Class6);
    EXPECT_EQ(type.deviceKind(), DeviceKind::MB);
    EXPECT_EQ(type.sensorType(), SensorType::TG);
    EXPECT_EQ(type.opticalSight(), FlameMonitor::OpticalSight::Without);
    EXPECT_EQ(FlameMonitor::DeviceType(0x0011723061116100ull).opticalSight(), FlameMonitor::OpticalSight::With);
    EXPECT_EQ(FlameMonitor::DeviceType(0x0011723071116000ull).functionClass(), FunctionClass::Unknown);
    EXPECT_EQ(FlameMonitor::DeviceType(0x0011723063116000ull).deviceKind(), DeviceKind::Unknown);
    EXPECT_EQ(FlameMonitor::DeviceType(0x0011723061117000ull).sensorType(), SensorType::Unknown);
}

TEST(DeviceType, ValidOnlyForTheFlameMonitorDivisionAndProductLine)
{
    // Only groups one and two count, as in DataMap::supports: 0011.7230 with every other nibble
    // zero is valid, 0012 or 7231 is not.
    EXPECT_TRUE(FlameMonitor::DeviceType(0x0011723061116000ull).isValid());
    EXPECT_TRUE(FlameMonitor::DeviceType(0x0011723000000000ull).isValid());
    EXPECT_FALSE(FlameMonitor::DeviceType(0x0012723061116000ull).isValid());
    EXPECT_FALSE(FlameMonitor::DeviceType(0x0011723161116000ull).isValid());
}

// One expected row: the code's text, its designation and what FlameMonitor::DeviceType reports for
// it; ranges and outputs are counts, the rest flags.
struct Capabilities {
    const char* code;
    const char* name;
    int ranges;
    int outputs;
    bool autoLearn;
    bool bluetooth;
    bool certified;
    bool uvChannel;
    bool irChannel;
    bool uvFilter;
    bool irFilter;
    bool uiWeight;
    bool harmonic;
};

TEST(DeviceType, CapabilitiesAndDesignationPerCode)
{
    // In these rows a 0 as the third digit of group three clears certification (6101.5000, whose
    // name ends -0) and a 0 as the fourth clears Bluetooth (6110.4000, where 2710 becomes 2700).
    const std::vector<Capabilities> table{
        // code                  name              rng out  learn  ble    cert   uv     ir     uvF    irF    ui     harm
        {"0011.7230.6111.6000", "N-MB 2710 TG-1", 4, 2, true, true, true, true, true, true, true, true, true},
        // Function class 5: two ranges, one output, no learning, filters, Bluetooth or certificate.
        {"0011.7230.5111.6000", "N-MB 1700 TG-0", 2, 1, false, false, false, true, true, false, false, true, true},
        // Bluetooth and certification need device kind 1.
        {"0011.7230.6011.2100", "N-MA 2100 TC-0", 4, 2, true, false, false, true, false, true, false, false, true},
        {"0011.7230.6110.4000", "N-MB 2700 TE-1", 4, 2, true, false, true, false, true, false, true, false, true},
        {"0011.7230.6101.5000", "N-MB 2710 TF-0", 4, 2, true, true, false, false, true, false, true, false, true},
        {"0011.7230.6211.1000", "N-MC 2700 TB-0", 4, 2, true, false, false, true, false, false, false, false, false},
        {"0011.7230.6511.0000", "N-xx 2700 TA-0", 4, 2, true, false, false, true, false, false, false, false, false},
        // Unknown class and sensor: nothing but harmonic detection.
        {"0011.7230.7111.9000", "N-MB x700 xx-0", 2, 1, false, false, false, false, false, false, false, false, true},
    };
    for (const auto& row : table) {
        const auto code = Vexa::DeviceType::FromString(row.code);
        // A text FromString refuses ends the test here, since *code would otherwise read an empty
        // optional.
        ASSERT_TRUE(code.has_value()) << row.code;
        const FlameMonitor::DeviceType type(*code);
        EXPECT_EQ(type.deviceName(), row.name) << row.code;
        EXPECT_EQ(type.numberOfRanges(), row.ranges) << row.code;
        EXPECT_EQ(type.numberOfOutputs(), row.outputs) << row.code;
        EXPECT_EQ(type.hasAutoLern(), row.autoLearn) << row.code;
        // canSetupThresholds follows the learning flag in every row, and canSetupBlockThresholds
        // holds for every row, the unknown class included.
        EXPECT_EQ(type.canSetupThresholds(), row.autoLearn) << row.code;
        EXPECT_TRUE(type.canSetupBlockThresholds()) << row.code;
        EXPECT_EQ(type.hasBluetooth(), row.bluetooth) << row.code;
        EXPECT_EQ(type.isSecurityCertified(), row.certified) << row.code;
        EXPECT_EQ(type.hasUVChannel(), row.uvChannel) << row.code;
        EXPECT_EQ(type.hasIRChannel(), row.irChannel) << row.code;
        EXPECT_EQ(type.hasUVFilter(), row.uvFilter) << row.code;
        EXPECT_EQ(type.hasIRFilter(), row.irFilter) << row.code;
        EXPECT_EQ(type.hasUIWeight(), row.uiWeight) << row.code;
        EXPECT_EQ(type.hasHarmonicDetection(), row.harmonic) << row.code;
    }
}

TEST(DeviceType, AvailableRangesFollowTheFunctionClass)
{
    const std::vector<Range> all{Range::A, Range::B, Range::C, Range::D};
    const std::vector<Range> two{Range::A, Range::B};
    EXPECT_EQ(FlameMonitor::DeviceType(0x0011723061116000ull).availableRanges(), all);
    EXPECT_EQ(FlameMonitor::DeviceType(0x0011723051116000ull).availableRanges(), two);
    // Code 0 has function class nibble 0, which is no known class, and gets the two ranges of
    // class 5, as the unknown class 7 row above also reports 2 ranges.
    EXPECT_EQ(FlameMonitor::DeviceType(0).availableRanges(), two);
}
