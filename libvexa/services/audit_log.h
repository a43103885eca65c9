#pragma once

// What describes one entry of the device's audit log: its event, the category and warning
// level of the list it sits in, and its read state. Each travels as a 16-bit value in its
// device object.

#include <cstdint>

namespace AuditLog {

// The list selector of an iteration. The device defines the categories; a reader that wants
// the whole log walks categories 0 to kEventCategoryCount - 1.
enum class EventCategory : int32_t {};
inline constexpr int32_t kEventCategoryCount = 6;

// The warning level of an entry.
enum class EventType : int32_t {
    Uncritical = 0,
    Relevant = 1,
    Critical = 2,
};
inline constexpr int32_t kEventTypeCount = 3;

// The entry's status as the device reports it; only New (not read yet) has a meaning here,
// every other value is the device's and is passed on as it is.
enum class EventState : int32_t {
    New = 1,
};

// What happened. Every value listed has a text in EntryFormater; any other value is unknown.
enum class Event : int32_t {
    NoEvent = 0, // no entry: the iteration is exhausted
    ImageRedundancy = 1,
    UpdateComplete = 2,
    UpdateRollback = 3,
    UpdateRedundancy = 4,
    UpdateCheckInactiveImage = 5,
    UpdateRestoreActive = 6,
    UpdateOnly = 7,
    UpdateRemoved = 8,
    DefaultBootFlags = 9,
    DefaultInitFlags = 10,
    Restart = 21,
    LoginUser = 27,
    LoginService = 28,
    LoginManufacturer = 29,
    LoginRecovery = 30,
    LoginPairedBle = 31,
    InvalidRequest = 32,
    InvalidAuth = 33,
    InvalidAuthLock = 34,
    InsufficientPrivileges = 38,
    ParamChangeSafety = 44,
    ParamChangeFfdt = 45,
    ParamChange = 46,
    ParamChangeSecurity = 47,
    TokenAdd = 49,
    TokenRemove = 50,
    TokenRename = 51,
    TokenReplace = 52,
    SystemAccountEnable = 53,
    SystemAccountDisable = 54,
    SystemAccountUnlock = 55,
    SystemAccount2faSet = 56,
    SystemAccount2faUnset = 57,
    SystemAccountChangeRoles = 58,
    SystemAccountChangeTokens = 59,
    UserCreate = 60,
    UserDelete = 61,
    UserRename = 62,
    UserEnable = 63,
    UserDisable = 64,
    UserUnlock = 65,
    User2faSet = 66,
    User2faUnset = 67,
    UserChangeRoles = 68,
    UserChangeTokens = 69,
    UserPasswordChange = 70,
    UserPasswordActivate = 71,
    UserPasswordDeactivate = 72,
    DataLoss = 73,
    BackupUserAccount = 78,
    BackupSystemAccount = 79,
    BackupToken = 80,
    BackupSecuritySettings = 81,
    RestoreUserAccount = 82,
    RestoreSystemAccount = 83,
    RestoreToken = 84,
    RestoreSecuritySettings = 85,
    AuditLogDeletedUnreadEvent = 94,
    AuditLogDataLost = 95,
};

// Device objects of the audit-log iterator. The data map lets only the security
// administrator read and write them.
namespace ObjectId {
inline constexpr uint16_t kIterationCategory = 11000;
inline constexpr uint16_t kIterationType = 11001;
inline constexpr uint16_t kStartIteration = 11002; // function
inline constexpr uint16_t kNextEntry = 11003;      // function
inline constexpr uint16_t kEntryEvent = 11004;
inline constexpr uint16_t kEntryOperatingTime = 11005;
inline constexpr uint16_t kEntryUtcTime = 11007;
inline constexpr uint16_t kEntryState = 11009;
inline constexpr uint16_t kEntryData = 11010;
// The device's operating time now, in seconds.
inline constexpr uint16_t kOperatingTime = 2640;
} // namespace ObjectId

} // namespace AuditLog
