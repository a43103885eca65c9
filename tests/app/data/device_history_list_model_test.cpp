/*
 * Tests DeviceHistoryListModel, a flat list whose rows are either device rows built from
 * DeviceFile records or set rows for recordings, auto-learn sets and parameter sets. Device rows
 * are keyed by exact id, so adding a device again updates its row, while set rows are appended
 * every time. Only the display name is editable, and clear resets even an empty model. Every test
 * runs under a fatal QAbstractItemModelTester, so any inconsistent signal or index ends it.
 */
#include "data/device_history_list_model.h"

#include "history_records.h"
#include "support/qt_print.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Roles = DeviceHistoryListModel::DataRoles;

class DeviceHistoryListModelTest : public ::testing::Test {
protected:
    // Reads one role from the only column; a row out of range gives an invalid index.
    QVariant value(int row, int role) const { return m_model.data(m_model.index(row, 0), role); }

    DeviceHistoryListModel m_model;
    // Declared after m_model, so it is built after the model it watches and destroyed before it.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DeviceHistoryListModelTest, ADeviceRowShowsItsFile)
{
    m_model.addEntry(std::make_shared<DeviceFile>(HistoryRecords::device()));
    DeviceFile empty;
    empty.setId(HistoryRecords::listId(2, 1));
    m_model.addEntry(std::make_shared<DeviceFile>(empty));
    // A null entry adds no row.
    m_model.addEntry(nullptr);

    ASSERT_EQ(m_model.rowCount(), 2);
    const DeviceFile device = HistoryRecords::device();
    EXPECT_EQ(value(0, Roles::UUID), HistoryRecords::kDeviceId);
    EXPECT_EQ(value(0, Roles::DisplayName), QString::fromStdString(device.displayName));
    EXPECT_EQ(value(0, Roles::DeviceName), QString::fromStdString(device.deviceName));
    EXPECT_EQ(value(0, Roles::DeviceType), QString::fromStdString(device.deviceType));
    EXPECT_EQ(value(0, Roles::SerialNumber), QString::fromStdString(device.serialNumber));
    const QDateTime used = value(0, Roles::DateOfUsage).toDateTime();
    // The date comes as local time, its instant still the stored millisecond count.
    EXPECT_EQ(used.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(used.toMSecsSinceEpoch(), HistoryRecords::kDateOfUsage);
    // The largest tag stays a positive number.
    EXPECT_EQ(value(0, Roles::SafetyTag).toLongLong(), 4294967295LL);
    EXPECT_EQ(value(0, Roles::HasRecording), true);
    EXPECT_EQ(value(0, Roles::HasAutoLearn), true);
    EXPECT_EQ(value(0, Roles::HasParameter), true);

    // Empty lists give three false flags.
    for (const int role : {Roles::HasRecording, Roles::HasAutoLearn, Roles::HasParameter})
        EXPECT_EQ(value(1, role), false) << role;

    // Outside the rows and roles: nothing.
    EXPECT_FALSE(value(2, Roles::UUID).isValid());
    // HasParameter is the last role; one past it, like Qt::DisplayRole, is not served.
    EXPECT_FALSE(value(0, Roles::HasParameter + 1).isValid());
    EXPECT_FALSE(value(0, Qt::DisplayRole).isValid());
}

TEST_F(DeviceHistoryListModelTest, AddingADeviceAgainRefreshesItsRow)
{
    m_model.addEntry(std::make_shared<DeviceFile>(HistoryRecords::device()));
    // A set row after the device, so an update that inserted instead of replacing would show as a
    // third row.
    m_model.addRecording("r", "", QDateTime());
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);

    DeviceFile second = HistoryRecords::device();
    second.setDeviceName("umbenannt");
    second.recordings.clear();
    second.setSafetyTag(7);
    m_model.addEntry(std::make_shared<DeviceFile>(second));

    EXPECT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 0);
    // An empty role list in dataChanged means any role of the row may have changed.
    EXPECT_TRUE(changed[0][2].value<QList<int>>().isEmpty()) << "every role";
    EXPECT_EQ(value(0, Roles::DeviceName), "umbenannt");
    EXPECT_EQ(value(0, Roles::SafetyTag).toLongLong(), 7);
    // The new record's empty recording list clears the flag: the row shows the new file, not a
    // merge of both.
    EXPECT_EQ(value(0, Roles::HasRecording), false);

    // Ids are compared exactly: another case is another device.
    DeviceFile upper = second;
    upper.setId(QString::fromLatin1(HistoryRecords::kDeviceId).toUpper().toStdString());
    m_model.addEntry(std::make_shared<DeviceFile>(upper));
    EXPECT_EQ(m_model.rowCount(), 3);
}

TEST_F(DeviceHistoryListModelTest, SetRowsAreNeverMergedAndCarryOneFlag)
{
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    m_model.addRecording("id-1", "Aufnahme", date);
    m_model.addAutoLearnSet("id-2", "Lernen", date);
    m_model.addParameterSet("id-3", "Satz", date);
    // The same set id twice gives two rows.
    m_model.addParameterSet("id-3", "Satz", date);

    // Set rows carry only id, name, date and their one flag; the device fields stay empty or zero.
    ASSERT_EQ(m_model.rowCount(), 4);
    const std::vector<std::array<bool, 3>> flags{{true, false, false}, {false, true, false}, {false, false, true}, {false, false, true}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(value(row, Roles::HasRecording), flags[static_cast<size_t>(row)][0]);
        EXPECT_EQ(value(row, Roles::HasAutoLearn), flags[static_cast<size_t>(row)][1]);
        EXPECT_EQ(value(row, Roles::HasParameter), flags[static_cast<size_t>(row)][2]);
        EXPECT_EQ(value(row, Roles::DateOfUsage).toDateTime(), date);
        EXPECT_EQ(value(row, Roles::DeviceName), "");
        EXPECT_EQ(value(row, Roles::DeviceType), "");
        EXPECT_EQ(value(row, Roles::SerialNumber), "");
        EXPECT_EQ(value(row, Roles::SafetyTag).toLongLong(), 0);
    }
    EXPECT_EQ(value(1, Roles::UUID), "id-2");
    EXPECT_EQ(value(1, Roles::DisplayName), "Lernen");
    EXPECT_EQ(value(3, Roles::UUID), "id-3");
}

TEST_F(DeviceHistoryListModelTest, OnlyTheDisplayNameIsEditable)
{
    m_model.addEntry(std::make_shared<DeviceFile>(HistoryRecords::device()));
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);

    // Other roles, and a row past the end, are refused without a signal.
    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), "anders", Roles::UUID));
    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), "anders", Roles::DeviceName));
    EXPECT_FALSE(m_model.setData(m_model.index(1, 0), "anders", Roles::DisplayName));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(value(0, Roles::UUID), HistoryRecords::kDeviceId);

    EXPECT_TRUE(m_model.setData(m_model.index(0, 0), "Kessel Nord", Roles::DisplayName));
    EXPECT_EQ(value(0, Roles::DisplayName), "Kessel Nord");
    ASSERT_EQ(changed.count(), 1);
    // The change names only the edited role.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{Roles::DisplayName});
}

TEST_F(DeviceHistoryListModelTest, ClearAlwaysResets)
{
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    // clear on an empty model still emits modelReset.
    m_model.clear();
    EXPECT_EQ(reset.count(), 1);
    m_model.addRecording("id", "", QDateTime());
    m_model.clear();
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(m_model.rowCount(), 0);
}

TEST_F(DeviceHistoryListModelTest, RowsReadAsMapsByRoleName)
{
    m_model.addEntry(std::make_shared<DeviceFile>(HistoryRecords::device()));
    const QVariantMap row = m_model.get(0);
    // QVariantMap sorts its keys, so the role names come alphabetically rather than in role order.
    EXPECT_EQ(row.keys(), (QStringList{"dateOfUsage", "deviceName", "deviceType", "displayName", "hasAutoLearnData",
                                       "hasParameter", "hasRecording", "safetyTag", "serialNumber", "uuid"}));
    EXPECT_EQ(row.value("hasAutoLearnData"), true);
    EXPECT_EQ(row.value("uuid"), HistoryRecords::kDeviceId);
    const QHash<int, QByteArray> names = m_model.roleNames();
    // DisplayName is the first custom role, Qt::UserRole (256); hasAutoLearnData and hasParameter
    // are 264 and 265.
    EXPECT_EQ(names.value(256), "displayName");
    EXPECT_EQ(names.value(264), "hasAutoLearnData");
    EXPECT_EQ(names.value(265), "hasParameter");
}

} // namespace
