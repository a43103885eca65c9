#pragma once

#include "link/result.h"
#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "services/user_management.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The device's user database as the tool changes it: accounts, system accounts, tokens,
// backups and the security and access settings.
//
// The device changes its database only through its management function: the tool writes the
// target slot, the function code and the operands, triggers the function in the same write
// request and then reads the outcome from a status object. Every other operation here reads
// or writes plain device objects.
//
// Requests go through the device's request queue when the manager was made with one, else
// straight through the object-access client. The manager takes no lock and starts no thread:
// one caller at a time, each operation blocking until its requests are done.
class UserManager {
public:
    // Function codes of the management function.
    enum class Function : uint16_t {
        TokenAdd = 1,
        TokenRemove = 2,
        TokenRename = 3,
        TokenReplace = 4,
        SystemAccountEnable = 5,
        SystemAccountDisable = 6,
        SystemAccountUnlock = 7,
        SystemAccountEnable2FA = 8,
        SystemAccountDisable2FA = 9,
        SystemAccountChangeRoles = 10,
        SystemAccountChangeTokens = 11,
        UserAccountCreate = 12,
        UserAccountDelete = 13,
        UserAccountRename = 14,
        UserAccountEnable = 15,
        UserAccountDisable = 16,
        UserAccountUnlock = 17,
        UserAccountEnable2FA = 18,
        UserAccountDisable2FA = 19,
        UserAccountChangeRoles = 20,
        UserAccountChangeTokens = 21,
        UserAccountPasswordChange = 22,
        UserAccountPasswordEnable = 23,
        UserAccountPasswordDisable = 24,
        BackupUserAccount = 25,
        BackupSystemAccount = 26,
        BackupToken = 27,
        BackupSecuritySettings = 28,
        RestoreUserAccount = 29,
        RestoreSystemAccount = 30,
        RestoreToken = 31,
        RestoreSecuritySettings = 32,
        ResetSecuritySettings = 33,
    };

    // Status values of the management function that the tool tests for.
    static constexpr uint16_t StatusDone = 1;
    static constexpr uint16_t StatusRestored = 2;
    // What a status that could not be read counts as.
    static constexpr uint16_t StatusUnread = 2;

    // Requests go straight to the object-access client, in the caller's thread.
    UserManager(std::shared_ptr<Vexa::TavoClient> client, std::shared_ptr<Vexa::DataMap> map);
    // Requests go through the request queue; the caller waits for each.
    UserManager(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> map);

    // Tokens. Names and secrets longer than their objects, and an empty secret, are refused
    // before anything is sent.
    Result tokenAdd(int slot, const std::string& name, std::span<const uint8_t> secret);
    Result tokenRemove(int slot);
    Result tokenRename(int slot, const std::string& name);
    Result tokenReplace(int slot, std::span<const uint8_t> secret);

    // System accounts 0 to 7.
    Result systemAccountSetEnabled(int n, bool enabled);
    Result systemAccountUnlock(int n);
    Result systemAccountSet2FAEnabled(int n, bool enabled);
    Result systemAccountChangeRoles(int n, UserManagement::Roles roles);
    Result systemAccountChangeTokens(int n, int tokens);

    // User accounts. A name longer than its object is refused before anything is sent.
    Result userAccountCreate(int slot, const std::string& name);
    Result userAccountDelete(int slot);
    Result userAccountRename(int slot, const std::string& name);
    Result userAccountSetEnabled(int slot, bool enabled);
    Result userAccountUnlock(int slot);
    Result userAccountSet2FAEnabled(int slot, bool enabled);
    Result userAccountChangeRoles(int slot, UserManagement::Roles roles);
    Result userAccountChangeTokens(int slot, int tokens);
    // Succeeds only when the device reports Changed; every other status the device reports
    // (its own ones included) is kept in userLastPasswordRequestStatus. A password longer
    // than its object is refused before anything is sent.
    Result userAccountPasswordChange(int slot, const std::string& password);
    Result userAccountPasswordSetEnabled(int slot, bool enabled);

    // Outcome of the last userAccountPasswordChange: NoRequest when nothing was changed or the
    // status could not be read, else the device's status, also values without an enumerator.
    UserManagement::PasswordSetStatus userLastPasswordRequestStatus() const { return m_lastPasswordRequestStatus; }

    // Scans of every user (token) slot, in slot order: the first free one, or the first whose
    // name is exactly the one given. Empty when none matches or the names cannot be read. A free
    // slot has an empty name, so an empty name matches no slot (and nothing is read).
    std::optional<int> findEmptyUserSlot();
    std::optional<int> findEmptyTokenSlot();
    std::optional<int> findUserName(std::string_view name);
    std::optional<int> findTokenName(std::string_view name);

    // Reads; empty for a free slot and for every failure alike.
    std::optional<UserManagement::UserAccount> userAccount(int slot);
    std::optional<UserManagement::SystemAccount> systemAccount(int n);
    // One user slot as read, for callers that must tell a free slot from a failed read.
    struct UserSlotRead {
        bool read = false; // false: the slot could not be read (and account is empty)
        std::optional<UserManagement::UserAccount> account; // empty for a free slot
    };
    UserSlotRead readUserSlot(int slot);
    // Empty for a free slot and for a failed read alike.
    std::optional<std::string> tokenName(int slot);
    // One token slot as read, for callers that must tell a free slot from a failed read.
    struct TokenSlotRead {
        bool read = false;               // false: the slot could not be read (and name is empty)
        std::optional<std::string> name; // empty for a free slot
    };
    TokenSlotRead readTokenSlot(int slot);
    // A default account ("Admin", "Technician", "Safety Expert") in its default slot, else
    // (and for any other name) the first slot holding exactly that name. The account returned
    // carries that name as its slot was read last: empty when another client changed the slot
    // between the scan and that read.
    std::optional<UserManagement::UserAccount> findAccountByName(std::string_view name);

    // The password of the user logged in on this link. Succeeds only when the device reports
    // Changed. A password longer than its object is refused before anything is sent.
    Result changeOwnPassword(const std::string& password);

    // Backups: the device's encrypted block (the whole backup-data object), made with the key
    // given; empty when the device did not report success. A key that does not fill its
    // object exactly (16 bytes) is refused before anything is sent.
    std::optional<std::vector<uint8_t>> backupUserAccount(int slot, std::span<const uint8_t> key);
    std::optional<std::vector<uint8_t>> backupSystemAccount(int n, std::span<const uint8_t> key);
    std::optional<std::vector<uint8_t>> backupToken(int slot, std::span<const uint8_t> key);
    std::optional<std::vector<uint8_t>> backupSecuritySettings(std::span<const uint8_t> key);
    // Restores succeed when the device reports Restored (2). A key that does not fill its
    // object exactly, and data longer than their object, are refused before anything is sent.
    Result restoreUserAccount(int slot, std::span<const uint8_t> key, std::span<const uint8_t> data);
    Result restoreSystemAccount(int n, std::span<const uint8_t> key, std::span<const uint8_t> data);
    Result restoreToken(int slot, std::span<const uint8_t> key, std::span<const uint8_t> data);
    Result restoreSecuritySettings(std::span<const uint8_t> key, std::span<const uint8_t> data);

    // Security settings: the ten settings objects and the anonymous system accounts.
    std::optional<UserManagement::SecuritySettings> readSecuritySettings();
    // Sends the parts one by one (anonymous accounts, then the ten settings objects) and stops
    // at the first the device refuses. The value holds a UserManagement::SecuritySettingsWriteReport
    // naming the parts written and the one refused, also on success.
    Result writeSecuritySettings(const UserManagement::SecuritySettings& settings);
    // Back to the device's defaults; fails unless the device reports that it did so.
    Result resetSecuritySettings();

    // Access settings of devices without secure user management, derived from the default
    // accounts and the anonymous system accounts. Reading creates missing default accounts,
    // gives them their fixed roles and repairs an inconsistent state on the device; every
    // such change is logged.
    std::optional<UserManagement::NonSecureSettings> readNonSecureSettings();
    // Changes what differs between the two records and the passwords given. The value holds a
    // Flags<UserManagement::NonSecureSettingsWriteErrors> naming the steps that failed, also
    // when none did.
    Result writeNonSecureSettings(const UserManagement::NonSecureSettings& oldSettings,
                                  const UserManagement::NonSecureSettings& newSettings);

private:
    // One object of a request and the value it carries: a 16-bit number (slot, function code,
    // trigger), a 32-bit mask, a text or a byte run.
    using FieldValue = std::variant<uint16_t, uint32_t, std::string_view, std::span<const uint8_t>>;
    // How much of its object a text or byte run must fill. The device pads a shorter operand
    // with zeros, which for a key or a secret would give it a (partly) zero credential.
    enum class Fill : uint8_t {
        UpToObject,  // anything up to the object's size (names, passwords, backup data)
        NotEmpty,    // one byte up to the object's size (token secrets)
        WholeObject, // exactly the object's size (backup keys)
    };
    struct Field {
        uint16_t id;
        FieldValue value;
        Fill fill = Fill::UpToObject;
    };

    // The objects of one request. The bytes of its credentials (passwords, secrets, keys) are
    // overwritten when it goes, so that no copy of them outlives the request in this manager.
    class RequestObjects {
    public:
        explicit RequestObjects(Vexa::NetworkObjectList objects);
        ~RequestObjects();
        RequestObjects(RequestObjects&& other) noexcept;
        RequestObjects(const RequestObjects&) = delete;
        RequestObjects& operator=(const RequestObjects&) = delete;
        RequestObjects& operator=(RequestObjects&&) = delete;

        operator const Vexa::NetworkObjectList&() const { return m_objects; }
        Vexa::NetworkObjectList& list() { return m_objects; }

    private:
        Vexa::NetworkObjectList m_objects;
    };

    Result read(const Vexa::NetworkObjectList& objects);
    Result write(const Vexa::NetworkObjectList& objects);

    // The objects of the fields, filled, in field order; empty when the map does not know one
    // of them or an operand does not fit its object as its Fill asks (logged with the id,
    // never the value).
    std::optional<RequestObjects> fill(const std::vector<Field>& fields, const char* operation) const;
    // Operands, then the target slot (when given), function code and trigger.
    static std::vector<Field> functionFields(Function code, std::optional<int> slot, std::vector<Field> operands = {});
    // Writes the fields in one request and reads the status of the request.
    Result runChangeRequest(const std::vector<Field>& fields, const char* operation);
    uint16_t readChangeStatus();
    std::optional<std::vector<std::string>> readNames(uint16_t (*nameId)(int32_t), int32_t slotCount);
    std::optional<int> scanNames(uint16_t (*nameId)(int32_t), int32_t slotCount, std::optional<std::string_view> name);
    std::optional<std::vector<uint8_t>> backup(Function code, std::optional<int> slot, std::span<const uint8_t> key,
                                               const char* operation);
    Result restore(Function code, std::optional<int> slot, std::span<const uint8_t> key,
                   std::span<const uint8_t> data, const char* operation);

    void ensureDefaultAccount(std::optional<UserManagement::UserAccount>& account, std::string_view name,
                              UserManagement::Roles roles);
    bool applyAnonymousRoles(uint32_t baseRoles);
    bool applyDefaultAccount(std::string_view name, bool enable, const std::optional<std::string>& password);

    std::shared_ptr<Vexa::TavoClient> m_client;
    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    UserManagement::PasswordSetStatus m_lastPasswordRequestStatus = UserManagement::PasswordSetStatus::NoRequest;
};

using UserManagerPtr = std::shared_ptr<UserManager>;
