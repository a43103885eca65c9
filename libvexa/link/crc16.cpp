/*
 * Computes CRC-16/MODBUS a byte at a time through a 256-entry table built at compile time; the
 * one-shot function starts the running update from 0xFFFF.
 */
#include "crc16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        // Each entry is byte i carried through eight reflected shift-and-XOR steps, so the update
        // loop does one lookup per byte instead of eight.
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u) : static_cast<uint16_t>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

extern "C" uint16_t crc16_modbus_update(uint16_t crc, const uint8_t* data, size_t length)
{
    // Null data leaves the running CRC untouched whatever length says.
    if (data == nullptr)
        return crc;
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFFu]);
    return crc;
}

extern "C" uint16_t crc16_modbus(const uint8_t* data, size_t length)
{
    return crc16_modbus_update(0xFFFF, data, length);
}
