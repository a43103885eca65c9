// Security settings and the access settings of devices without secure user management.

#include "services/user_manager.h"

#include "services/user_object_values.h"

#include <QDebug>
#include <QString>

#include <array>

using namespace UserManagement;
using Vexa::NetworkObjectList;

namespace {


// The ten settings objects, in request order, with the part of the settings each holds.
struct SettingObject {
    // The data map id of the object.
    uint16_t id;
    // The part named in the write report when this object is written or refused.
    SecuritySetting part;
};
// Reads follow this order, and writeSecuritySettings writes in it, so a refusal stops the write at
// the first refused object in this list.
const std::array<SettingObject, 10> kSettingObjects{{
    {ObjectId::kEnableBLE, SecuritySetting::EnableBLE},
    {ObjectId::kLockControlElements, SecuritySetting::LockControlElements},
    {ObjectId::kAuthRetryTimeFrame, SecuritySetting::AuthRetryTimeFrame},
    {ObjectId::kAuthRetryCount, SecuritySetting::AuthRetryCount},
    {ObjectId::kMinimumPasswordLength, SecuritySetting::MinimumPasswordLength},
    {ObjectId::kSessionInactivityTimeout, SecuritySetting::SessionInactivityTimeout},
    {ObjectId::kPairingTimeout, SecuritySetting::PairingTimeout},
    {ObjectId::kAuditWarningLevelUncritical, SecuritySetting::AuditWarningLevelUncritical},
    {ObjectId::kAuditWarningLevelRelevant, SecuritySetting::AuditWarningLevelRelevant},
    {ObjectId::kAuditWarningLevelCritical, SecuritySetting::AuditWarningLevelCritical},
}};

// Copies the ids in table order to build a NetworkObjectList.
std::vector<uint16_t> securitySettingIds()
{
    std::vector<uint16_t> ids;
    for (const SettingObject& object : kSettingObjects)
        ids.push_back(object.id);
    return ids;
}

// The anonymous accounts as the settings list them: Bluetooth, paired Bluetooth, Modbus, USB.
struct AnonymousAccount {
    // The system account that holds this anonymous access.
    SystemAccount::SlotId number;
    // Used only in the debug log.
    const char* label;
    // This and the next member point into SecuritySettings, so one loop can read and write all
    // four enable and roles pairs.
    bool SecuritySettings::*enabled;
    uint32_t SecuritySettings::*roles;
    // This and the next member are the parts recorded in the write report for the enable state and
    // for the roles.
    SecuritySetting enabledPart;
    SecuritySetting rolesPart;
};
// The read loop and the write loop both follow this order; a write stops at the first account part
// the device refuses.
const std::array<AnonymousAccount, 4> kAnonymousAccounts{{
    {SystemAccount::AnonymousBluetooth, "BLE", &SecuritySettings::anonEnableBLE, &SecuritySettings::anonRolesBLE,
     SecuritySetting::AnonEnableBLE, SecuritySetting::AnonRolesBLE},
    {SystemAccount::AnonymousBluetoothPaired, "BLE paired", &SecuritySettings::anonEnableBLEPaired,
     &SecuritySettings::anonRolesBLEPaired, SecuritySetting::AnonEnableBLEPaired, SecuritySetting::AnonRolesBLEPaired},
    {SystemAccount::AnonymousModbus, "modbus", &SecuritySettings::anonEnableModbus, &SecuritySettings::anonRolesModbus,
     SecuritySetting::AnonEnableModbus, SecuritySetting::AnonRolesModbus},
    {SystemAccount::AnonymousUsb, "USB", &SecuritySettings::anonEnableUSB, &SecuritySettings::anonRolesUSB,
     SecuritySetting::AnonEnableUSB, SecuritySetting::AnonRolesUSB},
}};

// Role bits of the access model.
constexpr uint32_t kOperatorRoles = static_cast<uint32_t>(Role::Operator);
// Roles are combined below by adding these constants; the sum equals the bitwise union only while
// no bit is added twice.
constexpr uint32_t kTechnicianRole = static_cast<uint32_t>(Role::Technician);
constexpr uint32_t kSafetyExpertRole = static_cast<uint32_t>(Role::SafetyExpert);
constexpr uint32_t kUsbRole = static_cast<uint32_t>(Role::USB);
constexpr uint32_t kBleRole = static_cast<uint32_t>(Role::BLE);

// The conversion uses the view's size, so the text needs no terminating null; no quotes are added.
QString quoted(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// The ten settings objects come in one request, then each of the four anonymous system accounts is
// read in a request of its own through systemAccount. Any failure gives nullopt, never a partly
// filled result.
std::optional<SecuritySettings> UserManager::readSecuritySettings()
{
    const NetworkObjectList objects(securitySettingIds(), m_dataMap);
    if (!objects.isValid() || !read(objects).ok())
        return std::nullopt;

    SecuritySettings settings;
    for (const AnonymousAccount& anonymous : kAnonymousAccounts) {
        const auto account = systemAccount(anonymous.number);
        if (!account)
            return std::nullopt;
        // Member pointers let this one loop fill the enable and roles fields of each channel.
        settings.*anonymous.enabled = account->isEnabled();
        settings.*anonymous.roles = account->roles.toInt();
    }

    // Values are looked up by id, so the order of the table does not matter here.
    auto u16 = [&](uint16_t id) { return ObjectValue::u16(objects.get(id)); };
    auto u32 = [&](uint16_t id) { return ObjectValue::u32(objects.get(id)); };
    // Any nonzero value counts as enabled.
    settings.enableBLE = u16(ObjectId::kEnableBLE) != 0;
    settings.lockControlElements = u16(ObjectId::kLockControlElements) != 0;
    settings.authRetryTimeFrame = u32(ObjectId::kAuthRetryTimeFrame);
    settings.authRetryCount = u16(ObjectId::kAuthRetryCount);
    settings.minimumPasswordLength = u16(ObjectId::kMinimumPasswordLength);
    settings.sessionInactivityTimeout = u32(ObjectId::kSessionInactivityTimeout);
    settings.pairingTimeout = u32(ObjectId::kPairingTimeout);
    settings.auditWarningLevelUncritical = u16(ObjectId::kAuditWarningLevelUncritical);
    settings.auditWarningLevelRelevant = u16(ObjectId::kAuditWarningLevelRelevant);
    settings.auditWarningLevelCritical = u16(ObjectId::kAuditWarningLevelCritical);
    return settings;
}

Result UserManager::writeSecuritySettings(const SecuritySettings& settings)
{
    // The write stops at the first part the device refuses: the parts after it keep what the
    // device holds, and the report names what was written and what was refused.
    SecuritySettingsWriteReport report;
    // The report is copied when outcome is called, so written lists only the parts sent before the
    // stop, and it comes back with failure as well as with success.
    auto outcome = [&report](bool ok) {
        Result result = ok ? Result::success() : Result::failure();
        result.value = report;
        return result;
    };

    // Every object is filled before anything is sent, so that a settings object the data map
    // does not know changes nothing on the device.
    const NetworkObjectList objects(securitySettingIds(), m_dataMap);
    if (!objects.isValid()) {
        qDebug() << "UserManager::writeSecuritySettings(): the data map lacks a settings object; nothing written";
        return outcome(false);
    }
    // ObjectValue::put skips an object whose size does not match the value; that object keeps its
    // bytes and is still written below.
    auto put16 = [&](uint16_t id, uint16_t value) { ObjectValue::put(*objects.get(id), value); };
    auto put32 = [&](uint16_t id, uint32_t value) { ObjectValue::put(*objects.get(id), value); };
    put16(ObjectId::kEnableBLE, settings.enableBLE ? 1 : 0);
    put16(ObjectId::kLockControlElements, settings.lockControlElements ? 1 : 0);
    put32(ObjectId::kAuthRetryTimeFrame, settings.authRetryTimeFrame);
    put16(ObjectId::kAuthRetryCount, settings.authRetryCount);
    put16(ObjectId::kMinimumPasswordLength, settings.minimumPasswordLength);
    put32(ObjectId::kSessionInactivityTimeout, settings.sessionInactivityTimeout);
    put32(ObjectId::kPairingTimeout, settings.pairingTimeout);
    put16(ObjectId::kAuditWarningLevelUncritical, settings.auditWarningLevelUncritical);
    put16(ObjectId::kAuditWarningLevelRelevant, settings.auditWarningLevelRelevant);
    put16(ObjectId::kAuditWarningLevelCritical, settings.auditWarningLevelCritical);

    // The false return stops the && chain and the loops below, and refused records the part where
    // they stopped.
    auto step = [&report](SecuritySetting part, const Result& sent) {
        if (!sent.ok()) {
            report.refused = part;
            return false;
        }
        report.written.push_back(part);
        return true;
    };
    for (const AnonymousAccount& anonymous : kAnonymousAccounts) {
        const bool enabled = settings.*anonymous.enabled;
        const uint32_t roles = settings.*anonymous.roles;
        // Because of short-circuiting, the roles are not sent when the device refuses the enable
        // state, and the report then names the enable part.
        const bool done = step(anonymous.enabledPart, systemAccountSetEnabled(anonymous.number, enabled)) &&
                          step(anonymous.rolesPart, systemAccountChangeRoles(anonymous.number, Roles(roles)));
        // The last number is 1 when this account stopped the write.
        qDebug().nospace() << "UserManager::writeSecuritySettings(): " << anonymous.label << " " << int(enabled) << " "
                           << roles << " " << int(!done);
        if (!done)
            return outcome(false);
    }
    for (const SettingObject& setting : kSettingObjects) {
        const auto object = objects.get(setting.id);
        // Each object goes in its own request, so a refusal can be tied to one part; the objects
        // sent before it stay written.
        const bool done = step(setting.part, write(NetworkObjectList{object}));
        qDebug().nospace().noquote() << "UserManager::writeSecuritySettings(): id: " << object->id()
                                     << " value: " << QString::fromStdString(object->toString()) << " " << int(!done);
        if (!done)
            return outcome(false);
    }
    return outcome(true);
}

Result UserManager::resetSecuritySettings()
{
    // The request follows the same pattern as backup, with no slot.
    const auto objects = fill(functionFields(Function::ResetSecuritySettings, std::nullopt), "resetSecuritySettings");
    const NetworkObjectList status({ObjectId::kRequestStatus}, m_dataMap);
    if (!objects || !status.isValid())
        return Result::failure();
    if (!write(*objects).ok())
        return Result::failure();
    // A status that cannot be read leaves open whether the device reset anything.
    if (!read(status).ok())
        return Result::failure();
    // Only StatusDone counts as a reset.
    return ObjectValue::u16(status.front()) == StatusDone ? Result::success() : Result::failure();
}

// Access settings

void UserManager::ensureDefaultAccount(std::optional<UserAccount>& account, std::string_view name, Roles roles)
{
    // When the account exists, only its roles are corrected, and the copy in memory takes the new
    // roles only once the device has accepted them. Otherwise the account is created in the first
    // empty slot, its roles are set, and it is read back by name. A failed create or role change
    // returns with account still empty. An account that was created but whose roles were refused
    // stays on the device.
    if (account) {
        if (account->roles == roles)
            return;
        qDebug().nospace().noquote() << "UserManager::ensureDefaultAccount(): " << quoted(name) << " roles "
                                     << account->roles.toInt() << " " << roles.toInt();
        if (userAccountChangeRoles(account->slot, roles).ok())
            account->roles = roles;
        return;
    }

    if (const auto slot = findEmptyUserSlot()) {
        qDebug().nospace().noquote() << "UserManager::ensureDefaultAccount(): creating the account " << quoted(name)
                                     << " in slot " << *slot << " with roles " << roles.toInt();
        if (!userAccountCreate(*slot, std::string(name)).ok() || !userAccountChangeRoles(*slot, roles).ok())
            return;
    }
    // The lookup also runs when there is no empty slot; account stays empty unless the device
    // holds the name.
    account = findAccountByName(name);
}

// The Modbus account always gets the fixed kAnonymousModbusRoles whatever the base is; USB and
// paired Bluetooth get the base plus their channel role. Unpaired Bluetooth is not touched. The
// calls stop at the first refusal, and the accounts changed before it keep their new roles.
bool UserManager::applyAnonymousRoles(uint32_t baseRoles)
{
    return systemAccountChangeRoles(SystemAccount::AnonymousModbus, kAnonymousModbusRoles).ok() &&
           systemAccountChangeRoles(SystemAccount::AnonymousUsb, Roles(baseRoles + kUsbRole)).ok() &&
           systemAccountChangeRoles(SystemAccount::AnonymousBluetoothPaired, Roles(baseRoles + kBleRole)).ok();
}

bool UserManager::applyDefaultAccount(std::string_view name, bool enable, const std::optional<std::string>& password)
{
    const auto account = findAccountByName(name);
    if (!account)
        return false;
    // Disabling, or enabling with no new password, only changes the enabled state.
    if (!enable || !password)
        return userAccountSetEnabled(account->slot, enable).ok();

    Result changed = userAccountPasswordChange(account->slot, *password);
    // m_lastPasswordRequestStatus holds the status left by the last password request, so it is
    // checked after each change attempt.
    if (m_lastPasswordRequestStatus == PasswordSetStatus::ReusedPassword) {
        // Devices forget an account's password history with the account: re-creating it lets
        // the password be set. Only the name and roles come back.
        qDebug().nospace().noquote() << "UserManager::applyDefaultAccount(): recreating user account... "
                                     << quoted(name) << " in slot " << account->slot << " with roles "
                                     << account->roles.toInt() << ", its tokens and settings start anew";
        // When the delete is refused, the first attempt's result stands.
        if (userAccountDelete(account->slot).ok()) {
            // The name and roles come from the copy read before the delete; settings and tokens
            // are not restored.
            if (userAccountCreate(account->slot, account->name).ok() &&
                userAccountChangeRoles(account->slot, account->roles).ok())
                changed = userAccountPasswordChange(account->slot, *password);
            else
                qDebug().nospace().noquote() << "UserManager::applyDefaultAccount(): " << quoted(name)
                                             << " was deleted but could not be re-created with its roles";
        }
    }
    // Transport success alone is not enough; the device must report Changed.
    const bool passwordSet = changed.ok() && m_lastPasswordRequestStatus == PasswordSetStatus::Changed;
    qDebug().nospace().noquote() << "UserManager::applyDefaultAccount(): " << quoted(name)
                                 << " password change status " << static_cast<uint16_t>(m_lastPasswordRequestStatus);
    // The account is enabled even when the password was not set. writeNonSecureSettings disables
    // it again when this returns false.
    const bool enabled = userAccountSetEnabled(account->slot, true).ok();
    return passwordSet && enabled;
}

std::optional<NonSecureSettings> UserManager::readNonSecureSettings()
{
    // Reading also writes to the device. It creates the technician and safety expert accounts or
    // corrects their roles, and it may repair the anonymous roles and disable accounts that have
    // no password.
    auto technician = findAccountByName(kTechnicianAccount.name);
    auto safetyExpert = findAccountByName(kSafetyExpertAccount.name);
    ensureDefaultAccount(technician, kTechnicianAccount.name, kTechnicianAccountRoles);
    ensureDefaultAccount(safetyExpert, kSafetyExpertAccount.name, kSafetyExpertAccountRoles);

    std::array<std::optional<SystemAccount>, 4> anonymous;
    // The slots are read counting up from AnonymousModbus; governed below picks entries 3, 0 and 1
    // of this array.
    for (int i = 0; i < 4; ++i)
        anonymous[static_cast<size_t>(i)] = systemAccount(SystemAccount::AnonymousModbus + i);
    // All four anonymous accounts must read, even though only three are checked.
    if (!technician || !safetyExpert)
        return std::nullopt;
    for (const auto& account : anonymous)
        if (!account)
            return std::nullopt;
    // The accounts whose roles the access model sets: paired Bluetooth, Modbus, USB.
    const std::array<const SystemAccount*, 3> governed{&*anonymous[3], &*anonymous[0], &*anonymous[1]};

    struct Evaluation {
        // The account is enabled and has a password.
        bool isProtected;
        bool hasPassword;
        // False only for an account that is enabled without a password.
        bool passwordConsistent;
        // True when each governed account holds the role exactly when the default account is
        // disabled.
        bool anonymousConsistent;
        bool anonymousTarget; // whether anonymous access is to include the role
    };
    // Example: a technician that is enabled and has a password requires all three governed
    // accounts to lack kTechnicianRole. If they all lack it, the result is consistent and the
    // target is false. If the technician is disabled, has no password, and one governed account
    // lacks the role, the result is inconsistent and the target is true, so anonymous access gets
    // the role back.
    auto evaluate = [&](const UserAccount& account, uint32_t role) {
        const bool enabled = account.isEnabled();
        const bool password = account.hasPassword();
        bool anonymousConsistent = true;
        for (const SystemAccount* system : governed)
            anonymousConsistent = anonymousConsistent && ((system->roles.toInt() & role) != 0) == !enabled;
        // When the state is consistent, it is kept as it is; otherwise the password decides, and
        // an account without one hands its role to anonymous access.
        return Evaluation{enabled && password, password, !enabled || password, anonymousConsistent,
                          anonymousConsistent ? !enabled : !password};
    };
    const Evaluation t = evaluate(*technician, kTechnicianRole);
    const Evaluation s = evaluate(*safetyExpert, kSafetyExpertRole);

    // The evaluations are not redone after the repair. An account disabled here already had
    // isProtected false, because it was enabled without a password.
    if (!(t.passwordConsistent && t.anonymousConsistent && s.passwordConsistent && s.anonymousConsistent)) {
        // Reading repairs the device: anonymous access and enabled accounts without a password
        // must agree with the protection the accounts give.
        const uint32_t base = kOperatorRoles + (t.anonymousTarget ? kTechnicianRole : 0) +
                              (s.anonymousTarget ? kSafetyExpertRole : 0);
        qDebug().nospace() << "UserManager::readNonSecureSettings(): the device's access settings disagree; "
                              "writing the anonymous roles with base "
                           << base;
        if (!applyAnonymousRoles(base))
            return std::nullopt;
        if (!t.passwordConsistent) {
            qDebug() << "UserManager::readNonSecureSettings(): disabling the account Technician, which has no password";
            if (!userAccountSetEnabled(technician->slot, false).ok())
                return std::nullopt;
        }
        if (!s.passwordConsistent) {
            qDebug() << "UserManager::readNonSecureSettings(): disabling the account Safety Expert, which has no "
                        "password";
            if (!userAccountSetEnabled(safetyExpert->slot, false).ok())
                return std::nullopt;
        }
    }

    // Bluetooth is read last, in a request of its own, after any repair.
    const NetworkObjectList bluetooth({ObjectId::kEnableBLE}, m_dataMap);
    if (!bluetooth.isValid() || !read(bluetooth).ok())
        return std::nullopt;

    NonSecureSettings settings;
    settings.technicianIsProtected = t.isProtected;
    settings.technicianHasPassword = t.hasPassword;
    settings.safetyExpertIsProtected = s.isProtected;
    settings.safetyExpertHasPassword = s.hasPassword;
    settings.bluetoothIsEnabled = ObjectValue::u16(bluetooth.front()) != 0;
    return settings;
}

Result UserManager::writeNonSecureSettings(const NonSecureSettings& oldSettings, const NonSecureSettings& newSettings)
{
    using Errors = NonSecureSettingsWriteErrors;
    // Errors are collected as flags rather than stopping the write, so later parts are still tried
    // after a failure.
    Flags<Errors> errors;

    // One default account and the anonymous roles that go with its protection.
    auto applyProtection = [&](std::string_view name, bool isProtected, const std::optional<std::string>& password,
                               uint32_t baseRoles, Errors accountFailed, Errors anonymousFailed) {
        // In protected mode the account is enabled with the password first, and the anonymous
        // roles are written only after that succeeds. In unprotected mode the roles are written
        // before the account is disabled, and a failure of either one sets anonymousFailed.
        if (isProtected) {
            if (!applyDefaultAccount(name, true, password)) {
                errors |= accountFailed;
                // The result of the disable call is ignored; the account flag has already been
                // set.
                applyDefaultAccount(name, false, std::nullopt); // never leave it enabled half-protected
            } else if (!applyAnonymousRoles(baseRoles)) {
                errors |= anonymousFailed;
            }
        } else if (!applyAnonymousRoles(baseRoles) || !applyDefaultAccount(name, false, std::nullopt)) {
            errors |= anonymousFailed;
        }
    };

    if (oldSettings.technicianIsProtected != newSettings.technicianIsProtected || newSettings.newTechnicianPassword) {
        // The technician role goes to anonymous access only when the technician is not protected.
        // The safety expert part uses the old setting because its own block below rewrites the
        // roles. Example: a newly protected technician with an old unprotected safety expert gives
        // base kOperatorRoles plus kSafetyExpertRole.
        const uint32_t base = (newSettings.technicianIsProtected ? kOperatorRoles : kOperatorRoles + kTechnicianRole) +
                              (oldSettings.safetyExpertIsProtected ? 0 : kSafetyExpertRole);
        applyProtection(kTechnicianAccount.name, newSettings.technicianIsProtected, newSettings.newTechnicianPassword,
                        base, Errors::TechnicianAccountFailed, Errors::TechnicianAnonymousRolesFailed);
    }
    if (oldSettings.safetyExpertIsProtected != newSettings.safetyExpertIsProtected ||
        newSettings.newSafetyExpertPassword) {
        // This uses the new technician setting, so when both accounts change, this second write
        // carries both new states.
        const uint32_t base = (newSettings.technicianIsProtected ? kOperatorRoles : kOperatorRoles + kTechnicianRole) +
                              (newSettings.safetyExpertIsProtected ? 0 : kSafetyExpertRole);
        applyProtection(kSafetyExpertAccount.name, newSettings.safetyExpertIsProtected,
                        newSettings.newSafetyExpertPassword, base, Errors::SafetyExpertAccountFailed,
                        Errors::SafetyExpertAnonymousRolesFailed);
    }
    if (newSettings.newAdminPassword) {
        // Without an "Admin" account the new password has nowhere to go: that is not done.
        const auto admin = findAccountByName(kAdminAccount.name);
        if (!admin) {
            qDebug() << "UserManager::writeNonSecureSettings(): no account Admin; the administrator password is "
                        "not changed";
            errors |= Errors::AdminPasswordFailed;
        } else if (!userAccountPasswordChange(admin->slot, *newSettings.newAdminPassword).ok() ||
                   m_lastPasswordRequestStatus != PasswordSetStatus::Changed) {
            errors |= Errors::AdminPasswordFailed;
        }
    }
    if (oldSettings.bluetoothIsEnabled != newSettings.bluetoothIsEnabled) {
        const NetworkObjectList bluetooth({ObjectId::kEnableBLE}, m_dataMap);
        // When the data map lacks the object, nothing is written and no error flag is set.
        if (bluetooth.isValid()) {
            ObjectValue::put(*bluetooth.front(), uint16_t(newSettings.bluetoothIsEnabled ? 1 : 0));
            if (!write(bluetooth).ok())
                errors |= Errors::BluetoothWriteFailed;
        }
    }

    // The error flags come back as the value on success and on failure.
    Result result = errors.isEmpty() ? Result::success() : Result::failure();
    result.value = errors;
    return result;
}
