// The device state loop of the data-poll worker: every 500 ms one request of the device's
// state objects, each group of values reported through its own signal, most only on change.
//
// A value the session's roles may not read is unknown, never 0: a group with an unreadable
// value is not reported (a user without the read right must not see "no critical errors"),
// except the temperatures, each sent on its own as NaN while unreadable; an active range
// outside A to D updates no range's settings. Every poll that was not suspended ends with
// statePollFinished, telling whether the device's state could be read.

#include "data/live/data_poll_worker.h"

#include "objects/network_object.h"
#include "objects/safety_master.h"
#include "objects/tavo_service.h"


#include <cmath>
#include <limits>


namespace {

// The state request, in request order.
constexpr uint16_t kStateDeviceState = 276;
constexpr uint16_t kStateFlameState = 2052;
constexpr uint16_t kStateSingleChannelTime = 2054;
constexpr uint16_t kStateOperatingMode = 2061;
constexpr uint16_t kStateOperatingTime = 2640;
constexpr uint16_t kStateUtc = 131;
constexpr uint16_t kStateTimeFlameOn = 2642;
constexpr uint16_t kStateTimeFlameOff = 2644;
constexpr uint16_t kStateRelayCycles = 2648;
constexpr uint16_t kStateTemperature = 2057;
constexpr uint16_t kStateTemperatureMax = 3497;
constexpr uint16_t kStateTemperatureMin = 3499;
constexpr uint16_t kStateActiveRange = 2056;
constexpr uint16_t kStateFfdt = 2068;
constexpr uint16_t kStateThreshold = 2063;
constexpr uint16_t kStateUvFilter = 2065;
constexpr uint16_t kStateIrFilter = 2066;
constexpr uint16_t kStateWeightUv = 2067;
constexpr uint16_t kStateInformation = 1280;
constexpr uint16_t kStateWarnings = 1284;
constexpr uint16_t kStateSimpleErrors = 1288;
constexpr uint16_t kStateCriticalErrors = 1292;
constexpr uint16_t kStateIntensity = 2375;

const std::vector<uint16_t>& stateRequestIds()
{
    static const std::vector<uint16_t> ids{
        kStateDeviceState,   kStateFlameState,     kStateSingleChannelTime, kStateOperatingMode, kStateOperatingTime,
        kStateUtc,           kStateTimeFlameOn,    kStateTimeFlameOff,      kStateRelayCycles,   kStateTemperature,
        kStateTemperatureMax, kStateTemperatureMin, kStateActiveRange,      kStateFfdt,          kStateThreshold,
        kStateUvFilter,      kStateIrFilter,       kStateWeightUv,          kStateInformation,   kStateWarnings,
        kStateSimpleErrors,  kStateCriticalErrors, kStateIntensity};
    return ids;
}

constexpr uint32_t kSingleChannelMode = 5;

// The values of one read; an object removed for lack of rights is empty.
class StateValues {
public:
    explicit StateValues(const Vexa::NetworkObjectList& objects)
        : m_objects(objects)
    {
    }

    template <typename T>
    std::optional<T> get(uint16_t id) const
    {
        const auto object = find(id);
        if (!object)
            return std::nullopt;
        return object->to<T>();
    }

    template <typename T, size_t N>
    std::optional<std::array<T, N>> all(const std::array<uint16_t, N>& ids) const
    {
        std::array<T, N> values{};
        for (size_t i = 0; i < N; ++i) {
            const auto value = get<T>(ids[i]);
            if (!value)
                return std::nullopt;
            values[i] = *value;
        }
        return values;
    }

private:
    std::shared_ptr<Vexa::NetworkObject> find(uint16_t id) const
    {
        for (const auto& object : m_objects)
            if (object && object->id() == id)
                return object;
        return nullptr;
    }

    const Vexa::NetworkObjectList& m_objects;
};

// A temperature the session may not read is sent as NaN and cached as NaN; it is the same as
// long as it stays unreadable. A NaN the device itself reports never equals anything, so it is
// reported at every poll.
bool sameTemperature(std::optional<float> now, float cached)
{
    if (!now)
        return std::isnan(cached);
    return *now == cached;
}

} // namespace

void DataPollWorker::statePollSuspendWhile(std::function<bool()> isSuspended)
{
    std::lock_guard lock(m_settingsMutex);
    m_statePollSuspended = std::move(isSuspended);
    ++m_suspendGeneration;
}

RangeSafetySettings DataPollWorker::rangeSettings(int range) const
{
    if (range < 0 || range > 3)
        return {};
    std::lock_guard lock(m_settingsMutex);
    RangeSafetySettings settings = m_rangeSettings[static_cast<size_t>(range)];
    settings.thresholds = m_thresholds[static_cast<size_t>(range)];
    return settings;
}

void DataPollWorker::statePollStart()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_intensityReader)
                return;
            setBusy(true);
            m_intensityReader->start();
            setBusy(false);
        },
        Qt::QueuedConnection);
    m_statePolling = true;
    // One chain of polls: a poll still queued (the loop running, or stopped a moment ago)
    // carries on once the flag is set again.
    if (m_statePollPending)
        return;
    m_statePollPending = true;
    QMetaObject::invokeMethod(this, &DataPollWorker::pollDeviceState, Qt::QueuedConnection);
}

void DataPollWorker::statePollStop()
{
    m_statePolling = false;
}

void DataPollWorker::rearmStatePoll()
{
    if (!m_statePolling)
        return;
    m_statePollPending = true;
    schedule(kStatePollPeriod, [this] { pollDeviceState(); });
}

std::optional<uint32_t> DataPollWorker::readKivoTime()
{
    if (!m_safetyMaster)
        return std::nullopt;
    SafetyDataMap map;
    map.setSection(SafetyDataMap::Section::Section1);
    SafetyParameter parameter(map.id(SafetyParamId::KivoTime));
    if (!m_safetyMaster->read(parameter).ok())
        return std::nullopt;
    return parameter.to<uint32_t>().value_or(0);
}

void DataPollWorker::pollDeviceState()
{
    m_statePollPending = false;
    if (!m_statePolling)
        return;

    std::function<bool()> suspended;
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_settingsMutex);
        suspended = m_statePollSuspended;
        generation = m_suspendGeneration;
    }
    if (suspended && suspended()) {
        rearmStatePoll();
        return;
    }
    {
        // A suspension lasts until the first poll that finds it over, unless the GUI thread
        // has set a new one meanwhile.
        std::lock_guard lock(m_settingsMutex);
        if (generation == m_suspendGeneration)
            m_statePollSuspended = nullptr;
    }

    if (!m_tavoService || !m_dataMap) {
        emit statePollFinished(false);
        rearmStatePoll();
        return;
    }
    Vexa::NetworkObjectList list(stateRequestIds(), m_dataMap);
    if (!list.isValid()) {
        emit statePollFinished(false);
        rearmStatePoll();
        return;
    }
    list.removeNonReadable(m_tavoService->activeRoles(), m_dataMap);
    if (list.empty() || !m_tavoService->read(list).ok()) {
        emit statePollFinished(false);
        rearmStatePoll();
        return;
    }
    const StateValues values(list);
    DeviceStateCache& cache = m_stateCache;

    if (const auto state =
            values.all<uint32_t>(std::array<uint16_t, 2>{kStateDeviceState, kStateFlameState});
        state && values.get<uint16_t>(kStateOperatingMode)) {
        const uint32_t mode = *values.get<uint16_t>(kStateOperatingMode);
        if ((*state)[0] != cache.deviceState || (*state)[1] != cache.flameState || mode != cache.operatingMode) {
            cache.deviceState = (*state)[0];
            cache.flameState = (*state)[1];
            cache.operatingMode = mode;
            emit deviceStateChanged(static_cast<int>(cache.deviceState), static_cast<int>(cache.flameState),
                                    static_cast<int>(cache.operatingMode));
        }
    }

    const auto mode = values.get<uint16_t>(kStateOperatingMode);
    const auto elapsed = values.get<uint32_t>(kStateSingleChannelTime);
    bool hasRemaining = false;
    uint32_t remaining = 0;
    if (mode && *mode == kSingleChannelMode) {
        if (!m_kivoTimeLimit)
            m_kivoTimeLimit = readKivoTime();
        if (m_kivoTimeLimit && elapsed && *elapsed <= *m_kivoTimeLimit) {
            hasRemaining = true;
            remaining = *m_kivoTimeLimit - *elapsed;
        }
    }
    emit remainingSingleChannelTimeChanged(hasRemaining, remaining);

    const auto range = values.get<uint16_t>(kStateActiveRange);
    const bool rangeKnown = range && *range < 4;
    if (rangeKnown)
        emit activeRangeLoaded(static_cast<FlameMonitor::Range>(*range));

    if (const auto times = values.all<uint32_t>(std::array<uint16_t, 4>{kStateOperatingTime, kStateUtc,
                                                                        kStateTimeFlameOn, kStateTimeFlameOff});
        times && ((*times)[0] != cache.operatingTime || (*times)[1] != cache.utc)) {
        cache.operatingTime = (*times)[0];
        cache.utc = (*times)[1];
        emit operatingTimeChange(static_cast<int>((*times)[0]), static_cast<int>((*times)[1]),
                                 static_cast<int>((*times)[0]), static_cast<int>((*times)[2]),
                                 static_cast<int>((*times)[3]));
    }

    if (const auto cycles = values.get<uint32_t>(kStateRelayCycles); cycles && *cycles != cache.relayCycles) {
        cache.relayCycles = *cycles;
        emit flameRelaisCyclesChanged(static_cast<int>(*cycles));
    }

    // Each temperature on its own: the highest and lowest need more rights than the current one.
    {
        const auto current = values.get<float>(kStateTemperature);
        const auto max = values.get<float>(kStateTemperatureMax);
        const auto min = values.get<float>(kStateTemperatureMin);
        if (!sameTemperature(current, cache.temperature) || !sameTemperature(max, cache.temperatureMax)
            || !sameTemperature(min, cache.temperatureMin)) {
            constexpr float unknown = std::numeric_limits<float>::quiet_NaN();
            cache.temperature = current.value_or(unknown);
            cache.temperatureMax = max.value_or(unknown);
            cache.temperatureMin = min.value_or(unknown);
            emit deviceTemperatureChanged(cache.temperature, cache.temperatureMin, cache.temperatureMax);
        }
    }

    if (const auto messages = values.all<uint64_t>(std::array<uint16_t, 4>{
            kStateInformation, kStateWarnings, kStateSimpleErrors, kStateCriticalErrors});
        messages && *messages != cache.messages) {
        cache.messages = *messages;
        emit messagesChanged((*messages)[0], (*messages)[1], (*messages)[2], (*messages)[3]);
    }

    if (rangeKnown) {
        const auto index = static_cast<size_t>(*range);
        {
            std::lock_guard lock(m_settingsMutex);
            RangeSafetySettings& settings = m_rangeSettings[index];
            if (const auto threshold = values.get<uint32_t>(kStateThreshold))
                m_thresholds[index].setIntensityThreshold(*threshold);
            if (const auto ffdt = values.get<uint16_t>(kStateFfdt))
                settings.ffdt = *ffdt;
            if (const auto weight = values.get<uint16_t>(kStateWeightUv))
                settings.weightUV = static_cast<uint8_t>(*weight & 0xFF);
            if (const auto uv = values.get<uint16_t>(kStateUvFilter))
                settings.uvFilter = static_cast<uint8_t>((*uv - 1) & 0xFF);
            if (const auto ir = values.get<uint16_t>(kStateIrFilter))
                settings.irFilter = static_cast<uint8_t>((*ir - 1) & 0xFF);
        }
        emit safetyParametersRead(static_cast<int>(*range));
    }

    if (const auto intensity = values.get<uint32_t>(kStateIntensity))
        emit intensityChanged(*intensity);

    emit statePollFinished(true);
    rearmStatePoll();
}
