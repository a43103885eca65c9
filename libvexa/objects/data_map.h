#pragma once

#include "objects/network_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vexa {

// What the library knows about each device object id: name, size, display type and the
// roles that may read and write it. The device is never asked; the table is compiled in.
class DataMap {
public:
    using Roles = NetworkObject::Roles;

    virtual ~DataMap() = default;

    // Whether this map describes devices of the given device type code.
    virtual bool supports(uint64_t deviceTypeCode) const = 0;
    virtual std::string name(uint16_t id) const = 0;
    // 0, Invalid and empty masks for an id the map does not know.
    virtual uint16_t size(uint16_t id) const = 0;
    virtual NetworkObject::DisplayType type(uint16_t id) const = 0;
    virtual Roles readRoles(uint16_t id) const = 0;
    virtual Roles writeRoles(uint16_t id) const = 0;

    // The compiled-in table of the flame monitors; a new map on every call.
    static std::shared_ptr<DataMap> create();

protected:
    DataMap() = default;
    DataMap(const DataMap&) = default;
    DataMap& operator=(const DataMap&) = default;
};

// Whether the device object holds a credential (a password, the recovery PUK, a token
// secret or a key) whose bytes must never be logged or shown.
bool isSecretObject(uint16_t id);

} // namespace Vexa
