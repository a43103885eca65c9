#pragma once

#include "shell/framework/base_handler.h"

#include <QString>

class GenericWorker;

// A handler like the stages' own: it runs one job at a time on a GenericWorker in the worker
// thread, with progress, and ends it with a result message, so that the busy indicator can be
// driven end to end through the real framework.
class JobHandler : public BaseHandler {
    Q_OBJECT

public:
    JobHandler();

    // Runs a job of `steps` steps of `stepMs` each, reporting progress after every step; it
    // succeeds or fails as asked and ends with resultMessage as the task's message.
    Q_INVOKABLE void runJob(int steps, int stepMs, bool succeed, const QString& resultMessage);

private:
    void taskEnded();

    GenericWorker* m_worker;
    QString m_resultMessage;
};
