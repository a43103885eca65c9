/*
 * Simulates the device's user database: user slots, system accounts and tokens, their management
 * functions and sealed backups, all mirrored into an ObjectServer. attachTo defines the objects,
 * seeds default settings and system accounts, installs the function and read hooks, and publishes.
 * A management run reads its arguments from the argument objects, applies one function code under
 * m_mutex, then writes status, backup and settings objects back and clears the secret arguments.
 * Every change ends in publish, which copies the state into object values and the server's
 * anonymous roles. Server calls are made outside m_mutex.
 */
#include "user_database.h"

#include "little_endian.h"
#include "login_server.h"

#include <botan/aead.h>
#include <botan/auto_rng.h>

#include <algorithm>

namespace Sim {

namespace {

using namespace RoleBits;

// Object ids, typed from the device's object tables.
constexpr uint16_t EnableBle = 6000;
constexpr uint16_t LockControls = 6001;
constexpr uint16_t OwnRoles = 6070;
constexpr uint16_t OwnAuthStatus = 6072;
constexpr uint16_t OwnPasswordExpiry = 6073;
constexpr uint16_t OwnNewPassword = 6075;
constexpr uint16_t SetOwnPassword = 6204;
constexpr uint16_t OwnPasswordStatus = 6205;
constexpr uint16_t AuthRetryTimeFrame = 6500;
constexpr uint16_t AuthRetryCount = 6502;
constexpr uint16_t MinimumPasswordLength = 6505;
constexpr uint16_t SessionTimeout = 6636;
constexpr uint16_t PairingTimeout = 6638;
constexpr uint16_t AuditLevelUncritical = 6640;
constexpr uint16_t AuditLevelRelevant = 6641;
constexpr uint16_t AuditLevelCritical = 6642;
constexpr uint16_t TokenNameArg = 9600;
constexpr uint16_t UserNameArg = 9621;
constexpr uint16_t TokenSecretArg = 9662;
constexpr uint16_t PasswordArg = 9682;
constexpr uint16_t TokenMaskArg = 9811;
constexpr uint16_t RoleMaskArg = 9813;
constexpr uint16_t TargetSlot = 9815;
constexpr uint16_t KeyArg = 9816;
constexpr uint16_t FunctionCode = 9824;
constexpr uint16_t Execute = 9825;
constexpr uint16_t PasswordStatusObject = 9826;
constexpr uint16_t RequestStatus = 9827;
constexpr uint16_t BackupData = 9828;

// Object ids are laid out by stride: userId(2, 41) is 7800 + 98 + 41 = 7939, systemId(5, 3) is
// 7528 and tokenId(1) is 6721.
constexpr uint16_t userId(int slot, int offset) { return static_cast<uint16_t>(7800 + 49 * slot + offset); }
constexpr uint16_t systemId(int n, int offset) { return static_cast<uint16_t>(7500 + 5 * n + offset); }
constexpr uint16_t tokenId(int slot) { return static_cast<uint16_t>(6700 + 21 * slot); }

constexpr size_t StoredUserNameSize = 82;
constexpr size_t TokenNameSize = 42;
constexpr size_t NonceSize = 12;
constexpr size_t TagSize = 16;
// A backup block is nonce, ciphertext and 16-byte tag, so the plain record is padded to BackupSize
// minus 28 bytes.
constexpr size_t RecordSize = UserDatabase::BackupSize - NonceSize - TagSize;

// The security settings with their sizes, in the order a backup keeps them.
const std::vector<std::pair<uint16_t, uint16_t>> SettingObjects{
    {EnableBle, 2},      {LockControls, 2},   {AuthRetryTimeFrame, 4},   {AuthRetryCount, 2},
    {MinimumPasswordLength, 2}, {SessionTimeout, 4}, {PairingTimeout, 4}, {AuditLevelUncritical, 2},
    {AuditLevelRelevant, 2}, {AuditLevelCritical, 2},
};

// Anonymous system account -> interface.
const std::vector<std::pair<int, Interface>> AnonymousAccounts{
    {4, Interface::Modbus}, {5, Interface::Usb}, {6, Interface::Bluetooth}, {7, Interface::BluetoothPaired}};

// The first byte of every record; a restore refuses a record whose kind does not match the
// function code.
enum RecordKind : uint8_t { UserRecord = 1, SystemRecord = 2, TokenRecord = 3, SettingsRecord = 4 };

// Cuts longer text and zero-fills shorter text: "ab" at size 4 gives 61 62 00 00.
std::vector<uint8_t> padded(const std::string& text, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    std::copy_n(text.begin(), std::min(text.size(), size), bytes.begin());
    return bytes;
}

// Text of an object: its bytes without the trailing NUL bytes.
std::string text(const std::vector<uint8_t>& bytes)
{
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// Appends fields to a record and takes them out again.
class RecordWriter {
public:
    // Writes the low size bytes of value, least significant first.
    void put(uint64_t value, size_t size)
    {
        const auto b = toLittleEndian(value, size);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    void put(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    std::vector<uint8_t> bytes;
};

class RecordReader {
public:
    explicit RecordReader(const std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    // Reading past the end yields zero bytes instead of failing, so a short record decodes as zero
    // fields. The reader holds a reference, so the vector must outlive it.
    std::vector<uint8_t> take(size_t size)
    {
        std::vector<uint8_t> out(size, 0);
        for (size_t i = 0; i < size && m_at < m_bytes.size(); ++i)
            out[i] = m_bytes[m_at++];
        return out;
    }
    uint64_t get(size_t size) { return fromLittleEndian(take(size)); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

} // namespace

// What the function reads from its argument objects.
struct UserDatabase::Operands {
    std::string tokenName;
    std::string userName;
    std::vector<uint8_t> secret;
    std::string password;
    uint32_t tokenMask = 0;
    uint32_t roleMask = 0;
    std::vector<uint8_t> key;
    std::vector<uint8_t> data;
    uint16_t minimumPasswordLength = 0;
    std::map<uint16_t, std::vector<uint8_t>> settings;
};

// What the function leaves behind besides the database.
struct UserDatabase::Outcome {
    std::optional<uint16_t> status;
    std::optional<uint16_t> passwordStatus;
    std::optional<std::vector<uint8_t>> backup;
    std::map<uint16_t, std::vector<uint8_t>> settings; // settings objects to write
};

// Every field not given keeps its default, so the user has no password.
UserDatabase::User UserDatabase::User::named(std::string name, uint32_t roles, uint16_t settings)
{
    User user;
    user.name = std::move(name);
    user.roles = roles;
    user.settings = settings;
    return user;
}

// Rvalue-qualified so that it chains on a temporary from named; the history starts with this
// digest, so the first password already counts as reused.
UserDatabase::User UserDatabase::User::withPassword(const std::string& password) &&
{
    passwordDigest = Sim::passwordDigest(password);
    passwordHistory = {*passwordDigest};
    authStatus |= PasswordActive;
    return std::move(*this);
}

// False whenever no password is set.
bool UserDatabase::User::hasPassword(const std::string& password) const
{
    return passwordDigest && *passwordDigest == Sim::passwordDigest(password);
}

const std::map<uint16_t, uint32_t>& UserDatabase::defaultSettings()
{
    static const std::map<uint16_t, uint32_t> defaults{
        {EnableBle, 1},        {LockControls, 0},   {AuthRetryTimeFrame, 300}, {AuthRetryCount, 5},
        {MinimumPasswordLength, 8}, {SessionTimeout, 900}, {PairingTimeout, 120}, {AuditLevelUncritical, 50},
        {AuditLevelRelevant, 75}, {AuditLevelCritical, 90},
    };
    return defaults;
}

// Objects must be defined before the defaults are written, because each default is encoded at the
// defined object's size. The hooks use shared_from_this, so the database must already be owned by
// a shared_ptr when this runs.
void UserDatabase::attachTo(const std::shared_ptr<ObjectServer>& server)
{
    m_server = server;
    const uint32_t admin = SecurityAdmin;
    const uint32_t M46 = Operator | Technician | Manufacturer | SecurityAdmin;
    const uint32_t M48 = SecurityUser | SecurityAdmin;

    std::vector<ObjectDefinition> objects{
        {EnableBle, 2, M46, admin},         {LockControls, 2, M46, admin},
        {OwnRoles, 4, SecurityUser, 0},     {OwnAuthStatus, 2, SecurityUser, 0},
        {OwnPasswordExpiry, 4, SecurityUser, 0}, {OwnNewPassword, 258, 0, SecurityUser},
        {SetOwnPassword, 2, SecurityUser, SecurityUser, true}, {OwnPasswordStatus, 2, SecurityUser, 0},
        {AuthRetryTimeFrame, 4, admin, admin}, {AuthRetryCount, 2, admin, admin},
        {MinimumPasswordLength, 2, M48, admin}, {SessionTimeout, 4, M48, admin},
        {PairingTimeout, 4, admin, admin},  {AuditLevelUncritical, 2, admin, admin},
        {AuditLevelRelevant, 2, admin, admin}, {AuditLevelCritical, 2, admin, admin},
        {TokenNameArg, 42, admin, admin},   {UserNameArg, 82, admin, admin},
        {TokenSecretArg, 40, 0, admin},     {PasswordArg, 258, 0, admin},
        {TokenMaskArg, 4, admin, admin},    {RoleMaskArg, 4, admin, admin},
        {TargetSlot, 2, admin, admin},      {KeyArg, 16, 0, admin},
        {FunctionCode, 2, admin, admin},    {Execute, 2, admin, admin, true},
        {PasswordStatusObject, 2, admin, 0}, {RequestStatus, 2, admin, 0},
        {BackupData, 512, admin, admin},
    };
    // Token, system account and user objects are added per slot using the stride functions above,
    // all readable but with no write mask.
    for (int slot = 0; slot < TokenSlots; ++slot)
        objects.push_back({tokenId(slot), 42, admin, 0});
    for (int n = 0; n < SystemAccounts; ++n) {
        objects.push_back({systemId(n, 0), 2, admin, 0});
        objects.push_back({systemId(n, 1), 4, admin, 0});
        objects.push_back({systemId(n, 3), 4, admin, 0});
    }
    for (int slot = 0; slot < UserSlots; ++slot) {
        objects.push_back({userId(slot, 0), 82, admin, 0});
        objects.push_back({userId(slot, 41), 2, admin, 0});
        objects.push_back({userId(slot, 42), 2, admin, 0});
        objects.push_back({userId(slot, 45), 4, admin, 0});
        objects.push_back({userId(slot, 47), 4, admin, 0});
    }
    for (const auto& object : objects)
        server->define(object);
    for (const auto& [id, value] : defaultSettings())
        server->setValue(id, toLittleEndian(value, server->value(id)->size()));

    {
        std::lock_guard lock(m_mutex);
        for (const auto& [n, interface] : AnonymousAccounts) {
            // A system account whose interface has no entry in the profile gets roles 0 but is
            // still enabled.
            const auto roles = server->profile().anonymousRoles.find(interface);
            m_defaultSystemAccounts[static_cast<size_t>(n)] =
                SystemAccount{Enabled, 0, roles == server->profile().anonymousRoles.end() ? 0u : roles->second};
        }
        // The defaults are kept apart, so function 33 can restore the anonymous accounts later.
        m_systemAccounts = m_defaultSystemAccounts;
    }

    // The server owns its hooks; they hold the database, never the other way round.
    server->setFunctionAction(Execute, [database = shared_from_this()] { return database->runManagementFunction(); });
    server->setFunctionAction(SetOwnPassword, [database = shared_from_this()] { return database->runSetOwnPassword(); });
    for (const uint16_t id : {PasswordStatusObject, RequestStatus, OwnPasswordStatus})
        server->setReadHook(id, [database = shared_from_this()](uint16_t) { return database->statusReadHook(); });
    publish();
}

// at() throws for a slot out of range. publish runs after the lock is released; it takes m_mutex
// itself, and std::mutex is not recursive.
void UserDatabase::setUser(int slot, User user)
{
    {
        std::lock_guard lock(m_mutex);
        m_users.at(static_cast<size_t>(slot)) = std::move(user);
    }
    publish();
}

std::optional<UserDatabase::User> UserDatabase::user(int slot) const
{
    std::lock_guard lock(m_mutex);
    const User& user = m_users.at(static_cast<size_t>(slot));
    // An empty name marks a free slot, so a free slot reads as nothing.
    return user.name.empty() ? std::nullopt : std::optional<User>(user);
}

void UserDatabase::setSystemAccount(int n, SystemAccount account)
{
    {
        std::lock_guard lock(m_mutex);
        m_systemAccounts.at(static_cast<size_t>(n)) = account;
    }
    publish();
}

UserDatabase::SystemAccount UserDatabase::systemAccount(int n) const
{
    std::lock_guard lock(m_mutex);
    return m_systemAccounts.at(static_cast<size_t>(n));
}

void UserDatabase::setToken(int slot, Token token)
{
    {
        std::lock_guard lock(m_mutex);
        m_tokens.at(static_cast<size_t>(slot)) = std::move(token);
    }
    publish();
}

std::optional<UserDatabase::Token> UserDatabase::token(int slot) const
{
    std::lock_guard lock(m_mutex);
    const Token& token = m_tokens.at(static_cast<size_t>(slot));
    return token.name.empty() ? std::nullopt : std::optional<Token>(token);
}

void UserDatabase::setLoggedInSlot(std::optional<int> slot)
{
    {
        std::lock_guard lock(m_mutex);
        m_loggedInSlot = slot;
    }
    publish();
}

void UserDatabase::setFaults(Faults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

std::vector<UserDatabase::Request> UserDatabase::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

uint64_t UserDatabase::ownPasswordRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_ownPasswordRequests;
}

// Serves the three status objects; 0 unless a fault sets the exception code.
uint8_t UserDatabase::statusReadHook() const
{
    std::lock_guard lock(m_mutex);
    return m_faults.statusReadException.value_or(0);
}

// All arguments are read before the lock is taken; a missing object reads as empty, which gives
// zero numbers and empty text. The function always returns 0, so its result is reported only
// through the status objects.
uint8_t UserDatabase::runManagementFunction()
{
    const auto server = m_server.lock();
    if (!server)
        return 0;
    auto value = [&](uint16_t id) { return server->value(id).value_or(std::vector<uint8_t>{}); };
    Operands operands;
    operands.tokenName = text(value(TokenNameArg));
    operands.userName = text(value(UserNameArg));
    operands.secret = value(TokenSecretArg);
    operands.password = text(value(PasswordArg));
    operands.tokenMask = static_cast<uint32_t>(fromLittleEndian(value(TokenMaskArg)));
    operands.roleMask = static_cast<uint32_t>(fromLittleEndian(value(RoleMaskArg)));
    operands.key = value(KeyArg);
    operands.data = value(BackupData);
    operands.minimumPasswordLength = static_cast<uint16_t>(fromLittleEndian(value(MinimumPasswordLength)));
    for (const auto& [id, size] : SettingObjects)
        operands.settings[id] = value(id);
    const auto code = static_cast<uint16_t>(fromLittleEndian(value(FunctionCode)));
    const auto slot = static_cast<uint16_t>(fromLittleEndian(value(TargetSlot)));

    Outcome outcome;
    {
        std::lock_guard lock(m_mutex);
        // A refused function never reaches apply; its forced status goes to the password status
        // for code 22 and to the request status otherwise.
        const auto refusal = m_faults.refusedFunctions.find(code);
        if (refusal != m_faults.refusedFunctions.end()) {
            (code == 22 ? outcome.passwordStatus : outcome.status) = refusal->second;
        } else if (code == 22 && m_faults.passwordStatus) {
            outcome.passwordStatus = *m_faults.passwordStatus;
        } else {
            outcome = apply(code, slot, operands);
        }
        // The log keeps the request status, or the password status when only that was set, or 0.
        m_requests.push_back({code, slot, outcome.status.value_or(outcome.passwordStatus.value_or(0))});
    }

    if (outcome.status)
        server->setValue(RequestStatus, toLittleEndian(*outcome.status, 2));
    if (outcome.passwordStatus)
        server->setValue(PasswordStatusObject, toLittleEndian(*outcome.passwordStatus, 2));
    if (outcome.backup)
        server->setValue(BackupData, *outcome.backup);
    for (const auto& [id, bytes] : outcome.settings)
        server->setValue(id, bytes);
    // Password, token secret and key arguments are zeroed after every run, whatever the outcome,
    // so they do not stay readable in their objects.
    for (const auto& [id, size] : std::vector<std::pair<uint16_t, size_t>>{{PasswordArg, 258}, {TokenSecretArg, 40}, {KeyArg, 16}})
        server->setValue(id, std::vector<uint8_t>(size, 0));
    publish();
    return 0;
}

// The status is NoAccount unless a fault forces one or a logged-in slot holds a user; the counter
// rises on every call, faults included.
uint8_t UserDatabase::runSetOwnPassword()
{
    const auto server = m_server.lock();
    if (!server)
        return 0;
    const std::string password = text(server->value(OwnNewPassword).value_or(std::vector<uint8_t>{}));
    const auto minimumLength = static_cast<uint16_t>(fromLittleEndian(server->value(MinimumPasswordLength).value_or(std::vector<uint8_t>{})));
    uint16_t status = NoAccount;
    {
        std::lock_guard lock(m_mutex);
        ++m_ownPasswordRequests;
        if (m_faults.passwordStatus)
            status = *m_faults.passwordStatus;
        else if (m_loggedInSlot && !m_users.at(static_cast<size_t>(*m_loggedInSlot)).name.empty())
            status = changePassword(m_users.at(static_cast<size_t>(*m_loggedInSlot)), password, minimumLength);
    }
    server->setValue(OwnPasswordStatus, toLittleEndian(status, 2));
    server->setValue(OwnNewPassword, std::vector<uint8_t>(258, 0));
    publish();
    return 0;
}

uint16_t UserDatabase::changePassword(User& user, const std::string& password, uint16_t minimumLength) const
{
    // An empty password is refused even with a minimum of 0; with a minimum of 8, a 7-character
    // password gives InvalidPassword.
    if (password.empty() || password.size() < minimumLength)
        return InvalidPassword;
    const auto digest = passwordDigest(password);
    // Digests are compared, so any earlier password still in the history is refused.
    if (std::find(user.passwordHistory.begin(), user.passwordHistory.end(), digest) != user.passwordHistory.end())
        return ReusedPassword;
    user.passwordDigest = digest;
    user.passwordHistory.push_back(digest);
    // The history keeps at most PasswordHistoryDepth digests and drops the oldest first.
    if (user.passwordHistory.size() > PasswordHistoryDepth)
        user.passwordHistory.erase(user.passwordHistory.begin());
    user.authStatus |= PasswordActive;
    return Changed;
}

// Called with m_mutex held, so it reads and changes the slots directly and must not call publish.
// A slot out of range leaves its pointer null.
UserDatabase::Outcome UserDatabase::apply(uint16_t code, uint16_t slot, const Operands& op)
{
    Outcome out;
    auto done = [&](uint16_t status = Done) {
        out.status = status;
        return out;
    };
    const bool userSlotOk = slot < UserSlots;
    const bool systemOk = slot < SystemAccounts;
    const bool tokenSlotOk = slot < TokenSlots;
    User* user = userSlotOk ? &m_users[slot] : nullptr;
    SystemAccount* system = systemOk ? &m_systemAccounts[slot] : nullptr;
    Token* token = tokenSlotOk ? &m_tokens[slot] : nullptr;
    const bool userExists = user && !user->name.empty();
    const bool tokenExists = token && !token->name.empty();
    // The slot being changed is skipped, so renaming a user to its own name passes.
    auto nameTaken = [&](const std::string& name) {
        for (int other = 0; other < UserSlots; ++other)
            if (other != slot && m_users[static_cast<size_t>(other)].name == name)
                return true;
        return false;
    };
    auto setBit = [](uint16_t& word, uint16_t bit, bool on) {
        word = static_cast<uint16_t>(on ? (word | bit) : (word & ~bit));
    };

    switch (code) {
    case 1: // token add
        if (!token || tokenExists || op.tokenName.empty())
            return done(InvalidArgument);
        *token = Token{op.tokenName, op.secret};
        return done();
    case 2: // token remove
        if (!tokenExists)
            return done(InvalidArgument);
        *token = Token{};
        // A removed token's bit is cleared in every user and system account mask, so no account
        // refers to the freed slot.
        for (User& u : m_users)
            u.tokens &= ~(1u << slot);
        for (SystemAccount& s : m_systemAccounts)
            s.tokens &= ~(1u << slot);
        return done();
    case 3: // token rename
        if (!tokenExists || op.tokenName.empty())
            return done(InvalidArgument);
        token->name = op.tokenName;
        return done();
    case 4: // token replace
        if (!tokenExists)
            return done(InvalidArgument);
        token->secret = op.secret;
        return done();
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        // For system accounts only the range is checked; there is no occupancy check.
        if (!system)
            return done(InvalidArgument);
        if (code == 5 || code == 6)
            setBit(system->settings, Enabled, code == 5);
        else if (code == 7)
            setBit(system->settings, Locked, false);
        else if (code == 8 || code == 9)
            setBit(system->settings, TwoFactor, code == 8);
        else if (code == 10)
            system->roles = op.roleMask;
        else
            system->tokens = op.tokenMask;
        return done();
    case 12: // user create
        // The slot is reset completely; the new user has only a name, with no roles, settings or
        // password.
        if (!user || userExists || op.userName.empty() || nameTaken(op.userName))
            return done(InvalidArgument);
        *user = User{};
        user->name = op.userName;
        return done();
    case 13: // user delete
        if (!userExists)
            return done(InvalidArgument);
        *user = User{};
        // Deleting the logged-in user also logs it out, so the own-account objects publish zeros.
        if (m_loggedInSlot == slot)
            m_loggedInSlot.reset();
        return done();
    case 14: // user rename
        if (!userExists || op.userName.empty() || nameTaken(op.userName))
            return done(InvalidArgument);
        user->name = op.userName;
        return done();
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
        if (!userExists)
            return done(InvalidArgument);
        if (code == 15 || code == 16)
            setBit(user->settings, Enabled, code == 15);
        else if (code == 17)
            setBit(user->settings, Locked, false);
        else if (code == 18 || code == 19)
            setBit(user->settings, TwoFactor, code == 18);
        else if (code == 20)
            user->roles = op.roleMask;
        else if (code == 21)
            user->tokens = op.tokenMask;
        else if (code == 23 && !user->passwordDigest && (user->settings & Enabled) != 0)
            return done(InvalidArgument); // a disabled account being set up may get its password later
        else
            setBit(user->authStatus, PasswordActive, code == 23);
        return done();
    case 22:
        // Code 22 reports only through the password status; the request status is left unset.
        out.passwordStatus = userExists ? changePassword(*user, op.password, op.minimumPasswordLength) : uint16_t{NoAccount};
        return out;
    case 25: { // backups
        if (!userExists)
            return done(InvalidArgument);
        // User record: kind, 82-byte name, settings, auth status, tokens, roles, expiry, digest
        // flag, 32-byte digest (zeros if none), history count, then 32 bytes per digest; 133 bytes
        // plus 32 per history entry.
        RecordWriter record;
        record.put(UserRecord, 1);
        record.put(padded(user->name, StoredUserNameSize));
        record.put(user->settings, 2);
        record.put(user->authStatus, 2);
        record.put(user->tokens, 4);
        record.put(user->roles, 4);
        record.put(user->passwordExpiry, 4);
        record.put(user->passwordDigest ? 1 : 0, 1);
        record.put(user->passwordDigest.value_or(std::vector<uint8_t>(32, 0)));
        record.put(user->passwordHistory.size(), 1);
        for (const auto& digest : user->passwordHistory)
            record.put(digest);
        out.backup = seal(record.bytes, op.key);
        return done();
    }
    case 26: {
        if (!system)
            return done(InvalidArgument);
        // System record: kind, settings 2, tokens 4, roles 4, 11 bytes in all.
        RecordWriter record;
        record.put(SystemRecord, 1);
        record.put(system->settings, 2);
        record.put(system->tokens, 4);
        record.put(system->roles, 4);
        out.backup = seal(record.bytes, op.key);
        return done();
    }
    case 27: {
        if (!tokenExists)
            return done(InvalidArgument);
        RecordWriter record;
        record.put(TokenRecord, 1);
        record.put(padded(token->name, TokenNameSize));
        // The secret length is stored in one byte ahead of the secret.
        record.put(token->secret.size(), 1);
        record.put(token->secret);
        out.backup = seal(record.bytes, op.key);
        return done();
    }
    case 28:
        // Settings come from the values read out of the objects before the lock, not from
        // defaultSettings.
        out.backup = seal(settingsRecord(op.settings), op.key);
        return done();
    case 29:
    case 30:
    case 31:
    case 32: {
        // The target slot only needs to be in range; an occupant is replaced. A settings restore
        // (32) has no slot.
        if ((code == 29 && !user) || (code == 30 && !system) || (code == 31 && !token))
            return done(InvalidArgument);
        const auto record = open(op.data, op.key);
        const uint8_t kinds[] = {UserRecord, SystemRecord, TokenRecord, SettingsRecord};
        // A wrong size, a wrong key and an altered block all give Refused, as does a record of
        // another kind. An opened record always has RecordSize bytes, so at(0) exists.
        if (!record || record->at(0) != kinds[code - 29])
            return done(Refused);
        RecordReader in(*record);
        // Skips the kind byte already checked.
        in.get(1);
        if (code == 29) {
            User restored;
            restored.name = text(in.take(StoredUserNameSize));
            restored.settings = static_cast<uint16_t>(in.get(2));
            restored.authStatus = static_cast<uint16_t>(in.get(2));
            restored.tokens = static_cast<uint32_t>(in.get(4));
            restored.roles = static_cast<uint32_t>(in.get(4));
            restored.passwordExpiry = static_cast<uint32_t>(in.get(4));
            const bool hasDigest = in.get(1) != 0;
            const auto digest = in.take(32);
            if (hasDigest)
                restored.passwordDigest = digest;
            // The stored count is clamped to PasswordHistoryDepth, so a larger count reads no
            // further digests.
            const auto history = std::min<uint64_t>(in.get(1), PasswordHistoryDepth);
            for (uint64_t i = 0; i < history; ++i)
                restored.passwordHistory.push_back(in.take(32));
            // The name is checked only after the whole record is parsed, so a refused restore
            // leaves the slot unchanged.
            if (restored.name.empty() || nameTaken(restored.name))
                return done(InvalidArgument);
            *user = std::move(restored);
        } else if (code == 30) {
            system->settings = static_cast<uint16_t>(in.get(2));
            system->tokens = static_cast<uint32_t>(in.get(4));
            system->roles = static_cast<uint32_t>(in.get(4));
        } else if (code == 31) {
            Token restored;
            restored.name = text(in.take(TokenNameSize));
            restored.secret = in.take(in.get(1));
            *token = std::move(restored);
        } else {
            // Restored settings reach the objects through the outcome, while the anonymous
            // accounts are changed here directly.
            for (const auto& [id, size] : SettingObjects)
                out.settings[id] = in.take(size);
            for (const auto& [n, interface] : AnonymousAccounts) {
                SystemAccount& account = m_systemAccounts[static_cast<size_t>(n)];
                account.settings = static_cast<uint16_t>(in.get(2));
                account.tokens = static_cast<uint32_t>(in.get(4));
                account.roles = static_cast<uint32_t>(in.get(4));
            }
        }
        return done(Restored);
    }
    // Resets only the settings and the anonymous system accounts; users, tokens and the other
    // system accounts are left as they are.
    case 33:
        for (const auto& [id, size] : SettingObjects)
            out.settings[id] = toLittleEndian(defaultSettings().at(id), size);
        for (const auto& [n, interface] : AnonymousAccounts)
            m_systemAccounts[static_cast<size_t>(n)] = m_defaultSystemAccounts[static_cast<size_t>(n)];
        return done();
    default:
        return done(UnknownFunction);
    }
}

// A missing setting is written as zeros and one of another size is resized to its width. Layout:
// kind, 26 setting bytes, then 10 bytes for each anonymous account, 67 bytes in all.
std::vector<uint8_t> UserDatabase::settingsRecord(const std::map<uint16_t, std::vector<uint8_t>>& settings) const
{
    RecordWriter record;
    record.put(SettingsRecord, 1);
    for (const auto& [id, size] : SettingObjects) {
        auto bytes = settings.count(id) ? settings.at(id) : std::vector<uint8_t>{};
        bytes.resize(size, 0);
        record.put(bytes);
    }
    for (const auto& [n, interface] : AnonymousAccounts) {
        const SystemAccount& account = m_systemAccounts[static_cast<size_t>(n)];
        record.put(account.settings, 2);
        record.put(account.tokens, 4);
        record.put(account.roles, 4);
    }
    return record.bytes;
}

// The record is zero-padded to RecordSize and sealed under a fresh random 12-byte nonce, so two
// backups of the same record differ. finish appends the 16-byte tag, so nonce, ciphertext and tag
// fill BackupSize exactly.
std::vector<uint8_t> UserDatabase::seal(const std::vector<uint8_t>& record, const std::vector<uint8_t>& key) const
{
    std::vector<uint8_t> plain = record;
    plain.resize(RecordSize, 0);
    Botan::AutoSeeded_RNG rng;
    const auto nonce = rng.random_vec(NonceSize);
    auto cipher = Botan::AEAD_Mode::create_or_throw("AES-128/GCM", Botan::ENCRYPTION);
    cipher->set_key(key.data(), key.size());
    cipher->start(nonce.data(), nonce.size());
    Botan::secure_vector<uint8_t> buffer(plain.begin(), plain.end());
    cipher->finish(buffer);
    std::vector<uint8_t> block(BackupSize, 0);
    std::copy(nonce.begin(), nonce.end(), block.begin());
    std::copy(buffer.begin(), buffer.end(), block.begin() + NonceSize);
    return block;
}

std::optional<std::vector<uint8_t>> UserDatabase::open(const std::vector<uint8_t>& block,
                                                       const std::vector<uint8_t>& key) const
{
    // Any block not exactly BackupSize bytes is rejected before decryption.
    if (block.size() != BackupSize)
        return std::nullopt;
    auto cipher = Botan::AEAD_Mode::create_or_throw("AES-128/GCM", Botan::DECRYPTION);
    cipher->set_key(key.data(), key.size());
    // The nonce is the first 12 bytes; finish checks the trailing tag and strips it, leaving the
    // RecordSize plaintext.
    cipher->start(block.data(), NonceSize);
    Botan::secure_vector<uint8_t> buffer(block.begin() + NonceSize, block.end());
    try {
        cipher->finish(buffer);
    } catch (const Botan::Exception&) {
        return std::nullopt; // wrong key or altered block
    }
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

// Builds every value while holding the lock and writes them only after it is released. Empty user
// slots publish zeros for all fields, and the own-account objects are zero when nobody, or a freed
// slot, is logged in.
void UserDatabase::publish()
{
    const auto server = m_server.lock();
    if (!server)
        return;
    std::map<uint16_t, std::vector<uint8_t>> values;
    std::map<Interface, uint32_t> anonymous;
    {
        std::lock_guard lock(m_mutex);
        for (int slot = 0; slot < UserSlots; ++slot) {
            const User& user = m_users[static_cast<size_t>(slot)];
            values[userId(slot, 0)] = padded(user.name, StoredUserNameSize);
            values[userId(slot, 41)] = toLittleEndian(user.name.empty() ? 0 : user.settings, 2);
            values[userId(slot, 42)] = toLittleEndian(user.name.empty() ? 0 : user.authStatus, 2);
            values[userId(slot, 45)] = toLittleEndian(user.name.empty() ? 0 : user.tokens, 4);
            values[userId(slot, 47)] = toLittleEndian(user.name.empty() ? 0 : user.roles, 4);
        }
        for (int n = 0; n < SystemAccounts; ++n) {
            const SystemAccount& account = m_systemAccounts[static_cast<size_t>(n)];
            values[systemId(n, 0)] = toLittleEndian(account.settings, 2);
            values[systemId(n, 1)] = toLittleEndian(account.tokens, 4);
            values[systemId(n, 3)] = toLittleEndian(account.roles, 4);
        }
        for (int slot = 0; slot < TokenSlots; ++slot)
            values[tokenId(slot)] = padded(m_tokens[static_cast<size_t>(slot)].name, TokenNameSize);
        const User* own = m_loggedInSlot ? &m_users.at(static_cast<size_t>(*m_loggedInSlot)) : nullptr;
        if (own && own->name.empty())
            own = nullptr;
        values[OwnRoles] = toLittleEndian(own ? own->roles : 0, 4);
        values[OwnAuthStatus] = toLittleEndian(own ? own->authStatus : 0, 2);
        values[OwnPasswordExpiry] = toLittleEndian(own ? own->passwordExpiry : 0, 4);
        for (const auto& [n, interface] : AnonymousAccounts) {
            const SystemAccount& account = m_systemAccounts[static_cast<size_t>(n)];
            // A disabled anonymous account publishes roles 0 while keeping its stored roles.
            anonymous[interface] = (account.settings & Enabled) != 0 ? account.roles : 0;
        }
    }
    for (const auto& [id, bytes] : values)
        server->setValue(id, bytes);
    for (const auto& [interface, roles] : anonymous)
        server->setAnonymousRoles(interface, roles);
}

} // namespace Sim
