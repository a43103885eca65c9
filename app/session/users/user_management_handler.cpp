#include "session/users/user_management_handler.h"

#include "session/users/token_secret.h"
#include "session/connection/inserted_token.h"

#include "services/user_manager.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <limits>

namespace {

constexpr int kUserWizardNewSlot = -1;

// Takes a password out of a map from the interface into the program's own copy: the map keeps
// no reference to it, and a text only the map held is overwritten. Null when there is none.
std::shared_ptr<SecretUtf8> takeSecret(QVariantMap& map, const QString& key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return nullptr;
    QString text = found->toString();
    map.erase(found);
    auto secret = std::make_shared<SecretUtf8>(text);
    wipeText(text);
    return secret;
}

} // namespace

UserManagementHandler::UserManagementHandler(QObject* parent)
    : m_settings(UserManagementWorker::initialSecuritySettings())
{
    setParent(parent);
}

UserManagementHandler::~UserManagementHandler()
{
    // The worker outlives this object until its thread destroys it: steps posted earlier must
    // find no models. Reactions with this handler as context are dropped with it.
    if (m_worker)
        m_worker->detachModels();
    std::fill(m_tokenSecret.begin(), m_tokenSecret.end(), uint8_t{0});
}

void UserManagementHandler::init(UserManager* userManager)
{
    // Not owned: the hub keeps the session's manager for as long as the session runs.
    init(std::shared_ptr<UserManager>(userManager, [](UserManager*) {}));
}

void UserManagementHandler::init(std::shared_ptr<UserManager> userManager)
{
    if (m_worker || !userManager) {
        qDebug() << "UserManagementHandler::init(): ignored, already initialised or no user manager";
        return;
    }
    m_userManager = std::move(userManager);
    m_worker = new UserManagementWorker(m_userManager, m_pauses);
    m_worker->setAccountListModel(&m_accountList);
    m_worker->setTokenListModel(&m_tokenList);
    connectWorker();
    addWorker(m_worker);
}

bool UserManagementHandler::hasWorker() const
{
    if (!m_worker)
        qDebug() << "UserManagementHandler: not initialised, request ignored";
    return m_worker != nullptr;
}

void UserManagementHandler::connectWorker()
{
    connect(m_worker, &UserManagementWorker::accountCreated, this, [this] { announce(TaskEnum::ACCOUNT_CREATED); });
    connect(m_worker, &UserManagementWorker::userAccountUnlocked, this, &UserManagementHandler::userAccountUnlocked);
    connect(m_worker, &UserManagementWorker::userAccountDeleted, this, [this](int slot) {
        emit userAccountDeleted(slot);
        m_accountList.removeAccount(slot);
    });
    connect(m_worker, &UserManagementWorker::securitySettingsUpdated, this, &UserManagementHandler::securitySettingsUpdated);
    connect(m_worker, &UserManagementWorker::securitySettingsWritten, this, &UserManagementHandler::securitySettingsWritten);
    connect(m_worker, &UserManagementWorker::tokensRead, this, [this](bool complete) { m_tokenListComplete = complete; });
    connect(m_worker, &UserManagementWorker::stepsFailed, this, &UserManagementHandler::reportFailure);
    // A failure ends an opening or a save under way: a step that ended in an exception reports
    // nothing else, and the stage leaves the account list on a failure.
    connect(m_worker, &UserManagementWorker::taskFailed, this, [this] {
        if (m_accountOpening)
            endAccountOpening();
        if (m_changesApplying) {
            disconnect(m_changesAppliedReaction);
            m_changesApplying = false;
        }
    });
    connect(m_worker, &UserManagementWorker::taskFailed, this, &UserManagementHandler::taskFailed);
    connect(m_worker, &UserManagementWorker::tokenAdded, this,
            [this](int slot, QString name) { m_tokenList.addToken(std::move(name), static_cast<uint32_t>(slot)); });
    connect(m_worker, &UserManagementWorker::tokenRenamed, this,
            [this](int slot, QString name) { m_tokenList.renameToken(std::move(name), slot); });
    connect(m_worker, &UserManagementWorker::tokenRemoved, this, [this](int slot) { m_tokenList.removeToken(slot); });
}

void UserManagementHandler::announce(TaskEnum::Task type) { emit nextTask(QVariant::fromValue(BaseTask(type))); }

void UserManagementHandler::reportFailure(QStringList completed, QStringList failed)
{
    m_completedSteps = std::move(completed);
    m_failedSteps = std::move(failed);
    emit failureReportChanged();
}

void UserManagementHandler::forgetWizard()
{
    m_wizardUserName.reset();
    m_wizardPassword.reset();
    m_wizardTokens.reset();
    m_wizardRoles.reset();
}

void UserManagementHandler::addUser()
{
    forgetWizard();
    announce(TaskEnum::USER_CREATE_ACCOUNT);
}

void UserManagementHandler::cancelAccountCreation() { forgetWizard(); }

void UserManagementHandler::setUserName(QString userName)
{
    if (!hasWorker())
        return;
    m_wizardUserName = std::move(userName);
    // The password screen shows the device's current minimum length.
    m_worker->readSecuritySettings();
    announce(TaskEnum::USER_SET_PASSWORD);
}

void UserManagementHandler::setPassword(QString password, QString passwordRepeated)
{
    // The program's copies first; the interface's strings are let go of at once.
    auto secret = std::make_unique<SecretUtf8>(password);
    const SecretUtf8 repeated(passwordRepeated);
    wipeText(password);
    wipeText(passwordRepeated);
    if (!hasWorker() || !checkUtf8(secret->text(), repeated.text()))
        return;
    // A password set before is overwritten as its holder goes.
    m_wizardPassword = std::move(secret);
    m_worker->readTokens();
    announce(TaskEnum::USER_ASSIGN_TOKEN);
}

void UserManagementHandler::skipPassword()
{
    if (!hasWorker())
        return;
    m_wizardPassword.reset();
    m_worker->readTokens();
    announce(TaskEnum::USER_ASSIGN_TOKEN);
}

void UserManagementHandler::announceRoles(int tokens)
{
    UserManagementTask::Fields fields;
    fields.name = m_wizardUserName.value_or(QString());
    fields.slot = kUserWizardNewSlot;
    fields.roles = kDefaultRoles;
    fields.tokens = tokens;
    emit nextTask(QVariant::fromValue(UserManagementTask(TaskEnum::USER_ASSIGN_ROLES, std::move(fields))));
}

void UserManagementHandler::assignToken(int tokenSlot)
{
    qDebug() << "UserManagementHandler::assignToken(): assign token" << tokenSlot;
    m_wizardTokens = tokenSlot;
    announceRoles(tokenSlot);
}

void UserManagementHandler::skipToken() { announceRoles(0); }

void UserManagementHandler::assignRoles(int roles)
{
    qDebug() << "UserManagementHandler::assignRoles(): assign roles" << roles;
    m_wizardRoles = roles;
    UserManagementTask::Fields fields;
    fields.name = m_wizardUserName.value_or(QString());
    fields.slot = kUserWizardNewSlot;
    fields.roles = roles;
    fields.tokens = m_wizardTokens.value_or(0);
    // The password stays here; the finish page learns only that one is waiting.
    fields.usePassword = m_wizardPassword != nullptr;
    emit nextTask(QVariant::fromValue(UserManagementTask(TaskEnum::FINISH_ACCOUNT_CREATION, std::move(fields))));
}

bool UserManagementHandler::passwordAcceptable(const SecretUtf8& password)
{
    if (checkUtf8(password.text(), password.text()))
        return true;
    qDebug() << "UserManagementHandler: password refused by the rules, flags" << m_rules.lastResult();
    reportFailure({}, {QString::fromLatin1(UserManagementWorker::kStepPassword)});
    emit taskFailed();
    return false;
}

void UserManagementHandler::finishAccountCreation(QVariantMap userInfo)
{
    // The wizard ends here, whatever comes of it: its password goes into the creation or is
    // overwritten with the one the interface sent.
    std::unique_ptr<SecretUtf8> wizardPassword = std::move(m_wizardPassword);
    std::shared_ptr<SecretUtf8> given = takeSecret(userInfo, QStringLiteral("password"));
    if (!hasWorker())
        return;
    UserManagementWorker::NewAccount account;
    account.name = userInfo.value(QStringLiteral("name")).toString();
    // The wizard's password stays here; the interface may send one it asked for itself. An
    // unchecked password box ("usePassword" false) means no password, the wizard's neither.
    const bool usePassword = userInfo.value(QStringLiteral("usePassword"), true).toBool();
    if (usePassword && given && !given->empty())
        account.password = std::move(given);
    else if (usePassword && wizardPassword)
        account.password = std::move(wizardPassword);
    account.roles = userInfo.value(QStringLiteral("roles")).toInt();
    account.tokens = userInfo.value(QStringLiteral("tokens")).toInt();
    account.with2FA = userInfo.value(QStringLiteral("with2FA")).toBool();
    if (account.password && !account.password->empty() && !passwordAcceptable(*account.password))
        return;
    m_worker->createAccount(std::move(account));
}

void UserManagementHandler::announceAccount(const UserManagement::UserAccount& account)
{
    UserManagementTask::Fields fields;
    fields.name = QString::fromStdString(account.name);
    fields.slot = account.slot;
    fields.isUserAccount = true;
    fields.roles = static_cast<int>(account.roles.toInt());
    fields.tokens = static_cast<int>(account.tokens);
    fields.usePassword = account.hasPassword();
    // Token use is the device's credential bit 1 of the authentication status.
    fields.useToken = (account.authStatus & 2u) != 0;
    fields.requireTwoFactors = account.requiresTwoFactor();
    fields.isEnabled = account.isEnabled();
    fields.isLocked = account.isLocked();
    emit nextTask(QVariant::fromValue(UserManagementTask(TaskEnum::USER_CHANGE, std::move(fields))));
}

void UserManagementHandler::announceAccount(const UserManagement::SystemAccount& account)
{
    UserManagementTask::Fields fields;
    fields.name = QString::fromStdString(account.name);
    fields.slot = account.slot;
    fields.isUserAccount = false;
    fields.roles = static_cast<int>(account.roles.toInt());
    fields.tokens = static_cast<int>(account.tokens);
    fields.usePassword = true;
    fields.useToken = false;
    fields.requireTwoFactors = account.requiresTwoFactor();
    fields.isEnabled = account.isEnabled();
    fields.isLocked = false;
    emit nextTask(QVariant::fromValue(UserManagementTask(TaskEnum::USER_CHANGE, std::move(fields))));
}

void UserManagementHandler::readAccountForChange(int accountSlot, bool isUserAccount)
{
    if (isUserAccount)
        m_worker->readUserAccount(accountSlot);
    else
        m_worker->readSystemAccount(accountSlot);
}

void UserManagementHandler::changeAccount(int accountSlot, bool isUserAccount)
{
    if (!hasWorker())
        return;
    // One account is opened at a time: a second request while the first is still read (a
    // double click on a slow link) would open a second editor on top of the first.
    if (m_accountOpening) {
        qDebug() << "UserManagementHandler::changeAccount(): an account is being opened, request ignored";
        return;
    }
    const int slotCount = isUserAccount ? UserManagement::kUserSlotCount : UserManagement::SystemAccount::kCount;
    if (accountSlot < 0 || accountSlot >= slotCount)
        return;
    m_accountOpening = true;
    // The reactions run here, in the GUI thread, with the account the worker read; they
    // go with this handler, so nothing is announced once it is destroyed.
    if (isUserAccount) {
        m_accountReadForOpening = connect(
            m_worker, &UserManagementWorker::userAccountChanged, this,
            [this](const OptionalUserAccount& account) {
                endAccountOpening();
                if (account)
                    announceAccount(*account);
            },
            Qt::SingleShotConnection);
    } else {
        m_accountReadForOpening = connect(
            m_worker, &UserManagementWorker::systemAccountChanged, this,
            [this](const OptionalSystemAccount& account) {
                endAccountOpening();
                if (account)
                    announceAccount(*account);
            },
            Qt::SingleShotConnection);
    }
    if (m_tokenList.rowCount() == 0 || !m_tokenListComplete) {
        // The change screen names the account's tokens: their names come first, all of them,
        // or a token of the account would be missing from its editor.
        m_tokensReadForOpening = connect(
            m_worker, &UserManagementWorker::tokensRead, this,
            [this, accountSlot, isUserAccount](bool complete) {
                if (complete)
                    readAccountForChange(accountSlot, isUserAccount);
                else
                    endAccountOpening();
            },
            Qt::SingleShotConnection);
        m_worker->readTokens();
    } else {
        readAccountForChange(accountSlot, isUserAccount);
    }
}

void UserManagementHandler::endAccountOpening()
{
    // A reaction still waiting would open this account along with the next one.
    disconnect(m_accountReadForOpening);
    disconnect(m_tokensReadForOpening);
    m_accountOpening = false;
}

void UserManagementHandler::applyAccountChanges(int accountSlot, QVariantMap changes)
{
    // Out of the map at once, whether or not it is sent.
    std::shared_ptr<SecretUtf8> password = takeSecret(changes, QStringLiteral("password"));
    if (!hasWorker())
        return;
    // One save at a time: a second Save while the first is sent (a double click on a slow
    // link) would send the changes again and step back twice.
    if (m_changesApplying) {
        qDebug() << "UserManagementHandler::applyAccountChanges(): changes are being saved, request ignored";
        return;
    }
    qDebug() << "UserManagementHandler::applyAccountChanges()" << accountSlot;
    UserManagementWorker::AccountChanges c;
    c.slot = accountSlot;
    c.isUserAccount = changes.value(QStringLiteral("isUserAccount"), false).toBool();
    // A system account has no password to change here: none goes to the worker.
    if (c.isUserAccount)
        c.password = std::move(password);
    const auto take = [&changes](const char* key) -> std::optional<QVariant> {
        const auto found = changes.constFind(QString::fromLatin1(key));
        return found == changes.cend() ? std::nullopt : std::optional<QVariant>(*found);
    };
    if (const auto v = take("accountName"))
        c.name = v->toString();
    if (const auto v = take("token"))
        c.tokens = v->toInt();
    if (const auto v = take("roles"))
        c.roles = v->toInt();
    if (const auto v = take("usePassword"))
        c.usePassword = v->toBool();
    if (const auto v = take("requirePasswordAndToken"))
        c.requireTwoFactors = v->toBool();
    if (const auto v = take("accountIsEnabled"))
        c.isEnabled = v->toBool();
    if (c.isUserAccount && c.password && !passwordAcceptable(*c.password))
        return;
    const bool sendsAnything = c.tokens || c.roles || c.requireTwoFactors || c.isEnabled
                               || (c.isUserAccount && (c.name || c.password || c.usePassword));
    m_changesApplying = true;
    m_changesAppliedReaction = connect(
        m_worker, &UserManagementWorker::accountChangesApplied, this,
        [this, sendsAnything](bool allApplied) {
            m_changesApplying = false;
            // The account list shows names and states: it is read again after whatever the
            // device took, also when it refused a part.
            if (sendsAnything)
                m_worker->readAccounts();
            if (allApplied)
                announce(TaskEnum::ACCOUNT_CHANGED);
        },
        Qt::SingleShotConnection);
    m_worker->applyChanges(std::move(c));
}

void UserManagementHandler::unlockAccount(int accountSlot)
{
    if (hasWorker())
        m_worker->unlockAccount(accountSlot);
}

void UserManagementHandler::deleteAccount(int accountSlot)
{
    if (hasWorker())
        m_worker->deleteAccount(accountSlot);
}

void UserManagementHandler::listAccounts()
{
    // Another part of the stage opened: the wizard cannot be reached any more.
    forgetWizard();
    if (!hasWorker())
        return;
    m_worker->readAccounts();
    announce(TaskEnum::LIST_ACCOUNTS);
}

void UserManagementHandler::listTokens()
{
    forgetWizard();
    if (!hasWorker())
        return;
    m_worker->readTokens();
    announce(TaskEnum::LIST_TOKENS);
}

void UserManagementHandler::addToken(QString name)
{
    if (!hasWorker())
        return;
    if (m_tokenSecret.empty()) {
        // Every token needs its own fresh secret: one per createTokenSecret, used once.
        qDebug() << "UserManagementHandler::addToken(): refused, no token secret made for it";
        reportFailure({}, {QString::fromLatin1(kStepNoTokenSecret)});
        emit taskFailed();
        return;
    }
    std::vector<uint8_t> secret;
    secret.swap(m_tokenSecret);
    m_worker->addToken(std::move(name), std::move(secret));
}

void UserManagementHandler::removeToken(int tokenSlot)
{
    if (hasWorker())
        m_worker->removeToken(tokenSlot);
}

void UserManagementHandler::renameToken(int tokenSlot, QString newName)
{
    if (hasWorker())
        m_worker->renameToken(tokenSlot, std::move(newName));
}

bool UserManagementHandler::tokenIsPresent() { return tokenAnswers(); }

QString UserManagementHandler::createTokenSecret()
{
    try {
        std::fill(m_tokenSecret.begin(), m_tokenSecret.end(), uint8_t{0});
        m_tokenSecret = TokenSecret::generate();
        return TokenSecret::toBase32(m_tokenSecret);
    } catch (const std::exception& error) {
        qDebug() << "UserManagementHandler::createTokenSecret(): no random bytes:" << error.what();
        m_tokenSecret.clear();
        return {};
    }
}

void UserManagementHandler::openSecuritySettings()
{
    forgetWizard();
    if (!hasWorker())
        return;
    m_worker->readSecuritySettings();
    announce(TaskEnum::SECURITY_SETTINGS);
}

void UserManagementHandler::saveSecuritySettings(bool enableBLE, bool lockControllElements, int authRetryTimeFrame,
                                                 int authRetryCount, int minimumPasswordLength,
                                                 int sessionInactivityTimeout, bool anonEnableBLE, int anonRolesBLE,
                                                 bool anonEnableBLEPaired, int anonRolesBLEPaired, bool anonEnableModbus,
                                                 int anonRolesModebus, bool anonEnableUSB, int anonRolesUSB)
{
    if (!hasWorker())
        return;
    // Values the device's objects cannot hold are refused, not cut to their width.
    constexpr int kMax16 = std::numeric_limits<uint16_t>::max();
    const struct {
        const char* name;
        int value;
        int max;
    } ranges[] = {
        {"auth_retry_time_frame", authRetryTimeFrame, std::numeric_limits<int>::max()},
        {"auth_retry_count", authRetryCount, kMax16},
        {"minimum_password_length", minimumPasswordLength, kMax16},
        {"session_inactivity_timeout", sessionInactivityTimeout, std::numeric_limits<int>::max()},
        {"anonymous_roles_ble", anonRolesBLE, std::numeric_limits<int>::max()},
        {"anonymous_roles_ble_paired", anonRolesBLEPaired, std::numeric_limits<int>::max()},
        {"anonymous_roles_modbus", anonRolesModebus, std::numeric_limits<int>::max()},
        {"anonymous_roles_usb", anonRolesUSB, std::numeric_limits<int>::max()},
    };
    QStringList refused;
    for (const auto& range : ranges) {
        if (range.value < 0 || range.value > range.max)
            refused.append(QString::fromLatin1(kInvalidSettingPrefix) + QString::fromLatin1(range.name));
    }
    if (!refused.isEmpty()) {
        qDebug() << "UserManagementHandler::saveSecuritySettings(): refused" << refused;
        reportFailure({}, refused);
        emit taskFailed();
        return;
    }
    // The fields the screen does not edit keep the values last read from the device.
    UserManagement::SecuritySettings record = m_settings;
    record.enableBLE = enableBLE;
    record.lockControlElements = lockControllElements;
    record.authRetryTimeFrame = static_cast<uint32_t>(authRetryTimeFrame);
    record.authRetryCount = static_cast<uint16_t>(authRetryCount);
    record.minimumPasswordLength = static_cast<uint16_t>(minimumPasswordLength);
    record.sessionInactivityTimeout = static_cast<uint32_t>(sessionInactivityTimeout);
    record.anonEnableBLE = anonEnableBLE;
    record.anonRolesBLE = static_cast<uint32_t>(anonRolesBLE);
    record.anonEnableBLEPaired = anonEnableBLEPaired;
    record.anonRolesBLEPaired = static_cast<uint32_t>(anonRolesBLEPaired);
    record.anonEnableModbus = anonEnableModbus;
    record.anonRolesModbus = static_cast<uint32_t>(anonRolesModebus);
    record.anonEnableUSB = anonEnableUSB;
    record.anonRolesUSB = static_cast<uint32_t>(anonRolesUSB);
    m_worker->setSecuritySettings(record);
    m_worker->writeSecuritySettings();
}

void UserManagementHandler::resetSecuritySettings()
{
    if (hasWorker())
        m_worker->resetSecuritySettings();
}

void UserManagementHandler::securitySettingsUpdated()
{
    if (!m_worker)
        return;
    m_settings = m_worker->securitySettings();
    m_rules = PasswordRules(m_settings.minimumPasswordLength, kMaxPasswordLength, kMaxPasswordSequence);
    emit passwordCheckChanged();
    emit securitySettingsChanged();
}

bool UserManagementHandler::checkPassword(QString password, QString passwordRepeated)
{
    const SecretUtf8 text(password);
    const SecretUtf8 confirmation(passwordRepeated);
    wipeText(password);
    wipeText(passwordRepeated);
    return checkUtf8(text.text(), confirmation.text());
}

bool UserManagementHandler::checkUtf8(const std::string& password, const std::string& passwordRepeated)
{
    const bool passes = m_rules.check(password, passwordRepeated);
    emit passwordCheckChanged();
    return passes;
}

uint32_t UserManagementHandler::anonymousAccountRoles(int slotId) const
{
    switch (slotId) {
    case UserManagement::SystemAccount::AnonymousModbus:
        return m_settings.anonRolesModbus;
    case UserManagement::SystemAccount::AnonymousUsb:
        return m_settings.anonRolesUSB;
    case UserManagement::SystemAccount::AnonymousBluetooth:
        return m_settings.anonRolesBLE;
    case UserManagement::SystemAccount::AnonymousBluetoothPaired:
        return m_settings.anonRolesBLEPaired;
    default:
        return 0;
    }
}

bool UserManagementHandler::anonymousAccountIsEnabled(int slotId) const
{
    switch (slotId) {
    case UserManagement::SystemAccount::AnonymousModbus:
        return m_settings.anonEnableModbus;
    case UserManagement::SystemAccount::AnonymousUsb:
        return m_settings.anonEnableUSB;
    case UserManagement::SystemAccount::AnonymousBluetooth:
        return m_settings.anonEnableBLE;
    case UserManagement::SystemAccount::AnonymousBluetoothPaired:
        return m_settings.anonEnableBLEPaired;
    default:
        return false;
    }
}
