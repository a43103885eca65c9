// The message-count and message-log models in the GUI thread, under Qt's model checker.

#include "shell/text/device_message_text.h"
#include "shell/models/message_count_list_model.h"
#include "shell/models/message_log_list_model.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include "link/string_from.h"
#include "services/message_log.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Log = MessageLogListModel;
using Count = MessageCountListModel;

class MessageCountModelTest : public ::testing::Test {
protected:
    TranslationScope english{"en_US"};
    Count model;
    ModelCheck check{&model};
};

// Only messages the decoder knows get a counter row: never the measuring-limit warnings
// (64 to 79) nor an unlisted critical error such as 220.
TEST_F(MessageCountModelTest, KnownMessagesOnly)
{
    for (uint16_t code = 64; code <= 79; ++code)
        model.addMessage(code, 7);
    model.addMessage(220, 1);
    EXPECT_EQ(model.rowCount(), 0);

    model.addMessage(161, 3);
    model.addMessage(1, 0);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(value(model, 0, Count::LevelOfEntry), 1);
    EXPECT_EQ(value(model, 0, Count::MessageNumber), 161);
    EXPECT_EQ(value(model, 0, Count::MessageName), qtTrId("simple_error_range_select_error"));
    EXPECT_EQ(value(model, 0, Count::Count), 3u);
    EXPECT_EQ(value(model, 0, Count::Explanation), qtTrId("simple_error_explanation_range_select_error"));
    EXPECT_EQ(value(model, 0, Count::CourseOfAction), qtTrId("simple_error_coa_range_select_error"));
    EXPECT_EQ(value(model, 1, Count::LevelOfEntry), 3);
    EXPECT_EQ(value(model, 1, Count::CourseOfAction), QString());

    EXPECT_FALSE(value(model, 2, Count::MessageName).isValid());
    EXPECT_FALSE(value(model, -1, Count::MessageName).isValid());
    EXPECT_FALSE(value(model, 0, Qt::UserRole - 1).isValid());
    EXPECT_FALSE(value(model, 0, Count::CourseOfAction + 1).isValid());
    EXPECT_EQ(model.get(0).value("count"), 3u);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(check.findings(), QString());
}

class MessageLogModelTest : public ::testing::Test {
protected:
    MessageLogModelTest() { model.setClock([this] { return Time::fromMSecsSinceEpoch(hostTime); }); }

    // A reading as the data-poll worker hands it over: the current time with every entry.
    void read(std::initializer_list<std::pair<uint16_t, uint32_t>> entries, uint32_t now = 1000)
    {
        model.clear();
        for (const auto& [code, time] : entries) {
            model.setCurrentTime(now);
            model.addEntry(code, time);
        }
    }

    TranslationScope english{"en_US"};
    int64_t hostTime = 1700000000000;
    Log model;
    ModelCheck check{&model};
};

// Newest first: a warning, the power-on start, a warning from the run before, the external
// reset that started that run. The start message still belongs to its run.
TEST_F(MessageLogModelTest, DeviceStartsSplitTheRuns)
{
    read({{82, 400}, {1, 300}, {0x8000 | 83, 200}, {2, 100}});
    ASSERT_EQ(model.rowCount(), 4);
    struct Row {
        int type;
        int level;
        int number;
        int rebootCount;
        QString utcTime;
    };
    const Row expected[] = {
        {Log::StateSet, 2, 82, 0, "2023-11-14 22:03:20"},
        {Log::Event, 3, 1, 0, "2023-11-14 22:01:40"},
        {Log::StateCleared, 2, 83, 1, ""},
        {Log::Event, 3, 2, 1, ""},
    };
    for (int row = 0; row < 4; ++row) {
        const Row& e = expected[row];
        EXPECT_EQ(value(model, row, Log::TypeOfEntry), e.type) << row;
        EXPECT_EQ(value(model, row, Log::LevelOfEntry), e.level) << row;
        EXPECT_EQ(value(model, row, Log::MessageNumber), e.number) << row;
        EXPECT_EQ(value(model, row, Log::RebootCounter), e.rebootCount) << row;
        // Outside the current run both times are empty texts, not missing values.
        const QVariant utc = value(model, row, Log::UtcTime);
        ASSERT_TRUE(utc.isValid()) << row;
        EXPECT_EQ(utc.toString(), e.utcTime) << row;
        EXPECT_TRUE(value(model, row, Log::TimeStampRelative).isValid()) << row;
        EXPECT_EQ(value(model, row, Log::TimeStampRelative).toString().isEmpty(), e.utcTime.isEmpty()) << row;
    }
    EXPECT_EQ(model.rebootCount(), 2u);
    EXPECT_EQ(value(model, 0, Log::TimeStampRelative), Time::relativeText(1000, 400));
    EXPECT_EQ(value(model, 0, Log::TimeStampRelative), "10 minutes ago");
    EXPECT_EQ(value(model, 0, Log::TimeStampRaw), 400u);
    EXPECT_EQ(value(model, 0, Log::TimeStamp), QString::fromStdString(String::From::OperatingTime(400)));
    EXPECT_EQ(value(model, 0, Log::MessageName), DeviceMessageText::name(MessageLog::messageDecode(82)));
    EXPECT_EQ(value(model, 0, Log::Explanation), qtTrId("warning_explanation_system_temperature_high"));
    EXPECT_EQ(value(model, 1, Log::CourseOfAction), QString());
    EXPECT_FALSE(value(model, 4, Log::TypeOfEntry).isValid());
    EXPECT_FALSE(value(model, 0, Log::RebootCounter + 1).isValid());
    EXPECT_EQ(check.findings(), QString());
}

// Every code gets a row, named by its bit when no text names it. The watchdog and brown-out
// starts count as device starts; the other information messages do not.
TEST_F(MessageLogModelTest, EveryCodeIsListed)
{
    read({{220, 500}, {8, 450}, {3, 400}, {9, 350}, {4, 300}, {10, 250}});
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(value(model, 0, Log::MessageName), "0000000010000000");
    EXPECT_EQ(value(model, 0, Log::Explanation), QString());
    const int reboots[] = {0, 0, 0, 1, 1, 2};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(value(model, row, Log::RebootCounter), reboots[row]) << row;
    EXPECT_EQ(model.rebootCount(), 2u);

    model.clear();
    EXPECT_EQ(model.rebootCount(), 0u);
    model.addEntry(82, 900);
    EXPECT_EQ(value(model, 0, Log::RebootCounter), 0);
    EXPECT_FALSE(value(model, 0, Log::UtcTime).toString().isEmpty());
    EXPECT_EQ(check.findings(), QString());
}

// An entry stamped after the device's current time (logged while the log was read) is "now"
// and keeps its row; the unsigned difference would have dated it 136 years back.
TEST_F(MessageLogModelTest, EntryNewerThanTheCurrentTimeIsNow)
{
    read({{82, 1500}, {82, 1000}, {82, 999}});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(value(model, 0, Log::UtcTime), "2023-11-14 22:13:20");
    EXPECT_EQ(value(model, 1, Log::UtcTime), "2023-11-14 22:13:20");
    EXPECT_EQ(value(model, 2, Log::UtcTime), "2023-11-14 22:13:19");
    EXPECT_EQ(value(model, 0, Log::TimeStampRelative), Time::relativeText(1000, 1000));
}

// The wall-clock second is taken from the host time at which the current time changed,
// truncated toward zero.
TEST_F(MessageLogModelTest, WallClockFollowsTheHostTimeOfTheCurrentTime)
{
    QSignalSpy changed(&model, &Log::currentTimeChanged);
    hostTime = 1700000000999;
    read({{82, 400}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.currentTime(), 1000u);
    EXPECT_EQ(value(model, 0, Log::UtcTime), "2023-11-14 22:03:20");

    // clear keeps the current time; the same value again changes nothing.
    hostTime = 1800000000000;
    model.clear();
    model.setCurrentTime(1000);
    EXPECT_EQ(changed.count(), 1);
    model.addEntry(82, 400);
    EXPECT_EQ(value(model, 0, Log::UtcTime), "2023-11-14 22:03:20");

    // A new current time re-dates the listed rows and tells the views.
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    model.setCurrentTime(1001);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(value(model, 0, Log::UtcTime), Time::toString(Time::SecondsPoint{std::chrono::seconds{1800000000 - 601}}));

    // Host times before 1970 truncate toward zero as well.
    hostTime = -1500;
    model.clear();
    model.setCurrentTime(5);
    model.addEntry(82, 5);
    EXPECT_EQ(value(model, 0, Log::UtcTime), "1969-12-31 23:59:59");
    EXPECT_EQ(check.findings(), QString());
}

} // namespace
