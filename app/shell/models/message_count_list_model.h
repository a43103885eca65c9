#pragma once

#include "shell/framework/base_list_model.h"
#include "shell/framework/model_change_queue.h"

#include <QReadWriteLock>
#include <QString>

#include <cstdint>
#include <vector>

// How often the device counted each of its messages: one row per known message code.
//
// The data-poll worker fills the model from the worker thread; addMessage and clear may be
// called from any thread and take effect in the model's own (GUI) thread, in the order they
// were called, so that views only ever see changes announced in their thread.
class MessageCountListModel : public BaseListModel {
    Q_OBJECT

public:
    enum EntryLevel { CriticalError = 0, SimpleError = 1, Warning = 2, Information = 3 };
    Q_ENUM(EntryLevel)

    enum DataRoles {
        LevelOfEntry = Qt::UserRole,
        MessageNumber,
        MessageName,
        Count,
        Explanation,
        CourseOfAction,
    };
    Q_ENUM(DataRoles)

    struct Entry {
        int32_t level = 0;
        uint16_t code = 0;
        QString name;
        uint32_t count = 0;
    };

    explicit MessageCountListModel(QObject* parent = nullptr);
    ~MessageCountListModel() override;

    // Adds the counter of one message; a code the decoder does not know (the measuring-limit
    // warnings among them) adds nothing. Any thread.
    void addMessage(uint16_t code, uint32_t count);
    // Drops every row inside a model reset. Any thread.
    Q_INVOKABLE void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void applyAdd(uint16_t code, uint32_t count);
    void applyClear();

    mutable QReadWriteLock m_lock;
    std::vector<Entry> m_entries;
    ModelChangeQueue m_changes;
};
