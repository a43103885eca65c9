// Users, tokens and system accounts: each function runs one operation of a UserManager made
// for the call over the session's object-access client, and drops it before returning.

#include "capi/vexa.h"

#include "capi/c_entry.h"
#include "capi/session_state.h"
#include "services/user_manager.h"

#include <botan/mem_ops.h>

#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;

namespace {

// Returned by every slot lookup here when nothing is found or the index does not fit below it, and
// given to guarded as those functions' fallback.
constexpr uint16_t NoSlot = VEXA_NO_SLOT;

// Ties the status byte written by vexa_setUserPassword to the header constants, so hosts compare
// it with VEXA_PASSWORD_* directly.
static_assert(VEXA_PASSWORD_CHANGED == static_cast<int>(UserManagement::PasswordSetStatus::Changed));
static_assert(VEXA_PASSWORD_INVALID == static_cast<int>(UserManagement::PasswordSetStatus::InvalidPassword));
static_assert(VEXA_PASSWORD_REUSED == static_cast<int>(UserManagement::PasswordSetStatus::ReusedPassword));

// A host's text (a pointer and a length) as the manager takes it; a password's copy is
// overwritten when it goes.
class HostText {
public:
    // A null pointer with length 0 gives an empty, usable text; null with a nonzero length gives
    // an unusable one and no bytes are read. The length alone sets the size, so embedded zero
    // bytes are kept.
    HostText(const char* bytes, uint16_t length)
        : m_usable(bytes != nullptr || length == 0)
        , m_text(m_usable && length != 0 ? std::string(bytes, length) : std::string())
    {
    }
    // Scrubs names as well as passwords and token secrets, on every exit from the calling scope,
    // including an exception unwinding through it.
    ~HostText() { Botan::secure_scrub_memory(m_text.data(), m_text.size()); }
    // Copying is deleted so the bytes live in one HostText only.
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;

    bool usable() const { return m_usable; }
    const std::string& text() const { return m_text; }

private:
    // False only for a null pointer with nonzero length; every caller checks it before using
    // text().
    bool m_usable;
    std::string m_text;
};

// A user manager for one call over the slot's session, in its direct form; none for a bad or
// empty slot.
std::unique_ptr<UserManager> managerFor(uint32_t slot)
{
    const Vexa::Capi::Session* session = SessionState::process().session(slot);
    if (!session)
        return nullptr;
    // Built fresh over the master's tavo client and data map; as a unique_ptr it ends with the
    // call, along with any state it keeps, such as the last password status.
    return std::make_unique<UserManager>(session->master->tavoClient(), session->master->dataMap());
}

// A change function: 1 when the device reported the change as done.
template <typename Operation>
uint8_t change(uint32_t slot, Operation&& operation)
{
    // An empty slot returns 0 without running the operation; otherwise the result's ok() alone
    // decides.
    const auto manager = managerFor(slot);
    return manager && operation(*manager).ok() ? 1 : 0;
}

// Reads one user account and reduces it with answer; an empty slot or a failed read gives 0, the
// same value the getters give for a false flag or an empty mask.
template <typename Answer>
Answer userAnswer(uint32_t slot, uint16_t userSlot, Answer (*answer)(const UserManagement::UserAccount&))
{
    const auto manager = managerFor(slot);
    if (!manager)
        return 0;
    const auto account = manager->userAccount(userSlot);
    return account ? answer(*account) : 0;
}

// The same shape as userAnswer, for system accounts.
template <typename Answer>
Answer systemAnswer(uint32_t slot, uint16_t account, Answer (*answer)(const UserManagement::SystemAccount&))
{
    const auto manager = managerFor(slot);
    if (!manager)
        return 0;
    const auto record = manager->systemAccount(account);
    return record ? answer(*record) : 0;
}

// Example: a found 3 gives 3; nullopt, a negative index or one at or above NoSlot gives NoSlot, so
// a real slot never equals the not-found marker.
uint16_t slotOrNone(const std::optional<int>& found)
{
    return found && *found >= 0 && *found < NoSlot ? static_cast<uint16_t>(*found) : NoSlot;
}

// An unusable name or an empty session slot gives NoSlot without searching.
template <typename Find>
uint16_t findByName(uint32_t slot, const char* name, uint16_t nameLen, Find&& find)
{
    const HostText text(name, nameLen);
    const auto manager = managerFor(slot);
    if (!manager || !text.usable())
        return NoSlot;
    return slotOrNone(find(*manager, text.text()));
}

// Bits pass unchanged into Roles, so the host's VEXA_ROLE_* values are the bits the manager
// receives.
UserManagement::Roles rolesOf(uint32_t mask)
{
    return UserManagement::Roles(mask);
}

} // namespace

extern "C" {

// The name is copied before the manager exists and scrubbed when the lambda returns; an unusable
// name returns 0 without touching the session.
uint8_t vexa_createUser(uint32_t slot, uint16_t userSlot, const char* name, uint16_t nameLen)
{
    return guarded("vexa_createUser", uint8_t{0}, [&]() -> uint8_t {
        const HostText text(name, nameLen);
        if (!text.usable())
            return 0;
        return change(slot, [&](UserManager& m) { return m.userAccountCreate(userSlot, text.text()); });
    });
}

// Like every change function here, this returns 0 for an empty session slot without contacting the
// device.
uint8_t vexa_deleteUser(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_deleteUser", uint8_t{0},
                   [&] { return change(slot, [&](UserManager& m) { return m.userAccountDelete(userSlot); }); });
}

uint8_t vexa_renameUser(uint32_t slot, uint16_t userSlot, const char* name, uint16_t nameLen)
{
    return guarded("vexa_renameUser", uint8_t{0}, [&]() -> uint8_t {
        const HostText text(name, nameLen);
        if (!text.usable())
            return 0;
        return change(slot, [&](UserManager& m) { return m.userAccountRename(userSlot, text.text()); });
    });
}

// enabled is passed as given, so the same call both enables and disables.
uint8_t vexa_setUserEnabled(uint32_t slot, uint16_t userSlot, bool enabled)
{
    return guarded("vexa_setUserEnabled", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.userAccountSetEnabled(userSlot, enabled); });
    });
}

uint8_t vexa_userUnlock(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_userUnlock", uint8_t{0},
                   [&] { return change(slot, [&](UserManager& m) { return m.userAccountUnlock(userSlot); }); });
}

uint8_t vexa_enableUser2FA(uint32_t slot, uint16_t userSlot, bool enabled)
{
    return guarded("vexa_enableUser2FA", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.userAccountSet2FAEnabled(userSlot, enabled); });
    });
}

uint8_t vexa_enableUserPassword(uint32_t slot, uint16_t userSlot, bool enabled)
{
    return guarded("vexa_enableUserPassword", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.userAccountPasswordSetEnabled(userSlot, enabled); });
    });
}

// Returns 1 only when the change was done; status may be null, otherwise it receives the low byte
// of the manager's last password status, comparable with VEXA_PASSWORD_*.
uint8_t vexa_setUserPassword(uint32_t slot, uint16_t userSlot, const char* password, uint16_t passwordLen,
                             uint8_t* status)
{
    return guarded("vexa_setUserPassword", uint8_t{0}, [&]() -> uint8_t {
        const HostText text(password, passwordLen);
        const auto manager = managerFor(slot);
        if (!manager || !text.usable())
            return 0;
        const bool changed = manager->userAccountPasswordChange(userSlot, text.text()).ok();
        // Written whatever the outcome: the device's verdict on the password.
        if (status != nullptr)
            *status = static_cast<uint8_t>(static_cast<uint16_t>(manager->userLastPasswordRequestStatus()) & 0xFF);
        return changed ? 1 : 0;
    });
}

// roles is a VEXA_ROLE_* mask handed over by rolesOf.
uint8_t vexa_setUserRoles(uint32_t slot, uint16_t userSlot, uint32_t roles)
{
    return guarded("vexa_setUserRoles", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.userAccountChangeRoles(userSlot, rolesOf(roles)); });
    });
}

// tokens is cast to int, so a mask with the top bit set reaches the manager as a negative number;
// 0x80000000 becomes INT_MIN under C++20's modular conversion.
uint8_t vexa_changeUserToken(uint32_t slot, uint16_t userSlot, uint32_t tokens)
{
    return guarded("vexa_changeUserToken", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) {
            return m.userAccountChangeTokens(userSlot, static_cast<int>(tokens));
        });
    });
}

// The secret also goes through a HostText so its copy is scrubbed; the span views that copy and is
// used only inside the lambda. secretLen is uint8_t, so a secret has at most 255 bytes.
uint8_t vexa_addToken(uint32_t slot, uint16_t tokenSlot, const char* name, uint16_t nameLen, const uint8_t* secret,
                      uint8_t secretLen)
{
    return guarded("vexa_addToken", uint8_t{0}, [&]() -> uint8_t {
        const HostText text(name, nameLen);
        const HostText secretCopy(reinterpret_cast<const char*>(secret), secretLen);
        if (!text.usable() || !secretCopy.usable())
            return 0;
        const auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(secretCopy.text().data()),
                                                    secretCopy.text().size());
        return change(slot, [&](UserManager& m) { return m.tokenAdd(tokenSlot, text.text(), bytes); });
    });
}

uint8_t vexa_removeToken(uint32_t slot, uint16_t tokenSlot)
{
    return guarded("vexa_removeToken", uint8_t{0},
                   [&] { return change(slot, [&](UserManager& m) { return m.tokenRemove(tokenSlot); }); });
}

// System-account changes take an account number instead of a user slot and otherwise follow the
// user changes above.
uint8_t vexa_sysAccountSetEnabled(uint32_t slot, uint16_t account, bool enabled)
{
    return guarded("vexa_sysAccountSetEnabled", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.systemAccountSetEnabled(account, enabled); });
    });
}

uint8_t vexa_sysAccountSet2FAEnabled(uint32_t slot, uint16_t account, bool enabled)
{
    return guarded("vexa_sysAccountSet2FAEnabled", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.systemAccountSet2FAEnabled(account, enabled); });
    });
}

uint8_t vexa_sysAccountSetRoles(uint32_t slot, uint16_t account, uint32_t roles)
{
    return guarded("vexa_sysAccountSetRoles", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) { return m.systemAccountChangeRoles(account, rolesOf(roles)); });
    });
}

uint8_t vexa_sysAccountSetTokens(uint32_t slot, uint16_t account, uint32_t tokens)
{
    return guarded("vexa_sysAccountSetTokens", uint8_t{0}, [&] {
        return change(slot, [&](UserManager& m) {
            return m.systemAccountChangeTokens(account, static_cast<int>(tokens));
        });
    });
}

// Each getter reads the whole account through a new manager and reduces it to one flag or mask.
uint8_t vexa_getUserEnabled(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_getUserEnabled", uint8_t{0}, [&] {
        return userAnswer<uint8_t>(slot, userSlot, [](const UserManagement::UserAccount& a) -> uint8_t {
            return a.isEnabled() ? 1 : 0;
        });
    });
}

uint8_t vexa_getUser2FA(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_getUser2FA", uint8_t{0}, [&] {
        return userAnswer<uint8_t>(slot, userSlot, [](const UserManagement::UserAccount& a) -> uint8_t {
            return a.requiresTwoFactor() ? 1 : 0;
        });
    });
}

uint8_t vexa_getUserLocked(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_getUserLocked", uint8_t{0}, [&] {
        return userAnswer<uint8_t>(slot, userSlot, [](const UserManagement::UserAccount& a) -> uint8_t {
            return a.isLocked() ? 1 : 0;
        });
    });
}

uint32_t vexa_getUserRoles(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_getUserRoles", uint32_t{0}, [&] {
        return userAnswer<uint32_t>(slot, userSlot,
                                    [](const UserManagement::UserAccount& a) { return a.roles.toInt(); });
    });
}

uint32_t vexa_getUserTokens(uint32_t slot, uint16_t userSlot)
{
    return guarded("vexa_getUserTokens", uint32_t{0}, [&] {
        return userAnswer<uint32_t>(slot, userSlot, [](const UserManagement::UserAccount& a) { return a.tokens; });
    });
}

// *nameLen is output only and receives the byte count; the name is copied without a terminator, so
// dst must hold VEXA_USER_NAME_MAX bytes. A free slot, a failed read or an empty session slot
// returns 0.
uint8_t vexa_getUserName(uint32_t slot, uint16_t userSlot, char* dst, size_t* nameLen)
{
    return guarded("vexa_getUserName", uint8_t{0}, [&]() -> uint8_t {
        const auto manager = managerFor(slot);
        if (!manager || dst == nullptr || nameLen == nullptr)
            return 0;
        const auto account = manager->userAccount(userSlot);
        // The name object holds at most VEXA_USER_NAME_MAX bytes; a longer answer is no name.
        if (!account || account->isFree() || account->name.size() > VEXA_USER_NAME_MAX)
            return 0;
        std::memcpy(dst, account->name.data(), account->name.size());
        *nameLen = account->name.size();
        return 1;
    });
}

// The system-account getters follow the same pattern through systemAnswer.
uint8_t vexa_sysAccountGet2FAEnabled(uint32_t slot, uint16_t account)
{
    return guarded("vexa_sysAccountGet2FAEnabled", uint8_t{0}, [&] {
        return systemAnswer<uint8_t>(slot, account, [](const UserManagement::SystemAccount& a) -> uint8_t {
            return a.requiresTwoFactor() ? 1 : 0;
        });
    });
}

uint32_t vexa_sysAccountGetRoles(uint32_t slot, uint16_t account)
{
    return guarded("vexa_sysAccountGetRoles", uint32_t{0}, [&] {
        return systemAnswer<uint32_t>(slot, account,
                                      [](const UserManagement::SystemAccount& a) { return a.roles.toInt(); });
    });
}

uint32_t vexa_sysAccountGetTokens(uint32_t slot, uint16_t account)
{
    return guarded("vexa_sysAccountGetTokens", uint32_t{0}, [&] {
        return systemAnswer<uint32_t>(slot, account, [](const UserManagement::SystemAccount& a) { return a.tokens; });
    });
}

// NoSlot when the session slot is empty or the manager finds no free user slot.
uint16_t vexa_findEmpyUserSlot(uint32_t slot)
{
    return guarded("vexa_findEmpyUserSlot", NoSlot, [&]() -> uint16_t {
        const auto manager = managerFor(slot);
        return manager ? slotOrNone(manager->findEmptyUserSlot()) : NoSlot;
    });
}

uint16_t vexa_findEmptyTokenSlot(uint32_t slot)
{
    return guarded("vexa_findEmptyTokenSlot", NoSlot, [&]() -> uint16_t {
        const auto manager = managerFor(slot);
        return manager ? slotOrNone(manager->findEmptyTokenSlot()) : NoSlot;
    });
}

// NoSlot for no match, an empty session slot or a null name with nonzero length.
uint16_t vexa_findUserSlot(uint32_t slot, const char* name, uint16_t nameLen)
{
    return guarded("vexa_findUserSlot", NoSlot, [&] {
        return findByName(slot, name, nameLen, [](UserManager& m, const std::string& n) { return m.findUserName(n); });
    });
}

uint16_t vexa_findTokenSlot(uint32_t slot, const char* name, uint16_t nameLen)
{
    return guarded("vexa_findTokenSlot", NoSlot, [&] {
        return findByName(slot, name, nameLen, [](UserManager& m, const std::string& n) { return m.findTokenName(n); });
    });
}

} // extern "C"
