// The user-management and audit-log workers fill their models from a plain thread, reading
// the simulated device through the whole stack, while the GUI thread reads the models: every
// change reaches the model in the GUI thread. Plain threads, so that the thread sanitizer sees
// every hand-over.

#include "session/users/audit_log_worker.h"
#include "session/users/user_management_worker.h"
#include "shell/models/account_list_model.h"
#include "shell/models/audit_log_list_model.h"
#include "shell/models/token_list_model.h"

#include "services/user_manager.h"

#include "app/shell/model_test_support.h"
#include "services/log_session.h"
#include "services/user_service_rig.h"
#include "sim/audit_log_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace UsersModelsThreads {

// Reads every row and role of the model, as a view would, until done.
void readWhileFilling(const QAbstractItemModel& model, const std::atomic<bool>& done, int expectedRows)
{
    // The predicate does the reading itself. On each call it touches every row and every role the
    // model names, then answers true only once the writer has finished and the row count has
    // reached expectedRows. So reads keep interleaving with the changes that arrive in the GUI
    // thread.
    processEventsUntil([&] {
        for (int row = 0; row < model.rowCount(); ++row)
            for (const int role : model.roleNames().keys())
                (void)model.data(model.index(row, 0), role);
        // `done` alone is not enough. Changes reach the model by way of the GUI thread, so rows
        // can still be arriving after the writer has set `done`. Waiting for the full count as
        // well ensures every queued change has landed before the test checks.
        return done.load() && model.rowCount() == expectedRows;
    });
}

using UsersThreadsTest = UserServiceTest;

TEST_F(UsersThreadsTest, AccountAndTokenModelsFilledFromAnotherThread)
{
    // Every user slot gets a named user, but only even token slots get a token. If TokenSlots were
    // 8, slots 0, 2, 4 and 6 would be filled, giving TokenSlots / 2 = 4 token rows.
    for (int slot = 0; slot < Sim::UserDatabase::UserSlots; ++slot)
        users->setUser(slot, Sim::UserDatabase::User::named("user" + std::to_string(slot), 2));
    for (int slot = 0; slot < Sim::UserDatabase::TokenSlots; slot += 2)
        users->setToken(slot, {"token" + std::to_string(slot), std::vector<uint8_t>(40, 1)});

    AccountListModel accounts;
    TokenListModel tokens;
    ModelCheck accountCheck(&accounts);
    AnnouncementThreads accountAnnouncements(&accounts);
    AnnouncementThreads tokenAnnouncements(&tokens);
    UserManagementWorker worker(std::make_shared<UserManager>(service, client->dataMap()),
                                {std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    worker.setAccountListModel(&accounts);
    worker.setTokenListModel(&tokens);

    std::atomic<bool> done{false};
    // Both reads run one after the other in the plain thread. `done` is set only after the second
    // has returned.
    std::thread writer([&] {
        worker.doReadAccounts();
        worker.doReadTokens();
        done = true;
    });
    // Accounts are waited for first. Because `done` covers both reads, the wait on tokens then
    // only depends on the token rows arriving.
    readWhileFilling(accounts, done, 4 + Sim::UserDatabase::UserSlots);
    readWhileFilling(tokens, done, Sim::UserDatabase::TokenSlots / 2);
    // Joining before detaching ensures no worker call from the writer thread is still running when
    // the models are let go.
    writer.join();
    worker.detachModels();

    EXPECT_EQ(accounts.rowCount(), 4 + Sim::UserDatabase::UserSlots);
    EXPECT_EQ(tokens.rowCount(), Sim::UserDatabase::TokenSlots / 2);
    // `elsewhere()` must stay 0 for both models, while `total()` above 0 shows the account model
    // did announce its changes.
    EXPECT_EQ(accountAnnouncements.elsewhere(), 0);
    EXPECT_EQ(tokenAnnouncements.elsewhere(), 0);
    EXPECT_GT(accountAnnouncements.total(), 0);
    EXPECT_TRUE(accountCheck.findings().isEmpty()) << accountCheck.findings().toStdString();
}

TEST(AuditLogWorkerThreads, ModelFilledFromAnotherThread)
{
    LogSession session(LogSession::SecurityAdmin);
    Sim::AuditLogDevice device(session.rig.objectServer);
    int expected = 0;
    // Six categories times three stamps add 18 entries. `expected` grows in the inner loop's
    // increment, once per added entry.
    for (uint16_t category = 0; category < 6; ++category)
        for (uint32_t stamp = 1; stamp <= 3; ++stamp, ++expected)
            ASSERT_TRUE(device.add({.event = 27, .category = category, .type = 1, .operatingTime = stamp, .utcTime = 0, .data = {}}));

    AuditLogListModel model;
    ModelCheck check(&model);
    AnnouncementThreads announcements(&model);
    AuditLogWorker worker(session.service, session.client->dataMap(), std::chrono::milliseconds(0));
    worker.setModel(&model);

    std::atomic<bool> done{false};
    std::thread writer([&] {
        worker.readAll();
        done = true;
    });
    readWhileFilling(model, done, expected);
    // As above, the writer has ended before the model is taken from the worker.
    writer.join();
    worker.setModel(nullptr);

    EXPECT_EQ(model.rowCount(), expected);
    EXPECT_EQ(announcements.elsewhere(), 0);
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

} // namespace UsersModelsThreads
