#pragma once

// What the firmware-update worker needs from outside the device session: the bootloader
// ports, the device's own USB link, plain object-access clients and the time. The system's
// versions are the defaults; tests put doubles in their place (scripted ports, a presence
// timeline, a simulated device, a clock that jumps).

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class InterfaceScanner;
namespace YModem {
class Port;
}
namespace Vexa {
class Connection;
class TavoClient;
} // namespace Vexa

namespace FirmwareUpdate {

// One bootloader port: where it is and the serial number that tells the processors apart
// (empty when the port reports none).
struct BootloaderPort {
    QString systemLocation;
    QString serialNumber;
};

// Monotonic time and pauses.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // Returns at the deadline at the latest.
    virtual void sleepUntil(TimePoint deadline) = 0;
};

class SystemClock : public Clock {
public:
    TimePoint now() const override;
    void sleepUntil(TimePoint deadline) override;
};

// A clock that only moves when slept on: each sleep jumps to its deadline at once.
class JumpingClock : public Clock {
public:
    TimePoint now() const override;
    void sleepUntil(TimePoint deadline) override;
    // Milliseconds slept since construction.
    long long elapsedMs() const;

private:
    const TimePoint m_start = std::chrono::steady_clock::now();
    std::atomic<TimePoint::rep> m_offset{0};
};

struct Environment {
    // The bootloader ports present now, in the system's order.
    std::function<QList<BootloaderPort>()> findPorts;
    // A scanner of the device's own USB link, not yet scanning.
    std::function<std::unique_ptr<InterfaceScanner>()> createUsbScanner;
    // A plain (not secured) object-access client on a found connection; null when it cannot
    // be opened.
    std::function<std::shared_ptr<Vexa::TavoClient>(std::shared_ptr<Vexa::Connection>)> openPlainClient;
    // The serial port an upload goes through (opened by the sender).
    std::function<std::unique_ptr<YModem::Port>()> makePort;
    std::shared_ptr<Clock> clock;

    // The system's ports, USB scanner and clock.
    static Environment system();
};

// The bootloader ports that YModem::Sender finds, with their serial numbers.
QList<BootloaderPort> systemBootloaderPorts();

} // namespace FirmwareUpdate
