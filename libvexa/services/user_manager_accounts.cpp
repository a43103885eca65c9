// Reading accounts and tokens, the own password, backup and restore.

#include "services/user_manager.h"

#include "services/user_object_values.h"

using namespace UserManagement;
using Vexa::NetworkObjectList;

// Gives only the account part of readUserSlot, so a failed read and a free slot both come back as
// nullopt; a caller that must tell them apart uses readUserSlot.
std::optional<UserAccount> UserManager::userAccount(int slot) { return readUserSlot(slot).account; }

// Reads the five objects of one user slot in a single request. A default-constructed result means
// the list could not be built or the read failed; a result whose first member is true means the
// device answered, and then an empty name marks a free slot with no account.
UserManager::UserSlotRead UserManager::readUserSlot(int slot)
{
    // The order of these ids is the order that the indices 0 to 4 below rely on: name, roles,
    // settings, auth status, tokens.
    const NetworkObjectList objects({ObjectId::userAccountName(slot), ObjectId::userAccountRoles(slot),
                                     ObjectId::userAccountSettings(slot), ObjectId::userAccountAuthStatus(slot),
                                     ObjectId::userAccountTokens(slot)},
                                    m_dataMap);
    // isValid is false when the data map lacks one of the ids; in that case nothing is sent to the
    // device.
    if (!objects.isValid() || !read(objects).ok())
        return {};

    UserAccount account;
    account.name = objects[0]->to<std::string>();
    if (account.name.empty())
        return {true, std::nullopt}; // a free slot
    account.slot = slot;
    // ObjectValue reads an object it cannot decode as 0, so a bad value gives empty roles rather
    // than a failed read.
    account.roles = Roles(ObjectValue::u32(objects[1]));
    account.settings = ObjectValue::u16(objects[2]);
    account.authStatus = ObjectValue::u16(objects[3]);
    account.tokens = ObjectValue::u32(objects[4]);
    return {true, std::move(account)};
}

// Unlike a user slot, a system account has no name object: the name comes from
// SystemAccount::slotName, and no auth status is read.
std::optional<SystemAccount> UserManager::systemAccount(int n)
{
    // There are eight system accounts; the ids of any other number belong to other objects.
    if (n < 0 || n >= SystemAccount::kCount)
        return std::nullopt;
    const NetworkObjectList objects(
        {ObjectId::systemAccountRoles(n), ObjectId::systemAccountSettings(n), ObjectId::systemAccountTokens(n)},
        m_dataMap);
    if (!objects.isValid() || !read(objects).ok())
        return std::nullopt;

    SystemAccount account;
    account.slot = n;
    account.name = SystemAccount::slotName(n);
    account.roles = Roles(ObjectValue::u32(objects[0]));
    account.settings = ObjectValue::u16(objects[1]);
    account.tokens = ObjectValue::u32(objects[2]);
    return account;
}

std::optional<std::string> UserManager::tokenName(int slot) { return readTokenSlot(slot).name; }

// Follows the same convention as readUserSlot with a single name object: a default result means
// the read failed, and an empty name means a free slot.
UserManager::TokenSlotRead UserManager::readTokenSlot(int slot)
{
    const NetworkObjectList objects({ObjectId::tokenName(slot)}, m_dataMap);
    if (!objects.isValid() || !read(objects).ok())
        return {};
    std::string name = objects.front()->to<std::string>();
    if (name.empty())
        return {true, std::nullopt}; // a free slot
    return {true, std::move(name)};
}

// Each default account is tried first in its fixed slot, which takes one read. If that slot holds
// another name, the search falls back to findUserName. A name that is not a default account goes
// straight to findUserName.
std::optional<UserAccount> UserManager::findAccountByName(std::string_view name)
{
    for (const DefaultAccount& account : {kAdminAccount, kTechnicianAccount, kSafetyExpertAccount}) {
        if (account.name != name)
            continue;
        auto found = userAccount(account.slot);
        if (found && found->name == name)
            return found;
        // A name matches at most one default account, so the loop ends after the first match
        // whether or not its slot held that name.
        break;
    }
    const auto slot = findUserName(name);
    if (!slot)
        return std::nullopt;
    // The slot is read again in a request of its own: another client may have renamed,
    // deleted or replaced the account in between. Whatever is there now must still carry the
    // name, or the caller would change another account.
    auto found = userAccount(*slot);
    if (!found || found->name != name)
        return std::nullopt;
    return found;
}

Result UserManager::changeOwnPassword(const std::string& password)
{
    // The new password and the trigger go out together in one write; a nullopt from fill means
    // nothing is sent.
    const auto objects = fill({{ObjectId::kOwnNewPassword, std::string_view(password)},
                               {ObjectId::kSetOwnPassword, uint16_t{1}}},
                              "changeOwnPassword");
    if (!objects || !write(*objects).ok())
        return Result::failure();
    const NetworkObjectList status({ObjectId::kOwnPasswordSetStatus}, m_dataMap);
    if (!status.isValid() || !read(status).ok())
        return Result::failure();
    // Only the Changed status counts as success. Any other status the device reports, even after a
    // write it accepted, gives failure.
    return ObjectValue::u16(status.front()) == static_cast<uint16_t>(PasswordSetStatus::Changed) ? Result::success()
                                                                                                 : Result::failure();
}

// Builds one function request with an optional target slot, the key, the function code and the
// execute trigger last. It writes that request, then reads the status and the backup data. The
// bytes are returned only when the status is StatusDone.
std::optional<std::vector<uint8_t>> UserManager::backup(Function code, std::optional<int> slot,
                                                        std::span<const uint8_t> key, const char* operation)
{
    std::vector<Field> fields;
    // The security settings functions pass no slot, so no target slot object is written for them.
    if (slot)
        fields.push_back({ObjectId::kTargetSlot, static_cast<uint16_t>(*slot)});
    fields.push_back({ObjectId::kBackupKey, key, Fill::WholeObject});
    fields.push_back({ObjectId::kFunctionCode, static_cast<uint16_t>(code)});
    fields.push_back({ObjectId::kExecuteFunction, uint16_t{1}});
    const auto objects = fill(fields, operation);
    // Both lists are checked before anything is written, so an id that the data map does not know
    // stops the backup with nothing sent.
    const NetworkObjectList result({ObjectId::kRequestStatus, ObjectId::kBackupData}, m_dataMap);
    if (!objects || !result.isValid())
        return std::nullopt;
    if (!write(*objects).ok() || !read(result).ok())
        return std::nullopt;
    // Any other status gives nullopt, and the data object is ignored even if it holds bytes.
    if (ObjectValue::u16(result[0]) != StatusDone)
        return std::nullopt;
    return result[1]->data();
}

// Mirrors backup with the data added to the request; only the status is read back.
Result UserManager::restore(Function code, std::optional<int> slot, std::span<const uint8_t> key,
                            std::span<const uint8_t> data, const char* operation)
{
    std::vector<Field> fields;
    if (slot)
        fields.push_back({ObjectId::kTargetSlot, static_cast<uint16_t>(*slot)});
    fields.push_back({ObjectId::kBackupKey, key, Fill::WholeObject});
    // The data is passed without Fill::WholeObject, unlike the key on the line above.
    fields.push_back({ObjectId::kBackupData, data});
    fields.push_back({ObjectId::kFunctionCode, static_cast<uint16_t>(code)});
    fields.push_back({ObjectId::kExecuteFunction, uint16_t{1}});
    const auto objects = fill(fields, operation);
    const NetworkObjectList status({ObjectId::kRequestStatus}, m_dataMap);
    if (!objects || !status.isValid())
        return Result::failure();
    if (!write(*objects).ok() || !read(status).ok())
        return Result::failure();
    // A restore reports Restored (2); Done (1) is what every other function reports.
    return ObjectValue::u16(status.front()) == StatusRestored ? Result::success() : Result::failure();
}

// Each wrapper passes its function code and its own name as the operation label for fill; the slot
// or number is passed on unchanged as the target slot.
std::optional<std::vector<uint8_t>> UserManager::backupUserAccount(int slot, std::span<const uint8_t> key)
{
    return backup(Function::BackupUserAccount, slot, key, "backupUserAccount");
}

std::optional<std::vector<uint8_t>> UserManager::backupSystemAccount(int n, std::span<const uint8_t> key)
{
    return backup(Function::BackupSystemAccount, n, key, "backupSystemAccount");
}

std::optional<std::vector<uint8_t>> UserManager::backupToken(int slot, std::span<const uint8_t> key)
{
    return backup(Function::BackupToken, slot, key, "backupToken");
}

std::optional<std::vector<uint8_t>> UserManager::backupSecuritySettings(std::span<const uint8_t> key)
{
    return backup(Function::BackupSecuritySettings, std::nullopt, key, "backupSecuritySettings");
}

Result UserManager::restoreUserAccount(int slot, std::span<const uint8_t> key, std::span<const uint8_t> data)
{
    return restore(Function::RestoreUserAccount, slot, key, data, "restoreUserAccount");
}

Result UserManager::restoreSystemAccount(int n, std::span<const uint8_t> key, std::span<const uint8_t> data)
{
    return restore(Function::RestoreSystemAccount, n, key, data, "restoreSystemAccount");
}

Result UserManager::restoreToken(int slot, std::span<const uint8_t> key, std::span<const uint8_t> data)
{
    return restore(Function::RestoreToken, slot, key, data, "restoreToken");
}

Result UserManager::restoreSecuritySettings(std::span<const uint8_t> key, std::span<const uint8_t> data)
{
    return restore(Function::RestoreSecuritySettings, std::nullopt, key, data, "restoreSecuritySettings");
}
