// The login questions of ConnectionHandler: the receivers of the connection worker's
// questions, the interface's answer slots and the token checks of the login dialog.

#include "session/connection/connection_handler.h"

#include "security/token.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace {

// The failure that tells the worker at once that there is no answer (not the user's cancel).
std::exception_ptr noAnswer() { return std::make_exception_ptr(std::runtime_error("")); }

} // namespace

// ---- the worker's questions ----------------------------------------------------------------

bool ConnectionHandler::isSecurityCertified() const
{
    if (!m_connection)
        return false;
    const auto& state = m_connection->info().flameMonitor;
    return state && state->securityCertified;
}

void ConnectionHandler::onAccountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> promise)
{
    m_accountQuestion = promise;
    if (isSecurityCertified()) {
        emit userNameAndPasswordRequested();
    } else if (m_userName) {
        emit passwordRequested(*m_userName);
    } else {
        // Nobody would be asked: the login fails now instead of after the time-out.
        qDebug() << "ConnectionHandler: no account to log in with";
        promise.fail(noAnswer());
    }
}

void ConnectionHandler::onPasswordRequested(PromiseRef<std::string> promise)
{
    if (m_password) {
        const std::string password = m_password->toStdString();
        forgetPassword();
        promise.setValue(password);
        return;
    }
    promise.fail(noAnswer());
}

void ConnectionHandler::onTokenRequested(PromiseRef<bool> promise)
{
    m_tokenQuestion = promise;
    emit tokenRequested();
}

void ConnectionHandler::onTokenSlotRequested(PromiseRef<int> promise, QStringList slotNames)
{
    m_tokenSlotQuestion = promise;
    emit tokenSlotRequested(slotNames);
}

void ConnectionHandler::onPinCodeRequested(PromiseRef<std::string> promise, bool isFirstTry, int triesRemaining)
{
    m_pinQuestion = promise;
    emit pinCodeRequested(isFirstTry, triesRemaining);
}

// ---- answers -------------------------------------------------------------------------------

void ConnectionHandler::setSystemAccount(int account)
{
    m_accountQuestion.setValue(static_cast<Vexa::Authenticator::AccountType>(account));
}

void ConnectionHandler::setUserNameAndPassword(QString userName, QString password)
{
    // A question that has ended (answered, timed out, or never asked) takes nothing, and its
    // password must not answer a later question.
    if (!m_accountQuestion.setValue(userName.toStdString()))
        return;
    m_userName = userName;
    rememberPassword(password);
}

void ConnectionHandler::setUserName(QString userName)
{
    if (!m_accountQuestion.isOpen())
        return;
    forgetPassword();
    if (m_accountQuestion.setValue(userName.toStdString()))
        m_userName = userName;
}

void ConnectionHandler::setPassword(QString password)
{
    if (!m_accountQuestion.isOpen())
        return;
    if (!m_userName) {
        m_accountQuestion.cancel();
        return;
    }
    if (m_accountQuestion.setValue(m_userName->toStdString()))
        rememberPassword(password);
}

void ConnectionHandler::setNoUserNameAndPassword() { m_accountQuestion.cancel(); }

void ConnectionHandler::setPinCode(QString pinCode) { m_pinQuestion.setValue(pinCode.toStdString()); }
void ConnectionHandler::setNoPinCode() { m_pinQuestion.cancel(); }
void ConnectionHandler::tokenIsInserted() { m_tokenQuestion.setValue(true); }
void ConnectionHandler::dontWaitForMyToken() { m_tokenQuestion.cancel(); }
void ConnectionHandler::selectTokenSlot(int index) { m_tokenSlotQuestion.setValue(index); }
void ConnectionHandler::selectNoTokenSlot() { m_tokenSlotQuestion.cancel(); }

void ConnectionHandler::cancelOpenQuestions()
{
    m_accountQuestion.cancel();
    m_pinQuestion.cancel();
    m_tokenQuestion.cancel();
    m_tokenSlotQuestion.cancel();
}

void ConnectionHandler::rememberPassword(const QString& password)
{
    forgetPassword();
    m_password = password;
}

void ConnectionHandler::forgetPassword()
{
    if (!m_password)
        return;
    // Overwrites this copy's characters; other copies of the text are their holders'.
    m_password->fill(QChar(u'\0'));
    m_password.reset();
}

// ---- token checks --------------------------------------------------------------------------

bool ConnectionHandler::tokenIsPresent()
{
    Vexa::Token token;
    return token.init();
}

QVariantMap ConnectionHandler::checkTokenCertificate()
{
    QVariantMap result{{QStringLiteral("tokenIsPresent"), false}};
    Vexa::Token token;
    if (!token.init())
        return result;
    result.insert(QStringLiteral("tokenIsPresent"), true);
    result.insert(QStringLiteral("isManufacturerAccount"), false);
    result.insert(QStringLiteral("isServiceAccount"), false);
    try {
        const Vexa::CertificateSubject subject = token.getUserCertSubject();
        result.insert(QStringLiteral("givenName"), QString::fromStdString(subject.givenName));
        result.insert(QStringLiteral("isManufacturerAccount"), subject.organizationalUnit == 1);
        result.insert(QStringLiteral("isServiceAccount"), subject.organizationalUnit == 2);
    } catch (const std::exception& error) {
        // An unreadable certificate, or a unit that is no number, names neither account.
        qDebug() << "ConnectionHandler::checkTokenCertificate(): the token's certificate names no account:" << error.what();
    }
    return result;
}
