/*
 * Tests NetworkObject and NetworkObjectList against the compiled-in DataMap and against a TypeMap
 * whose ids are display types. An object takes its type, byte size and role masks from the map
 * when it is created. Its bytes change through setData (exact size only), from (a prefix, padded
 * text, or a float) and fromString, and they are read back through to and toString. The text tests
 * check that fromString accepts what toString prints for every display type that has a text form,
 * and that any refused input leaves the previous bytes in place. The dump tests capture the Qt
 * debug stream with LogCapture to check that the bytes of secret objects never reach the log.
 */
#include "objects/data_map.h"
#include "objects/network_object.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using Vexa::DataMap;
using Vexa::NetworkObject;
using Vexa::NetworkObjectList;
using Type = NetworkObject::DisplayType;
using Bytes = std::vector<uint8_t>;
using UserManagement::Role;
using UserManagement::Roles;

namespace {

// A map whose id is a display type: it yields an object of every type, including those that
// the compiled-in table does not use. Texts and blobs get 4 bytes.
class TypeMap final : public DataMap {
public:
    // Accepts every device id, so the map never refuses a lookup made through it.
    bool supports(uint64_t) const override { return true; }
    std::string name(uint16_t id) const override { return std::to_string(id); }
    // Invalid ids get 0 bytes. Types with a fixed width get that width, and every other type
    // (texts, blobs and the like) falls back to 4 through value_or.
    uint16_t size(uint16_t id) const override
    {
        if (type(id) == Type::Invalid)
            return 0;
        return NetworkObject::fixedSize(type(id)).value_or(4);
    }
    // An id below 24 is cast straight to the display type with that value, and anything from 24 up
    // is Invalid. This lets objectOfType pass a type as the id and get back an object of exactly
    // that type.
    Type type(uint16_t id) const override { return id < 24 ? static_cast<Type>(id) : Type::Invalid; }
    // Every id gets the same read and write masks, so role checks never decide anything in tests
    // that use this map.
    Roles readRoles(uint16_t) const override { return Roles(15); }
    Roles writeRoles(uint16_t) const override { return Roles(12); }
};

// Passes the enum value as the id into a fresh TypeMap. It writes bytes only when some are given,
// and expects setData to accept them, so a non-empty argument must match the type's size.
std::shared_ptr<NetworkObject> objectOfType(Type type, const Bytes& bytes = {})
{
    auto object = NetworkObject::Create(static_cast<uint16_t>(type), std::make_shared<TypeMap>());
    if (!bytes.empty()) {
        EXPECT_TRUE(object->setData(bytes)) << static_cast<int>(type);
    }
    return object;
}

// The compiled-in table, shared by every test that looks up real object ids.
const std::shared_ptr<DataMap> kMap = DataMap::create();

} // namespace

TEST(NetworkObject, FactoriesTakeTypeSizeAndRolesFromTheMap)
{
    // Id 2186 comes from the map as a 38-byte blob that starts zeroed. Its read mask of 0 makes it
    // unreadable, while its write mask lets it be written. The two isWritableForRoles checks show
    // that writability depends on which roles are asked about.
    const auto gatewayInput = NetworkObject::Create(2186, kMap);
    EXPECT_EQ(gatewayInput->id(), 2186);
    EXPECT_EQ(gatewayInput->type(), Type::Blob);
    EXPECT_EQ(gatewayInput->size(), 38);
    EXPECT_EQ(gatewayInput->data(), Bytes(38, 0));
    EXPECT_EQ(gatewayInput->readRoles().toInt(), 0u);
    EXPECT_EQ(gatewayInput->writeRoles().toInt(), 78u);
    EXPECT_FALSE(gatewayInput->isReadable());
    EXPECT_TRUE(gatewayInput->isWritable());
    EXPECT_TRUE(gatewayInput->isWritableForRoles(Role::SafetyExpert));
    EXPECT_FALSE(gatewayInput->isWritableForRoles(Role::ControlSystem | Role::SecurityAdmin));

    // An id the map does not know keeps its number but gets type Invalid, size 0 and no bytes.
    const auto unknown = NetworkObject::Create(9999, kMap);
    EXPECT_EQ(unknown->id(), 9999);
    EXPECT_EQ(unknown->type(), Type::Invalid);
    EXPECT_EQ(unknown->size(), 0);
    EXPECT_TRUE(unknown->data().empty());
    EXPECT_FALSE(unknown->isValid());

    // Without a map, the object still keeps its id but cannot be valid.
    const auto withoutMap = NetworkObject::Create(128, std::shared_ptr<DataMap>());
    EXPECT_EQ(withoutMap->id(), 128);
    EXPECT_FALSE(withoutMap->isValid());

    const auto invalid = NetworkObject::CreateInvalid();
    EXPECT_EQ(invalid->id(), 0);
    EXPECT_EQ(invalid->type(), Type::Invalid);
    EXPECT_EQ(invalid->size(), 0);

    // Create with an id and a size makes a blob of that many zero bytes. It is neither readable
    // nor writable, because no map gave it roles.
    const auto blob = NetworkObject::Create(42, 5);
    EXPECT_EQ(blob->type(), Type::Blob);
    EXPECT_EQ(blob->data(), Bytes(5, 0));
    EXPECT_FALSE(blob->isReadable());
    EXPECT_FALSE(blob->isWritable());
}

TEST(NetworkObject, KindQueries)
{
    // id, valid, function, parameter
    const std::vector<std::tuple<uint16_t, bool, bool, bool>> table{
        {128, true, false, true},   {1024, true, true, false}, {2186, true, false, true},
        {9999, false, false, false}, {0, true, false, true},
    };
    for (const auto& [id, valid, function, parameter] : table) {
        const auto object = NetworkObject::Create(id, kMap);
        EXPECT_EQ(object->isValid(), valid) << id;
        EXPECT_EQ(object->isFunction(), function) << id;
        EXPECT_EQ(object->isParameter(), parameter) << id;
    }
    // No id in the table is of the Function type, so TypeMap supplies one to cover the true case.
    EXPECT_TRUE(objectOfType(Type::Function)->isFunction());
}

// A length off by one in either direction is refused, and the old bytes stay.
TEST(NetworkObject, SetDataNeedsExactlyTheObjectsSize)
{
    const auto object = objectOfType(Type::Unsigned32, {1, 2, 3, 4});
    EXPECT_FALSE(object->setData({9, 9, 9}));
    EXPECT_FALSE(object->setData({9, 9, 9, 9, 9}));
    EXPECT_EQ(object->data(), (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(object->setData({5, 6, 7, 8}));
    EXPECT_EQ(object->data(), (Bytes{5, 6, 7, 8}));
}

// Create(1, 4) gives a 4-byte blob. A shorter span overwrites only the start: {1,2,3,4} plus {9,8}
// gives {9,8,3,4}. A span longer than the object is refused without change.
TEST(NetworkObject, BytesGoToTheStartAndKeepTheRest)
{
    const auto object = NetworkObject::Create(1, 4);
    ASSERT_TRUE(object->setData({1, 2, 3, 4}));
    const Bytes two{9, 8};
    EXPECT_TRUE(object->from<std::span<const uint8_t>>(two));
    EXPECT_EQ(object->data(), (Bytes{9, 8, 3, 4}));
    EXPECT_FALSE(object->from(Bytes{7, 7, 7, 7, 7}));
    EXPECT_EQ(object->data(), (Bytes{9, 8, 3, 4}));
}

// Text shorter than the field is padded with zeros. "AB" in 4 bytes becomes A B 0 0, and reading
// it back drops the trailing zeros.
TEST(NetworkObject, TextIsPaddedWithZerosAndRefusedWhenTooLong)
{
    const auto object = objectOfType(Type::Ascii, {'w', 'x', 'y', 'z'});
    EXPECT_TRUE(object->from<std::string>("AB"));
    EXPECT_EQ(object->data(), (Bytes{'A', 'B', 0, 0}));
    EXPECT_EQ(object->to<std::string>(), "AB");

    // A text that does not fit leaves the previous value in place.
    EXPECT_FALSE(object->from<std::string>("ABCDE"));
    EXPECT_EQ(object->data(), (Bytes{'A', 'B', 0, 0}));

    EXPECT_TRUE(object->from("ABCD"));
    EXPECT_EQ(object->to<std::string>(), "ABCD");

    // Only trailing NUL bytes end the text.
    ASSERT_TRUE(object->setData({'A', 0, 'B', 0}));
    // The NUL between A and B is kept, because only the trailing ones are cut. Four zeros read
    // back as the empty string.
    EXPECT_EQ(object->to<std::string>(), std::string("A\0B", 3));
    ASSERT_TRUE(object->setData({0, 0, 0, 0}));
    EXPECT_EQ(object->to<std::string>(), "");
}

// Float stores the value little-endian. FloatBE swaps the two 16-bit words but not the bytes
// inside each word: 00 00 80 3F becomes 80 3F 00 00.
TEST(NetworkObject, FloatsKeepTheirWordOrder)
{
    const std::vector<std::tuple<Type, float, Bytes>> table{
        {Type::Float, 1.0f, {0x00, 0x00, 0x80, 0x3F}},
        {Type::FloatBE, 1.0f, {0x80, 0x3F, 0x00, 0x00}},
        {Type::Float, -2.5f, {0x00, 0x00, 0x20, 0xC0}},
        {Type::FloatBE, -2.5f, {0x20, 0xC0, 0x00, 0x00}},
        {Type::Float, 0.0f, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& [type, value, bytes] : table) {
        const auto object = objectOfType(type);
        EXPECT_TRUE(object->from<float>(value));
        EXPECT_EQ(object->data(), bytes) << value;
        EXPECT_EQ(object->to<float>(), value);
    }

    // from<float> on a non-float type is refused without touching the bytes, and to<float> on it
    // yields 0.
    const auto notAFloat = objectOfType(Type::Unsigned32, {0x00, 0x00, 0x80, 0x3F});
    EXPECT_FALSE(notAFloat->from<float>(2.0f));
    EXPECT_EQ(notAFloat->data(), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(notAFloat->to<float>(), 0.0f);
}

// to<T> reads the first sizeof(T) bytes little-endian and needs at least that many. From {34,12},
// uint8_t reads 0x34, while uint32_t reads 0 because only two bytes are there.
TEST(NetworkObject, UnsignedValuesAreLittleEndian)
{
    const auto object = objectOfType(Type::Unsigned16, {0x34, 0x12});
    EXPECT_EQ(object->to<uint16_t>(), 0x1234);
    EXPECT_EQ(object->to<uint8_t>(), 0x34);
    EXPECT_EQ(object->to<uint32_t>(), 0u) << "too few bytes";
    EXPECT_EQ(objectOfType(Type::Binary32, {1, 2, 3, 4})->to<uint32_t>(), 0x04030201u);
    EXPECT_EQ(NetworkObject::CreateInvalid()->to<uint16_t>(), 0);
}

TEST(NetworkObject, ToStringByDisplayType)
{
    // Binary and Unsigned types print as little-endian decimals. Hex prints the bytes in stored
    // order with leading zeros dropped, so 00 0F gives "f". BCD reverses the bytes and keeps every
    // digit, so Bcd32 01 00 00 00 gives "00000001". Word types give an empty string, and DateTime,
    // Time and Blob give a fixed not-implemented message.
    const std::vector<std::tuple<Type, Bytes, std::string>> table{
        {Type::Binary16, {0x34, 0x12}, "4660"},
        {Type::Binary32, {0x01, 0x00, 0x00, 0x80}, "2147483649"},
        {Type::Binary64, Bytes(8, 0xFF), "18446744073709551615"},
        {Type::BinaryFunction, {0x01, 0x00}, "1"},
        {Type::Function, {0x00, 0x00}, "0"},
        {Type::Unsigned16, {0x34, 0x12}, "4660"},
        {Type::Unsigned32, {0x78, 0x56, 0x34, 0x12}, "305419896"},
        {Type::Unsigned8, {0xA5}, "165"},
        {Type::PredefinedString, {0x02, 0x00}, "2"},
        {Type::Hex16, {0x34, 0x12}, "3412"},
        {Type::Hex16, {0x00, 0x0F}, "f"},
        {Type::Hex16, {0x00, 0x00}, "0"},
        {Type::Hex64, {0x00, 0x1A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, "1a000000000001"},
        {Type::Bcd16, {0x34, 0x12}, "1234"},
        // A nibble above 9 prints as its decimal value: A5 gives 10 and 5.
        {Type::Bcd16, {0xA5, 0x00}, "00105"},
        {Type::Bcd32, {0x01, 0x00, 0x00, 0x00}, "00000001"},
        {Type::Bcd64, {0x00, 0x60, 0x11, 0x61, 0x30, 0x72, 0x11, 0x00}, "0011723061116000"},
        {Type::Word16, {0x34, 0x12}, ""},
        {Type::Word32, {1, 2, 3, 4}, ""},
        {Type::Word64, Bytes(8, 1), ""},
        {Type::Ascii, {'A', 'B', 0, 0}, "AB"},
        {Type::Utf8String, {0xC3, 0xA4, 'x', 0}, "\xC3\xA4x"},
        // Floats in the shortest text that reads back to the same float.
        {Type::Float, {0x00, 0x00, 0x80, 0x3F}, "1"},
        {Type::Float, {0x00, 0x00, 0xC8, 0x42}, "100"},
        {Type::Float, {0xCD, 0xCC, 0xCC, 0x3D}, "0.1"},
        {Type::FloatBE, {0x80, 0x3F, 0x00, 0x00}, "1"},
        {Type::FloatBE, {0xC0, 0xBF, 0x00, 0x00}, "-1.5"},
        {Type::DateTime, {1, 2, 3, 4}, "NetworkObject::toString() is not implemented for DisplayType::DateTime"},
        {Type::Time, {1, 2, 3, 4}, "NetworkObject::toString() is not implemented for DisplayType::Time"},
        {Type::Blob, {1, 2, 3, 4}, "NetworkObject::toString() is not implemented for DisplayType::Blob"},
    };
    for (const auto& [type, bytes, text] : table)
        EXPECT_EQ(objectOfType(type, bytes)->toString(), text) << static_cast<int>(type);
    // An invalid object has no bytes and prints as the empty string.
    EXPECT_EQ(NetworkObject::CreateInvalid()->toString(), "");
}

TEST(NetworkObject, FromStringStoresNumbersAndBcdDigits)
{
    // Decimal text may have surrounding whitespace and leading zeros, so "0065535" fits exactly
    // into 16 bits. BCD text may contain dots and fewer digits than the field, filled from the low
    // end: Bcd32 "12" gives 12 00 00 00, and "01.02.0304" gives 04 03 02 01.
    const std::vector<std::tuple<Type, std::string, Bytes>> table{
        {Type::Binary16, "4660", {0x34, 0x12}},
        {Type::Unsigned16, " 42\n", {0x2A, 0x00}},
        {Type::Unsigned16, "0065535", {0xFF, 0xFF}},
        {Type::Unsigned8, "255", {0xFF}},
        {Type::Unsigned32, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {Type::Binary64, "18446744073709551615", Bytes(8, 0xFF)},
        {Type::BinaryFunction, "1", {0x01, 0x00}},
        {Type::Function, "0", {0x00, 0x00}},
        {Type::PredefinedString, "3", {0x03, 0x00}},
        {Type::Bcd16, "1234", {0x34, 0x12}},
        {Type::Bcd32, "12", {0x12, 0x00, 0x00, 0x00}},
        {Type::Bcd32, "01.02.0304", {0x04, 0x03, 0x02, 0x01}},
        {Type::Bcd64, "0011.7230.6111.6000", {0x00, 0x60, 0x11, 0x61, 0x30, 0x72, 0x11, 0x00}},
    };
    for (const auto& [type, text, bytes] : table) {
        // Prefilling with 0xEE proves that every byte is written, including the zero padding of
        // short BCD text.
        const auto object = objectOfType(type, Bytes(bytes.size(), 0xEE));
        EXPECT_TRUE(object->fromString(text)) << text;
        EXPECT_EQ(object->data(), bytes) << text;
    }
}

// Each value is printed and then parsed into a blank object of the same type, which must end up
// with the original bytes.
TEST(NetworkObject, FromStringReadsBackWhatToStringGives)
{
    const std::vector<std::pair<Type, Bytes>> table{
        {Type::Binary16, {0x34, 0x12}},          {Type::Binary64, {1, 2, 3, 4, 5, 6, 7, 0x80}},
        {Type::Unsigned32, {0, 0, 0, 0}},        {Type::Unsigned8, {0x7F}},
        {Type::Bcd16, {0x34, 0x12}},             {Type::Bcd32, {0x00, 0x00, 0x01, 0x00}},
        {Type::Bcd64, {0x99, 0x99, 0, 0, 0, 0, 0, 0x10}},
    };
    for (const auto& [type, bytes] : table) {
        const auto original = objectOfType(type, bytes);
        const auto copy = objectOfType(type);
        EXPECT_TRUE(copy->fromString(original->toString())) << original->toString();
        EXPECT_EQ(copy->data(), bytes) << original->toString();
    }
}

// Every display type with a text form gives back the bytes it was printed from; the types
// without one (Word, DateTime, Time, Blob) refuse their own text and keep their bytes.
TEST(NetworkObject, EveryTypeWithATextFormReadsBackItsOwnText)
{
    // The patterns cover zero, all ones, a top bit set, three special floats, text with a UTF-8
    // pair, and text with embedded NULs.
    const std::vector<Bytes> fourBytePatterns{
        {0, 0, 0, 0},       {0x34, 0x12, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x00, 0x00, 0x80},
        {0xCD, 0xCC, 0xCC, 0x3D}, {0x00, 0x00, 0x80, 0xBF}, {0x01, 0x00, 0x00, 0x00}, // 0.1f, -1.0f, smallest float
        {0xFF, 0xFF, 0x7F, 0x7F},                                                   // largest float
        {0x00, 0x00, 0x00, 0x80},                                                   // -0.0f
        {'T', 0xC3, 0xA4, 0x00}, {'a', 0x00, 'b', 0x00},
    };
    // Stretches each 4-byte pattern to the given size by repeating it and XORing each byte with
    // the number of its repetition. For size 8, {1,2,3,4} becomes 1 2 3 4 0 3 2 5. Sizes below 4
    // take just the first bytes.
    const auto patternsOf = [&](size_t size) {
        std::vector<Bytes> patterns;
        for (const Bytes& four : fourBytePatterns) {
            Bytes bytes(size, 0);
            for (size_t i = 0; i < size; ++i)
                bytes[i] = four[i % four.size()] ^ static_cast<uint8_t>(i / four.size());
            patterns.push_back(bytes);
        }
        return patterns;
    };
    // True when every nibble is a decimal digit, which is the only input a BCD type can print and
    // then read back.
    const auto isBcd = [](const Bytes& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; });
    };
    const auto isFloat = [](Type type) { return type == Type::Float || type == Type::FloatBE; };
    const std::vector<Type> withoutText{Type::Word16, Type::Word32, Type::Word64, Type::DateTime, Type::Time, Type::Blob};

    // Walks every enum value below Invalid, so a newly added display type is covered
    // automatically.
    for (uint32_t value = 0; value < static_cast<uint32_t>(Type::Invalid); ++value) {
        const auto type = static_cast<Type>(value);
        // Types of variable size are tested at 4 bytes, the same size TypeMap gives them.
        const size_t size = NetworkObject::fixedSize(type).value_or(4);
        const bool hasText = std::find(withoutText.begin(), withoutText.end(), type) == withoutText.end();
        for (const Bytes& bytes : patternsOf(size)) {
            const bool bcd = type == Type::Bcd16 || type == Type::Bcd32 || type == Type::Bcd64;
            if (bcd && !isBcd(bytes))
                continue; // no BCD value; printed as the two-digit nibbles above, refused when read
            const auto original = objectOfType(type, bytes);
            const std::string text = original->toString();
            // The 0x5A prefill makes it visible when a refused text still changed the bytes.
            const Bytes before(size, 0x5A);
            const auto copy = objectOfType(type, before);
            SCOPED_TRACE(std::to_string(value) + " '" + text + "'");
            // Infinity and not-a-number are shown but are no value to write to a device.
            if (!hasText || (isFloat(type) && !std::isfinite(original->to<float>()))) {
                EXPECT_FALSE(copy->fromString(text));
                EXPECT_EQ(copy->data(), before);
                continue;
            }
            // An ASSERT here ends the whole test at the first pattern that fails to parse, rather
            // than flooding the output.
            ASSERT_TRUE(copy->fromString(text));
            EXPECT_EQ(copy->data(), bytes);
        }
    }
}

TEST(NetworkObject, FloatsAreReadFromDecimalText)
{
    // Plain decimal, exponent and whitespace-padded forms are accepted. 4294967296 is 2 to the
    // 32nd, which a float holds exactly.
    const std::vector<std::tuple<Type, std::string, Bytes>> table{
        {Type::Float, "1", {0x00, 0x00, 0x80, 0x3F}},
        {Type::Float, " 1.5\n", {0x00, 0x00, 0xC0, 0x3F}},
        {Type::Float, "-0.5", {0x00, 0x00, 0x00, 0xBF}},
        {Type::Float, "1e2", {0x00, 0x00, 0xC8, 0x42}},
        {Type::Float, "3.4028235e38", {0xFF, 0xFF, 0x7F, 0x7F}},
        {Type::FloatBE, "1", {0x80, 0x3F, 0x00, 0x00}},
        {Type::FloatBE, "4294967296", {0x80, 0x4F, 0x00, 0x00}},
    };
    for (const auto& [type, text, bytes] : table) {
        const auto object = objectOfType(type, Bytes(4, 0xEE));
        EXPECT_TRUE(object->fromString(text)) << text;
        EXPECT_EQ(object->data(), bytes) << text;
    }
}

TEST(NetworkObject, FromStringRefusesTextThatIsNoValueOfTheObject)
{
    // Refused inputs include signs, hex prefixes, inner blanks, values one past the type's
    // maximum, text longer than the field, words, comma decimals, non-finite or out-of-range
    // floats, and any text for types without a text form.
    const std::vector<std::pair<Type, std::string>> table{
        {Type::Unsigned16, "abc"},
        {Type::Unsigned16, ""},
        {Type::Unsigned16, "   "},
        {Type::Unsigned16, "12abc"},
        {Type::Unsigned16, "1 2"},
        {Type::Unsigned16, "-1"},
        {Type::Unsigned16, "+1"},
        {Type::Unsigned16, "0x10"},
        {Type::Unsigned16, "65536"},
        {Type::Unsigned8, "256"},
        {Type::Unsigned32, "4294967296"},
        {Type::Binary64, "18446744073709551616"},
        {Type::PredefinedString, "Enabled"},
        {Type::Bcd16, "12345"},
        {Type::Bcd16, "12a4"},
        {Type::Bcd16, "-12"},
        {Type::Bcd16, ""},
        {Type::Bcd16, ".."},
        {Type::Bcd64, "12345678901234567"},
        {Type::Hex16, "12345"},
        {Type::Hex16, "g1"},
        {Type::Hex16, "-1"},
        {Type::Hex16, "0x12"},
        {Type::Hex16, ""},
        {Type::Hex64, "10000000000000000"},
        {Type::Word32, "1"},
        {Type::Ascii, "12345"},
        {Type::Utf8String, "12345"},
        {Type::Float, "abc"},
        {Type::Float, "1,5"},
        {Type::Float, "1.5x"},
        {Type::Float, ""},
        {Type::Float, "nan"},
        {Type::Float, "inf"},
        {Type::FloatBE, "-inf"},
        {Type::Float, "1e39"},
        {Type::FloatBE, "-1e39"},
        // Two digits for a nibble above 9 (see ToStringByDisplayType) are no BCD digits.
        {Type::Bcd16, "00105"},
        {Type::DateTime, "2024-01-01 12:00:00"},
        {Type::Time, "10"},
        {Type::Blob, "00"},
    };
    // Each refusal must leave the 0x5A prefill byte for byte.
    for (const auto& [type, text] : table) {
        const auto size = NetworkObject::fixedSize(type).value_or(4);
        const Bytes before(size, 0x5A);
        const auto object = objectOfType(type, before);
        EXPECT_FALSE(object->fromString(text)) << static_cast<int>(type) << " '" << text << "'";
        EXPECT_EQ(object->data(), before) << static_cast<int>(type) << " '" << text << "'";
    }
    // An invalid object refuses even a plain number, because it has no bytes to take it.
    EXPECT_FALSE(NetworkObject::CreateInvalid()->fromString("1"));
}

TEST(NetworkObject, DumpShowsTheBytesOfOrdinaryObjects)
{
    // Id 128 is a 2-byte object in the compiled map, which setData's exact-size rule confirms.
    const auto object = NetworkObject::Create(128, kMap);
    ASSERT_TRUE(object->setData({0x34, 0x12}));
    LogCapture log;
    object->dump();
    // Bytes are printed as two lowercase hex digits, each followed by a space, and the whole dump
    // of one object takes three lines.
    EXPECT_TRUE(log.text().contains("34 12 ")) << log.text().toStdString();
    EXPECT_EQ(log.text().count('\n'), 3) << log.text().toStdString();
}

TEST(NetworkObject, DumpNeverShowsTheBytesOfSecrets)
{
    const std::string secret = "Secr3t-Pa55!";
    // Each id must be valid and take the test text through from, so the redaction check runs
    // against bytes that are really stored.
    for (const uint16_t id : {6075, 6506, 9662, 9682, 9816}) {
        const auto object = NetworkObject::Create(id, kMap);
        ASSERT_TRUE(object->isValid()) << id;
        ASSERT_TRUE(object->from(secret)) << id;
        EXPECT_TRUE(object->isSecret()) << id;

        LogCapture log;
        object->dump();
        const auto text = log.text().toStdString();
        // Neither the hex form of the secret's first bytes nor the text itself may appear. A
        // marker containing "secret" stands in its place.
        EXPECT_EQ(text.find("53 65 63"), std::string::npos) << id << ": " << text;
        EXPECT_EQ(text.find(secret), std::string::npos) << id << ": " << text;
        EXPECT_NE(text.find("secret"), std::string::npos) << id << ": " << text;
    }
}

// The ids that are not secret include several close to the secret ones, so a range check would
// fail this test.
TEST(NetworkObject, OnlyCredentialsAreSecret)
{
    for (const uint16_t id : {6075, 6506, 9662, 9682, 9816})
        EXPECT_TRUE(Vexa::isSecretObject(id)) << id;
    for (const uint16_t id : {0, 24, 2186, 2207, 6070, 6205, 9600, 9621, 9824, 9999})
        EXPECT_FALSE(Vexa::isSecretObject(id)) << id;
}

TEST(NetworkObjectList, BuiltFromIdsInOrderWithSeparateDuplicates)
{
    // Duplicates become separate objects, and an unknown id stays in the list as an invalid entry.
    // get returns the first match.
    const NetworkObjectList list({24, 9999, 24, 2186}, kMap);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->id(), 24);
    EXPECT_EQ(list[1]->id(), 9999);
    EXPECT_EQ(list[3]->id(), 2186);
    EXPECT_NE(list[0], list[2]);
    EXPECT_EQ(list.get(24), list[0]);
    EXPECT_TRUE(list.has(9999));
    EXPECT_FALSE(list.has(25));
    // The byte size is a base of 9, which an empty list also reports, plus each object's size: ids
    // 24 and 24 take 10 bytes each, 9999 takes 0 and 2186 takes 38, 67 in all.
    EXPECT_EQ(list.getByteSize(), 9u + 10u + 0u + 10u + 38u);
}

TEST(NetworkObjectList, ListsShareTheirObjects)
{
    const NetworkObjectList mine({128, 2056}, kMap);
    // Copying through the vector base copies the shared pointers, so a write through one list is
    // seen through the other.
    const NetworkObjectList request(static_cast<const std::vector<std::shared_ptr<NetworkObject>>&>(mine));
    ASSERT_TRUE(request.get(2056)->setData({3, 0}));
    EXPECT_EQ(mine.get(2056)->to<uint16_t>(), 3);
}

TEST(NetworkObjectList, GetOfAMissingIdLeavesTheListAlone)
{
    NetworkObjectList list;
    // A missing id yields a fresh invalid object that is not added, so the list stays empty. An
    // empty list counts as valid.
    const auto missing = list.get(7);
    EXPECT_FALSE(missing->isValid());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.getByteSize(), 9u);
    EXPECT_TRUE(list.isValid());
}

TEST(NetworkObjectList, IsValidNamesTheFirstInvalidId)
{
    EXPECT_TRUE(NetworkObjectList({24, 2186}, kMap).isValid());
    LogCapture log;
    // Both 9999 and 9998 are invalid, but the message must begin with 9999, the first invalid id
    // in list order.
    EXPECT_FALSE(NetworkObjectList({24, 9999, 9998}, kMap).isValid());
    EXPECT_TRUE(log.text().startsWith("NetworkObjectList::isValid(): invalid id 9999")) << log.text().toStdString();
}

TEST(NetworkObjectList, RemovalAsksTheMapForTheRoles)
{
    // The list mixes readable, writable, secret and unknown ids. Each removal keeps the survivors
    // in their original order, and the unknown 9999 is always dropped.
    const std::vector<uint16_t> ids{2186, 2207, 3565, 24, 6075, 9999};
    NetworkObjectList readable(ids, kMap);
    readable.removeNonReadable(Roles(Role::Technician), kMap);
    ASSERT_EQ(readable.size(), 2u);
    EXPECT_EQ(readable[0]->id(), 2207);
    EXPECT_EQ(readable[1]->id(), 24);

    NetworkObjectList writable(ids, kMap);
    writable.removeNonWritable(Role::SecurityUser | Role::SafetyExpert, kMap);
    ASSERT_EQ(writable.size(), 2u);
    EXPECT_EQ(writable[0]->id(), 2186);
    EXPECT_EQ(writable[1]->id(), 6075);

    // The map decides, not the object's own masks.
    NetworkObjectList blobs{NetworkObject::Create(24, 10)};
    blobs.removeNonReadable(Roles(Role::Operator), kMap);
    EXPECT_EQ(blobs.size(), 1u);

    NetworkObjectList withoutMap(ids, kMap);
    // Without a map nothing can be confirmed readable, so even a mask with every bit set empties
    // the list.
    withoutMap.removeNonReadable(Roles(0xFFFFFFFF), nullptr);
    EXPECT_TRUE(withoutMap.empty());
}

TEST(NetworkObjectList, DumpRedactsSecretsAndShowsTheRest)
{
    // One plain object and two secret ones, one filled from text and one from raw bytes, to check
    // both paths of redaction.
    NetworkObjectList list({128, 9682, 9662}, kMap);
    ASSERT_TRUE(list.get(128)->setData({0x2A, 0x00}));
    ASSERT_TRUE(list.get(9682)->from(std::string("hunter2")));
    const Bytes tokenSecret{0xDE, 0xAD, 0xBE, 0xEF};
    ASSERT_TRUE(list.get(9662)->from(tokenSecret));

    LogCapture log;
    list.dump();
    const auto text = log.text().toStdString();
    // Every object is named by its id, secrets included, but only the plain object shows its
    // bytes.
    EXPECT_NE(text.find("id: 128"), std::string::npos) << text;
    EXPECT_NE(text.find("id: 9682"), std::string::npos) << text;
    EXPECT_NE(text.find("2a 00 "), std::string::npos) << text;
    EXPECT_EQ(text.find("68 75 6e"), std::string::npos) << text; // "hun"
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("de ad be ef"), std::string::npos) << text;
}
