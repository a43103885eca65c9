/*
 * Decides how a requested role is obtained on the current interface and keeps the set of active
 * roles. A request may switch among roles the session already holds. It may instead be granted by
 * the anonymous session left after a logout, or start a credential, token or BLE-pairing login.
 * While logged in, that login waits in m_pendingAction and runs only when setLoggedIn(false)
 * reports the logout. setAvailableRoles then narrows the active roles to those the requested role
 * brings along. Effects leave through the owner's callbacks.
 */
#include "session/hub/login_manager.h"

#include <utility>

namespace {

// The roles a requested role brings along into the working set.
LoginManager::Roles rolesBroughtBy(LoginManager::Role role)
{
    using Role = LoginManager::Role;
    using Roles = LoginManager::Roles;
    // For example, Technician brings Operator. Roles without a case bring only themselves.
    // updateActiveRoles intersects the result with the available roles.
    switch (role) {
    case Role::Operator:
        return Roles(Role::Operator);
    case Role::Technician:
        return Role::Operator | Role::Technician;
    case Role::Manufacturer:
        return Role::Operator | Role::Technician | Role::SafetyExpert | Role::SecurityAdmin | Role::Manufacturer
            | Role::Developer;
    case Role::SecurityAdmin:
        return Role::Operator | Role::SecurityAdmin;
    case Role::SafetyExpert:
        return Role::Operator | Role::Technician | Role::SafetyExpert;
    default:
        return Roles(role);
    }
}

} // namespace

// Only a transition acts, and only logging out runs a pending login.
void LoginManager::setLoggedIn(bool loggedIn)
{
    if (loggedIn == m_loggedIn)
        return;
    m_loggedIn = loggedIn;
    if (!loggedIn && m_pendingAction) {
        // Taken out first: the action may lead back here.
        Action action = std::exchange(m_pendingAction, nullptr);
        action();
    }
}

void LoginManager::setAvailableRoles(Roles roles)
{
    m_availableRoles = roles;
    // For example, with {Operator, Technician, SafetyExpert} available and Technician requested,
    // the active set becomes {Operator, Technician}. If the requested role is missing, the set
    // falls back to Operator alone, or to nothing.
    if (roles.testFlag(m_requestedRole)) {
        updateActiveRoles(m_requestedRole);
        if (m_requestedRole == Role::SecurityAdmin)
            becameAdmin();
        return;
    }
    setActiveRoles(roles.testFlag(Role::Operator) ? Roles(Role::Operator) : Roles());
}

void LoginManager::setAnonymousRoles(Roles modbus, Roles usb, Roles ble, Roles pairedBle)
{
    m_anonymousModbusRoles = modbus;
    m_anonymousUsbRoles = usb;
    m_anonymousBleRoles = ble;
    m_anonymousPairedBleRoles = pairedBle;
}

void LoginManager::requestOperator()
{
    // Switches locally only when Operator is available and SecurityAdmin is not; leaving an admin
    // session goes through requestRole.
    if (!m_availableRoles.testFlag(Role::Operator) || m_availableRoles.testFlag(Role::SecurityAdmin)) {
        requestRole(Role::Operator);
        return;
    }
    setActiveRoles(Roles(Role::Operator));
}

void LoginManager::requestTechnician()
{
    const Roles technicianOrAdmin = Role::Technician | Role::SecurityAdmin;
    // The masked set equals Technician only when Technician is available without SecurityAdmin.
    // {Technician, SecurityAdmin} therefore takes the requestRole path.
    if ((m_availableRoles & technicianOrAdmin) != Roles(Role::Technician)) {
        requestRole(Role::Technician);
        return;
    }
    setActiveRoles(m_availableRoles & (Role::Operator | Role::Technician));
}

void LoginManager::requestSafetyExpert()
{
    if (!m_availableRoles.testFlag(Role::SafetyExpert) || m_availableRoles.testFlag(Role::SecurityAdmin)) {
        requestRole(Role::SafetyExpert);
        return;
    }
    setActiveRoles(Roles(Role::SafetyExpert) | (m_availableRoles & (Role::Operator | Role::Technician)));
}

void LoginManager::requestSecurityAdmin()
{
    if (m_availableRoles.testFlag(Role::SecurityAdmin)) {
        setActiveRoles(Roles(Role::SecurityAdmin) | (m_availableRoles & Roles(Role::Operator)));
        becameAdmin();
    } else if (adminConfigured) {
        requestRole(Role::SecurityAdmin);
    } else {
        m_requestedRole = Role::SecurityAdmin;
        if (m_adminSetup)
            m_adminSetup();
    }
}

void LoginManager::requestManufacturerByToken() { requestRole(Role::Manufacturer); }

// Token login for Technician regardless of interface type and anonymous roles.
void LoginManager::requestServiceByToken() { loginWithToken(Role::Technician); }

void LoginManager::repeatRequest() { requestRole(m_requestedRole); }

void LoginManager::requestRole(Role role)
{
    switch (m_interfaceType) {
    case 0: // Bluetooth LE
        if (m_anonymousBleRoles.testFlag(role))
            grant(role);
        else if (m_anonymousPairedBleRoles.testFlag(role))
            blePair(role);
        else if (role != Role::Manufacturer) // a manufacturer needs a token, which BLE cannot carry
            login(role);
        return;
    case 1: // USB
    case 2: // Modbus RTU
    case 3: // Modbus TCP
        if ((m_interfaceType == 1 ? m_anonymousUsbRoles : m_anonymousModbusRoles).testFlag(role))
            grant(role);
        else if (role == Role::Manufacturer)
            loginWithToken(role);
        else
            login(role);
        return;
    // Any other interface type grants without a login.
    default:
        grant(role);
        return;
    }
}

void LoginManager::grant(Role role)
{
    // The anonymous session that remains after a logout has the role. A login that an earlier
    // request left pending still runs when the logout is confirmed.
    if (!m_loggedIn)
        return;
    // The role is recorded before the logout, so setAvailableRoles can match it when the new
    // session's roles arrive.
    m_requestedRole = role;
    if (m_logout)
        m_logout();
}

void LoginManager::login(Role role) { startLogin(role, LoginKind::Credentials); }

void LoginManager::loginWithToken(Role role) { startLogin(role, LoginKind::Token); }

void LoginManager::blePair(Role role) { startLogin(role, LoginKind::Pairing); }

void LoginManager::startLogin(Role role, LoginKind kind)
{
    // Replaces any earlier pending login, so only the latest request runs after the logout.
    m_pendingAction = [this, role, kind] {
        // The callback is looked up when the login starts: the owner may have replaced it.
        switch (kind) {
        case LoginKind::Credentials:
            if (m_login) {
                m_requestedRole = role;
                m_login(role);
            }
            break;
        case LoginKind::Token:
            if (m_loginWithToken) {
                m_requestedRole = role;
                m_loginWithToken();
            }
            break;
        case LoginKind::Pairing:
            if (m_blePair) {
                m_requestedRole = role;
                m_blePair();
            }
            break;
        }
    };
    if (m_loggedIn) {
        if (m_logout)
            m_logout();
        return;
    }
    // When not logged in, the login runs at once; m_pendingAction is cleared before the call.
    Action action = std::exchange(m_pendingAction, nullptr);
    action();
}

void LoginManager::becameAdmin()
{
    if (!m_becameAdmin)
        return;
    // A one-shot callback: it is cleared before it runs, so each one set is called at most once.
    Action action = std::exchange(m_becameAdmin, nullptr);
    action();
}

void LoginManager::updateActiveRoles(Role role) { setActiveRoles(m_availableRoles & rolesBroughtBy(role)); }

void LoginManager::setActiveRoles(Roles roles)
{
    // The callback is told even when the set did not change.
    m_activeRoles = roles;
    if (m_activeRolesChanged)
        m_activeRolesChanged(m_activeRoles);
}
