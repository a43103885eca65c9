// The audit-log model: its rows, its roles and the age of each entry at every threshold,
// under Qt's model checker.

#include "shell/models/audit_log_list_model.h"
#include "shell/framework/sort_filter_model.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include "link/string_from.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using M = AuditLogListModel;

// The age text of each entry against the current time, read through the model.
TEST(AuditLogListModelTest, AgesAtEveryThreshold)
{
    constexpr uint32_t kNow = 40000000;
    struct Case {
        int64_t age; // now - time stamp; negative: a time stamp after now
        const char* text;
    };
    const Case table[] = {
        {-1, "In the future"},
        {0, "A few moments ago"},
        {59, "A few moments ago"},
        {60, "A few minutes ago"},
        {299, "A few minutes ago"},
        {300, "5 minutes ago"},
        {3599, "59 minutes ago"},
        {3600, "1 hours ago"},
        {7200, "2 hours ago"},
        {86399, "23 hours ago"},
        {86400, "1 days ago"},
        {518400, "6 days ago"},
        {604799, "6 days ago"},
        // A week up to 30 days counts weeks, never "0 months ago".
        {604800, "1 weeks ago"},
        {1209600, "2 weeks ago"},
        {2591999, "4 weeks ago"},
        {2592000, "1 months ago"},
        {31535999, "12 months ago"},
        {31536000, "1 years ago"},
        {kNow, "1 years ago"},
    };
    M model;
    ModelCheck check(&model);
    model.setCurrentTime(kNow);
    for (const Case& c : table)
        model.addEvent(0, 0, 0, "event", static_cast<uint32_t>(kNow - c.age), 0, "");
    for (int row = 0; row < static_cast<int>(std::size(table)); ++row)
        EXPECT_EQ(value(model, row, M::FormatedTime).toString(), table[row].text) << table[row].age;

    // The same times against a small current time, as right after a device start.
    M small;
    small.setCurrentTime(1000);
    const std::pair<uint32_t, const char*> near[] = {{1001, "In the future"}, {1000, "A few moments ago"},
                                                     {941, "A few moments ago"}, {940, "A few minutes ago"},
                                                     {701, "A few minutes ago"}, {700, "5 minutes ago"},
                                                     {0, "16 minutes ago"}};
    for (const auto& [time, text] : near) {
        small.clear();
        small.addEvent(0, 0, 0, "event", time, 0, "");
        EXPECT_EQ(value(small, 0, M::FormatedTime).toString(), text) << time;
    }
    EXPECT_EQ(check.findings(), QString());
}

TEST(AuditLogListModelTest, RowsAndRoles)
{
    M model;
    ModelCheck check(&model);
    model.setCurrentTime(100);
    model.addEvent(3, 1, 2, "Login failed", 40, 1700000000, "<b>user</b>");
    model.addEvent(5, 2, 1, "Settings changed", 90, 1700000050, "");
    model.addEvent(0, 0, 0, "Read", 100, 0, "");
    ASSERT_EQ(model.rowCount(), 3);
    struct Case {
        int row;
        int role;
        QVariant expected;
    };
    const Case table[] = {
        {0, M::EventName, "Login failed"}, {0, M::TimeStamp, 40u},          {0, M::EventText, "<b>user</b>"},
        {0, M::IsNonCritical, false},      {0, M::IsRelevant, true},        {0, M::IsCritical, false},
        {0, M::EventCategory, 3},          {0, M::UTCTime, 1700000000u},    {0, M::IsNew, false},
        {0, M::FormatedTime, "A few minutes ago"},
        {1, M::IsCritical, true},          {1, M::IsRelevant, false},       {1, M::IsNew, true},
        {2, M::IsNonCritical, true},       {2, M::IsNew, false},
    };
    for (const Case& c : table)
        EXPECT_EQ(value(model, c.row, c.role), c.expected) << c.row << " role " << c.role;
    for (const auto& [row, role] : {std::pair{-1, 256}, std::pair{3, 256}, std::pair{0, 255}, std::pair{0, 266}})
        EXPECT_FALSE(value(model, row, role).isValid()) << row << " role " << role;
    EXPECT_EQ(model.roleNames().size(), 10);
    EXPECT_EQ(model.get(1).value("formatedTime"), "A few moments ago");

    // clear keeps the current time and resets even an empty model.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    model.clear();
    EXPECT_EQ(reset.count(), 2);
    model.addEvent(0, 0, 0, "Read", 0, 0, "");
    EXPECT_EQ(value(model, 0, M::FormatedTime), "A few minutes ago");
    EXPECT_EQ(check.findings(), QString());
}

// Until the device's operating time is known, and after a read that could not get it, an entry
// shows its own operating time in the interface's language, never an age.
TEST(AuditLogListModelTest, WithoutACurrentTimeEntriesShowTheirOperatingTime)
{
    TranslationScope german{"de_DE"};
    M model;
    ModelCheck check(&model);
    model.addEvent(0, 0, 0, "Read", 3660, 0, "");
    const QString operatingTime =
        QStringLiteral("Betriebszeit: ") + QString::fromStdString(String::From::OperatingTime(3660));
    EXPECT_EQ(value(model, 0, M::FormatedTime), operatingTime);
    model.setCurrentTime(3700);
    EXPECT_EQ(value(model, 0, M::FormatedTime), "A few moments ago");
    model.setCurrentTime(std::nullopt);
    EXPECT_EQ(value(model, 0, M::FormatedTime), operatingTime);
    EXPECT_EQ(check.findings(), QString());
}

// Numbers order as numbers, not as their texts: 999 s before 1000 s, category 9 before 10.
TEST(AuditLogListModelTest, SortsTimesAndSectionsAsNumbers)
{
    M model;
    model.addEvent(10, 0, 0, "b", 1000, 0, "");
    model.addEvent(9, 0, 0, "a", 999, 0, "");
    model.addEvent(10, 0, 0, "c", 99999, 0, "");
    model.addEvent(9, 0, 0, "d", 5, 0, "");
    SortFilterModel proxy;
    proxy.setBaseSourceModel(&model);
    proxy.setSortRole(M::TimeStamp);
    const auto times = [&proxy] {
        std::vector<uint32_t> out;
        for (int row = 0; row < proxy.rowCount(); ++row)
            out.push_back(proxy.index(row, 0).data(M::TimeStamp).toUInt());
        return out;
    };
    proxy.setSortOrder(SortFilterModel::Ascending);
    EXPECT_EQ(times(), (std::vector<uint32_t>{5, 999, 1000, 99999}));
    proxy.setSortOrder(SortFilterModel::Descending);
    EXPECT_EQ(times(), (std::vector<uint32_t>{99999, 1000, 999, 5}));

    // Sections first (category 9 before 10), then the time within each.
    proxy.setSectionRole(M::EventCategory);
    proxy.setSortOrder(SortFilterModel::Ascending);
    EXPECT_EQ(times(), (std::vector<uint32_t>{5, 999, 1000, 99999}));
}

} // namespace
