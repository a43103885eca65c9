#pragma once

#include "link/result.h"
#include "objects/data_map.h"
#include "objects/tavo_service.h"
#include "services/audit_log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace AuditLog {

// Walks the device's audit log through its iterator objects. The device keeps one list per
// category and type and hands it out newest first; the reader selects a list, starts it,
// reads the current entry and advances, and keeps the fields of the last entry read.
//
// Reading one list:
//
//   if (reader.begin(category, type).ok()) {
//       uint32_t previous = UINT32_MAX;
//       while (reader.read().ok() && reader.currentEvent() != Event::NoEvent &&
//              reader.currentTimeStamp() <= previous && !isNewestAgain(reader)) {
//           previous = reader.currentTimeStamp();
//           ... formatter.format(reader.currentEvent(), reader.currentEntryData()) ...
//           if (!reader.next().ok())
//               break;
//       }
//   }
//
// The list ends with event NoEvent, or where a device's iteration comes round to its newest
// entry again: an entry later than the one before it shows that, but not in a list of one
// entry or of entries that share one time stamp, so a caller also stops at an entry equal to
// the list's first one in event, both stamps and data (isNewestAgain); without that check
// such a list is read forever. currentTime minus an entry's operating-time stamp is the
// entry's age.
//
// Every access is a queued request of the service, waited for on the caller's thread: never
// call the reader on the thread that runs the service's loop. One thread at a time.
class Reader {
public:
    Reader(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap);

    // Selects the list of the category and type and starts it at its newest entry. A failed
    // selection never starts the iteration. The start's result is passed on as the service
    // gave it (value: std::optional<Vexa::TavoClient::Error>), so a refusal by the device
    // (a user without the security-administrator role) shows its exception code.
    Result begin(EventCategory category, EventType type);
    // Reads the entry the iteration points at into the fields below. On failure the fields
    // keep the previous entry.
    Result read();
    // Advances the iteration to the next (older) entry; the result as the service gave it.
    Result next();
    // The device's operating time now, in seconds; empty when it cannot be read.
    std::optional<uint32_t> currentTime();

    // The last entry read; zero and empty until the first successful read.
    Event currentEvent() const { return m_event; }
    EventState currentState() const { return m_state; }
    uint32_t currentTimeStamp() const { return m_timeStamp; }
    uint32_t currentTimeStampUTC() const { return m_timeStampUtc; }
    // Valid until the next read.
    std::span<const uint8_t> currentEntryData() const { return m_entryData; }

private:
    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    Event m_event = Event::NoEvent;
    uint32_t m_timeStamp = 0;
    uint32_t m_timeStampUtc = 0;
    EventState m_state{0};
    std::vector<uint8_t> m_entryData;
};

} // namespace AuditLog
