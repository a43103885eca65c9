#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <memory>

namespace Sim {
class UserDatabase;
}

// The user database of a simulated monitor for the journeys through the account list, the
// account editor and the token list (QML element UserAccountsRig of Kivo.Test): what the
// device holds before the journey, what it holds after each change, and refusals of single
// management functions.
//
//   UserAccountsRig { id: users }
//   users.attach(monitor)                                   // before connecting
//   users.setUser(2, "anna", 914, "Anna-pw-2024", true)
//   users.setSystemAccount(0, 8 | 16 | 119)
//   users.setToken(0, "Key A")
//   users.userRoles(2); users.tokenName(0)                  // after a change
//   users.refuse(20)                                        // the device refuses a role change
class UserAccountsRig : public QObject {
    Q_OBJECT

public:
    UserAccountsRig();
    ~UserAccountsRig() override;

    // A fresh user database served by the monitor's object server; false when there is none.
    Q_INVOKABLE bool attach(QObject* monitor);

    Q_INVOKABLE void setUser(int slot, const QString& name, int roles, const QString& password, bool enabled);
    Q_INVOKABLE void setSystemAccount(int number, int roles);
    Q_INVOKABLE void setToken(int slot, const QString& name);

    // "" and -1 for a free slot.
    Q_INVOKABLE QString userName(int slot) const;
    Q_INVOKABLE int userRoles(int slot) const;
    Q_INVOKABLE bool userEnabled(int slot) const;
    Q_INVOKABLE int systemAccountRoles(int number) const;
    Q_INVOKABLE QString tokenName(int slot) const;

    // Rows of a TokenListModel as the worker adds them ([{ slot, name }]); they arrive in the
    // model's thread. False for another model.
    Q_INVOKABLE bool fillTokens(QObject* model, const QVariantList& tokens) const;

    // Rows of an AccountListModel as the worker adds them ([{ name, slot, isUserAccount,
    // roles, enabled }]); they arrive in the model's thread. False for another model.
    Q_INVOKABLE bool fillAccounts(QObject* model, const QVariantList& accounts) const;

    // Every later call of that management function answers "invalid argument" and changes
    // nothing; clearRefusals takes them all back.
    Q_INVOKABLE void refuse(int functionCode);
    Q_INVOKABLE void clearRefusals();

private:
    std::shared_ptr<Sim::UserDatabase> m_users;
    std::map<uint16_t, uint16_t> m_refused;
};
