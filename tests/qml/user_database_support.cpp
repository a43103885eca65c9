/*
 * Defines UserDatabaseRig, a test element that seeds and reads a simulated user database and also
 * reaches the monitor's object server directly. attach keeps the server and attaches a fresh
 * database to it. The user methods work on the database, while the setting methods read, write and
 * refuse raw objects on the server. Roles travel as doubles through roleMask, because a 32-bit
 * mask exceeds JavaScript's signed bit results. refuseFunction keeps m_refused and republishes it
 * as faults; requests lists the function calls the database has answered.
 */
#include "user_database_support.h"

#include "simulated_monitor.h"

#include "shell/models/account_list_model.h"
#include "shell/models/token_list_model.h"
#include "sim/object_server.h"
#include "sim/object_wire.h"
#include "sim/secure_session_rig.h"
#include "sim/user_database.h"
#include "support/totp.h"

#include <QQmlEngine>

#include <string>
#include <vector>

namespace {

using UserDb = Sim::UserDatabase;

// JavaScript's bit operators give signed numbers; the device's masks are unsigned 32 bits.
uint32_t roleMask(double roles) { return static_cast<uint32_t>(static_cast<int64_t>(roles)); }

// A valid number lies from 0 up to, but not including, UserDb::SystemAccounts.
bool isSystemAccountNumber(int number) { return number >= 0 && number < UserDb::SystemAccounts; }

// Object ids must fit the 16-bit ids of the object server.
bool isObjectId(int objectId) { return objectId >= 0 && objectId <= 0xFFFF; }

} // namespace

UserDatabaseRig::UserDatabaseRig() = default;
UserDatabaseRig::~UserDatabaseRig() = default;

bool UserDatabaseRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || m_users)
        return false;
    // The server pointer is kept separately because the setting methods use it without going
    // through the database.
    m_server = monitor->sessionRig().objectServer;
    m_users = std::make_shared<UserDb>();
    m_users->attachTo(m_server);
    return true;
}

int UserDatabaseRig::userSlots() const { return UserDb::UserSlots; }

void UserDatabaseRig::setUser(int slot, const QString& name, double roles, const QString& password, bool enabled)
{
    if (!m_users)
        return;
    auto user = UserDb::User::named(name.toStdString(), roleMask(roles), enabled ? UserDb::Enabled : uint16_t{0});
    m_users->setUser(slot, password.isEmpty() ? std::move(user) : std::move(user).withPassword(password.toStdString()));
}

// Roles and tokens are returned as doubles, which hold every 32-bit value, where a JavaScript int
// would turn the top bit negative.
QVariantMap UserDatabaseRig::user(int slot) const
{
    const auto account = m_users ? m_users->user(slot) : std::nullopt;
    if (!account)
        return {{QStringLiteral("exists"), false}};
    return {{QStringLiteral("exists"), true},
            {QStringLiteral("name"), QString::fromStdString(account->name)},
            {QStringLiteral("roles"), static_cast<double>(account->roles)},
            {QStringLiteral("tokens"), static_cast<double>(account->tokens)},
            {QStringLiteral("enabled"), (account->settings & UserDb::Enabled) != 0},
            {QStringLiteral("twoFactor"), (account->settings & UserDb::TwoFactor) != 0},
            {QStringLiteral("passwordActive"), (account->authStatus & UserDb::PasswordActive) != 0}};
}

bool UserDatabaseRig::userHasPassword(int slot, const QString& password) const
{
    const auto account = m_users ? m_users->user(slot) : std::nullopt;
    return account && account->hasPassword(password.toStdString());
}

// Only the Enabled bit changes; the account's other settings bits are kept.
bool UserDatabaseRig::setSystemAccount(int number, bool enabled, double roles)
{
    if (!m_users || !isSystemAccountNumber(number))
        return false;
    auto account = m_users->systemAccount(number);
    account.settings = enabled ? static_cast<uint16_t>(account.settings | UserDb::Enabled)
                               : static_cast<uint16_t>(account.settings & ~UserDb::Enabled);
    account.roles = roleMask(roles);
    m_users->setSystemAccount(number, account);
    return true;
}

double UserDatabaseRig::systemAccountRoles(int number) const
{
    if (!m_users || !isSystemAccountNumber(number))
        return -1;
    return m_users->systemAccount(number).roles;
}

bool UserDatabaseRig::systemAccountEnabled(int number) const
{
    return m_users && isSystemAccountNumber(number) && (m_users->systemAccount(number).settings & UserDb::Enabled) != 0;
}

void UserDatabaseRig::setToken(int slot, const QString& name)
{
    if (m_users)
        m_users->setToken(slot, UserDb::Token{name.toStdString(), std::vector<uint8_t>(UserDb::TokenSecretSize, 0x5a)});
}

QString UserDatabaseRig::tokenName(int slot) const
{
    const auto token = m_users ? m_users->token(slot) : std::nullopt;
    return token ? QString::fromStdString(token->name) : QString();
}

// A negative time gives -1 without a lookup; otherwise the code is computed from the token's
// secret and the given time by totpCode.
int UserDatabaseRig::tokenCode(int slot, qint64 time) const
{
    const auto token = m_users && time >= 0 ? m_users->token(slot) : std::nullopt;
    return token ? static_cast<int>(TestSupport::totpCode(token->secret, static_cast<uint64_t>(time))) : -1;
}

// Reads 2- or 4-byte objects as little-endian: bytes {0x34, 0x12} give 0x1234, which is 4660.
// Other sizes and missing objects give -1.
double UserDatabaseRig::settingValue(int objectId) const
{
    if (!m_server || !isObjectId(objectId))
        return -1;
    const auto bytes = m_server->value(static_cast<uint16_t>(objectId));
    if (!bytes || (bytes->size() != 2 && bytes->size() != 4))
        return -1;
    uint32_t value = 0;
    for (size_t i = bytes->size(); i-- > 0;)
        value = (value << 8) | (*bytes)[i];
    return value;
}

// Writes value in the object's current size, low byte first: 300 into 2 bytes gives {0x2C, 0x01}.
// For 70000, 0x11170, a 1 remains after two bytes, so false is returned and nothing is written.
bool UserDatabaseRig::setSettingValue(int objectId, double value)
{
    if (!m_server || !isObjectId(objectId) || value < 0)
        return false;
    const auto id = static_cast<uint16_t>(objectId);
    const auto current = m_server->value(id);
    if (!current)
        return false;
    std::vector<uint8_t> bytes(current->size());
    auto remaining = static_cast<uint64_t>(value);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(remaining & 0xFF);
        remaining >>= 8;
    }
    return remaining == 0 && m_server->setValue(id, std::move(bytes));
}

// refuse false installs a check that always passes rather than removing the check, so writes
// succeed again.
bool UserDatabaseRig::refuseWrites(int objectId, bool refuse)
{
    if (!m_server || !isObjectId(objectId))
        return false;
    m_server->setWriteCheck(static_cast<uint16_t>(objectId), [refuse](uint16_t, const std::vector<uint8_t>&) -> uint8_t {
        return refuse ? Sim::ObjectWire::AccessDenied : Sim::ObjectWire::NoError;
    });
    return true;
}

bool UserDatabaseRig::refuseReads(int objectId, bool refuse)
{
    if (!m_server || !isObjectId(objectId))
        return false;
    // Reads take the same switch: AccessDenied while refused, NoError otherwise.
    m_server->setReadHook(static_cast<uint16_t>(objectId), [refuse](uint16_t) -> uint8_t {
        return refuse ? Sim::ObjectWire::AccessDenied : Sim::ObjectWire::NoError;
    });
    return true;
}

// status 0 removes that function's refusal; any other value is the status its calls answer. The
// whole map is republished each time.
void UserDatabaseRig::refuseFunction(int code, int status)
{
    if (!m_users)
        return;
    const auto function = static_cast<uint16_t>(code);
    if (status != 0)
        m_refused[function] = static_cast<uint16_t>(status);
    else
        m_refused.erase(function);
    m_users->setFaults({.refusedFunctions = m_refused});
}

void UserDatabaseRig::clearRefusals()
{
    m_refused.clear();
    if (m_users)
        m_users->setFaults({});
}

// One entry per request in the order the database records them, with its function code, slot and
// answered status.
QVariantList UserDatabaseRig::requests() const
{
    QVariantList out;
    if (!m_users)
        return out;
    for (const auto& request : m_users->requests())
        out.append(QVariantMap{{QStringLiteral("code"), request.code},
                               {QStringLiteral("slot"), request.slot},
                               {QStringLiteral("status"), request.status}});
    return out;
}

bool UserDatabaseRig::fillTokens(QObject* tokenListModel, const QVariantList& tokens) const
{
    auto* list = qobject_cast<TokenListModel*>(tokenListModel);
    if (!list)
        return false;
    for (const QVariant& token : tokens) {
        const QVariantMap fields = token.toMap();
        // The slot is read with toUInt here, whereas UserAccountsRig casts toInt.
        list->addToken(fields.value(QStringLiteral("name")).toString(), fields.value(QStringLiteral("slot")).toUInt());
    }
    return true;
}

bool UserDatabaseRig::fillAccounts(QObject* accountListModel, const QVariantList& accounts) const
{
    auto* list = qobject_cast<AccountListModel*>(accountListModel);
    if (!list)
        return false;
    for (const QVariant& entry : accounts) {
        const QVariantMap fields = entry.toMap();
        const auto name = fields.value(QStringLiteral("name")).toString().toStdString();
        const auto slot = static_cast<int32_t>(fields.value(QStringLiteral("slot")).toInt());
        const auto settings = fields.value(QStringLiteral("enabled"), true).toBool() ? UserManagement::UserAccount::kEnabled : 0u;
        const UserManagement::Roles roles(roleMask(fields.value(QStringLiteral("roles")).toDouble()));
        // A generic lambda that fills either account type the same way; the account is taken and
        // returned by value.
        const auto filled = [&](auto account) {
            account.slot = slot;
            account.name = name;
            account.settings = settings;
            account.roles = roles;
            return account;
        };
        if (fields.value(QStringLiteral("isUserAccount")).toBool())
            list->addUserAccount(filled(UserManagement::UserAccount{}));
        else
            list->addSystemAccount(filled(UserManagement::SystemAccount{}));
    }
    return true;
}

// Called by registerQuickTestTypes, unlike UserAccountsRig, which registers at startup.
void registerUserDatabaseTestTypes() { qmlRegisterType<UserDatabaseRig>("Kivo.Test", 1, 0, "UserDatabaseRig"); }
