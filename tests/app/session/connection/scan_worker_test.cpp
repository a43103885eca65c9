// Interface selection and scanning through the connection handler: the real scan worker in
// the shared worker thread driving scanners made by the library's factory. The Bluetooth LE
// rows use the library's own scanner over the simulated air (three flame monitors
// advertising), fronted by a scanner that moves the worker's clock on by a fixed step per
// pass, so the refresh intervals are measured on that clock.

#include "connection_stage_rig.h"

#include "shell/framework/worker_thread.h"

#include "objects/interface_scanner_ble.h"

#include "sim/ble_air.h"

#include <QBluetoothAddress>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <semaphore>

namespace ScanWorkerTest {

using namespace ConnectionStageTest;

// Each pass of the scan loop moves the worker's clock on by this much.
constexpr int64_t kStepMs = 20;

const char* const kAddresses[] = {"00:1B:44:11:3A:01", "00:1B:44:11:3A:02", "00:1B:44:11:3A:03"};

class ScanWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
            profile.bluetoothName = "KIVO SIM " + std::to_string(i);
            monitors.push_back(std::make_unique<Sim::BleFlameMonitor>(QBluetoothAddress(QString::fromLatin1(kAddresses[i])),
                                                                      profile, static_cast<int16_t>(-40 - 10 * i)));
            air->add(monitors.back()->peripheral);
        }
        probe.handler->scanWorker()->setClock([record = record] { return std::chrono::milliseconds(record->nowMs.load()); });
        QObject::connect(probe.handler->scanWorker(), &ScanWorker::connectionAdded, probe.handler->scanWorker(),
                         [this](Vexa::ConnectionPtr c) { added.push_back(std::string(c->uuid())); }, Qt::DirectConnection);
        QObject::connect(probe.handler->scanWorker(), &ScanWorker::connectionUpdated, probe.handler->scanWorker(),
                         [record = record](Vexa::ConnectionPtr c) {
                             std::lock_guard lock(record->mutex);
                             record->updates.emplace_back(std::string(c->uuid()), record->nowMs.load());
                         },
                         Qt::DirectConnection);
    }

    std::vector<std::pair<std::string, int64_t>> updates()
    {
        std::lock_guard lock(record->mutex);
        return record->updates;
    }
    std::vector<int64_t> updateTimesOf(const std::string& uuid)
    {
        std::vector<int64_t> times;
        for (const auto& [name, at] : updates())
            if (name == uuid)
                times.push_back(at);
        return times;
    }

    std::shared_ptr<Sim::BleAir> air = std::make_shared<Sim::BleAir>();
    std::vector<std::unique_ptr<Sim::BleFlameMonitor>> monitors;
    std::shared_ptr<ScanRecord> record = std::make_shared<ScanRecord>();
    ScannerFactoryScope factory{[air = air, record = record](Vexa::Connection::Type type) -> std::unique_ptr<InterfaceScanner> {
        if (type != Vexa::Connection::Type::BLE)
            return nullptr;
        return std::make_unique<SteppingScanner>(std::make_unique<InterfaceScannerBLE>(air), record, kStepMs);
    }};
    // Written in the worker thread only, read once it has settled.
    std::vector<std::string> added;
    HandlerProbe probe;
};

TEST_F(ScanWorkerTest, DevicesAreAddedOnceThenRefreshedInTurnAndADroppedOneStaysListed)
{
    ConnectionHandler& handler = *probe.handler;
    handler.bleSelected();
    EXPECT_EQ(probe.taskTypes(), std::vector<TaskEnum::Task>{TaskEnum::SELECT_CONNECTION});
    EXPECT_EQ(handler.connectionListModel()->connectionType(), 0);
    ASSERT_TRUE(eventually([&] { return handler.isScanning(); }));
    ASSERT_TRUE(eventually([&] { return handler.connectionListModel()->rowCount() == 3; }));
    // Every device refreshed at least three times.
    ASSERT_TRUE(eventually([&] {
        for (const char* address : kAddresses)
            if (updateTimesOf(address).size() < 3)
                return false;
        return true;
    }));

    // Dropped by the scanner: no refresh after this one.
    const size_t updatesBeforeDrop = updates().size();
    {
        std::lock_guard lock(record->mutex);
        record->dropped.insert(kAddresses[1]);
    }
    const size_t refreshesOfDropped = updateTimesOf(kAddresses[1]).size();
    ASSERT_TRUE(eventually([&] { return updateTimesOf(kAddresses[0]).size() >= refreshesOfDropped + 3; }));
    handler.scanStop();
    ASSERT_TRUE(eventually([&] { return !handler.isScanning(); }));
    settle();

    EXPECT_EQ(added, (std::vector<std::string>{kAddresses[0], kAddresses[1], kAddresses[2]}));
    EXPECT_LE(updateTimesOf(kAddresses[1]).size(), refreshesOfDropped + 1); // one may have been under way
    EXPECT_EQ(handler.connectionListModel()->rowCount(), 3);

    // One refresh per more than 100 ms, in turn: a device comes round again after more than
    // 100 ms times the devices in the round (three, then two once one was dropped).
    const auto all = updates();
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GT(all[i].second - all[i - 1].second, 100) << "refresh " << i;
    for (const char* address : {kAddresses[0], kAddresses[2]}) {
        std::vector<size_t> positions;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].first == address)
                positions.push_back(i);
        ASSERT_GE(positions.size(), 3u) << address;
        for (size_t k = 1; k < positions.size(); ++k) {
            const size_t between = positions[k] - positions[k - 1];
            // Once the drop was asked for, the dropped device's last refresh may still have
            // been under way.
            const bool threeInRound = positions[k] < updatesBeforeDrop;
            EXPECT_TRUE(between == 3u || (!threeInRound && between == 2u)) << address << " refresh " << k << ": " << between;
            EXPECT_GT(all[positions[k]].second - all[positions[k - 1]].second, 100 * static_cast<int64_t>(between))
                << address << " refresh " << k;
        }
    }
}

TEST_F(ScanWorkerTest, StopThenStartBeginsWithAnEmptyListAndANewScanner)
{
    ConnectionHandler& handler = *probe.handler;
    handler.bleSelected();
    ASSERT_TRUE(eventually([&] { return handler.connectionListModel()->rowCount() == 3; }));
    handler.scanStop();
    ASSERT_TRUE(eventually([&] { return !handler.isScanning(); }));
    settle();
    EXPECT_EQ(handler.connectionListModel()->rowCount(), 3);
    EXPECT_EQ(record->scannersMade.load(), 1);

    handler.scanStart();
    EXPECT_EQ(handler.connectionListModel()->rowCount(), 0);
    EXPECT_EQ(record->scannersMade.load(), 2);
    ASSERT_TRUE(eventually([&] { return handler.connectionListModel()->rowCount() == 3; }));
    handler.scanStop();
    settle();
    // The new scanner lists every device again, each once.
    EXPECT_EQ(added.size(), 6u);
    EXPECT_EQ(std::set<std::string>(added.begin() + 3, added.end()),
              (std::set<std::string>{kAddresses[0], kAddresses[1], kAddresses[2]}));
    EXPECT_EQ(probe.taskTypes(), std::vector<TaskEnum::Task>{TaskEnum::SELECT_CONNECTION}); // scanStart announces nothing
}

TEST_F(ScanWorkerTest, AnInterfaceWithoutScannerStillMovesToTheConnectionList)
{
    ConnectionHandler& handler = *probe.handler;
    handler.usbSelected(); // the factory has no USB scanner
    EXPECT_EQ(probe.taskTypes(), std::vector<TaskEnum::Task>{TaskEnum::SELECT_CONNECTION});
    EXPECT_EQ(handler.interfaceType(), 1);
    EXPECT_EQ(handler.connectionListModel()->connectionType(), 1);
    settle();
    EXPECT_FALSE(handler.isScanning());
    EXPECT_FALSE(handler.scanWorker()->hasScanner());
    EXPECT_EQ(probe.unavailable, 0);

    handler.listInterfaces();
    EXPECT_EQ(probe.taskTypes().back(), TaskEnum::SELECT_INTERFACE);
}

// A scanner that finds nothing and answers at once must not keep the shared thread spinning.
TEST(ScanWorkerPaceTest, PassesThatFindNothingArePaced)
{
    auto record = std::make_shared<ScanRecord>();
    auto air = std::make_shared<Sim::BleAir>(); // nobody in range
    ScannerFactoryScope factory([air, record](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<SteppingScanner>(std::make_unique<InterfaceScannerBLE>(air), record, 0);
    });
    HandlerProbe probe;
    probe.handler->bleSelected();
    ASSERT_TRUE(eventually([&] { return record->passes.load() > 0; }));
    QElapsedTimer timer;
    timer.start();
    const int before = record->passes.load();
    QTest::qWait(300);
    const int passes = record->passes.load() - before;
    const double perSecond = passes * 1000.0 / static_cast<double>(timer.elapsed());
    probe.handler->scanStop();
    settle();
    EXPECT_GT(passes, 3); // the loop goes on
    // A pause of a few milliseconds allows a few hundred passes a second at most.
    EXPECT_LE(perSecond, 400.0);
}

// A scanner that is not made in time (the shared thread busy elsewhere, a slow platform call):
// the selection reports the interface unavailable instead of waiting without end, and a
// later selection works.
TEST(ScanWorkerDeadlineTest, ASelectionWhoseScannerIsLateReportsTheInterfaceUnavailable)
{
    std::binary_semaphore release(0);
    std::atomic<bool> slow{true};
    ScannerFactoryScope factory([&](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        if (slow)
            release.acquire();
        return std::make_unique<SimulatedLinkScanner>(std::vector<SimulatedLinkScanner::Link>{});
    });
    HandlerProbe probe;
    ConnectionHandler& handler = *probe.handler;
    handler.setScannerDeadline(std::chrono::milliseconds(50));
    handler.usbSelected();
    EXPECT_EQ(probe.unavailable, 1);
    EXPECT_TRUE(probe.tasks.empty());
    EXPECT_EQ(handler.workerError(), QStringLiteral("text_interface_unavailable"));
    EXPECT_FALSE(handler.isScanning());

    slow = false;
    release.release();
    settle();
    handler.usbSelected();
    EXPECT_EQ(probe.unavailable, 1);
    EXPECT_EQ(probe.taskTypes(), std::vector<TaskEnum::Task>{TaskEnum::SELECT_CONNECTION});
    EXPECT_TRUE(eventually([&] { return handler.isScanning(); }));
}

} // namespace ScanWorkerTest
