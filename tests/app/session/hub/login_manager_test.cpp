// The login manager's decisions as one table: from the interface, the anonymous role masks,
// the session's roles and the login state, a sequence of requests and facts leads to the
// callbacks called, in order and with their arguments.

#include "session/hub/login_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace LoginManagerTest {

using Role = UserManagement::Role;
using Roles = UserManagement::Roles;

// Each role is one bit, so masks combine with | and the expected events print their sums: O | A is
// 2 + 32 = 34, as in "active(34)", while login(4) and login(64) name T and S by their values.
constexpr uint32_t O = 2;   // operator
constexpr uint32_t T = 4;   // technician
constexpr uint32_t M = 8;   // manufacturer
constexpr uint32_t SU = 16; // security user
constexpr uint32_t A = 32;  // security administrator
constexpr uint32_t S = 64;  // safety expert
// The manufacturer case gives the session O | T | M | SU | A | S | D | 128 = 1278 and expects
// working roles 1134 = O | T | M | A | S | D, so SU and the 128 bit are expected to be left out.
constexpr uint32_t D = 1024; // developer

// Codes handed to setInterfaceType; the last case passes 4, a code none of these constants names.
constexpr int kBle = 0;
constexpr int kUsb = 1;
constexpr int kRtu = 2;
constexpr int kTcp = 3;

// The four masks go to setAnonymousRoles in this order; the cases show USB reading only usb, both
// Modbus codes reading only modbus, and BLE granting pairedBle's roles through pairing rather than
// a login. Members start at 0, so a designated initializer leaves the others empty.
struct Anonymous {
    uint32_t modbus = 0;
    uint32_t usb = 0;
    uint32_t ble = 0;
    uint32_t pairedBle = 0;
};

// One step of a case; each step's callbacks are separated by "|" in the expected events.
struct Step {
    std::string name;
    // Acts on the manager under test; the decision test opens a fresh recorder step before each
    // run, so whatever callbacks the run fires are grouped under it.
    std::function<void(LoginManager&)> run;
};

// Captures the member-function pointer by value, so the shared Step constants below hold no
// manager and can run on each case's fresh manager.
Step request(void (LoginManager::*requestFn)(), std::string name) { return {std::move(name), [requestFn](LoginManager& m) { (m.*requestFn)(); }}; }
const Step operatorRole = request(&LoginManager::requestOperator, "operator");
const Step technician = request(&LoginManager::requestTechnician, "technician");
const Step safetyExpert = request(&LoginManager::requestSafetyExpert, "safetyExpert");
const Step securityAdmin = request(&LoginManager::requestSecurityAdmin, "securityAdmin");
const Step manufacturerByToken = request(&LoginManager::requestManufacturerByToken, "manufacturerByToken");
const Step serviceByToken = request(&LoginManager::requestServiceByToken, "serviceByToken");
// The "repeat" case expects this to ask for the last requested role again: after a safety-expert
// request it fires login(64) a second time.
const Step repeat = request(&LoginManager::repeatRequest, "repeat");
// Unlike the request steps, these two feed state changes into the manager, and each can release a
// waiting action: loggedIn(false) runs a login queued behind a logout, and available(...) narrows
// the working roles.
Step loggedIn(bool value) { return {"loggedIn", [value](LoginManager& m) { m.setLoggedIn(value); }}; }
Step available(uint32_t roles) { return {"available", [roles](LoginManager& m) { m.setAvailableRoles(Roles(roles)); }}; }

struct Case {
    std::string name;
    int interface;
    Anonymous anonymous;
    // The session's roles before the first step; the decision test sets them before the recorder
    // subscribes, so nothing they trigger is recorded.
    uint32_t availableRoles;
    bool isLoggedIn;
    // Assigned straight to the manager's public field; with false, a security-admin request
    // expects "adminSetup" instead of a login.
    bool adminConfigured;
    std::vector<Step> steps;
    // The callbacks of each step, joined by " "; steps joined by " | ".
    std::string events;
    // The role requestedRole() reports after the last step, compared as its integer value.
    uint32_t requestedRole;
};

// Hooks seven of the manager's callbacks and records each call as a short token grouped by step;
// it must be built after the manager's initial state is set, or that setup would hit add before
// any step exists.
class Recorder {
public:
    explicit Recorder(LoginManager& manager)
    {
        // Masks print as decimal integers and a single role as its enum value, so "login(32)" is
        // the security administrator.
        manager.onActiveRolesChanged([this](Roles roles) { add("active(" + std::to_string(roles.toInt()) + ")"); });
        manager.onLogin([this](Role role) { add("login(" + std::to_string(static_cast<uint32_t>(role)) + ")"); });
        manager.onLoginWithToken([this] { add("token"); });
        manager.onBlePair([this] { add("pair"); });
        manager.onLogout([this] { add("logout"); });
        manager.onAdminSetupRequested([this] { add("adminSetup"); });
        manager.onBecameAdmin([this] { add("becameAdmin"); });
    }
    // Opens an empty slot; a step that fires nothing stays empty, which is why expected strings
    // end in "logout | " or read "login(4) |  | ".
    void nextStep() { m_steps.emplace_back(); }
    // The callbacks of each step joined by " ", the steps joined by " | ".
    std::string events() const
    {
        // For slots "logout" and "" this yields "logout | ", trailing space included, so expected
        // strings must match the spacing exactly.
        std::string joined;
        for (size_t i = 0; i < m_steps.size(); ++i)
            joined += (i == 0 ? "" : " | ") + m_steps[i];
        return joined;
    }

private:
    void add(const std::string& event)
    {
        // A fatal assertion inside a void member returns only from add and marks the test failed;
        // it catches a callback fired before the first step, when back() would be undefined.
        ASSERT_FALSE(m_steps.empty()) << event << " before the first step";
        // Events of one step are separated by a single space, as in "active(34) becameAdmin".
        m_steps.back() += (m_steps.back().empty() ? "" : " ") + event;
    }
    std::vector<std::string> m_steps;
};

// Each row lists, in Case's member order, the name, interface code, anonymous masks, session
// roles, logged-in state, whether an administrator is configured, the steps, the expected events
// and the requested role at the end.
std::vector<Case> cases()
{
    // Operator alone is granted anonymously over USB or over Modbus, the baseline most wired cases
    // start from.
    const Anonymous usbOperator{.usb = O};
    const Anonymous modbusOperator{.modbus = O};
    // Traced for "login while logged in": over USB with O | A held there is no technician, so the
    // request first fires "logout"; available(O | A) narrows to the operator, "active(2)";
    // loggedIn(false) confirms the logout and the queued "login(4)" runs.
    return {
        // Bluetooth LE.
        {"BLE: a role the paired session grants leads to pairing", kBle, {.ble = O, .pairedBle = T}, O, false, true, {technician}, "pair", T},
        {"BLE: a role the anonymous session grants needs nothing", kBle, {.ble = O | T, .pairedBle = T}, O, false, true, {technician}, "", O},
        {"BLE: manufacturer does nothing", kBle, {.ble = O}, O, false, true, {manufacturerByToken}, "", O},
        {"BLE: manufacturer does nothing, even when logged in", kBle, {.ble = O}, O | T, true, true, {manufacturerByToken}, "", O},
        {"BLE: other roles need a credential login", kBle, {.ble = O}, O, false, true, {safetyExpert}, "login(64)", S},
        {"BLE: a service token logs in with the token anyway", kBle, {.ble = O}, O, false, true, {serviceByToken}, "token", T},
        // Manufacturer over the wired links.
        {"USB: manufacturer logs in with a token", kUsb, usbOperator, O, false, true, {manufacturerByToken}, "token", M},
        {"Modbus RTU: manufacturer logs in with a token", kRtu, modbusOperator, O, false, true, {manufacturerByToken}, "token", M},
        {"Modbus TCP: manufacturer logs in with a token", kTcp, modbusOperator, O, false, true, {manufacturerByToken}, "token", M},
        {"USB: the Modbus mask does not count", kUsb, {.modbus = T}, O, false, true, {technician}, "login(4)", T},
        {"Modbus: the USB mask does not count", kRtu, {.usb = T}, O, false, true, {technician}, "login(4)", T},
        {"USB: an anonymously granted manufacturer needs nothing", kUsb, {.usb = O | M}, O, false, true, {manufacturerByToken}, "", O},
        // Logout before login.
        {"granted anonymously while logged in: logout only", kUsb, {.usb = O | T}, O | A, true, true,
         {technician, loggedIn(false)}, "logout | ", T},
        {"login while logged in: logout first, login once confirmed", kUsb, usbOperator, O | A, true, true,
         {technician, available(O | A), loggedIn(false)}, "logout | active(2) | login(4)", T},
        {"a token login waits for the logout too", kRtu, modbusOperator, O | T, true, true,
         {manufacturerByToken, loggedIn(false)}, "logout | token", M},
        {"pairing waits for the logout too", kBle, {.pairedBle = S}, O | T, true, true,
         {safetyExpert, loggedIn(false)}, "logout | pair", S},
        {"the pending login survives a granted request", kUsb, usbOperator, O | A, true, true,
         {technician, operatorRole, loggedIn(false)}, "logout | logout | login(4)", T},
        {"a logged-in state that does not change runs nothing", kUsb, usbOperator, O | A, true, true,
         {technician, loggedIn(true)}, "logout | ", O},
        {"the pending login runs once", kUsb, usbOperator, O | A, true, true,
         {technician, loggedIn(false), loggedIn(true), loggedIn(false)}, "logout | login(4) |  | ", T},
        // Administrator.
        {"no administrator yet: setup, then became-admin once", kUsb, usbOperator, O, false, false,
         {securityAdmin, available(O | A), available(O | A)}, "adminSetup | active(34) becameAdmin | active(34)", A},
        {"administrator held: narrow to it and run the action", kUsb, usbOperator, O | T | A, true, true,
         {securityAdmin}, "active(34) becameAdmin", O},
        {"administrator configured: log in for it", kUsb, usbOperator, O, false, true,
         {securityAdmin, available(O | A)}, "login(32) | active(34) becameAdmin", A},
        // Narrowing without a login.
        {"operator held", kUsb, usbOperator, O | T, true, true, {operatorRole}, "active(2)", O},
        {"operator with the administrator role goes through a login", kUsb, {}, O | A, true, true,
         {operatorRole, loggedIn(false)}, "logout | login(2)", O},
        {"technician held", kUsb, usbOperator, O | T | SU, true, true, {technician}, "active(6)", O},
        {"safety expert held", kUsb, usbOperator, O | T | S, true, true, {safetyExpert}, "active(70)", O},
        {"safety expert with the administrator role goes through a login", kUsb, usbOperator, O | S | A, true, true,
         {safetyExpert}, "logout", O},
        // Working roles from the session's roles.
        {"the manufacturer's set", kUsb, usbOperator, O, false, true,
         {manufacturerByToken, available(O | T | M | SU | A | S | D | 128)}, "token | active(1134)", M},
        {"without the requested role: operator", kUsb, usbOperator, O, false, true,
         {technician, available(O | S)}, "login(4) | active(2)", T},
        {"without the requested role or operator: none", kUsb, usbOperator, O, false, true,
         {technician, available(S)}, "login(4) | active(0)", T},
        {"repeat asks for the last requested role again", kUsb, usbOperator, O, false, true,
         {safetyExpert, repeat}, "login(64) | login(64)", S},
        {"an interface of another kind grants every role", 4, {}, O, true, true, {safetyExpert}, "logout", S},
    };
}

TEST(LoginManager, Decisions)
{
    // Each case gets a new manager and recorder, so no pending login or hooked callback carries
    // over between rows.
    for (const Case& c : cases()) {
        // Names the case in every failure message from this iteration.
        SCOPED_TRACE(c.name);
        LoginManager manager;
        manager.setInterfaceType(c.interface);
        manager.setAnonymousRoles(Roles(c.anonymous.modbus), Roles(c.anonymous.usb), Roles(c.anonymous.ble),
                                  Roles(c.anonymous.pairedBle));
        manager.setLoggedIn(c.isLoggedIn);
        manager.setAvailableRoles(Roles(c.availableRoles));
        manager.adminConfigured = c.adminConfigured;
        Recorder recorder(manager);
        for (const Step& step : c.steps) {
            // Opened before the run so that the run's callbacks land in this step's slot; without
            // it add would fail its assertion.
            recorder.nextStep();
            step.run(manager);
        }
        EXPECT_EQ(recorder.events(), c.events);
        // Cast so the role enum compares with the table's plain integer.
        EXPECT_EQ(static_cast<uint32_t>(manager.requestedRole()), c.requestedRole);
        // The working roles never leave the session's roles.
        EXPECT_EQ((manager.activeRoles() & manager.availableRoles()), manager.activeRoles());
    }
}

// Callbacks that were never set are skipped, and a login without its callback leaves the
// requested role as it was.
TEST(LoginManager, EmptyCallbacksAreSkipped)
{
    // No Recorder is built here, so none of the manager's callbacks has a handler.
    LoginManager manager;
    manager.setInterfaceType(kUsb);
    manager.setLoggedIn(true);
    // Logged in over USB with no anonymous masks set, the technician request cannot be met without
    // a logout first, so the login waits.
    manager.requestTechnician();
    EXPECT_TRUE(manager.hasPendingLogin());
    // Confirming the logout consumes the waiting login even though nothing handles it.
    manager.setLoggedIn(false);
    EXPECT_FALSE(manager.hasPendingLogin());
    EXPECT_EQ(manager.requestedRole(), Role::Operator);
    // Not logged in and adminConfigured left at its default; the request still records the role.
    manager.requestSecurityAdmin();
    EXPECT_EQ(manager.requestedRole(), Role::SecurityAdmin);
    // Once the session reports O | A, the working roles become that whole set, the same 34 the
    // decision table expects after an administrator is gained.
    manager.setAvailableRoles(Roles(O | A));
    EXPECT_EQ(manager.activeRoles().toInt(), O | A);
}

} // namespace LoginManagerTest
