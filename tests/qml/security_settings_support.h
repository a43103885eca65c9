#pragma once

#include <QObject>

#include <memory>

namespace Sim {
class UserDatabase;
}

// What the security-settings journeys need of a SimulatedMonitor (QML element
// SecuritySettingsRig of Kivo.Test):
//
//   SecuritySettingsRig { id: rig }
//   rig.attachUserDatabase(monitor)          // before connecting: settings objects, system accounts
//   rig.settingValue(monitor, 6502)          // a settings object as the device holds it
//   rig.refuseWrites(monitor, 6636, true)    // the device refuses writes of that object
//   rig.anonymousRoles(5); rig.anonymousEnabled(5)
class SecuritySettingsRig : public QObject {
    Q_OBJECT

public:
    SecuritySettingsRig();
    ~SecuritySettingsRig() override;

    Q_INVOKABLE bool attachUserDatabase(QObject* simulatedMonitor);
    // The object's little-endian value (2 or 4 bytes); -1 when the device has no such object.
    Q_INVOKABLE double settingValue(QObject* simulatedMonitor, int objectId) const;
    Q_INVOKABLE bool setSettingValue(QObject* simulatedMonitor, int objectId, double value);
    // While refused, every write of the object is answered with AccessDenied and stores nothing.
    Q_INVOKABLE bool refuseWrites(QObject* simulatedMonitor, int objectId, bool refuse);
    // The anonymous system account n (4 Modbus, 5 USB, 6 Bluetooth, 7 paired Bluetooth).
    Q_INVOKABLE double anonymousRoles(int account) const;
    Q_INVOKABLE bool anonymousEnabled(int account) const;
    Q_INVOKABLE bool setAnonymous(int account, bool enabled, double roles);

private:
    std::shared_ptr<Sim::UserDatabase> m_users;
};

void registerSecuritySettingsTestTypes();
