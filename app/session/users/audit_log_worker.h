#pragma once

#include "session/users/model_link.h"
#include "shell/framework/base_worker.h"

#include "services/audit_log.h"
#include "services/audit_log_entry_formater.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class AuditLogListModel;

namespace AuditLog {
class Reader;
}
namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

// Reads the connected device's audit log into the hub's audit-log model, in the shared
// worker thread: all eighteen lists (categories 0 to 5, types 0 to 2), each entry as one row
// with its translated event name and the formatter's text in the interface's language.
//
// A list ends at event 0, at an entry later than the one before it, at a failing read or
// advance, at an entry equal to the list's first one (a device whose iteration comes round
// again), and at the latest after kMaxEntriesPerList entries: a device that keeps answering
// cannot hold the read for ever. A list cut there is reported in the work message.
class AuditLogWorker : public BaseWorker {
    Q_OBJECT

public:
    static constexpr int kMaxEntriesPerList = 1000;

    // afterClear: the pause after emptying the model; maxEntriesPerList: where a list that
    // does not end is cut (tests pass smaller ones).
    AuditLogWorker(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap,
                   std::chrono::milliseconds afterClear = std::chrono::milliseconds(100),
                   int maxEntriesPerList = kMaxEntriesPerList);
    ~AuditLogWorker() override;

    // Any thread; null detaches the model, after which no read changes it.
    void setModel(AuditLogListModel* model) { m_model.attach(model); }

    // The translated name of an event; "event_auditlog_unknown_type" for numbers not listed.
    static QString eventName(AuditLog::Event event);
    // The translated label of the formatter's fixed words; empty for values not listed.
    static std::string messageText(AuditLog::Message message);
    // The names of the roles of a mask, joined by ", "; "roles_none" when it names none.
    static std::string roleText(int roles);

public slots:
    // The whole read; runs in the worker thread.
    void readAll();
    void shutdown() override;

private:
    // Reads one list into the model; false when it had to be cut.
    bool readList(AuditLog::Reader& reader, const AuditLog::EntryFormater& formater, int category, int type);

    std::mutex m_readerMutex;
    std::unique_ptr<AuditLog::Reader> m_reader;
    ModelLink<AuditLogListModel> m_model;
    const std::chrono::milliseconds m_afterClear;
    const int m_maxEntriesPerList;
};
