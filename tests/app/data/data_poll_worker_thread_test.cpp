// The data-poll worker as the device hub uses it: living in the shared worker thread, its slots
// posted there, its samples and results arriving queued in the GUI thread, the plot variables
// changed from the GUI thread while it polls; the device's segments in real time.

#include "history_folders.h"
#include "live_rig.h"

#include "data/live/data_poll_worker.h"
#include "data/recording_file.h"
#include "shell/framework/worker_thread.h"

#include "objects/plot_variables.h"

#include <QTest>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace Plot = Parameter::Plot;

TEST(DataPollWorkerThread, PollsInTheWorkerThreadAndReportsQueued)
{
    WorkerThread::create();
    TestFolders::freshRecordingFolder();
    LiveRig rig(Sim::RoleBits::Technician, std::make_shared<Sim::SystemClock>());
    auto* worker = new DataPollWorker(rig.master());
    WorkerThread::adopt(worker);
    ASSERT_EQ(worker->thread(), WorkerThread::thread());
    worker->setDeviceType(0x0011723061116000ull);
    worker->setPlotVariables(Plot::Intensity);

    QObject gui;
    size_t samples = 0;
    size_t wideSamples = 0;
    bool inGuiThread = true;
    bool timesRise = true;
    Time::Point last{};
    bool started = false, stopped = false, shut = false;
    std::optional<Result> saved;
    QObject::connect(worker, &DataPollWorker::newPlotData, &gui, [&](Time::Point time, QList<double> values) {
        inGuiThread = inGuiThread && QThread::currentThread() == gui.thread();
        timesRise = timesRise && time > last;
        last = time;
        ++samples;
        if (values.size() == 2)
            ++wideSamples;
    });
    QObject::connect(worker, &DataPollWorker::hasStarted, &gui, [&] { started = true; });
    QObject::connect(worker, &DataPollWorker::hasStopped, &gui, [&] { stopped = true; });
    QObject::connect(worker, &DataPollWorker::recordingIsSaved, &gui, [&](Result result) { saved = result; });
    QObject::connect(worker, &DataPollWorker::hasShutdown, &gui, [&] { shut = true; });

    QMetaObject::invokeMethod(worker, &DataPollWorker::plotPollStart, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started && samples >= 30; }, 20000));
    // The choice changes from the GUI thread between two polls: the running recording keeps
    // the values and columns it started with, the next run takes the new choice.
    worker->setPlotVariables(Plot::Intensity | Plot::BlockIntensity, Plot::Intensity | Plot::BlockIntensity);
    const size_t beforeChange = samples;
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples >= beforeChange + 30; }, 20000));
    QMetaObject::invokeMethod(worker, &DataPollWorker::plotPollStop, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 20000));
    EXPECT_EQ(wideSamples, 0u);
    EXPECT_TRUE(inGuiThread);
    EXPECT_TRUE(timesRise);

    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    worker->setRecordingInfo(QString::fromStdString(id), QStringLiteral("live"), QStringLiteral("device-1"));
    QMetaObject::invokeMethod(worker, &DataPollWorker::saveRecording, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 20000));
    EXPECT_TRUE(saved->ok());
    RecordingFile file;
    ASSERT_TRUE(file.load(id, RecordingFile::kWithSamples));
    EXPECT_EQ(file.data.columnNames(), (std::vector<std::string>{"Time", "Intensity"}));
    EXPECT_EQ(file.data.sampleCount(), samples);

    started = stopped = false;
    QMetaObject::invokeMethod(worker, &DataPollWorker::plotPollStart, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started && wideSamples >= 20; }, 20000));
    QMetaObject::invokeMethod(worker, &DataPollWorker::plotPollStop, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 20000));
    EXPECT_TRUE(inGuiThread);
    EXPECT_TRUE(timesRise);

    QMetaObject::invokeMethod(worker, &DataPollWorker::shutdown, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shut; }, 20000));
    worker->deleteLater();
    EXPECT_TRUE(WorkerThread::finishPostedWork(10000));
}

} // namespace
