#pragma once

// The compiled-in object table of the flame monitors. Internal to the data map.

#include "objects/network_object.h"

#include <cstdint>

namespace Vexa::ObjectTable {

enum class Content : uint8_t {
    Plain,
    // A credential: its bytes are never logged or shown.
    Secret,
};

struct Record {
    uint16_t id;
    NetworkObject::DisplayType type;
    uint16_t size;
    uint32_t readRoles;
    uint32_t writeRoles;
    Content content;
    // Display name; null for the generic "Parameter #<id>".
    const char* name;
};

// The record of an id, or null for an id the table does not list.
const Record* find(uint16_t id);

} // namespace Vexa::ObjectTable
