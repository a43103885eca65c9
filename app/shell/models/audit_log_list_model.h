#pragma once

#include "shell/framework/base_list_model.h"
#include "shell/framework/model_change_queue.h"

#include <QReadWriteLock>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The entries of the device's audit log for the audit-log screen, each with its age relative
// to the device's operating time when the log was read (or, when that time could not be read,
// with its own operating time).
//
// The audit-log worker fills the model from the worker thread: clear, setCurrentTime and
// addEvent may be called from any thread and take effect in the model's own (GUI) thread, in
// the order they were called.
class AuditLogListModel : public BaseListModel {
    Q_OBJECT

public:
    enum DataRoles {
        EventName = Qt::UserRole,
        TimeStamp,
        EventText,
        IsNonCritical,
        IsRelevant,
        IsCritical,
        EventCategory,
        UTCTime,
        IsNew,
        FormatedTime,
    };
    Q_ENUM(DataRoles)

    struct Row {
        int32_t category = 0;
        uint32_t type = 0; // 0 non-critical, 1 relevant, 2 critical
        uint32_t state = 0; // 1: new
        QString name;
        uint32_t timeStamp = 0; // device operating time, seconds
        uint32_t utcTime = 0;
        QString text; // HTML
    };

    explicit AuditLogListModel(QObject* parent = nullptr);
    ~AuditLogListModel() override;

    void addEvent(int32_t category, uint32_t type, uint32_t state, QString name, uint32_t timeStamp, uint32_t utcTime,
                  QString text);
    // Drops every row inside a model reset; the current time stays.
    void clear();
    // The device's operating time the ages refer to, in seconds; empty when it could not be
    // read. Without it no entry is given an age: each shows its own operating time instead.
    void setCurrentTime(std::optional<uint32_t> seconds);

    // How long before `now` the time stamp `time` was (seconds each), as a fixed English text.
    static QString ageText(uint32_t now, uint32_t time);
    // The age of an entry, or, without a current time, the entry's operating time
    // ("Time of operation: 1d 2h 3m").
    static QString timeText(std::optional<uint32_t> now, uint32_t time);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    mutable QReadWriteLock m_lock;
    std::vector<Row> m_rows;
    // Written and read in the model's thread only; unknown until a read sets it.
    std::optional<uint32_t> m_currentTime;
    ModelChangeQueue m_changes;
};
