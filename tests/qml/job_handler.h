#pragma once

#include "shell/framework/base_handler.h"

#include <QSemaphore>
#include <QString>

#include <memory>

class GenericWorker;

// A handler like the stages' own: it runs one job at a time on a GenericWorker in the worker
// thread, with progress, and ends it with a result message, so that the busy indicator can be
// driven end to end through the real framework.
class JobHandler : public BaseHandler {
    Q_OBJECT

public:
    JobHandler();

    // Runs a job of `steps` steps, reporting progress after every step; each step waits until
    // the test lets it go with releaseSteps (or for a bound, so that a failed test cannot hang
    // the worker). It succeeds or fails as asked and ends with resultMessage as the task's message.
    Q_INVOKABLE void runJob(int steps, bool succeed, const QString& resultMessage);
    Q_INVOKABLE void releaseSteps(int count);

private:
    void taskEnded();

    GenericWorker* m_worker;
    QString m_resultMessage;
    // Shared with the running job, which may outlive a handler destroyed mid-test.
    std::shared_ptr<QSemaphore> m_stepGate = std::make_shared<QSemaphore>();
};
