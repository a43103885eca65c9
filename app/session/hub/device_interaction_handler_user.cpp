// The hub's user session: role acquisition through the login manager, the login questions of
// the hub's connection worker and their answers, the user's profile and password, and the
// results of login, logout and the first-administrator setup. Every device access is a job of
// a worker: nothing here waits on the device.

#include "session/hub/device_interaction_handler.h"

#include "data/live/data_poll_worker.h"
#include "session/connection/connection_worker.h"
#include "shell/framework/base_task.h"
#include "shell/models/plot_variable_list_model.h"
#include "shell/text/secret_text.h"
#include "shell/text/translator.h"

#include "link/connection.h"

#include <QDebug>

namespace {

constexpr uint32_t roleBit(UserManagement::Role role) { return static_cast<uint32_t>(role); }

} // namespace

// ---- Roles ----

void DeviceInteractionHandler::accquireRoleOperator() { m_loginManager.requestOperator(); }

// The session's account name is set and userProfileChanged emitted before the login manager is
// asked for the role. The Safety Expert and Admin requests below follow the same order, while the
// operator request names no account.
void DeviceInteractionHandler::accquireRoleTechnician()
{
    m_user.nameAccount(QStringLiteral("Technician"));
    emit userProfileChanged();
    m_loginManager.requestTechnician();
}

void DeviceInteractionHandler::accquireRoleSafetyExpert()
{
    m_user.nameAccount(QStringLiteral("Safety Expert"));
    emit userProfileChanged();
    m_loginManager.requestSafetyExpert();
}

void DeviceInteractionHandler::accquireRoleSecurityAdmin()
{
    m_user.nameAccount(QStringLiteral("Admin"));
    emit userProfileChanged();
    m_loginManager.requestSecurityAdmin();
}

void DeviceInteractionHandler::accquireRoleByToken()
{
    // The session decides which token login applies. Manufacturer and Service both notify the
    // profile and then reach the login manager, while None sends no request and no signal.
    switch (m_user.acquireRoleByToken()) {
    case UserSession::TokenLogin::Manufacturer:
        emit userProfileChanged();
        m_loginManager.requestManufacturerByToken();
        break;
    case UserSession::TokenLogin::Service:
        emit userProfileChanged();
        m_loginManager.requestServiceByToken();
        break;
    case UserSession::TokenLogin::None:
        break;
    }
}

// ---- Profile and passwords ----

void DeviceInteractionHandler::openUserProfile()
{
    // With no worker taking jobs, neither the read is queued nor the profile task opened. The read
    // is queued before nextTask is emitted, and the profile itself arrives later through
    // newUserProfile.
    if (!workersTakeJobs())
        return;
    m_dataPollWorker->readUserProfile();
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::USER_PROFILE)));
}

void DeviceInteractionHandler::checkUserPassword(QString password, QString passwordRepeated)
{
    // The session holds the outcome of the check, and the profile signal lets the view read it
    // back.
    m_user.checkUserPassword(password, passwordRepeated);
    emit userProfileChanged();
}

bool DeviceInteractionHandler::changeUserPassword(QString password, QString passwordRepeated)
{
    // The password rules are checked only when the workers take jobs, so false covers both the
    // missing worker and a rule failure. Both local copies are wiped on every path, including
    // refusal.
    const bool send = workersTakeJobs() && m_user.mayChangePassword(password, passwordRepeated);
    if (send)
        m_dataPollWorker->changeUserPassword(password);
    wipeText(password);
    wipeText(passwordRepeated);
    return send;
}

bool DeviceInteractionHandler::setupAdminAccount(QString accountName, QString password)
{
    // Refused when the workers take no jobs or when the session rejects the name and password for
    // the first administrator.
    if (!workersTakeJobs() || !m_user.maySetupAdmin(accountName, password)) {
        qDebug() << "DeviceInteractionHandler::setupAdminAccount(): refused, the password fails the rules";
        return false;
    }
    // The job's one copy, overwritten by its holder whether or not the job runs.
    m_connectionWorker->setupAdminAccount(accountName.toStdString(), std::make_unique<SecretUtf8>(password));
    // The secret holder has already been built from the text, so the local copy can be
    // overwritten.
    wipeText(password);
    return true;
}

bool DeviceInteractionHandler::recoverAdminLogin(QString recoveryPassword, QString newAdminPassword)
{
    // The refusal conditions match setupAdminAccount: no worker taking jobs, or the session's
    // recovery check failing on either password.
    if (!workersTakeJobs() || !m_user.mayRecoverAdmin(recoveryPassword, newAdminPassword)) {
        qDebug() << "DeviceInteractionHandler::recoverAdminLogin(): refused, a password fails the rules";
        return false;
    }
    // One copy of each, in holders that overwrite them when the login and the save are done
    // with them, and also when neither ever runs.
    auto recovery = std::make_shared<SecretUtf8>(recoveryPassword);
    auto newPassword = std::make_shared<SecretUtf8>(newAdminPassword);
    wipeText(recoveryPassword);
    wipeText(newAdminPassword);
    // The poll worker pointer is copied so the handler reaches it without this. Connecting with
    // this as context drops the handler if the object is destroyed first.
    DataPollWorker* poll = m_dataPollWorker;
    // Qt::SingleShotConnection disconnects after the first recoveryLoginFinished, so the handler
    // runs at most once. Because it is connected before loginRecovery is called, the result of
    // this login cannot arrive before the handler exists.
    connect(
        m_connectionWorker, &ConnectionWorker::recoveryLoginFinished, this,
        [poll, newPassword](LoginResult result) {
            // Only a succeeded recovery login saves anything. It sends default old settings and
            // new settings in which only newAdminPassword is set. The new password is wiped on
            // every result.
            if (result == LoginResult::Succeeded) {
                UserManagement::NonSecureSettings oldSettings;
                UserManagement::NonSecureSettings newSettings;
                newSettings.newAdminPassword.emplace(newPassword->text());
                poll->saveAccessSettings(oldSettings, newSettings);
            }
            newPassword->wipe();
        },
        Qt::SingleShotConnection);
    m_connectionWorker->loginRecovery(std::move(recovery));
    return true;
}

bool DeviceInteractionHandler::userCanDoRecovery(QString userName) const { return m_user.userCanDoRecovery(userName); }

// Through the connection worker like every login call: the client is never used here.
void DeviceInteractionHandler::logout()
{
    if (workersTakeJobs())
        m_connectionWorker->logoutUser();
}

// Clearing means setting an empty notice, so a signal is emitted only if a notice was showing.
void DeviceInteractionHandler::confirmLoginNotice() { setLoginNotice({}); }

void DeviceInteractionHandler::setLoginNotice(QString notice)
{
    // An unchanged notice returns without loginNoticeChanged, so repeated clears and repeated
    // texts cause no extra signals.
    if (notice == m_loginNotice)
        return;
    m_loginNotice = std::move(notice);
    emit loginNoticeChanged();
}

void DeviceInteractionHandler::cancelPairing()
{
    // Like removeBlePairing, the request is dropped without notice when no worker takes jobs.
    if (workersTakeJobs())
        m_connectionWorker->declinePairing();
}

void DeviceInteractionHandler::removeBlePairing()
{
    if (workersTakeJobs())
        m_connectionWorker->removePairing();
}

bool DeviceInteractionHandler::tokenIsPresent() { return UserSession::tokenIsPresent(); }

QVariantMap DeviceInteractionHandler::checkTokenCertificate()
{
    // The probe is a static call on UserSession. Its log text is forwarded through newLogMessage,
    // and its map goes back to the caller.
    UserSession::TokenProbe probe = UserSession::checkTokenCertificate();
    emit newLogMessage(probe.logMessage);
    return probe.map;
}

// ---- Questions of the connection worker ----

void DeviceInteractionHandler::accountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> promise)
{
    // The session keeps the promise and chooses the prompt. PasswordOnly passes the relogin user's
    // name, or an empty string when there is none, and Nobody shows no prompt.
    switch (m_user.onAccountIdRequested(std::move(promise))) {
    case LoginQuestions::AccountPrompt::AccountAndPassword:
        emit userNameAndPasswordRequested();
        break;
    case LoginQuestions::AccountPrompt::PasswordOnly:
        emit passwordRequested(m_user.reloginUserName().value_or(QString()));
        break;
    case LoginQuestions::AccountPrompt::Nobody:
        break;
    }
}

void DeviceInteractionHandler::passwordQuestion(PromiseRef<std::string> promise)
{
    // Unlike the other questions, no signal is emitted here: the session only holds the promise.
    m_user.onPasswordRequested(std::move(promise));
}

void DeviceInteractionHandler::tokenQuestion(PromiseRef<bool> promise)
{
    // The promise is stored before the signal, so an answer given from within a handler of
    // tokenRequested already finds it.
    m_user.onTokenRequested(std::move(promise));
    emit tokenRequested();
}

void DeviceInteractionHandler::tokenSlotQuestion(PromiseRef<int> promise, QStringList slotNames)
{
    // The slot names go only to the view, and the chosen index comes back through selectTokenSlot
    // or selectNoTokenSlot.
    m_user.onTokenSlotRequested(std::move(promise));
    emit tokenSlotRequested(slotNames);
}

void DeviceInteractionHandler::pinCodeQuestion(PromiseRef<std::string> promise, bool isFirstTry, int triesRemaining)
{
    // isFirstTry and triesRemaining only shape the prompt. The answer returns through setPinCode
    // or setNoPinCode.
    m_user.onPinCodeRequested(std::move(promise));
    emit pinCodeRequested(isFirstTry, triesRemaining);
}

// ---- Answers ----

void DeviceInteractionHandler::setUserNameAndPassword(QString userName, QString password)
{
    m_user.setUserNameAndPassword(userName, password);
    emit userProfileChanged();
}

void DeviceInteractionHandler::setUserName(QString userName)
{
    m_user.setUserName(userName);
    emit userProfileChanged();
}

void DeviceInteractionHandler::setPassword(QString password)
{
    m_user.setPassword(password);
    emit userProfileChanged();
}

void DeviceInteractionHandler::setSystemAccount(int account)
{
    m_user.setSystemAccount(account);
    emit userProfileChanged();
}

// These answers pass straight to the session and emit no profile signal, unlike the name, password
// and account answers above.
void DeviceInteractionHandler::setNoUserNameAndPassword() { m_user.setNoUserNameAndPassword(); }
void DeviceInteractionHandler::setPinCode(QString pinCode) { m_user.setPinCode(pinCode); }
void DeviceInteractionHandler::setNoPinCode() { m_user.setNoPinCode(); }
void DeviceInteractionHandler::tokenIsInserted() { m_user.tokenIsInserted(); }
void DeviceInteractionHandler::dontWaitForMyToken() { m_user.dontWaitForMyToken(); }
void DeviceInteractionHandler::selectTokenSlot(int index) { m_user.selectTokenSlot(index); }
void DeviceInteractionHandler::selectNoTokenSlot() { m_user.selectNoTokenSlot(); }

// ---- Results ----

void DeviceInteractionHandler::newUserProfile(uint32_t roles, uint16_t authStatus, uint32_t passwordExpiry,
                                              uint16_t passwordLength)
{
    // The raw values from the device go unchanged into the session, which derives the profile
    // properties read further down.
    m_user.setProfile(roles, authStatus, passwordExpiry, passwordLength);
    emit userProfileChanged();
}

void DeviceInteractionHandler::newUserPasswordStatus(UserManagement::PasswordSetStatus status)
{
    // The status is stored as an int, which userPasswordSetStatus reads back, and it has its own
    // signal rather than userProfileChanged.
    m_user.setPasswordSetStatus(static_cast<int>(status));
    emit userPasswordChangeStatusChanged();
}

void DeviceInteractionHandler::adminSetupFinished(Result result, zek_admin_errorcode_t errorCode)
{
    // An error code of zero alone marks the administrator as configured; the result only decides
    // the debug line. The setup progress is recomputed from the old progress and the code,
    // narrowed to 16 bits, and the whole record is pushed to the live data.
    const int code = static_cast<int>(errorCode);
    m_loginManager.adminConfigured = code == 0;
    m_record.setupProgress =
        static_cast<uint16_t>(UserSession::setupProgressAfterAdminSetup(m_record.setupProgress, code));
    m_live.setDeviceRecord(m_record);
    if (!result.ok())
        qDebug() << "DeviceInteractionHandler::adminSetupFinished(): the administrator setup failed with code" << code;
}

void DeviceInteractionHandler::loginFinished(LoginResult result, SessionRoles roles)
{
    // The declined flag is taken before anything else, so it applies to this login only.
    const bool declined = m_user.takeLoginDeclined();
    // Login state and roles are set first, so userEffectiveRoles in the notice text already shows
    // the roles left after this login.
    m_loginManager.setLoggedIn(result == LoginResult::Succeeded);
    m_loginManager.setAvailableRoles(roles.activeRoles);
    // A login that fails closes its dialog and leaves the user on the interface's anonymous
    // roles: say so, unless the user turned the login down.
    if (result == LoginResult::Succeeded || declined)
        setLoginNotice({});
    else
        setLoginNotice(qtTrId("text_login_outcome_now_as")
                           .arg(loginResultText(result), UserSession::roleLabel(userEffectiveRoles())));
    // When the session reports that the result needs cleanup, a logout is queued and the profile
    // announced. After that, the plot variables are always rebuilt and both signals emitted, so
    // userProfileChanged can fire twice.
    if (m_user.applyLoginResult(result)) {
        // The failed login's secure session ends at the client, in the worker thread.
        if (workersTakeJobs())
            m_connectionWorker->logoutUser();
        emit userProfileChanged();
    }
    rebuildPlotVariables(userEffectiveRoles());
    emit userProfileChanged();
    emit userRolesChanged();
}

void DeviceInteractionHandler::userRolesUpdated(SessionRoles roles)
{
    // Only the role sets change here. Login state and profile stay as they are, and no
    // userRolesChanged is emitted.
    m_loginManager.setAvailableRoles(roles.activeRoles);
    m_loginManager.setAnonymousRoles(UserManagement::Roles(roles.anonymousModbusRoles),
                                     UserManagement::Roles(roles.anonymousUsbRoles),
                                     UserManagement::Roles(roles.anonymousBleRoles),
                                     UserManagement::Roles(roles.anonymousPairedBleRoles));
    rebuildPlotVariables(userEffectiveRoles());
}

void DeviceInteractionHandler::logoutFinished(SessionRoles roles)
{
    // Login state and role sets are updated first, so the plot variables are rebuilt for the
    // anonymous roles before the session applies the logout and the signals go out.
    m_loginManager.setLoggedIn(false);
    m_loginManager.setAvailableRoles(roles.activeRoles);
    m_loginManager.setAnonymousRoles(UserManagement::Roles(roles.anonymousModbusRoles),
                                     UserManagement::Roles(roles.anonymousUsbRoles),
                                     UserManagement::Roles(roles.anonymousBleRoles),
                                     UserManagement::Roles(roles.anonymousPairedBleRoles));
    rebuildPlotVariables(userEffectiveRoles());
    m_user.applyLogoutResult();
    emit userProfileChanged();
    emit userRolesChanged();
}

// ---- Properties ----

bool DeviceInteractionHandler::userIsUserAccount() const { return m_user.userIsUserAccount(); }
int DeviceInteractionHandler::userSystemAccount() const { return m_user.userSystemAccount(); }
QString DeviceInteractionHandler::userName() const { return m_user.userName(); }
quint32 DeviceInteractionHandler::userRoles() const { return m_user.userRoles(); }
quint32 DeviceInteractionHandler::userPasswordExpiry() const { return m_user.userPasswordExpiry(); }
int DeviceInteractionHandler::userPasswordError() const { return m_user.userPasswordError(); }
int DeviceInteractionHandler::userMinPasswordLength() const { return m_user.userMinPasswordLength(); }
bool DeviceInteractionHandler::userHasPassword() const { return m_user.userHasPassword(); }
bool DeviceInteractionHandler::userHasToken() const { return m_user.userHasToken(); }
int DeviceInteractionHandler::userPasswordSetStatus() const { return m_user.userPasswordSetStatus(); }
// Effective roles come from the login manager, not from the profile's userRoles. Every role check
// below masks this value.
quint32 DeviceInteractionHandler::userEffectiveRoles() const { return m_loginManager.activeRoles().toInt(); }

bool DeviceInteractionHandler::userIsOperator() const
{
    return (userEffectiveRoles() & roleBit(UserManagement::Role::Operator)) != 0;
}

bool DeviceInteractionHandler::userIsTechnician() const
{
    return (userEffectiveRoles() & roleBit(UserManagement::Role::Technician)) != 0;
}

bool DeviceInteractionHandler::userIsManufacturer() const
{
    return (userEffectiveRoles() & roleBit(UserManagement::Role::Manufacturer)) != 0;
}

bool DeviceInteractionHandler::userIsSecurityAdmin() const
{
    return (userEffectiveRoles() & roleBit(UserManagement::Role::SecurityAdmin)) != 0;
}

bool DeviceInteractionHandler::userIsSafetyExpert() const
{
    return (userEffectiveRoles() & roleBit(UserManagement::Role::SafetyExpert)) != 0;
}

// Unlike the role checks above, this answer comes from the session and not from the effective role
// bits.
bool DeviceInteractionHandler::userIsOrvanService() const { return m_user.userIsOrvanService(); }

bool DeviceInteractionHandler::userCanLoginAsAdmin() const
{
    // False without a connection; otherwise UserSession decides by the connection type, as it also
    // does for the manufacturer check below.
    return m_connection && UserSession::canLoginAsAdminOver(connectionType());
}

bool DeviceInteractionHandler::userCanLoginAsManufacturer() const
{
    return m_connection && UserSession::canLoginAsManufacturerOver(connectionType());
}
