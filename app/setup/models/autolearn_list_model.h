#pragma once

// A list of auto-learn measurements: each row one complete AutoLearn::Data record (flame and
// background set) under a generated id, with the two comments, the two measurement times (as
// a clock time where the device clock allows it, else as an operating time), the range of
// each set and whether a set belongs to the range active on the device. The setup screens
// pick one row or merge several. Not editable from the interface. GUI thread only.

#include "setup/autolearn_data.h"
#include "shell/framework/base_list_model.h"
#include "shell/values/device_clock.h"

#include "objects/device_type.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

class AutoLearnListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(uint currentOpTime READ currentOpTime NOTIFY currentOpTimeChanged)

public:
    enum DataRoles {
        UUID = Qt::UserRole,
        CommentFlame,
        CommentBacklight,
        DateFlame,
        DateBacklight,
        HasFlameData,
        HasBacklightData,
        IsDummyEntry,
        RangeFlame,
        RangeBacklight,
        IsActiveRange,
    };
    Q_ENUM(DataRoles)

    struct Entry {
        QString uuid; // braced, lower-case version-4 UUID
        bool isDummy = false;
        AutoLearn::Data data;
    };

    explicit AutoLearnListModel(QObject* parent = nullptr);
    ~AutoLearnListModel() override;

    // Appends a measurement; a record with neither set valid adds nothing.
    void addData(const AutoLearn::Data& data);
    // Appends a placeholder row whose flame comment is text.
    void addDummyEntry(const QString& text);
    void clear();
    // Row 0's data with every further row merged in; merge errors are skipped.
    AutoLearn::Data mergedData() const;
    std::optional<AutoLearn::Data> findData(const QString& uuid) const;
    void removeEntry(const QString& uuid);
    Q_INVOKABLE void setActiveRange(FlameMonitor::Range range);
    void setTimeReference(DeviceClock reference) { m_timeReference = reference; }

    uint currentOpTime() const { return m_currentOpTime; }
    // The owner sets the device's operating time, then emits currentOpTimeChanged itself.
    void setCurrentOpTime(uint32_t seconds) { m_currentOpTime = seconds; }

    const std::vector<Entry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void currentOpTimeChanged();

private:
    void append(const AutoLearn::Data& data, bool isDummy);
    // "numeric", "utc" ("yyyy-MM-dd hh:mm" UTC or empty) and "opTime" (and its alias
    // "absolute", which the screens read) of one set.
    QVariantMap timeDescription(const AutoLearn::DataSet& set) const;
    bool isActive(const Entry& entry) const;

    std::vector<Entry> m_entries;
    uint32_t m_currentOpTime = 0;
    DeviceClock m_timeReference{0, 0};
    FlameMonitor::Range m_activeRange = FlameMonitor::Range::A;
};

Q_DECLARE_METATYPE(AutoLearnListModel*)
