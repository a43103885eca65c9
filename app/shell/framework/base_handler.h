#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class BaseWorker;

// QML-visible state shared by every stage's handler: busy indicator, progress, work message,
// error text and the outcome of the last task, fed by the signals of the handler's workers.
// Lives in the GUI thread; its workers live in the shared worker thread.
//
// A derived handler creates its workers without parent, attaches each with addWorker and
// posts jobs to them; the handler owns them. Its destructor shuts down and releases every
// worker still attached, so a worker always runs shutdown() and is destroyed in its thread.
class BaseHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY hasProgressChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool hasWorkMessage READ hasWorkMessage NOTIFY hasWorkMessageChanged)
    Q_PROPERTY(QString workMessage READ workMessage NOTIFY workMessageChanged)
    Q_PROPERTY(QString workerError READ workerError NOTIFY workerErrorChanged)
    Q_PROPERTY(bool taskInProgress READ taskInProgress NOTIFY taskInProgressChanged)
    Q_PROPERTY(bool taskSucceeded READ taskSucceeded NOTIFY taskSucceededChanged)
    Q_PROPERTY(QString taskMessage READ taskMessage NOTIFY taskSucceededChanged)

public:
    BaseHandler() = default;
    ~BaseHandler() override;

    bool isInitialized() const { return m_isInitialized; }
    bool isBusy() const { return m_busyCounter > 0; }
    bool hasProgress() const { return m_hasProgress; }
    int progress() const { return m_progress; }
    bool hasWorkMessage() const { return m_hasWorkMessage; }
    QString workMessage() const { return m_workMessage; }
    QString workerError() const { return m_workerError; }
    bool taskInProgress() const { return m_taskInProgress; }
    bool taskSucceeded() const { return m_taskSucceeded; }
    QString taskMessage() const { return m_taskMessage; }
    int workerCount() const { return m_workerCount; }

    // The user closed the result display: the message goes, the outcome stays.
    Q_INVOKABLE void confirmTaskResult();

    // Shows an error of the handler's work (empty: none); also set by helpers that turn a
    // worker's outcome into a text.
    void setWorkerError(const QString& error);

signals:
    void nextTask(QVariant task);
    void isInitializedChanged();
    void isBusyChanged(bool isBusy);
    void hasProgressChanged(bool hasProgress);
    void progressChanged(int progress);
    void hasWorkMessageChanged(bool hasWorkMessage);
    void workMessageChanged(QString message);
    void workerErrorChanged(QString error);
    void taskInProgressChanged();
    void taskSucceededChanged();

public slots:
    void setBusy(bool busy);
    void setHasProgress(bool hasProgress);
    void setProgress(int progress);
    void setHasWorkMessage(bool hasWorkMessage);
    void setWorkMessage(QString workMessage);
    void setTaskInProgress(bool inProgress);
    void setTaskSucceeded(bool taskSucceeded, QString message);

protected:
    // Moves the worker into the worker thread, connects its reports to this handler and
    // takes ownership of it.
    void addWorker(BaseWorker* worker);
    // Asks the worker to run shutdown() in its thread, after the jobs already posted to it.
    void shutdownWorker(BaseWorker* worker);
    // Shuts the worker down (unless that was already asked) and destroys it in its thread.
    void releaseWorker(BaseWorker* worker);
    void setInitialized();

    // Called once the last attached worker has reported hasShutdown().
    virtual void allWorkersShutDown() {}

private slots:
    void workerHasShutDown();

private:
    struct Attached {
        BaseWorker* worker;
        bool shutdownRequested;
    };

    bool m_isInitialized = false;
    int m_busyCounter = 0;
    bool m_hasProgress = false;
    int m_progress = 0;
    bool m_hasWorkMessage = false;
    QString m_workMessage;
    QString m_workerError;
    bool m_taskInProgress = false;
    bool m_taskSucceeded = false;
    QString m_taskMessage;
    int m_workerCount = 0;
    std::vector<Attached> m_workers;
};
