// What the session's request service and the connection worker make of the device's session
// behaviours, through the real stack against the simulated monitor: a link lost for a while,
// a secure session the device forgot, the anonymous roles of each link, a device without a
// security administrator.

#include "connection_rig.h"

#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "objects/tavo_service_request.h"

#include "sim/first_administrator.h"
#include "sim/login_server.h"
#include "sim/object_server.h"
#include "sim/session_control_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace ConnectionSessionFaults {

using ConnectionTest::SimulatedMonitor;
using ConnectionTest::WorkerHarness;
using Events = std::vector<std::string>;
using State = Vexa::TavoService::ConnectionState;
namespace Roles = Sim::RoleBits;

// The service's state changes, as its listener hears them on the service thread. The
// listener stays with the service, which outlives this log (it reports "not running" when
// its loop ends), so the record it writes to is shared.
class StateLog {
public:
    explicit StateLog(Vexa::TavoService& service)
    {
        service.onConnectionStateChanged([record = m_record](State state) {
            std::lock_guard lock(record->mutex);
            record->states.push_back(state);
        });
    }
    std::vector<State> states() const
    {
        std::lock_guard lock(m_record->mutex);
        return m_record->states;
    }
    bool waitFor(State state) const
    {
        for (int i = 0; i < 2000; ++i) {
            for (const State seen : states())
                if (seen == state)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    struct Record {
        std::mutex mutex;
        std::vector<State> states;
    };
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
};

Vexa::NetworkObjectList deviceType(const WorkerHarness& harness)
{
    return Vexa::NetworkObjectList(std::vector<uint16_t>{20}, harness.client->dataMap());
}

// A link lost for 2.5 s of the device's clock: the first failed read reports state 2 once,
// the retries one second apart stay quiet, and the first retry after the link is back
// reports state 1 once and gets the value.
TEST(ConnectionSessionFaults, LinkDroppedForAWhileIsLostOnceAndBackOnce)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    const StateLog log(*harness.service);
    const auto before = monitor.rig->clock->paused();

    monitor.rig->transport->dropLinkFor(std::chrono::milliseconds(2500));
    const Vexa::NetworkObjectList objects = deviceType(harness);
    // The retries take no real time: whether the waiter hears the first run or the last
    // depends on when it wakes.
    (void)harness.service->read(objects);
    ASSERT_TRUE(log.waitFor(State::Connected));

    EXPECT_EQ(log.states(), (std::vector<State>{State::ConnectionLost, State::Connected}));
    EXPECT_EQ(harness.service->errorCounter(), 3u);
    EXPECT_EQ(monitor.rig->clock->paused() - before, std::chrono::milliseconds(3000));
    EXPECT_EQ(objects.get(20)->data(), monitor.rig->objectServer->value(20));
    EXPECT_TRUE(harness.service->read(deviceType(harness)).ok());
    EXPECT_EQ(log.states().size(), 2u);
}

// The device forgets the secure session: the next request gets container error 8, which the
// service reports as state 3 without retrying. The logout that a re-login starts with hands
// the dead session back; the login after it builds a new session and works.
TEST(ConnectionSessionFaults, ExpiredSessionIsReportedAndANewLoginWorks)
{
    SimulatedMonitor monitor;
    WorkerHarness harness(monitor, true);
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    ASSERT_TRUE(harness.client->isSecure());
    const StateLog log(*harness.service);

    monitor.rig->expireSession();
    const Result lost = harness.service->read(deviceType(harness));
    EXPECT_FALSE(lost.ok());
    EXPECT_EQ(harness.service->state(), State::SessionLost);
    EXPECT_EQ(log.states(), std::vector<State>{State::SessionLost});
    EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), std::nullopt);
    EXPECT_EQ(monitor.rig->clock->paused(), std::chrono::milliseconds(0)); // no retry

    harness.clearEvents();
    harness.worker->logoutUser();
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_EQ(harness.events(), (Events{"logoutFinished", "accountIdRequested", "passwordRequested", "loginFinished(1)",
                                        "taskSucceeded(true)"}));
    EXPECT_EQ(monitor.rig->loginServer->successfulLogins(), 2u);
    EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), Roles::Technician | Roles::Usb);
    EXPECT_TRUE(harness.service->read(deviceType(harness)).ok());
    EXPECT_EQ(harness.service->state(), State::Connected);
}

// The hub's worker logs in while the service polls: the worker's session-status check goes
// through the service too, so no exchange of the two threads interleaves on the one link, and
// a busy device is still seen.
TEST(ConnectionSessionFaults, LoginWhilePollingSharesTheLinkThroughTheService)
{
    SimulatedMonitor monitor;
    // Before the harness: its service thread, which runs the callback, ends first.
    std::atomic<int> polls{0};
    std::atomic<int> failedPolls{0};
    WorkerHarness harness(monitor, true, true);
    Vexa::TavoServiceRequest poll = Vexa::TavoServiceRequest::Read(std::vector<uint16_t>{20, 24}, harness.client->dataMap());
    poll.whenReady([&polls, &failedPolls](Result result, const Vexa::NetworkObjectList&) {
        ++polls;
        if (!result.ok())
            ++failedPolls;
    });
    harness.service->scheduleRequestRegularly(poll, std::chrono::milliseconds(1));

    for (int round = 0; round < 3; ++round) {
        harness.clearEvents();
        harness.worker->loginUser();
        ASSERT_TRUE(harness.waitFor("taskSucceeded(true)")) << round;
    }
    Sim::setSessionBusy(*monitor.rig->objectServer, true);
    harness.clearEvents();
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(false)"));
    EXPECT_EQ(harness.events(), (Events{"loginFinished(3)", "taskSucceeded(false)"}));
    EXPECT_GT(polls.load(), 0);
    EXPECT_EQ(failedPolls.load(), 0);
}

// Each link grants its own anonymous roles: the connection worker reports the link's as the
// active roles and all four words as the device has them. (Every row may read the role
// objects, which needs the operator: else the worker logs in first.)
TEST(ConnectionSessionFaults, AnonymousRolesFollowTheLink)
{
    const struct {
        Sim::Interface link;
        uint32_t anonymous;
    } rows[] = {
        {Sim::Interface::Modbus, Roles::ControlSystem | Roles::Operator | Roles::Modbus},
        {Sim::Interface::Usb, Roles::Operator | Roles::Technician | Roles::Usb},
        {Sim::Interface::Bluetooth, Roles::Operator | Roles::Ble},
        {Sim::Interface::BluetoothPaired, Roles::Operator | Roles::Technician | Roles::Ble},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.link));
        SimulatedMonitor monitor;
        Sim::ObjectServer& device = *monitor.rig->objectServer;
        for (const auto& other : rows)
            device.setAnonymousRoles(other.link, other.anonymous);
        device.setInterface(row.link);
        WorkerHarness harness(monitor);
        harness.worker->start();
        ASSERT_EQ(harness.events(), Events{"finished(true)"});
        const ConnectedDeviceInfo& info = harness.worker->deviceInfo();
        EXPECT_EQ(info.activeRoles.toInt(), row.anonymous);
        EXPECT_EQ(info.anonymousModbusRoles, rows[0].anonymous);
        EXPECT_EQ(info.anonymousUsbRoles, rows[1].anonymous);
        EXPECT_EQ(info.anonymousBleRoles, rows[2].anonymous);
        EXPECT_EQ(info.anonymousPairedBleRoles, rows[3].anonymous);
    }
}

// A device without a security administrator says so in its setup progress; the first
// administrator's setup logs the session in as that administrator, a second one is refused,
// and the new account logs in like any other.
TEST(ConnectionSessionFaults, FirstAdministratorOnADeviceWithoutOne)
{
    SimulatedMonitor monitor;
    Sim::withoutAdministrator(*monitor.rig);
    WorkerHarness harness(monitor);
    harness.worker->start();
    ASSERT_EQ(harness.events(), Events{"finished(true)"});
    EXPECT_EQ(harness.worker->deviceInfo().setupProgress & Sim::FirstAdministrator::AdministratorConfigured, 0);

    std::vector<zek_admin_errorcode_t> codes;
    QObject::connect(harness.worker.get(), &ConnectionWorker::adminSetupFinished, harness.worker.get(),
                     [&codes](Result, zek_admin_errorcode_t code) { codes.push_back(code); }, Qt::DirectConnection);
    harness.clearEvents();
    harness.worker->setupAdminAccount("chief", std::make_unique<SecretUtf8>(QStringLiteral("Secret-12345")));
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_EQ(harness.events(), (Events{"loginFinished(1)", "adminSetupFinished(ok)", "taskSucceeded(true)"}));
    ASSERT_EQ(harness.carriedRoles().size(), 1u);
    EXPECT_EQ(harness.carriedRoles()[0].activeRoles.toInt(), Sim::FirstAdministrator::kFirstAdministratorRoles);
    EXPECT_TRUE(Sim::hasAdministrator(*monitor.rig));

    harness.clearEvents();
    harness.worker->setupAdminAccount("second", std::make_unique<SecretUtf8>(QStringLiteral("Secret-67890")));
    ASSERT_TRUE(harness.waitFor("taskSucceeded(false)"));
    EXPECT_EQ(harness.events(), (Events{"logoutFinished", "adminSetupFinished(failed)", "taskSucceeded(false)"}));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1], Sim::FirstAdministrator::kAdministratorExists);

    harness.clearEvents();
    harness.answers.account = Vexa::Authenticator::AccountId(std::string("chief"));
    harness.answers.password = "Secret-12345";
    harness.worker->loginUser();
    ASSERT_TRUE(harness.waitFor("taskSucceeded(true)"));
    EXPECT_EQ(monitor.rig->loginServer->sessionRoles(), Sim::FirstAdministrator::kFirstAdministratorRoles);
}

} // namespace ConnectionSessionFaults
