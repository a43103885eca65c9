/*
 * Reads the device values each setup step needs into a current record, writes the FFDT when its
 * step ends, and transfers every difference between the current and the proposed record in the
 * final step. After the transfer it checks the result by reading the settings back and comparing
 * checksums. The handler sets the task and calls startTask and stopTask. Reads go through perRange
 * or underRetryRule, which wait for the connection between attempts, and report what they read
 * through change signals. The records are guarded by m_recordMutex and the task by m_taskMutex.
 * The active range, device type and timer id are atomics. After shutdown every service is released
 * and reads fail.
 */
#include "setup/manual/manual_setup_worker.h"

#include "shell/live/intensity_reader.h"
#include "data/live/startup_time_estimate.h"
#include "setup/autolearn_reader.h"
#include "setup/device_settings_objects.h"
#include "setup/setup_utils.h"

#include "objects/data_map.h"
#include "objects/device_type.h"
#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/safety_master.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>
#include <QTimerEvent>

#include <any>
#include <optional>
#include <thread>

namespace {

using ManualSection = SafetyDataMap::Section;

// Every read uses the default Section1. Only writeFFDT also addresses Section0.
SafetyDataMap manualRangeMap(FlameMonitor::Range range, ManualSection section = ManualSection::Section1)
{
    SafetyDataMap map;
    map.setRange(range);
    map.setSection(section);
    return map;
}

// A failure the retry rule does not repeat.
Result manualFinalFailure()
{
    // noRetry ends underRetryRule and the read-back loop of transferSettings at the first failure.
    Result r = Result::failure();
    r.noRetry = true;
    return r;
}

// The request's client error, kept for the transfer result; a refusal the device answered
// (not busy, not a lost link) is final, repeating the same request cannot cure it.
Result manualDeviceAnswer(Result r, Vexa::TavoClient::Error& error)
{
    if (r.ok())
        return r;
    // Only a result that carries an engaged optional client error is examined; any other result
    // comes back unchanged and error is left untouched. For example, tavoCode 10 stays repeatable,
    // while code 5 without a transfer flag becomes final.
    if (const auto* e = std::any_cast<std::optional<Vexa::TavoClient::Error>>(&r.value); e && e->has_value()) {
        error = **e;
        constexpr int32_t kDeviceBusy = 10;
        constexpr int32_t kLinkLost = 13;
        if (!error.transfer && error.tavoCode != 0 && error.tavoCode != kDeviceBusy && error.tavoCode != kLinkLost)
            r.noRetry = true;
    }
    return r;
}

// The output objects of the current-output step, in read order.
const std::vector<uint16_t> kManualOutputIds{778, 837, 780, 839, 521, 553, 531, 563, 533, 565, 2080};

} // namespace

ManualSetupWorker::ManualSetupWorker(std::shared_ptr<SafetyMaster> safetyMaster)
    : m_safetyMaster(std::move(safetyMaster))
{
    // Without a master the service and the data map stay empty, so every read returns a failure at
    // once.
    if (m_safetyMaster) {
        m_tavoService = m_safetyMaster->tavoService();
        m_dataMap = m_safetyMaster->dataMap();
    }
}

ManualSetupWorker::~ManualSetupWorker() = default;

void ManualSetupWorker::setTask(TaskEnum::Task task)
{
    QMutexLocker lock(&m_taskMutex);
    m_task = task;
}

TaskEnum::Task ManualSetupWorker::task() const
{
    QMutexLocker lock(&m_taskMutex);
    return m_task;
}

void ManualSetupWorker::setProposedSettings(const SafetyParameters::All& settings)
{
    QMutexLocker lock(&m_recordMutex);
    m_proposedSettings = settings;
}

SafetyParameters::All ManualSetupWorker::currentSettings() const
{
    QMutexLocker lock(&m_recordMutex);
    return m_currentSettings;
}

SafetyParameters::All ManualSetupWorker::proposedSettings() const
{
    QMutexLocker lock(&m_recordMutex);
    return m_proposedSettings;
}

std::shared_ptr<AutoLearn::Data> ManualSetupWorker::basisLearnData() const
{
    QMutexLocker lock(&m_recordMutex);
    return m_basisLearnData;
}

std::shared_ptr<FilterData> ManualSetupWorker::filterData() const
{
    QMutexLocker lock(&m_recordMutex);
    return m_filterData;
}

void ManualSetupWorker::storeCurrent(const std::function<void(SafetyParameters::All&)>& change)
{
    QMutexLocker lock(&m_recordMutex);
    change(m_currentSettings);
}

void ManualSetupWorker::sleep(std::chrono::milliseconds duration) const
{
    // All waits go through here, including retry pauses, the section pause and connection polling,
    // so m_sleep can replace real sleeping.
    if (m_sleep)
        m_sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

bool ManualSetupWorker::waitForConnection()
{
    return SetupUtils::waitForConnection(m_safetyMaster, [this](std::chrono::milliseconds d) { sleep(d); },
                                         {ConnectionPoll, ConnectionWaitLimit}, "ManualSetupWorker::waitForConnection():");
}

template <typename Operation>
Result ManualSetupWorker::underRetryRule(const char* what, Operation operation)
{
    // The operation runs at most RetryLimit times, and the last result is returned. With a limit
    // of 3, the sequence is fail, wait, fail, wait, fail, then give up. A noRetry result or a
    // failed connection wait ends the loop earlier.
    for (int attempt = 1;; ++attempt) {
        Result result = operation();
        if (result.ok() || result.noRetry)
            return result;
        if (attempt >= RetryLimit) {
            qDebug() << "ManualSetupWorker::underRetryRule():" << what << "gave up after" << attempt << "attempts";
            return result;
        }
        if (!waitForConnection()) {
            qDebug() << "ManualSetupWorker::underRetryRule():" << what << "gave up: no connection";
            return result;
        }
    }
}

// Runs the access for every range of the device in order under the retry rule (a repetition
// walks all ranges again); the first failed range ends the walk.
template <typename Access>
Result ManualSetupWorker::perRange(Access access)
{
    // The busy flag covers the whole walk, including its repetitions. A failure in a later range
    // restarts from the first range.
    if (!m_safetyMaster)
        return Result::failure();
    setBusy(true);
    const auto ranges = FlameMonitor::DeviceType(m_deviceType.load()).availableRanges();
    const Result result = underRetryRule("step read", [&] {
        for (const auto range : ranges) {
            if (Result r = access(range); !r.ok())
                return r;
        }
        return Result::success();
    });
    setBusy(false);
    return result;
}

Result ManualSetupWorker::readFFDT()
{
    // The active range is loaded once, so switching ranges during the walk does not change which
    // range's value is announced.
    const uint16_t active = m_activeRange.load();
    return perRange([&](FlameMonitor::Range range) {
        SafetyParameter p(manualRangeMap(range).id(SafetyParamId::FFDT));
        Result r = m_safetyMaster->read(p);
        if (!r.ok())
            return r;
        // When the parameter yields no uint16_t, 0 is stored.
        const uint16_t value = p.to<uint16_t>().value_or(0);
        storeCurrent([&](SafetyParameters::All& s) { s.ranges[static_cast<size_t>(range)].ffdt = value; });
        // Values of other ranges are only stored; the screen hears only about the active one.
        if (static_cast<uint16_t>(range) == active)
            emit currentFFDTChanged(value);
        return r;
    });
}

Result ManualSetupWorker::readUIWeight()
{
    const uint16_t active = m_activeRange.load();
    return perRange([&](FlameMonitor::Range range) {
        SafetyParameter p(manualRangeMap(range).id(SafetyParamId::WeightUV));
        Result r = m_safetyMaster->read(p);
        if (!r.ok())
            return r;
        const uint8_t value = p.to<uint8_t>().value_or(0);
        storeCurrent([&](SafetyParameters::All& s) { s.ranges[static_cast<size_t>(range)].uiWeight = value; });
        if (static_cast<uint16_t>(range) == active)
            emit currentUIWeightChanged(value);
        return r;
    });
}

Result ManualSetupWorker::readFilters()
{
    const uint16_t active = m_activeRange.load();
    return perRange([&](FlameMonitor::Range range) {
        const SafetyDataMap map = manualRangeMap(range);
        SafetyParameter ir(map.id(SafetyParamId::FilterIR));
        SafetyParameter uv(map.id(SafetyParamId::FilterUV));
        if (Result r = m_safetyMaster->read(ir); !r.ok())
            return r;
        if (Result r = m_safetyMaster->read(uv); !r.ok())
            return r;
        // The device holds the filter number; 0 gives index 255 (the byte wraps).
        const auto irIndex = static_cast<uint8_t>(ir.to<uint8_t>().value_or(1) - 1);
        const auto uvIndex = static_cast<uint8_t>(uv.to<uint8_t>().value_or(1) - 1);
        storeCurrent([&](SafetyParameters::All& s) {
            s.ranges[static_cast<size_t>(range)].filterIndexIR = irIndex;
            s.ranges[static_cast<size_t>(range)].filterIndexUV = uvIndex;
        });
        if (static_cast<uint16_t>(range) == active)
            emit currentFiltersChanged(irIndex, uvIndex);
        // Both reads succeeded here, so success is returned for the range.
        return Result::success();
    });
}

Result ManualSetupWorker::readThresholds()
{
    {
        // This block scope releases m_recordMutex before the walk, because storeCurrent locks it
        // again for each range.
        QMutexLocker lock(&m_recordMutex);
        bool allLoaded = true;
        // The read is skipped only when every range in the record has both bits of mask 12 set in
        // loadedGroups.
        for (const auto& range : m_currentSettings.ranges)
            allLoaded = allLoaded && (range.loadedGroups & 12u) == 12u;
        if (allLoaded)
            return Result::success();
    }
    const uint16_t active = m_activeRange.load();
    return perRange([&](FlameMonitor::Range range) {
        const SafetyDataMap map = manualRangeMap(range);
        // The order fixes the indices used below: 0 is the threshold, 1 the switch-on time and 5
        // the block hysteresis.
        std::vector<SafetyParameter> list{
            SafetyParameter(map.id(SafetyParamId::IntensityThreshold)), SafetyParameter(map.id(SafetyParamId::TurnOnTime)),
            SafetyParameter(map.id(SafetyParamId::TurnOnStability)), SafetyParameter(map.id(SafetyParamId::IntensityThresholdHysteresis)),
            SafetyParameter(map.id(SafetyParamId::BlockIntensityThreshold)), SafetyParameter(map.id(SafetyParamId::BlockIntensityHysteresis))};
        Result r = m_safetyMaster->read(list);
        if (!r.ok())
            return r;
        uint32_t threshold = 0;
        uint16_t block = 0;
        // The threshold and block values are copied inside the lock and emitted after it is
        // released.
        storeCurrent([&](SafetyParameters::All& s) {
            auto& settings = s.ranges[static_cast<size_t>(range)];
            settings.thresholds.setIntensityThreshold(list[0].to<uint32_t>().value_or(0));
            settings.switchOnTime = list[1].to<uint16_t>().value_or(0);
            settings.switchOnStability = list[2].to<uint8_t>().value_or(0);
            settings.thresholds.setIntensityHysteresis(list[3].to<uint8_t>().value_or(0));
            settings.thresholds.setBlockThreshold(list[4].to<uint16_t>().value_or(0));
            settings.thresholds.setBlockHysteresis(list[5].to<int16_t>().value_or(0));
            // This marks the range so that later calls can skip reading it again.
            settings.loadedGroups |= 12u;
            threshold = settings.thresholds.intensityThreshold();
            block = settings.thresholds.blockThreshold();
        });
        if (static_cast<uint16_t>(range) == active)
            emit currentThresholdsChanged(static_cast<int>(threshold), block);
        return r;
    });
}

Result ManualSetupWorker::readIntensityThreshold()
{
    if (!m_safetyMaster)
        return Result::failure();
    setBusy(true);
    const uint16_t active = m_activeRange.load();
    const Result result = underRetryRule("intensity threshold", [&] {
        // Unlike the per-range reads, only the active range is read.
        SafetyParameter p(manualRangeMap(static_cast<FlameMonitor::Range>(active)).id(SafetyParamId::IntensityThreshold));
        Result r = m_safetyMaster->read(p);
        if (!r.ok())
            return r;
        const uint32_t value = p.to<uint32_t>().value_or(0);
        storeCurrent([&](SafetyParameters::All& s) { s.ranges[active].thresholds.setIntensityThreshold(value); });
        emit intensityThresholdChanged(active, value);
        return r;
    });
    setBusy(false);
    return result;
}

Result ManualSetupWorker::readSystemSettings()
{
    if (!m_safetyMaster)
        return Result::failure();
    setBusy(true);
    const Result result = underRetryRule("system settings", [&] {
        const SafetyDataMap map = manualRangeMap(FlameMonitor::Range::A);
        std::vector<SafetyParameter> list{
            SafetyParameter(map.id(SafetyParamId::KivoTime)), SafetyParameter(map.id(SafetyParamId::ErrorDisposalConf)),
            SafetyParameter(map.id(SafetyParamId::NonVolatileLockOut)), SafetyParameter(map.id(SafetyParamId::HarmonicTestDisable))};
        Result r = m_safetyMaster->read(list);
        if (!r.ok())
            return r;
        // A value of the wrong width keeps what the record held.
        storeCurrent([&](SafetyParameters::All& s) {
            s.maxSingleChannelTime = list[0].to<uint32_t>().value_or(s.maxSingleChannelTime);
            s.errorDisposalConf = list[1].to<uint8_t>().value_or(s.errorDisposalConf);
            s.nonVolatileLockout = list[2].to<uint8_t>().value_or(s.nonVolatileLockout);
            s.harmonicTestMode = list[3].to<uint8_t>().value_or(s.harmonicTestMode);
        });
        emit currentSystemSettingsChanged();
        return r;
    });
    setBusy(false);
    return result;
}

Result ManualSetupWorker::readOutputSettings()
{
    if (!m_tavoService)
        return Result::failure();
    // The list is built from the data map before the busy flag is set. An invalid list is a final
    // failure and is not retried.
    const Vexa::NetworkObjectList list(kManualOutputIds, m_dataMap);
    if (!list.isValid())
        return manualFinalFailure();
    setBusy(true);
    const Result result = underRetryRule("output settings", [&] {
        Result r = m_tavoService->read(list);
        if (!r.ok())
            return r;
        const auto u16 = [&](uint16_t id) {
            const auto o = list.get(id);
            // An object of any other size gives 0 instead of being reinterpreted.
            return o->size() == 2 ? o->to<uint16_t>() : uint16_t{0};
        };
        const auto f32 = [&](uint16_t id) {
            const auto o = list.get(id);
            return o->size() == 4 ? o->to<float>() : 0.0f;
        };
        // Only outputs 0 and 1 are filled. Each pair of ids fills the same field for the two
        // outputs.
        storeCurrent([&](SafetyParameters::All& s) {
            s.outputVariable[0] = u16(521);
            s.outputVariable[1] = u16(553);
            s.outputErrorCurrent[0] = f32(778);
            s.outputErrorCurrent[1] = f32(837);
            s.failureInfoSetup[0] = u16(780);
            s.failureInfoSetup[1] = u16(839);
            s.outputRange[0] = {f32(531), f32(533)};
            s.outputRange[1] = {f32(563), f32(565)};
            s.currentRange = u16(2080);
        });
        emit outputSettingsChanged();
        return r;
    });
    setBusy(false);
    return result;
}

Result ManualSetupWorker::readFilterData()
{
    if (!m_safetyMaster)
        return Result::failure();
    setBusy(true);
    const Result result = underRetryRule("filter data", [&] {
        // A new reader is made for each attempt, so a retry does not build on a partial read.
        FilterReader reader(m_safetyMaster);
        Result r = reader.readAll();
        if (!r.ok())
            return r;
        {
            QMutexLocker lock(&m_recordMutex);
            // Only the shared pointer is swapped under the lock; filterData hands out this same
            // pointer.
            m_filterData = reader.filterData();
        }
        emit filterDataChanged();
        return r;
    });
    setBusy(false);
    return result;
}

Result ManualSetupWorker::readBasisLearnData()
{
    if (!m_tavoService)
        return Result::failure();
    setBusy(true);
    const uint16_t active = m_activeRange.load();
    const Result result = underRetryRule("basis learn data", [&] {
        AutoLearn::Reader reader(m_tavoService, m_dataMap);
        // Basis learn data is read for the active range only.
        Result r = reader.receiveBasisLearnData(active);
        if (!r.ok())
            return r;
        {
            QMutexLocker lock(&m_recordMutex);
            m_basisLearnData = reader.data();
        }
        emit basisLearnDataChanged();
        return r;
    });
    setBusy(false);
    return result;
}

Result ManualSetupWorker::writeFFDT()
{
    const uint16_t range = m_activeRange.load();
    // Nothing is written when the proposed FFDT equals the current one; success is returned even
    // without a master.
    const uint16_t ffdt = proposedSettings().ranges[range].ffdt;
    if (ffdt == currentSettings().ranges[range].ffdt)
        return Result::success();
    if (!m_safetyMaster)
        return Result::failure();
    setBusy(true);
    // The value is split low byte first. For example, 786 becomes {18, 3}.
    const std::vector<uint8_t> bytes{static_cast<uint8_t>(ffdt), static_cast<uint8_t>(ffdt >> 8)};
    const auto activeRange = static_cast<FlameMonitor::Range>(range);
    const SafetyParameter section0(manualRangeMap(activeRange, ManualSection::Section0).id(SafetyParamId::FFDT), bytes);
    const SafetyParameter section1(manualRangeMap(activeRange, ManualSection::Section1).id(SafetyParamId::FFDT), bytes);
    // Section0 is written before Section1 with a pause between them. If Section0 fails, Section1
    // is not written, and a repetition writes both again.
    const Result result = underRetryRule("FFDT", [&] {
        if (Result r = m_safetyMaster->writeWithRetry(SafetyTries, {section0}); !r.ok())
            return r;
        sleep(SectionPause);
        return m_safetyMaster->writeWithRetry(SafetyTries, {section1});
    });
    // The callbacks are cleared whatever the write gave.
    SetupUtils::clearSafetyMasterCallbacks(m_safetyMaster);
    setBusy(false);
    // The failure is also returned, though stopTask discards it, so this signal is how the screen
    // learns of it.
    if (!result.ok())
        emit ffdtWriteFailed(QStringLiteral("The FFDT could not be written to the device."));
    return result;
}

void ManualSetupWorker::setStartupSamples(std::vector<IntensityReader::Sample> samples)
{
    QMutexLocker lock(&m_recordMutex);
    m_startupSamples = std::move(samples);
}

int ManualSetupWorker::startupEvaluation() const
{
    // The burner start in the live samples the handler collected, judged with the active
    // range's thresholds and switch-on window as the device holds them.
    QMutexLocker lock(&m_recordMutex);
    // The modulo keeps the index inside the record. An active range of RangeCount + 1 reads range
    // 1.
    const SafetyParameters::RangeSettings& range = m_currentSettings.ranges[m_activeRange.load() % SafetyParameters::RangeCount];
    return static_cast<int>(SetupUtils::estimateStartupTime(range.thresholds, range.switchOnTime, range.switchOnStability,
                                                            m_startupSamples));
}

void ManualSetupWorker::startLiveIntensity()
{
    // Stopping first keeps a repeated start from leaving an older timer running.
    stopLiveIntensity();
    m_intensityReader = std::make_shared<IntensityReader>(m_tavoService, m_dataMap);
    m_intensityReader->selectValues(1);
    m_intensityReader->start();
    // The id is stored atomically so that stopLiveIntensity and timerEvent see the same timer.
    m_timerId.store(startTimer(LiveIntensityPeriodMs, Qt::CoarseTimer));
}

void ManualSetupWorker::stopLiveIntensity()
{
    // exchange makes the id -1 at once, so a timer is killed at most once even if stops overlap.
    const int id = m_timerId.exchange(-1);
    if (id != -1)
        killTimer(id);
}

void ManualSetupWorker::timerEvent(QTimerEvent* event)
{
    // Events from other timers, or after the id became -1, are ignored.
    if (event->timerId() != m_timerId.load() || !m_intensityReader)
        return;
    // A poll that yields no value emits nothing.
    if (const auto value = m_intensityReader->readCurrentIntensity())
        emit currentIntensityChanged(static_cast<int>(*value));
}

void ManualSetupWorker::startTask()
{
    const TaskEnum::Task current = task();
    switch (current) {
    case TaskEnum::WRITE_SETTINGS:
        // The transfer is queued on a zero timer, so taskStarted goes out first. Equal records
        // skip the transfer entirely.
        if (currentSettings() != proposedSettings())
            QTimer::singleShot(0, this, &ManualSetupWorker::duringTask);
        break;
    // Read results are discarded; the screen gets values only through the change signals.
    case TaskEnum::SET_FFDT:
        (void)readFFDT();
        break;
    case TaskEnum::SET_SYSTEM_SETTINGS:
        (void)readSystemSettings();
        break;
    case TaskEnum::SELECT_FLAME_BACKLIGHT_MEASUREMENT:
        (void)readFilterData();
        (void)readBasisLearnData();
        break;
    case TaskEnum::SELECT_BASIS_LEARN_DATA:
        (void)readBasisLearnData();
        break;
    case TaskEnum::SELECT_FILTER:
        (void)readFilterData();
        (void)readFilters();
        break;
    case TaskEnum::SELECT_UI_WEIGHT:
        (void)readUIWeight();
        break;
    case TaskEnum::SET_OFF_THRESHOLDS:
    case TaskEnum::OPTIMIZE_ON_THRESHOLDS:
        (void)readThresholds();
        break;
    case TaskEnum::READ_STARTUP_MEASUREMENT:
        // The new time stays -1 until UPDATE_STARTUP_TIME, so the first pair emitted shows only
        // the base time.
        m_baseStartupTime = -1;
        m_newStartupTime = -1;
        m_baseStartupTime = startupEvaluation();
        emit startupTimesChanged(m_baseStartupTime, m_newStartupTime);
        break;
    case TaskEnum::UPDATE_STARTUP_TIME:
        // The base time is kept from the earlier READ_STARTUP_MEASUREMENT, which is why that step
        // must come first.
        m_newStartupTime = startupEvaluation();
        emit startupTimesChanged(m_baseStartupTime, m_newStartupTime);
        break;
    case TaskEnum::IMPROVE_ADJUSTMENT:
        (void)readIntensityThreshold();
        // Live intensity needs the tavo service; without it only the threshold is read.
        if (m_tavoService)
            startLiveIntensity();
        break;
    case TaskEnum::SETUP_OUTPUT:
        (void)readOutputSettings();
        break;
    default:
        break;
    }
    emit taskStarted(current);
}

void ManualSetupWorker::stopTask()
{
    const TaskEnum::Task current = task();
    // The FFDT is written when its step ends, so stopTask blocks for the whole write.
    if (current == TaskEnum::SET_FFDT)
        (void)writeFFDT();
    else if (current == TaskEnum::IMPROVE_ADJUSTMENT)
        stopLiveIntensity();
    // Clearing the task also makes a duringTask still queued from WRITE_SETTINGS return without
    // transferring.
    setTask(TaskEnum::INVALID_TASK);
    emit taskStopped(current);
}

void ManualSetupWorker::duringTask()
{
    // The task is checked again because this runs later from the timer, when the step may already
    // have ended.
    if (task() != TaskEnum::WRITE_SETTINGS || !m_safetyMaster || !m_tavoService)
        return;
    setBusy(true);
    transferSettings();
    SetupUtils::clearSafetyMasterCallbacks(m_safetyMaster);
    setBusy(false);
}

void ManualSetupWorker::transferSettings()
{
    // Checksums not yet known are shown with this text.
    const QString unknown = SetupUtils::checksumText(std::nullopt);
    // This stays Success unless the read-back or the checksum shows the device holds something
    // else.
    TransferResult fallback = TransferResult::Success;
    // This keeps its initial value unless a section write fails.
    int safetyError = 255;
    Result failure = Result::success();
    Vexa::TavoClient::Error tavoError;
    QString failureText;
    // Only the first failure and its text are kept; later failures are ignored.
    const auto fail = [&](Result r, const QString& text) {
        if (failure.ok()) {
            failure = r;
            failureText = text;
        }
    };
    // Object requests: the failure keeps the device's answer with it.
    const auto failObject = [&](Result r, const QString& text) {
        // tavoError is replaced only for the first failure, so it matches failureText.
        if (!failure.ok())
            return;
        Vexa::TavoClient::Error error;
        r = manualDeviceAnswer(std::move(r), error);
        tavoError = error;
        fail(r, text);
    };
    emit transferChecksums(unknown, unknown);

    const SafetyParameters::All old = currentSettings();
    const SafetyParameters::All updated = proposedSettings();
    // When all three lists are empty, the write phase is skipped and the read-back runs directly.
    const auto list0 = SetupUtils::changedSafetyParameters(ManualSection::Section0, old, updated);
    const auto list1 = SetupUtils::changedSafetyParameters(ManualSection::Section1, old, updated);
    const auto objects = SetupUtils::createDeviceSettingsObjects(m_dataMap, old, updated);

    if (!list0.empty() || !list1.empty() || !objects.empty()) {
        // Each attempt clears the error and the text, so only the last attempt's failure is
        // reported.
        const auto attemptStarted = [&] {
            emit readBackProgress(0.0f);
            tavoError = {};
            failureText.clear();
        };
        // The safety master still holds the device's refusal of a failed write here.
        const auto attemptFailed = [&](const SectionWrite::Failure& f) {
            using Stage = SectionWrite::Stage;
            switch (f.stage) {
            case Stage::WriteSection0:
            case Stage::WriteSection1:
                // The code is taken right after the failed write, while the master still holds it.
                safetyError = m_safetyMaster->lastErrorCode();
                failureText = QStringLiteral("Writing safety parameter %1 failed.").arg(f.address);
                break;
            case Stage::Verify:
                failureText = QStringLiteral("Verifying safety parameter %1 failed.").arg(f.address);
                break;
            case Stage::ReadBackDiffers:
                fallback = TransferResult::ReadBackError;
                failureText = QStringLiteral("Safety parameter %1 reads back a different value.").arg(f.address);
                break;
            case Stage::CallerWork: // the objects and the save name their own failure
            case Stage::None:
                break;
            }
        };
        // The phase gets its waits, reconnection, progress and attempt hooks from this worker, so
        // sleep and waitForConnection apply to it too.
        SectionWrite phase(*m_safetyMaster, list0, list1,
                           {[this](std::chrono::milliseconds d) { sleep(d); }, [this] { return waitForConnection(); },
                            [this](float percent) { emit transferProgress(percent); }, attemptStarted, attemptFailed});
        phase.setAttemptLimit(RetryLimit);
        phase.setSafetyTries(SafetyTries);
        // The device objects are written whatever the one before gave; "Save parameter" only
        // when all of them were taken.
        phase.setExtraSteps(objects.size());
        // step is called once per object, matching the extra steps set above. The save runs only
        // when no object failed.
        phase.setCallerWork([&](const std::function<void()>& step) {
            for (const auto& object : objects) {
                if (Result r = m_tavoService->write({object}); !r.ok())
                    failObject(r, QStringLiteral("Writing device object %1 failed.").arg(object->id()));
                step();
            }
            if (failure.ok()) {
                if (Result r = m_tavoService->execute(SaveParameterFunction); !r.ok())
                    failObject(r, QStringLiteral("The device did not save the parameters."));
            }
            // The objects' failure is handed to the phase and `failure` is reset, so the next
            // attempt can record its own failure.
            const Result objectsFailure = failure;
            failure = Result::success();
            return objectsFailure;
        });
        // The phase result replaces whatever the callbacks left in failure.
        failure = phase.run().result;
    }

    if (failure.ok()) {
        emit transferProgress(100.0f);
        // Each read-back attempt resets the progress and the checksum display before reading
        // again.
        for (int attempt = 1;; ++attempt) {
            emit readBackProgress(0.0f);
            emit transferChecksums(unknown, unknown);
            SafetyParameters::All readBack;
            const Result r = SetupUtils::readAllSafety(m_safetyMaster.get(), readBack, false,
                                                       [this](float percent) { emit readBackProgress(percent); });
            if (r.ok()) {
                SetupUtils::copyChangedSettings(old, updated, readBack);
                // As the device computes it: ranges it does not have count as zero bytes.
                const uint32_t expected = SetupUtils::safetyParameterChecksum(readBack, m_deviceType.load());
                const QString written = SetupUtils::checksumText(expected);
                emit transferChecksums(written, unknown);
                const auto checksum = Vexa::NetworkObject::Create(ChecksumObject, m_dataMap);
                // An invalid checksum object counts as a final failure and takes the not-verified
                // branch.
                const Result read = checksum->isValid() ? m_tavoService->read({checksum}) : manualFinalFailure();
                if (read.ok()) {
                    // An answer of another size counts as 0, so it differs from any nonzero
                    // expected checksum.
                    const uint32_t value = checksum->size() == 4 ? checksum->to<uint32_t>() : 0;
                    emit transferChecksums(written, SetupUtils::checksumText(value));
                    if (value != expected) {
                        // The device does not hold what was written.
                        fallback = TransferResult::ReadBackError;
                        fail(manualFinalFailure(),
                             QStringLiteral("The device's checksum differs from the one of the settings written."));
                    }
                } else {
                    // Without the device's own checksum nobody can compare: say so.
                    emit transferChecksums(written, QStringLiteral("not verified"));
                    fail(read, QStringLiteral("The device checksum could not be read: the settings are not verified."));
                }
                emit readBackProgress(100.0f);
                break;
            }
            // The read-back stops on a final failure, at the retry limit, or when the connection
            // does not return.
            if (r.noRetry || attempt >= RetryLimit || !waitForConnection()) {
                fail(r, QStringLiteral("Reading the settings back failed."));
                emit readBackProgress(100.0f);
                break;
            }
        }
    }

    // A failure the safety codes cannot name is still a failure, never a success.
    TransferResult result = fallback;
    // ReadBackError is kept as it is; every other outcome is mapped from the failure and the two
    // error codes.
    if (fallback != TransferResult::ReadBackError)
        result = SetupUtils::transferResultOf(failure, tavoError, safetyError);
    if (result != TransferResult::Success)
        emit transferFailed(failureText);
    // This is emitted every time, Success included.
    emit transferError(result);
}

void ManualSetupWorker::shutdown()
{
    // The timer is stopped before the services it polls are released.
    stopLiveIntensity();
    m_tavoService.reset();
    m_dataMap.reset();
    m_safetyMaster.reset();
    emit hasShutdown();
}
