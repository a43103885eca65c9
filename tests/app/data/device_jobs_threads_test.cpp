// The message-counter and message-log jobs fill their models from a plain thread, reading the
// simulated device through the whole stack, while the GUI thread reads the models as a view
// does: every change reaches the model in the GUI thread. Plain threads, so that the thread
// sanitizer sees every hand-over.

#include "device_state_rig.h"
#include "history_folders.h"

#include "shell/models/message_count_list_model.h"
#include "shell/models/message_log_list_model.h"

#include "app/shell/model_test_support.h"
#include "services/message_log.h"
#include "sim/message_log_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace DeviceJobsThreads {

// Reads every row and role of the model until the writer is done and the rows are in.
bool readWhileFilling(const QAbstractItemModel& model, const std::atomic<bool>& done, int expectedRows)
{
    return processEventsUntil([&] {
        for (int row = 0; row < model.rowCount(); ++row)
            for (const int role : model.roleNames().keys())
                (void)model.data(model.index(row, 0), role);
        return done.load() && model.rowCount() == expectedRows;
    });
}

class DeviceJobsThreadsTest : public ::testing::Test {
protected:
    DeviceJobsThreadsTest()
        : applicationData(TestFolders::applicationData())
        , worker(rig.session.master, rig.timing())
    {
    }

    QString applicationData;
    StateRig rig;
    DataPollWorker worker;
};

TEST_F(DeviceJobsThreadsTest, MessageCountersFilledFromAnotherThread)
{
    MessageCountListModel model;
    ModelCheck check(&model);
    AnnouncementThreads announcements(&model);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        worker.doUpdateMessageCountModel(&model);
        done = true;
    });
    // Rows only for the codes the device's message tables know.
    int known = 0;
    for (uint16_t code = 1; code <= 255; ++code)
        known += MessageLog::messageDecode(code).known ? 1 : 0;
    EXPECT_TRUE(readWhileFilling(model, done, known));
    writer.join();
    EXPECT_GT(announcements.total(), 0);
    EXPECT_EQ(announcements.elsewhere(), 0);
    EXPECT_EQ(check.findings(), QString());
}

TEST_F(DeviceJobsThreadsTest, MessageLogFilledFromAnotherThread)
{
    Sim::MessageLogDevice log(rig.session.rig.objectServer);
    for (uint16_t i = 0; i < 35; ++i)
        log.add({static_cast<uint16_t>(i % 2 ? 70 : (0x8000 | 70)), static_cast<uint32_t>(1000 - i)});
    MessageLogListModel model;
    ModelCheck check(&model);
    AnnouncementThreads announcements(&model);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        worker.doUpdateMessageLogModel(&model);
        done = true;
    });
    EXPECT_TRUE(readWhileFilling(model, done, 35));
    writer.join();
    EXPECT_EQ(announcements.elsewhere(), 0);
    EXPECT_EQ(check.findings(), QString());
}

} // namespace DeviceJobsThreads
