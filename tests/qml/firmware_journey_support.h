#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The device side of a whole firmware update for the journeys through the real stages
// (QML element FirmwareJourneyRig of Kivo.Test): a SimulatedMonitor gains the two safety
// controllers and the update behaviour of a real device (system modes, resets, the USB link,
// the restart with the new firmware), each processor's bootloader is a pseudo-terminal
// pair with lrzsz `rb` receiving at the far end (the communication processor's too, with the
// Bluetooth module's update behind the session), and the built-in account "Admin" holds the
// Security Admin and Update specialist roles. A technician in front of the device resets it
// and moves the USB cable as each step asks.
//
//   FirmwareJourneyRig { id: rig }
//   rig.attach(monitor)                  // before connecting; the profile's firmware installed
//   rig.prepareUpdate(stage.handler)     // before the update handler's init
//   rig.installedVersionFM()             // what the device runs afterwards (DS likewise)
class FirmwareJourneyRig : public QObject {
    Q_OBJECT
    // The password of the account "Admin".
    Q_PROPERTY(QString adminPassword READ adminPassword CONSTANT)

public:
    FirmwareJourneyRig();
    ~FirmwareJourneyRig() override;

    // False when the monitor is not a SimulatedMonitor, the rig is attached already, or the
    // tools (socat, rb) are missing.
    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    // The second safety processor's bootloader port cannot be opened: its upload fails.
    Q_INVOKABLE void breakSecondBootloader();
    // Puts the device's ports, USB link and the technician in place of the system's, on a
    // clock that jumps over every pause.
    Q_INVOKABLE bool prepareUpdate(QObject* firmwareUpdateHandler);
    Q_INVOKABLE quint32 installedVersionDS() const;
    Q_INVOKABLE quint32 installedVersionFM() const;
    Q_INVOKABLE bool updateEnabled() const;
    // rb's exit status at the bootloader of the communication processor (0) or of safety
    // processor 1 or 2; -1 while unknown or never started.
    Q_INVOKABLE int bootloaderExitStatus(int processor);

    static QString adminPassword();

private:
    struct Device;
    std::unique_ptr<Device> m_device;
};

void registerFirmwareJourneyTestTypes();
