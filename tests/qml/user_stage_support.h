#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace Sim {
class UserDatabase;
}

// What the user-management stage's tests need beyond the credential rig (QML element
// UserStageRig of Kivo.Test): the simulated monitor's user database, set up and read back,
// and a token list model filled as the device would list it.
//
//   UserStageRig { id: users }
//   users.attachUserDatabase(monitor)           // before connecting
//   users.setUser(3, "taken", 2)                // an occupied user slot
//   users.user(0)                               // { exists, name, roles, tokens, enabled, twoFactor, passwordActive }
//   users.userHasPassword(0, "Flame7Monitor!")
//   users.refuseFunction(33, 5)                 // the device refuses the settings reset
//   users.fillTokenList(model, [{ name: "Phone", slot: 0 }, { name: "Key", slot: 2 }])
class UserStageRig : public QObject {
    Q_OBJECT

public:
    UserStageRig();
    ~UserStageRig() override;

    Q_INVOKABLE bool attachUserDatabase(QObject* simulatedMonitor);
    Q_INVOKABLE int userSlots() const;
    // The device's minimum password length, as if a Security Admin had set it.
    Q_INVOKABLE bool setMinimumPasswordLength(QObject* simulatedMonitor, int length);
    Q_INVOKABLE void setUser(int slot, const QString& name, int roles);
    Q_INVOKABLE void setToken(int slot, const QString& name);
    Q_INVOKABLE QVariantMap user(int slot) const;
    Q_INVOKABLE bool userHasPassword(int slot, const QString& password) const;
    Q_INVOKABLE QString tokenName(int slot) const;
    // The device answers that management function with the status instead of running it;
    // a status of 0 lets it run again.
    Q_INVOKABLE void refuseFunction(int code, int status);
    // Management functions the device ran, by code ({ code, slot, status }).
    Q_INVOKABLE QVariantList requests() const;
    // Rows as the handler's worker adds them (any order of slots); the model changes in its
    // own thread, so the caller waits for rowCount.
    Q_INVOKABLE bool fillTokenList(QObject* tokenListModel, const QVariantList& rows) const;

private:
    std::shared_ptr<Sim::UserDatabase> m_users;
};

void registerUserStageTestTypes();
