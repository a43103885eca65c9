// The list models filled from other threads while the GUI thread reads them: every change
// reaches the model in the GUI thread, in order. The writers are plain threads (the message
// log one reads a simulated device's log through the whole stack), so that the thread
// sanitizer sees every hand-over: nothing of Qt's crosses the threads.

#include "shell/models/account_list_model.h"
#include "shell/models/audit_log_list_model.h"
#include "shell/models/message_count_list_model.h"
#include "shell/models/message_log_list_model.h"
#include "shell/framework/model_change_queue.h"
#include "shell/models/token_list_model.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include "services/log_session.h"
#include "services/message_log.h"
#include "services/message_log_reader.h"
#include "sim/message_log_device.h"
#include "sim/operating_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Changes from several threads run in the owner's thread, each thread's in its order.
TEST(ModelChangeQueueTest, ChangesFromOtherThreadsRunInTheOwnerThreadInOrder)
{
    constexpr int kProducers = 4;
    constexpr int kChanges = 500;
    ModelChangeQueue queue;
    std::vector<std::pair<int, int>> applied; // touched in this thread only
    int elsewhere = 0;
    const auto owner = std::this_thread::get_id();

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kChanges; ++i)
                queue.post([&, p, i] {
                    elsewhere += std::this_thread::get_id() == owner ? 0 : 1;
                    applied.emplace_back(p, i);
                });
        });
    const bool done = processEventsUntil([&] { return applied.size() == size_t{kProducers * kChanges}; });
    for (auto& producer : producers)
        producer.join();
    ASSERT_TRUE(done) << applied.size();
    EXPECT_EQ(elsewhere, 0);
    std::vector<int> next(kProducers, 0);
    for (const auto& [p, i] : applied)
        EXPECT_EQ(i, next[static_cast<size_t>(p)]++) << "producer " << p;
}

// A change made in the owner's thread comes after the changes other threads queued before it.
TEST(ModelChangeQueueTest, OwnerThreadChangeRunsAfterEarlierQueuedOnes)
{
    ModelChangeQueue queue;
    std::vector<int> applied;
    std::thread([&] {
        queue.post([&] { applied.push_back(1); });
        queue.post([&] { applied.push_back(2); });
    }).join();
    EXPECT_TRUE(applied.empty());
    queue.post([&] {
        applied.push_back(3);
        // A change handed over from inside a running change runs at once.
        queue.post([&] { applied.push_back(4); });
    });
    EXPECT_EQ(applied, (std::vector<int>{1, 2, 3, 4}));
    // Nothing is left for the wake that is still pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(applied.size(), 4u);
}

// The data-poll worker's reading of the message log, done by the library's reader on another
// thread against a simulated device: newest first a warning, the power-on start, a warning of
// the run before and the external reset that began it.
TEST(MessageModelThreadsTest, MessageLogFilledFromAReaderThread)
{
    TranslationScope english("en_US");
    LogSession session;
    auto device = std::make_shared<Sim::MessageLogDevice>(session.rig.objectServer);
    Sim::setOperatingTime(*session.rig.objectServer, 1000);
    for (const Sim::MessageEntry entry : {Sim::MessageEntry{82, 400}, Sim::MessageEntry{1, 300},
                                          Sim::MessageEntry{0x8000 | 83, 200}, Sim::MessageEntry{2, 100}})
        device->add(entry);

    MessageLogListModel model;
    model.setClock([] { return Time::fromMSecsSinceEpoch(1700000000000); });
    ModelCheck check(&model);
    AnnouncementThreads announcements(&model);

    std::atomic<bool> finished = false;
    Result result = Result::failure();
    std::thread worker([&] {
        MessageLogReader reader(session.service, session.client->dataMap());
        model.clear();
        result = reader.readAll({}, [&](uint16_t code, uint32_t time, uint32_t now) {
            model.setCurrentTime(now);
            model.addEntry(code, time);
        });
        finished = true;
    });
    const bool done = processEventsUntil([&] { return finished && model.rowCount() == 4; });
    worker.join();
    ASSERT_TRUE(done) << model.rowCount();
    EXPECT_TRUE(result.ok());

    EXPECT_EQ(model.currentTime(), 1000u);
    EXPECT_EQ(model.rebootCount(), 2u);
    const int reboots[] = {0, 0, 1, 1};
    const bool current[] = {true, true, false, false};
    const int numbers[] = {82, 1, 83, 2};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(value(model, row, MessageLogListModel::MessageNumber), numbers[row]) << row;
        EXPECT_EQ(value(model, row, MessageLogListModel::RebootCounter), reboots[row]) << row;
        EXPECT_EQ(!value(model, row, MessageLogListModel::UtcTime).toString().isEmpty(), current[row]) << row;
    }
    EXPECT_EQ(value(model, 0, MessageLogListModel::UtcTime), "2023-11-14 22:03:20");
    EXPECT_EQ(value(model, 2, MessageLogListModel::TypeOfEntry), MessageLogListModel::StateCleared);
    // The reset and four inserts, each announced in this thread.
    EXPECT_EQ(announcements.total(), 5);
    EXPECT_EQ(announcements.elsewhere(), 0);
    EXPECT_EQ(check.findings(), QString());
}

// The message counters of every code, filled as the data-poll worker does; the GUI thread
// reads the model meanwhile.
TEST(MessageModelThreadsTest, MessageCountsFilledFromAWorkerThread)
{
    TranslationScope english("en_US");
    MessageCountListModel model;
    ModelCheck check(&model);
    AnnouncementThreads announcements(&model);
    std::atomic<bool> finished = false;
    std::thread worker([&] {
        model.clear();
        for (int code = 1; code <= 255; ++code)
            model.addMessage(static_cast<uint16_t>(code), static_cast<uint32_t>(code) * 10);
        finished = true;
    });
    int known = 0;
    for (int code = 1; code <= 255; ++code)
        known += MessageLog::messageDecode(static_cast<uint16_t>(code)).known ? 1 : 0;
    const bool done = processEventsUntil([&] {
        // Views read while rows arrive.
        for (int row = 0; row < model.rowCount(); ++row)
            (void)value(model, row, MessageCountListModel::MessageName);
        return finished && model.rowCount() == known;
    });
    worker.join();
    ASSERT_TRUE(done) << model.rowCount() << " of " << known;
    for (int row = 0; row < model.rowCount(); ++row) {
        const int code = value(model, row, MessageCountListModel::MessageNumber).toInt();
        EXPECT_FALSE(code >= 64 && code <= 79) << code;
        EXPECT_NE(code, 220);
        EXPECT_EQ(value(model, row, MessageCountListModel::Count).toUInt(), static_cast<unsigned>(code) * 10);
        if (row > 0) {
            EXPECT_LT(value(model, row - 1, MessageCountListModel::MessageNumber).toInt(), code);
        }
    }
    EXPECT_EQ(announcements.total(), 1 + known);
    EXPECT_EQ(announcements.elsewhere(), 0);
    EXPECT_EQ(check.findings(), QString());
}

// The user-management and audit-log workers' fills, from another thread.
TEST(UserAndAuditModelThreadsTest, FilledFromAWorkerThread)
{
    AccountListModel accounts;
    TokenListModel tokens;
    AuditLogListModel audit;
    ModelCheck accountCheck(&accounts), tokenCheck(&tokens), auditCheck(&audit);
    AnnouncementThreads accountAnnouncements(&accounts), tokenAnnouncements(&tokens), auditAnnouncements(&audit);
    std::atomic<bool> finished = false;
    std::thread worker([&] {
        accounts.clear();
        tokens.clear();
        audit.clear();
        audit.setCurrentTime(7200);
        for (int slot = 0; slot < 7; ++slot) {
            UserManagement::UserAccount account;
            account.slot = slot;
            account.name = "user " + std::to_string(slot);
            account.tokens = 1u << slot;
            accounts.addUserAccount(account);
            tokens.addToken(QStringLiteral("token %1").arg(slot), static_cast<uint32_t>(slot));
            audit.addEvent(slot % 6, static_cast<uint32_t>(slot % 3), 1, QStringLiteral("event %1").arg(slot), 0, 0, "");
        }
        UserManagement::SystemAccount manufacturer;
        manufacturer.name = "Manufacturer";
        accounts.addSystemAccount(manufacturer);
        finished = true;
    });
    const bool done = processEventsUntil(
        [&] { return finished && accounts.rowCount() == 8 && tokens.rowCount() == 7 && audit.rowCount() == 7; });
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(value(accounts, 6, AccountListModel::DisplayName), "user 6");
    EXPECT_EQ(value(accounts, 7, AccountListModel::IsSystemAccount), true);
    EXPECT_EQ(tokens.names(0b1000001), (QStringList{"token 0", "token 6"}));
    EXPECT_EQ(value(audit, 6, AuditLogListModel::FormatedTime), "2 hours ago");
    for (const auto* announcements : {&accountAnnouncements, &tokenAnnouncements, &auditAnnouncements}) {
        EXPECT_GT(announcements->total(), 7);
        EXPECT_EQ(announcements->elsewhere(), 0);
    }
    EXPECT_EQ(accountCheck.findings(), QString());
    EXPECT_EQ(tokenCheck.findings(), QString());
    EXPECT_EQ(auditCheck.findings(), QString());
}

} // namespace
