#include "job_handler.h"

#include "shell/framework/generic_worker.h"

#include <QThread>

#include <chrono>

namespace {

// How long the full progress stays on screen before the outcome replaces it (the program
// waits a second; a test needs no more than to see it).
constexpr std::chrono::milliseconds kJobSettlePause{200};

} // namespace

JobHandler::JobHandler()
    : m_worker(new GenericWorker(kJobSettlePause))
{
    addWorker(m_worker);
    // The worker reports the outcome without a text; the text follows as the task ends,
    // before anyone bound to taskInProgress sees it end.
    connect(this, &BaseHandler::taskInProgressChanged, this, [this] {
        if (!taskInProgress())
            taskEnded();
    });
}

void JobHandler::runJob(int steps, int stepMs, bool succeed, const QString& resultMessage)
{
    m_resultMessage = resultMessage;
    m_worker->execute([steps, stepMs, succeed](std::function<void(int)> progress) {
        for (int step = 1; step <= steps; ++step) {
            QThread::msleep(static_cast<unsigned long>(stepMs));
            progress(step * 100 / steps);
        }
        return succeed ? Result::success() : Result::failure();
    });
}

void JobHandler::taskEnded() { setTaskSucceeded(taskSucceeded(), m_resultMessage); }
