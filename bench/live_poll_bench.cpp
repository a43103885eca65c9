// The live plot loop against the simulated flame monitor in real time: per request latency of
// the device link (5, 50, 100, 150 ms) and record mask (intensities; with all filter
// intensities; with the service diagnostics), the achieved poll period, the segments lost and
// the requests per second the loop puts on the shared request queue. The goal is 100 live
// samples per second with none lost up to 50 ms latency. Then the row writer of the part files
// with the service columns, in rows per second against the 100 per second that polling needs.
// Last the device-state side at 5 and 50 ms per request: one state poll (one request for all
// its objects) and the read of the message counters (one request per counter).

#include "app/data/device_state_rig.h"
#include "app/data/live_rig.h"

#include "data/export_utils.h"
#include "data/live/data_poll_worker.h"
#include "data/live/service_columns.h"
#include "shell/startup/standard_path.h"

#include "objects/plot_variables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <thread>
#include <memory>

namespace {

namespace Plot = Parameter::Plot;

QCoreApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "bench_live_poll";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
        StandardPath::init();
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        return true;
    }();
    (void)ready;
    return application;
}

// One second of polling per iteration.
void BM_PlotPollLoop(benchmark::State& state)
{
    benchApplication();
    const auto latency = std::chrono::milliseconds(state.range(0));
    const auto mask = static_cast<uint32_t>(state.range(1));
    LiveRig rig(Sim::RoleBits::Technician, std::make_shared<Sim::SystemClock>());
    rig.segments->setLatency(latency);
    DataPollWorker worker(rig.master());
    worker.setDeviceType(0x0011723061116000ull);
    worker.setPlotVariables(mask);
    QCoreApplication::processEvents();

    uint64_t samples = 0;
    QObject::connect(&worker, &DataPollWorker::newPlotData, [&samples] { ++samples; });
    double seconds = 0;
    uint64_t reads = 0;
    for (auto _ : state) {
        const uint64_t readsBefore = rig.segments->liveReads();
        QElapsedTimer timer;
        timer.start();
        worker.plotPollStart();
        while (timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.plotPollStop();
        seconds += static_cast<double>(timer.elapsed()) / 1000.0;
        reads += rig.segments->liveReads() - readsBefore;
    }
    worker.plotPollCleanup();
    state.counters["period_ms"] = reads == 0 ? 0.0 : seconds * 1000.0 / static_cast<double>(reads);
    state.counters["requests_per_s"] = static_cast<double>(reads) / seconds;
    state.counters["samples_per_s"] = static_cast<double>(samples) / seconds;
    state.counters["lost_segments"] = static_cast<double>(worker.lostSegments());
}
BENCHMARK(BM_PlotPollLoop)
    ->ArgsProduct({{5, 50, 100, 150},
                   {Plot::Intensity | Plot::BlockIntensity, Plot::Intensity | Plot::BlockIntensity | Plot::AllIntensities,
                    Plot::Intensity | Plot::BlockIntensity | Plot::AllIntensities | Plot::DeviceTemperature}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One row of the part file with every variable and the service columns, as the worker writes
// it for each sample.
void BM_PartFileRowWithServiceColumns(benchmark::State& state)
{
    benchApplication();
    std::ofstream out("/dev/null");
    ExportUtils::writeCsvLine(out, {"Time"});
    IntensityReader::DiagnosisRecord record;
    record.valid = true;
    record.deviceTemperature = 23.5f;
    for (size_t i = 0; i < record.channelChecks.size(); ++i)
        record.channelChecks[i] = {1, static_cast<uint32_t>(0x0100 | i), static_cast<uint32_t>((i << 24) | 3u)};
    Time::Point time = Time::fromMSecsSinceEpoch(1709279999000);
    std::vector<std::string> cells;
    for (auto _ : state) {
        cells.clear();
        cells.push_back("5123");
        cells.push_back("142");
        for (int f = 0; f < 20; ++f)
            cells.push_back(std::to_string(1000 * (f + 1)));
        cells.insert(cells.end(), {"8500", "1", "1"});
        ServiceColumns::appendCells(record, cells);
        ExportUtils::appendCsvRow(out, time, cells);
        time += std::chrono::milliseconds(10);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartFileRowWithServiceColumns);

} // namespace

namespace {

// Every request that carries `id` waits `latency` of real time on the device side.
void slowDown(StateRig& rig, uint16_t id, std::chrono::milliseconds latency)
{
    rig.server().setReadHook(id, [latency](uint16_t) -> uint8_t {
        std::this_thread::sleep_for(latency);
        return 0;
    });
}

void BM_DeviceStatePoll(benchmark::State& state)
{
    benchApplication();
    const auto latency = std::chrono::milliseconds(state.range(0));
    StateRig rig;
    slowDown(rig, 276, latency);
    DataPollWorker worker(rig.session.master, rig.timing());
    uint64_t intensities = 0;
    QObject::connect(&worker, &DataPollWorker::intensityChanged, [&intensities] { ++intensities; });
    worker.statePollStart();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const uint64_t framesBefore = rig.server().framesHandled();
    for (auto _ : state)
        rig.runQueuedPoll();
    worker.statePollStop();
    state.counters["requests_per_poll"] =
        static_cast<double>(rig.server().framesHandled() - framesBefore) / static_cast<double>(state.iterations());
    state.counters["polls_reported"] = static_cast<double>(intensities);
}
BENCHMARK(BM_DeviceStatePoll)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_MessageCounterRead(benchmark::State& state)
{
    benchApplication();
    const auto latency = std::chrono::milliseconds(state.range(0));
    StateRig rig;
    for (uint32_t id = Sim::DeviceStateObjects::kFirstMessageCounter; id <= Sim::DeviceStateObjects::kLastMessageCounter;
         ++id)
        slowDown(rig, static_cast<uint16_t>(id), latency);
    DataPollWorker worker(rig.session.master, rig.timing());
    int done = 0;
    QObject::connect(&worker, &DataPollWorker::messageCounterRead, [&done] { ++done; });
    const uint64_t framesBefore = rig.server().framesHandled();
    for (auto _ : state) {
        const int target = done + 1;
        worker.updateMessageCountModel(nullptr);
        while (done < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["requests"] =
        static_cast<double>(rig.server().framesHandled() - framesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MessageCounterRead)->Arg(5)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
