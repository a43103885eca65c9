/*
 * Drives the device's audit-log iterator through a TavoService: begin writes the category and type
 * selectors and then starts the iteration, read fetches the current entry's objects into the
 * reader's fields, next advances the iteration, and currentTime reads the operating time. Each
 * request blocks until it has run, and read and next act on the iteration that begin started.
 */
#include "services/audit_log_reader.h"

#include "objects/network_object.h"
#include "objects/tavo_service_request.h"

namespace AuditLog {

namespace {

// Puts a 16-bit selector into its object; an object of another size keeps its bytes.
void setSelector(Vexa::NetworkObject& object, int32_t value)
{
    // A selector object that is not two bytes is left unchanged rather than truncated or padded.
    if (object.size() != 2)
        return;
    std::vector<uint8_t> bytes(2, 0);
    DataStream stream(bytes);
    // Written through DataStream so the byte order matches how the entry data is read.
    stream << static_cast<uint16_t>(value);
    object.setData(bytes);
}

// Queues the request and waits until it has run.
Result run(Vexa::TavoService& service, Vexa::TavoServiceRequest request)
{
    service.scheduleRequest(request);
    return request.waitForReady();
}

} // namespace

Reader::Reader(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap)
    : m_service(std::move(service))
    , m_dataMap(std::move(dataMap))
{
}

Result Reader::begin(EventCategory category, EventType type)
{
    // Without a service every method fails without touching the device.
    if (!m_service)
        return Result::failure();
    const Vexa::NetworkObjectList selectors({ObjectId::kIterationCategory, ObjectId::kIterationType}, m_dataMap);
    if (!selectors.isValid())
        return Result::failure();
    setSelector(*selectors[0], static_cast<int32_t>(category));
    setSelector(*selectors[1], static_cast<int32_t>(type));
    // The selectors are written before StartIteration runs, so the device starts with the new
    // ones; a failed write skips the start.
    if (!run(*m_service, Vexa::TavoServiceRequest::Write(selectors)).ok())
        return Result::failure();
    return m_service->execute(ObjectId::kStartIteration);
}

Result Reader::read()
{
    if (!m_service)
        return Result::failure();
    const Vexa::NetworkObjectList entry({ObjectId::kEntryEvent, ObjectId::kEntryOperatingTime, ObjectId::kEntryUtcTime,
                                         ObjectId::kEntryData, ObjectId::kEntryState},
                                        m_dataMap);
    if (!entry.isValid())
        return Result::failure();
    if (!run(*m_service, Vexa::TavoServiceRequest::Read(entry)).ok())
        return Result::failure();

    // Indices follow the list above, where data comes before state; 16-bit values outside the
    // enums are kept as they are.
    m_event = static_cast<Event>(entry[0]->to<uint16_t>());
    m_timeStamp = entry[1]->to<uint32_t>();
    m_timeStampUtc = entry[2]->to<uint32_t>();
    // The fields change only after a successful read, so a failed read leaves the previous entry's
    // values in place.
    m_entryData = entry[3]->data();
    m_state = static_cast<EventState>(entry[4]->to<uint16_t>());
    return Result::success();
}

Result Reader::next()
{
    if (!m_service)
        return Result::failure();
    // Only advances the iteration; read must be called again to fetch the new entry.
    return m_service->execute(ObjectId::kNextEntry);
}

std::optional<uint32_t> Reader::currentTime()
{
    if (!m_service)
        return std::nullopt;
    // A fresh object on each call, read with its own request.
    const auto time = Vexa::NetworkObject::Create(ObjectId::kOperatingTime, m_dataMap);
    if (!time->isValid())
        return std::nullopt;
    if (!run(*m_service, Vexa::TavoServiceRequest::Read({time})).ok())
        return std::nullopt;
    return time->to<uint32_t>();
}

} // namespace AuditLog
