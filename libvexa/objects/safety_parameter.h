#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

// One safety parameter as it travels: its place in the device's safety memory (address and
// size) and its bytes. The bytes are always exactly `size` long, zeros until set; hasData
// tells whether they came from the device (or the caller) since the last reset.
class SafetyParameter {
public:
    struct Id {
        uint16_t address = 0;
        uint8_t size = 0;
        bool operator==(const Id&) const = default;
    };

    explicit SafetyParameter(Id id);
    // A value made by the caller, not read: the bytes when they are exactly `size` long (else
    // zeros), hasData false.
    SafetyParameter(Id id, std::vector<uint8_t> bytes);

    Id id() const { return m_id; }
    uint16_t address() const { return m_id.address; }
    uint8_t size() const { return m_id.size; }
    const std::vector<uint8_t>& data() const { return m_data; }
    bool hasData() const { return m_hasData; }

    // Takes exactly `size` bytes and marks the parameter as holding data; any other length
    // changes nothing and gives false.
    bool setData(const std::vector<uint8_t>& bytes);
    // Back to zeros and not read: what a failed read leaves, so that no old value passes
    // for a fresh one.
    void reset();

    // The value, little-endian, when the data holds exactly sizeof(T) bytes.
    template <typename T>
    std::optional<T> to() const;
    // A float has no place in a safety parameter: always false, the data stays as it is.
    template <typename T>
    bool from(T value);

    // Address, size and bytes; hasData is not compared.
    bool operator==(const SafetyParameter& other) const;
    bool operator!=(const SafetyParameter& other) const { return !(*this == other); }

private:
    Id m_id;
    std::vector<uint8_t> m_data;
    bool m_hasData = false;
};

template <typename T>
std::optional<T> SafetyParameter::to() const
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                      (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8),
                  "to() gives an 8-, 16-, 32- or 64-bit integer");
    if (m_data.size() != sizeof(T))
        return std::nullopt;
    std::make_unsigned_t<T> value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<std::make_unsigned_t<T>>(value | static_cast<std::make_unsigned_t<T>>(m_data[i]) << (8 * i));
    return static_cast<T>(value);
}

template <typename T>
bool SafetyParameter::from(T)
{
    static_assert(std::is_same_v<T, float>, "from() takes a float");
    return false;
}
