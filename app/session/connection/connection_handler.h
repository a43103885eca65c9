#pragma once

// Controller of the connection stage (QML "Handler.Connection" 1.0): the user picks an
// interface, watches the devices found on it appear and refresh in the connection list, picks
// one, watches the secure session and the login being set up, and confirms the result, which
// hands the open session on in a DeviceInteractionTask.
//
// Owns the list model, a ScanWorker (the interface scan) and a ConnectionWorker (the session);
// both workers live in the shared worker thread. The login questions of the connection worker
// arrive here as promises; the interface answers them through the answer slots.
//
// Remembered answers: the user name of the last account answer the worker took (the account
// question of a device that is not security-certified asks for its password only), and a
// password given with an account answer, which answers the next password question once. The
// password is forgotten when it is used, when the attempt is cancelled and when it ends.

#include "session/connection/connection_task.h"
#include "session/connection/connection_worker.h"
#include "session/connection/login_questions.h"
#include "session/connection/scan_worker.h"
#include "shell/framework/base_handler.h"
#include "shell/framework/promise_ref.h"
#include "shell/models/connection_list_model.h"

#include "link/authenticator.h"
#include "link/connection.h"
#include "link/login_result.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <optional>
#include <string>

class ConnectionHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(ConnectionListModel* connectionListModel READ connectionListModel NOTIFY connectionListModelChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(int serialPortConfig READ serialPortConfig NOTIFY serialPortConfigChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY connectingChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectingChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY loginMessageChanged)
    Q_PROPERTY(QString loginMessage READ loginMessage NOTIFY loginMessageChanged)

public:
    // How long an interface selection waits for the scanner to be made before it reports
    // the interface unavailable.
    static constexpr std::chrono::milliseconds DefaultScannerDeadline{5000};

    explicit ConnectionHandler(QObject* parent = nullptr);
    ~ConnectionHandler() override;

    // The workers, for the owner's set-up (and tests) before the first selection or
    // connection; they live in the worker thread.
    ScanWorker* scanWorker() const { return m_scanWorker; }
    ConnectionWorker* connectionWorker() const { return m_connectionWorker; }
    void setScannerDeadline(std::chrono::milliseconds deadline) { m_scannerDeadline = deadline; }

    ConnectionListModel* connectionListModel() const { return m_connectionList; }
    int interfaceType() const { return m_interfaceType; }
    bool isScanning() const { return m_scanWorker->isScanning(); }
    int serialPortConfig() const { return m_serialPortConfig; }
    QString deviceName() const { return m_deviceName; }
    bool isConnecting() const { return m_isConnecting; }
    bool isConnected() const { return m_isConnected; }
    bool isLocked() const { return m_isLocked; }
    QString loginMessage() const { return m_loginMessage; }

    // Token checks of the login dialog, on a token front end of their own.
    Q_INVOKABLE bool tokenIsPresent();
    Q_INVOKABLE QVariantMap checkTokenCertificate();

signals:
    void connectionListModelChanged();
    void isScanningChanged();
    void serialPortConfigChanged();
    void deviceNameChanged();
    void connectingChanged();
    void loginMessageChanged();
    void pairingButtonRequested();
    void pairingButtonPressed();
    // The scanner of the interface was not ready in time: the interface cannot be used now.
    void interfaceUnavailable(int interfaceType);

    // Login questions to the interface.
    void userNameAndPasswordRequested();
    void passwordRequested(QString userName);
    void tokenRequested();
    void tokenSlotRequested(QStringList slotNames);
    void pinCodeRequested(bool isFirstTry, int triesRemaining);

public slots:
    void listInterfaces();
    void bleSelected();
    void usbSelected();
    void modbusRTUSelected();
    void modbusTCPSelected();
    void scanStart();
    void scanStop();
    void addConnection(QString slaveId);
    void configureSerialPort(int config);
    void connectionSelected(int index, bool secureCom);
    void startConnecting(ConnectionTask task);
    void connectionFinished(bool isConnected);
    void confirmConnected();
    void cancelConnecting();
    void cancelPairing();

    // Answers to the login questions; each acts only on a question of its kind that is still
    // open, and only the first answer to a question counts.
    void setSystemAccount(int account);
    void setUserNameAndPassword(QString userName, QString password);
    void setUserName(QString userName);
    void setPassword(QString password);
    void setNoUserNameAndPassword();
    // The PIN as typed: leading zeros and letters reach the token unchanged.
    void setPinCode(QString pinCode);
    void setNoPinCode();
    void tokenIsInserted();
    void dontWaitForMyToken();
    void selectTokenSlot(int index);
    void selectNoTokenSlot();

private:
    void selectInterface(int type);
    // Makes a new scanner in the worker thread and starts it; false when it was not made
    // before the deadline.
    bool restartScanner();
    void reportUnavailable();

    void onAccountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> promise);
    void onPasswordRequested(PromiseRef<std::string> promise);
    void onTokenRequested(PromiseRef<bool> promise);
    void onTokenSlotRequested(PromiseRef<int> promise, QStringList slotNames);
    void onPinCodeRequested(PromiseRef<std::string> promise, bool isFirstTry, int triesRemaining);
    void onLoginFinished(LoginResult result);
    bool isSecurityCertified() const;
    void forgetPassword() { m_questions.forgetPassword(); }
    // Fails every question still open, so that a worker waiting for one goes on at once.
    void cancelOpenQuestions() { m_questions.cancelAll(); }

    int m_interfaceType = static_cast<int>(Vexa::Connection::Type::None);
    ConnectionListModel* m_connectionList;
    ScanWorker* m_scanWorker;
    ConnectionWorker* m_connectionWorker;
    int m_serialPortConfig = 1;
    QString m_deviceName;
    bool m_isConnecting = false;
    bool m_isConnected = false;
    bool m_isLocked = false;
    QString m_loginMessage;
    Vexa::ConnectionPtr m_connection;
    // The session of the last attempt is still the worker's (not confirmed, not forgotten).
    bool m_holdsSession = false;

    // The open questions, the remembered user name and the remembered password.
    LoginQuestions m_questions;

    std::chrono::milliseconds m_scannerDeadline = DefaultScannerDeadline;
    uint64_t m_scannerRequests = 0;
    uint64_t m_scannersMade = 0;
};
