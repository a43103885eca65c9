/*
 * Builds the developer objects of a simulated device on an object server and lets a write to the
 * selector switch every counter, information word and ICom counter to the values of one
 * controller. attachTo defines any objects still missing and shows controller 0's values from
 * valuesOf. It then installs a write check on the selector that accepts only 0 and 1, and a write
 * hook that rewrites all the other objects from valuesOf of the written low byte.
 */
#include "developer_objects.h"

namespace Sim::DeveloperObjects {

namespace {

constexpr uint32_t kDeveloperReaders = RoleBits::Technician | RoleBits::Manufacturer;

void developerDefineIfMissing(ObjectServer& server, ObjectDefinition object)
{
    // Presence is judged by whether the server holds a value for the id, so an existing definition
    // and its value stay untouched.
    if (!server.value(object.id))
        server.define(object);
}

std::vector<uint8_t> developerWord(uint32_t value, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    // Least significant byte first, and bits beyond size bytes are dropped: value 0x0203 with size
    // 2 gives {0x03, 0x02}.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

} // namespace

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> valuesOf(uint16_t controller)
{
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> values;
    for (uint16_t id = FirstCounterId; id <= LastCounterId; ++id)
        values.emplace_back(id, developerWord(static_cast<uint32_t>((1u + controller) << 8 | (id - FirstCounterId)), 2));
    for (uint16_t id = FirstInfoId; id <= LastInfoId; id += 2) {
        // n is the word's index, since the ids step by 2: FirstInfoId + 4 is n = 2, which for
        // controller 0 gives 2 << 24 | 1.
        const uint32_t n = static_cast<uint32_t>(id - FirstInfoId) / 2;
        values.emplace_back(id, developerWord((n % 19) << 24 | (controller + 1u), 4));
    }
    for (uint16_t id = FirstIComId; id <= LastIComId; id += 2)
        values.emplace_back(id, developerWord(100u * controller + static_cast<uint32_t>(id - FirstIComId) / 2, 4));
    return values;
}

void attachTo(ObjectServer& server)
{
    developerDefineIfMissing(server, {SelectorId, 2, DeveloperRole, DeveloperRole});
    for (uint16_t id = FirstCounterId; id <= LastCounterId; ++id)
        developerDefineIfMissing(server, {id, 2, kDeveloperReaders, 0});
    for (uint16_t id = FirstInfoId; id <= LastInfoId; id += 2)
        developerDefineIfMissing(server, {id, 4, kDeveloperReaders, 0});
    for (uint16_t id = FirstIComId; id <= LastIComId; id += 2)
        developerDefineIfMissing(server, {id, 4, DeveloperRole, 0});
    // Controller 0's values are shown until the selector is written.
    for (auto& [id, bytes] : valuesOf(0))
        server.setValue(id, bytes);
    server.setWriteCheck(SelectorId, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        // Only two-byte values with a zero high byte and a low byte of 0 or 1 pass with 0;
        // anything else returns 4, so the write is refused.
        return bytes.size() == 2 && bytes[1] == 0 && bytes[0] <= 1 ? 0 : 4;
    });
    // The hook runs on the serving thread with the store locked (recursively): it may set values.
    ObjectServer* store = &server;
    // bytes[0] is the controller number; every counter, information and ICom object is rewritten
    // with that controller's values.
    server.setWriteHook(SelectorId, [store](uint16_t, const std::vector<uint8_t>& bytes) {
        for (auto& [id, value] : valuesOf(bytes[0]))
            store->setValue(id, value);
    });
}

} // namespace Sim::DeveloperObjects
