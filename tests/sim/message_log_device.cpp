/*
 * Simulates the message log's objects on an object server. The constructor defines the count,
 * page-select and per-entry page objects, then attaches hooks that all share one State. On a
 * page-select write, the write check looks up the select fault and the write hook stores the page.
 * Reads of the count or of a page object fill that object's value just before it is read, from the
 * entries and the page selected last. Each hook takes State's mutex only to copy what it needs and
 * releases it before calling the server.
 */
#include "message_log_device.h"

#include "little_endian.h"
#include "object_wire.h"
#include "operating_time.h"

#include <algorithm>
#include <limits>

namespace Sim {

namespace {

constexpr uint16_t CountId = 1296;
constexpr uint16_t PageSelectId = 1297;
constexpr uint16_t FirstCodeId = 1298;
constexpr uint32_t MessageLogReadRoles = RoleBits::Operator | RoleBits::Technician | RoleBits::Manufacturer;

// Each entry of a page takes a stride of three ids from 1298: its code at +3j and its time stamp
// at +3j+1. For j = 2 that is code 1304 and time stamp 1305.
constexpr uint16_t codeId(uint16_t j) { return static_cast<uint16_t>(FirstCodeId + 3 * j); }
constexpr uint16_t timeStampId(uint16_t j) { return static_cast<uint16_t>(FirstCodeId + 1 + 3 * j); }

} // namespace

// Shared by the hooks on the server; reaches the server weakly (the server owns the hooks).
// Hooks run with the server's lock held and take this lock inside it; nothing here calls the
// server while holding it first.
struct MessageLogDevice::State {
    std::weak_ptr<ObjectServer> server;
    mutable std::mutex mutex;
    std::vector<MessageEntry> entries;
    uint16_t page = 0;
    MessageLogFaults faults;
    uint64_t pageSelects = 0;
    uint64_t pageReads = 0;

    // A fault set to page 3 hits pages 3, 4 and later; an unset fault never applies.
    static bool from(const std::optional<uint16_t>& first, uint16_t page) { return first && page >= *first; }

    uint8_t checkSelect(const std::vector<uint8_t>& bytes) const
    {
        // The page number is the first two bytes, little-endian; at() throws if fewer than two
        // bytes arrive.
        const auto page = static_cast<uint16_t>(bytes.at(0) | (bytes.at(1) << 8));
        std::lock_guard lock(mutex);
        return from(faults.refuseSelectFrom, page) ? faults.code : uint8_t{ObjectWire::NoError};
    }

    void select(const std::vector<uint8_t>& bytes)
    {
        std::lock_guard lock(mutex);
        page = static_cast<uint16_t>(bytes.at(0) | (bytes.at(1) << 8));
        ++pageSelects;
    }

    uint8_t refreshCount()
    {
        size_t count = 0;
        {
            std::lock_guard lock(mutex);
            // The count is clamped to 65535 so that it fits the 2-byte object.
            count = std::min<size_t>(entries.size(), std::numeric_limits<uint16_t>::max());
        }
        // The mutex is already released here, keeping to the rule that nothing calls the server
        // while holding State's lock.
        server.lock()->setValue(CountId, toLittleEndian(static_cast<uint32_t>(count), 2));
        return ObjectWire::NoError;
    }

    // Fills one page object from the page selected last.
    uint8_t refreshPage(uint16_t id)
    {
        // Works out the entry and the kind from the id. Id 1305 gives an offset of 7, so j = 2,
        // and 7 % 3 = 1 makes it a time stamp.
        const uint16_t j = static_cast<uint16_t>((id - FirstCodeId) / 3);
        const bool isCode = (id - FirstCodeId) % 3 == 0;
        MessageEntry shown;
        {
            std::lock_guard lock(mutex);
            if (from(faults.refuseReadFrom, page))
                return faults.code;
            // Only reads of entry 0's code are counted, so a full page read counts once.
            if (id == FirstCodeId)
                ++pageReads;
            // Page 2 with j = 3 gives index 23; an index past the entries or past 65535 leaves the
            // object zero.
            const size_t index = size_t{page} * PageSize + j;
            if (index < entries.size() && index <= 0xFFFF)
                shown = entries[index];
        }
        server.lock()->setValue(id, isCode ? toLittleEndian(shown.code, 2) : toLittleEndian(shown.timeStamp, 4));
        return ObjectWire::NoError;
    }
};

MessageLogDevice::MessageLogDevice(const std::shared_ptr<ObjectServer>& server)
    : m_state(std::make_shared<State>())
{
    m_state->server = server;
    server->define({CountId, 2, MessageLogReadRoles, 0});
    server->define({PageSelectId, 2, MessageLogReadRoles, MessageLogReadRoles});
    for (uint16_t j = 0; j < PageSize; ++j) {
        server->define({codeId(j), 2, MessageLogReadRoles, 0});
        server->define({timeStampId(j), 4, MessageLogReadRoles, 0});
    }
    defineOperatingTime(*server);

    // Each hook holds the State shared, so the log lives as long as the server keeps its hooks.
    server->setReadHook(CountId, [state = m_state](uint16_t) { return state->refreshCount(); });
    server->setWriteCheck(PageSelectId,
                          [state = m_state](uint16_t, const std::vector<uint8_t>& bytes) { return state->checkSelect(bytes); });
    server->setWriteHook(PageSelectId,
                         [state = m_state](uint16_t, const std::vector<uint8_t>& bytes) { state->select(bytes); });
    for (uint16_t j = 0; j < PageSize; ++j) {
        // One lambda serves both objects of an entry; refreshPage tells them apart by the id.
        auto refresh = [state = m_state](uint16_t id) { return state->refreshPage(id); };
        server->setReadHook(codeId(j), refresh);
        server->setReadHook(timeStampId(j), refresh);
    }
}

void MessageLogDevice::add(MessageEntry entry)
{
    std::lock_guard lock(m_state->mutex);
    m_state->entries.push_back(entry);
}

void MessageLogDevice::setFaults(MessageLogFaults faults)
{
    std::lock_guard lock(m_state->mutex);
    m_state->faults = faults;
}

uint64_t MessageLogDevice::pageSelects() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pageSelects;
}

uint64_t MessageLogDevice::pageReads() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pageReads;
}

} // namespace Sim
