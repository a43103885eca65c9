#pragma once

#include "link/result.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Reads the device's whole message log, page by page of ten entries, through the request
// service, in the device's order. Every entry goes to the entry callback with the raw code
// (bit 15 included; take it apart with MessageLog::messageDecode), its time stamp and the
// device's operating time read at the start; progress goes to the progress callback as the
// percentage of entries handed over, from 0 to a final 100.
//
// Each request is queued and waited for on the caller's thread: never call readAll on the
// thread that runs the service's loop, and run one readAll of a reader at a time (the calls
// share the page objects). A log of n entries costs 1 + 2 * (n / 10 + 1) requests.
class MessageLogReader {
public:
    using ProgressCallback = std::function<void(int percent)>;
    using EntryCallback = std::function<void(uint16_t rawCode, uint32_t timeStamp, uint32_t operatingTimeNow)>;

    MessageLogReader(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap);

    // Reads the whole log. Callbacks run on the caller's thread; an empty callback is one the
    // caller does not want, and an exception thrown by a callback reaches the caller.
    // Success once every entry was handed over. A failed request ends the reading after a
    // final progress of 100 and gives a failure whose value is the request's
    // std::optional<Vexa::TavoClient::Error>; the entries handed over until then are the
    // log's first ones.
    Result readAll(ProgressCallback progress, EntryCallback entry);

private:
    static constexpr size_t kPageSize = 10;

    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::shared_ptr<Vexa::NetworkObject> m_timeObject;
    std::shared_ptr<Vexa::NetworkObject> m_countObject;
    std::shared_ptr<Vexa::NetworkObject> m_pageObject;
    // The ten code objects of a page, then its ten time-stamp objects.
    std::vector<std::shared_ptr<Vexa::NetworkObject>> m_pageEntries;
};
