#pragma once

#include <QObject>
#include <QString>

// Base of every worker: an object living in the shared worker thread that does the blocking
// work of a handler and reports back only through these signals, which reach the handler
// queued (BaseHandler::addWorker connects them).
class BaseWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    BaseWorker() = default;

    bool isBusy() const { return m_isBusy; }

signals:
    void isBusyChanged(bool isBusy);
    void hasWorkProgressChanged(bool hasProgress);
    void workProgress(int percent);
    void hasMessageChanged(bool hasMessage);
    void message(QString newMessage);
    void taskInProgress(bool inProgress);
    void taskSucceeded(bool succeeded, QString message);
    void hasShutdown();

public slots:
    // Releases what the worker holds, then emits hasShutdown(). Runs in the worker thread.
    virtual void shutdown() = 0;

protected:
    void setBusy(bool busy);
    void setMessage(const QString& text);
    void clearMessage();

private:
    bool m_isBusy = false;
};
