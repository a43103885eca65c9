/*
 * Supplies the library's DataMap. create() hands out a map that answers every question by looking
 * the object id up in ObjectTable, with a fallback when the id is absent. isSecretObject asks the
 * same table whether an object's content is a secret.
 */
#include "objects/data_map.h"

#include "objects/device_type.h"
#include "objects/object_table.h"

namespace Vexa {

namespace {

// The flame monitors' map: every answer comes from the compiled-in object table.
class DataMapKiss final : public DataMap {
public:
    bool supports(uint64_t deviceTypeCode) const override
    {
        const DeviceType deviceType(deviceTypeCode);
        // Both the division and the product line must match; a code that has only the flame
        // monitors' product line is not supported.
        return deviceType.division() == DeviceType::kFlameMonitorDivision
            && deviceType.productLine() == DeviceType::kFlameMonitorProductLine;
    }

    std::string name(uint16_t id) const override
    {
        const auto* record = ObjectTable::find(id);
        if (record && record->name)
            return record->name;
        // An id missing from the table, or listed without a name, still gets a label, such as
        // "Parameter #42".
        return "Parameter #" + std::to_string(id);
    }

    uint16_t size(uint16_t id) const override
    {
        const auto* record = ObjectTable::find(id);
        return record ? record->size : 0;
    }

    NetworkObject::DisplayType type(uint16_t id) const override
    {
        const auto* record = ObjectTable::find(id);
        return record ? record->type : NetworkObject::DisplayType::Invalid;
    }

    Roles readRoles(uint16_t id) const override
    {
        const auto* record = ObjectTable::find(id);
        return Roles(record ? record->readRoles : 0);
    }

    Roles writeRoles(uint16_t id) const override
    {
        const auto* record = ObjectTable::find(id);
        return Roles(record ? record->writeRoles : 0);
    }
};

} // namespace

std::shared_ptr<DataMap> DataMap::create() { return std::make_shared<DataMapKiss>(); }

bool isSecretObject(uint16_t id)
{
    const auto* record = ObjectTable::find(id);
    return record && record->content == ObjectTable::Content::Secret;
}

} // namespace Vexa
