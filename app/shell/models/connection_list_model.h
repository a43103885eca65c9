#pragma once

#include "shell/framework/base_list_model.h"

#include "link/connection.h"

#include <QMetaType>

#include <vector>

Q_DECLARE_METATYPE(Vexa::ConnectionPtr)

// The device links one interface scan has found, one row per link (identified by its uuid),
// in a stable display order chosen by the interface kind: strongest Bluetooth signal first,
// serial port and slave address for Modbus RTU, address for Modbus TCP, display name
// otherwise. Rows show the link's information as the link holds it when a view asks.
//
// GUI thread only: the scan worker's reports arrive as queued slot calls.
class ConnectionListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(int connectionType READ connectionType NOTIFY connectionTypeChanged)

public:
    explicit ConnectionListModel(QObject* parent = nullptr);
    ~ConnectionListModel() override;

    int connectionType() const { return m_connectionType; }
    // A Vexa::Connection::Type value, or -1 for no interface; chooses the order of later
    // insertions.
    void setConnectionType(int type);
    // The row's link; empty for a row outside the list.
    Vexa::ConnectionPtr connectionAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void clear();
    // Inserts the link at its place in the order; a link whose uuid is already listed
    // replaces that row's link where it stands. Takes non-empty links only.
    void addConnection(Vexa::ConnectionPtr connection);
    // Replaces the link of the row with the same uuid; nothing when there is none.
    void updateConnection(Vexa::ConnectionPtr connection);

signals:
    void connectionTypeChanged();

private:
    int rowOf(const Vexa::Connection& connection) const;
    bool sortsBefore(const Vexa::Connection& a, const Vexa::Connection& b) const;
    void replace(int row, Vexa::ConnectionPtr connection);

    std::vector<Vexa::ConnectionPtr> m_connections;
    int m_connectionType = -1;
};
