#include "shell/framework/generic_worker.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

#include <exception>

GenericWorker::GenericWorker(std::chrono::milliseconds settlePause)
    : m_settlePause(settlePause)
{
}

void GenericWorker::execute(WorkWithProgress work)
{
    QTimer::singleShot(0, this, [this, work = std::move(work)] { runWithProgress(work); });
}

void GenericWorker::execute(Work work)
{
    QTimer::singleShot(0, this, [this, work = std::move(work)] { emit finished(runGuarded(work)); });
}

void GenericWorker::shutdown() { emit hasShutdown(); }

void GenericWorker::runWithProgress(const WorkWithProgress& work)
{
    emit taskInProgress(true);
    setBusy(true);
    emit workProgress(0);
    emit hasWorkProgressChanged(true);

    const Result result = runGuarded([&] { return work([this](int percent) { emit workProgress(percent); }); });
    const bool succeeded = result.ok();
    emit finished(result);
    emit workProgress(100);

    // Leaves the full bar on screen for a moment before the outcome replaces it.
    QThread::msleep(static_cast<unsigned long>(m_settlePause.count()));

    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    setBusy(false);
    emit taskSucceeded(succeeded, QString());
    emit taskInProgress(false);
}

// A job that throws would otherwise end the worker thread's event loop (and the program)
// and leave the handler busy for good: it ends as a failed job instead.
Result GenericWorker::runGuarded(const std::function<Result()>& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        qDebug() << "GenericWorker::execute(): the job failed with an exception:" << e.what();
    } catch (...) {
        qDebug() << "GenericWorker::execute(): the job failed with an unknown exception";
    }
    return Result::failure();
}
