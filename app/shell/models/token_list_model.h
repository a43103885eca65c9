#pragma once

#include "shell/framework/base_list_model.h"
#include "shell/framework/model_change_queue.h"

#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The device's tokens, by name and token slot, in ascending slot order with empty slots
// left out; also turns an account's token mask into token names.
//
// The user-management worker fills the model from the worker thread: addToken and clear may
// be called from any thread and take effect in the model's own (GUI) thread, in the order
// they were called. The other changes belong to the GUI thread.
class TokenListModel : public BaseListModel {
    Q_OBJECT

public:
    enum DataRoles { DisplayName = Qt::UserRole, TokenIndex };
    Q_ENUM(DataRoles)

    struct Row {
        QString name;
        uint32_t tokenSlot = 0;
    };

    explicit TokenListModel(QObject* parent = nullptr);
    ~TokenListModel() override;

    void addToken(QString name, uint32_t tokenSlot);
    void clear();
    // Removes the first row of that slot; nothing when there is none.
    void removeToken(int tokenSlot);
    // Renames the first row of that slot; nothing when there is none.
    void renameToken(QString name, int tokenSlot);
    // The names of the tokens whose slots the mask names (bit n: token slot n), in row order.
    Q_INVOKABLE QStringList names(uint32_t tokens) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    int rowOfSlot(int tokenSlot) const;

    mutable QReadWriteLock m_lock;
    std::vector<Row> m_rows;
    ModelChangeQueue m_changes;
};
