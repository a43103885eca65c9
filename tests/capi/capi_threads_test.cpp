// The flat interface's thread rule: one call at a time, from any thread. A session connected
// on one thread is logged in and read on another and disconnected on the first, the host
// serialising its calls with one mutex; ThreadSanitizer runs this in CI. And a session across
// a real serial line (a socat pseudo-terminal pair to a simulated Modbus slave, which serves
// the line on its own thread), reached through the test build's serial-port setting.

#include "capi_rig.h"

#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"
#include "sim/secure_flame_monitor.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using CapiRig::Rig;

// The host's side of the rule: every call under one lock, and the threads taking turns.
class SerialisingHost {
public:
    template <typename Call>
    auto call(Call&& c)
    {
        const std::lock_guard lock(m_calls);
        return c();
    }

    void passTurnTo(int turn)
    {
        {
            const std::lock_guard lock(m_turnMutex);
            m_turn = turn;
        }
        m_turnChanged.notify_all();
    }

    void waitForTurn(int turn)
    {
        std::unique_lock lock(m_turnMutex);
        m_turnChanged.wait(lock, [&] { return m_turn == turn; });
    }

private:
    std::mutex m_calls;
    std::mutex m_turnMutex;
    std::condition_variable m_turnChanged;
    int m_turn = 0;
};

} // namespace

TEST(CapiThreads, ASessionConnectedOnOneThreadIsUsedOnAnotherAndEndedOnTheFirst)
{
    Rig rig;
    const auto plugged = rig.plug();
    const Sim::DeviceProfile& profile = plugged.monitor->objectServer->profile();
    SerialisingHost host;
    bool connected = false;
    uint8_t login = 0;
    uint32_t status = 0;
    uint64_t type = 0;
    uint8_t loginAfterDisconnect = 0;

    std::thread first([&] {
        connected = host.call([&] { return rig.scanUsb(1) == 1 && rig.connect(0, 0); });
        host.passTurnTo(1);
        host.waitForTurn(2);
        host.call([] { vexa_disconnect(0); });
        loginAfterDisconnect = host.call([] { return vexa_login(0, "tech", Rig::TechPassword); });
    });
    std::thread second([&] {
        host.waitForTurn(1);
        login = host.call([] { return vexa_login(0, "tech", Rig::TechPassword); });
        status = host.call([] { return vexa_connectedDeviceStatus(0); });
        type = host.call([] { return vexa_connectedDeviceType(0); });
        host.passTurnTo(2);
    });
    first.join();
    second.join();

    ASSERT_TRUE(connected);
    EXPECT_EQ(login, VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(status, profile.deviceStatus);
    EXPECT_EQ(type, profile.deviceTypeCode);
    EXPECT_EQ(loginAfterDisconnect, VEXA_LOGIN_NOT_ATTEMPTED);
    EXPECT_EQ(plugged.monitor->closeMessages(), 1u);
}

TEST(CapiThreads, TwoThreadsTakeTurnsOnTwoSessions)
{
    Rig rig;
    const auto first = rig.plug();
    const auto second = rig.plug(*Sim::UsbStandIn::profileNamed("second-flame-monitor"));
    ASSERT_EQ(rig.scanUsb(2), 2u);
    ASSERT_TRUE(rig.connect(0, 0));
    ASSERT_TRUE(rig.connect(1, 1));
    SerialisingHost host;
    uint32_t answers[2] = {0, 0};
    const auto work = [&](uint32_t slot) {
        if (host.call([slot] { return vexa_login(slot, "tech", Rig::TechPassword); }) != VEXA_LOGIN_SUCCEEDED)
            return;
        for (int round = 0; round < 5; ++round) {
            if (host.call([slot] { return vexa_connectedDeviceStatus(slot); }) != 0)
                ++answers[slot];
        }
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(answers[0], 5u);
    EXPECT_EQ(answers[1], 5u);
    EXPECT_EQ(first.monitor->loginServer->successfulLogins() + second.monitor->loginServer->successfulLogins(), 2u);
}

TEST(CapiModbus, ASessionAcrossASerialLine)
{
    const TestPki::Pki& pki = CapiRig::pki();
    Rig rig;
    Sim::SecureFlameMonitor monitor(pki, 251);
    monitor.objectServer->setInterface(Sim::Interface::Modbus);
    monitor.loginServer->addAccount(Sim::Account::user("tech", Sim::RoleBits::Technician).withPassword(Rig::TechPassword));
    Sim::ModbusRtuSlave slave(monitor.device, Sim::ModbusRtuSlave::identityRegisters(monitor.objectServer->profile()), 28);
    Sim::ModbusLine line;
    ASSERT_TRUE(line.connect(slave)) << "no serial line: scripts/install-deps.sh installs socat";
    // Port 200 has no device file of its own: the test build's setting puts the line there.
    ASSERT_EQ(setenv("VEXA_TEST_SERIAL_PORTS", ("200=" + line.toolEnd()).c_str(), 1), 0);

    // A scan finds the slave on the mapped port first.
    ASSERT_EQ(vexa_scanStartModbus(), 1);
    ASSERT_EQ(CapiRig::pollScanNext(), 0);
    std::array<char, 32> name{};
    ASSERT_EQ(vexa_serialNumber(0, name.data(), static_cast<uint16_t>(name.size())), 1);
    EXPECT_EQ(std::string(name.data()), monitor.objectServer->profile().bluetoothName);
    EXPECT_EQ(vexa_scanStop(), 1);
    ASSERT_EQ(vexa_connect(1, 0), 1);
    EXPECT_EQ(vexa_connectedDeviceType(1), monitor.objectServer->profile().deviceTypeCode);
    vexa_disconnect(1);

    EXPECT_EQ(vexa_connectToModbusDevice(0, 199, 28), 0) << "no such port";
    ASSERT_EQ(vexa_connectToModbusDevice(0, 200, 28), 1);
    const std::string folder = rig.toolFolder();
    ASSERT_EQ(vexa_loadCertficatesFromPath(0, folder.c_str()), 1);
    ASSERT_EQ(vexa_loadPrivateKeyFromPath(0, folder.c_str()), 1);
    EXPECT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(vexa_connectedDeviceStatus(0), monitor.objectServer->profile().deviceStatus);
    vexa_disconnect(0);
    EXPECT_EQ(monitor.handshakes(), 1u);
    EXPECT_EQ(monitor.closeMessages(), 1u);
    EXPECT_FALSE(slave.requests().empty());
    unsetenv("VEXA_TEST_SERIAL_PORTS");
    slave.stop();
}
