/*
 * Checks the device's object table: for each of the 65536 ids the map's type, byte size and read
 * and write role masks must match a table of runs written here, and the ids that have a type must
 * number exactly 725. Objects made with NetworkObject::Create take the same values from a map and
 * size their data buffer to match. Further tests cover which role masks may occur, which ids carry
 * their own name, which device codes the map supports, and that each DataMap::create call returns
 * a separate map.
 */
#include "objects/data_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

using Vexa::DataMap;
using Vexa::NetworkObject;
using T = NetworkObject::DisplayType;

namespace {

// One object's expected values: display type, size in bytes, and the read and write role masks
// compared with toInt() of the map's roles.
struct Expected {
    T type;
    uint16_t size;
    // A mask of 0 means no role at all, as for reading the Blob at 2186 or writing most of the
    // statistics.
    uint32_t read;
    uint32_t write;
};

// The device's object list written as runs (first id, last id, step), independently of the
// library's one-row-per-id table, so that a slip in either shows up.
struct Run {
    // first and last are both included; ids run first, first + step and on while not past last, so
    // {1298, 1325, 3} ends at 1298 + 9 × 3 = 1325.
    uint16_t first;
    uint16_t last;
    // Must be at least 1, since with 0 the loop in expectedObjects would never advance.
    uint16_t step;
    Expected expected;
};

// Runs may interleave: {133, 138, 5} gives 133 and 138 while {135, 136, 1} fills the ids between
// them; order does not matter, as expectedObjects sorts ids in a map, but each id may come from
// one run only.
const std::vector<Run> kRuns{
    // Identity and communication
    {0, 10, 10, {T::Ascii, 20, 15, 8}},
    {20, 20, 1, {T::Bcd64, 8, 15, 8}},
    {24, 24, 1, {T::Ascii, 10, 15, 0}},
    {29, 29, 1, {T::Hex64, 8, 12, 0}},
    {33, 33, 1, {T::Bcd16, 2, 15, 8}},
    {34, 36, 2, {T::Bcd32, 4, 15, 0}},
    {38, 38, 1, {T::DateTime, 4, 8, 8}},
    {61, 61, 1, {T::Bcd32, 4, 15, 0}},
    {128, 128, 1, {T::Unsigned16, 2, 15, 8}},
    {129, 130, 1, {T::Bcd16, 2, 15, 0}},
    {131, 131, 1, {T::DateTime, 4, 14, 5}},
    {133, 138, 5, {T::Binary16, 2, 14, 12}},
    {135, 136, 1, {T::Word16, 2, 12, 12}},
    {148, 148, 1, {T::Utf8String, 18, 14, 14}},
    {276, 276, 1, {T::Binary32, 4, 15, 0}},
    // Outputs
    {521, 617, 32, {T::Unsigned16, 2, 14, 12}},
    {522, 618, 32, {T::Unsigned16, 2, 14, 12}},
    {531, 627, 32, {T::Float, 4, 14, 12}},
    {533, 629, 32, {T::Float, 4, 14, 12}},
    {535, 631, 32, {T::Binary16, 2, 14, 12}},
    {768, 768, 1, {T::Unsigned16, 2, 14, 12}},
    {832, 848, 8, {T::Unsigned16, 2, 14, 12}},
    {778, 778, 1, {T::Float, 4, 14, 12}},
    {837, 853, 8, {T::Float, 4, 14, 12}},
    {780, 780, 1, {T::Binary16, 2, 14, 12}},
    {839, 855, 8, {T::Binary16, 2, 14, 12}},
    {2080, 2080, 1, {T::PredefinedString, 2, 14, 12}},
    // Functions, messages and message log
    {1024, 1038, 14, {T::BinaryFunction, 2, 14, 12}},
    {1280, 1292, 4, {T::Binary64, 8, 14, 0}},
    {1296, 1296, 1, {T::Unsigned16, 2, 14, 0}},
    {1297, 1297, 1, {T::Unsigned16, 2, 14, 14}},
    {1298, 1325, 3, {T::Hex16, 2, 14, 0}},
    {1299, 1326, 3, {T::DateTime, 4, 14, 0}},
    {1537, 1791, 1, {T::Word16, 2, 12, 12}},
    // Flame monitor state and safety gateway
    {2048, 2048, 1, {T::Unsigned32, 4, 15, 0}},
    {2052, 2052, 1, {T::Binary32, 4, 14, 0}},
    {2054, 2054, 1, {T::Time, 4, 14, 0}},
    {2056, 2056, 1, {T::Unsigned16, 2, 15, 0}},
    {2057, 2057, 1, {T::Float, 4, 14, 0}},
    {2059, 2059, 1, {T::Bcd32, 4, 14, 0}},
    {2061, 2061, 1, {T::PredefinedString, 2, 14, 0}},
    {2062, 2062, 1, {T::Binary16, 2, 14, 12}},
    {2063, 2063, 1, {T::Unsigned32, 4, 15, 0}},
    {2065, 2068, 1, {T::Unsigned16, 2, 15, 0}},
    {2183, 2183, 1, {T::Unsigned32, 4, 78, 0}},
    {2185, 2205, 20, {T::Unsigned16, 2, 78, 0}},
    {2186, 2186, 1, {T::Blob, 38, 0, 78}},
    {2206, 2206, 1, {T::Unsigned16, 2, 0, 78}},
    {2207, 2207, 1, {T::Blob, 78, 78, 0}},
    {3213, 3213, 1, {T::Unsigned32, 4, 78, 0}},
    // Intensities, statistics and self-learning
    {2372, 2373, 1, {T::Unsigned16, 2, 14, 14}},
    {2374, 2374, 1, {T::Unsigned16, 2, 14, 0}},
    {2375, 2423, 2, {T::Unsigned32, 4, 14, 0}},
    {2425, 2473, 2, {T::Unsigned32, 4, 12, 0}},
    {2475, 2513, 2, {T::Unsigned32, 4, 14, 0}},
    {2640, 2646, 2, {T::Time, 4, 14, 0}},
    {2648, 2648, 1, {T::Unsigned32, 4, 14, 0}},
    {2680, 2680, 1, {T::Binary16, 2, 14, 0}},
    {2681, 2682, 1, {T::Unsigned16, 2, 14, 14}},
    {2683, 2701, 2, {T::Unsigned32, 4, 14, 0}},
    {2703, 2703, 1, {T::PredefinedString, 2, 14, 12}},
    {2833, 2834, 1, {T::Unsigned16, 2, 14, 0}},
    {2835, 2837, 1, {T::Unsigned16, 2, 14, 14}},
    {2838, 2838, 1, {T::Time, 4, 14, 0}},
    {2840, 2840, 1, {T::PredefinedString, 2, 14, 0}},
    {2841, 2841, 1, {T::Unsigned32, 4, 14, 0}},
    {2843, 2843, 1, {T::Unsigned16, 2, 14, 12}},
    {2844, 2862, 2, {T::Unsigned32, 4, 14, 0}},
    {2864, 2864, 1, {T::Float, 4, 14, 0}},
    {2884, 2885, 1, {T::Unsigned16, 2, 12, 0}},
    {2886, 2887, 1, {T::Unsigned16, 2, 12, 14}},
    {2888, 2894, 6, {T::Unsigned16, 2, 12, 12}},
    {2889, 2889, 1, {T::Time, 4, 12, 12}},
    {2891, 2891, 1, {T::PredefinedString, 2, 12, 0}},
    {2892, 2892, 1, {T::Unsigned32, 4, 12, 12}},
    {2895, 2895, 1, {T::Ascii, 40, 12, 12}},
    {2915, 2933, 2, {T::Unsigned32, 4, 14, 12}},
    {2935, 2935, 1, {T::Float, 4, 12, 12}},
    {2937, 2938, 1, {T::BinaryFunction, 2, 12, 12}},
    {2955, 3135, 20, {T::Ascii, 40, 14, 12}},
    {3237, 3237, 1, {T::Unsigned16, 2, 14, 14}},
    {3238, 3247, 1, {T::Unsigned16, 2, 14, 0}},
    // Diagnostics
    {3480, 3480, 1, {T::BinaryFunction, 2, 8, 8}},
    {3481, 3495, 2, {T::Word32, 4, 12, 0}},
    {3505, 3539, 2, {T::Word32, 4, 12, 0}},
    {3497, 3499, 2, {T::Float, 4, 12, 0}},
    {3550, 3556, 2, {T::Unsigned32, 4, 12, 0}},
    {3565, 3565, 1, {T::Unsigned16, 2, 1024, 1024}},
    {3626, 3644, 1, {T::Unsigned16, 2, 12, 0}},
    {3645, 3683, 2, {T::Unsigned32, 4, 12, 0}},
    {3700, 3701, 1, {T::Unsigned16, 2, 12, 0}},
    {3743, 3747, 4, {T::Binary64, 8, 1024, 1024}},
    {3753, 3767, 2, {T::Unsigned32, 4, 1024, 0}},
    {3769, 3770, 1, {T::Unsigned16, 2, 12, 0}},
    {3771, 3777, 2, {T::Unsigned32, 4, 12, 0}},
    // Security settings, sessions, users and audit log
    {6000, 6000, 1, {T::PredefinedString, 2, 46, 32}},
    {6001, 6001, 1, {T::Binary16, 2, 46, 32}},
    {6040, 6048, 2, {T::Binary32, 4, 110, 0}},
    {6050, 6050, 1, {T::Binary16, 2, 110, 0}},
    {6070, 6070, 1, {T::Binary32, 4, 16, 0}},
    {6072, 6072, 1, {T::Binary16, 2, 16, 0}},
    {6073, 6073, 1, {T::Unsigned32, 4, 16, 0}},
    {6075, 6075, 1, {T::Utf8String, 258, 0, 16}},
    {6204, 6204, 1, {T::BinaryFunction, 2, 16, 16}},
    {6205, 6205, 1, {T::PredefinedString, 2, 16, 0}},
    {6500, 6500, 1, {T::Unsigned32, 4, 32, 32}},
    {6502, 6502, 1, {T::Unsigned16, 2, 32, 32}},
    {6505, 6505, 1, {T::Unsigned16, 2, 48, 32}},
    {6506, 6506, 1, {T::Utf8String, 258, 8, 8}},
    {6635, 6646, 11, {T::BinaryFunction, 2, 44, 44}},
    {6636, 6636, 1, {T::Unsigned32, 4, 48, 32}},
    {6638, 6638, 1, {T::Unsigned32, 4, 32, 32}},
    {6640, 6642, 1, {T::Unsigned16, 2, 32, 32}},
    {6643, 6643, 1, {T::BinaryFunction, 2, 32, 32}},
    {6644, 6644, 1, {T::BinaryFunction, 2, 46, 46}},
    {6645, 6645, 1, {T::BinaryFunction, 2, 8, 8}},
    {6700, 6847, 21, {T::Utf8String, 42, 32, 0}},
    {7500, 7535, 5, {T::Binary16, 2, 32, 0}},
    {7501, 7536, 5, {T::Binary32, 4, 32, 0}},
    {7503, 7538, 5, {T::Binary32, 4, 32, 0}},
    {7800, 8143, 49, {T::Utf8String, 82, 32, 0}},
    {7841, 8184, 49, {T::Binary16, 2, 32, 0}},
    {7842, 8185, 49, {T::Binary16, 2, 32, 0}},
    {7845, 8188, 49, {T::Binary32, 4, 32, 0}},
    {7847, 8190, 49, {T::Binary32, 4, 32, 0}},
    {9600, 9600, 1, {T::Utf8String, 42, 32, 32}},
    {9621, 9621, 1, {T::Utf8String, 82, 32, 32}},
    {9662, 9662, 1, {T::Blob, 40, 0, 32}},
    {9682, 9682, 1, {T::Utf8String, 258, 0, 32}},
    {9811, 9813, 2, {T::Binary32, 4, 32, 32}},
    {9815, 9815, 1, {T::Unsigned16, 2, 32, 32}},
    {9816, 9816, 1, {T::Blob, 16, 0, 32}},
    {9824, 9824, 1, {T::PredefinedString, 2, 32, 32}},
    {9825, 9825, 1, {T::BinaryFunction, 2, 32, 32}},
    {9826, 9827, 1, {T::PredefinedString, 2, 32, 0}},
    {9828, 9828, 1, {T::Blob, 512, 32, 32}},
    {11000, 11001, 1, {T::PredefinedString, 2, 32, 32}},
    {11002, 11003, 1, {T::BinaryFunction, 2, 32, 32}},
    {11004, 11009, 5, {T::PredefinedString, 2, 32, 0}},
    {11005, 11007, 2, {T::Unsigned32, 4, 32, 0}},
    {11010, 11010, 1, {T::Blob, 200, 32, 0}},
};

// Expands kRuns into one entry per id; emplace leaves an existing entry untouched and returns
// false, which is reported, so an id covered by two runs keeps the earlier run's values and the
// test fails.
std::map<uint16_t, Expected> expectedObjects()
{
    std::map<uint16_t, Expected> objects;
    for (const Run& run : kRuns) {
        // uint32_t rather than uint16_t, so that adding the step past 65535 cannot wrap round to a
        // small id and loop forever.
        for (uint32_t id = run.first; id <= run.last; id += run.step) {
            const bool added = objects.emplace(static_cast<uint16_t>(id), run.expected).second;
            EXPECT_TRUE(added) << "id " << id << " listed twice in the runs";
        }
    }
    return objects;
}

} // namespace

// Walks every possible id, so it catches an entry the map has and the runs lack as well as one
// whose values differ.
TEST(DataMap, HoldsExactlyTheDevicesObjects)
{
    const auto map = DataMap::create();
    const auto expected = expectedObjects();
    // Guards the runs themselves: a deleted or mistyped run changes this count before any
    // comparison with the map.
    ASSERT_EQ(expected.size(), 725u);

    size_t known = 0;
    // A uint16_t counter would wrap from 65535 back to 0 and never end the loop; key is its 16-bit
    // form.
    for (uint32_t id = 0; id <= std::numeric_limits<uint16_t>::max(); ++id) {
        const auto key = static_cast<uint16_t>(id);
        const auto it = expected.find(key);
        // Counted before the branch, so every id the map gives a type adds to known whichever way
        // the comparison below goes.
        if (map->type(key) != T::Invalid)
            ++known;
        if (it == expected.end()) {
            // An id the map does not hold reads as Invalid with size 0 and empty role masks rather
            // than as an error.
            EXPECT_EQ(map->type(key), T::Invalid) << id;
            EXPECT_EQ(map->size(key), 0) << id;
            EXPECT_EQ(map->readRoles(key).toInt(), 0u) << id;
            EXPECT_EQ(map->writeRoles(key).toInt(), 0u) << id;
            continue;
        }
        EXPECT_EQ(map->type(key), it->second.type) << id;
        EXPECT_EQ(map->size(key), it->second.size) << id;
        EXPECT_EQ(map->readRoles(key).toInt(), it->second.read) << id;
        EXPECT_EQ(map->writeRoles(key).toInt(), it->second.write) << id;
    }
    // Cross-checks from the map's side: the number of ids the map types must equal the number the
    // runs expand to.
    EXPECT_EQ(known, 725u);
}

// Ids the program uses directly, each built into an object through NetworkObject::Create, so the
// object's own type, size, roles and data buffer are checked and not only the map.
TEST(DataMap, ObjectsTheProgramReadsByName)
{
    const auto map = DataMap::create();
    // The Invalid rows are gaps: 1300 falls between the stepped runs from 1298 and 1299, 6041
    // between 6040 and 6042, 8192 past the last user run at 8190; 7849 is 7800 + 49 and 8143 the
    // last id of that run.
    const std::vector<std::tuple<uint16_t, T, uint16_t, uint32_t, uint32_t>> table{
        {20, T::Bcd64, 8, 15, 8},           {24, T::Ascii, 10, 15, 0},
        {29, T::Hex64, 8, 12, 0},           {34, T::Bcd32, 4, 15, 0},
        {36, T::Bcd32, 4, 15, 0},           {129, T::Bcd16, 2, 15, 0},
        {130, T::Bcd16, 2, 15, 0},          {148, T::Utf8String, 18, 14, 14},
        {276, T::Binary32, 4, 15, 0},       {2048, T::Unsigned32, 4, 15, 0},
        {2059, T::Bcd32, 4, 14, 0},         {2061, T::PredefinedString, 2, 14, 0},
        {2062, T::Binary16, 2, 14, 12},     {2640, T::Time, 4, 14, 0},
        {2646, T::Time, 4, 14, 0},          {6040, T::Binary32, 4, 110, 0},
        {6042, T::Binary32, 4, 110, 0},     {6044, T::Binary32, 4, 110, 0},
        {6046, T::Binary32, 4, 110, 0},     {6048, T::Binary32, 4, 110, 0},
        {6050, T::Binary16, 2, 110, 0},     {6635, T::BinaryFunction, 2, 44, 44},
        {6644, T::BinaryFunction, 2, 46, 46}, {2186, T::Blob, 38, 0, 78},
        {2207, T::Blob, 78, 78, 0},         {3565, T::Unsigned16, 2, 1024, 1024},
        {1298, T::Hex16, 2, 14, 0},         {1299, T::DateTime, 4, 14, 0},
        {1300, T::Invalid, 0, 0, 0},        {6041, T::Invalid, 0, 0, 0},
        {7849, T::Utf8String, 82, 32, 0},   {8143, T::Utf8String, 82, 32, 0},
        {8192, T::Invalid, 0, 0, 0},        {9999, T::Invalid, 0, 0, 0},
    };
    for (const auto& [id, type, size, read, write] : table) {
        const auto object = NetworkObject::Create(id, map);
        EXPECT_EQ(object->type(), type) << id;
        EXPECT_EQ(object->size(), size) << id;
        // The data buffer is as long as the object's size, so an Invalid object has an empty
        // buffer.
        EXPECT_EQ(object->data().size(), size) << id;
        EXPECT_EQ(object->readRoles().toInt(), read) << id;
        EXPECT_EQ(object->writeRoles().toInt(), write) << id;
    }
}

// Scans every id, unlisted ones too, whose masks are 0 and so must be in the set as well.
TEST(DataMap, OnlyTheListedRoleMasksOccur)
{
    const std::set<uint32_t> listed{0, 5, 8, 12, 14, 15, 16, 32, 44, 46, 48, 78, 110, 1024};
    const auto map = DataMap::create();
    for (uint32_t id = 0; id <= std::numeric_limits<uint16_t>::max(); ++id) {
        const auto key = static_cast<uint16_t>(id);
        // count on a set returns 0 or 1, which EXPECT_TRUE reads as whether the mask is one of the
        // listed values.
        EXPECT_TRUE(listed.count(map->readRoles(key).toInt())) << id;
        EXPECT_TRUE(listed.count(map->writeRoles(key).toInt())) << id;
    }
}

TEST(DataMap, Names)
{
    const auto map = DataMap::create();
    // Variable outputs lie 32 ids apart from 521, output n starting at 521 + 32n, so 553 is output
    // 1 and 617 output 3; within an output, offset 1 is the integration time (586 = 585 + 1),
    // offset 10 the signal range start (563 = 553 + 10) and offset 12 the signal range end (629 =
    // 617 + 12).
    const std::vector<std::pair<uint16_t, std::string>> table{
        {128, "Modbus address"},
        {133, "Modbus communication settings"},
        {138, "Modbus termination"},
        {135, "Modbus online time-out"},
        {136, "USB online time-out"},
        {778, "Current output 1 - Failure value"},
        {780, "Current output 1 - Failure info setup"},
        {837, "Current output 2 - Failure value"},
        {839, "Current output 2 - Failure info setup"},
        {2080, "Current output range"},
        {768, "Current output 1 - Channel"},
        {832, "Current output 2 - Channel"},
        {521, "Variable output 0 - Type code"},
        {553, "Variable output 1 - Type code"},
        {617, "Variable output 3 - Type code"},
        {586, "Variable output 2 - Integration time"},
        {563, "Variable output 1 - Signal range start"},
        {629, "Variable output 3 - Signal range end"},
        // Everything else, listed or not, gets the generic name.
        {535, "Parameter #535"},
        {650, "Parameter #650"},
        {845, "Parameter #845"},
        {20, "Parameter #20"},
        {0, "Parameter #0"},
        {9999, "Parameter #9999"},
    };
    // Current output 1 has its channel at 768, failure value at 778 and failure info at 780;
    // output 2 has them at 832, 837 and 839. 535, offset 14 of output 0, lies in a listed run yet
    // gets only the generic name.
    for (const auto& [id, name] : table)
        EXPECT_EQ(map->name(id), name) << id;
}

TEST(DataMap, SupportsTheFlameMonitorsWhateverTheirLowerDigits)
{
    const auto map = DataMap::create();
    // Only the top 32 bits, the groups 0011 and 7230, are compared: all-zero and all-one lower
    // halves both pass, while 0012 in the first group or 7231 in the second fails, and so does 0.
    EXPECT_TRUE(map->supports(0x0011723061116000ull));
    EXPECT_TRUE(map->supports(0x0011723000000000ull));
    EXPECT_TRUE(map->supports(0x00117230FFFFFFFFull));
    EXPECT_FALSE(map->supports(0x0012723061116000ull));
    EXPECT_FALSE(map->supports(0x0011723161116000ull));
    EXPECT_FALSE(map->supports(0));
}

TEST(DataMap, EveryCallMakesANewMap)
{
    // Compares the two returned handles, so each create must yield its own map object rather than
    // a shared one.
    EXPECT_NE(DataMap::create(), DataMap::create());
}
