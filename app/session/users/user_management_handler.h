#pragma once

#include "session/users/user_management_task.h"
#include "session/users/user_management_worker.h"
#include "shell/framework/base_handler.h"
#include "shell/models/account_list_model.h"
#include "shell/models/token_list_model.h"
#include "shell/text/password_rules.h"
#include "shell/text/secret_text.h"

#include "services/user_management.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UserManager;

// Controller of the user-management stage of a device with a secured user database (QML
// "Handler.UserManagement" 1.0): lists accounts and tokens, runs the account-creation wizard,
// opens accounts for change and applies changes, unlocks and deletes accounts, adds, renames
// and removes tokens (making the secret of a new soft token) and shows, saves and resets the
// security settings. All device traffic runs in its UserManagementWorker.
//
// Passwords are judged by the password rules here before anything is sent, and the wizard's
// password stays in the handler, never in a task value. Every copy of a password the program
// makes is a SecretUtf8, overwritten when it is let go: the wizard's as soon as the wizard can
// no longer use it (replaced, skipped, handed to the creation or refused at the finish, a new
// wizard or another part of the stage opened, the wizard cancelled, the handler destroyed),
// a step's once the device has it or the step is dropped. A failed device step emits
// taskFailed after failedSteps / completedSteps name the steps (ids "user_step_...").
class UserManagementHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(AccountListModel* accountListModel READ accountListModel NOTIFY accountListChanged)
    Q_PROPERTY(TokenListModel* tokenListModel READ tokenListModel NOTIFY tokenListChanged)
    Q_PROPERTY(int passwordCheck READ passwordCheck NOTIFY passwordCheckChanged)
    Q_PROPERTY(int passwordMinLength READ passwordMinLength NOTIFY securitySettingsChanged)
    Q_PROPERTY(QStringList completedSteps READ completedSteps NOTIFY failureReportChanged)
    Q_PROPERTY(QStringList failedSteps READ failedSteps NOTIFY failureReportChanged)

public:
    enum PasswordCheck {
        PasswordIsOk = 0,
        PasswordsMismatch = 1,
        PasswordIsIllformed = 2,
        PasswordIsTooShort = 3,
        PasswordIsTooLong = 4,
        PasswordNeedsNumber = 5,
        PasswordNeedsNonNumber = 6,
        PasswordContainsSequence = 7,
    };
    Q_ENUM(PasswordCheck)

    // Role mask of a new account: operator, security user, Modbus, Bluetooth and USB.
    static constexpr int kDefaultRoles = 914;
    static constexpr uint32_t kMaxPasswordLength = 64;
    static constexpr uint32_t kMaxPasswordSequence = 3;
    // Id of the failure when a token is added before a secret was made.
    static constexpr const char* kStepNoTokenSecret = "user_step_no_token_secret";
    // Prefix of the failure ids of security settings outside the device's ranges.
    static constexpr const char* kInvalidSettingPrefix = "user_step_invalid_setting_";

    explicit UserManagementHandler(QObject* parent = nullptr);
    ~UserManagementHandler() override;

    // The worker's pauses (tests shorten them); before init.
    void setWorkerPauses(UserManagementWorker::Pauses pauses) { m_pauses = pauses; }
    // The session's user manager, shared with the hub for as long as the handler lives.
    void init(std::shared_ptr<UserManager> userManager);
    // The same for the interface, which holds the hub's manager by address; the hub keeps it
    // alive for the session.
    Q_INVOKABLE void init(UserManager* userManager);

    // The worker, for the owner's tests and diagnostics; null before init.
    UserManagementWorker* worker() const { return m_worker; }
    // The wizard's waiting password, for the owner's tests; null when none waits.
    const SecretUtf8* wizardPassword() const { return m_wizardPassword.get(); }

    AccountListModel* accountListModel() { return &m_accountList; }
    TokenListModel* tokenListModel() { return &m_tokenList; }
    int passwordCheck() const { return static_cast<int>(m_rules.lastResult()); }
    int passwordMinLength() const { return m_settings.minimumPasswordLength; }
    QStringList completedSteps() const { return m_completedSteps; }
    QStringList failedSteps() const { return m_failedSteps; }

    Q_INVOKABLE bool tokenIsPresent();
    Q_INVOKABLE QString createTokenSecret();
    Q_INVOKABLE bool checkPassword(QString password, QString passwordRepeated);

    Q_INVOKABLE bool bleEnabled() const { return m_settings.enableBLE; }
    Q_INVOKABLE bool contolElementsLocked() const { return m_settings.lockControlElements; }
    Q_INVOKABLE uint16_t authRetryCount() const { return m_settings.authRetryCount; }
    Q_INVOKABLE uint32_t authRetryTimeFrame() const { return m_settings.authRetryTimeFrame; }
    Q_INVOKABLE uint16_t minPasswordLength() const { return m_settings.minimumPasswordLength; }
    Q_INVOKABLE uint32_t sessionInactivityTimeout() const { return m_settings.sessionInactivityTimeout; }
    Q_INVOKABLE uint32_t anonymousAccountRoles(int slotId) const;
    Q_INVOKABLE bool anonymousAccountIsEnabled(int slotId) const;
    // Shown, not edited: saving writes back these values as last read from the device.
    Q_INVOKABLE uint32_t pairingExpiry() const { return m_settings.pairingTimeout; }
    Q_INVOKABLE uint16_t auditWarningLevelUncritical() const { return m_settings.auditWarningLevelUncritical; }
    Q_INVOKABLE uint16_t auditWarningLevelRelevant() const { return m_settings.auditWarningLevelRelevant; }
    Q_INVOKABLE uint16_t auditWarningLevelCritical() const { return m_settings.auditWarningLevelCritical; }

    // The handler's copy of the device's settings.
    UserManagement::SecuritySettings securitySettings() const { return m_settings; }

signals:
    void applied();
    void userAccountUnlocked(int slot);
    void userAccountDeleted(int slot);
    void accountListChanged();
    void tokenListChanged();
    void passwordCheckChanged();
    void securitySettingsChanged();
    void securitySettingsWritten();
    void taskFailed();
    void failureReportChanged();

public slots:
    void addUser();
    // The wizard was left without finishing (its Cancel, a failure that ends it): what it
    // gathered is forgotten, its password overwritten.
    void cancelAccountCreation();
    void setUserName(QString userName);
    void setPassword(QString password, QString passwordRepeated);
    void skipPassword();
    void assignToken(int tokenSlot);
    void skipToken();
    void assignRoles(int roles);
    void finishAccountCreation(QVariantMap userInfo);
    void changeAccount(int accountSlot, bool isUserAccount);
    void applyAccountChanges(int accountSlot, QVariantMap changes);
    void unlockAccount(int accountSlot);
    void deleteAccount(int accountSlot);
    void listAccounts();
    void listTokens();
    void addToken(QString name);
    void removeToken(int tokenSlot);
    void renameToken(int tokenSlot, QString newName);
    void openSecuritySettings();
    void saveSecuritySettings(bool enableBLE, bool lockControllElements, int authRetryTimeFrame, int authRetryCount,
                              int minimumPasswordLength, int sessionInactivityTimeout, bool anonEnableBLE,
                              int anonRolesBLE, bool anonEnableBLEPaired, int anonRolesBLEPaired, bool anonEnableModbus,
                              int anonRolesModebus, bool anonEnableUSB, int anonRolesUSB);
    void resetSecuritySettings();
    void securitySettingsUpdated();

private:
    void connectWorker();
    void announce(TaskEnum::Task type);
    void announceRoles(int tokens);
    void announceAccount(const UserManagement::UserAccount& account);
    void announceAccount(const UserManagement::SystemAccount& account);
    void readAccountForChange(int accountSlot, bool isUserAccount);
    void endAccountOpening();
    void forgetWizard();
    // Judges a pair with the present rules and tells the interface the result.
    bool checkUtf8(const std::string& password, const std::string& passwordRepeated);
    // Judges a password that is about to be sent; on failure reports it and emits taskFailed.
    bool passwordAcceptable(const SecretUtf8& password);
    void reportFailure(QStringList completed, QStringList failed);
    bool hasWorker() const;

    std::shared_ptr<UserManager> m_userManager;
    UserManagementWorker* m_worker = nullptr;
    UserManagementWorker::Pauses m_pauses;
    AccountListModel m_accountList;
    TokenListModel m_tokenList;
    // False after a token read that left a slot unread.
    bool m_tokenListComplete = true;
    // An account is being read for its editor; the reactions still waiting for its reads.
    bool m_accountOpening = false;
    QMetaObject::Connection m_accountReadForOpening;
    QMetaObject::Connection m_tokensReadForOpening;
    // Account changes are being sent; the reaction waiting for their outcome.
    bool m_changesApplying = false;
    QMetaObject::Connection m_changesAppliedReaction;
    PasswordRules m_rules{10, kMaxPasswordLength, kMaxPasswordSequence};
    std::optional<QString> m_wizardUserName;
    std::unique_ptr<SecretUtf8> m_wizardPassword;
    std::optional<int> m_wizardTokens;
    std::optional<int> m_wizardRoles;
    std::vector<uint8_t> m_tokenSecret;
    UserManagement::SecuritySettings m_settings;
    QStringList m_completedSteps;
    QStringList m_failedSteps;
};
