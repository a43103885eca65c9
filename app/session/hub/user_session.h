#pragma once

// The user side of a device session in the hub: who is logged in (user fields shown by the
// interface), the login questions of the hub's connection worker and their answers, password
// checks, and the effects of login, logout and administrator-setup results on those fields.
//
// Plain class held by value in the hub and used in the GUI thread only. It posts no jobs and
// emits no signals: operations return what the hub has to do next (which dialog to open,
// whether to send a password, which token login to request).

#include "session/connection/login_questions.h"

#include "link/authenticator.h"
#include "link/login_result.h"
#include "objects/user_roles.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class UserSession {
public:
    // System account numbers of the user fields.
    static constexpr int kManufacturerAccount = 0;
    static constexpr int kServiceAccount = 1;
    static constexpr int kUserAccount = 255;
    static constexpr uint16_t kDefaultMinPasswordLength = 10;
    static constexpr uint32_t kMaxPasswordLength = 64;
    static constexpr uint32_t kMaxPasswordSequence = 3;

    // The anonymous system account of a connection type: 6 Bluetooth LE, 5 USB, 4 Modbus RTU
    // or TCP, 255 any other.
    static int anonymousSystemAccount(int connectionType);

    // ---- the connection ----
    // Starts the session's user fields on a connection: anonymous account of its kind.
    void startOn(int connectionType, bool securityCertified);
    int connectionType() const { return m_connectionType; }
    bool securityCertified() const { return m_securityCertified; }

    // ---- user fields ----
    bool userIsUserAccount() const { return m_userIsUserAccount; }
    int userSystemAccount() const { return m_userSystemAccount; }
    const QString& userName() const { return m_userName; }
    uint32_t userRoles() const { return m_userRoles; }
    uint16_t authenticationStatus() const { return m_authenticationStatus; }
    bool userHasPassword() const { return (m_authenticationStatus & 1u) != 0; }
    bool userHasToken() const { return (m_authenticationStatus & 2u) != 0; }
    uint32_t userPasswordExpiry() const { return m_userPasswordExpiry; }
    uint16_t userMinPasswordLength() const { return m_userMinPasswordLength; }
    int userPasswordError() const { return m_userPasswordError; }
    int userPasswordSetStatus() const { return m_userPasswordSetStatus; }
    // The account is the manufacturer's or the service account.
    bool userIsOrvanService() const;

    // The account a role acquisition names ("Technician", "Safety Expert", "Admin").
    void nameAccount(const QString& userName) { m_userName = userName; }
    // The profile read from the device.
    void setProfile(uint32_t roles, uint16_t authenticationStatus, uint32_t passwordExpiry, uint16_t minPasswordLength);
    void setPasswordSetStatus(int status) { m_userPasswordSetStatus = status; }

    // Logins the connection allows: administrator over Bluetooth LE or USB, manufacturer over
    // USB or Modbus RTU (the hub adds "a connection exists").
    static bool canLoginAsAdminOver(int connectionType);
    static bool canLoginAsManufacturerOver(int connectionType);

    // ---- re-login ----
    // The account name offered when a login asks for an account (password only).
    const std::optional<QString>& reloginUserName() const { return m_questions.rememberedUserName(); }
    void setReloginUserName(std::optional<QString> userName) { m_questions.rememberUserName(std::move(userName)); }
    // The role account of a role: "Technician", "Admin", "Safety Expert"; none for the others.
    static std::optional<QString> roleAccountName(UserManagement::Role role);
    // Before a credential login for a role: the re-login user name becomes the role's account
    // (cleared for a role without one). True when the login is to be started.
    bool prepareLoginAs(UserManagement::Role role);
    // The secure session was lost: a named user is logged in again under the same name. True
    // (re-login user name = userName) when the last role is to be requested again.
    bool prepareReloginAfterSessionLost();

    // ---- password checks ----
    // Checks a new password against its repetition; keeps the result in userPasswordError.
    int checkUserPassword(const QString& password, const QString& passwordRepeated);
    // Whether a password change may be sent (userPasswordError is left as it is).
    bool mayChangePassword(const QString& password, const QString& passwordRepeated) const;
    // Whether the first administrator's password may be sent.
    bool maySetupAdmin(const QString& accountName, const QString& password) const;
    // Whether a recovery login that then sets newAdminPassword may be sent.
    bool mayRecoverAdmin(const QString& recoveryPassword, const QString& newAdminPassword) const;
    // Only "Admin" (as written) over USB may recover the administrator login.
    bool userCanDoRecovery(const QString& userName) const;

    // ---- questions of the connection worker ----
    LoginQuestions::AccountPrompt onAccountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> question);
    void onPasswordRequested(PromiseRef<std::string> question) { m_questions.askPassword(std::move(question)); }
    void onTokenRequested(PromiseRef<bool> question) { m_questions.askToken(std::move(question)); }
    void onTokenSlotRequested(PromiseRef<int> question) { m_questions.askTokenSlot(std::move(question)); }
    void onPinCodeRequested(PromiseRef<std::string> question) { m_questions.askPin(std::move(question)); }

    // ---- answers (each acts only while its question is open) ----
    void setUserNameAndPassword(const QString& userName, const QString& password);
    void setUserName(const QString& userName);
    void setPassword(const QString& password);
    void setSystemAccount(int account);
    void setNoUserNameAndPassword() { noteDeclined(m_questions.declineAccount()); }
    void setPinCode(const QString& pinCode) { m_questions.givePin(pinCode); }
    void setNoPinCode() { noteDeclined(m_questions.declinePin()); }
    void tokenIsInserted() { m_questions.confirmToken(); }
    void dontWaitForMyToken() { noteDeclined(m_questions.declineToken()); }
    void selectTokenSlot(int index) { m_questions.giveTokenSlot(index); }
    void selectNoTokenSlot() { noteDeclined(m_questions.declineTokenSlot()); }
    // Whether the user turned down a question of the login that is ending; asking clears it.
    bool takeLoginDeclined() { return std::exchange(m_loginDeclined, false); }
    // Fails every open question (disconnect, shutdown).
    void cancelOpenQuestions() { m_questions.cancelAll(); }
    bool hasStoredPassword() const { return m_questions.hasRememberedPassword(); }
    // Drops a stored password nobody asked for (disconnect, a cancelled login).
    void forgetStoredPassword() { m_questions.forgetPassword(); }

    // ---- results ----
    // Applies a login result; true when the login failed and the hub must end the secure login
    // at the client (the fields have then fallen back to the anonymous account).
    bool applyLoginResult(LoginResult result);
    // Applies a confirmed logout: the anonymous account of the connection.
    void applyLogoutResult();
    // Who the roles make the user, as the user menu names the roles: the highest of
    // Manufacturer, Admin, Safety expert, Technician and User (Operator), or nobody.
    static QString roleLabel(uint32_t roles);
    // setupProgress after a first-administrator setup that ended with code (0: succeeded).
    static uint32_t setupProgressAfterAdminSetup(uint32_t setupProgress, int code);

    // ---- tokens ----
    enum class TokenLogin { None, Manufacturer, Service };
    // Reads the inserted token's certificate: a manufacturer or service certificate switches
    // the fields to that system account and names the login to request; anything else, or no
    // usable token, gives None and changes nothing.
    TokenLogin acquireRoleByToken();
    struct TokenProbe {
        QVariantMap map;    // tokenIsPresent, givenName, isManufacturerAccount, isServiceAccount
        QString logMessage; // "Token init" or "No Token found"
    };
    static TokenProbe checkTokenCertificate();
    static bool tokenIsPresent();

private:
    // The password rules' verdict; the UTF-8 copies it checks are overwritten afterwards.
    int evaluatePassword(const QString& password, const QString& passwordRepeated) const;
    void fallBackToAnonymous();
    void becomeUserAccount(const QString& userName);
    void noteDeclined(bool reachedAQuestion) { m_loginDeclined = m_loginDeclined || reachedAQuestion; }

    int m_connectionType = 1;
    bool m_securityCertified = false;

    bool m_userIsUserAccount = false;
    int m_userSystemAccount = 5;
    QString m_userName;
    uint32_t m_userRoles = 0;
    uint16_t m_authenticationStatus = 0;
    uint32_t m_userPasswordExpiry = 0;
    uint16_t m_userMinPasswordLength = kDefaultMinPasswordLength;
    int m_userPasswordError = 0;
    int m_userPasswordSetStatus = 0;

    LoginQuestions m_questions;
    bool m_loginDeclined = false;
};
