/*
 * Supplies the system's versions of what the firmware-update worker needs from outside, plus a
 * test clock. SystemClock reads and sleeps on the steady clock. JumpingClock keeps an atomic
 * offset from its construction time that each sleep advances to the deadline, so its time passes
 * only through sleeps. Environment::system wires the real port search, USB scanner, plain-client
 * opener, serial port and a shared SystemClock together.
 */
#include "session/firmware/firmware_update_environment.h"

#include "session/ymodem_sender.h"

#include "link/connection.h"
#include "objects/interface_scanner.h"
#include "objects/tavo_client.h"

#include <QDebug>

#include <thread>

namespace FirmwareUpdate {

Clock::TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

void SystemClock::sleepUntil(TimePoint deadline) { std::this_thread::sleep_until(deadline); }

Clock::TimePoint JumpingClock::now() const { return m_start + TimePoint::duration(m_offset.load()); }

void JumpingClock::sleepUntil(TimePoint deadline)
{
    const auto offset = (deadline - m_start).count();
    auto current = m_offset.load();
    // The offset only grows: a deadline already passed leaves it as is, and when another thread
    // moved it first, compare_exchange_weak reloads current and the loop retries until the offset
    // has reached the deadline.
    while (offset > current && !m_offset.compare_exchange_weak(current, offset)) {
    }
}

long long JumpingClock::elapsedMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TimePoint::duration(m_offset.load())).count();
}

QList<BootloaderPort> systemBootloaderPorts()
{
    QList<BootloaderPort> ports;
    for (const QSerialPortInfo& info : YModem::Sender::findPorts())
        ports.append({info.systemLocation(), info.serialNumber()});
    return ports;
}

Environment Environment::system()
{
    Environment environment;
    environment.findPorts = systemBootloaderPorts;
    environment.createUsbScanner = [] { return InterfaceScanner::createUSB(); };
    environment.openPlainClient = [](std::shared_ptr<Vexa::Connection> connection) -> std::shared_ptr<Vexa::TavoClient> {
        auto client = std::make_shared<Vexa::TavoClient>();
        if (!client->init(std::move(connection)).ok()) {
            qDebug() << "FirmwareUpdate::Environment: the device's link could not be opened";
            return nullptr;
        }
        return client;
    };
    environment.makePort = []() -> std::unique_ptr<YModem::Port> { return std::make_unique<YModem::SerialPort>(); };
    environment.clock = std::make_shared<SystemClock>();
    return environment;
}

} // namespace FirmwareUpdate
