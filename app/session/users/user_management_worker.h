#pragma once

#include "session/users/model_link.h"
#include "shell/framework/base_worker.h"
#include "shell/text/secret_text.h"

#include "services/user_management.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AccountListModel;
class TokenListModel;
class UserManager;

using OptionalUserAccount = std::optional<UserManagement::UserAccount>;
using OptionalSystemAccount = std::optional<UserManagement::SystemAccount>;
Q_DECLARE_METATYPE(OptionalUserAccount)
Q_DECLARE_METATYPE(OptionalSystemAccount)

// The fixed pauses of the user-management worker's list reads (after clearing a list) and of
// its progress display (at 100 %); tests pass short ones.
struct UserManagementPauses {
    std::chrono::milliseconds afterClear{100};
    std::chrono::milliseconds atFullProgress{300};
};

// Carries out the user-management handler's requests against the connected device, in the
// shared worker thread: lists accounts and tokens, creates, changes, unlocks and deletes
// accounts, adds, renames and removes tokens, and reads, writes and resets the security
// settings. Every device access blocks in the session's UserManager.
//
// Each request is called in the GUI thread and posts one step with its own arguments, so a
// later request never changes the data of one not yet run. Steps answer with queued signals
// only; a step that fails on the device names the steps done and the one that failed
// (stepsFailed, ids "user_step_...") before taskFailed. The account and token models are
// changed through links that the owner detaches before the models go.
class UserManagementWorker : public BaseWorker {
    Q_OBJECT

public:
    // Passwords travel in the program's one copy, shared by the step and the request that
    // posted it: the step overwrites it once the device has it (or the step ended before), and
    // its holder does when the step never runs.

    // What the account-creation wizard hands over.
    struct NewAccount {
        QString name;
        std::shared_ptr<SecretUtf8> password; // null or empty: no password
        int roles = 0;
        int tokens = 0;
        bool with2FA = false;
    };

    // The changes of one account; an empty field leaves that property as it is.
    struct AccountChanges {
        int slot = -1; // user slot or system-account number
        bool isUserAccount = false;
        std::optional<QString> name;
        std::shared_ptr<SecretUtf8> password; // null: unchanged
        std::optional<int> roles;
        std::optional<int> tokens;
        std::optional<bool> usePassword;
        std::optional<bool> requireTwoFactors;
        std::optional<bool> isEnabled;
    };

    using Pauses = UserManagementPauses;

    // Ids of the steps that stepsFailed names.
    static constexpr const char* kStepCreate = "user_step_create_account";
    static constexpr const char* kStepPasswordUse = "user_step_password_use";
    static constexpr const char* kStepRoles = "user_step_change_roles";
    static constexpr const char* kStepTokens = "user_step_change_tokens";
    static constexpr const char* kStepPassword = "user_step_change_password";
    static constexpr const char* kStep2FA = "user_step_set_2fa";
    static constexpr const char* kStepEnable = "user_step_enable_account";
    static constexpr const char* kStepRename = "user_step_rename_account";
    static constexpr const char* kStepNoFreeSlot = "user_step_no_free_slot";
    static constexpr const char* kStepUnlock = "user_step_unlock_account";
    static constexpr const char* kStepDelete = "user_step_delete_account";
    static constexpr const char* kStepTokenAdd = "user_step_add_token";
    static constexpr const char* kStepNoFreeTokenSlot = "user_step_no_free_token_slot";
    static constexpr const char* kStepTokenRemove = "user_step_remove_token";
    static constexpr const char* kStepTokenRename = "user_step_rename_token";
    static constexpr const char* kStepReadSettings = "user_step_read_security_settings";
    static constexpr const char* kStepWriteSettings = "user_step_write_security_settings";
    static constexpr const char* kStepResetSettings = "user_step_reset_security_settings";
    static constexpr const char* kStepReadAccounts = "user_step_read_accounts";
    static constexpr const char* kStepReadAccount = "user_step_read_account";
    static constexpr const char* kStepReadTokens = "user_step_read_tokens";

    // The step id of one part of the security settings ("user_step_write_setting_...").
    static QString settingStep(UserManagement::SecuritySetting part);

    // The settings a worker and its handler start with, before anything is read.
    static UserManagement::SecuritySettings initialSecuritySettings();

    // userManager: the session's, kept alive by the worker.
    explicit UserManagementWorker(std::shared_ptr<UserManager> userManager, Pauses pauses = Pauses{});
    ~UserManagementWorker() override;

    // Requests: called in the GUI thread, each posts its step into the worker thread.
    void readAccounts();
    void readTokens();
    void createAccount(NewAccount account);
    void applyChanges(AccountChanges changes);
    void unlockAccount(int slot);
    void deleteAccount(int slot);
    void readUserAccount(int slot);
    void readSystemAccount(int number);
    void readSecuritySettings();
    void writeSecuritySettings();
    void resetSecuritySettings();
    // The secret is wiped in the worker once sent (or refused).
    void addToken(QString name, std::vector<uint8_t> secret);
    void removeToken(int slot);
    void renameToken(int slot, QString name);

    // Any thread.
    UserManagement::SecuritySettings securitySettings() const;
    void setSecuritySettings(const UserManagement::SecuritySettings& settings);
    void setAccountListModel(AccountListModel* model) { m_accounts.attach(model); }
    void setTokenListModel(TokenListModel* model) { m_tokens.attach(model); }
    // Called by the models' owner before they go; later steps leave them alone.
    void detachModels();

signals:
    // complete false: a slot could not be read and its token is missing from the list.
    void tokensRead(bool complete);
    void securitySettingsUpdated();
    void securitySettingsWritten();
    void accountCreated();
    // The account read for change; empty for a free slot or a failed read (which then also
    // ends in taskFailed).
    void userAccountChanged(OptionalUserAccount account);
    void systemAccountChanged(OptionalSystemAccount account);
    // allApplied false: stepsFailed and taskFailed name what the device refused.
    void accountChangesApplied(bool allApplied);
    void userAccountUnlocked(int slot);
    void userAccountDeleted(int slot);
    void tokenAdded(int slot, QString name);
    void tokenRenamed(int slot, QString name);
    void tokenRemoved(int slot);
    // Before taskFailed: the steps that succeeded and those that failed, by step id.
    void stepsFailed(QStringList completed, QStringList failed);
    void taskFailed();

public slots:
    void doReadAccounts();
    void doReadTokens();
    void doCreateAccount(UserManagementWorker::NewAccount account);
    void doApplyChanges(UserManagementWorker::AccountChanges changes);
    void doUnlockAccount(int slot);
    void doDeleteAccount(int slot);
    void doReadUserAccount(int slot);
    void doReadSystemAccount(int number);
    void doReadSecuritySettings();
    void doWriteSecuritySettings();
    void doResetSecuritySettings();
    void doAddToken(QString name, std::vector<uint8_t> secret);
    void doRemoveToken(int slot);
    void doRenameToken(int slot, QString name);

    void shutdown() override;

private:
    class BusyScope;
    class ProgressFrame;

    // Runs step in the worker thread with the busy report around it; a throwing step ends as
    // taskFailed.
    void post(std::function<void(UserManagementWorker&)> step);
    void runGuarded(const char* name, const std::function<void()>& step);
    void fail(QStringList completed, QStringList failed);

    std::shared_ptr<UserManager> m_userManager;
    const Pauses m_pauses;
    ModelLink<AccountListModel> m_accounts;
    ModelLink<TokenListModel> m_tokens;
    mutable std::mutex m_settingsMutex;
    UserManagement::SecuritySettings m_settings;
};

Q_DECLARE_METATYPE(UserManagementWorker::NewAccount)
Q_DECLARE_METATYPE(UserManagementWorker::AccountChanges)
