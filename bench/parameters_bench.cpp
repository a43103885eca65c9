// Save-all and restore of a four-range device with all ten auto-learn slots filled, against the
// simulated flame monitor with a fixed latency per request (argument, ms): the request queue
// on its own thread and the encrypted session, as the program meets a device. The link's
// latency passes on the device's clock, not in real time, so the measured time is the
// program's and the simulator's own work; the counters add per operation the requests, the
// link time on the device's clock and their sum, the wall time at that latency. The worker's
// own pauses (500 ms between the sections, after storing) are left out.

#include "app/data/parameters/parameter_rig.h"

#include "data/device_file.h"
#include "data/history_id.h"
#include "shell/startup/standard_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const bool parametersBenchQuiet = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return true;
}();

void parametersBenchFolders()
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
        StandardPath::init();
        for (const auto folder : {StandardPath::deviceDataPath(), StandardPath::parameterDataPath(), StandardPath::autoLearnDataPath()})
            QDir().mkpath(QString::fromStdString(std::string(folder)));
        return true;
    }();
    (void)ready;
}

Sim::StoredLearnSet parametersBenchSet(uint32_t base)
{
    Sim::StoredLearnSet set;
    set.learningKind = 1;
    set.date = 2000000000u + base;
    set.duration = 300;
    set.range = 1;
    set.temperature = 21.5f;
    set.setComment("bench " + std::to_string(base));
    for (auto& segment : set.values)
        for (auto& statistic : segment)
            for (size_t i = 0; i < statistic.size(); ++i)
                statistic[i] = base + static_cast<uint32_t>(i);
    return set;
}

struct ParametersBenchDevice {
    explicit ParametersBenchDevice(std::chrono::milliseconds latency)
        : worker(rig.master())
    {
        parametersBenchFolders();
        worker.setTiming(clock.timing());
        for (uint16_t slot = 0; slot < 10; ++slot) {
            rig.storage->setSet(Sim::AutoLearnStorage::Block::External, slot, parametersBenchSet(100u * slot));
            rig.storage->setSet(Sim::AutoLearnStorage::Block::External, static_cast<uint16_t>(100 + slot),
                                parametersBenchSet(100u * slot + 50));
        }
        file->setId(HistoryId::create().toStdString());
        file->setDeviceType(kFourRangeType, "");
        file->setSerialNumber("SIM0000042");
        file->selectedGroups = 0x3FF;
        rig.session.rig.transport->setLatency(latency);
    }

    uint64_t requests() const { return rig.server().framesHandled(); }
    double linkMs() const { return static_cast<double>(rig.session.rig.clock->paused().count()); }

    // The counters of `iterations` operations that took `seconds` of real time.
    void count(benchmark::State& state, uint64_t requestsBefore, double linkBefore, double seconds) const
    {
        const auto n = static_cast<double>(state.iterations());
        const double link = (linkMs() - linkBefore) / n;
        state.counters["requests"] = static_cast<double>(requests() - requestsBefore) / n;
        state.counters["link_ms"] = link;
        state.counters["wall_at_latency_ms"] = link + 1000.0 * seconds / n;
    }

    ParameterRig rig;
    ParameterClock clock;
    ParameterWorker worker;
    DeviceFilePtr file = std::make_shared<DeviceFile>();
};

} // namespace

static void BM_SaveAll(benchmark::State& state)
{
    ParametersBenchDevice device(std::chrono::milliseconds(state.range(0)));
    bool ok = true;
    QObject::connect(&device.worker, &BaseWorker::taskSucceeded, [&ok](bool succeeded, const QString&) { ok = ok && succeeded; });
    const uint64_t before = device.requests();
    const double linkBefore = device.linkMs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        device.worker.doSaveAllToFile(device.file, QStringLiteral("bench"), QString());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!ok)
        state.SkipWithError("save-all failed");
    device.count(state, before, linkBefore, took.count());
}
BENCHMARK(BM_SaveAll)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Restore(benchmark::State& state)
{
    ParametersBenchDevice device(std::chrono::milliseconds(state.range(0)));
    device.worker.doSaveAllToFile(device.file, QStringLiteral("bench"), QString());
    if (device.file->parameters.empty() || device.file->autoLearnDataSets.empty()) {
        state.SkipWithError("save-all failed");
        return;
    }
    const std::string parameterId = device.file->parameters.back();
    const std::string autoLearnId = device.file->autoLearnDataSets.back();
    bool ok = true;
    QObject::connect(&device.worker, &ParameterWorker::transferResult, [&ok](const Result& r) { ok = ok && r.ok(); });
    const uint64_t before = device.requests();
    const double linkBefore = device.linkMs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        device.worker.doRestoreAllFromFile(device.file, parameterId, autoLearnId);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!ok)
        state.SkipWithError("restore failed");
    device.count(state, before, linkBefore, took.count());
}
BENCHMARK(BM_Restore)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
