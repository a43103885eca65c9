/*
 * Collects the reports of a handler's workers into the QML-visible state. addWorker hands each
 * worker to the worker thread, connects its signals to this handler's setters and records it in
 * m_workers; shutdownWorker and releaseWorker ask for shutdown once per worker, and releaseWorker
 * also destroys it. m_workerCount counts workers added and falls with each hasShutdown report; at
 * zero allWorkersShutDown runs. Busy reports are counted in m_busyCounter, so the handler stays
 * busy while any worker is. Each setter signals only on a real change.
 */
#include "shell/framework/base_handler.h"

#include "shell/framework/base_worker.h"
#include "shell/framework/worker_thread.h"


#include <algorithm>

BaseHandler::~BaseHandler()
{
    // releaseWorker erases the entry it is given, so the loop ends when every worker is gone.
    while (!m_workers.empty())
        releaseWorker(m_workers.back().worker);
}

void BaseHandler::addWorker(BaseWorker* worker)
{
    if (!worker)
        return;
    WorkerThread::adopt(worker);
    connect(worker, &BaseWorker::isBusyChanged, this, &BaseHandler::setBusy);
    connect(worker, &BaseWorker::hasWorkProgressChanged, this, &BaseHandler::setHasProgress);
    connect(worker, &BaseWorker::workProgress, this, &BaseHandler::setProgress);
    connect(worker, &BaseWorker::hasMessageChanged, this, &BaseHandler::setHasWorkMessage);
    connect(worker, &BaseWorker::message, this, &BaseHandler::setWorkMessage);
    connect(worker, &BaseWorker::taskInProgress, this, &BaseHandler::setTaskInProgress);
    connect(worker, &BaseWorker::taskSucceeded, this, &BaseHandler::setTaskSucceeded);
    connect(worker, &BaseWorker::hasShutdown, this, &BaseHandler::workerHasShutDown);
    m_workers.push_back({worker, false});
    // Only hasShutdown reports lower this count; releaseWorker leaves it as it is.
    ++m_workerCount;
}

void BaseHandler::shutdownWorker(BaseWorker* worker)
{
    const auto it = std::find_if(m_workers.begin(), m_workers.end(),
                                 [worker](const Attached& a) { return a.worker == worker; });
    // A worker not attached to this handler is still asked to shut down.
    if (it != m_workers.end())
        it->shutdownRequested = true;
    WorkerThread::requestShutdown(worker);
}

void BaseHandler::releaseWorker(BaseWorker* worker)
{
    const auto it = std::find_if(m_workers.begin(), m_workers.end(),
                                 [worker](const Attached& a) { return a.worker == worker; });
    if (it == m_workers.end())
        return;
    // A worker already asked in shutdownWorker is not asked twice.
    if (!it->shutdownRequested)
        WorkerThread::requestShutdown(worker);
    m_workers.erase(it);
    // Posted behind the shutdown call, so the worker shuts down first and is then destroyed
    // in its own thread.
    worker->deleteLater();
}

void BaseHandler::workerHasShutDown()
{
    // Reports beyond the workers added are ignored, so the count never goes below zero and
    // allWorkersShutDown is not called again.
    if (m_workerCount == 0)
        return;
    --m_workerCount;
    if (m_workerCount == 0)
        allWorkersShutDown();
}

void BaseHandler::setInitialized()
{
    m_isInitialized = true;
    emit isInitializedChanged();
}

void BaseHandler::setWorkerError(const QString& error)
{
    m_workerError = error;
    emit workerErrorChanged(error);
}

void BaseHandler::confirmTaskResult()
{
    m_taskMessage.clear();
    emit taskSucceededChanged();
}

void BaseHandler::setBusy(bool busy)
{
    const bool wasBusy = m_busyCounter > 0;
    // Two workers busy give 2; when one finishes the count is 1, the handler is still busy and
    // nothing is signalled.
    m_busyCounter += busy ? 1 : -1;
    const bool nowBusy = m_busyCounter > 0;
    if (wasBusy == nowBusy)
        return;
    if (nowBusy) {
        // New work starting clears the message of the previous task.
        m_taskMessage.clear();
        emit taskSucceededChanged();
    }
    emit isBusyChanged(nowBusy);
}

void BaseHandler::setHasProgress(bool hasProgress)
{
    if (m_hasProgress == hasProgress)
        return;
    m_hasProgress = hasProgress;
    emit hasProgressChanged(hasProgress);
}

void BaseHandler::setProgress(int progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged(progress);
}

void BaseHandler::setHasWorkMessage(bool hasWorkMessage)
{
    if (m_hasWorkMessage == hasWorkMessage)
        return;
    m_hasWorkMessage = hasWorkMessage;
    emit hasWorkMessageChanged(hasWorkMessage);
}

void BaseHandler::setWorkMessage(QString workMessage)
{
    if (m_workMessage == workMessage)
        return;
    m_workMessage = std::move(workMessage);
    emit workMessageChanged(m_workMessage);
}

void BaseHandler::setTaskInProgress(bool inProgress)
{
    if (m_taskInProgress == inProgress)
        return;
    m_taskInProgress = inProgress;
    emit taskInProgressChanged();
}

void BaseHandler::setTaskSucceeded(bool taskSucceeded, QString message)
{
    // The same outcome with the same message is not signalled again.
    if (m_taskSucceeded == taskSucceeded && m_taskMessage == message)
        return;
    m_taskSucceeded = taskSucceeded;
    m_taskMessage = std::move(message);
    emit taskSucceededChanged();
}
