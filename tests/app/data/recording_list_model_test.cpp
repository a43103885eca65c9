/*
 * Checks RecordingListModel as views see it: one row per addRecording call with no merging of ids,
 * read-only roles for every field plus an editable comment, and a reset on each clear. The
 * QAbstractItemModelTester member watches the model during every test and stops the test at the
 * first broken model rule. The recording helper gives all chosen ranges the same 1 to 2 ms span,
 * because only whether a range is set is checked.
 */
#include "data/recording_file.h"
#include "data/recording_list_model.h"

#include "support/qt_print.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

RecordingFile recording(const char* id, const char* comment, int64_t date, bool flameOn, bool flameOff, bool startup)
{
    RecordingFile file;
    file.setId(id);
    file.setUserComment(comment);
    file.setDate(Time::fromMSecsSinceEpoch(date));
    const RecordingFile::Range range{Time::fromMSecsSinceEpoch(1), Time::fromMSecsSinceEpoch(2)};
    if (flameOn)
        file.rangeFlameOn = range;
    if (flameOff)
        file.rangeFlameOff = range;
    if (startup)
        file.rangeStartup = range;
    return file;
}

class RecordingListModelTest : public ::testing::Test {
protected:
    // Reads one role from column 0; for a row that does not exist, index() gives an invalid index
    // and data() an invalid QVariant.
    QVariant value(int row, RecordingListModel::DataRoles role) const { return m_model.data(m_model.index(row, 0), role); }

    RecordingListModel m_model;
    // Fatal mode makes the tester abort on its first finding instead of only warning.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RecordingListModelTest, RowsShowTheRecordingAndTheDeviceName)
{
    m_model.addRecording(recording("id-1", "Zündung ä", 1'709'280'000'500, true, false, true), "Brenner 1");
    m_model.addRecording(recording("id-2", "", 0, false, false, false), "Brenner 2");
    m_model.addRecording(recording("id-2", "", 0, false, false, false), "Brenner 2"); // not merged

    ASSERT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(value(0, RecordingListModel::UserComment), QStringLiteral("Zündung ä"));
    // The date comes back as a QDateTime equal to the stored milliseconds, 1'709'280'000'500 here.
    EXPECT_EQ(value(0, RecordingListModel::DateOfRecording).toDateTime(),
              QDateTime::fromMSecsSinceEpoch(1'709'280'000'500, Qt::UTC));
    EXPECT_EQ(value(0, RecordingListModel::HasFlameOn), true);
    EXPECT_EQ(value(0, RecordingListModel::HasFlameOff), false);
    EXPECT_EQ(value(0, RecordingListModel::HasStartup), true);
    EXPECT_EQ(value(0, RecordingListModel::UUID), "id-1");
    EXPECT_EQ(value(0, RecordingListModel::DeviceName), "Brenner 1");

    // Date 0 is the epoch, shown in local time; no ranges give three false flags.
    const QDateTime epoch = value(1, RecordingListModel::DateOfRecording).toDateTime();
    EXPECT_EQ(epoch.timeSpec(), Qt::LocalTime);
    // QDateTime equality compares instants, so the local-time epoch equals 1970-01-01 00:00 UTC.
    EXPECT_EQ(epoch, QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(epoch, QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime());
    for (const auto role : {RecordingListModel::HasFlameOn, RecordingListModel::HasFlameOff, RecordingListModel::HasStartup})
        EXPECT_EQ(value(1, role), false);

    // Outside the rows and roles: invalid.
    EXPECT_FALSE(m_model.data(m_model.index(3, 0), RecordingListModel::UUID).isValid());
    // 255 and 263 lie just below and above the seven roles 256 to 262; Qt::UserRole is 256.
    EXPECT_FALSE(value(0, static_cast<RecordingListModel::DataRoles>(255)).isValid());
    EXPECT_FALSE(value(0, static_cast<RecordingListModel::DataRoles>(263)).isValid());

    const auto names = m_model.roleNames();
    EXPECT_EQ(names.value(256), "userComment");
    EXPECT_EQ(names.value(257), "dateOfRecording");
    EXPECT_EQ(names.value(258), "hasFlameOn");
    EXPECT_EQ(names.value(259), "hasFlameOff");
    EXPECT_EQ(names.value(260), "hasStartup");
    EXPECT_EQ(names.value(261), "uuid");
    EXPECT_EQ(names.value(262), "deviceName");
    EXPECT_EQ(names.size(), 7);
}

TEST_F(RecordingListModelTest, OnlyTheCommentCanBeEdited)
{
    m_model.addRecording(recording("id-1", "old", 0, false, false, false), "D");
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);

    // Only UserComment on an existing row is accepted, and each accepted edit emits dataChanged
    // naming that role alone.
    EXPECT_TRUE(m_model.setData(m_model.index(0, 0), QStringLiteral("new"), RecordingListModel::UserComment));
    EXPECT_EQ(value(0, RecordingListModel::UserComment), "new");
    // An unchanged text is still a change.
    EXPECT_TRUE(m_model.setData(m_model.index(0, 0), QStringLiteral("new"), RecordingListModel::UserComment));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[1][2].value<QList<int>>(), QList<int>{RecordingListModel::UserComment});

    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), QStringLiteral("x"), RecordingListModel::UUID));
    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), QStringLiteral("x"), RecordingListModel::DeviceName));
    // Row 1 does not exist, so the edit is refused and no signal is emitted.
    EXPECT_FALSE(m_model.setData(m_model.index(1, 0), QStringLiteral("x"), RecordingListModel::UserComment));
    EXPECT_EQ(value(0, RecordingListModel::UUID), "id-1");
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(RecordingListModelTest, ClearResetsEvenAnEmptyModel)
{
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    // clear() resets the model even when it has no rows.
    m_model.clear();
    EXPECT_EQ(reset.size(), 1);
    m_model.addRecording(recording("id-1", "a", 0, false, false, false), "D");
    m_model.clear();
    EXPECT_EQ(reset.size(), 2);
    EXPECT_EQ(m_model.rowCount(), 0);
}

} // namespace
