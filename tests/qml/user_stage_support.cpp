/*
 * Implements the UserStageRig QML element: it gives the user-management stage tests a simulated
 * user database on a simulated monitor, lets them seed it, and reads it back as QVariant maps and
 * lists for QML. attachUserDatabase has to run first, because each method that reads or changes
 * the database checks m_users and does nothing, or returns an empty or false result, until it is
 * set. setMinimumPasswordLength and fillTokenList work on the monitor's object server and the
 * given model directly, so they need no attached database.
 */
#include "user_stage_support.h"

#include "simulated_monitor.h"

#include "shell/models/token_list_model.h"
#include "services/user_management.h"
#include "sim/object_server.h"
#include "sim/secure_session_rig.h"
#include "sim/user_database.h"

#include <QQmlEngine>

#include <string>

UserStageRig::UserStageRig() = default;
UserStageRig::~UserStageRig() = default;

bool UserStageRig::attachUserDatabase(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // Refused for any object that is not a SimulatedMonitor, and for a second call, so one rig
    // only ever holds one database.
    if (!monitor || m_users)
        return false;
    m_users = std::make_shared<Sim::UserDatabase>();
    m_users->attachTo(monitor->sessionRig().objectServer);
    return true;
}

int UserStageRig::userSlots() const { return Sim::UserDatabase::UserSlots; }

bool UserStageRig::setMinimumPasswordLength(QObject* simulatedMonitor, int length)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // The setting is two bytes wide, so lengths outside 0..65535 are refused rather than
    // truncated.
    if (!monitor || length < 0 || length > 0xFFFF)
        return false;
    const auto value = static_cast<uint16_t>(length);
    // Stored low byte first: a length of 12 becomes {0x0C, 0x00}, and 300 (0x012C) becomes {0x2C,
    // 0x01}.
    return monitor->objectServer().setValue(UserManagement::ObjectId::kMinimumPasswordLength,
                                            {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
}

void UserStageRig::setUser(int slot, const QString& name, int roles)
{
    // Negative roles wrap in the cast, so -1 becomes the mask 0xFFFFFFFF.
    if (m_users)
        m_users->setUser(slot, Sim::UserDatabase::User::named(name.toStdString(), static_cast<uint32_t>(roles)));
}

void UserStageRig::setToken(int slot, const QString& name)
{
    if (m_users)
        m_users->setToken(slot, {name.toStdString(), std::vector<uint8_t>(Sim::UserDatabase::TokenSecretSize, 0x5A)});
}

QVariantMap UserStageRig::user(int slot) const
{
    // A missing database and a free slot both give { exists: false }.
    const auto account = m_users ? m_users->user(slot) : std::nullopt;
    if (!account)
        return {{QStringLiteral("exists"), false}};
    using Db = Sim::UserDatabase;
    return {{QStringLiteral("exists"), true},
            {QStringLiteral("name"), QString::fromStdString(account->name)},
            {QStringLiteral("roles"), static_cast<int>(account->roles)},
            {QStringLiteral("tokens"), static_cast<int>(account->tokens)},
            {QStringLiteral("enabled"), (account->settings & Db::Enabled) != 0},
            {QStringLiteral("twoFactor"), (account->settings & Db::TwoFactor) != 0},
            {QStringLiteral("passwordActive"), (account->authStatus & Db::PasswordActive) != 0}};
}

bool UserStageRig::userHasPassword(int slot, const QString& password) const
{
    const auto account = m_users ? m_users->user(slot) : std::nullopt;
    return account && account->hasPassword(password.toStdString());
}

QString UserStageRig::tokenName(int slot) const
{
    const auto token = m_users ? m_users->token(slot) : std::nullopt;
    return token ? QString::fromStdString(token->name) : QString();
}

void UserStageRig::refuseFunction(int code, int status)
{
    if (!m_users)
        return;
    // A fresh Faults replaces the whole set on each call, so only the latest refusal is in force,
    // and a status of 0 clears all of them.
    Sim::UserDatabase::Faults faults;
    if (status != 0)
        faults.refusedFunctions[static_cast<uint16_t>(code)] = static_cast<uint16_t>(status);
    m_users->setFaults(faults);
}

QVariantList UserStageRig::requests() const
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

bool UserStageRig::fillTokenList(QObject* tokenListModel, const QVariantList& rows) const
{
    // Rows go straight into the model through addToken; a row without "name" adds an empty name,
    // and one without "slot" adds slot 0.
    auto* model = qobject_cast<TokenListModel*>(tokenListModel);
    if (!model)
        return false;
    for (const QVariant& row : rows) {
        const QVariantMap entry = row.toMap();
        model->addToken(entry.value(QStringLiteral("name")).toString(), entry.value(QStringLiteral("slot")).toUInt());
    }
    return true;
}

void registerUserStageTestTypes() { qmlRegisterType<UserStageRig>("Kivo.Test", 1, 0, "UserStageRig"); }
