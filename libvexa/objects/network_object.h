#pragma once

#include "link/data_stream.h"
#include "link/register_words.h"
#include "objects/flags.h"
#include "objects/user_roles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vexa {

class DataMap;

// The tool's copy of one numbered device object: its id, how its bytes are read, its size,
// the roles that may read and write it, and its current bytes. Requests fill and send the
// bytes of shared objects, so every holder of an object sees what a request read.
class NetworkObject {
    // Only the factories can make this key, so objects exist only behind shared pointers.
    struct Key {
        explicit Key() = default;
    };

public:
    enum class DisplayType : uint32_t {
        Binary16 = 0,
        Binary32 = 1,
        Binary64 = 2,
        BinaryFunction = 3,
        Function = 4,
        Float = 5,
        FloatBE = 6,
        Unsigned16 = 7,
        Unsigned32 = 8,
        Hex16 = 9,
        Hex64 = 10,
        Bcd16 = 11,
        Bcd32 = 12,
        Bcd64 = 13,
        Word16 = 14,
        Word32 = 15,
        Word64 = 16,
        Ascii = 17,
        Utf8String = 18,
        Unsigned8 = 19,
        PredefinedString = 20,
        DateTime = 21,
        Time = 22,
        Blob = 23,
        Invalid = 24,
    };
    using Roles = Flags<UserManagement::Role>;

    // Size in bytes that a display type fixes; none for texts, blobs and Invalid, whose size
    // is given per object.
    static constexpr std::optional<uint16_t> fixedSize(DisplayType type);

    NetworkObject(Key, uint16_t id, DisplayType type, uint16_t size, Roles readRoles, Roles writeRoles);

    // Id 0, type Invalid, no bytes.
    static std::shared_ptr<NetworkObject> CreateInvalid();
    // A Blob of `size` zero bytes that no role may read or write.
    static std::shared_ptr<NetworkObject> Create(uint16_t id, uint16_t size);
    // Type, size and role masks from the map; an id the map does not know (or no map) gives
    // an Invalid object of size 0.
    static std::shared_ptr<NetworkObject> Create(uint16_t id, const std::shared_ptr<DataMap>& map);

    uint16_t id() const { return m_id; }
    DisplayType type() const { return m_type; }
    uint16_t size() const { return m_size; }
    Roles readRoles() const { return m_readRoles; }
    Roles writeRoles() const { return m_writeRoles; }
    const std::vector<uint8_t>& data() const { return m_data; }

    bool isValid() const { return m_type != DisplayType::Invalid; }
    bool isFunction() const { return m_type == DisplayType::BinaryFunction || m_type == DisplayType::Function; }
    bool isParameter() const { return isValid() && !isFunction(); }
    bool isReadable() const { return !m_readRoles.isEmpty(); }
    bool isWritable() const { return !m_writeRoles.isEmpty(); }
    bool isReadableForRoles(Roles roles) const { return m_readRoles.testAnyFlag(roles); }
    bool isWritableForRoles(Roles roles) const { return m_writeRoles.testAnyFlag(roles); }
    // A credential (password, PUK, token secret, key) whose bytes are never logged.
    bool isSecret() const;

    // Replaces the bytes; false, bytes unchanged, unless exactly `size` bytes are given.
    bool setData(const std::vector<uint8_t>& bytes);

    // from<float>: the value as an IEEE-754 single in the word order of Float or FloatBE.
    // from<std::string> (or any text): the text's bytes at the start, zeros after them.
    // from<std::span<const uint8_t>> (or any byte run): the bytes at the start, the rest kept.
    // Each returns false and leaves the bytes unchanged when the value does not fit.
    template <typename T>
    bool from(const T& value);

    // to<float>: the single of a Float or FloatBE object, else 0.
    // to<std::string>: the bytes as text without trailing NUL bytes.
    // to<unsigned integer>: little-endian from the first bytes, 0 when there are too few.
    template <typename T>
    T to() const;

    // Text form by display type, and its inverse: fromString(toString()) gives the same bytes
    // for every type with a text form (numbers in decimal, hexadecimal or BCD, floats, texts).
    // Word, DateTime, Time and Blob objects have none. fromString refuses text that does not
    // denote a value of the object (not a number, too large, not finite, a type without text
    // form) and then leaves the bytes unchanged.
    std::string toString() const;
    bool fromString(std::string_view text);

    // Debug output: size, bytes in hexadecimal (redacted for secrets), end mark.
    void dump() const;

private:
    template <typename>
    static constexpr bool kUnsupported = false;

    bool fromFloat(float value);
    bool fromText(std::string_view text);
    bool fromBytes(std::span<const uint8_t> bytes);
    float toFloat() const;
    std::string toText() const;

    // The bytes as an unsigned little-endian number; only the first eight bytes count.
    uint64_t integerValue() const;
    // Stores value little-endian over all bytes; false when it does not fit.
    bool storeInteger(uint64_t value);
    bool fromDecimalText(std::string_view text);
    bool fromBcdText(std::string_view text);
    bool fromHexText(std::string_view text);
    bool fromFloatText(std::string_view text);

    uint16_t m_id;
    DisplayType m_type;
    uint16_t m_size;
    Roles m_readRoles;
    Roles m_writeRoles;
    std::vector<uint8_t> m_data;
};

constexpr std::optional<uint16_t> NetworkObject::fixedSize(DisplayType type)
{
    switch (type) {
    case DisplayType::Unsigned8:
        return 1;
    case DisplayType::Binary16:
    case DisplayType::BinaryFunction:
    case DisplayType::Function:
    case DisplayType::Unsigned16:
    case DisplayType::Hex16:
    case DisplayType::Bcd16:
    case DisplayType::Word16:
    case DisplayType::PredefinedString:
        return 2;
    case DisplayType::Binary32:
    case DisplayType::Float:
    case DisplayType::FloatBE:
    case DisplayType::Unsigned32:
    case DisplayType::Bcd32:
    case DisplayType::Word32:
    case DisplayType::DateTime:
    case DisplayType::Time:
        return 4;
    case DisplayType::Binary64:
    case DisplayType::Hex64:
    case DisplayType::Bcd64:
    case DisplayType::Word64:
        return 8;
    case DisplayType::Ascii:
    case DisplayType::Utf8String:
    case DisplayType::Blob:
    case DisplayType::Invalid:
        break;
    }
    return std::nullopt;
}

template <typename T>
bool NetworkObject::from(const T& value)
{
    if constexpr (std::is_same_v<T, float>)
        return fromFloat(value);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return fromText(std::string_view(value));
    else if constexpr (std::is_convertible_v<const T&, std::span<const uint8_t>>)
        return fromBytes(std::span<const uint8_t>(value));
    else
        static_assert(kUnsupported<T>, "from() takes a float, a text or a byte run");
}

template <typename T>
T NetworkObject::to() const
{
    if constexpr (std::is_same_v<T, float>) {
        return toFloat();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return toText();
    } else if constexpr (std::is_unsigned_v<T> && !std::is_same_v<T, bool>) {
        T value = 0;
        DataStream stream(m_data);
        stream >> value;
        return stream.isReadOk() ? value : T{0};
    } else {
        static_assert(kUnsupported<T>, "to() gives a float, a std::string or an unsigned integer");
    }
}

// Objects in the order they were added; several lists may share the same objects.
class NetworkObjectList : public std::vector<std::shared_ptr<NetworkObject>> {
public:
    using std::vector<std::shared_ptr<NetworkObject>>::vector;

    NetworkObjectList() = default;
    NetworkObjectList(const std::vector<std::shared_ptr<NetworkObject>>& objects);
    // One object per id from the map, in the order of the ids; duplicates give separate
    // objects.
    NetworkObjectList(const std::vector<uint16_t>& ids, const std::shared_ptr<DataMap>& map);

    // The first object with the id, or a new invalid object that is not added.
    std::shared_ptr<NetworkObject> get(uint16_t id) const;
    bool has(uint16_t id) const;
    // Bytes of a request for these objects: 9 plus the objects' sizes.
    uint64_t getByteSize() const;
    // False (and logged) when some object is invalid.
    bool isValid() const;
    // Keep only the objects whose read (write) roles in the map share a bit with `roles`.
    // Without a map nothing is known to be allowed, so every object is removed.
    void removeNonReadable(NetworkObject::Roles roles, const std::shared_ptr<DataMap>& map);
    void removeNonWritable(NetworkObject::Roles roles, const std::shared_ptr<DataMap>& map);
    void dump() const;
};

} // namespace Vexa
