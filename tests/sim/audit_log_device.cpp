/*
 * Simulates a device audit log on top of an ObjectServer. Two selector objects choose a category
 * and a type. The start function object builds a newest-first list of the matching entries, and
 * the next function object moves a position through that list. Reads of the event, time stamp,
 * state and data objects fill those objects from the entry at the position. Test hooks can refuse
 * starts, advances and reads, make one list endless or make the position wrap around, and counters
 * record successful starts and accepted advances.
 */
#include "audit_log_device.h"

#include "little_endian.h"
#include "object_wire.h"
#include "operating_time.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

constexpr uint16_t CategoryId = 11000;
constexpr uint16_t TypeId = 11001;
constexpr uint16_t StartId = 11002;
constexpr uint16_t NextId = 11003;
constexpr uint16_t EventId = 11004;
constexpr uint16_t OperatingTimeStampId = 11005;
constexpr uint16_t UtcTimeStampId = 11007;
constexpr uint16_t StateId = 11009;
constexpr uint16_t DataId = 11010;

// Returns the selector object's value as a little-endian number, or 0 when the object is missing
// or not exactly 2 bytes long. For example, {3, 0} gives 3.
uint16_t selector(const ObjectServer& server, uint16_t id)
{
    const auto bytes = server.value(id).value_or(std::vector<uint8_t>{});
    return bytes.size() == 2 ? static_cast<uint16_t>(fromLittleEndian(bytes)) : 0;
}

} // namespace

// Shared by the hooks on the server; reaches the server weakly, so that the server (which
// owns the hooks) and the log do not keep each other alive. Hooks run with the server's lock
// held and take this lock inside it; nothing here calls the server while holding it first.
struct AuditLogDevice::State {
    std::weak_ptr<ObjectServer> server;
    mutable std::mutex mutex;
    std::vector<AuditEntry> entries; // oldest first
    std::vector<AuditEntry> iteration; // the started list, newest first
    size_t position = 0;
    bool wrapsAround = false;
    AuditLogFaults faults;
    uint64_t starts = 0;
    uint64_t advances = 0;
    std::pair<uint16_t, uint16_t> started{0xFFFF, 0xFFFF}; // the list the last start selected
    uint64_t endlessCounter = 0;

    // The selectors are read from the server before the state mutex is taken, so this lock is
    // never held while the server is called. A refused start returns early and leaves the previous
    // list and position as they were.
    uint8_t start()
    {
        const auto locked = server.lock();
        const uint16_t category = selector(*locked, CategoryId);
        const uint16_t type = selector(*locked, TypeId);
        std::lock_guard lock(mutex);
        if (faults.refuseStart)
            return *faults.refuseStart;
        if (std::find(faults.refuseStartOf.begin(), faults.refuseStartOf.end(), std::pair(category, type)) !=
            faults.refuseStartOf.end())
            return ObjectWire::FunctionBusy;
        started = std::pair(category, type);
        iteration.clear();
        // Entries are stored oldest first, so walking them in reverse makes the list newest first.
        // Only entries whose category and type both match are kept.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->category == category && it->type == type)
                iteration.push_back(*it);
        }
        position = 0;
        ++starts;
        return ObjectWire::NoError;
    }

    // advances counts each call that gets past the refusal checks, including calls made when the
    // position is already at the end.
    uint8_t next()
    {
        std::lock_guard lock(mutex);
        if (faults.refuseNext)
            return *faults.refuseNext;
        if (std::find(faults.refuseNextOf.begin(), faults.refuseNextOf.end(), started) != faults.refuseNextOf.end())
            return ObjectWire::FunctionBusy;
        ++advances;
        // For the endless list, stepping off the last entry first appends a copy of it with a
        // counter in its first 4 data bytes, so the end is never reached. For example, with size 3
        // and position 2, the size becomes 4 and the position 3.
        if (faults.endlessList == started && !iteration.empty() && position + 1 == iteration.size()) {
            AuditEntry another = iteration.back();
            another.data.resize(std::max<size_t>(another.data.size(), 4), 0);
            const auto counter = toLittleEndian(static_cast<uint32_t>(++endlessCounter), 4);
            std::copy(counter.begin(), counter.end(), another.data.begin());
            iteration.push_back(std::move(another));
        }
        // Without wrap-around, the position stops at size, one past the last entry. Reads then
        // give a default-constructed entry.
        if (position < iteration.size())
            ++position;
        if (wrapsAround && position == iteration.size())
            position = 0;
        return ObjectWire::NoError;
    }

    // Puts one field of the entry the iteration points at into its object.
    uint8_t refresh(uint16_t id)
    {
        // The entry is copied under the lock, and the server is written only after the lock is
        // released, in line with the lock order described above.
        AuditEntry current;
        {
            std::lock_guard lock(mutex);
            if (faults.refuseRead)
                return *faults.refuseRead;
            if (position < iteration.size())
                current = iteration[position];
        }
        std::vector<uint8_t> bytes;
        switch (id) {
        case EventId:
            bytes = toLittleEndian(current.event, 2);
            break;
        case OperatingTimeStampId:
            bytes = toLittleEndian(current.operatingTime, 4);
            break;
        case UtcTimeStampId:
            bytes = toLittleEndian(current.utcTime, 4);
            break;
        case StateId:
            bytes = toLittleEndian(current.state, 2);
            break;
        // Only DataId reaches this case. Its data is padded with zeros to DataSize, so the object
        // always has its defined length.
        default:
            bytes = std::move(current.data);
            bytes.resize(DataSize, 0);
        }
        server.lock()->setValue(id, std::move(bytes));
        return ObjectWire::NoError;
    }
};

AuditLogDevice::AuditLogDevice(const std::shared_ptr<ObjectServer>& server)
    : m_state(std::make_shared<State>())
{
    m_state->server = server;
    // Every object needs SecurityAdmin to read. The five field objects get 0 as the last role
    // value, while the selectors and the two function objects get SecurityAdmin.
    server->define({CategoryId, 2, RoleBits::SecurityAdmin, RoleBits::SecurityAdmin});
    server->define({TypeId, 2, RoleBits::SecurityAdmin, RoleBits::SecurityAdmin});
    server->define({StartId, 2, RoleBits::SecurityAdmin, RoleBits::SecurityAdmin, true});
    server->define({NextId, 2, RoleBits::SecurityAdmin, RoleBits::SecurityAdmin, true});
    server->define({EventId, 2, RoleBits::SecurityAdmin, 0});
    server->define({OperatingTimeStampId, 4, RoleBits::SecurityAdmin, 0});
    server->define({UtcTimeStampId, 4, RoleBits::SecurityAdmin, 0});
    server->define({StateId, 2, RoleBits::SecurityAdmin, 0});
    server->define({DataId, static_cast<uint16_t>(DataSize), RoleBits::SecurityAdmin, 0});
    defineOperatingTime(*server);

    // Builds a write check that decodes the first two bytes as a little-endian value and refuses
    // any value at or above the limit with IllegalValue.
    auto inRange = [](uint16_t limit) {
        return [limit](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
            const auto value = static_cast<uint16_t>(bytes.at(0) | (bytes.at(1) << 8));
            return value < limit ? ObjectWire::NoError : ObjectWire::IllegalValue;
        };
    };
    server->setWriteCheck(CategoryId, inRange(CategoryCount));
    server->setWriteCheck(TypeId, inRange(TypeCount));
    server->setFunctionAction(StartId, [state = m_state] { return state->start(); });
    server->setFunctionAction(NextId, [state = m_state] { return state->next(); });
    for (const uint16_t id : {EventId, OperatingTimeStampId, UtcTimeStampId, StateId, DataId})
        server->setReadHook(id, [state = m_state](uint16_t object) { return state->refresh(object); });
}

// An entry with a category or type out of range, or with data longer than DataSize, is rejected
// without being stored. Accepted entries show up only in lists built by a later start.
bool AuditLogDevice::add(AuditEntry entry)
{
    if (entry.category >= CategoryCount || entry.type >= TypeCount || entry.data.size() > DataSize)
        return false;
    std::lock_guard lock(m_state->mutex);
    m_state->entries.push_back(std::move(entry));
    return true;
}

void AuditLogDevice::setWrapsAround(bool wraps)
{
    std::lock_guard lock(m_state->mutex);
    m_state->wrapsAround = wraps;
}

// Replaces every fault at once. The new faults apply from the next start, next or read.
void AuditLogDevice::setFaults(AuditLogFaults faults)
{
    std::lock_guard lock(m_state->mutex);
    m_state->faults = faults;
}

// Counts only successful starts. A refused start does not increase it.
uint64_t AuditLogDevice::starts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->starts;
}

uint64_t AuditLogDevice::advances() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->advances;
}

} // namespace Sim
