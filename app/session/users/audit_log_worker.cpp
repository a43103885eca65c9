/*
 * Reads the device's audit log, list by list, into an audit-log list model and reports progress
 * while it does. readAll holds the reader mutex for the whole read. It empties the model and
 * records the device's current time. It then builds one formatter that uses the static roleText
 * and messageText helpers, and calls readList for each pair of category and type. readList adds
 * each accepted entry as a row through the model link. shutdown destroys the reader under the same
 * mutex, so it waits for any read in progress to finish.
 */
#include "session/users/audit_log_worker.h"

#include "shell/models/audit_log_list_model.h"
#include "shell/models/user_role_list_model.h"

#include "services/audit_log_reader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace {

struct AuditEventName {
    int32_t event;
    const char* id;
};

// eventName scans this table in order, so the order is not significant. Event numbers missing from
// it fall back to the unknown-type text. The template size must equal the number of pairs listed,
// so adding a pair means raising it.
constexpr std::array<AuditEventName, 60> kAuditEventNames{{
    {0, QT_TRID_NOOP("event_no_event")},
    {1, QT_TRID_NOOP("event_image_redundancy")},
    {2, QT_TRID_NOOP("event_update_complete")},
    {3, QT_TRID_NOOP("event_update_rollback")},
    {4, QT_TRID_NOOP("event_update_redundancy")},
    {5, QT_TRID_NOOP("event_update_check_inactive_image")},
    {6, QT_TRID_NOOP("event_update_restore_active")},
    {7, QT_TRID_NOOP("event_update_only")},
    {8, QT_TRID_NOOP("event_update_removed")},
    {9, QT_TRID_NOOP("event_default_bootflags")},
    {10, QT_TRID_NOOP("event_default_initflags")},
    {21, QT_TRID_NOOP("event_restart")},
    {27, QT_TRID_NOOP("event_login_user")},
    {28, QT_TRID_NOOP("event_login_service")},
    {29, QT_TRID_NOOP("event_login_manufacturer")},
    {30, QT_TRID_NOOP("event_login_recovery")},
    {31, QT_TRID_NOOP("event_login_dble_pairing")},
    {32, QT_TRID_NOOP("event_invalid_request")},
    {33, QT_TRID_NOOP("event_invalid_auth")},
    {34, QT_TRID_NOOP("event_invalid_auth_lock")},
    {38, QT_TRID_NOOP("event_insufficient_privileges")},
    {44, QT_TRID_NOOP("event_param_change_safety")},
    {45, QT_TRID_NOOP("event_param_change_ffdt")},
    {46, QT_TRID_NOOP("event_param_change")},
    {47, QT_TRID_NOOP("event_param_change_security")},
    {49, QT_TRID_NOOP("event_token_add")},
    {50, QT_TRID_NOOP("event_token_remove")},
    {51, QT_TRID_NOOP("event_token_rename")},
    {52, QT_TRID_NOOP("event_token_replace")},
    {53, QT_TRID_NOOP("event_system_account_enable")},
    {54, QT_TRID_NOOP("event_system_account_disable")},
    {55, QT_TRID_NOOP("event_system_account_unlock")},
    {56, QT_TRID_NOOP("event_system_account_2fa_set")},
    {57, QT_TRID_NOOP("event_system_account_2fa_unset")},
    {58, QT_TRID_NOOP("event_system_account_change_roles")},
    {59, QT_TRID_NOOP("event_system_account_change_tokens")},
    {60, QT_TRID_NOOP("event_user_create")},
    {61, QT_TRID_NOOP("event_user_delete")},
    {62, QT_TRID_NOOP("event_user_rename")},
    {63, QT_TRID_NOOP("event_user_enable")},
    {64, QT_TRID_NOOP("event_user_disable")},
    {65, QT_TRID_NOOP("event_user_unlock")},
    {66, QT_TRID_NOOP("event_user_2fa_set")},
    {67, QT_TRID_NOOP("event_user_2fa_unset")},
    {68, QT_TRID_NOOP("event_user_change_roles")},
    {69, QT_TRID_NOOP("event_user_change_tokens")},
    {70, QT_TRID_NOOP("event_user_password_change")},
    {71, QT_TRID_NOOP("event_user_password_activate")},
    {72, QT_TRID_NOOP("event_user_password_deactivate")},
    {73, QT_TRID_NOOP("event_data_loss")},
    {78, QT_TRID_NOOP("event_backup_user_account")},
    {79, QT_TRID_NOOP("event_backup_system_account")},
    {80, QT_TRID_NOOP("event_backup_token")},
    {81, QT_TRID_NOOP("event_backup_sec_settings")},
    {82, QT_TRID_NOOP("event_restore_user_account")},
    {83, QT_TRID_NOOP("event_restore_system_account")},
    {84, QT_TRID_NOOP("event_restore_token")},
    {85, QT_TRID_NOOP("event_restore_sec_settings")},
    {94, QT_TRID_NOOP("event_auditlog_deleted_unread_event")},
    {95, QT_TRID_NOOP("event_auditlog_data_lost")},
}};

// Indexed by AuditLog::Message.
constexpr std::array<const char*, 19> kAuditMessageIds{
    QT_TRID_NOOP("audit_message_who"),
    QT_TRID_NOOP("audit_message_what"),
    QT_TRID_NOOP("audit_message_where"),
    QT_TRID_NOOP("audit_message_name"),
    QT_TRID_NOOP("audit_message_changes"),
    QT_TRID_NOOP("audit_message_slot"),
    QT_TRID_NOOP("audit_message_controller"),
    QT_TRID_NOOP("audit_message_interface"),
    QT_TRID_NOOP("audit_message_parameter"),
    QT_TRID_NOOP("audit_message_user_account"),
    QT_TRID_NOOP("audit_message_system_account"),
    QT_TRID_NOOP("audit_message_local"),
    QT_TRID_NOOP("audit_message_none"),
    QT_TRID_NOOP("audit_message_com_controller"),
    QT_TRID_NOOP("audit_message_safety_controller_1"),
    QT_TRID_NOOP("audit_message_safety_controller_2"),
    QT_TRID_NOOP("audit_message_modbus"),
    QT_TRID_NOOP("audit_message_usb"),
    QT_TRID_NOOP("audit_message_ble"),
};

// One entry as the reader left it, to tell a list that comes round to its start.
struct AuditEntrySnapshot {
    AuditLog::Event event{};
    uint32_t timeStamp = 0;
    uint32_t utcTime = 0;
    std::vector<uint8_t> data;

    // A defaulted comparison checks event, both time stamps and the copied bytes member by member,
    // so a snapshot matches only an entry that repeats all four.
    bool operator==(const AuditEntrySnapshot&) const = default;
};

// The current entry's bytes are copied into an owned vector, so the snapshot can be compared with
// entries read later.
AuditEntrySnapshot snapshotOf(const AuditLog::Reader& reader)
{
    const auto data = reader.currentEntryData();
    return {reader.currentEvent(), reader.currentTimeStamp(), reader.currentTimeStampUTC(),
            std::vector<uint8_t>(data.begin(), data.end())};
}

} // namespace

AuditLogWorker::AuditLogWorker(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap,
                               std::chrono::milliseconds afterClear, int maxEntriesPerList)
    : m_reader(std::make_unique<AuditLog::Reader>(std::move(service), std::move(dataMap)))
    , m_afterClear(afterClear)
    , m_maxEntriesPerList(maxEntriesPerList)
{
}

AuditLogWorker::~AuditLogWorker() = default;

// Linear search that returns the first match. For example, event 21 yields the translation of
// "event_restart", while event 11 has no pair and yields the unknown-type text.
QString AuditLogWorker::eventName(AuditLog::Event event)
{
    for (const auto& entry : kAuditEventNames) {
        if (entry.event == static_cast<int32_t>(event))
            return qtTrId(entry.id);
    }
    return qtTrId("event_auditlog_unknown_type");
}

std::string AuditLogWorker::messageText(AuditLog::Message message)
{
    const auto index = static_cast<int32_t>(message);
    // Indexes outside the table return an empty string. For example, 2 gives
    // "audit_message_where", and -1 or 19 give nothing.
    if (index < 0 || index >= static_cast<int32_t>(kAuditMessageIds.size()))
        return {};
    return qtTrId(kAuditMessageIds[static_cast<size_t>(index)]).toStdString();
}

std::string AuditLogWorker::roleText(int roles)
{
    // A role model is built on each call only to turn the mask into names. A mask naming no role
    // gives the translated "roles_none".
    const UserRoleListModel model;
    const QStringList names = model.roleNames(roles);
    if (names.isEmpty())
        return qtTrId("roles_none").toStdString();
    return names.join(QStringLiteral(", ")).toStdString();
}

void AuditLogWorker::readAll()
{
    // Held until the read ends, so shutdown cannot destroy the reader in the middle of a list.
    std::lock_guard readerLock(m_readerMutex);
    // With no reader or no attached model, the method returns before any busy state or progress is
    // emitted.
    if (!m_reader || !m_model.attached())
        return;
    setBusy(true);
    emit workProgress(0);
    emit hasWorkProgressChanged(true);
    // Clears a notice, such as an earlier incomplete-read message, so it does not outlive the read
    // that set it.
    clearMessage();

    m_model.with([](AuditLogListModel& model) { model.clear(); });
    // Sleeps the calling thread for afterClear after emptying the model, before any row is added.
    QThread::msleep(static_cast<unsigned long>(m_afterClear.count()));
    // A time that cannot be read (the role may not read it) leaves the ages unknown; a time
    // from an earlier read would make newer entries look as if they lay in the future.
    const std::optional<uint32_t> now = m_reader->currentTime();
    if (!now)
        qDebug() << "AuditLogWorker::readAll(): the device's operating time could not be read; entries show no age";
    // Passes an empty optional through as well, so the model gets no stale time.
    m_model.with([now](AuditLogListModel& model) { model.setCurrentTime(now); });

    AuditLog::EntryFormater formater;
    formater.setUserRoleFormater(&AuditLogWorker::roleText);
    // Static members go in as plain functions, so the formatter needs no worker instance.
    formater.setMessageFormater(&AuditLogWorker::messageText);

    // Total number of lists, used as the base for progress. With 18 lists, for example, the ninth
    // finished gives 100.0 * 9 / 18 = 50.
    constexpr int kLists = AuditLog::kEventCategoryCount * AuditLog::kEventTypeCount;
    int done = 0;
    bool cut = false;
    for (int category = 0; category < AuditLog::kEventCategoryCount; ++category) {
        for (int type = 0; type < AuditLog::kEventTypeCount; ++type) {
            try {
                if (!readList(*m_reader, formater, category, type))
                    cut = true;
            } catch (const std::exception& error) {
                // An exception ends only that list. Rows it already added stay, it does not count
                // as cut, and the loop moves on to the next list.
                qDebug() << "AuditLogWorker::readAll(): list" << category << type << "ended by" << error.what();
            }
            ++done;
            emit workProgress(static_cast<int>(100.0 * done / kLists));
        }
    }
    // One message covers every list that reached the limit.
    if (cut)
        setMessage(qtTrId("info_audit_log_incomplete"));

    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    setBusy(false);
}

bool AuditLogWorker::readList(AuditLog::Reader& reader, const AuditLog::EntryFormater& formater, int category, int type)
{
    // A list that cannot be opened counts as ended, not cut, and adds no rows.
    if (!reader.begin(AuditLog::EventCategory{category}, static_cast<AuditLog::EventType>(type)).ok())
        return true;
    // Starting at the maximum means the first stamp is always accepted. Stamps must not rise from
    // one entry to the next: for 500, 400, 450 the list ends at 450.
    uint32_t previous = std::numeric_limits<uint32_t>::max();
    std::optional<AuditEntrySnapshot> first;
    for (int entries = 0;; ++entries) {
        if (!reader.read().ok())
            return true;
        const AuditLog::Event event = reader.currentEvent();
        const uint32_t stamp = reader.currentTimeStamp();
        if (event == AuditLog::Event::NoEvent || stamp > previous)
            return true;
        AuditEntrySnapshot current = snapshotOf(reader);
        if (first && current == *first)
            return true; // the iteration came round to the newest entry again
        // entries counts the rows already added. With a limit of 3, three rows are added and the
        // fourth valid entry returns false without being added. A limit of 0 cuts the list at its
        // first valid entry.
        if (entries == m_maxEntriesPerList) {
            qDebug() << "AuditLogWorker::readList(): list" << category << type << "cut after" << entries << "entries";
            return false;
        }
        const QString text = QString::fromStdString(formater.format(event, reader.currentEntryData()));
        const QString name = eventName(event);
        const auto state = static_cast<uint32_t>(reader.currentState());
        const uint32_t utc = reader.currentTimeStampUTC();
        // If the model was detached meanwhile, with() runs nothing and the row is dropped while
        // the loop goes on.
        m_model.with([&](AuditLogListModel& model) {
            model.addEvent(category, static_cast<uint32_t>(type), state, name, stamp, utc, text);
        });
        // The first row added becomes the reference for spotting a list that comes round again.
        if (!first)
            first = std::move(current);
        previous = stamp;
        // A failed advance ends the list normally, not as cut.
        if (!reader.next().ok())
            return true;
    }
}

void AuditLogWorker::shutdown()
{
    {
        std::lock_guard readerLock(m_readerMutex);
        // Any readAll started afterwards finds no reader and returns at once.
        m_reader.reset();
    }
    // Emitted only once the reader is destroyed.
    emit hasShutdown();
}
