#pragma once

// The device side of the audit log: the log's entries and the iterator objects through which
// a tool walks them. The constructor defines the objects on an object server and hooks them
// up; the server keeps the hooks (and through them the log) alive.
//
//   auto log = std::make_shared<Sim::AuditLogDevice>(rig.objectServer);
//   log->add({.event = 27, .category = 0, .type = 0, .operatingTime = 100, .data = {3, 0}});
//
// Objects (all read and written by the security administrator alone, role 32):
//   11000 category and 11001 type (2 bytes each): the list the next start selects;
//   11002 start and 11003 next (functions);
//   11004 event (2), 11005 operating-time stamp (4), 11007 UTC stamp (4), 11009 state (2),
//   11010 data (200 bytes): the entry the iteration points at, little-endian.
// It also defines the operating-time object 2640 (see operating_time.h).
//
// Behaviour that the protocol leaves open, as this simulated device shows it:
// - The log keeps one list per category (0 to 5) and type (0 to 2). A selector outside
//   those ranges is refused with IllegalValue (4) and nothing is stored.
// - Start takes a snapshot of the selected list, newest entry first (the entry added last is
//   the newest); next moves to the next older entry. Entries added meanwhile show from the
//   next start on.
// - Past the oldest entry, and before any start, the entry objects read as zeros: event 0
//   (NoEvent). Next there stays there. With setWrapsAround the iteration instead comes round
//   to the newest entry again, as a ring buffer's iterator would.
// - The entry objects are filled when they are read; an entry's data shorter than 200 bytes
//   is zero-filled. The state is the one the entry was added with; reading changes nothing.
//
// Fault switches (AuditLogFaults), each an exception code the device answers with:
//   refuseStart - the start function (11002) is refused: the tool's begin fails and no
//                 entry is read;
//   refuseNext  - the next function (11003) is refused: the tool's next fails, the list ends
//                 there;
//   refuseRead  - reading any entry object is refused: the tool's read fails and keeps the
//                 entry it read before.
// and per list (category, type):
//   refuseStartOf - starting one of these lists is refused (FunctionBusy);
//   refuseNextOf  - advancing in one of these lists is refused (FunctionBusy);
//   endlessList   - this list never ends: past its oldest entry each advance brings another
//                   entry like it, with a counter in the first four data bytes, so that no two
//                   are equal and the time stamps never rise (a device that keeps answering).

#include "sim/object_server.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Sim {

struct AuditEntry {
    uint16_t event = 0;
    uint16_t category = 0;
    uint16_t type = 0;
    uint16_t state = 1; // 1: new, not read yet
    uint32_t operatingTime = 0;
    uint32_t utcTime = 0;
    std::vector<uint8_t> data; // at most 200 bytes
};

struct AuditLogFaults {
    std::optional<uint8_t> refuseStart{};
    std::optional<uint8_t> refuseNext{};
    std::optional<uint8_t> refuseRead{};
    std::vector<std::pair<uint16_t, uint16_t>> refuseStartOf{};
    std::vector<std::pair<uint16_t, uint16_t>> refuseNextOf{};
    std::optional<std::pair<uint16_t, uint16_t>> endlessList{};
};

class AuditLogDevice {
public:
    static constexpr uint16_t CategoryCount = 6;
    static constexpr uint16_t TypeCount = 3;
    static constexpr size_t DataSize = 200;

    explicit AuditLogDevice(const std::shared_ptr<ObjectServer>& server);

    // Adds the newest entry of its list; false (nothing added) for a category, type or data
    // the device cannot hold.
    bool add(AuditEntry entry);
    void setWrapsAround(bool wraps);
    void setFaults(AuditLogFaults faults);

    // How often the iteration was started and advanced.
    uint64_t starts() const;
    uint64_t advances() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Sim
