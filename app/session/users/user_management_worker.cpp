/*
 * Runs the device steps of the user-management stage one at a time on the thread the worker lives
 * in. Each public call only queues a do... step with a zero-delay timer and returns at once. Each
 * step runs inside runGuarded, which keeps the worker busy and turns a std::exception into a
 * failure. Progress goes out through a ProgressFrame, read accounts and tokens go into the shared
 * models through with(), and failures go out as stepsFailed followed by taskFailed. The security
 * settings are shared across threads behind a mutex, and passwords and token secrets are
 * overwritten once they have been sent or dropped.
 */
#include "session/users/user_management_worker.h"

#include "shell/models/account_list_model.h"
#include "shell/models/token_list_model.h"

#include "services/user_manager.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <any>
#include <array>
#include <exception>
#include <string_view>

namespace {

// Gives the UTF-8 bytes that the manager's calls take as names.
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// Reads the int's bits as an unsigned mask, so a negative int keeps its bit pattern; for example
// -1 becomes a mask with every bit set.
UserManagement::Roles rolesOf(int mask) { return UserManagement::Roles(static_cast<uint32_t>(mask)); }

// Zeroes the bytes before clearing, because clear() alone keeps the storage and would leave the
// secret in it.
void wipe(std::vector<uint8_t>& secret)
{
    std::fill(secret.begin(), secret.end(), uint8_t{0});
    secret.clear();
}

} // namespace

// Sets the worker busy for as long as it lives.
class UserManagementWorker::BusyScope {
public:
    // The flag is lowered in the destructor, so it also drops when an exception unwinds the step.
    // Copying is deleted so that one scope can never clear the flag twice.
    explicit BusyScope(UserManagementWorker& worker) : m_worker(worker) { m_worker.setBusy(true); }
    ~BusyScope() { m_worker.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    UserManagementWorker& m_worker;
};

// Progress 0 and the progress display on at the start; 100, a pause, then the display off and
// progress 0 at the end, on every way out.
class UserManagementWorker::ProgressFrame {
public:
    explicit ProgressFrame(UserManagementWorker& worker) : m_worker(worker)
    {
        emit m_worker.workProgress(0);
        emit m_worker.hasWorkProgressChanged(true);
    }
    ~ProgressFrame()
    {
        emit m_worker.workProgress(100);
        // The pause blocks the worker's thread, so the next queued step starts only after it has
        // passed.
        QThread::msleep(static_cast<unsigned long>(m_worker.m_pauses.atFullProgress.count()));
        emit m_worker.hasWorkProgressChanged(false);
        emit m_worker.workProgress(0);
    }
    ProgressFrame(const ProgressFrame&) = delete;
    ProgressFrame& operator=(const ProgressFrame&) = delete;

    // Sends a percent between the start and end values this frame sends itself.
    void report(int percent) { emit m_worker.workProgress(percent); }

private:
    UserManagementWorker& m_worker;
};

// These values hold until the first read from the device. Fields that are not set here, such as
// the anonymous roles, keep the struct's own defaults.
UserManagement::SecuritySettings UserManagementWorker::initialSecuritySettings()
{
    UserManagement::SecuritySettings settings;
    settings.enableBLE = true;
    settings.lockControlElements = false;
    settings.authRetryTimeFrame = 600;
    settings.authRetryCount = 3;
    settings.minimumPasswordLength = 10;
    settings.sessionInactivityTimeout = 60;
    settings.pairingTimeout = 2592000;
    settings.auditWarningLevelUncritical = 100;
    settings.auditWarningLevelRelevant = 0;
    settings.auditWarningLevelCritical = 70;
    settings.anonEnableBLE = true;
    settings.anonEnableBLEPaired = true;
    settings.anonEnableModbus = true;
    settings.anonEnableUSB = true;
    return settings;
}

// The settings start at the initial values, so securitySettings() has something to return before
// any read.
UserManagementWorker::UserManagementWorker(std::shared_ptr<UserManager> userManager, Pauses pauses)
    : m_userManager(std::move(userManager))
    , m_pauses(pauses)
    , m_settings(initialSecuritySettings())
{
}

UserManagementWorker::~UserManagementWorker() = default;

// The step runs from the event loop of the worker's thread once control returns there. Because the
// worker is the timer's context, a step that has not run yet is dropped if the worker is destroyed
// first. Steps block while they run, so each one finishes before the next begins.
void UserManagementWorker::post(std::function<void(UserManagementWorker&)> step)
{
    QTimer::singleShot(0, this, [this, step = std::move(step)] { step(*this); });
}

void UserManagementWorker::readAccounts()
{
    post([](UserManagementWorker& w) { w.doReadAccounts(); });
}

void UserManagementWorker::readTokens()
{
    post([](UserManagementWorker& w) { w.doReadTokens(); });
}

// The account, with its password, is moved into the queued step.
void UserManagementWorker::createAccount(NewAccount account)
{
    post([account = std::move(account)](UserManagementWorker& w) { w.doCreateAccount(account); });
}

void UserManagementWorker::applyChanges(AccountChanges changes)
{
    post([changes = std::move(changes)](UserManagementWorker& w) { w.doApplyChanges(changes); });
}

void UserManagementWorker::unlockAccount(int slot)
{
    post([slot](UserManagementWorker& w) { w.doUnlockAccount(slot); });
}

void UserManagementWorker::deleteAccount(int slot)
{
    post([slot](UserManagementWorker& w) { w.doDeleteAccount(slot); });
}

void UserManagementWorker::readUserAccount(int slot)
{
    post([slot](UserManagementWorker& w) { w.doReadUserAccount(slot); });
}

void UserManagementWorker::readSystemAccount(int number)
{
    post([number](UserManagementWorker& w) { w.doReadSystemAccount(number); });
}

void UserManagementWorker::readSecuritySettings()
{
    post([](UserManagementWorker& w) { w.doReadSecuritySettings(); });
}

void UserManagementWorker::writeSecuritySettings()
{
    post([](UserManagementWorker& w) { w.doWriteSecuritySettings(); });
}

void UserManagementWorker::resetSecuritySettings()
{
    post([](UserManagementWorker& w) { w.doResetSecuritySettings(); });
}

void UserManagementWorker::addToken(QString name, std::vector<uint8_t> secret)
{
    // The lambda is mutable so the secret can be moved out again into doAddToken; the captures of
    // a lambda that is not mutable are const and could only be copied.
    post([name = std::move(name), secret = std::move(secret)](UserManagementWorker& w) mutable {
        w.doAddToken(name, std::move(secret));
    });
}

void UserManagementWorker::removeToken(int slot)
{
    post([slot](UserManagementWorker& w) { w.doRemoveToken(slot); });
}

void UserManagementWorker::renameToken(int slot, QString name)
{
    post([slot, name = std::move(name)](UserManagementWorker& w) { w.doRenameToken(slot, name); });
}

UserManagement::SecuritySettings UserManagementWorker::securitySettings() const
{
    // Settings are copied out under the lock because the handler's thread reads them while steps
    // on the worker's thread replace them.
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

void UserManagementWorker::setSecuritySettings(const UserManagement::SecuritySettings& settings)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings = settings;
}

void UserManagementWorker::detachModels()
{
    m_accounts.detach();
    m_tokens.detach();
}

// The step lists go out before taskFailed, so a receiver already holds them when it reacts to the
// failure.
void UserManagementWorker::fail(QStringList completed, QStringList failed)
{
    emit stepsFailed(std::move(completed), std::move(failed));
    emit taskFailed();
}

// A std::exception ends the step and is reported as a failure of name alone, with no completed
// steps, even if some device calls had already succeeded. Exceptions of any other type are not
// caught here.
void UserManagementWorker::runGuarded(const char* name, const std::function<void()>& step)
{
    BusyScope busy(*this);
    try {
        step();
    } catch (const std::exception& error) {
        qDebug() << "UserManagementWorker::runGuarded():" << name << "ended by an exception:" << error.what();
        fail({}, {QString::fromLatin1(name)});
    }
}

void UserManagementWorker::doReadAccounts()
{
    runGuarded(kStepReadAccounts, [this] {
        // An account that cannot be read is left out and the refill goes on; the list is then
        // incomplete, which is reported once it is done.
        int unread = 0;
        {
            // The frame sits in an inner block, so it closes (100, the pause, display off) before
            // the incomplete list is reported.
            ProgressFrame progress(*this);
            m_accounts.with([](AccountListModel& model) { model.clear(); });
            QThread::msleep(static_cast<unsigned long>(m_pauses.afterClear.count()));
            // The listed system accounts (the anonymous ones belong to the security settings),
            // then every user slot the device has; progress before each read.
            constexpr int kListedSystemAccounts = UserManagement::SystemAccount::RecoveryPuk + 1;
            // The divisor kReads - 1 makes the last read show 100. For example, with 12 reads,
            // done runs from 0 to 11 and progress goes 0, 8, 16, ... up to 11*100/11 = 100.
            constexpr int kReads = kListedSystemAccounts + UserManagement::kUserSlotCount;
            int done = 0;
            for (int n = 0; n < kListedSystemAccounts; ++n, ++done) {
                progress.report(done * 100 / (kReads - 1));
                // A system account always exists: empty means it could not be read.
                if (const auto account = m_userManager->systemAccount(n))
                    m_accounts.with([&account](AccountListModel& model) { model.addSystemAccount(*account); });
                else
                    ++unread;
            }
            for (int slot = 0; slot < UserManagement::kUserSlotCount; ++slot, ++done) {
                progress.report(done * 100 / (kReads - 1));
                // The read field false means the slot could not be read and counts as unread; read
                // true with no account is a free slot and is skipped silently.
                const UserManager::UserSlotRead read = m_userManager->readUserSlot(slot);
                if (!read.read)
                    ++unread;
                else if (read.account)
                    m_accounts.with([&read](AccountListModel& model) { model.addUserAccount(*read.account); });
            }
        }
        if (unread > 0) {
            qDebug() << "UserManagementWorker::doReadAccounts():" << unread << "accounts could not be read";
            fail({}, {QString::fromLatin1(kStepReadAccounts)});
        }
    });
}

void UserManagementWorker::doReadTokens()
{
    runGuarded(kStepReadTokens, [this] {
        // As with the accounts: a token that cannot be read is left out, the others are still
        // listed, and the list is reported as incomplete once it is done.
        int unread = 0;
        {
            ProgressFrame progress(*this);
            m_tokens.with([](TokenListModel& model) { model.clear(); });
            QThread::msleep(static_cast<unsigned long>(m_pauses.afterClear.count()));
            constexpr int kLast = UserManagement::kTokenSlotCount - 1;
            for (int slot = 0; slot <= kLast; ++slot) {
                // For example, with 5 token slots kLast is 4 and progress goes 0, 25, 50, 75, 100.
                progress.report(slot * 100 / kLast);
                const UserManager::TokenSlotRead read = m_userManager->readTokenSlot(slot);
                if (!read.read) {
                    ++unread;
                } else if (read.name) {
                    const QString text = QString::fromStdString(*read.name);
                    m_tokens.with(
                        [&text, slot](TokenListModel& model) { model.addToken(text, static_cast<uint32_t>(slot)); });
                }
            }
            // Sent after every finished pass, true only when every slot was read, and before the
            // frame closes and any failure is reported.
            emit tokensRead(unread == 0);
        }
        if (unread > 0) {
            qDebug() << "UserManagementWorker::doReadTokens():" << unread << "tokens could not be read";
            fail({}, {QString::fromLatin1(kStepReadTokens)});
        }
    });
}

void UserManagementWorker::doCreateAccount(UserManagementWorker::NewAccount account)
{
    // The lambda captures account by reference, so the wipe after runGuarded reaches the same
    // password object.
    runGuarded(kStepCreate, [this, &account] {
        ProgressFrame progress(*this);
        const auto slot = m_userManager->findEmptyUserSlot();
        // Without a free slot nothing is sent to the device.
        if (!slot) {
            qDebug() << "UserManagementWorker::doCreateAccount(): no free user slot";
            fail({}, {QString::fromLatin1(kStepNoFreeSlot)});
            return;
        }
        // A missing or empty password creates the account with password use off and leaves out the
        // password step.
        const bool withPassword = account.password && !account.password->empty();
        struct Step {
            int progress;
            const char* id;
            const char* failureText;
            std::function<Result()> call;
        };
        const int s = *slot;
        UserManager& users = *m_userManager;
        // The calls capture locals by reference; this is sound because the vector is used only
        // inside this lambda, where those locals live.
        std::vector<Step> steps{
            {0, kStepCreate, "Create Account Falied!", [&] { return users.userAccountCreate(s, utf8(account.name)); }},
            {10, kStepPasswordUse, "Enable Password Falied!", [&] { return users.userAccountPasswordSetEnabled(s, withPassword); }},
            {20, kStepRoles, "Change Roles Falied!", [&] { return users.userAccountChangeRoles(s, rolesOf(account.roles)); }},
            {40, kStepTokens, "Change Tokens Falied!", [&] { return users.userAccountChangeTokens(s, account.tokens); }},
        };
        if (withPassword)
            steps.push_back({60, kStepPassword, "Change Password Falied!", [&] {
                // The password is wiped right after the call, before its result decides anything.
                const Result sent = users.userAccountPasswordChange(s, account.password->text());
                // Done with once sent, before anything is reported.
                account.password->wipe();
                return sent;
            }});
        steps.push_back({80, kStep2FA, "Set 2FA Falied!", [&] { return users.userAccountSet2FAEnabled(s, account.with2FA); }});
        // Enabling is last: an account whose creation stopped half way stays disabled.
        steps.push_back({90, kStepEnable, "Failed to enable account!", [&] { return users.userAccountSetEnabled(s, true); }});

        QStringList completed;
        // The first refused step ends the creation. For example, if the roles are refused,
        // completed holds the create and password-use ids and failed holds the roles id; the
        // account stays in its slot.
        for (const Step& step : steps) {
            progress.report(step.progress);
            if (!step.call().ok()) {
                qDebug() << "UserManagementWorker::doCreateAccount():" << step.failureText << "slot" << s;
                // The device's password status is logged only when the password step itself was
                // refused.
                if (std::string_view(step.id) == kStepPassword)
                    qDebug() << "UserManagementWorker::doCreateAccount(): password status"
                             << static_cast<int>(users.userLastPasswordRequestStatus());
                fail(completed, {QString::fromLatin1(step.id)});
                return;
            }
            completed.append(QString::fromLatin1(step.id));
        }
        progress.report(100);
        emit accountCreated();
    });
    // Every way out of the step comes here, also those that never reached the password.
    if (account.password)
        account.password->wipe();
}

// Unlike creation, every field that is set is sent, and a refusal does not stop the rest. For
// example, a rename that succeeds and roles that are refused give completed [rename] and failed
// [roles], accountChangesApplied(false), and then the failure report.
void UserManagementWorker::doApplyChanges(UserManagementWorker::AccountChanges c)
{
    runGuarded("user_step_apply_changes", [this, &c] {
        UserManager& users = *m_userManager;
        QStringList completed;
        QStringList failed;
        const auto send = [&](const char* id, const std::function<Result()>& call) {
            (call().ok() ? completed : failed).append(QString::fromLatin1(id));
        };
        if (c.isUserAccount) {
            if (c.name)
                send(kStepRename, [&] { return users.userAccountRename(c.slot, utf8(*c.name)); });
            // Password use is sent before any new password.
            if (c.usePassword)
                send(kStepPasswordUse, [&] { return users.userAccountPasswordSetEnabled(c.slot, *c.usePassword); });
            // The password is wiped right after it is sent, whatever the outcome; the status is
            // logged on both outcomes.
            if (c.password) {
                send(kStepPassword, [&] { return users.userAccountPasswordChange(c.slot, c.password->text()); });
                c.password->wipe();
                qDebug() << "UserManagementWorker::doApplyChanges(): password change status"
                         << static_cast<int>(users.userLastPasswordRequestStatus());
            }
            if (c.tokens)
                send(kStepTokens, [&] { return users.userAccountChangeTokens(c.slot, *c.tokens); });
            if (c.roles)
                send(kStepRoles, [&] { return users.userAccountChangeRoles(c.slot, rolesOf(*c.roles)); });
            if (c.requireTwoFactors)
                send(kStep2FA, [&] { return users.userAccountSet2FAEnabled(c.slot, *c.requireTwoFactors); });
            if (c.isEnabled)
                send(kStepEnable, [&] { return users.userAccountSetEnabled(c.slot, *c.isEnabled); });
        } else {
            // A system account has a fixed name and no password of its own here.
            if (c.tokens)
                send(kStepTokens, [&] { return users.systemAccountChangeTokens(c.slot, *c.tokens); });
            if (c.roles)
                send(kStepRoles, [&] { return users.systemAccountChangeRoles(c.slot, rolesOf(*c.roles)); });
            if (c.requireTwoFactors)
                send(kStep2FA, [&] { return users.systemAccountSet2FAEnabled(c.slot, *c.requireTwoFactors); });
            if (c.isEnabled)
                send(kStepEnable, [&] { return users.systemAccountSetEnabled(c.slot, *c.isEnabled); });
        }
        // accountChangesApplied is emitted on both outcomes, before the failure report.
        const bool allApplied = failed.isEmpty();
        emit accountChangesApplied(allApplied);
        if (!allApplied)
            fail(completed, failed);
    });
    // Also when it was never sent (a system account, an exception).
    if (c.password)
        c.password->wipe();
}

// userAccountUnlocked is emitted only when the device accepted the unlock; otherwise the unlock id
// is reported as failed.
void UserManagementWorker::doUnlockAccount(int slot)
{
    runGuarded(kStepUnlock, [this, slot] {
        if (m_userManager->userAccountUnlock(slot).ok())
            emit userAccountUnlocked(slot);
        else
            fail({}, {QString::fromLatin1(kStepUnlock)});
    });
}

// userAccountDeleted is emitted only when the device accepted the delete.
void UserManagementWorker::doDeleteAccount(int slot)
{
    runGuarded(kStepDelete, [this, slot] {
        if (m_userManager->userAccountDelete(slot).ok())
            emit userAccountDeleted(slot);
        else
            fail({}, {QString::fromLatin1(kStepDelete)});
    });
}

void UserManagementWorker::doReadUserAccount(int slot)
{
    // A slot outside 0 to kUserSlotCount - 1 is dropped with no signal, no failure and no busy
    // phase.
    if (slot < 0 || slot >= UserManagement::kUserSlotCount)
        return;
    runGuarded(kStepReadAccount, [this, slot] {
        // A slot found free opens nothing (another client may have deleted the account); a
        // slot that could not be read is a failure.
        const UserManager::UserSlotRead read = m_userManager->readUserSlot(slot);
        // The signal goes out on every read, empty for a free or unreadable slot, so a caller
        // waiting for it is answered either way.
        emit userAccountChanged(read.account);
        if (!read.read)
            fail({}, {QString::fromLatin1(kStepReadAccount)});
    });
}

void UserManagementWorker::doReadSystemAccount(int number)
{
    // A number outside 0 to kCount - 1 is dropped silently, as with user slots.
    if (number < 0 || number >= UserManagement::SystemAccount::kCount)
        return;
    runGuarded(kStepReadAccount, [this, number] {
        const auto account = m_userManager->systemAccount(number);
        emit systemAccountChanged(account);
        if (!account)
            fail({}, {QString::fromLatin1(kStepReadAccount)});
    });
}

void UserManagementWorker::doReadSecuritySettings()
{
    runGuarded(kStepReadSettings, [this] {
        const auto settings = m_userManager->readSecuritySettings();
        if (!settings) {
            fail({}, {QString::fromLatin1(kStepReadSettings)});
            return;
        }
        // The settings are stored under the lock before the signal, so a receiver that calls
        // securitySettings() already sees them.
        setSecuritySettings(*settings);
        emit securitySettingsUpdated();
    });
}

// Maps a refused or written part to its step id by a linear search over the table. QT_TRID_NOOP
// leaves each id unchanged and only marks it for the translation tools. A part missing from the
// table falls back to the general write id.
QString UserManagementWorker::settingStep(UserManagement::SecuritySetting part)
{
    using UserManagement::SecuritySetting;
    struct Step {
        SecuritySetting part;
        const char* id;
    };
    static constexpr std::array<Step, 18> kSteps{{
        {SecuritySetting::AnonEnableBLE, QT_TRID_NOOP("user_step_write_setting_anonymous_access_ble")},
        {SecuritySetting::AnonRolesBLE, QT_TRID_NOOP("user_step_write_setting_anonymous_roles_ble")},
        {SecuritySetting::AnonEnableBLEPaired, QT_TRID_NOOP("user_step_write_setting_anonymous_access_ble_paired")},
        {SecuritySetting::AnonRolesBLEPaired, QT_TRID_NOOP("user_step_write_setting_anonymous_roles_ble_paired")},
        {SecuritySetting::AnonEnableModbus, QT_TRID_NOOP("user_step_write_setting_anonymous_access_modbus")},
        {SecuritySetting::AnonRolesModbus, QT_TRID_NOOP("user_step_write_setting_anonymous_roles_modbus")},
        {SecuritySetting::AnonEnableUSB, QT_TRID_NOOP("user_step_write_setting_anonymous_access_usb")},
        {SecuritySetting::AnonRolesUSB, QT_TRID_NOOP("user_step_write_setting_anonymous_roles_usb")},
        {SecuritySetting::EnableBLE, QT_TRID_NOOP("user_step_write_setting_ble_access")},
        {SecuritySetting::LockControlElements, QT_TRID_NOOP("user_step_write_setting_lock_control_elements")},
        {SecuritySetting::AuthRetryTimeFrame, QT_TRID_NOOP("user_step_write_setting_auth_retry_time_frame")},
        {SecuritySetting::AuthRetryCount, QT_TRID_NOOP("user_step_write_setting_auth_retry_count")},
        {SecuritySetting::MinimumPasswordLength, QT_TRID_NOOP("user_step_write_setting_minimum_password_length")},
        {SecuritySetting::SessionInactivityTimeout, QT_TRID_NOOP("user_step_write_setting_session_inactivity_timeout")},
        {SecuritySetting::PairingTimeout, QT_TRID_NOOP("user_step_write_setting_pairing_expiry")},
        {SecuritySetting::AuditWarningLevelUncritical, QT_TRID_NOOP("user_step_write_setting_audit_warning_level_uncritical")},
        {SecuritySetting::AuditWarningLevelRelevant, QT_TRID_NOOP("user_step_write_setting_audit_warning_level_relevant")},
        {SecuritySetting::AuditWarningLevelCritical, QT_TRID_NOOP("user_step_write_setting_audit_warning_level_critical")},
    }};
    for (const Step& step : kSteps) {
        if (step.part == part)
            return QString::fromLatin1(step.id);
    }
    return QString::fromLatin1(kStepWriteSettings);
}

void UserManagementWorker::doWriteSecuritySettings()
{
    runGuarded(kStepWriteSettings, [this] {
        // The write sends a snapshot taken under the lock, so edits that arrive during the write
        // are not part of it.
        const Result result = m_userManager->writeSecuritySettings(securitySettings());
        if (result.ok()) {
            emit securitySettingsWritten();
            return;
        }
        // The write stopped at the part the device refused; the parts before it are on the
        // device. Name both, and show what the device now holds rather than the edits.
        QStringList written;
        QStringList failed;
        // The pointer form of any_cast gives null when the value holds some other type; the lists
        // then stay empty, and only the general write id is named.
        if (const auto* report = std::any_cast<UserManagement::SecuritySettingsWriteReport>(&result.value)) {
            for (const UserManagement::SecuritySetting part : report->written)
                written.append(settingStep(part));
            if (report->refused)
                failed.append(settingStep(*report->refused));
        }
        // A report that names no refused part still needs one failed id, so the general write id
        // stands in for it.
        if (failed.isEmpty())
            failed.append(QString::fromLatin1(kStepWriteSettings));
        if (const auto held = m_userManager->readSecuritySettings()) {
            setSecuritySettings(*held);
            emit securitySettingsUpdated();
        } else {
            // If the reread fails too, the worker keeps the edited settings, and the read failure
            // is named together with the refused part.
            failed.append(QString::fromLatin1(kStepReadSettings));
        }
        fail(written, failed);
    });
}

void UserManagementWorker::doResetSecuritySettings()
{
    runGuarded(kStepResetSettings, [this] {
        // Success only logs; no signal is emitted and the settings are not read again.
        if (m_userManager->resetSecuritySettings().ok())
            qDebug() << "UserManagementWorker::doResetSecuritySettings(): Security settings reset!";
        else
            fail({}, {QString::fromLatin1(kStepResetSettings)});
    });
}

void UserManagementWorker::doAddToken(QString name, std::vector<uint8_t> secret)
{
    // The name and secret are owned by this call, and the lambda reaches them by reference.
    runGuarded(kStepTokenAdd, [this, &name, &secret] {
        if (secret.empty()) {
            // Without a secret the device would keep a token nobody can generate codes for.
            qDebug() << "UserManagementWorker::doAddToken(): refused, no token secret";
            fail({}, {QString::fromLatin1(kStepTokenAdd)});
            return;
        }
        const auto slot = m_userManager->findEmptyTokenSlot();
        if (!slot) {
            // The secret is wiped on this way out as well, before the failure is reported.
            wipe(secret);
            fail({}, {QString::fromLatin1(kStepNoFreeTokenSlot)});
            return;
        }
        const bool added = m_userManager->tokenAdd(*slot, utf8(name), secret).ok();
        // The secret is wiped once the call has returned, whatever its outcome, and before the
        // result is reported.
        wipe(secret);
        if (added)
            emit tokenAdded(*slot, name);
        else
            fail({}, {QString::fromLatin1(kStepTokenAdd)});
    });
    // This second wipe covers an exception thrown inside the step; on the other ways out the
    // vector is already empty, and wiping it again does nothing.
    wipe(secret);
}

void UserManagementWorker::doRemoveToken(int slot)
{
    runGuarded(kStepTokenRemove, [this, slot] {
        if (m_userManager->tokenRemove(slot).ok())
            emit tokenRemoved(slot);
        else
            fail({}, {QString::fromLatin1(kStepTokenRemove)});
    });
}

void UserManagementWorker::doRenameToken(int slot, QString name)
{
    // tokenRenamed carries the name as given, not as read back from the device.
    runGuarded(kStepTokenRename, [this, slot, &name] {
        if (m_userManager->tokenRename(slot, utf8(name)).ok())
            emit tokenRenamed(slot, name);
        else
            fail({}, {QString::fromLatin1(kStepTokenRename)});
    });
}

void UserManagementWorker::shutdown()
{
    // The shutdown only emits the signal; no state is changed here.
    emit hasShutdown();
}
