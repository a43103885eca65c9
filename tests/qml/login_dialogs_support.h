#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// A simulated flame monitor for the credential dialogs' journeys through the real handlers,
// with the accounts, the hardware token and the device states those journeys need (QML
// element CredentialMonitor of Kivo.Test):
//
//   CredentialMonitor { id: monitor }
//   monitor.addUser("anna", "Anna-pw-1", 4)       // user account with a password, roles 4
//   monitor.plugToken("2", "Jörg")                  // token with a service certificate
//   monitor.serve(connectionHandler)
//   compare(monitor.sessionRoles(), 4)              // who the device logged in
//
// The monitor's USB link gives only the operator without a login. The token is a software
// double registered as the only token backend while the monitor lives: its TOTP slot holds
// the secret of the token users, its certificate (issued by the test PKI's root,
// brainpoolP256r1) carries the organizational unit and given name given.
// Roles are plain bit masks; each account of a journey gets its own so that the session's
// roles name the account that logged in.
class CredentialMonitor : public QObject {
    Q_OBJECT

public:
    CredentialMonitor();
    ~CredentialMonitor() override;

    // Makes the connection handler's scans list this monitor and its connections reach it.
    Q_INVOKABLE bool serve(QObject* connectionHandler);
    // Sets up a hub before its init: the test certificates and the monitor's clock.
    Q_INVOKABLE bool prepareHub(QObject* deviceInteractionHandler);

    // Whether the device's type code says it is security-certified (it is at first); a
    // device that is not asks a role's password only. Set before the first scan.
    Q_INVOKABLE bool setSecurityCertified(bool certified);
    // The device's state word (object 276: 1 information, 2 warning, 4 error, 8 critical
    // error; a warning at first): a device with one opens its hub on the Status tab.
    Q_INVOKABLE bool setDeviceStatus(quint32 word);
    // The device asks every login for its pairing code and waits for its button, which
    // nobody presses.
    Q_INVOKABLE void requirePairing();
    // The roles a session without login holds over USB (the operator's at first).
    Q_INVOKABLE void setAnonymousUsbRoles(quint32 roles);

    // Accounts of the device's login: a user with a password; a user whose second factor is
    // the token's TOTP slot and who needs nothing else; a system account that needs nothing
    // (1, the anonymous account); the manufacturer (2) and service (3) accounts enrolled with
    // the token's certificate (plugToken first).
    Q_INVOKABLE void addUser(const QString& name, const QString& password, quint32 roles);
    Q_INVOKABLE void addTokenUser(const QString& name, quint32 roles);
    Q_INVOKABLE void addSystemAccount(int account, quint32 roles);
    Q_INVOKABLE bool addCertificateAccounts(quint32 manufacturerRoles, quint32 serviceRoles);
    // The "Admin" account of the device's user database (slot 0), with its password.
    Q_INVOKABLE void addDatabaseAdmin(const QString& password);
    Q_INVOKABLE bool databaseAdminHasPassword(const QString& password) const;
    // The database's "Admin" is the session's own account (its roles, expiry, own password).
    Q_INVOKABLE void logInDatabaseAdmin();
    // The device forgets its administrator: the hub then offers the first set-up.
    Q_INVOKABLE void dropAdministrator();
    Q_INVOKABLE bool hasAdministrator() const;
    // The name of the last admin set-up the device took, empty when none.
    Q_INVOKABLE QString lastAdminSetupName() const;

    // The roles of the device's current login; 0 when nobody is logged in.
    Q_INVOKABLE quint32 sessionRoles() const;
    // What the device saw: completed handshakes, successful logins and the close messages
    // that ended a secure session.
    Q_INVOKABLE int handshakes() const;
    Q_INVOKABLE int successfulLogins() const;
    Q_INVOKABLE int closeMessages() const;

    // The hardware token: plugged in with a certificate of the organizational unit, taken out,
    // its PIN (needed for every use while set) and the tries it has left.
    Q_INVOKABLE bool plugToken(const QString& organizationalUnit, const QString& givenName);
    Q_INVOKABLE void setTokenPresent(bool present);
    Q_INVOKABLE void setTokenPin(const QString& pin, int tries);
    // The token's TOTP slots by name (one at first): with more than one, a login asks which.
    Q_INVOKABLE void setTokenSlots(const QStringList& names);
    // The PINs the program typed into the token, in order.
    Q_INVOKABLE QStringList pinsTried() const;
    Q_INVOKABLE int tokenTries() const;

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
};

// Registers the type above in Kivo.Test.
void registerLoginDialogsTestTypes();
