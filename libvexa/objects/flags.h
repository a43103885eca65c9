#pragma once

#include <cstdint>
#include <type_traits>

// A set of bits named by the enumerators of E, carried as one raw 32-bit mask. Masks read
// from the device pass through unchanged, including bits that E does not name.
template <typename E>
class Flags {
    static_assert(std::is_enum_v<E>, "Flags holds the bits of an enumeration");

public:
    constexpr Flags() = default;
    constexpr Flags(E flag) : m_mask(static_cast<uint32_t>(flag)) {}
    constexpr explicit Flags(uint32_t mask) : m_mask(mask) {}

    constexpr uint32_t toInt() const { return m_mask; }

    constexpr bool testFlag(E flag) const
    {
        const auto bits = static_cast<uint32_t>(flag);
        return bits != 0 && (m_mask & bits) == bits;
    }
    // The permission test: this mask allows `other` when both share at least one bit.
    constexpr bool testAnyFlag(Flags other) const { return (m_mask & other.m_mask) != 0; }
    constexpr bool isEmpty() const { return m_mask == 0; }

    constexpr Flags& setFlag(E flag, bool on = true)
    {
        const auto bits = static_cast<uint32_t>(flag);
        m_mask = on ? (m_mask | bits) : (m_mask & ~bits);
        return *this;
    }

    constexpr Flags operator|(Flags other) const { return Flags(m_mask | other.m_mask); }
    constexpr Flags operator&(Flags other) const { return Flags(m_mask & other.m_mask); }
    constexpr Flags& operator|=(Flags other)
    {
        m_mask |= other.m_mask;
        return *this;
    }
    constexpr bool operator==(const Flags&) const = default;

private:
    uint32_t m_mask = 0;
};
