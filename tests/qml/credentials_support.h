#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QQuickItem;

// Typing of any text into the focused item of an item's window, as a keyboard delivers it: a
// key press and release per character carrying that character (QML element KeyTyping of
// Kivo.Test). Quick Test's keyClick only takes characters of Latin-1 it can map to a key.
//
//   KeyTyping { id: typing }
//   typing.type(field, "ä".repeat(129))
class KeyTyping : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False when the item has no window.
    Q_INVOKABLE bool type(QQuickItem* item, const QString& text) const;
};

// A device with a secured user database for the user-management handler (QML element
// SimulatedUserDevice of Kivo.Test): the whole real stack from UserManager down to the
// simulated device, logged in as a security administrator. Accounts and tokens are seeded
// before the handler lists them.
//
//   SimulatedUserDevice { id: device }
//   device.setToken(2, "Night shift")
//   device.setUser(0, "alice", 914, 4, true)
//   verify(device.attach(handler)); handler.listAccounts(); handler.listTokens()
class SimulatedUserDevice : public QObject {
    Q_OBJECT

public:
    SimulatedUserDevice();
    ~SimulatedUserDevice() override;

    // False when the device could not be reached (then nothing else works).
    Q_INVOKABLE bool running() const;
    Q_INVOKABLE void setToken(int slot, const QString& name);
    Q_INVOKABLE void setUser(int slot, const QString& name, int roles, int tokens, bool withPassword,
                             bool locked = false);
    Q_INVOKABLE void setSystemAccount(int number, int roles, int tokens);
    // Initialises a UserManagementHandler with this device's user manager (short worker
    // pauses); false for anything else or when the device is not running.
    Q_INVOKABLE bool attach(QObject* userManagementHandler);

private:
    struct Stack;
    std::unique_ptr<Stack> m_stack;
};

// Registers the types above in Kivo.Test.
void registerCredentialsTestTypes();
