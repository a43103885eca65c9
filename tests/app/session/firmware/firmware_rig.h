#pragma once

// The firmware-update worker with everything outside the device session scripted: the
// bootloader ports present at each search, the device's USB link at each scan, a plain link
// to a simulated device for the system mode and the versions, software YModem receivers in
// place of the bootloaders, and a clock that jumps, so that waits of minutes cost nothing.
// Firmware packages are made at test time and signed by the run-time test PKI, which the
// session's certificate store trusts.

#include "session/firmware/firmware_update_environment.h"
#include "session/firmware/firmware_update_worker.h"

#include "../scripted_receiver.h"
#include "objects/safety_rig.h"
#include "services/firmware_package.h"
#include "sim/firmware_update_mode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FirmwareRig {

const TestPki::Pki& pki();

// One scripted bootloader port in place of the system's serial port.
class ReceiverPort : public YModem::Port {
public:
    explicit ReceiverPort(std::shared_ptr<ScriptedReceiver> receiver) : m_receiver(std::move(receiver)) {}
    bool open(const QString& location) override { return m_receiver->open(location); }
    bool isOpen() const override { return m_receiver->isOpen(); }
    void close() override { m_receiver->close(); }
    void reset() override { m_receiver->reset(); }
    qint64 write(const QByteArray& data) override { return m_receiver->write(data); }
    bool flush() override { return m_receiver->flush(); }
    bool waitForBytesWritten(int ms) override { return m_receiver->waitForBytesWritten(ms); }
    qint64 bytesAvailable() const override { return m_receiver->bytesAvailable(); }
    bool waitForReadyRead(int ms) override { return m_receiver->waitForReadyRead(ms); }
    std::optional<uint8_t> readByte() override { return m_receiver->readByte(); }
    QString errorString() const override { return m_receiver->errorString(); }

private:
    std::shared_ptr<ScriptedReceiver> m_receiver;
};

// What the worker meets outside the session. Scripts are consumed one entry per search,
// scan or read; when one runs out its `...After` value holds.
struct Outside {
    Outside();

    FirmwareUpdate::Environment environment();

    std::deque<QList<FirmwareUpdate::BootloaderPort>> ports;
    QList<FirmwareUpdate::BootloaderPort> portsAfter;
    // When set, answers every search by its number (counted from 1) in place of the script.
    std::function<QList<FirmwareUpdate::BootloaderPort>(int search)> portsAt;
    std::deque<bool> presence;
    bool presenceAfter = true;
    std::deque<uint16_t> modes;
    uint16_t modeAfter = 2;
    uint32_t versionFM = 0;
    uint32_t versionDS = 0;
    // Reads of both version objects are refused.
    bool versionUnread = false;
    // Every bootloader stays silent: each upload fails at its start.
    bool refuseUploads = false;

    int portSearches = 0;
    int scans = 0;
    int scannersMade = 0;
    // One receiver per upload, in upload order.
    std::vector<std::shared_ptr<ScriptedReceiver>> receivers;

    std::shared_ptr<FirmwareUpdate::JumpingClock> clock;
    SimLink link;
    bool linkOpen = false;
};

// The simulated device's own behaviour in place of the scripts: the bootloader ports and the
// USB link are the device's, and the plain link answers with its system mode and versions.
FirmwareUpdate::Environment deviceEnvironment(Outside& outside, const std::shared_ptr<Sim::FirmwareUpdateMode>& device);

// The technician in front of the safety-firmware screens: resets the device and moves the
// USB cable as each step asks.
void followSafetySteps(FirmwareUpdateWorker& worker, const std::shared_ptr<Sim::FirmwareUpdateMode>& device);

// Every report of the worker, in order, as short texts: "FM 3 1", "DS 2 0", "wrong 1",
// "progress 0 100", "versionFM 259 259", "startFM", "failed".
class Transcript {
public:
    explicit Transcript(FirmwareUpdateWorker& worker);
    QStringList lines;
    // The lines that start with `prefix`.
    QStringList only(const QString& prefix) const;
};

// A signed package: "fm" (safety) or "ds" (communication, with its HCD image).
struct Package {
    std::string path;
    std::vector<uint8_t> sfb;
    std::vector<uint8_t> hcd;
};
Package makePackage(const QTemporaryDir& folder, uint8_t type, uint32_t version, size_t sfbSize,
                    const std::string& name);

} // namespace FirmwareRig
