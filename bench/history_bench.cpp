// Device files as the program meets them at every connect and on the history screen: a
// device-data folder of 2000 device files, generated here at run time in a temporary
// application-data folder; nothing is kept.
//
//   BM_FindDeviceId/known      the connect-time look-up of a stored device (full match)
//   BM_FindDeviceId/unknown    the same for a device seen for the first time (no match)
//   BM_ListAllDevices          the device listing of the history screen; "per_file" per file read

#include "data/device_file.h"
#include "shell/startup/standard_path.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr int kDevices = 2000;
constexpr uint64_t kDeviceType = 0x0011723061116000ull;

std::string idOf(int list, int n)
{
    char text[37];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", static_cast<unsigned>(list), static_cast<unsigned>(n));
    return text;
}

std::string serialOf(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "SN-%05d", n);
    return text;
}

// The temporary application-data folder with its device files, made once per process.
void deviceFolder()
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
        StandardPath::init();
        for (int n = 0; n < kDevices; ++n) {
            DeviceFile record;
            record.setId(idOf(1, n));
            record.setDateOfUsage(Time::fromMSecsSinceEpoch(1'709'280'000'000 + n));
            record.setDeviceName("Kessel " + std::to_string(n));
            record.setDeviceType(kDeviceType, "");
            record.setSerialNumber(serialOf(n));
            record.setSafetyTag(static_cast<uint32_t>(n));
            for (int r = 0; r < 5; ++r)
                record.addRecording(idOf(2, n * 5 + r));
            record.addParameterSet(idOf(3, n));
            record.addAutoLearnDataSet(idOf(4, n));
            if (!record.save())
                std::fprintf(stderr, "history_bench: could not write device file %d\n", n);
        }
        return true;
    }();
    (void)ready;
}

void BM_FindDeviceId(benchmark::State& state)
{
    deviceFolder();
    const bool known = state.range(0) != 0;
    const std::string serial = known ? serialOf(kDevices / 2) : "SN-NEW";
    for (auto _ : state) {
        const auto id = DeviceFile::findDeviceId(serial, kDeviceType);
        if (id.has_value() != known)
            state.SkipWithError("unexpected look-up result");
        benchmark::DoNotOptimize(id);
    }
    state.counters["files"] = kDevices;
    state.SetLabel(known ? "known" : "unknown");
}
BENCHMARK(BM_FindDeviceId)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ListAllDevices(benchmark::State& state)
{
    deviceFolder();
    for (auto _ : state) {
        const auto records = DeviceFile::readAll();
        if (records.size() != kDevices)
            state.SkipWithError("not every device file was read");
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["files"] = kDevices;
    // Seconds per file read, wall clock.
    state.counters["per_file"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDevices,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListAllDevices)->Unit(benchmark::kMillisecond);

} // namespace
