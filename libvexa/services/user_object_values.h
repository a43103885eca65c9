#pragma once

// Numbers in and out of the user database's device objects, by the size rules the user
// services share: a 16-bit value goes only into an object of 2 bytes and a 32-bit value only
// into one of 4 bytes (any other object keeps its bytes); a value that cannot be decoded
// reads as 0.

#include "link/data_stream.h"
#include "objects/network_object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace UserManagement::ObjectValue {

template <typename T>
inline void put(Vexa::NetworkObject& object, T value)
{
    static_assert(std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t>);
    if (object.size() != sizeof(T))
        return;
    std::vector<uint8_t> bytes(sizeof(T), 0);
    DataStream stream(bytes);
    stream << value;
    object.setData(bytes);
}

inline uint16_t u16(const std::shared_ptr<Vexa::NetworkObject>& object) { return object ? object->to<uint16_t>() : 0; }
inline uint32_t u32(const std::shared_ptr<Vexa::NetworkObject>& object) { return object ? object->to<uint32_t>() : 0; }

} // namespace UserManagement::ObjectValue
