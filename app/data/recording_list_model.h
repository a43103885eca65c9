#pragma once

// The stored recordings of one device, as the history screens and the step-by-step setup list
// them: comment, date, which phases the recording marks, id and the device's name. The user
// may rename a row (userComment); storing the new name is the owner's task.

#include "shell/framework/base_list_model.h"

#include <QDateTime>
#include <QString>

#include <vector>

class RecordingFile;

class RecordingListModel : public BaseListModel {
    Q_OBJECT

public:
    enum DataRoles {
        UserComment = Qt::UserRole,
        DateOfRecording,
        HasFlameOn,
        HasFlameOff,
        HasStartup,
        UUID,
        DeviceName,
    };
    Q_ENUM(DataRoles)

    struct Entry {
        QString uuid;
        QString deviceName;
        QString userComment;
        QDateTime dateOfRecording; // local time
        bool hasFlameOn = false;
        bool hasFlameOff = false;
        bool hasStartup = false;
    };

    explicit RecordingListModel(QObject* parent = nullptr);
    ~RecordingListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only userComment is editable.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends one row; a recording added twice gives two rows.
    void addRecording(const RecordingFile& recording, const QString& deviceName);
    void clear();

private:
    std::vector<Entry> m_entries;
};
