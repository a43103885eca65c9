/*
 * Builds simulated flame monitors on three interfaces and gives the connection stage scanners that
 * find them. Devices creates two USB monitors plugged into a shared fake bus, four Bluetooth LE
 * peripherals added to a shared air, and two Modbus RTU slaves. MultidropLine joins the slaves to
 * one pseudo-terminal line, whose relay thread copies bytes between the tool's end and every
 * slave. The scanner factory captures the bus, the air and the line's tool end by value, so
 * scanners made in the worker thread keep them alive. serve connects the line before preparing the
 * handler's worker, and clearBluetoothWarning later replaces one peripheral's advertisement and
 * reports it through discovery's own thread.
 */
#include "simulated_interfaces.h"

#include "model_watch.h"

#include "session/connection/connection_handler.h"

#include "link/modbus_master.h"
#include "link/modbus_rtu_kit.h"
#include "link/serial_ports.h"
#include "objects/interface_scanner_ble.h"
#include "objects/interface_scanner_modbus_rtu.h"
#include "objects/interface_scanner_usb.h"

#include "app/session/connection/connection_stage_rig.h"
#include "sim/ble_advertiser.h"
#include "sim/ble_air.h"
#include "sim/container_transfer_device.h"
#include "sim/modbus_rtu_slave.h"
#include "sim/object_server.h"
#include "sim/usb_bus_double.h"
#include "sim/usb_frame_adapter.h"
#include "support/present_slaves_wait_longer.h"
#include "support/pty_pair.h"

#include <QBluetoothAddress>
#include <QMetaObject>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t kOtherProductLine = 0x0011723161116000ull; // product line 0x7231
constexpr uint32_t kInformation = 0x1;
constexpr uint32_t kWarning = 0x2;
constexpr uint32_t kError = 0x4;
constexpr uint32_t kCriticalError = 0x8;

// Starts from the stock flame-monitor profile and overrides only the name, serial, status bits and
// flame flag (flameStatus 1 for on, 0 for off).
Sim::DeviceProfile profile(const std::string& name, const std::string& serial, uint32_t status, bool flameOn)
{
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.bluetoothName = name;
    profile.serialNumber = serial;
    profile.deviceStatus = status;
    profile.flameStatus = flameOn ? 1 : 0;
    return profile;
}

// A flame monitor on the USB fake bus: objects behind container transfer and the frame adapter.
struct UsbMonitor {
    // The server is given the USB interface and attached to a container transfer device sized with
    // the frame adapter's maximum packet size, the adapter that later wraps it on the bus.
    explicit UsbMonitor(const Sim::DeviceProfile& profile)
        : objects(std::make_shared<Sim::ObjectServer>(profile))
        , device(std::make_shared<Sim::ContainerTransferDevice>(Sim::UsbFrameAdapter::MaxPacketSize))
    {
        objects->setInterface(Sim::Interface::Usb);
        objects->attachTo(*device);
    }
    std::shared_ptr<Sim::ObjectServer> objects;
    std::shared_ptr<Sim::ContainerTransferDevice> device;
};

// Opens a pty end non-blocking and, where its attributes can be read, makes it raw so bytes pass
// without echo or line editing. Returns -1 only when open fails; a failed tcgetattr still returns
// the descriptor.
int openRawEnd(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios settings{};
    if (::tcgetattr(fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

// A non-blocking write may take only part of the buffer, so this loops until every byte is out.
// EAGAIN and EINTR retry after 100 µs; any other error returns false with the rest unsent.
bool writeAll(int fd, const char* bytes, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                ::usleep(100);
                continue;
            }
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

// Several slaves on one serial line, as on an RS-485 bus: every byte the tool sends reaches
// each slave (on a pseudo-terminal pair of its own), and what a slave answers goes back on
// the line. The slaves answer their own addresses only, so at most one talks at a time.
class MultidropLine {
public:
    explicit MultidropLine(size_t drops)
        : m_line(QStringLiteral("kivo_multidrop"))
    {
        for (size_t i = 0; i < drops; ++i)
            m_drops.push_back(std::make_unique<PtyPair>(QStringLiteral("kivo_drop")));
    }
    ~MultidropLine()
    {
        m_stop = true;
        if (m_relay.joinable())
            m_relay.join();
        for (const int fd : m_fds)
            ::close(fd);
    }
    MultidropLine(const MultidropLine&) = delete;
    MultidropLine& operator=(const MultidropLine&) = delete;

    // Lets each slave serve its drop and starts relaying; false when a line is not there.
    bool connect(const std::vector<Sim::ModbusRtuSlave*>& slaves)
    {
        // Every slave needs its own drop, so a count mismatch fails before anything is opened.
        if (slaves.size() != m_drops.size() || !m_line.waitUntilReady())
            return false;
        // The relay reads the line's b end, while the tool opens the a end that toolEnd returns.
        m_fds.push_back(openRawEnd(m_line.b));
        for (size_t i = 0; i < slaves.size(); ++i) {
            // Each slave opens its drop's b end and the relay keeps the a end, so bytes written on
            // one end arrive at the other.
            if (!m_drops[i]->waitUntilReady() || !slaves[i]->open(m_drops[i]->b.toStdString()))
                return false;
            m_fds.push_back(openRawEnd(m_drops[i]->a));
        }
        // A failed open is stored as -1 and caught only here. Descriptors opened so far stay in
        // m_fds, and the destructor closes them.
        for (const int fd : m_fds)
            if (fd < 0)
                return false;
        // The thread starts only after m_fds is complete, because relay copies the list once when
        // it begins.
        m_relay = std::thread([this] { relay(); });
        return true;
    }

    std::string toolEnd() const { return m_line.a.toStdString(); }

private:
    // Polls with a 20 ms timeout so that the stop flag set by the destructor is noticed soon
    // after. Index 0 is the line: a read from it goes to every drop, while a read from a drop goes
    // only to index 0, so slaves never hear each other. With two drops, polled holds the line,
    // then slave 28's drop, then slave 247's.
    void relay()
    {
        std::vector<pollfd> polled;
        for (const int fd : m_fds)
            polled.push_back({fd, POLLIN, 0});
        char buffer[512];
        while (!m_stop) {
            if (::poll(polled.data(), polled.size(), 20) <= 0)
                continue;
            for (size_t i = 0; i < polled.size(); ++i) {
                if (!(polled[i].revents & POLLIN))
                    continue;
                const ssize_t size = ::read(polled[i].fd, buffer, sizeof buffer);
                // An empty read or an error, such as EAGAIN on a non-blocking end, is skipped and
                // the loop polls again.
                if (size <= 0)
                    continue;
                if (i == 0) { // from the tool: to every slave
                    for (size_t drop = 1; drop < polled.size(); ++drop)
                        writeAll(polled[drop].fd, buffer, size);
                } else { // from a slave: onto the line
                    writeAll(polled[0].fd, buffer, size);
                }
            }
        }
    }

    PtyPair m_line;
    std::vector<std::unique_ptr<PtyPair>> m_drops;
    std::vector<int> m_fds; // line's far end, then each drop's near end
    std::atomic<bool> m_stop{false};
    std::thread m_relay;
};

// Parallel to kBluetoothRssi. Index i gives both the address and the signal strength of the i-th
// BLE monitor, and clearBluetoothWarning rebuilds an advertisement from the same index.
const char* const kBluetoothAddresses[] = {"00:1B:44:11:4A:25", "00:1B:44:11:4A:50", "00:1B:44:11:4A:68",
                                           "00:1B:44:11:4A:80"};
const int16_t kBluetoothRssi[] = {-25, -50, -68, -80};

} // namespace

struct SimulatedInterfaces::Devices {
    Devices()
    {
        usbMonitors.push_back(std::make_unique<UsbMonitor>(profile("KIVO USB 1", "SIMUSB0001", kWarning, true)));
        Sim::DeviceProfile other = profile("KIVO USB 2", "SIMUSB0002", kError | kInformation, false);
        // Besides name, serial and status, the second USB monitor differs by its device type code.
        other.deviceTypeCode = kOtherProductLine;
        usbMonitors.push_back(std::make_unique<UsbMonitor>(other));
        for (const auto& monitor : usbMonitors)
            usbBus->plugFlameMonitor(0, std::make_shared<Sim::UsbFrameAdapter>(monitor->device));

        for (size_t i = 0; i < 4; ++i) {
            // Name and serial come from the negated RSSI. Index 1 has -50, giving "KIVO BLE 50"
            // and serial "SIMBLE0050".
            const std::string number = std::to_string(-kBluetoothRssi[i]);
            bleProfiles.push_back(profile("KIVO BLE " + number, "SIMBLE00" + number, kWarning, true));
            bleMonitors.push_back(std::make_unique<Sim::BleFlameMonitor>(
                QBluetoothAddress(QString::fromLatin1(kBluetoothAddresses[i])), bleProfiles.back(), kBluetoothRssi[i]));
            // The peripheral joins the shared air that the BLE scanner is later built on.
            air->add(bleMonitors.back()->peripheral);
        }

        // 0u gives both tuples the same type, with uint32_t status like kCriticalError, which the
        // braced list needs to deduce one element type.
        for (const auto& [address, status, flame] : {std::tuple{28, kCriticalError, true}, std::tuple{247, 0u, false}}) {
            Sim::DeviceProfile slaveProfile =
                profile("KIVO RTU " + std::to_string(address), "SIMRTU0" + std::to_string(address), status, flame);
            // The slave addresses 28 and 247 match the set the Modbus scanner below is given.
            slaveProfile.modbusAddress = static_cast<uint16_t>(address);
            modbusMonitors.push_back(std::make_unique<Sim::ModbusFlameMonitor>(slaveProfile));
        }
    }

    ~Devices()
    {
        // The destructor body runs before any member is destroyed. This stops every slave before
        // line, declared later and so destroyed earlier, closes the ptys they serve.
        for (const auto& monitor : modbusMonitors)
            monitor->slave->stop();
    }

    // Once the line is connected, later calls return true without touching it.
    bool connectLine()
    {
        if (lineConnected)
            return true;
        std::vector<Sim::ModbusRtuSlave*> slaves;
        for (const auto& monitor : modbusMonitors)
            slaves.push_back(monitor->slave.get());
        lineConnected = line.connect(slaves);
        return lineConnected;
    }

    // Scanners are made in the worker thread and may outlive this object: they share what
    // they scan.
    InterfaceScanner::Factory scannerFactory() const
    {
        // line.toolEnd() is read when scanners is initialized, after line has been built.
        return [usbBus = usbBus, air = air, toolEnd = line.toolEnd()](Vexa::Connection::Type type) -> std::unique_ptr<InterfaceScanner> {
            switch (type) {
            case Vexa::Connection::Type::USB:
                return std::make_unique<InterfaceScannerUSB>(usbBus);
            case Vexa::Connection::Type::BLE:
                return std::make_unique<InterfaceScannerBLE>(air);
            // A single fixed port, number 3 named ttyKIVO3, whose path is the line's tool end; the
            // kit is wrapped with the two slave addresses and 10 ms.
            case Vexa::Connection::Type::ModbusRTU: {
                auto ports = std::make_shared<Vexa::FixedSerialPorts>(
                    std::vector<Vexa::SerialPort>{{3, "ttyKIVO3", toolEnd, "pseudo-terminal"}});
                return std::make_unique<InterfaceScannerModbusRTU>(std::make_shared<ModbusTest::PresentSlavesWaitLonger>(
                    std::make_shared<Vexa::ModbusRtuKit>(ports), std::set<uint8_t>{28, 247}, std::chrono::milliseconds(10)));
            }
            // Any other connection type gets no scanner.
            default:
                return nullptr;
            }
        };
    }

    std::shared_ptr<Sim::UsbBusDouble> usbBus = std::make_shared<Sim::UsbBusDouble>(1);
    std::vector<std::unique_ptr<UsbMonitor>> usbMonitors;
    std::shared_ptr<Sim::BleAir> air = std::make_shared<Sim::BleAir>();
    std::vector<Sim::DeviceProfile> bleProfiles;
    std::vector<std::unique_ptr<Sim::BleFlameMonitor>> bleMonitors;
    std::vector<std::unique_ptr<Sim::ModbusFlameMonitor>> modbusMonitors;
    MultidropLine line{2};
    bool lineConnected = false;
    // Declared after usbBus, air and line, so scannerFactory captures them already built, and
    // destroyed before them.
    ConnectionStageTest::ScannerFactoryScope scanners{scannerFactory()};
    ModelWatch modelWatch;
};

SimulatedInterfaces::SimulatedInterfaces()
    : m_devices(std::make_unique<Devices>())
{
}

SimulatedInterfaces::~SimulatedInterfaces() = default;

bool SimulatedInterfaces::serve(QObject* connectionHandler)
{
    auto* handler = qobject_cast<ConnectionHandler*>(connectionHandler);
    // The handler is checked first, so a wrong object never starts the relay thread.
    if (!handler || !m_devices->connectLine())
        return false;
    // Passes no simulated links and the system clock; these devices are reached through the
    // scanner factory that Devices installs.
    ConnectionStageTest::prepareConnectionWorker(*handler->connectionWorker(), {},
                                                 [] { return std::chrono::system_clock::now(); });
    return true;
}

bool SimulatedInterfaces::watchModel(QObject* model)
{
    return m_devices->modelWatch.watch(model);
}

QString SimulatedInterfaces::modelFindings() const
{
    return m_devices->modelWatch.findings();
}

bool SimulatedInterfaces::clearBluetoothWarning(int index)
{
    // bleMonitors always holds four entries, matching the address and RSSI tables indexed below.
    if (index < 0 || index >= static_cast<int>(m_devices->bleMonitors.size()))
        return false;
    // The stored profile changes in place, so later advertisements stay cleared too. For example,
    // status kWarning alone (0x2) becomes 0; a second call changes nothing more.
    Sim::DeviceProfile& cleared = m_devices->bleProfiles[static_cast<size_t>(index)];
    cleared.deviceStatus &= ~kWarning;
    // Rebuilds the whole advertisement from the profile, keeping the address and RSSI used at
    // construction.
    const QBluetoothDeviceInfo advertisement = Sim::BleAdvertiser::device(
        QBluetoothAddress(QString::fromLatin1(kBluetoothAddresses[index])), QString::fromStdString(cleared.bluetoothName),
        kBluetoothRssi[index], {Sim::BleAdvertiser::fullRecord(cleared)});
    m_devices->bleMonitors[static_cast<size_t>(index)]->peripheral->setAdvertisement(advertisement);
    // Discovery reports it from its own thread, as a radio's would.
    Sim::BleDiscoveryDouble* discovery = m_devices->air->discovery();
    // By this point the peripheral's advertisement has already been replaced even when false is
    // returned.
    if (!discovery)
        return false;
    // With discovery as the context object, the update runs in discovery's thread; the result says
    // whether the call could be run or posted.
    return QMetaObject::invokeMethod(discovery, [discovery, advertisement] { discovery->update(advertisement); });
}
