/*
 * Holds the raw bytes of a device object with an id, a display type, a fixed size and read and
 * write roles, and converts those bytes to and from text or numbers by type. Create takes type,
 * size and roles from a DataMap. toString and fromString dispatch on the display type to integer,
 * BCD, hex, float or text conversions. The integer conversions go through integerValue and
 * storeInteger over an eight-byte DataStream buffer. NetworkObjectList is a vector of shared
 * objects with lookup by id, a byte total, a validity check and filtering by the map's roles.
 */
#include "objects/network_object.h"

#include "objects/data_map.h"

#include <QDebug>
#include <QString>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Vexa {

namespace {

// Integer conversions use at most this many leading bytes of the data.
constexpr size_t kIntegerBytes = sizeof(uint64_t);

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string notImplemented(const char* typeName)
{
    return std::string("NetworkObject::toString() is not implemented for DisplayType::") + typeName;
}

} // namespace

NetworkObject::NetworkObject(Key, uint16_t id, DisplayType type, uint16_t size, Roles readRoles, Roles writeRoles)
    : m_id(id)
    , m_type(type)
    , m_size(size)
    , m_readRoles(readRoles)
    , m_writeRoles(writeRoles)
    , m_data(size, 0)
{
}

std::shared_ptr<NetworkObject> NetworkObject::CreateInvalid()
{
    return std::make_shared<NetworkObject>(Key{}, 0, DisplayType::Invalid, 0, Roles{}, Roles{});
}

std::shared_ptr<NetworkObject> NetworkObject::Create(uint16_t id, uint16_t size)
{
    return std::make_shared<NetworkObject>(Key{}, id, DisplayType::Blob, size, Roles{}, Roles{});
}

std::shared_ptr<NetworkObject> NetworkObject::Create(uint16_t id, const std::shared_ptr<DataMap>& map)
{
    // A null map gives an invalid, empty object that still carries the requested id.
    if (!map)
        return std::make_shared<NetworkObject>(Key{}, id, DisplayType::Invalid, 0, Roles{}, Roles{});
    const DisplayType type = map->type(id);
    const uint16_t mapSize = map->size(id);
    // An id that the map types as Invalid gets size 0, whatever size the map reports.
    const uint16_t size = type == DisplayType::Invalid ? 0 : mapSize;
    const Roles readRoles = map->readRoles(id);
    const Roles writeRoles = map->writeRoles(id);
    return std::make_shared<NetworkObject>(Key{}, id, type, size, readRoles, writeRoles);
}

bool NetworkObject::isSecret() const { return isSecretObject(m_id); }

bool NetworkObject::setData(const std::vector<uint8_t>& bytes)
{
    // Only an exact size is taken; for example, 3 bytes for a 4-byte object are refused.
    if (bytes.size() != m_size)
        return false;
    m_data = bytes;
    return true;
}

bool NetworkObject::fromBytes(std::span<const uint8_t> bytes)
{
    // Shorter input overwrites only the leading bytes, and the rest keep their old values, unlike
    // fromText, which clears them.
    if (bytes.size() > m_data.size())
        return false;
    std::copy(bytes.begin(), bytes.end(), m_data.begin());
    return true;
}

bool NetworkObject::fromText(std::string_view text)
{
    // A text that does not fit is refused whole; the object keeps its value rather than
    // being left cleared.
    if (text.size() > m_data.size())
        return false;
    std::fill(m_data.begin(), m_data.end(), uint8_t{0});
    std::copy(text.begin(), text.end(), m_data.begin());
    return true;
}

bool NetworkObject::fromFloat(float value)
{
    // Both float types need exactly 4 bytes. Float writes the low 16-bit half first and FloatBE
    // the high half first; byte order inside a half is DataStream's. For 1.0f, with bits
    // 0x3F800000, Float writes 0x0000 then 0x3F80.
    if ((m_type != DisplayType::Float && m_type != DisplayType::FloatBE) || m_data.size() != 4)
        return false;
    const auto bits = std::bit_cast<uint32_t>(value);
    const auto low = static_cast<uint16_t>(bits & 0xFFFF);
    const auto high = static_cast<uint16_t>(bits >> 16);
    DataStream stream(m_data);
    if (m_type == DisplayType::Float)
        stream << low << high;
    else
        stream << high << low;
    return stream.isWriteOk();
}

float NetworkObject::toFloat() const
{
    if (m_type != DisplayType::Float && m_type != DisplayType::FloatBE)
        return 0.0f;
    uint16_t first = 0;
    uint16_t second = 0;
    DataStream stream(m_data);
    stream >> first >> second;
    if (!stream.isReadOk())
        return 0.0f;
    // The reverse of fromFloat: the half read first is the low half for Float and the high half
    // for FloatBE. Data too short to read gives 0.
    const uint32_t bits = m_type == DisplayType::Float ? (uint32_t{second} << 16) | first
                                                       : (uint32_t{first} << 16) | second;
    return std::bit_cast<float>(bits);
}

std::string NetworkObject::toText() const
{
    std::string text(m_data.begin(), m_data.end());
    const auto end = text.find_last_not_of('\0');
    // Only trailing NUL bytes are cut: "AB\0C\0\0" becomes "AB\0C". All-NUL or empty data gives an
    // empty string.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

uint64_t NetworkObject::integerValue() const
{
    // Data shorter than eight bytes is zero-padded after its end, and longer data contributes only
    // its first eight bytes; DataStream decides the byte order.
    std::vector<uint8_t> bytes(kIntegerBytes, 0);
    std::copy_n(m_data.begin(), std::min(m_data.size(), kIntegerBytes), bytes.begin());
    uint64_t value = 0;
    DataStream stream(bytes);
    stream >> value;
    return value;
}

bool NetworkObject::storeInteger(uint64_t value)
{
    const size_t width = std::min(m_data.size(), kIntegerBytes);
    // Refuses a value wider than the object. With width 2, 0x10000 >> 16 is 1 and is refused,
    // while 0xFFFF is stored. The width < 8 test also avoids shifting by 64 bits.
    if (width < kIntegerBytes && (value >> (8 * width)) != 0)
        return false;
    std::vector<uint8_t> bytes(kIntegerBytes, 0);
    DataStream stream(bytes);
    stream << value;
    std::fill(m_data.begin(), m_data.end(), uint8_t{0});
    // Copies the same leading byte positions that integerValue reads back, and the bytes after
    // them stay zero.
    std::copy_n(bytes.begin(), width, m_data.begin());
    return true;
}

std::string NetworkObject::toString() const
{
    switch (m_type) {
    case DisplayType::Binary16:
    case DisplayType::Binary32:
    case DisplayType::Binary64:
    case DisplayType::BinaryFunction:
    case DisplayType::Function:
    case DisplayType::Unsigned16:
    case DisplayType::Unsigned32:
    case DisplayType::Unsigned8:
    case DisplayType::PredefinedString:
        // These types print their integer value in decimal, PredefinedString included.
        return std::to_string(integerValue());
    case DisplayType::Hex16:
    case DisplayType::Hex64: {
        // The first byte is the most significant digit pair here.
        std::string text;
        char pair[3];
        for (const uint8_t byte : m_data) {
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
            text += pair;
        }
        // Bytes {0x00, 0x1a} give "001a", which becomes "1a". All-zero or empty data gives "0".
        const auto first = text.find_first_not_of('0');
        return first == std::string::npos ? std::string("0") : text.substr(first);
    }
    case DisplayType::Bcd16:
    case DisplayType::Bcd32:
    case DisplayType::Bcd64: {
        // Most significant byte (the last) first; a nibble above 9 prints as its decimal value.
        std::string text;
        // Bytes {0x34, 0x12} print "1234". A byte 0x3C prints "312", because the low nibble 12 is
        // written as a number.
        for (auto it = m_data.rbegin(); it != m_data.rend(); ++it) {
            text += std::to_string(*it >> 4);
            text += std::to_string(*it & 0x0F);
        }
        return text;
    }
    case DisplayType::Ascii:
    case DisplayType::Utf8String:
        return toText();
    case DisplayType::Float:
    case DisplayType::FloatBE: {
        // The shortest text that reads back to the same float, in the C form.
        char buffer[32];
        // std::to_chars without a format gives the shortest round-trip form. If conversion fails,
        // the result is an empty string.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, toFloat());
        return error == std::errc() ? std::string(buffer, end) : std::string();
    }
    case DisplayType::DateTime:
        return notImplemented("DateTime");
    case DisplayType::Time:
        return notImplemented("Time");
    case DisplayType::Blob:
        return notImplemented("Blob");
    case DisplayType::Word16:
    case DisplayType::Word32:
    case DisplayType::Word64:
    // Word and Invalid types give an empty string, whereas DateTime, Time and Blob give a message
    // text.
    case DisplayType::Invalid:
        break;
    }
    return {};
}

bool NetworkObject::fromString(std::string_view text)
{
    switch (m_type) {
    case DisplayType::Binary16:
    case DisplayType::Binary32:
    case DisplayType::Binary64:
    case DisplayType::BinaryFunction:
    case DisplayType::Function:
    case DisplayType::Unsigned16:
    case DisplayType::Unsigned32:
    case DisplayType::Unsigned8:
    case DisplayType::PredefinedString:
        return fromDecimalText(text);
    case DisplayType::Bcd16:
    case DisplayType::Bcd32:
    case DisplayType::Bcd64:
        return fromBcdText(text);
    case DisplayType::Hex16:
    case DisplayType::Hex64:
        return fromHexText(text);
    case DisplayType::Float:
    case DisplayType::FloatBE:
        return fromFloatText(text);
    case DisplayType::Ascii:
    case DisplayType::Utf8String:
        return fromText(text);
    case DisplayType::Word16:
    case DisplayType::Word32:
    case DisplayType::Word64:
    case DisplayType::DateTime:
    case DisplayType::Time:
    case DisplayType::Blob:
    case DisplayType::Invalid:
        break;
    }
    // Types without a parser leave the data unchanged and report false.
    return false;
}

bool NetworkObject::fromDecimalText(std::string_view text)
{
    text = trimmed(text);
    // Only plain digits are accepted after trimming, so signs, inner spaces and empty text are
    // refused.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond 64 bits makes from_chars report out of range, and the text is refused.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    return storeInteger(value);
}

bool NetworkObject::fromBcdText(std::string_view text)
{
    // Digits, optionally grouped by dots as in "0011.7230.6111.6000"; one digit per nibble.
    text = trimmed(text);
    // Two digits per byte, at most 16; a 4-byte object takes up to 8 digits.
    const size_t maxDigits = 2 * std::min(m_data.size(), kIntegerBytes);
    uint64_t value = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c == '.')
            continue;
        if (c < '0' || c > '9' || ++digits > maxDigits)
            return false;
        // Each digit fills the next nibble, so "12.34" becomes 0x1234, which storeInteger writes
        // like any integer. Dots can stand anywhere, also doubled or leading. Text with no digit
        // is refused.
        value = (value << 4) | static_cast<uint64_t>(c - '0');
    }
    return digits != 0 && storeInteger(value);
}

bool NetworkObject::fromHexText(std::string_view text)
{
    // Hexadecimal digits, most significant first, as toString writes them: the last digit
    // pair is the last byte. Leading zeros beyond the object's width are allowed.
    text = trimmed(text);
    if (text.empty())
        return false;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (!std::all_of(text.begin(), text.end(), [&nibble](char c) { return nibble(c) >= 0; }))
        return false;
    // One zero is kept, so "0000" still sets zero, and zero-padded text longer than the object
    // fits.
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > 2 * m_data.size())
        return false;
    std::vector<uint8_t> bytes(m_data.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t fromEnd = text.size() - 1 - i; // nibble index, 0 the least significant
        // For a 2-byte object, "1a2" puts 1 in the low nibble of byte 0, a in the high nibble of
        // byte 1 and 2 in its low nibble, giving {0x01, 0xa2}. toString prints that back as "1a2".
        const size_t byte = m_data.size() - 1 - fromEnd / 2;
        bytes[byte] = static_cast<uint8_t>(bytes[byte] | (nibble(text[i]) << (fromEnd % 2 ? 4 : 0)));
    }
    // The data is replaced only after every digit has been checked, and its size stays the same.
    m_data = std::move(bytes);
    return true;
}

bool NetworkObject::fromFloatText(std::string_view text)
{
    // A decimal number in the C form (also with an exponent) that a float holds; infinity,
    // not-a-number and values beyond the float range are no setting of a device.
    text = trimmed(text);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e39" exceeds the float range and makes from_chars fail, and "inf" parses but fails the
    // isfinite test, so neither is stored.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    return fromFloat(value);
}

void NetworkObject::dump() const
{
    qDebug() << "NetworkObject::dump(): size" << m_size << "data bytes" << m_data.size();
    // For an id that isSecretObject marks, only the sizes are logged, not the bytes.
    if (isSecret()) {
        qDebug().noquote() << "NetworkObject::dump(): <secret, bytes not shown>";
    } else {
        QString bytes;
        for (const uint8_t byte : m_data)
            bytes += QString::asprintf("%02x ", static_cast<unsigned>(byte));
        qDebug().noquote() << "NetworkObject::dump():" << bytes;
    }
    qDebug().noquote() << "NetworkObject::dump(): .";
}

NetworkObjectList::NetworkObjectList(const std::vector<std::shared_ptr<NetworkObject>>& objects)
    : std::vector<std::shared_ptr<NetworkObject>>(objects)
{
}

NetworkObjectList::NetworkObjectList(const std::vector<uint16_t>& ids, const std::shared_ptr<DataMap>& map)
{
    // Every id yields an entry; with a null map or an unknown id, that entry is an invalid object.
    reserve(ids.size());
    for (const uint16_t id : ids)
        push_back(NetworkObject::Create(id, map));
}

std::shared_ptr<NetworkObject> NetworkObjectList::get(uint16_t id) const
{
    const auto it = std::find_if(begin(), end(), [id](const auto& object) { return object && object->id() == id; });
    // A missing id gives a new invalid object rather than null, so callers can use the result
    // without a null check.
    return it != end() ? *it : NetworkObject::CreateInvalid();
}

bool NetworkObjectList::has(uint16_t id) const
{
    return std::any_of(begin(), end(), [id](const auto& object) { return object && object->id() == id; });
}

uint64_t NetworkObjectList::getByteSize() const
{
    // The total is a fixed 9 plus each object's size; null entries add nothing.
    uint64_t total = 9;
    for (const auto& object : *this) {
        if (object)
            total += object->size();
    }
    return total;
}

bool NetworkObjectList::isValid() const
{
    // A null entry counts as invalid and is logged as id 0.
    const auto it = std::find_if(begin(), end(), [](const auto& object) { return !object || !object->isValid(); });
    if (it == end())
        return true;
    qDebug() << "NetworkObjectList::isValid(): invalid id" << (*it ? (*it)->id() : 0);
    return false;
}

void NetworkObjectList::removeNonReadable(NetworkObject::Roles roles, const std::shared_ptr<DataMap>& map)
{
    std::erase_if(*this, [&](const auto& object) {
        // A null map removes every entry. An object stays only when the map's read roles for its
        // id share a flag with roles; the object's own stored roles are not consulted.
        return !map || !object || !map->readRoles(object->id()).testAnyFlag(roles);
    });
}

void NetworkObjectList::removeNonWritable(NetworkObject::Roles roles, const std::shared_ptr<DataMap>& map)
{
    std::erase_if(*this, [&](const auto& object) {
        // As for reading, but with the map's write roles for the id.
        return !map || !object || !map->writeRoles(object->id()).testAnyFlag(roles);
    });
}

void NetworkObjectList::dump() const
{
    for (const auto& object : *this) {
        // Null entries are skipped rather than logged.
        if (!object)
            continue;
        qDebug() << "NetworkObjectList::dump(): id:" << object->id();
        object->dump();
    }
}

} // namespace Vexa
