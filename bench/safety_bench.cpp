// Reading every safety parameter of a four-range device as the program does: the safety
// master through the gateway, the request queue on its own thread and the encrypted session
// of the simulated device. Besides the time, the counters show how many gateway round trips
// (one request frame and its two replies) each parameter costs, next to the least possible,
// worked out here from the memory alone: the bytes of each list sorted by address, cut into
// runs of contiguous addresses, each run ceil(bytes / 20) frames.

#include "objects/safety_rig.h"

#include "objects/safety_data_map.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const TestPki::Pki& pki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

const bool quietDebugStream = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return true;
}();

// The parts a settings read asks for, each one list: the four ranges, the range-independent
// values, the gain control, the ten filters and the identification.
std::vector<std::vector<SafetyParameter>> allSafetyParameters()
{
    std::vector<std::vector<SafetyParameter>> parts;
    SafetyDataMap map;
    const SafetyParamId rangeIds[] = {
        SafetyParamId::IntensityThreshold, SafetyParamId::FilterUV, SafetyParamId::FilterIR,
        SafetyParamId::WeightUV, SafetyParamId::FFDT, SafetyParamId::MaxGainUV, SafetyParamId::MaxGainIR,
        SafetyParamId::TurnOnTime, SafetyParamId::TurnOnStability, SafetyParamId::IntensityThresholdHysteresis,
        SafetyParamId::BlockIntensityThreshold, SafetyParamId::BlockIntensityHysteresis,
        SafetyParamId::PulseRateStartValue, SafetyParamId::PulseRateEndValue};
    for (const auto range : {FlameMonitor::Range::A, FlameMonitor::Range::B, FlameMonitor::Range::C, FlameMonitor::Range::D}) {
        map.setRange(range);
        std::vector<SafetyParameter> part;
        for (const auto id : rangeIds)
            part.emplace_back(map.id(id));
        parts.push_back(std::move(part));
    }
    std::vector<SafetyParameter> independent;
    for (const auto id : {SafetyParamId::KivoTime, SafetyParamId::ErrorDisposalConf, SafetyParamId::NonVolatileLockOut,
                          SafetyParamId::UpdateEnable, SafetyParamId::HarmonicTestDisable})
        independent.emplace_back(map.id(id));
    parts.push_back(std::move(independent));
    std::vector<SafetyParameter> gain;
    for (int id = 916; id <= 954; id += 2)
        gain.emplace_back(map.id(static_cast<SafetyParamId>(id)));
    parts.push_back(std::move(gain));
    for (int filter = 0; filter < 10; ++filter) {
        std::vector<SafetyParameter> cells;
        for (int k = 0; k < 16; ++k)
            cells.emplace_back(map.id(filter, k));
        parts.push_back(std::move(cells));
    }
    std::vector<SafetyParameter> identity;
    for (const auto id : {CommonParamId::SafetyTag, CommonParamId::ProtocolRevision, CommonParamId::DataRevision,
                          CommonParamId::DeviceId, CommonParamId::FirmwareVersion})
        identity.emplace_back(map.id(id));
    parts.push_back(std::move(identity));
    return parts;
}

// ceil(bytes / 20) summed over the runs of contiguous addresses of each list, whatever the
// order of the list: a frame carries at most 20 bytes of one run.
size_t leastRoundTrips(const std::vector<std::vector<SafetyParameter>>& parts)
{
    size_t least = 0;
    for (const auto& part : parts) {
        std::vector<std::pair<uint32_t, uint32_t>> spans; // [first, end) of each parameter
        for (const auto& p : part)
            spans.emplace_back(p.address(), static_cast<uint32_t>(p.address()) + p.size());
        std::sort(spans.begin(), spans.end());
        uint32_t runStart = 0;
        uint32_t runEnd = 0;
        bool inRun = false;
        for (const auto& [first, end] : spans) {
            if (inRun && first <= runEnd) {
                runEnd = std::max(runEnd, end);
                continue;
            }
            if (inRun)
                least += (runEnd - runStart + 19) / 20;
            runStart = first;
            runEnd = end;
            inRun = true;
        }
        if (inRun)
            least += (runEnd - runStart + 19) / 20;
    }
    return least;
}

} // namespace

static void BM_ReadAllSafetyParameters(benchmark::State& state)
{
    SessionSafetyRig rig(pki());
    if (!rig.master->init(rig.id()).ok()) {
        state.SkipWithError("safety init failed");
        return;
    }
    auto parts = allSafetyParameters();
    size_t parameters = 0;
    for (const auto& part : parts)
        parameters += part.size();
    const size_t before = rig.device->requestCount(Sim::SafetyWire::ReadRequest);
    const uint64_t framesBefore = rig.rig.objectServer->framesHandled();
    for (auto _ : state) {
        for (auto& part : parts) {
            if (!rig.master->readWithRetry(3, part).ok()) {
                state.SkipWithError("safety read failed");
                return;
            }
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double roundTrips = static_cast<double>(rig.device->requestCount(Sim::SafetyWire::ReadRequest) - before) / iterations;
    const double objectRequests = static_cast<double>(rig.rig.objectServer->framesHandled() - framesBefore) / iterations;
    const double least = static_cast<double>(leastRoundTrips(parts));
    state.counters["parameters"] = static_cast<double>(parameters);
    state.counters["round_trips"] = roundTrips;
    state.counters["least_round_trips"] = least;
    state.counters["round_trips_per_param"] = roundTrips / static_cast<double>(parameters);
    state.counters["least_per_param"] = least / static_cast<double>(parameters);
    state.counters["object_requests_per_round_trip"] = objectRequests / roundTrips;
}
BENCHMARK(BM_ReadAllSafetyParameters)->Unit(benchmark::kMillisecond);
