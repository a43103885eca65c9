#pragma once

#include "shell/framework/base_list_model.h"
#include "shell/framework/model_change_queue.h"
#include "shell/values/time.h"

#include <QReadWriteLock>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The device's message log: one row per logged event or state change, with the device's
// operating-time stamp and, for the entries of the device's current run, a relative and a
// wall-clock time; every row carries the number of device starts between it and the top of
// the list.
//
// The data-poll worker fills the model from the worker thread; clear, setCurrentTime and
// addEntry may be called from any thread and take effect in the model's own (GUI) thread, in
// the order they were called, so that views only ever see changes announced in their thread.
class MessageLogListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(uint currentTime READ currentTime NOTIFY currentTimeChanged)

public:
    enum EntryLevel { CriticalError = 0, SimpleError = 1, Warning = 2, Information = 3 };
    Q_ENUM(EntryLevel)
    enum EntryType { Event = 0, StateSet = 1, StateCleared = 2 };
    Q_ENUM(EntryType)

    enum DataRoles {
        TypeOfEntry = Qt::UserRole,
        LevelOfEntry,
        MessageNumber,
        MessageName,
        TimeStamp,
        TimeStampRaw,
        TimeStampRelative,
        UtcTime,
        Explanation,
        CourseOfAction,
        RebootCounter,
    };
    Q_ENUM(DataRoles)

    struct Entry {
        EntryType type = Event;
        int32_t level = 0;
        uint16_t code = 0;
        QString name;
        uint32_t time = 0;
        bool inCurrentRun = true;
        uint32_t rebootCount = 0;
    };

    using Clock = std::function<Time::Point()>;

    explicit MessageLogListModel(QObject* parent = nullptr);
    ~MessageLogListModel() override;

    // The host clock that stamps the device's current time (Time::now unless replaced). Set it
    // before the model is filled.
    void setClock(Clock clock);

    // Drops every row and the count of device starts inside a model reset; the current time
    // stays. Any thread.
    Q_INVOKABLE void clear();
    // The device's operating time now, in seconds; the host time is taken at this call. A
    // value equal to the current one changes nothing. Any thread.
    void setCurrentTime(uint32_t seconds);
    // Adds one log entry (raw code, bit 15 marking a cleared state). Any thread.
    void addEntry(uint16_t code, uint32_t time);

    uint32_t currentTime() const { return m_currentTime; }
    // The host time at which the current time was taken (the model's thread).
    Time::Point currentTimeTakenAt() const { return m_currentTimeTakenAt; }
    // Device starts among the rows added since the last clear.
    uint32_t rebootCount() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void currentTimeChanged();

private:
    void applyClear();
    void applyCurrentTime(uint32_t seconds, Time::Point takenAt);
    void applyEntry(uint16_t code, uint32_t time);
    QString wallClockText(uint32_t time) const;

    mutable QReadWriteLock m_lock;
    std::vector<Entry> m_entries;
    bool m_startupSeen = false;
    uint32_t m_rebootCount = 0;
    // Written and read in the model's thread only.
    uint32_t m_currentTime = 0;
    Time::Point m_currentTimeTakenAt{};
    Clock m_clock;
    ModelChangeQueue m_changes;
};
