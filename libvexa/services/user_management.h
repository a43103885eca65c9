#pragma once

// Records of the device's user database as the user services hand them out and take them:
// accounts, settings, status codes and the device objects behind their fields.

#include "objects/flags.h"
#include "objects/user_roles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UserManagement {

// A user account in one of the device's numbered user slots.
struct UserAccount {
    static constexpr uint32_t kEnabled = 1u << 0;
    static constexpr uint32_t kTwoFactorRequired = 1u << 1;
    static constexpr uint32_t kLocked = 1u << 2;
    static constexpr uint32_t kPasswordActive = 1u << 0;
    static constexpr uint32_t kPasswordNeverExpires = 4294967295u;

    int32_t slot = -1;
    // Empty for a free slot.
    std::string name;
    // Account-settings word; bits other than kEnabled, kTwoFactorRequired and kLocked are
    // the device's and pass through unchanged.
    uint32_t settings = 0;
    // Authentication status; bit kPasswordActive, the other bits are the device's.
    uint32_t authStatus = 0;
    // Known only for the logged-in user; every other account says never.
    uint32_t passwordExpiry = kPasswordNeverExpires;
    Roles roles;
    // Bit t set: token slot t is assigned.
    uint32_t tokens = 0;

    bool isFree() const { return name.empty(); }
    bool isEnabled() const { return (settings & kEnabled) != 0; }
    bool requiresTwoFactor() const { return (settings & kTwoFactorRequired) != 0; }
    bool isLocked() const { return (settings & kLocked) != 0; }
    bool hasPassword() const { return (authStatus & kPasswordActive) != 0; }
};

// One of the device's eight fixed system accounts; 4 to 7 say what a connection over that
// interface may do without logging in.
struct SystemAccount {
    enum SlotId : int32_t {
        Manufacturer = 0,
        Service = 1,
        RecoveryTotp = 2,
        RecoveryPuk = 3,
        AnonymousModbus = 4,
        AnonymousUsb = 5,
        AnonymousBluetooth = 6,
        AnonymousBluetoothPaired = 7,
    };
    static constexpr int32_t kCount = 8;

    // Fixed name of a system account ("Recovery (TOTP)"); empty outside 0..7. The device
    // stores no names.
    static const std::string& slotName(int32_t slot);

    int32_t slot = 0;
    std::string name;
    // Account-settings word: bit 0 enabled, bit 1 two-factor authentication required.
    uint32_t settings = 0;
    Roles roles;
    uint32_t tokens = 0;

    bool isEnabled() const { return (settings & UserAccount::kEnabled) != 0; }
    bool requiresTwoFactor() const { return (settings & UserAccount::kTwoFactorRequired) != 0; }
};

// The accounts that a new device starts with, looked up in their slot first and by name
// otherwise.
struct DefaultAccount {
    std::string_view name;
    int32_t slot;
};
inline constexpr DefaultAccount kAdminAccount{"Admin", 0};
inline constexpr DefaultAccount kTechnicianAccount{"Technician", 1};
inline constexpr DefaultAccount kSafetyExpertAccount{"Safety Expert", 2};

// The device keeps 8 user and 8 token slots; scans for free or named slots cover all of them.
inline constexpr int32_t kUserSlotCount = 8;
inline constexpr int32_t kTokenSlotCount = 8;

struct SecuritySettings {
    bool enableBLE = false;
    bool lockControlElements = false;
    uint32_t authRetryTimeFrame = 0; // seconds
    uint16_t authRetryCount = 0;
    uint16_t minimumPasswordLength = 0;
    uint32_t sessionInactivityTimeout = 0; // seconds
    uint32_t pairingTimeout = 0;
    uint16_t auditWarningLevelUncritical = 0;
    uint16_t auditWarningLevelRelevant = 0;
    uint16_t auditWarningLevelCritical = 0;
    // The anonymous accounts, always in the order Bluetooth, paired Bluetooth, Modbus, USB.
    bool anonEnableBLE = false;
    bool anonEnableBLEPaired = false;
    bool anonEnableModbus = false;
    bool anonEnableUSB = false;
    uint32_t anonRolesBLE = 0;
    uint32_t anonRolesBLEPaired = 0;
    uint32_t anonRolesModbus = 0;
    uint32_t anonRolesUSB = 0;
};

// The parts of the security settings in the order a write sends them: each anonymous account's
// enabled flag and roles (Bluetooth, paired Bluetooth, Modbus, USB), then the ten settings
// objects one by one.
enum class SecuritySetting : uint8_t {
    AnonEnableBLE,
    AnonRolesBLE,
    AnonEnableBLEPaired,
    AnonRolesBLEPaired,
    AnonEnableModbus,
    AnonRolesModbus,
    AnonEnableUSB,
    AnonRolesUSB,
    EnableBLE,
    LockControlElements,
    AuthRetryTimeFrame,
    AuthRetryCount,
    MinimumPasswordLength,
    SessionInactivityTimeout,
    PairingTimeout,
    AuditWarningLevelUncritical,
    AuditWarningLevelRelevant,
    AuditWarningLevelCritical,
};

// What a security-settings write did: the parts the device took, in order, and the part it
// refused, where the write stopped. Nothing written and nothing refused: the write was not
// started (the data map does not know a settings object).
struct SecuritySettingsWriteReport {
    std::vector<SecuritySetting> written;
    std::optional<SecuritySetting> refused;
};

// The simple access model of devices without secure user management.
struct NonSecureSettings {
    bool technicianIsProtected = false;
    bool technicianHasPassword = false;
    bool safetyExpertIsProtected = false;
    bool safetyExpertHasPassword = false;
    bool bluetoothIsEnabled = false;
    // Empty: keep the current password.
    std::optional<std::string> newTechnicianPassword;
    std::optional<std::string> newSafetyExpertPassword;
    std::optional<std::string> newAdminPassword;
};

enum class PasswordSetStatus : uint16_t {
    NoRequest = 0,
    Changed = 1,
    InvalidPassword = 2,
    ReusedPassword = 3,
};

// Steps of writing the access settings that failed.
enum class NonSecureSettingsWriteErrors : uint32_t {
    AdminPasswordFailed = 1,
    TechnicianAccountFailed = 2,
    TechnicianAnonymousRolesFailed = 4,
    SafetyExpertAccountFailed = 8,
    SafetyExpertAnonymousRolesFailed = 16,
    BluetoothWriteFailed = 32,
};

constexpr Flags<NonSecureSettingsWriteErrors> operator|(NonSecureSettingsWriteErrors a, NonSecureSettingsWriteErrors b)
{
    return Flags<NonSecureSettingsWriteErrors>(a) | Flags<NonSecureSettingsWriteErrors>(b);
}

// Device objects behind the fields above. Ids count 16-bit words, which gives the slot
// strides 49 (user accounts), 5 (system accounts) and 21 (token names).
namespace ObjectId {

constexpr uint16_t userAccount(int32_t slot, int32_t offset) { return static_cast<uint16_t>(7800 + 49 * slot + offset); }
constexpr uint16_t userAccountName(int32_t slot) { return userAccount(slot, 0); }
constexpr uint16_t userAccountSettings(int32_t slot) { return userAccount(slot, 41); }
constexpr uint16_t userAccountAuthStatus(int32_t slot) { return userAccount(slot, 42); }
constexpr uint16_t userAccountTokens(int32_t slot) { return userAccount(slot, 45); }
constexpr uint16_t userAccountRoles(int32_t slot) { return userAccount(slot, 47); }

constexpr uint16_t systemAccount(int32_t number, int32_t offset) { return static_cast<uint16_t>(7500 + 5 * number + offset); }
constexpr uint16_t systemAccountSettings(int32_t number) { return systemAccount(number, 0); }
constexpr uint16_t systemAccountTokens(int32_t number) { return systemAccount(number, 1); }
constexpr uint16_t systemAccountRoles(int32_t number) { return systemAccount(number, 3); }

constexpr uint16_t tokenName(int32_t slot) { return static_cast<uint16_t>(6700 + 21 * slot); }

// Arguments, trigger and status of a user-database change request.
inline constexpr uint16_t kTokenNameArgument = 9600;
inline constexpr uint16_t kUserNameArgument = 9621;
inline constexpr uint16_t kTokenSecretArgument = 9662;
inline constexpr uint16_t kPasswordArgument = 9682;
inline constexpr uint16_t kTokenMaskArgument = 9811;
inline constexpr uint16_t kRoleMaskArgument = 9813;
inline constexpr uint16_t kTargetSlot = 9815;
inline constexpr uint16_t kBackupKey = 9816;
inline constexpr uint16_t kFunctionCode = 9824;
inline constexpr uint16_t kExecuteFunction = 9825;
inline constexpr uint16_t kPasswordRequestStatus = 9826;
inline constexpr uint16_t kRequestStatus = 9827;
inline constexpr uint16_t kBackupData = 9828;

// Security settings.
inline constexpr uint16_t kEnableBLE = 6000;
inline constexpr uint16_t kLockControlElements = 6001;
inline constexpr uint16_t kAuthRetryTimeFrame = 6500;
inline constexpr uint16_t kAuthRetryCount = 6502;
inline constexpr uint16_t kMinimumPasswordLength = 6505;
inline constexpr uint16_t kSessionInactivityTimeout = 6636;
inline constexpr uint16_t kPairingTimeout = 6638;
inline constexpr uint16_t kAuditWarningLevelUncritical = 6640;
inline constexpr uint16_t kAuditWarningLevelRelevant = 6641;
inline constexpr uint16_t kAuditWarningLevelCritical = 6642;

// The logged-in user.
inline constexpr uint16_t kOwnRoles = 6070;
inline constexpr uint16_t kOwnAuthStatus = 6072;
inline constexpr uint16_t kOwnPasswordExpiry = 6073;
inline constexpr uint16_t kOwnNewPassword = 6075;
inline constexpr uint16_t kSetOwnPassword = 6204;
inline constexpr uint16_t kOwnPasswordSetStatus = 6205;

} // namespace ObjectId

} // namespace UserManagement
