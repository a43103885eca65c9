#pragma once

#include <QAbstractListModel>
#include <QVariantMap>

// Base of every list model the interface shows: lets QML read a row as a plain map. Derived
// models provide rowCount, data and roleNames (and setData and flags where editable).
class BaseListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit BaseListModel(QObject* parent = nullptr);

    Q_INVOKABLE int rows() const;
    Q_INVOKABLE int count() const;
    // One entry per role name; every value is undefined for a row outside the model.
    Q_INVOKABLE QVariantMap get(int row) const;
};
