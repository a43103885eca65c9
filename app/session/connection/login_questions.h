#pragma once

// The login questions of a connection worker, held in the GUI thread until the user answers,
// and the two answers a login remembers: a user name (the account question of a device that is
// not security-certified asks for a password only) and a password given with an account answer,
// which answers the next password question once.
//
// Each question kind holds its latest question; a new one replaces it. Answers act only on a
// question that is still open (PromiseRef keeps only the first outcome), so a second or late
// answer reaches nobody. Used by the connection stage and by the device-interaction hub.

#include "shell/framework/promise_ref.h"

#include "link/authenticator.h"
#include "link/connection.h"

#include <QString>

#include <optional>
#include <string>

class LoginQuestions {
public:
    using AccountId = Vexa::Authenticator::AccountId;

    // Whom the account question goes to.
    enum class AccountPrompt {
        AccountAndPassword, // ask for a name and a password
        PasswordOnly,       // ask for the password of the remembered user name
        Nobody,             // nobody can answer: the question has been failed at once
    };

    LoginQuestions() = default;
    ~LoginQuestions();
    LoginQuestions(const LoginQuestions&) = delete;
    LoginQuestions& operator=(const LoginQuestions&) = delete;

    // ---- questions of the worker ----
    AccountPrompt askAccount(PromiseRef<AccountId> question, bool securityCertified);
    // Answered at once with the remembered password, which is then forgotten; without one,
    // failed at once with an empty text (no password, not the user's cancel).
    void askPassword(PromiseRef<std::string> question);
    void askToken(PromiseRef<bool> question) { m_token = std::move(question); }
    void askTokenSlot(PromiseRef<int> question) { m_tokenSlot = std::move(question); }
    void askPin(PromiseRef<std::string> question) { m_pin = std::move(question); }

    // ---- answers; each returns true when it reached an open question ----
    // The name answers the account question; then the password is remembered.
    bool giveUserNameAndPassword(const QString& userName, const QString& password);
    // The name answers the account question; the remembered password is forgotten.
    bool giveUserName(const QString& userName);
    // The password is remembered; the account question takes the remembered user name, or is
    // cancelled when there is none (then false is returned and the password is kept).
    bool givePassword(const QString& password);
    bool giveSystemAccount(int account);
    bool declineAccount() { return m_account.cancel(); }
    // The PIN as typed: leading zeros and letters reach the token unchanged.
    bool givePin(const QString& pin) { return m_pin.setValue(pin.toStdString()); }
    bool declinePin() { return m_pin.cancel(); }
    bool confirmToken() { return m_token.setValue(true); }
    bool declineToken() { return m_token.cancel(); }
    bool giveTokenSlot(int index) { return m_tokenSlot.setValue(index); }
    bool declineTokenSlot() { return m_tokenSlot.cancel(); }
    // Fails every question still open, so that a worker waiting for one goes on at once.
    void cancelAll();

    bool accountQuestionOpen() const { return m_account.isOpen(); }

    // ---- remembered answers ----
    const std::optional<QString>& rememberedUserName() const { return m_userName; }
    void rememberUserName(std::optional<QString> userName) { m_userName = std::move(userName); }
    bool hasRememberedPassword() const { return m_password.has_value(); }
    void rememberPassword(const QString& password);
    // Overwrites this copy of the password's characters and drops it.
    void forgetPassword();

private:
    PromiseRef<AccountId> m_account;
    PromiseRef<std::string> m_pin;
    PromiseRef<bool> m_token;
    PromiseRef<int> m_tokenSlot;
    std::optional<QString> m_userName;
    std::optional<QString> m_password;
};

// The connection's advertised facts mark a security-certified device.
bool isSecurityCertified(const Vexa::Connection& connection);
