#pragma once

// The local device history as a list: one row per device file (addEntry, merged by the
// device's id), or one row per stored data set of one device (addRecording, addAutoLearnSet,
// addParameterSet, never merged). Rows stay in the order they were added; the interface sorts
// and filters them through a SortFilterModel. Only the display name is editable; storing it is
// the owner's task. GUI thread only.

#include "data/device_file.h"
#include "shell/framework/base_list_model.h"

#include <QDateTime>
#include <QString>

#include <vector>

class DeviceHistoryListModel : public BaseListModel {
    Q_OBJECT

public:
    enum DataRoles {
        DisplayName = Qt::UserRole,
        DeviceName,
        DeviceType,
        SerialNumber,
        DateOfUsage,
        SafetyTag,
        UUID,
        HasRecording,
        HasAutoLearn,
        HasParameter,
    };
    Q_ENUM(DataRoles)

    struct Entry {
        QString uuid;
        QString displayName;
        QString deviceName;
        QString deviceType;
        QString serialNumber;
        QDateTime dateOfUsage; // local time
        uint32_t safetyTag = 0;
        bool hasRecording = false;
        bool hasAutoLearn = false;
        bool hasParameter = false;
    };

    explicit DeviceHistoryListModel(QObject* parent = nullptr);
    ~DeviceHistoryListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only DisplayName; nothing is written to disk.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void clear();
    // Refreshes the row of the device's id, or appends one. A null pointer changes nothing.
    void addEntry(DeviceFilePtr device);
    void addRecording(QString uuid, QString comment, QDateTime date);
    void addAutoLearnSet(QString uuid, QString comment, QDateTime date);
    void addParameterSet(QString uuid, QString comment, QDateTime date);

private:
    void append(Entry entry);

    std::vector<Entry> m_entries;
};
