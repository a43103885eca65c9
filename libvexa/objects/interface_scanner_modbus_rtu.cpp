/*
 * Scans serial lines for Modbus RTU devices by probing one port and slave pair per doNext. doStart
 * opens a master on each available port into m_ports and resets the cursor. doNext probes the
 * current pair, then advances the port index and, after the last port, wraps to the next slave
 * address. probe reads the identity block first and gives nothing when that read fails. The
 * display name, revision and status reads only fill fields when they succeed. closePorts empties
 * m_ports and is shared by doStart, doStop and the destructor.
 */
#include "interface_scanner_modbus_rtu.h"

#include "link/connection_modbus_rtu.h"
#include "link/register_words.h"

#include <QDebug>
#include <QString>

#include <array>

namespace {

struct RegisterRead {
    uint16_t start;
    uint16_t count;
};

constexpr RegisterRead IdentityRead{0, 29};
constexpr RegisterRead DisplayNameRead{148, 9};
constexpr RegisterRead RevisionRead{129, 2};
constexpr RegisterRead StatusRead{2050, 4};

bool bit(uint32_t value, int n)
{
    // n counts from 0 at the least significant bit.
    return ((value >> n) & 1u) != 0;
}

void logRead(size_t portIndex, uint8_t slave, RegisterRead read, const Vexa::ModbusReply& reply)
{
    qDebug().noquote() << "InterfaceScannerModbusRTU::probe(): port index" << portIndex << "slave"
                       << static_cast<int>(slave) << "registers" << read.start << "+" << read.count << "result:"
                       << QString::fromLatin1(Vexa::describe(reply.error));
}

} // namespace

InterfaceScannerModbusRTU::InterfaceScannerModbusRTU(std::shared_ptr<Vexa::ModbusKit> kit)
    : m_initializer(ModbusInitializerImpl::instance())
    , m_kit(kit ? std::move(kit) : m_initializer->kit())
{
}

InterfaceScannerModbusRTU::~InterfaceScannerModbusRTU()
{
    // A scanner dropped in the middle of a scan must not keep the serial ports open.
    closePorts();
}

bool InterfaceScannerModbusRTU::doStart()
{
    // Masters left from an earlier scan are dropped before new ones open on the same ports.
    closePorts();
    m_scanning = false;
    m_portIndex = 0;
    m_slaveAddress = FirstSlaveAddress;
    for (const Vexa::SerialPort& port : m_kit->serialPorts().available()) {
        auto master = m_kit->open(port.number);
        // A port whose master cannot be opened is skipped; when none opens, m_scanning stays false
        // and doStart fails.
        if (!master)
            continue;
        qDebug().noquote() << "InterfaceScannerModbusRTU::doStart(): port" << static_cast<int>(port.number)
                           << QString::fromStdString(port.name) << QString::fromStdString(port.description);
        m_ports.push_back({std::move(master), port.number, port.name});
        m_scanning = true;
    }
    return m_scanning;
}

std::shared_ptr<Vexa::Connection> InterfaceScannerModbusRTU::doNext()
{
    std::shared_ptr<Vexa::Connection> found;
    if (auto info = probe(m_portIndex, m_slaveAddress)) {
        // The connection takes the port number from the kit's list, not the index into m_ports.
        found = std::make_shared<Vexa::ConnectionModbusRTU>(m_ports[m_portIndex].number, m_slaveAddress);
        found->setInfo(std::move(*info));
    }
    // With two open ports the order is (0, 28), (1, 28), (0, 29) and so on. After (1, 247),
    // m_slaveAddress becomes 248, which is above LastSlaveAddress, so doStop closes the ports;
    // uint8_t holds 248 without wrapping.
    if (++m_portIndex >= m_ports.size()) {
        m_portIndex = 0;
        if (++m_slaveAddress > LastSlaveAddress)
            doStop();
    }
    return found;
}

bool InterfaceScannerModbusRTU::doStop()
{
    qDebug() << "InterfaceScannerModbusRTU::doStop(): cleanup...";
    closePorts();
    qDebug() << "InterfaceScannerModbusRTU::doStop(): cleanup.";
    m_scanning = false;
    return true;
}

void InterfaceScannerModbusRTU::closePorts()
{
    // Destroying a master closes its port.
    m_ports.clear();
}

std::optional<Vexa::Connection::Information> InterfaceScannerModbusRTU::probe(size_t portIndex, uint8_t slaveAddress)
{
    if (portIndex >= m_ports.size())
        return std::nullopt;
    const OpenPort& port = m_ports[portIndex];
    Vexa::ModbusMaster& master = *port.master;

    // Reading 29 registers from register 0 covers registers 10 to 28, the last used below.
    std::array<uint16_t, IdentityRead.count> identity{};
    const auto identityReply = master.readHoldingRegisters(slaveAddress, IdentityRead.start, identity);
    logRead(portIndex, slaveAddress, IdentityRead, identityReply);
    if (!identityReply.ok())
        return std::nullopt;

    const std::span<const uint16_t> words(identity);
    Vexa::Connection::Information info;
    // Because the read starts at register 0, offsets equal register numbers: 10 to 19 for the
    // name, 20 to 23 for the type code, 24 to 28 for the serial number.
    info.deviceName = Vexa::wordsToText(words.subspan(10, 10));
    info.deviceType = deviceIdToDeviceType(Vexa::wordsToValue<uint64_t>(words.subspan(20, 4)));
    info.deviceSN = Vexa::wordsToText(words.subspan(24, 5));

    std::array<uint16_t, DisplayNameRead.count> displayName{};
    const auto displayReply = master.readHoldingRegisters(slaveAddress, DisplayNameRead.start, displayName);
    logRead(portIndex, slaveAddress, DisplayNameRead, displayReply);
    // A failed later read is still logged, and its fields keep their defaults; the device is
    // reported all the same.
    if (displayReply.ok())
        info.displayName = Vexa::wordsToText(displayName);

    std::array<uint16_t, RevisionRead.count> revisions{};
    const auto revisionReply = master.readHoldingRegisters(slaveAddress, RevisionRead.start, revisions);
    logRead(portIndex, slaveAddress, RevisionRead, revisionReply);
    if (revisionReply.ok()) {
        info.protocolRevisionCommon = revisions[0];
        info.protocolRevisionSpecific = revisions[1];
    }

    std::array<uint16_t, StatusRead.count> status{};
    const auto statusReply = master.readHoldingRegisters(slaveAddress, StatusRead.start, status);
    logRead(portIndex, slaveAddress, StatusRead, statusReply);
    if (statusReply.ok()) {
        const std::span<const uint16_t> statusWords(status);
        // The first two status registers form a 32-bit value. Bits 3 to 0 set critical error,
        // error, warning and information. For example 0x0000000A sets critical error and warning.
        const auto deviceStatus = Vexa::wordsToValue<uint32_t>(statusWords.first(2));
        info.hasCriticalError = bit(deviceStatus, 3);
        info.hasError = bit(deviceStatus, 2);
        info.hasWarning = bit(deviceStatus, 1);
        info.hasInformation = bit(deviceStatus, 0);
        Vexa::Connection::Information::FlameMonitorState state;
        // Only bit 0 of the second pair of registers is used, as flame on. securityCertified is
        // not read from the device and stays false.
        state.flameOn = bit(Vexa::wordsToValue<uint32_t>(statusWords.subspan(2, 2)), 0);
        state.securityCertified = false;
        state.setupFlag = true;
        info.flameMonitor = state;
    }

    // Set whichever later reads succeeded, so every probe that passed the identity read names its
    // port and slave address.
    info.transport = Vexa::Connection::Information::ModbusRtu{port.name, slaveAddress};
    return info;
}
