#pragma once

// The device side of the user database: eight user slots, eight system accounts, eight token
// slots, the security settings, the management function with its status objects, the
// logged-in user's own objects and the encrypted backups. attachTo defines the objects in an
// ObjectServer and hooks the two functions (management function 9825, own password 6204).
//
//   auto users = std::make_shared<Sim::UserDatabase>();
//   users->attachTo(rig.objectServer);
//   users->setUser(1, Sim::UserDatabase::User::named("Technician", 918).withPassword("secret"));
//
// Behaviour that the object tables leave open, as this simulated device shows it (the tests
// name these rules):
// - Every object is typed here from the device's object tables, with its size and role masks;
//   the management arguments are plain stored objects that the function reads when it runs,
//   so a trigger written last in a request sees the operands written before it.
// - Status 9827 of every function but the password change: 1 done, 2 restored (restores only),
//   4 invalid argument (slot out of range, a free slot where an account or token is needed, an
//   occupied slot for a create or add, an empty name, a name another slot holds, a password
//   switched on without a password for an enabled account: a disabled account being set up
//   may have password use switched on before its password is set), 5 refused (a backup that
//   does not decrypt with the key or holds another kind of record), 6 unknown function code.
//   A failed function changes nothing.
// - Password status (9826 for the change of a user account's password, 6205 for the own
//   password): 1 changed, 2 invalid (empty, or shorter than the minimum length in 6505),
//   3 reused (one of the last PasswordHistoryDepth passwords of the account, the current one
//   included), 4 no account (a free slot, or nobody logged in). A changed password is active
//   (authentication status bit 0).
// - New accounts are disabled, without password, roles or tokens. Deleting an account forgets
//   its password history with it. Removing a token takes its bit out of every account's token
//   mask.
// - Unlock clears settings bit 2 (locked); enable and two-factor set and clear bits 0 and 1.
// - The anonymous system accounts 4 to 7 are the anonymous access of the Modbus, USB,
//   Bluetooth and paired Bluetooth interfaces: what they allow (their roles while enabled,
//   nothing while disabled) is what the object server grants without a login. They start
//   enabled with the profile's anonymous roles.
// - Backups: a 512-byte block, AES-128/GCM under the 16 bytes of the key object: a random
//   12-byte nonce, the 484-byte record (kind byte, then the fields) encrypted, the 16-byte tag.
//   A user account's backup carries its password and password history. A restore writes the
//   record into the slot given.
// - Reset (33) puts the ten security settings and the anonymous accounts back to the device's
//   defaults (DefaultSettings, the profile's anonymous roles).
// - The logged-in user (setLoggedInSlot) is the user slot behind the own objects: 6070 roles,
//   6072 authentication status, 6073 password expiry; with nobody logged in they read 0, 0 and
//   0. Setting the own password applies the same rules as the management function.
// - Secret operands (password, own password, token secret, key) are wiped once the function
//   has run.
//
// Fault switches (setFaults), one row each:
// | Switch              | Error class             | What the client must do                         |
// |---------------------|-------------------------|-------------------------------------------------|
// | refusedFunctions    | device refusal          | report failure; the database stays as it was    |
// | passwordStatus      | device-specific status  | report failure, keep the status the device gave |
// | statusReadException | status lost (no answer) | report failure: the outcome is unknown          |
//
// One mutex guards the database; the hooks run with the object server's store locked and take
// it after reading their operands, and never call the server while holding it.

#include "sim/object_server.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sim {

class UserDatabase : public std::enable_shared_from_this<UserDatabase> {
public:
    static constexpr int UserSlots = 8;
    static constexpr int SystemAccounts = 8;
    static constexpr int TokenSlots = 8;
    static constexpr size_t PasswordHistoryDepth = 3;
    static constexpr size_t BackupSize = 512;
    static constexpr size_t KeySize = 16;
    static constexpr size_t TokenSecretSize = 40;

    // Status of a management function (object 9827).
    enum Status : uint16_t {
        Idle = 0,
        Done = 1,
        Restored = 2,
        InvalidArgument = 4,
        Refused = 5,
        UnknownFunction = 6,
    };
    // Status of a password change (objects 9826 and 6205).
    enum PasswordStatus : uint16_t {
        NoRequest = 0,
        Changed = 1,
        InvalidPassword = 2,
        ReusedPassword = 3,
        NoAccount = 4,
    };

    // Settings-word bits of an account.
    static constexpr uint16_t Enabled = 1;
    static constexpr uint16_t TwoFactor = 2;
    static constexpr uint16_t Locked = 4;
    static constexpr uint16_t PasswordActive = 1; // authentication status

    struct User {
        std::string name;
        uint16_t settings = 0;
        uint16_t authStatus = 0;
        uint32_t tokens = 0;
        uint32_t roles = 0;
        uint32_t passwordExpiry = 0xFFFFFFFF;
        std::optional<std::vector<uint8_t>> passwordDigest;
        std::vector<std::vector<uint8_t>> passwordHistory; // oldest first, the current one last

        static User named(std::string name, uint32_t roles, uint16_t settings = Enabled);
        // Sets the password (active, first in the history).
        User withPassword(const std::string& password) &&;
        bool hasPassword(const std::string& password) const;
    };

    struct SystemAccount {
        uint16_t settings = 0;
        uint32_t tokens = 0;
        uint32_t roles = 0;
        bool operator==(const SystemAccount&) const = default;
    };

    struct Token {
        std::string name;
        std::vector<uint8_t> secret; // 40 bytes
        bool operator==(const Token&) const = default;
    };

    // The ten security settings, by object id, as the device starts and resets them.
    static const std::map<uint16_t, uint32_t>& defaultSettings();

    struct Faults {
        std::map<uint16_t, uint16_t> refusedFunctions{}; // function code -> status answered instead
        std::optional<uint16_t> passwordStatus{};        // every password change answers this, changing nothing
        std::optional<uint8_t> statusReadException{};    // reads of 9826, 9827 and 6205 get this exception
    };

    // A management function as the device ran it.
    struct Request {
        uint16_t code;
        uint16_t slot;
        uint16_t status;
        bool operator==(const Request&) const = default;
    };

    // Defines the objects in the server, seeds the settings and anonymous accounts and hooks
    // the functions. The server keeps the database alive through its hooks.
    void attachTo(const std::shared_ptr<ObjectServer>& server);

    void setUser(int slot, User user);
    std::optional<User> user(int slot) const; // nothing for a free slot
    void setSystemAccount(int n, SystemAccount account);
    SystemAccount systemAccount(int n) const;
    void setToken(int slot, Token token);
    std::optional<Token> token(int slot) const; // nothing for a free slot
    void setLoggedInSlot(std::optional<int> slot);
    void setFaults(Faults faults);

    std::vector<Request> requests() const;
    uint64_t ownPasswordRequests() const;

private:
    struct Operands;
    struct Outcome;

    uint8_t runManagementFunction();
    uint8_t runSetOwnPassword();
    uint8_t statusReadHook() const;
    Outcome apply(uint16_t code, uint16_t slot, const Operands& operands);
    uint16_t changePassword(User& user, const std::string& password, uint16_t minimumLength) const;
    std::vector<uint8_t> seal(const std::vector<uint8_t>& record, const std::vector<uint8_t>& key) const;
    std::optional<std::vector<uint8_t>> open(const std::vector<uint8_t>& block, const std::vector<uint8_t>& key) const;
    std::vector<uint8_t> settingsRecord(const std::map<uint16_t, std::vector<uint8_t>>& settings) const;

    // Copies the database into the server's objects and its anonymous roles. Called without
    // the database's mutex.
    void publish();

    std::weak_ptr<ObjectServer> m_server;
    mutable std::mutex m_mutex;
    std::array<User, UserSlots> m_users{};
    std::array<SystemAccount, SystemAccounts> m_systemAccounts{};
    std::array<Token, TokenSlots> m_tokens{};
    std::array<SystemAccount, SystemAccounts> m_defaultSystemAccounts{};
    std::optional<int> m_loggedInSlot;
    Faults m_faults;
    std::vector<Request> m_requests;
    uint64_t m_ownPasswordRequests = 0;
};

} // namespace Sim
