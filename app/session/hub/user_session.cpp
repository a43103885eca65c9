/*
 * Keeps the session's user fields in step with the connection and with each login step. startOn
 * and fallBackToAnonymous set the connection's anonymous account. Answers to open login questions
 * switch to a named user or to a system account, and token reads switch to the manufacturer or
 * service account. All password checks go through one evaluation that uses the profile's minimum
 * length. The re-login helpers store a name in the login questions, and later account questions
 * offer that name.
 */
#include "session/hub/user_session.h"

#include "shell/text/password_rules.h"
#include "shell/text/secret_text.h"

#include "session/connection/inserted_token.h"

#include <optional>

int UserSession::anonymousSystemAccount(int connectionType)
{
    // An unknown type, such as 7, falls to kUserAccount (255).
    switch (connectionType) {
    case 0: // Bluetooth LE
        return 6;
    case 1: // USB
        return 5;
    case 2: // Modbus RTU
    case 3: // Modbus TCP
        return 4;
    default:
        return kUserAccount;
    }
}

void UserSession::startOn(int connectionType, bool securityCertified)
{
    m_connectionType = connectionType;
    m_securityCertified = securityCertified;
    // Only the account fields are reset. The name, roles and profile stay as they were until the
    // login and logout results or setProfile change them. Example: USB (1) gives system account 5.
    m_userIsUserAccount = false;
    m_userSystemAccount = anonymousSystemAccount(connectionType);
}

bool UserSession::userIsOrvanService() const
{
    return m_userSystemAccount == kManufacturerAccount || m_userSystemAccount == kServiceAccount;
}

void UserSession::setProfile(uint32_t roles, uint16_t authenticationStatus, uint32_t passwordExpiry,
                             uint16_t minPasswordLength)
{
    m_userRoles = roles;
    m_authenticationStatus = authenticationStatus;
    m_userPasswordExpiry = passwordExpiry;
    m_userMinPasswordLength = minPasswordLength;
}

bool UserSession::canLoginAsAdminOver(int connectionType) { return connectionType == 0 || connectionType == 1; }

bool UserSession::canLoginAsManufacturerOver(int connectionType) { return connectionType == 1 || connectionType == 2; }

// ---- re-login ----------------------------------------------------------------------------------

std::optional<QString> UserSession::roleAccountName(UserManagement::Role role)
{
    switch (role) {
    case UserManagement::Role::Technician:
        return QStringLiteral("Technician");
    case UserManagement::Role::SecurityAdmin:
        return QStringLiteral("Admin");
    case UserManagement::Role::SafetyExpert:
        return QStringLiteral("Safety Expert");
    default:
        return std::nullopt;
    }
}

bool UserSession::prepareLoginAs(UserManagement::Role role)
{
    // Example: Technician stores "Technician" and returns true. Operator has no role account, so
    // the stored name is cleared and the call returns false.
    setReloginUserName(roleAccountName(role));
    return reloginUserName().has_value();
}

bool UserSession::prepareReloginAfterSessionLost()
{
    // An empty name, as fallBackToAnonymous leaves it, means there is no named user to log in
    // again. The remembered name is then left untouched.
    if (m_userName.isEmpty())
        return false;
    setReloginUserName(m_userName);
    return true;
}

// ---- password checks ---------------------------------------------------------------------------

int UserSession::checkUserPassword(const QString& password, const QString& passwordRepeated)
{
    m_userPasswordError = evaluatePassword(password, passwordRepeated);
    return m_userPasswordError;
}

bool UserSession::mayChangePassword(const QString& password, const QString& passwordRepeated) const
{
    return evaluatePassword(password, passwordRepeated) == 0;
}

int UserSession::evaluatePassword(const QString& password, const QString& passwordRepeated) const
{
    // The minimum length comes from the last setProfile, or 10 before any profile. A verdict of 0
    // means acceptable, which mayChangePassword relies on.
    const PasswordRules rules(m_userMinPasswordLength, kMaxPasswordLength, kMaxPasswordSequence);
    const SecretUtf8 first(password);
    const SecretUtf8 second(passwordRepeated);
    return static_cast<int>(rules.evaluate(first.text(), second.text()));
}

bool UserSession::maySetupAdmin(const QString& accountName, const QString& password) const
{
    if (accountName.isEmpty())
        return false;
    // The password is passed as its own repetition, so only the rules decide, not a match between
    // two entries.
    return mayChangePassword(password, password);
}

bool UserSession::mayRecoverAdmin(const QString& recoveryPassword, const QString& newAdminPassword) const
{
    // The recovery password is the device's own and only needs to exist; the new one must
    // follow the rules, since it becomes the administrator's password.
    if (recoveryPassword.isEmpty())
        return false;
    return mayChangePassword(newAdminPassword, newAdminPassword);
}

bool UserSession::userCanDoRecovery(const QString& userName) const
{
    return userName == QStringLiteral("Admin") && m_connectionType == 1;
}

// ---- questions and answers ---------------------------------------------------------------------

LoginQuestions::AccountPrompt UserSession::onAccountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> question)
{
    // The certification flag given to startOn goes along with the question. The returned prompt
    // tells the hub which dialog to open.
    return m_questions.askAccount(std::move(question), m_securityCertified);
}

void UserSession::setUserNameAndPassword(const QString& userName, const QString& password)
{
    // The fields switch to a named user account only when an account question was open to take
    // this answer.
    if (m_questions.giveUserNameAndPassword(userName, password))
        becomeUserAccount(userName);
}

void UserSession::setUserName(const QString& userName)
{
    if (m_questions.giveUserName(userName))
        becomeUserAccount(userName);
}

void UserSession::setPassword(const QString& password)
{
    // The user name is the one remembered earlier, by prepareLoginAs or
    // prepareReloginAfterSessionLost, since only the password is asked here.
    if (m_questions.givePassword(password))
        becomeUserAccount(*m_questions.rememberedUserName());
}

void UserSession::setSystemAccount(int account)
{
    if (!m_questions.giveSystemAccount(account))
        return;
    // Recovery and token accounts log in as the system accounts 0 to 3.
    if (account >= 2 && account <= 5) {
        // Example: account 3 becomes 1, kServiceAccount. Accounts 0, 1 and 6 or above are still
        // given as the answer, but leave the fields unchanged.
        m_userSystemAccount = account - 2;
        m_userIsUserAccount = false;
    }
}

void UserSession::becomeUserAccount(const QString& userName)
{
    m_userIsUserAccount = true;
    m_userSystemAccount = kUserAccount;
    m_userName = userName;
}

// ---- results -----------------------------------------------------------------------------------

bool UserSession::applyLoginResult(LoginResult result)
{
    // On success the fields keep what the answers set.
    if (result == LoginResult::Succeeded)
        return false;
    // Clearing the remembered name keeps the next account question from offering the failed
    // account.
    m_questions.rememberUserName(std::nullopt);
    fallBackToAnonymous();
    return true;
}

// Unlike a failed login, a logout keeps the remembered re-login name.
void UserSession::applyLogoutResult() { fallBackToAnonymous(); }

QString UserSession::roleLabel(uint32_t roles)
{
    using UserManagement::Role;
    // Roles is a bit set, and the checks run from the highest role down. Example: Technician and
    // Operator bits together give the technician label.
    const auto holds = [roles](Role role) { return (roles & static_cast<uint32_t>(role)) != 0; };
    if (holds(Role::Manufacturer))
        return qtTrId("label_manufacturer");
    if (holds(Role::SecurityAdmin))
        return qtTrId("label_admin");
    if (holds(Role::SafetyExpert))
        return qtTrId("label_safety_expert");
    if (holds(Role::Technician))
        return qtTrId("label_technician");
    if (holds(Role::Operator))
        return qtTrId("label_user");
    return qtTrId("text_login_outcome_no_role");
}

void UserSession::fallBackToAnonymous()
{
    m_userIsUserAccount = false;
    // Uses the type stored by startOn, which is 1 (USB, account 5) before any start. Clearing the
    // name makes prepareReloginAfterSessionLost return false afterwards.
    m_userSystemAccount = anonymousSystemAccount(m_connectionType);
    m_userName.clear();
}

uint32_t UserSession::setupProgressAfterAdminSetup(uint32_t setupProgress, int code)
{
    constexpr uint32_t adminSetUp = 4;
    // Example: progress 3 with code 0 gives 7, and progress 7 with any other code gives 3.
    return code == 0 ? (setupProgress | adminSetUp) : (setupProgress & ~adminSetUp);
}

// ---- tokens ------------------------------------------------------------------------------------

UserSession::TokenLogin UserSession::acquireRoleByToken()
{
    const InsertedToken inserted = inspectToken();
    // Manufacturer is checked first, so a certificate that answers both checks yields
    // Manufacturer.
    if (inserted.isManufacturerAccount()) {
        m_userIsUserAccount = false;
        m_userSystemAccount = kManufacturerAccount;
        return TokenLogin::Manufacturer;
    }
    if (inserted.isServiceAccount()) {
        m_userIsUserAccount = false;
        m_userSystemAccount = kServiceAccount;
        return TokenLogin::Service;
    }
    return TokenLogin::None;
}

UserSession::TokenProbe UserSession::checkTokenCertificate()
{
    const InsertedToken inserted = inspectToken();
    // The map is filled whether or not a token is present. Only the log text depends on the
    // present flag.
    return {inserted.toMap(), inserted.present ? QStringLiteral("Token init") : QStringLiteral("No Token found")};
}

bool UserSession::tokenIsPresent() { return tokenAnswers(); }
