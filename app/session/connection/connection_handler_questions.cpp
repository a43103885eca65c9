// The login questions of ConnectionHandler: the receivers of the connection worker's
// questions, the interface's answer slots and the token checks of the login dialog.

#include "session/connection/connection_handler.h"

#include "session/connection/inserted_token.h"


#include <QDebug>

#include <utility>

// ---- the worker's questions ----------------------------------------------------------------

bool ConnectionHandler::isSecurityCertified() const { return m_connection && ::isSecurityCertified(*m_connection); }

// m_questions takes the promise and chooses the prompt from the certification flag and any
// remembered name. The interface is then asked either for name and password, or for the password
// of the remembered name. In the Nobody case no signal is emitted and the case is only logged.
void ConnectionHandler::onAccountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> promise)
{
    switch (m_questions.askAccount(std::move(promise), isSecurityCertified())) {
    case LoginQuestions::AccountPrompt::AccountAndPassword:
        emit userNameAndPasswordRequested();
        break;
    case LoginQuestions::AccountPrompt::PasswordOnly:
        // The PasswordOnly case dereferences the remembered name, which setUserNameAndPassword or
        // setUserName stored after an earlier accepted answer.
        emit passwordRequested(*m_questions.rememberedUserName());
        break;
    case LoginQuestions::AccountPrompt::Nobody:
        qDebug() << "ConnectionHandler: no account to log in with";
        break;
    }
}

void ConnectionHandler::onPasswordRequested(PromiseRef<std::string> promise) { m_questions.askPassword(std::move(promise)); }

// The promise is stored before the signal goes out, so an answer that arrives through
// tokenIsInserted or dontWaitForMyToken finds a question waiting for it.
void ConnectionHandler::onTokenRequested(PromiseRef<bool> promise)
{
    m_questions.askToken(std::move(promise));
    emit tokenRequested();
}

// The promise is stored first, then the slot names go to the interface; selectTokenSlot or
// selectNoTokenSlot answers it.
void ConnectionHandler::onTokenSlotRequested(PromiseRef<int> promise, QStringList slotNames)
{
    m_questions.askTokenSlot(std::move(promise));
    emit tokenSlotRequested(slotNames);
}

// The same order as the other questions: the promise is stored, then the interface learns whether
// this is the first try and how many tries remain.
void ConnectionHandler::onPinCodeRequested(PromiseRef<std::string> promise, bool isFirstTry, int triesRemaining)
{
    m_questions.askPin(std::move(promise));
    emit pinCodeRequested(isFirstTry, triesRemaining);
}

// ---- answers -------------------------------------------------------------------------------

void ConnectionHandler::setSystemAccount(int account) { m_questions.giveSystemAccount(account); }

// The name of an account answer the worker took is remembered: a later account question of a
// device that is not security-certified asks only for its password.
void ConnectionHandler::setUserNameAndPassword(QString userName, QString password)
{
    // The name is remembered only when giveUserNameAndPassword returns true, meaning a waiting
    // account question took this answer; an answer with no question pending leaves the remembered
    // name as it was.
    if (m_questions.giveUserNameAndPassword(userName, password))
        m_questions.rememberUserName(userName);
}

void ConnectionHandler::setUserName(QString userName)
{
    if (m_questions.giveUserName(userName))
        m_questions.rememberUserName(userName);
}

void ConnectionHandler::setPassword(QString password) { m_questions.givePassword(password); }
void ConnectionHandler::setNoUserNameAndPassword() { m_questions.declineAccount(); }
void ConnectionHandler::setPinCode(QString pinCode) { m_questions.givePin(pinCode); }
void ConnectionHandler::setNoPinCode() { m_questions.declinePin(); }
void ConnectionHandler::tokenIsInserted() { m_questions.confirmToken(); }
void ConnectionHandler::dontWaitForMyToken() { m_questions.declineToken(); }
void ConnectionHandler::selectTokenSlot(int index) { m_questions.giveTokenSlot(index); }
void ConnectionHandler::selectNoTokenSlot() { m_questions.declineTokenSlot(); }

// ---- token checks --------------------------------------------------------------------------

bool ConnectionHandler::tokenIsPresent() { return tokenAnswers(); }

// The result of inspectToken is handed to the interface as a plain QVariantMap.
QVariantMap ConnectionHandler::checkTokenCertificate() { return inspectToken().toMap(); }
