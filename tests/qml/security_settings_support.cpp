/*
 * Gives QML tests direct access to a SimulatedMonitor's object server and to a user database
 * attached to its session rig. Setting values are read and written as unsigned little-endian
 * integers carried in doubles. A call returns -1 or false when it gets something other than a
 * monitor, an id outside 16 bits or a missing object. The anonymous-account calls work only after
 * attachUserDatabase has succeeded, and only for account numbers below
 * UserDatabase::SystemAccounts.
 */
#include "security_settings_support.h"

#include "simulated_monitor.h"

#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/secure_session_rig.h"
#include "sim/user_database.h"

#include <QtQml>

namespace {

// Null for any object that is not a SimulatedMonitor, which every entry point turns into its
// failure value.
SimulatedMonitor* securityMonitorOf(QObject* object) { return qobject_cast<SimulatedMonitor*>(object); }

bool isSystemAccountNumber(int account) { return account >= 0 && account < Sim::UserDatabase::SystemAccounts; }

} // namespace

SecuritySettingsRig::SecuritySettingsRig() = default;
SecuritySettingsRig::~SecuritySettingsRig() = default;

bool SecuritySettingsRig::attachUserDatabase(QObject* simulatedMonitor)
{
    SimulatedMonitor* monitor = securityMonitorOf(simulatedMonitor);
    // Only one database per rig: a second call fails instead of replacing the one already
    // attached.
    if (!monitor || m_users)
        return false;
    m_users = std::make_shared<Sim::UserDatabase>();
    m_users->attachTo(monitor->sessionRig().objectServer);
    return true;
}

double SecuritySettingsRig::settingValue(QObject* simulatedMonitor, int objectId) const
{
    SimulatedMonitor* monitor = securityMonitorOf(simulatedMonitor);
    if (!monitor || objectId < 0 || objectId > 0xFFFF)
        return -1;
    const auto bytes = monitor->objectServer().value(static_cast<uint16_t>(objectId));
    // Only 2- or 4-byte objects are read; any other size also gives -1.
    if (!bytes || (bytes->size() != 2 && bytes->size() != 4))
        return -1;
    uint32_t value = 0;
    // Bytes are folded in from the last to the first, so index 0 is the least significant: {0x66,
    // 0x19} gives 0x1966 = 6502.
    for (size_t i = bytes->size(); i-- > 0;)
        value = (value << 8) | (*bytes)[i];
    return value;
}

bool SecuritySettingsRig::setSettingValue(QObject* simulatedMonitor, int objectId, double value)
{
    SimulatedMonitor* monitor = securityMonitorOf(simulatedMonitor);
    if (!monitor || objectId < 0 || objectId > 0xFFFF || value < 0)
        return false;
    const auto id = static_cast<uint16_t>(objectId);
    const auto current = monitor->objectServer().value(id);
    if (!current)
        return false;
    // The new value keeps the width of the stored one. 6502 into 2 bytes gives {0x66, 0x19}, while
    // 70000 leaves 1 in remaining, so the write is not attempted. Any fraction is dropped by the
    // cast.
    std::vector<uint8_t> bytes(current->size());
    auto remaining = static_cast<uint64_t>(value);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(remaining & 0xFF);
        remaining >>= 8;
    }
    return remaining == 0 && monitor->objectServer().setValue(id, std::move(bytes));
}

bool SecuritySettingsRig::refuseWrites(QObject* simulatedMonitor, int objectId, bool refuse)
{
    SimulatedMonitor* monitor = securityMonitorOf(simulatedMonitor);
    if (!monitor || objectId < 0 || objectId > 0xFFFF)
        return false;
    // Passing false installs a check that answers NoError; it does not remove the check.
    monitor->objectServer().setWriteCheck(static_cast<uint16_t>(objectId),
                                          [refuse](uint16_t, const std::vector<uint8_t>&) -> uint8_t {
                                              return refuse ? Sim::ObjectWire::AccessDenied : Sim::ObjectWire::NoError;
                                          });
    return true;
}

double SecuritySettingsRig::anonymousRoles(int account) const
{
    if (!m_users || !isSystemAccountNumber(account))
        return -1;
    return m_users->systemAccount(account).roles;
}

bool SecuritySettingsRig::anonymousEnabled(int account) const
{
    return m_users && isSystemAccountNumber(account)
           && (m_users->systemAccount(account).settings & Sim::UserDatabase::Enabled) != 0;
}

bool SecuritySettingsRig::setAnonymous(int account, bool enabled, double roles)
{
    if (!m_users || !isSystemAccountNumber(account) || roles < 0)
        return false;
    auto state = m_users->systemAccount(account);
    // Only the Enabled bit changes; the other settings bits are kept from the account's current
    // state.
    state.settings = enabled ? static_cast<uint16_t>(state.settings | Sim::UserDatabase::Enabled)
                             : static_cast<uint16_t>(state.settings & ~Sim::UserDatabase::Enabled);
    // Negative roles were rejected above, so the cast sees a value of zero or more.
    state.roles = static_cast<uint32_t>(roles);
    m_users->setSystemAccount(account, state);
    return true;
}

void registerSecuritySettingsTestTypes()
{
    qmlRegisterType<SecuritySettingsRig>("Kivo.Test", 1, 0, "SecuritySettingsRig");
}
