/*
 * Reads the message log in pages. One request gets the operating time and the entry count. Then,
 * for each page, the page number is written to the select object and the twenty code and
 * time-stamp objects are read in one request, and their values go to the callbacks.
 */
#include "services/message_log_reader.h"

#include "link/data_stream.h"
#include "services/message_log.h"

#include <QDebug>

#include <algorithm>

namespace LogObjectId = MessageLog::ObjectId;

MessageLogReader::MessageLogReader(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap)
    : m_service(std::move(service))
    , m_dataMap(std::move(dataMap))
    , m_timeObject(Vexa::NetworkObject::Create(LogObjectId::kOperatingTime, m_dataMap))
    , m_countObject(Vexa::NetworkObject::Create(LogObjectId::kCount, m_dataMap))
    , m_pageObject(Vexa::NetworkObject::Create(LogObjectId::kPageSelect, m_dataMap))
{
    // Codes fill indexes 0 to 9 and time stamps fill 10 to 19. readAll relies on this when it
    // pairs m_pageEntries[j] with m_pageEntries[kPageSize + j].
    for (uint16_t j = 0; j < kPageSize; ++j)
        m_pageEntries.push_back(Vexa::NetworkObject::Create(LogObjectId::pageCode(j), m_dataMap));
    for (uint16_t j = 0; j < kPageSize; ++j)
        m_pageEntries.push_back(Vexa::NetworkObject::Create(LogObjectId::pageTimeStamp(j), m_dataMap));

    const bool pageEntriesValid =
        std::all_of(m_pageEntries.begin(), m_pageEntries.end(), [](const auto& object) { return object->isValid(); });
    if (!m_countObject->isValid() || !m_pageObject->isValid() || !pageEntriesValid)
        qDebug() << "MessageLogReader: Network Opbjects Invalid";
}

Result MessageLogReader::readAll(ProgressCallback progress, EntryCallback entry)
{
    auto report = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    // Every way out reports 100, so that a progress display always ends.
    auto fail = [&report](const Result& request) {
        report(100);
        return Result::failure(request.value);
    };

    report(0);
    if (!m_service)
        return fail(Result::failure(std::optional<Vexa::TavoClient::Error>{}));
    const Result head = m_service->read({m_timeObject, m_countObject});
    if (!head.ok())
        return fail(head);
    const uint32_t now = m_timeObject->to<uint32_t>();
    const uint32_t count = m_countObject->to<uint16_t>();
    const uint32_t pages = count / kPageSize;
    const uint32_t rest = count % kPageSize;

    // The loop runs pages + 1 times, so a partial last page is read. With 25 entries, pages 0 and
    // 1 give ten each and page 2 gives five. With 20 entries, page 2 is still requested but gives
    // none. An empty log requests page 0 only.
    for (uint32_t page = 0; page <= pages; ++page) {
        // The page number is written only when the select object is two bytes long; otherwise its
        // current data is written unchanged.
        if (m_pageObject->size() == 2) {
            std::vector<uint8_t> bytes(2, 0);
            DataStream(bytes) << static_cast<uint16_t>(page);
            m_pageObject->setData(bytes);
        }
        const Result select = m_service->write({m_pageObject});
        if (!select.ok())
            return fail(select);
        const Result read = m_service->read(m_pageEntries);
        if (!read.ok())
            return fail(read);

        const uint32_t entries = page == pages ? rest : kPageSize;
        for (uint32_t j = 0; j < entries; ++j) {
            // This is entry page*10 + j of count, in percent: entry 13 of 25 gives (1000 + 300) /
            // 25 = 52. A zero count never reaches here, because no page has entries then.
            report(static_cast<int>((page * 1000 + j * 100) / count));
            const uint32_t timeStamp = m_pageEntries[kPageSize + j]->to<uint32_t>();
            const uint16_t code = m_pageEntries[j]->to<uint16_t>();
            if (entry)
                entry(code, timeStamp, now);
        }
    }
    report(100);
    return Result::success();
}
