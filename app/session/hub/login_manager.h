#pragma once

// Decides how the user gets a role on the connected device. A role request is compared with
// the roles the session holds and with the roles the device grants without a login on the
// interface in use; the outcome is either a new set of working roles or a login of the right
// kind (credentials, token, Bluetooth LE pairing). A user who is still logged in is logged out
// first; the new login starts only once that logout is confirmed (setLoggedIn(false)).
//
// Plain class, used in the GUI thread only. It never talks to the device: every action leaves
// through a callback the owner registered (an empty callback is skipped), every fact comes in
// through a setter. Callbacks run synchronously inside the call that triggers them.

#include "objects/user_roles.h"

#include <cstdint>
#include <functional>
#include <utility>

class LoginManager {
public:
    using Role = UserManagement::Role;
    using Roles = UserManagement::Roles;

    using RolesCallback = std::function<void(Roles)>;
    using RoleCallback = std::function<void(Role)>;
    using Action = std::function<void()>;

    // Callbacks; each setter replaces the stored function.
    void onActiveRolesChanged(RolesCallback callback) { m_activeRolesChanged = std::move(callback); }
    void onLogin(RoleCallback callback) { m_login = std::move(callback); }
    void onLoginWithToken(Action callback) { m_loginWithToken = std::move(callback); }
    void onBlePair(Action callback) { m_blePair = std::move(callback); }
    void onLogout(Action callback) { m_logout = std::move(callback); }
    void onAdminSetupRequested(Action callback) { m_adminSetup = std::move(callback); }
    // One-shot: runs once the user holds the security administrator role, then is dropped.
    void onBecameAdmin(Action callback) { m_becameAdmin = std::move(callback); }

    // Facts.
    // A change to false runs the login left pending by a request that had to log out first.
    void setLoggedIn(bool loggedIn);
    // The session's roles ("Active Roles"); re-derives the working roles.
    void setAvailableRoles(Roles roles);
    void setAnonymousRoles(Roles modbus, Roles usb, Roles ble, Roles pairedBle);
    // The connection's type as Vexa::Connection::Type numbers it (0 BLE, 1 USB, 2/3 Modbus).
    void setInterfaceType(int32_t type) { m_interfaceType = type; }
    // The device has a security administrator (written directly by the owner).
    bool adminConfigured = false;

    // Requests.
    void requestOperator();
    void requestTechnician();
    void requestSafetyExpert();
    void requestSecurityAdmin();
    void requestManufacturerByToken();
    void requestServiceByToken();
    // Asks again for the role requested last (after the secure session was rebuilt).
    void repeatRequest();

    bool loggedIn() const { return m_loggedIn; }
    Roles availableRoles() const { return m_availableRoles; }
    // The roles the interface works with: always a part of availableRoles.
    Roles activeRoles() const { return m_activeRoles; }
    Role requestedRole() const { return m_requestedRole; }
    int32_t interfaceType() const { return m_interfaceType; }
    Roles anonymousModbusRoles() const { return m_anonymousModbusRoles; }
    Roles anonymousUsbRoles() const { return m_anonymousUsbRoles; }
    Roles anonymousBleRoles() const { return m_anonymousBleRoles; }
    Roles anonymousPairedBleRoles() const { return m_anonymousPairedBleRoles; }
    // A login waits for the confirmation of a logout.
    bool hasPendingLogin() const { return static_cast<bool>(m_pendingAction); }

private:
    void requestRole(Role role);
    void login(Role role);
    void loginWithToken(Role role);
    void blePair(Role role);
    enum class LoginKind { Credentials, Token, Pairing };
    // The shared pattern of the three logins: the login runs now, or after the logout.
    void startLogin(Role role, LoginKind kind);
    void becameAdmin();
    void updateActiveRoles(Role role);
    void setActiveRoles(Roles roles);
    void grant(Role role);

    bool m_loggedIn = false;
    Roles m_availableRoles;
    Roles m_activeRoles;
    Role m_requestedRole = Role::Operator;
    int32_t m_interfaceType = 0;
    Roles m_anonymousModbusRoles;
    Roles m_anonymousUsbRoles;
    Roles m_anonymousBleRoles;
    Roles m_anonymousPairedBleRoles;

    RolesCallback m_activeRolesChanged;
    RoleCallback m_login;
    Action m_loginWithToken;
    Action m_blePair;
    Action m_logout;
    Action m_adminSetup;
    Action m_becameAdmin;
    // The login to start after the next confirmed logout; empty when none waits.
    Action m_pendingAction;
};
