// Recordings and the plot buffer at their largest: one hour of samples every 10 ms
// (360 000 rows). The input files are generated here, at run time, in a temporary
// application-data folder; nothing is kept.
//
//   BM_LoadOneHourRecording    load of a stored hour (mask 1|2), rows per second and peak memory
//   BM_ReduceFullHour/points   a chart refresh over the whole hour of 27 columns; the plot screen
//                              asks every 500 ms, so "budget_share" is the share of that period
//   BM_ReduceTenSeconds        the same for the last ten seconds
//   BM_AppendOneHour           360 000 samples of 27 columns into a live buffer
//   BM_SaveAssembly            assembly of an hour of part files into the sample file, MB/s

#include "data/export_utils.h"
#include "shell/live/plot_buffer.h"
#include "data/plot_utils.h"
#include "data/recording_file.h"
#include "shell/startup/standard_path.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kHourSamples = 360'000;
constexpr int64_t kStepMs = 10;
constexpr int64_t kStart = 1'709'280'000'000;
constexpr uint64_t kUvAndIrFilters = 0x0011723061116000ull;
constexpr uint32_t kAllVariables = 1 | 2 | 4 | 8 | 16 | 256 | 512; // 26 series on this device
constexpr const char* kRecordingId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
constexpr int kParts = 4;

// The temporary application-data folder, fixed for the process as the program fixes it.
std::string recordingFolder()
{
    static QTemporaryDir home;
    static const std::string folder = [] {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
        StandardPath::init();
        return std::string(StandardPath::recordingDataPath());
    }();
    return folder;
}

// One field of /proc/self/status in MiB ("VmRSS:", "VmHWM:").
double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0.0;
}

// Peak resident memory of a stretch of work, above what the process held when it began.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0); // returns freed heap, so that reused pages count again
        std::ofstream("/proc/self/clear_refs") << "5"; // restarts the high-water mark
        m_base = statusMiB("VmRSS:");
    }
    double growthMiB() const { return statusMiB("VmHWM:") - m_base; }

private:
    double m_base = 0.0;
};

// Share of the plot screen's 500 ms refresh period that one call takes.
double budgetShare(std::chrono::steady_clock::duration elapsed, int64_t calls)
{
    return std::chrono::duration<double>(elapsed).count() / static_cast<double>(calls) / 0.5;
}

// An hour of part files as plot polling writes them (intensity and block intensity).
uint64_t writeHourOfParts()
{
    const std::string folder = recordingFolder();
    uint64_t bytes = 0;
    for (int part = 1; part <= kParts; ++part) {
        char name[32];
        std::snprintf(name, sizeof name, "temp_part%04d.csv", part);
        std::ofstream out(folder + name, std::ios::binary);
        ExportUtils::writeCsvLine(out, {"Time", "Intensity", "BlockIntensity"});
        const int perPart = kHourSamples / kParts;
        for (int i = (part - 1) * perPart; i < part * perPart; ++i)
            ExportUtils::appendCsvRow(out, Time::fromMSecsSinceEpoch(kStart + i * kStepMs),
                                      {std::to_string(1000 + i % 4000), std::to_string(i % 977)});
        out.flush();
        bytes += static_cast<uint64_t>(out.tellp());
    }
    return bytes;
}

RecordingFile hourRecording()
{
    RecordingFile recording;
    recording.setId(kRecordingId);
    recording.setDeviceId("a1b2c3d4-0000-4000-8000-000000000001");
    recording.setDeviceType(kUvAndIrFilters);
    recording.setDate(Time::fromMSecsSinceEpoch(kStart));
    recording.setUserComment("bench");
    return recording;
}

// A live buffer with every variable of a device with UV and IR filters: 27 columns.
PlotBuffer fullBuffer(int samples)
{
    PlotBuffer buffer;
    PlotUtils::csvColumnNamesForMask(buffer, kAllVariables, kUvAndIrFilters);
    std::vector<double> values(buffer.series().size());
    for (int i = 0; i < samples; ++i) {
        for (size_t s = 0; s < values.size(); ++s)
            values[s] = static_cast<double>((i * 7 + static_cast<int>(s) * 13) % 5000);
        buffer.appendKeepingAll(Time::fromMSecsSinceEpoch(kStart + i * kStepMs), values);
    }
    return buffer;
}

void BM_LoadOneHourRecording(benchmark::State& state)
{
    writeHourOfParts();
    if (!hourRecording().save()) {
        state.SkipWithError("could not save the recording");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const PeakMemory memory;
        RecordingFile loaded;
        if (!loaded.load(kRecordingId, RecordingFile::kWithSamples) || loaded.data.sampleCount() != kHourSamples) {
            state.SkipWithError("the recording did not load whole");
            return;
        }
        peak = std::max(peak, memory.growthMiB());
    }
    state.SetItemsProcessed(state.iterations() * kHourSamples);
    state.counters["peak_MiB"] = peak;
}

// The buffer of the reduction benchmarks, built once.
const PlotBuffer& hourBuffer()
{
    static const PlotBuffer buffer = fullBuffer(kHourSamples);
    return buffer;
}

void BM_ReduceFullHour(benchmark::State& state)
{
    const PlotBuffer& buffer = hourBuffer();
    const auto pointsPerCall = static_cast<float>(state.range(0));
    const float hourSeconds = kHourSamples * kStepMs / 1000.0f;
    size_t points = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        points = 0;
        buffer.reduceWindow(buffer.time().values.front(), buffer.time().values.back(), pointsPerCall / hourSeconds,
                            [&](Time::Point, std::vector<double> means, std::vector<double>, std::vector<double>) {
                                benchmark::DoNotOptimize(means.data());
                                ++points;
                            });
    }
    state.counters["budget_share"] = budgetShare(std::chrono::steady_clock::now() - began, state.iterations());
    state.counters["points"] = static_cast<double>(points);
}

void BM_ReduceTenSeconds(benchmark::State& state)
{
    const PlotBuffer& buffer = hourBuffer();
    const Time::Point to = buffer.time().values.back();
    const Time::Point from = to - std::chrono::seconds(10);
    size_t points = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        points = 0;
        buffer.reduceWindow(from, to, 20.0f, [&](Time::Point, std::vector<double> means, std::vector<double>, std::vector<double>) {
            benchmark::DoNotOptimize(means.data());
            ++points;
        });
    }
    state.counters["budget_share"] = budgetShare(std::chrono::steady_clock::now() - began, state.iterations());
    state.counters["points"] = static_cast<double>(points);
}

void BM_AppendOneHour(benchmark::State& state)
{
    double peak = 0.0;
    for (auto _ : state) {
        const PeakMemory memory;
        PlotBuffer buffer;
        PlotUtils::csvColumnNamesForMask(buffer, kAllVariables, kUvAndIrFilters);
        std::vector<double> values(buffer.series().size(), 1.0);
        for (int i = 0; i < kHourSamples; ++i) {
            values[0] = i;
            buffer.append(Time::fromMSecsSinceEpoch(kStart + i * kStepMs), values);
        }
        benchmark::DoNotOptimize(buffer.sampleCount());
        peak = std::max(peak, memory.growthMiB());
    }
    state.SetItemsProcessed(state.iterations() * kHourSamples);
    state.counters["columns"] = 27;
    state.counters["time_per_sample"] = benchmark::Counter(
        kHourSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = peak;
}

void BM_SaveAssembly(benchmark::State& state)
{
    const uint64_t bytes = writeHourOfParts();
    for (auto _ : state) {
        if (!hourRecording().save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["parts"] = kParts;
}

} // namespace

BENCHMARK(BM_LoadOneHourRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceFullHour)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceTenSeconds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendOneHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAssembly)->Unit(benchmark::kMillisecond);
