// The list of found device links: display order per interface kind, repeated reports of one
// link, and the values shown per transport, under Qt's model checker.

#include "shell/models/connection_list_model.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vexa::Connection;
using Info = Connection::Information;
using Type = Connection::Type;

// These role numbers follow the model's roles from Qt::UserRole upward. The roles at UserRole + 1,
// 8, 9, 11 and 13 are used by number below. kLastRole, at UserRole + 14, is the last valid role.
constexpr int kType = Qt::UserRole;
constexpr int kSignalQuality = Qt::UserRole + 2;
constexpr int kComPort = Qt::UserRole + 3;
constexpr int kSlave = Qt::UserRole + 4;
constexpr int kIp = Qt::UserRole + 5;
constexpr int kOverTcp = Qt::UserRole + 6;
constexpr int kDisplayName = Qt::UserRole + 7;
constexpr int kFlameOn = Qt::UserRole + 10;
constexpr int kLastRole = Qt::UserRole + 14;

// The least a link needs for a row: its identity, its name and one transport alternative.
struct Link {
    std::string uuid;
    std::string name;
    decltype(Info::transport) transport;
};

Vexa::ConnectionPtr make(const Link& link)
{
    // The link's type is the index of its transport alternative. The table below shows Bluetooth
    // as 0, USB as 1, Modbus RTU as 2 and Modbus TCP as 3, so the two orders must match.
    auto connection = std::make_shared<Connection>(static_cast<Type>(link.transport.index()), link.uuid);
    Info info;
    info.transport = link.transport;
    info.displayName = link.name;
    connection->setInfo(info);
    return connection;
}

Info::Ble ble(int quality) { return {quality}; }
Info::ModbusRtu rtu(std::string port, int slave) { return {std::move(port), slave}; }
Info::ModbusTcp tcp(std::string address) { return {std::move(address)}; }

// The rows' uuids, top to bottom, the order that every case compares.
std::vector<std::string> uuids(const ConnectionListModel& model)
{
    std::vector<std::string> order;
    for (int row = 0; row < model.rowCount(); ++row)
        order.emplace_back(model.connectionAt(row)->uuid());
    return order;
}


// Links added one by one to a list of one interface kind end in the kind's display order.
TEST(ConnectionListModelTest, DisplayOrderPerInterfaceKind)
{
    struct Case {
        const char* what;
        int connectionType;
        std::vector<Link> added;
        std::vector<std::string> order;
    };
    const std::vector<Case> table{
        {"Bluetooth: strongest signal first", 0,
         {{"q1", "A", ble(1)}, {"q3", "B", ble(3)}, {"q2", "C", ble(2)}}, {"q3", "q2", "q1"}},
        {"Bluetooth: equal signal by name, an equal name after the one listed", 0,
         {{"b", "Beta", ble(2)}, {"a", "Alpha", ble(2)}, {"b2", "Beta", ble(2)}, {"z", "Zulu", ble(3)}},
         {"z", "a", "b", "b2"}},
        {"Bluetooth list: other transports by name against every row", 0,
         {{"z", "Zulu", ble(3)}, {"a", "Alpha", ble(1)}, {"usb", "Beta", Info::Usb{}}, {"tcp", "Aaron", tcp("10.0.0.1")}},
         {"tcp", "usb", "z", "a"}},
        {"Modbus RTU: port names in byte order, then slave address", 2,
         {{"com3", "X", rtu("COM3", 1)}, {"com10", "Y", rtu("COM10", 1)}, {"s247", "Z", rtu("COM1", 247)},
          {"s28", "Z", rtu("COM1", 28)}},
         {"s28", "s247", "com10", "com3"}},
        {"Modbus TCP: by address text", 3,
         {{"b", "A", tcp("192.168.0.20")}, {"a", "B", tcp("192.168.0.100")}}, {"a", "b"}},
        {"USB: by name in byte order", 1,
         {{"l", "lower", Info::Usb{}}, {"u", "Upper", Info::Usb{}}, {"p", "Up", Info::Usb{}}}, {"p", "u", "l"}},
        {"nothing selected: by name", -1,
         {{"q3", "B", ble(3)}, {"q1", "A", ble(1)}}, {"q1", "q3"}},
    };
    for (const Case& c : table) {
        ConnectionListModel model;
        ModelCheck check(&model);
        // The type is set before any link is added, because each case checks the order that
        // insertion gives.
        model.setConnectionType(c.connectionType);
        for (const Link& link : c.added)
            model.addConnection(make(link));
        EXPECT_EQ(uuids(model), c.order) << c.what;
        EXPECT_EQ(check.findings(), QString()) << c.what;
    }
}

// A link reported again replaces its row where it stands, even when its new values would
// sort it elsewhere, and reports every role of that row changed.
TEST(ConnectionListModelTest, RepeatedUuidReplacesItsRowInPlace)
{
    ConnectionListModel model;
    ModelCheck check(&model);
    model.setConnectionType(0);
    for (const Link& link : {Link{"a", "A", ble(3)}, Link{"b", "B", ble(2)}, Link{"c", "C", ble(1)}})
        model.addConnection(make(link));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A signal of 3 would rank c first, yet it stays at row 2.
    const auto stronger = make({"c", "C now", ble(3)});
    model.addConnection(stronger);
    EXPECT_EQ(uuids(model), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    // The change covers row 2 alone. Its empty role list is Qt's way of saying every role changed.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_TRUE(changed.at(0).at(2).value<QList<int>>().isEmpty());
    EXPECT_EQ(model.connectionAt(2), stronger);
    EXPECT_EQ(value(model, 2, kDisplayName), "C now");

    // An update of a listed link does the same; of an unknown one nothing.
    const auto renamed = make({"a", "A2", ble(0)});
    // The known link causes one more change notice. The unknown one causes none and adds no row,
    // so the count goes from one to two.
    model.updateConnection(renamed);
    model.updateConnection(make({"unknown", "U", ble(3)}));
    EXPECT_EQ(uuids(model), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(model.connectionAt(0), renamed);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(check.findings(), QString());
}

TEST(ConnectionListModelTest, ClearAndSelection)
{
    ConnectionListModel model;
    ModelCheck check(&model);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Clearing an empty model announces no removal.
    model.clear();
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.connectionAt(0), nullptr);

    model.addConnection(make({"a", "A", Info::Usb{}}));
    model.addConnection(make({"b", "B", Info::Usb{}}));
    EXPECT_EQ(model.connectionAt(-1), nullptr);
    EXPECT_EQ(model.connectionAt(2), nullptr);
    EXPECT_NE(model.connectionAt(1), nullptr);
    // Empty links are no rows.
    model.addConnection(nullptr);
    model.updateConnection(nullptr);
    EXPECT_EQ(model.rowCount(), 2);

    // One removal covers both rows: the signal's second and third arguments are the first and last
    // row, 0 and 1.
    model.clear();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1), 0);
    EXPECT_EQ(removed.at(0).at(2), 1);
    EXPECT_EQ(model.rowCount(), 0);

    QSignalSpy typeChanged(&model, &ConnectionListModel::connectionTypeChanged);
    EXPECT_EQ(model.connectionType(), -1);
    // The second call with the same type announces nothing, so one change notice follows two
    // calls.
    model.setConnectionType(2);
    model.setConnectionType(2);
    EXPECT_EQ(typeChanged.count(), 1);
    EXPECT_EQ(model.connectionType(), 2);
    EXPECT_EQ(check.findings(), QString());
}

// Each transport shows its own values and neutral ones for the others; a view reads the
// link's information as the link holds it at that moment.
TEST(ConnectionListModelTest, ValuesPerTransport)
{
    ConnectionListModel model;
    ModelCheck check(&model);
    const auto usb = make({"usb", "Usb", Info::Usb{}});
    const auto bluetooth = make({"ble", "Ble", ble(2)});
    const auto serial = make({"rtu", "Rtu", rtu("/dev/ttyUSB0", 28)});
    const auto network = make({"tcp", "Tcp", tcp("10.1.2.3")});
    // With no type selected the order is by name, so Ble, Rtu, Tcp and Usb come out in that order
    // whatever order they were added in.
    for (const auto& link : {bluetooth, network, serial, usb})
        model.addConnection(link);
    ASSERT_EQ(uuids(model), (std::vector<std::string>{"ble", "rtu", "tcp", "usb"}));

    struct Case {
        int row;
        int role;
        QVariant expected;
    };
    // A role that does not belong to a row's transport gives a neutral value: 0, an empty string
    // or false. The type comes back as a qulonglong.
    const Case table[] = {
        {0, kType, qulonglong{0}},  {0, kSignalQuality, 2}, {0, kComPort, QString()}, {0, kOverTcp, false},
        {1, kType, qulonglong{2}},  {1, kComPort, "/dev/ttyUSB0"}, {1, kSlave, 28}, {1, kSignalQuality, 0},
        {2, kType, qulonglong{3}},  {2, kIp, "10.1.2.3"}, {2, kOverTcp, true}, {2, kSlave, 0},
        {3, kType, qulonglong{1}},  {3, kSignalQuality, 0}, {3, kComPort, QString()}, {3, kOverTcp, false},
        {3, kIp, QString()},        {3, kFlameOn, false},   {3, Qt::UserRole + 1, qulonglong{0}},
    };
    for (const Case& c : table)
        EXPECT_EQ(value(model, c.row, c.role), c.expected) << c.row << " role " << c.role;

    // The link's information is changed after it was added and without an update call. The model
    // reads the values the link holds at that moment.
    Info info = usb->info();
    info.deviceType = Connection::DeviceType::FlameMonitor;
    info.deviceName = "N-MC 2710 TG";
    info.deviceSN = "4711";
    info.flameMonitor = Info::FlameMonitorState{true, false, false};
    info.hasWarning = true;
    usb->setInfo(info);
    EXPECT_EQ(value(model, 3, Qt::UserRole + 1), qulonglong{1});
    EXPECT_EQ(value(model, 3, Qt::UserRole + 8), "N-MC 2710 TG");
    EXPECT_EQ(value(model, 3, Qt::UserRole + 9), "4711");
    EXPECT_EQ(value(model, 3, kFlameOn), true);
    EXPECT_EQ(value(model, 3, Qt::UserRole + 11), false);
    EXPECT_EQ(value(model, 3, Qt::UserRole + 13), true);
    EXPECT_EQ(model.get(3).value("hasWarning"), true);

    // Rows past either end, and roles just below UserRole or just past kLastRole, give invalid
    // values.
    EXPECT_FALSE(value(model, 4, kType).isValid());
    EXPECT_FALSE(value(model, -1, kType).isValid());
    EXPECT_FALSE(value(model, 0, Qt::UserRole - 1).isValid());
    EXPECT_FALSE(value(model, 0, kLastRole + 1).isValid());
    // Fifteen role names, one for each of UserRole through UserRole + 14.
    EXPECT_EQ(model.roleNames().size(), 15);
    EXPECT_EQ(check.findings(), QString());
}

} // namespace
