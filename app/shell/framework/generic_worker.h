#pragma once

#include "shell/framework/base_worker.h"

#include "link/result.h"

#include <QMetaType>

#include <chrono>
#include <functional>

Q_DECLARE_METATYPE(Result)

// A worker that runs functions handed to it in the worker thread.
//
//   auto* worker = new GenericWorker;
//   handler->addWorker(worker);
//   connect(worker, &GenericWorker::finished, handler, onDone, Qt::SingleShotConnection);
//   worker->execute([](std::function<void(int)> progress) { ...; progress(50); ...; return Result::success(); });
class GenericWorker : public BaseWorker {
    Q_OBJECT

public:
    using Work = std::function<Result()>;
    using WorkWithProgress = std::function<Result(std::function<void(int)>)>;

    // settlePause: how long the final 100 % stays on screen before the task ends (1 s in the
    // program; tests pass a short one).
    explicit GenericWorker(std::chrono::milliseconds settlePause = std::chrono::milliseconds(1000));

    // Runs work in the worker thread with the full busy, progress and task reporting.
    void execute(WorkWithProgress work);
    // Runs work in the worker thread and only emits finished.
    void execute(Work work);

signals:
    void finished(Result result);

public slots:
    void shutdown() override;

private:
    void runWithProgress(const WorkWithProgress& work);
    static Result runGuarded(const std::function<Result()>& work);

    std::chrono::milliseconds m_settlePause;
};
