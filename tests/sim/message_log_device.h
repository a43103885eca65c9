#pragma once

// The device side of the message log: the log's entries and the count, page-select and page
// objects through which a tool reads them ten at a time. The constructor defines the objects
// on an object server and hooks them up; the server keeps the hooks (and through them the
// log) alive.
//
// Objects (read by operator, technician and manufacturer, role mask 14):
//   1296 count (2 bytes, read only); 1297 page select (2 bytes, also written with mask 14);
//   1298 + 3j code and 1299 + 3j time stamp of entry j = 0 to 9 of the selected page
//   (2 and 4 bytes, read only), little-endian.
// It also defines the operating-time object 2640 (see operating_time.h).
//
// Behaviour that the protocol leaves open, as this simulated device shows it:
// - Entries keep the order in which they were added; page p holds entries 10p to 10p + 9.
// - The count says how many entries there are (at most 65535). Page objects past the last
//   entry, and every page object of a page past the end, read as zeros.
// - The objects are filled when they are read, from the page selected last; a page select
//   stays until the next one.
//
// Fault switches (MessageLogFaults), each applying from the given page on, with the given
// exception code:
//   refuseSelectFrom - a page select of that page or a later one is refused (a write that
//                      fails): the tool's reading ends with a failure after the entries of
//                      the pages before, and makes no further request;
//   refuseReadFrom   - reading the page objects while such a page is selected is refused:
//                      the same for the tool.

#include "sim/object_server.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

struct MessageEntry {
    uint16_t code = 0; // bit 15 set: the message's condition was cleared
    uint32_t timeStamp = 0;
};

struct MessageLogFaults {
    std::optional<uint16_t> refuseSelectFrom{};
    std::optional<uint16_t> refuseReadFrom{};
    uint8_t code = 4; // IllegalValue
};

class MessageLogDevice {
public:
    static constexpr uint16_t PageSize = 10;

    explicit MessageLogDevice(const std::shared_ptr<ObjectServer>& server);

    void add(MessageEntry entry);
    void setFaults(MessageLogFaults faults);

    // Page selects stored, and reads of a page's first code object.
    uint64_t pageSelects() const;
    uint64_t pageReads() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Sim
