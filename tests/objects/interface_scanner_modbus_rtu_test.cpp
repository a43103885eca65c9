// The Modbus RTU scanner: its walk over ports and slave addresses, what it reads from a slave
// and what it makes of partial answers, against a scripted kit that answers at once; then
// the whole scan over a real serial line (a socat pseudo-terminal pair) to the simulated
// slave: InterfaceScannerModbusRTU -> libmodbus port -> pty -> ModbusRtuSlave.

#include "objects/interface_scanner_modbus_rtu.h"

#include "link/connection_modbus_rtu.h"
#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"
#include "support/log_capture.h"
#include "support/present_slaves_wait_longer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using Sim::DeviceProfile;
using Sim::ModbusRtuSlave;
using Vexa::Connection;
using Vexa::ModbusError;
using Vexa::ModbusReply;
using Vexa::SerialPort;
using namespace std::chrono_literals;

namespace {

using Registers = std::map<uint16_t, uint16_t>;

// Masters that answer register reads from tables at once: a slave without table does not
// answer. Every read and every open master is counted.
class ScriptedKit : public Vexa::ModbusKit {
public:
    struct Read {
        uint8_t port;
        uint8_t slave;
        uint16_t start;
        uint16_t count;
        bool operator==(const Read&) const = default;
    };

    explicit ScriptedKit(std::vector<SerialPort> ports)
        : m_ports(std::move(ports))
    {
    }

    const Vexa::SerialPortList& serialPorts() const override { return m_ports; }
    std::unique_ptr<Vexa::ModbusMaster> open(uint8_t number) override;

    std::set<uint8_t> unopenable;
    std::map<std::pair<uint8_t, uint8_t>, Registers> slaves; // by port number and slave address
    std::vector<Read> reads;
    int openMasters = 0;

private:
    Vexa::FixedSerialPorts m_ports;
};

class ScriptedMaster : public Vexa::ModbusMaster {
public:
    ScriptedMaster(ScriptedKit& kit, uint8_t port)
        : m_kit(kit)
        , m_port(port)
    {
        ++m_kit.openMasters;
    }
    ~ScriptedMaster() override { --m_kit.openMasters; }

    void setResponseTimeout(std::chrono::milliseconds) override {}
    std::chrono::milliseconds responseTimeout() const override { return 1000ms; }
    ModbusReply rawRequest(uint8_t, uint8_t, std::span<const uint8_t>, std::span<uint8_t>) override
    {
        return {ModbusError::InvalidArgument, 0, 0};
    }
    ModbusReply readHoldingRegisters(uint8_t slave, uint16_t start, std::span<uint16_t> registers) override
    {
        const auto count = static_cast<uint16_t>(registers.size());
        m_kit.reads.push_back({m_port, slave, start, count});
        const auto device = m_kit.slaves.find({m_port, slave});
        if (device == m_kit.slaves.end())
            return {ModbusError::NoResponse, 0, 0};
        for (uint16_t i = 0; i < count; ++i) {
            const auto value = device->second.find(static_cast<uint16_t>(start + i));
            if (value == device->second.end())
                return {ModbusError::NoResponse, 0, 0};
            registers[i] = value->second;
        }
        return {ModbusError::None, count, 0};
    }

private:
    ScriptedKit& m_kit;
    const uint8_t m_port;
};

std::unique_ptr<Vexa::ModbusMaster> ScriptedKit::open(uint8_t number)
{
    if (unopenable.contains(number))
        return nullptr;
    return std::make_unique<ScriptedMaster>(*this, number);
}

DeviceProfile secondProfile()
{
    DeviceProfile profile = DeviceProfile::flameMonitor();
    profile.deviceTypeCode = 0x0011723050006000ull;
    profile.deviceName = "KIVO Flame Monitor B";
    profile.serialNumber = "SIM0000077";
    profile.bluetoothName = "KIVO SIM 77";
    profile.protocolCommon = 0x0102;
    profile.protocolSpecific = 0x0203;
    profile.deviceStatus = 0x9; // critical error and information
    profile.flameStatus = 0x0;
    return profile;
}

// Only the first read of the identity registers gets an answer.
Registers identityOnly(const DeviceProfile& profile)
{
    Registers registers = ModbusRtuSlave::identityRegisters(profile);
    std::erase_if(registers, [](const auto& entry) { return entry.first > 28; });
    return registers;
}

std::vector<std::shared_ptr<Connection>> scanAll(InterfaceScanner& scanner, size_t* calls = nullptr)
{
    std::vector<std::shared_ptr<Connection>> found;
    size_t n = 0;
    while (scanner.isScanning()) {
        ++n;
        if (auto connection = scanner.scanNext())
            found.push_back(connection);
    }
    if (calls)
        *calls = n;
    return found;
}

const Connection::Information::ModbusRtu& modbusOf(const Connection& connection)
{
    return std::get<Connection::Information::ModbusRtu>(connection.info().transport);
}

class ScriptedScanTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedKit> kit = std::make_shared<ScriptedKit>(std::vector<SerialPort>{
        {33, "ttyUSB0", "/dev/ttyUSB0", "adapter A"},
        {34, "ttyUSB1", "/dev/ttyUSB1", "busy adapter"},
        {1, "ttyS0", "/dev/ttyS0", ""},
    });
};

} // namespace

// Port 34 cannot be opened and is skipped. Slave 28 on both open ports, then 29 on both, ...
// up to 247: one probe per scanNext, after which the scanner stops by itself and closes its
// ports.
TEST_F(ScriptedScanTest, ProbesEverySlaveOnEveryOpenPortInOrderThenStops)
{
    kit->unopenable = {34};
    kit->slaves[{1, 30}] = ModbusRtuSlave::identityRegisters(DeviceProfile::flameMonitor());
    kit->slaves[{33, 247}] = ModbusRtuSlave::identityRegisters(secondProfile());
    InterfaceScannerModbusRTU scanner(kit);
    EXPECT_FALSE(scanner.isScanning());

    ASSERT_TRUE(scanner.scanStart());
    EXPECT_EQ(kit->openMasters, 2);
    size_t calls = 0;
    const auto found = scanAll(scanner, &calls);
    EXPECT_EQ(calls, 2u * 220u);
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_EQ(kit->openMasters, 0);
    EXPECT_FALSE(scanner.scanNext());

    std::vector<ScriptedKit::Read> probes;
    for (const auto& read : kit->reads)
        if (read.start == 0)
            probes.push_back(read);
    ASSERT_EQ(probes.size(), 440u);
    for (size_t i = 0; i < probes.size(); ++i) {
        const ScriptedKit::Read expected{i % 2 == 0 ? uint8_t(33) : uint8_t(1), static_cast<uint8_t>(28 + i / 2), 0, 29};
        ASSERT_EQ(probes[i], expected) << i;
    }

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->uuid(), "1-30");
    EXPECT_EQ(found[1]->uuid(), "33-247");
    const auto* first = dynamic_cast<Vexa::ConnectionModbusRTU*>(found[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->portNumber(), 1);
    EXPECT_EQ(first->slaveAddress(), 30);
    EXPECT_EQ(modbusOf(*found[0]).comPort, "ttyS0");
    EXPECT_EQ(modbusOf(*found[0]).slaveAddress, 30);
    EXPECT_EQ(modbusOf(*found[1]).comPort, "ttyUSB0");

    const Connection::Information& b = found[1]->info();
    EXPECT_EQ(b.deviceName, "KIVO Flame Monitor B");
    EXPECT_EQ(b.deviceSN, "SIM0000077");
    EXPECT_EQ(b.displayName, "KIVO SIM 77");
    EXPECT_EQ(b.deviceType, Connection::DeviceType::FlameMonitor);
    EXPECT_EQ(b.protocolRevisionCommon, 0x0102);
    EXPECT_EQ(b.protocolRevisionSpecific, 0x0203);
    EXPECT_TRUE(b.hasCriticalError);
    EXPECT_FALSE(b.hasError);
    EXPECT_FALSE(b.hasWarning);
    EXPECT_TRUE(b.hasInformation);
    ASSERT_TRUE(b.flameMonitor.has_value());
    EXPECT_FALSE(b.flameMonitor->flameOn);
    EXPECT_FALSE(b.flameMonitor->securityCertified);
    EXPECT_TRUE(b.flameMonitor->setupFlag);

    // A present device costs four reads, in this order.
    std::vector<ScriptedKit::Read> deviceReads;
    for (const auto& read : kit->reads)
        if (read.port == 33 && read.slave == 247)
            deviceReads.push_back(read);
    EXPECT_EQ(deviceReads, (std::vector<ScriptedKit::Read>{
                               {33, 247, 0, 29}, {33, 247, 148, 9}, {33, 247, 129, 2}, {33, 247, 2050, 4}}));
}

TEST_F(ScriptedScanTest, WithoutUsablePortTheScannerStaysIdle)
{
    kit->unopenable = {1, 33, 34};
    InterfaceScannerModbusRTU scanner(kit);
    EXPECT_FALSE(scanner.scanStart());
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_FALSE(scanner.scanNext());
    EXPECT_TRUE(kit->reads.empty());

    InterfaceScannerModbusRTU noPorts(std::make_shared<ScriptedKit>(std::vector<SerialPort>{}));
    EXPECT_FALSE(noPorts.scanStart());
    EXPECT_FALSE(noPorts.isScanning());
}

// Only the first read decides; the facts the other reads would bring stay at their defaults.
TEST_F(ScriptedScanTest, SlaveThatAnswersOnlyTheFirstReadIsFoundWithDefaults)
{
    kit->slaves[{33, 28}] = identityOnly(DeviceProfile::flameMonitor());
    InterfaceScannerModbusRTU scanner(kit);
    ASSERT_TRUE(scanner.scanStart());
    const auto found = scanner.scanNext();
    ASSERT_TRUE(found);
    const Connection::Information& info = found->info();
    EXPECT_EQ(info.deviceName, "KIVO Flame Monitor");
    EXPECT_EQ(info.deviceSN, "SIM0000042");
    EXPECT_EQ(info.deviceType, Connection::DeviceType::FlameMonitor);
    EXPECT_EQ(info.displayName, "");
    EXPECT_EQ(info.protocolRevisionCommon, 0);
    EXPECT_EQ(info.protocolRevisionSpecific, 0);
    EXPECT_FALSE(info.hasCriticalError || info.hasError || info.hasWarning || info.hasInformation);
    EXPECT_FALSE(info.flameMonitor.has_value());
    EXPECT_EQ(modbusOf(*found).slaveAddress, 28);
}

// Stopping closes every port; a new start opens them again and begins again at slave 28.
TEST_F(ScriptedScanTest, StopClosesThePortsAndAStartBeginsAgain)
{
    InterfaceScannerModbusRTU scanner(kit);
    ASSERT_TRUE(scanner.scanStart());
    scanner.scanNext();
    scanner.scanNext();
    scanner.scanNext();
    {
        LogCapture log;
        EXPECT_TRUE(scanner.scanStop());
        EXPECT_EQ(log.firstMissingInOrder(QStringList{"InterfaceScannerModbusRTU::doStop(): cleanup...",
                                                      "InterfaceScannerModbusRTU::doStop(): cleanup."}),
                  QString());
    }
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_EQ(kit->openMasters, 0);

    kit->reads.clear();
    ASSERT_TRUE(scanner.scanStart());
    EXPECT_EQ(kit->openMasters, 3);
    scanner.scanNext();
    ASSERT_EQ(kit->reads.size(), 1u);
    EXPECT_EQ(kit->reads[0], (ScriptedKit::Read{33, 28, 0, 29}));
}

namespace {

class ModbusLineScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(line.connect(*monitor.slave)) << "no serial line: scripts/install-deps.sh installs socat";
    }

    // Absent slaves cost 40 ms; the monitor, which answers every read, is waited for long.
    std::shared_ptr<Vexa::ModbusKit> answeringLine() const
    {
        return std::make_shared<ModbusTest::PresentSlavesWaitLonger>(line.kit(), std::set<uint8_t>{28}, 40ms,
                                                                     ModbusTest::PresentSlavesWaitLonger::kAnsweringSlave);
    }

    Sim::ModbusLine line;
    Sim::ModbusFlameMonitor monitor;
};

} // namespace

// The whole scan over the line: the simulated flame monitor at 28 with the facts of its
// profile, every other address asked once without an answer. An absent slave costs one
// response time-out, shortened here from the kit's 1000 ms (the present slave gets longer).
TEST_F(ModbusLineScanTest, FindsTheSimulatorAt28AndNothingElse)
{
    InterfaceScannerModbusRTU scanner(answeringLine());
    ASSERT_TRUE(scanner.scanStart());
    const auto found = scanAll(scanner);

    ASSERT_EQ(found.size(), 1u);
    const Connection& connection = *found[0];
    EXPECT_EQ(connection.uuid(), "3-28");
    EXPECT_EQ(modbusOf(connection).comPort, Sim::ModbusLine::PortName);
    EXPECT_EQ(modbusOf(connection).slaveAddress, 28);
    const Connection::Information& info = connection.info();
    EXPECT_EQ(info.deviceName, "KIVO Flame Monitor");
    EXPECT_EQ(info.deviceSN, "SIM0000042");
    EXPECT_EQ(info.displayName, "KIVO SIM 42");
    EXPECT_EQ(info.deviceType, Connection::DeviceType::FlameMonitor);
    EXPECT_EQ(info.protocolRevisionCommon, 0x0101);
    EXPECT_EQ(info.protocolRevisionSpecific, 0x0100);
    EXPECT_FALSE(info.hasCriticalError);
    EXPECT_FALSE(info.hasError);
    EXPECT_TRUE(info.hasWarning);
    EXPECT_FALSE(info.hasInformation);
    ASSERT_TRUE(info.flameMonitor.has_value());
    EXPECT_TRUE(info.flameMonitor->flameOn);
    EXPECT_FALSE(info.flameMonitor->securityCertified);
    EXPECT_TRUE(info.flameMonitor->setupFlag);

    // On the line: four reads of slave 28, then one read of every other address in turn. The
    // slave's thread may still be taking the last of them when the scan ends (on a loaded
    // machine it may lag far behind).
    const size_t requestCount = 4 + (247 - 29 + 1);
    QDeadlineTimer deadline(60000);
    while (monitor.slave->requests().size() < requestCount && !deadline.hasExpired())
        QThread::msleep(10);
    std::vector<std::pair<uint8_t, uint16_t>> asked; // slave, start register
    for (const auto& request : monitor.slave->requests()) {
        ASSERT_EQ(request.function, 3);
        asked.emplace_back(request.slave, static_cast<uint16_t>(request.data[0] << 8 | request.data[1]));
    }
    std::vector<std::pair<uint8_t, uint16_t>> expected{{28, 0}, {28, 148}, {28, 129}, {28, 2050}};
    for (int slave = 29; slave <= 247; ++slave)
        expected.emplace_back(static_cast<uint8_t>(slave), 0);
    EXPECT_EQ(asked, expected);
    const auto differ = std::mismatch(asked.begin(), asked.end(), expected.begin(), expected.end());
    if (differ.first != asked.end() || differ.second != expected.end()) {
        ADD_FAILURE() << asked.size() << " requests, the first that differs at " << (differ.first - asked.begin())
                      << ": slave " << (differ.first != asked.end() ? int(differ.first->first) : -1)
                      << " where slave " << (differ.second != expected.end() ? int(differ.second->first) : -1)
                      << " was expected; " << monitor.slave->bytesReceived() << " bytes received";
    }
}

// A scanner dropped in the middle of a scan leaves no descriptor of the serial line open in
// the process: the port can be opened again by the next scan or by a connection.
TEST_F(ModbusLineScanTest, DestroyingAScanningScannerClosesItsPorts)
{
    const std::filesystem::path device = std::filesystem::canonical(line.toolEnd());
    // The process's open descriptors that lead to the tool's end of the line.
    auto descriptorsOnTheLine = [&device] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const auto target = std::filesystem::read_symlink(entry.path(), error);
            count += !error && target == device ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(descriptorsOnTheLine(), 0);
    {
        InterfaceScannerModbusRTU scanner(answeringLine());
        ASSERT_TRUE(scanner.scanStart());
        ASSERT_TRUE(scanner.scanNext());
        ASSERT_TRUE(scanner.isScanning());
        ASSERT_GE(descriptorsOnTheLine(), 1);
    }
    EXPECT_EQ(descriptorsOnTheLine(), 0);
}

TEST_F(ModbusLineScanTest, SlaveWithIdentityRegistersOnlyIsStillFound)
{
    monitor.slave->setFaults(Sim::ModbusSlaveFaults{.identityRegistersOnly = true});
    // Three reads go unanswered on purpose: each costs the kit's default wait for a present slave.
    InterfaceScannerModbusRTU scanner(std::make_shared<ModbusTest::PresentSlavesWaitLonger>(line.kit(), std::set<uint8_t>{28}, 40ms));
    ASSERT_TRUE(scanner.scanStart());
    const auto found = scanner.scanNext();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->info().deviceSN, "SIM0000042");
    EXPECT_EQ(found->info().displayName, "");
    EXPECT_EQ(found->info().protocolRevisionCommon, 0);
    EXPECT_FALSE(found->info().hasWarning);
    EXPECT_FALSE(found->info().flameMonitor.has_value());
}
