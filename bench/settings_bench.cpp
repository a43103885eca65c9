// Reading a four-range device's whole settings record as the program does
// (SetupUtils::readAllSafety): the safety master through the gateway, the request queue on its
// own thread and the encrypted session of the simulated device. Besides the time, the counters
// show the gateway round trips (one request frame and its two replies) of one record next to
// the least possible: ceil(bytes / 20) for every run of contiguous addresses of each part.

#include "app/setup/settings_rig.h"

#include "setup/setup_utils.h"

#include "objects/safety_data_map.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const bool quietDebugStream = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return true;
}();

// The (address, size) of every parameter of each part the record is read in.
std::vector<std::vector<SafetyParameter::Id>> recordParts()
{
    std::vector<std::vector<SafetyParameter::Id>> parts;
    for (int r = 0; r < 4; ++r) {
        std::vector<SafetyParameter::Id> part;
        for (const auto& p : SetupUtils::rangeSettingsParameters(static_cast<FlameMonitor::Range>(r)))
            part.push_back(p.id());
        parts.push_back(part);
    }
    SafetyDataMap map;
    parts.push_back({map.id(SafetyParamId::KivoTime), map.id(SafetyParamId::ErrorDisposalConf),
                     map.id(SafetyParamId::NonVolatileLockOut), map.id(SafetyParamId::UpdateEnable),
                     map.id(SafetyParamId::HarmonicTestDisable)});
    for (int f = 0; f < 10; ++f) {
        std::vector<SafetyParameter::Id> part;
        for (int k = 0; k < 16; ++k)
            part.push_back(map.id(f, k));
        parts.push_back(part);
    }
    std::vector<SafetyParameter::Id> gain;
    for (int id = 916; id <= 954; id += 2)
        gain.push_back(map.id(static_cast<SafetyParamId>(id)));
    parts.push_back(gain);
    parts.push_back({map.id(CommonParamId::SafetyTag), map.id(CommonParamId::DataRevision),
                     map.id(CommonParamId::ProtocolRevision), map.id(CommonParamId::DeviceId),
                     map.id(CommonParamId::FirmwareVersion)});
    return parts;
}

// ceil(bytes / 20) summed over the runs of contiguous addresses of each part, whatever the
// order of its list.
size_t leastRoundTrips(std::vector<std::vector<SafetyParameter::Id>> parts)
{
    size_t least = 0;
    for (auto& part : parts) {
        std::sort(part.begin(), part.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
        size_t run = 0;
        uint32_t next = 0;
        for (const auto& id : part) {
            if (run > 0 && id.address != next) {
                least += (run + 19) / 20;
                run = 0;
            }
            run += id.size;
            next = static_cast<uint32_t>(id.address) + id.size;
        }
        least += (run + 19) / 20;
    }
    return least;
}

} // namespace

static void BM_ReadAllSafety(benchmark::State& state)
{
    SettingsRig rig;
    const auto readRequests = [&] { return rig.device().requestCount(Sim::SafetyWire::ReadRequest); };
    const auto initRequests = [&] { return rig.device().requestCount(Sim::SafetyWire::InitRequest); };
    {
        // The first read opens the safety session; the measured ones find it open.
        SafetyParameters::All record;
        if (!SetupUtils::readAllSafety(rig.master(), record, false, [](float) {}).ok()) {
            state.SkipWithError("settings read failed");
            return;
        }
    }
    const size_t readsBefore = readRequests();
    const size_t initsBefore = initRequests();
    const uint64_t framesBefore = rig.server().framesHandled();
    for (auto _ : state) {
        SafetyParameters::All record;
        if (!SetupUtils::readAllSafety(rig.master(), record, false, [](float) {}).ok()) {
            state.SkipWithError("settings read failed");
            return;
        }
        benchmark::DoNotOptimize(record);
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double roundTrips = static_cast<double>(readRequests() - readsBefore) / iterations;
    const double objectRequests = static_cast<double>(rig.server().framesHandled() - framesBefore) / iterations;
    state.counters["round_trips"] = roundTrips;
    state.counters["least_round_trips"] = static_cast<double>(leastRoundTrips(recordParts()));
    state.counters["inits"] = static_cast<double>(initRequests() - initsBefore) / iterations;
    state.counters["object_requests_per_round_trip"] = objectRequests / roundTrips;
}
BENCHMARK(BM_ReadAllSafety)->Unit(benchmark::kMillisecond);
