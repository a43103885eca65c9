// The worker that collects every stored auto-learn set, against the simulated flame monitor:
// the fixed order of its records, the lines it writes, the range whose basis data it reads,
// and what it reports when transfers fail.

#include "autolearn_rig.h"

#include "setup/autolearn_worker.h"

#include "sim/operating_time.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AutoLearn;
using AutoLearnSets::stored;
using Block = Sim::AutoLearnStorage::Block;

namespace {

// One expected record: the block kind, the position in that block, and which set of the record
// holds the data.
struct Expected {
    uint32_t kind;
    uint32_t position;
    int set;
};

// The 26 positions in reading order, with the basis data of `range`.
std::vector<Expected> readingOrder(uint16_t range)
{
    // The basis pair at external 1000+range and 1100+range comes first, then for internal slots
    // 0..1 and external slots 0..9 a flame at the slot and a backlight at 100+slot: 2 + 4 + 20 =
    // 26 entries, so index 13 is external backlight 103 and index 15 external backlight 104.
    std::vector<Expected> order{{External, 1000u + range, Flame}, {External, 1100u + range, Backlight}};
    for (const uint32_t kind : {uint32_t{Internal}, uint32_t{External}})
        for (uint32_t slot = 0; slot < (kind == Internal ? 2u : 10u); ++slot) {
            order.push_back({kind, slot, Flame});
            order.push_back({kind, 100 + slot, Backlight});
        }
    return order;
}

class AutoLearnWorkerTest : public ::testing::Test {
protected:
    // Every test starts with an operating time of 86400 on the device, which the reads report.
    AutoLearnWorkerTest()
        : worker(rig.service(), rig.dataMap())
    {
        Sim::setOperatingTime(rig.server(), 86400);
    }

    // Every position of the device holds a set.
    void fillDevice()
    {
        // The set at reading index i gets base i+1, so its duration is 301+i, which lets a test
        // prove the record order.
        uint32_t base = 1;
        for (const auto& e : readingOrder(0))
            rig.storage->setSet(e.kind == Internal ? Block::Internal : Block::External,
                                static_cast<uint16_t>(e.position), stored(base++));
        // Basis sets of ranges 1 to 3 use bases 101..103 and 201..203, apart from those of range
        // 0.
        for (uint16_t r = 1; r < 4; ++r) {
            rig.storage->setSet(Block::External, static_cast<uint16_t>(1000 + r), stored(100 + r));
            rig.storage->setSet(Block::External, static_cast<uint16_t>(1100 + r), stored(200 + r));
        }
    }

    // Runs a read slot and returns what it wrote to standard output.
    std::string run(void (AutoLearnWorker::*slot)())
    {
        // The spies exist before the slot runs; the slot is called directly, so everything it
        // emits has happened when it returns.
        QSignalSpy ready(&worker, &AutoLearnWorker::ready);
        QSignalSpy busy(&worker, &AutoLearnWorker::isBusyChanged);
        testing::internal::CaptureStdout();
        (worker.*slot)();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ready.count(), 1);
        EXPECT_EQ(busy.count(), 2); // busy for the whole read, then idle
        EXPECT_FALSE(worker.isBusy());
        return output;
    }

    AutoLearnRig rig;
    AutoLearnWorker worker;
};

TEST_F(AutoLearnWorkerTest, EmptyDeviceGivesEveryRecordInvalid)
{
    const std::string output = run(&AutoLearnWorker::readAll);
    // An empty device still yields all RecordCount records, each with both sets invalid.
    ASSERT_EQ(worker.dataCount(), AutoLearnWorker::RecordCount);
    for (size_t i = 0; i < worker.dataCount(); ++i) {
        EXPECT_FALSE(worker.data(i)->flame.valid) << i;
        EXPECT_FALSE(worker.data(i)->backlight.valid) << i;
    }
    EXPECT_TRUE(worker.failedReads().empty());
    EXPECT_EQ(worker.operatingTime(), 86400u);
    // One past the last record gives a null pointer rather than a record.
    EXPECT_EQ(worker.data(worker.dataCount()), nullptr);
    EXPECT_EQ(output, "basis flame 0\nbasis backlight 0\nintern flame 0\nintern backlight 0\n"
                      "intern flame 0\nintern backlight 0\n");
}

TEST_F(AutoLearnWorkerTest, RecordsComeInTheFixedOrder)
{
    fillDevice();
    const std::string output = run(&AutoLearnWorker::readAll);
    const auto order = readingOrder(0);
    ASSERT_EQ(worker.dataCount(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto data = worker.data(i);
        const DataSet& set = data->dataSet(order[i].set);
        EXPECT_TRUE(set.valid) << i;
        EXPECT_TRUE(set.intensitiesLoaded) << i;
        EXPECT_EQ(set.storageKind, order[i].kind) << i;
        EXPECT_EQ(set.storagePosition, order[i].position) << i;
        // Reading index i came from base i+1 in fillDevice, and stored gives a duration of 300
        // plus the base.
        EXPECT_EQ(set.duration, 300 + static_cast<int64_t>(i) + 1) << i;
        EXPECT_FALSE(data->dataSet(1 - order[i].set).valid) << i << ": one set per record";
    }
    EXPECT_EQ(output, "basis flame 1\nbasis backlight 1\nintern flame 1\nintern backlight 1\n"
                      "intern flame 1\nintern backlight 1\n");
    EXPECT_EQ(worker.data(3), worker.data(3)) << "a reference to the record, not a copy";
}

TEST_F(AutoLearnWorkerTest, LinesWithBasisFlameDataOnly)
{
    rig.storage->setSet(Block::External, 1000, stored(1));
    // With only external position 1000 holding a set, only the basis flame line ends in 1.
    EXPECT_EQ(run(&AutoLearnWorker::readAll), "basis flame 1\nbasis backlight 0\nintern flame 0\n"
                                              "intern backlight 0\nintern flame 0\nintern backlight 0\n");
}

TEST_F(AutoLearnWorkerTest, MetaDataLeaveTheStoredTablesUnread)
{
    fillDevice();
    // Reading metadata writes nothing to standard output.
    EXPECT_EQ(run(&AutoLearnWorker::readAllMetaData), "");
    const auto order = readingOrder(0);
    ASSERT_EQ(worker.dataCount(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const DataSet& set = worker.data(i)->dataSet(order[i].set);
        EXPECT_TRUE(set.valid) << i;
        EXPECT_EQ(set.storagePosition, order[i].position) << i;
        EXPECT_EQ(set.intensitiesLoaded, i < 2) << i << ": only the basis data come with statistics";
    }
}

// Setting up range B to D must offer that range's basis data, not those of range A.
TEST_F(AutoLearnWorkerTest, BasisDataOfTheNamedRange)
{
    fillDevice();
    // One worker is reused with setRange between reads; range 2 is checked through the constructor
    // argument instead.
    for (const uint16_t range : {0, 1, 3}) {
        worker.setRange(range);
        run(&AutoLearnWorker::readAll);
        const auto order = readingOrder(range);
        ASSERT_EQ(worker.dataCount(), order.size());
        EXPECT_EQ(worker.data(0)->flame.storagePosition, 1000u + range);
        EXPECT_EQ(worker.data(1)->backlight.storagePosition, 1100u + range);
        // Record 2 is the flame of internal slot 0 for every range.
        EXPECT_EQ(worker.data(2)->flame.storagePosition, 0u) << "the rest keeps its order";
    }
    AutoLearnWorker forRangeC(rig.service(), rig.dataMap(), 2);
    forRangeC.readAllMetaData();
    EXPECT_EQ(forRangeC.data(0)->flame.storagePosition, 1002u);
}

// A transfer that fails leaves its record out; the worker names the position, so a short list
// is never taken for a complete one.
TEST_F(AutoLearnWorkerTest, FailedPositionsAreReported)
{
    fillDevice();
    // The device refuses to select external position 104.
    rig.server().setWriteCheck(2886, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        return bytes == std::vector<uint8_t>{104, 0} ? Sim::AutoLearnStorage::DeviceBusy : 0;
    });
    // The refusal drops only the record of external backlight 104, reading index 15, and the reads
    // after it go on.
    run(&AutoLearnWorker::readAll);
    EXPECT_EQ(worker.dataCount(), AutoLearnWorker::RecordCount - 1);
    EXPECT_EQ(worker.failedReads(), (std::vector<AutoLearnWorker::FailedRead>{{External, 104}}));
    // Records before index 15 keep their places and later ones move up by one, so index 15 now
    // holds external flame 5.
    EXPECT_EQ(worker.data(13)->backlight.storagePosition, 103u);
    EXPECT_EQ(worker.data(14)->flame.storagePosition, 4u);
    EXPECT_EQ(worker.data(15)->flame.storagePosition, 5u);
}

TEST_F(AutoLearnWorkerTest, LostConnectionGivesNoRecordsButReady)
{
    fillDevice();
    run(&AutoLearnWorker::readAll);
    ASSERT_EQ(worker.operatingTime(), 86400u);
    // Changing the device's time after a good read lets the next check tell a kept value from a
    // fresh one.
    Sim::setOperatingTime(rig.server(), 90000);

    rig.loseConnection();
    run(&AutoLearnWorker::readAll);
    EXPECT_EQ(worker.dataCount(), 0u);
    EXPECT_EQ(worker.data(0), nullptr);
    EXPECT_EQ(worker.operatingTime(), 86400u) << "a failed read keeps the old time";
    const auto order = readingOrder(0);
    // With the link down every one of the 26 positions fails, reported in reading order.
    ASSERT_EQ(worker.failedReads().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(worker.failedReads()[i].storageKind, order[i].kind) << i;
        EXPECT_EQ(worker.failedReads()[i].position, order[i].position) << i;
    }
}

TEST_F(AutoLearnWorkerTest, ShutdownReleasesTheSession)
{
    QSignalSpy shutDown(&worker, &AutoLearnWorker::hasShutdown);
    // Counting owners before the shutdown shows that it gives up exactly one reference to the
    // session's service.
    const long holders = rig.session.service.use_count();
    worker.shutdown();
    EXPECT_EQ(shutDown.count(), 1);
    EXPECT_EQ(rig.session.service.use_count(), holders - 1);
    // A read after the shutdown reaches no device and still ends.
    run(&AutoLearnWorker::readAll);
    EXPECT_EQ(worker.dataCount(), 0u);
    // With the service released, every position is reported as failed.
    EXPECT_EQ(worker.failedReads().size(), AutoLearnWorker::RecordCount);
}

} // namespace
