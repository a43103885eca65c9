// The device-history screen opening a stored recording of one hour (10 samples a second, the
// intensity and block intensity): how long the GUI thread is blocked. The recording is read
// in the worker thread; the GUI thread only posts the request and takes the loaded record.
// Generated at run time in a temporary application-data folder; nothing is kept.
//
//   BM_ShowRecording   manual time: the GUI thread's share (the call and the events it
//                      handles until the plot screen is announced); "load_ms" the whole load

#include "data/export_utils.h"
#include "data/history/recent_devices_handler.h"
#include "data/recording_file.h"
#include "shell/framework/worker_thread.h"
#include "shell/startup/standard_path.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr const char* kRecordingId = "2a2b3c4d-0000-4000-8000-0000000000aa";
constexpr int kSamples = 36000;

// The worker thread and the recording, made once per process.
void recordingFolder()
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
        StandardPath::init();
        WorkerThread::create();
        const std::string folder(StandardPath::recordingDataPath());
        {
            std::ofstream out(folder + "temp_part0001.csv", std::ios::binary);
            ExportUtils::writeCsvLine(out, {"Time", "Intensity", "BlockIntensity"});
            for (int i = 0; i < kSamples; ++i)
                ExportUtils::appendCsvRow(out, Time::fromMSecsSinceEpoch(1'709'280'000'000 + 100 * int64_t{i}),
                                          {std::to_string(i % 4096), std::to_string(i % 977)});
        }
        RecordingFile recording;
        recording.setId(kRecordingId);
        recording.setUserComment("Eine Stunde");
        if (!recording.save())
            std::fprintf(stderr, "recent_devices_bench: could not write the recording\n");
        return true;
    }();
    (void)ready;
}

void BM_ShowRecording(benchmark::State& state)
{
    recordingFolder();
    auto owner = std::make_unique<RecentDevicesHandler>();
    RecentDevicesHandler& handler = *owner;
    bool announced = false;
    QObject::connect(&handler, &BaseHandler::nextTask, [&announced](const QVariant&) { announced = true; });
    double loadSeconds = 0;
    for (auto _ : state) {
        announced = false;
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        handler.showRecording(QString::fromLatin1(kRecordingId));
        Clock::duration blocked = Clock::now() - start;
        while (!announced) {
            const auto before = Clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            blocked += Clock::now() - before;
            if (!announced)
                QThread::usleep(50);
        }
        loadSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(std::chrono::duration<double>(blocked).count());
        if (!handler.currentRecording() || handler.currentRecording()->data.sampleCount() != size_t{kSamples})
            state.SkipWithError("the recording did not load whole");
    }
    owner.reset();
    // The worker goes in the worker thread, before the application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WorkerThread::finishPostedWork(5000);
    state.counters["load_ms"] = benchmark::Counter(loadSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["samples"] = kSamples;
}
BENCHMARK(BM_ShowRecording)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WorkerThread::finishPostedWork(5000);
    return 0;
}
