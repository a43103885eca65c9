/*
 * Defines the QML element UserAccountsRig, which seeds and inspects a simulated user database
 * served by a SimulatedMonitor's object server. attach creates the database once, and until then
 * every setter does nothing and every getter returns its empty value. fillAccounts and fillTokens
 * put rows straight into the shell's list models. refuse collects function codes in m_refused and
 * republishes them all as the database's faults; clearRefusals empties both.
 */
#include "user_accounts_support.h"

#include "simulated_monitor.h"

#include "sim/secure_session_rig.h"
#include "sim/user_database.h"

#include "shell/models/account_list_model.h"
#include "shell/models/token_list_model.h"

#include <QCoreApplication>
#include <QtQml>

#include <vector>

namespace {

using Db = Sim::UserDatabase;

// Runs at QCoreApplication startup through the macro below, not from registerQuickTestTypes.
void registerUserAccountsTestTypes() { qmlRegisterType<UserAccountsRig>("Kivo.Test", 1, 0, "UserAccountsRig"); }

} // namespace

// Linked into the test program itself, so it registers without an entry in the shared list.
Q_COREAPP_STARTUP_FUNCTION(registerUserAccountsTestTypes)

UserAccountsRig::UserAccountsRig() = default;
UserAccountsRig::~UserAccountsRig() = default;

// Refused for anything other than a SimulatedMonitor, and when already attached, so the first
// database stays in place.
bool UserAccountsRig::attach(QObject* monitor)
{
    auto* simulated = qobject_cast<SimulatedMonitor*>(monitor);
    if (!simulated || m_users)
        return false;
    m_users = std::make_shared<Db>();
    m_users->attachTo(simulated->sessionRig().objectServer);
    return true;
}

void UserAccountsRig::setUser(int slot, const QString& name, int roles, const QString& password, bool enabled)
{
    if (!m_users)
        return;
    // roles is cast straight to 32 bits, so a negative value from JavaScript keeps its bits: -1
    // becomes 0xFFFFFFFF. An empty password leaves the user without a password.
    auto user = Db::User::named(name.toStdString(), static_cast<uint32_t>(roles), enabled ? Db::Enabled : uint16_t{0});
    m_users->setUser(slot, password.isEmpty() ? std::move(user) : std::move(user).withPassword(password.toStdString()));
}

void UserAccountsRig::setSystemAccount(int number, int roles)
{
    if (!m_users)
        return;
    // Read, change, write: only the roles are replaced, and the account's other fields stay as the
    // database held them.
    Db::SystemAccount account = m_users->systemAccount(number);
    account.roles = static_cast<uint32_t>(roles);
    m_users->setSystemAccount(number, account);
}

void UserAccountsRig::setToken(int slot, const QString& name)
{
    // Every token gets the same fixed secret of TokenSecretSize bytes, so only its name tells
    // seeded tokens apart.
    if (m_users)
        m_users->setToken(slot, Db::Token{name.toStdString(), std::vector<uint8_t>(Db::TokenSecretSize, 0x5a)});
}

QString UserAccountsRig::userName(int slot) const
{
    // std::nullopt both without a database and for a free slot, which gives "" here, -1 for roles
    // and false for enabled.
    const auto user = m_users ? m_users->user(slot) : std::nullopt;
    return user ? QString::fromStdString(user->name) : QString();
}

int UserAccountsRig::userRoles(int slot) const
{
    const auto user = m_users ? m_users->user(slot) : std::nullopt;
    return user ? static_cast<int>(user->roles) : -1;
}

bool UserAccountsRig::userEnabled(int slot) const
{
    const auto user = m_users ? m_users->user(slot) : std::nullopt;
    return user && (user->settings & Db::Enabled) != 0;
}

int UserAccountsRig::systemAccountRoles(int number) const
{
    return m_users ? static_cast<int>(m_users->systemAccount(number).roles) : -1;
}

QString UserAccountsRig::tokenName(int slot) const
{
    const auto token = m_users ? m_users->token(slot) : std::nullopt;
    return token ? QString::fromStdString(token->name) : QString();
}

bool UserAccountsRig::fillAccounts(QObject* model, const QVariantList& accounts) const
{
    auto* list = qobject_cast<AccountListModel*>(model);
    if (!list)
        return false;
    for (const QVariant& entry : accounts) {
        const QVariantMap fields = entry.toMap();
        const auto name = fields.value(QStringLiteral("name")).toString().toStdString();
        const auto slot = static_cast<int32_t>(fields.value(QStringLiteral("slot")).toInt());
        // A row without "enabled" counts as enabled.
        const auto settings = fields.value(QStringLiteral("enabled"), true).toBool() ? UserManagement::UserAccount::kEnabled : 0u;
        const UserManagement::Roles roles(static_cast<uint32_t>(fields.value(QStringLiteral("roles")).toInt()));
        // A row without "isUserAccount" is added as a system account.
        if (fields.value(QStringLiteral("isUserAccount")).toBool()) {
            UserManagement::UserAccount account;
            account.slot = slot;
            account.name = name;
            account.settings = settings;
            account.roles = roles;
            list->addUserAccount(account);
        } else {
            UserManagement::SystemAccount account;
            account.slot = slot;
            account.name = name;
            account.settings = settings;
            account.roles = roles;
            list->addSystemAccount(account);
        }
    }
    return true;
}

bool UserAccountsRig::fillTokens(QObject* model, const QVariantList& tokens) const
{
    auto* list = qobject_cast<TokenListModel*>(model);
    if (!list)
        return false;
    for (const QVariant& token : tokens) {
        const QVariantMap fields = token.toMap();
        list->addToken(fields.value(QStringLiteral("name")).toString(),
                       static_cast<uint32_t>(fields.value(QStringLiteral("slot")).toInt()));
    }
    return true;
}

void UserAccountsRig::refuse(int functionCode)
{
    if (!m_users)
        return;
    // Each refusal answers with InvalidArgument, and the whole map is sent each time, so earlier
    // refusals stay in force.
    m_refused[static_cast<uint16_t>(functionCode)] = Db::InvalidArgument;
    m_users->setFaults({.refusedFunctions = m_refused});
}

void UserAccountsRig::clearRefusals()
{
    // The local map is emptied too; otherwise the next refuse would bring the old refusals back.
    m_refused.clear();
    if (m_users)
        m_users->setFaults({});
}
