/*
 * Lets QML read any derived list model's row count and a row as a map: get asks the derived data
 * for each role name, so invalid rows give invalid values.
 */
#include "shell/framework/base_list_model.h"

BaseListModel::BaseListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int BaseListModel::rows() const { return rowCount(QModelIndex()); }

int BaseListModel::count() const { return rowCount(QModelIndex()); }

QVariantMap BaseListModel::get(int row) const
{
    QVariantMap map;
    const QModelIndex at = index(row, 0);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        map.insert(QString::fromUtf8(it.value()), data(at, it.key()));
    return map;
}
