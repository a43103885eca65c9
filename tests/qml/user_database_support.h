#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <map>
#include <memory>

namespace Sim {
class ObjectServer;
class UserDatabase;
}

// The user database of a simulated monitor for the user-management journeys (QML element
// UserDatabaseRig of Kivo.Test): what the device holds before the journey, what it holds after
// each change, its security settings objects, refusals of single management functions, and
// the account and token list models filled as the handler's worker fills them.
//
//   UserDatabaseRig { id: users }
//   users.attach(monitor)                               // before connecting
//   users.setUser(2, "anna", 914, "Anna-pw-2024", true) // "" for no password
//   users.user(2)                                       // { exists, name, roles, tokens, enabled, twoFactor, passwordActive }
//   users.setSystemAccount(5, true, 7)                  // anonymous USB access
//   users.setToken(0, "Key A"); users.tokenName(0); users.tokenCode(0, 1765000000)
//   users.setSettingValue(6505, 10); users.settingValue(6502)
//   users.refuseWrites(6636, true)                      // the device refuses writes of that object
//   users.refuseReads(7849, true)                       // ... and reads (here: user slot 1's name)
//   users.refuseFunction(33, 5)                         // the device answers the reset with status 5
//   users.fillTokens(model, [{ slot: 0, name: "Phone" }])
//
// Roles are the device's 32-bit masks, carried as numbers.
class UserDatabaseRig : public QObject {
    Q_OBJECT

public:
    UserDatabaseRig();
    ~UserDatabaseRig() override;

    // A fresh user database served by the monitor's object server; false when there is none
    // or the rig is attached already.
    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    Q_INVOKABLE int userSlots() const;

    Q_INVOKABLE void setUser(int slot, const QString& name, double roles, const QString& password, bool enabled);
    // { exists: false } for a free slot.
    Q_INVOKABLE QVariantMap user(int slot) const;
    Q_INVOKABLE bool userHasPassword(int slot, const QString& password) const;

    // System account n (4 Modbus, 5 USB, 6 Bluetooth, 7 paired Bluetooth are the anonymous ones).
    Q_INVOKABLE bool setSystemAccount(int number, bool enabled, double roles);
    // -1 for an unknown account.
    Q_INVOKABLE double systemAccountRoles(int number) const;
    Q_INVOKABLE bool systemAccountEnabled(int number) const;

    Q_INVOKABLE void setToken(int slot, const QString& name);
    // "" for a free slot.
    Q_INVOKABLE QString tokenName(int slot) const;
    // The TOTP code the device expects from that token at that time (seconds since 1970);
    // -1 for a free slot.
    Q_INVOKABLE int tokenCode(int slot, qint64 time) const;

    // The object's little-endian value (2 or 4 bytes); -1 when the device has no such object.
    Q_INVOKABLE double settingValue(int objectId) const;
    // Stored in the object's own size; false when it has none or the value does not fit.
    Q_INVOKABLE bool setSettingValue(int objectId, double value);
    // While refused, every write of the object is answered with AccessDenied and stores nothing.
    Q_INVOKABLE bool refuseWrites(int objectId, bool refuse);
    // While refused, every read that touches the object is answered with AccessDenied.
    Q_INVOKABLE bool refuseReads(int objectId, bool refuse);

    // The device answers that management function with the status instead of running it,
    // changing nothing; a status of 0 lets it run again, clearRefusals lets all run.
    Q_INVOKABLE void refuseFunction(int code, int status);
    Q_INVOKABLE void clearRefusals();
    // Management functions the device ran, in order ({ code, slot, status }).
    Q_INVOKABLE QVariantList requests() const;

    // Rows of a TokenListModel as the worker adds them ([{ slot, name }], any order of slots);
    // they arrive in the model's thread, so the caller waits for rowCount. False for another model.
    Q_INVOKABLE bool fillTokens(QObject* tokenListModel, const QVariantList& tokens) const;
    // Rows of an AccountListModel as the worker adds them ([{ name, slot, isUserAccount,
    // roles, enabled }]); they arrive in the model's thread. False for another model.
    Q_INVOKABLE bool fillAccounts(QObject* accountListModel, const QVariantList& accounts) const;

private:
    std::shared_ptr<Sim::ObjectServer> m_server;
    std::shared_ptr<Sim::UserDatabase> m_users;
    std::map<uint16_t, uint16_t> m_refused;
};

void registerUserDatabaseTestTypes();
