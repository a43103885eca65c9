#include "job_handler.h"

#include "shell/framework/generic_worker.h"

#include <chrono>

namespace {

// How long the full progress stays on screen before the outcome replaces it (the program
// waits a second; a test needs no more than to see it).
constexpr std::chrono::milliseconds kJobSettlePause{200};
// A step nobody releases goes on after this.
constexpr int kStepGateBoundMs = 10000;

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

void JobHandler::runJob(int steps, bool succeed, const QString& resultMessage)
{
    m_resultMessage = resultMessage;
    m_worker->execute([steps, succeed, gate = m_stepGate](std::function<void(int)> progress) {
        for (int step = 1; step <= steps; ++step) {
            gate->tryAcquire(1, kStepGateBoundMs);
            progress(step * 100 / steps);
        }
        return succeed ? Result::success() : Result::failure();
    });
}

void JobHandler::releaseSteps(int count)
{
    if (count > 0)
        m_stepGate->release(count);
}

void JobHandler::taskEnded() { setTaskSucceeded(taskSucceeded(), m_resultMessage); }
