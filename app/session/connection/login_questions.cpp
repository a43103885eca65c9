#include "session/connection/login_questions.h"

#include "shell/text/secret_text.h"

#include <exception>
#include <stdexcept>

namespace {

// The failure that tells the worker at once that there is no answer (not the user's cancel).
std::exception_ptr noAnswerFailure() { return std::make_exception_ptr(std::runtime_error("")); }

} // namespace

LoginQuestions::~LoginQuestions() { forgetPassword(); }

LoginQuestions::AccountPrompt LoginQuestions::askAccount(PromiseRef<AccountId> question, bool securityCertified)
{
    m_account = std::move(question);
    if (securityCertified)
        return AccountPrompt::AccountAndPassword;
    if (m_userName)
        return AccountPrompt::PasswordOnly;
    // Nobody would be asked: the login fails now instead of after the worker's time-out.
    m_account.fail(noAnswerFailure());
    return AccountPrompt::Nobody;
}

void LoginQuestions::askPassword(PromiseRef<std::string> question)
{
    if (!m_password) {
        question.fail(noAnswerFailure());
        return;
    }
    // The question takes its own copy; the worker hands it to the login, which wipes its own.
    const SecretUtf8 password(*m_password);
    forgetPassword();
    question.setValue(password.text());
}

bool LoginQuestions::giveUserNameAndPassword(const QString& userName, const QString& password)
{
    // A question that has ended (answered, timed out, or never asked) takes nothing, and its
    // password must not answer a later question.
    if (!m_account.setValue(userName.toStdString()))
        return false;
    rememberPassword(password);
    return true;
}

bool LoginQuestions::giveUserName(const QString& userName)
{
    if (!m_account.isOpen())
        return false;
    forgetPassword();
    return m_account.setValue(userName.toStdString());
}

bool LoginQuestions::givePassword(const QString& password)
{
    if (!m_account.isOpen())
        return false;
    if (!m_userName) {
        // Kept for a later password question of this attempt.
        rememberPassword(password);
        m_account.cancel();
        return false;
    }
    if (!m_account.setValue(m_userName->toStdString()))
        return false;
    rememberPassword(password);
    return true;
}

bool LoginQuestions::giveSystemAccount(int account)
{
    return m_account.setValue(static_cast<Vexa::Authenticator::AccountType>(account));
}

void LoginQuestions::cancelAll()
{
    m_account.cancel();
    m_pin.cancel();
    m_token.cancel();
    m_tokenSlot.cancel();
}

void LoginQuestions::rememberPassword(const QString& password)
{
    forgetPassword();
    // A copy of its own, not one that shares the caller's characters: forgetting overwrites it
    // where it lies.
    m_password = QString(password.constData(), password.size());
}

void LoginQuestions::forgetPassword()
{
    if (!m_password)
        return;
    // Overwrites this copy's characters; other copies of the text are their holders'.
    wipeText(*m_password);
    m_password.reset();
}

bool isSecurityCertified(const Vexa::Connection& connection)
{
    const auto& state = connection.info().flameMonitor;
    return state && state->securityCertified;
}
