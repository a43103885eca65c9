/*
 * Runs the device side of the automatic setup. prepare reads the FFDT and the device clock. Each
 * step then runs beforeTask, duringTask and afterTask, and each of these ends with a finished
 * signal that carries an ErrorCode for the handler. Device operations go through underRetryRule,
 * which repeats a failed operation after waiting for the connection, until RetryLimit attempts or
 * a noRetry result. Settings are held in two copies: m_currentSettings mirrors the device, and
 * m_proposedSettings holds what should be written; changeFfdt and transferSettings write the
 * difference and then update the current copy. A storage question posted to the GUI thread blocks
 * the worker until it is answered, declined, closed or timed out.
 */
#include "setup/auto/auto_setup_worker.h"

#include "setup/autolearn_reader.h"
#include "setup/section_write.h"
#include "setup/setup_utils.h"
#include "shell/framework/task_enum.h"

#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/safety_master.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTimerEvent>

#include <thread>

namespace {

// These are passed to NetworkObject::Create with the data map, and every use below checks isValid
// before reading or writing.
constexpr uint16_t kTemperature = 2057;
constexpr uint16_t kDeviceTime = 2640;
constexpr uint16_t kDeviceTimeMinimum = 2646;
constexpr uint16_t kChecksum = 3213;
constexpr uint16_t kControlWord = 2062;
// ORed into the control word after the checksums match; every other bit comes from a fresh read.
constexpr uint16_t kSetupDoneBit = 2;

// Only these two steps change the FFDT, start a recording and poll the temperature; every other
// task goes to the other branches of the step methods.
bool isMeasurementTask(uint32_t task)
{
    return task == TaskEnum::AUTO_FLAME_MEASUREMENT || task == TaskEnum::AUTO_BACKLIGHT_MEASUREMENT;
}

// Builds the FFDT parameter of one range and section through a scratch data map. Section 0 and
// section 1 each get their own id, and changeFfdt writes both.
SafetyParameter ffdtParameter(uint16_t range, SafetyDataMap::Section section)
{
    SafetyDataMap map;
    map.setRange(static_cast<FlameMonitor::Range>(range));
    map.setSection(section);
    return SafetyParameter(map.id(SafetyParamId::FFDT));
}

// A read-back difference: final, the rule does not repeat it.
Result readBackDifference()
{
    Result r = Result::failure();
    r.noRetry = true;
    return r;
}

} // namespace

// The service and the data map are taken from the master once. Without a master both stay empty,
// and prepare then reports failure.
AutoSetupWorker::AutoSetupWorker(std::shared_ptr<AutoLearn::Algorithm::Suggestion> evaluationResult,
                                 std::shared_ptr<AutoLearn::Reader> reader, std::shared_ptr<SafetyMaster> safetyMaster)
    : m_evaluationResult(std::move(evaluationResult))
    , m_reader(std::move(reader))
    , m_safetyMaster(std::move(safetyMaster))
{
    if (m_safetyMaster) {
        m_tavoService = m_safetyMaster->tavoService();
        m_dataMap = m_safetyMaster->dataMap();
    }
}

AutoSetupWorker::~AutoSetupWorker() = default;

void AutoSetupWorker::setTiming(Timing timing) { m_timing = std::move(timing); }

// Tests install Timing::sleep to run on a fake clock; without it the thread really sleeps.
void AutoSetupWorker::sleep(std::chrono::milliseconds duration) const
{
    if (m_timing.sleep)
        m_timing.sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

// The first attempt runs at once. A failure without noRetry is repeated only after
// waitForConnection succeeds, so with a limit of 3, for example, an operation runs at most three
// times. A lost connection ends the loop early and returns the last failure.
template <typename Operation>
Result AutoSetupWorker::underRetryRule(const char* what, Operation operation)
{
    for (int attempt = 1;; ++attempt) {
        Result result = operation();
        if (result.ok() || result.noRetry)
            return result;
        if (attempt >= RetryLimit) {
            qDebug() << "AutoSetupWorker::underRetryRule():" << what << "gave up after" << attempt << "attempts";
            return result;
        }
        if (!waitForConnection()) {
            qDebug() << "AutoSetupWorker::underRetryRule():" << what << "gave up: no connection";
            return result;
        }
    }
}

// Polls the master every ConnectionPoll up to ConnectionWaitLimit, sleeping through this worker's
// timing.
bool AutoSetupWorker::waitForConnection()
{
    return SetupUtils::waitForConnection(m_safetyMaster, [this](std::chrono::milliseconds d) { sleep(d); },
                                         {ConnectionPoll, ConnectionWaitLimit}, "AutoSetupWorker::waitForConnection():");
}

// beginProgress and endProgress wrap long device work, and the screen sees progress set to 0 at
// both ends.
void AutoSetupWorker::beginProgress()
{
    setBusy(true);
    emit workProgress(0);
    emit hasWorkProgressChanged(true);
}

void AutoSetupWorker::endProgress()
{
    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    setBusy(false);
}

// Resets the read state before anything else, so the settings must be read again and the reader's
// data starts empty; loadedParts = 0 marks nothing as loaded.
void AutoSetupWorker::prepare()
{
    setBusy(true);
    m_paramsRead = false;
    if (m_reader)
        m_reader->resetData();
    m_currentSettings.loadedParts = 0;

    bool success = false;
    if (m_safetyMaster && m_tavoService) {
        const uint16_t range = m_activeRange.load();
        (void)m_safetyMaster->init(safecom_id_t{0, m_safetyTag.load()});
        SafetyParameter ffdt = ffdtParameter(range, SafetyDataMap::Section::Section1);
        const Result result = underRetryRule("prepare", [&] {
            if (Result r = m_safetyMaster->read(ffdt); !r.ok())
                return r;
            // A value that fails to convert reads as 0. Both copies get the same FFDT, so
            // changeFfdt writes nothing until the proposal is changed.
            const uint16_t value = ffdt.to<uint16_t>().value_or(0);
            m_currentSettings.ranges[range].ffdt = value;
            m_proposedSettings.ranges[range].ffdt = value;
            if (m_reader) {
                // The counts of stored sets are fetched inside the retried block, so every retry
                // refreshes them too.
                const auto info = m_reader->getDataSetInfo(range);
                m_dataSetInfo = {info.flameCount, info.backlightCount, info.hasBasisFlame, info.hasBasisBacklight};
            }
            const auto time = Vexa::NetworkObject::Create(kDeviceTime, m_dataMap);
            const auto minimum = Vexa::NetworkObject::Create(kDeviceTimeMinimum, m_dataMap);
            // A data map without these objects ends at once, because readBackDifference is marked
            // noRetry.
            if (!time->isValid() || !minimum->isValid())
                return readBackDifference();
            Result read = m_tavoService->read(Vexa::NetworkObjectList({time, minimum}));
            if (read.ok()) {
                // Stores host time minus device time together with the device minimum. For
                // example, host 1000000 s and device 400 s give 999600.
                const int64_t now = m_timing.nowSeconds ? m_timing.nowSeconds()
                                                        : std::chrono::duration_cast<std::chrono::seconds>(
                                                              std::chrono::system_clock::now().time_since_epoch())
                                                              .count();
                m_deviceClock = DeviceClock{now - time->to<uint32_t>(), minimum->to<uint32_t>()};
            }
            return read;
        });
        success = result.ok();
    }
    emit preparationFinished(success);
    setBusy(false);
}

// Reads only once: m_paramsRead makes later calls return at once until prepare or
// RETURN_TO_AUTO_RESULT clears it.
void AutoSetupWorker::readAllParams()
{
    if (m_paramsRead)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    const Result result = SetupUtils::readAllSafety(m_safetyMaster.get(), m_currentSettings, true, [&](float p) {
        emit workProgress(static_cast<int>(p));
        // No estimate before the first progress: it would divide by zero.
        if (p > 0.0f)
            emit readParamsETA(static_cast<int>(static_cast<float>(elapsed.elapsed()) * (100.0f - p) / p));
    });
    if (result.ok()) {
        m_paramsRead = true;
        qDebug() << "AutoSetupWorker::readAllParams(): read all succeeded after" << elapsed.elapsed();
    }
    // The proposal is replaced by what was read, whether or not the read succeeded.
    m_proposedSettings = m_currentSettings;
    emit readParamsETA(0);
    emit readParamsFinished(result.ok());
}

// Writes the proposed FFDT of the active range only when it differs from the device copy; when
// they are equal it returns NoError without any device access.
AutoSetupWorker::ErrorCode AutoSetupWorker::changeFfdt()
{
    const uint16_t range = m_activeRange.load();
    const uint16_t ffdt = m_proposedSettings.ranges[range].ffdt;
    if (ffdt == m_currentSettings.ranges[range].ffdt)
        return NoError;
    // Little-endian: 500 (0x01F4) becomes {0xF4, 0x01}.
    const std::vector<uint8_t> bytes{static_cast<uint8_t>(ffdt), static_cast<uint8_t>(ffdt >> 8)};
    const SafetyParameter section0(ffdtParameter(range, SafetyDataMap::Section::Section0).id(), bytes);
    const SafetyParameter section1(ffdtParameter(range, SafetyDataMap::Section::Section1).id(), bytes);
    const Result result = underRetryRule("FFDT change", [&] {
        if (Result r = m_safetyMaster->writeWithRetry(SafetyTries, {section0}); !r.ok())
            return r;
        // Both sections are in one retried block, so a failure in section 1 repeats the write of
        // section 0 as well.
        sleep(SectionPause);
        return m_safetyMaster->writeWithRetry(SafetyTries, {section1});
    });
    // Cleared on every outcome, before the result is checked.
    SetupUtils::clearSafetyMasterCallbacks(m_safetyMaster);
    if (!result.ok())
        return ChangeFfdtFailed;
    // Updated only after both sections succeed, so after a failure the next changeFfdt still sees
    // a difference and writes again.
    m_currentSettings.ranges[range].ffdt = ffdt;
    return NoError;
}

// Measurement steps write the FFDT and start the recording. The result step writes the FFDT, loads
// stored data, reads the settings and evaluates. Returning to the result only rereads the
// settings.
void AutoSetupWorker::beforeTask()
{
    const uint32_t task = m_task.load();
    ErrorCode code = NoError;
    if (isMeasurementTask(task) && m_reader && m_safetyMaster) {
        beginProgress();
        // A measurement must run with the FFDT the user chose: none starts when it could not
        // be written.
        code = changeFfdt();
        if (code == NoError) {
            // The reader's progress reaches the screen only while the start runs, and
            // clearProgress removes the callback afterwards.
            m_reader->setProgress([this](int percent) { emit workProgress(percent); });
            const Result started = underRetryRule("start measurement", [&] {
                if (Result r = m_reader->startMeasurement(); !r.ok())
                    return r;
                // A temperature reading is part of a successful start, so if it fails the whole
                // start is repeated, including startMeasurement.
                return readTemperature();
            });
            m_reader->clearProgress();
            if (!started.ok())
                code = StartMeasurementFailed;
        }
        endProgress();
    } else if (task == TaskEnum::APPROVE_AUTO_RESULT && m_evaluationResult && m_reader && m_safetyMaster) {
        setBusy(true);
        // An FFDT chosen for a setup without a new measurement (stored measurements only) is
        // written here, before the settings are read for the result: the reading would
        // otherwise put the device's old FFDT back in its place.
        if (changeFfdt() != NoError) {
            code = ChangeFfdtFailed;
        } else if (!loadSelectedMeasurements().ok()) {
            code = ReadStoredDataFailed;
        } else {
            emit workProgress(0);
            emit hasWorkProgressChanged(true);
            readAllParams();
            // readAllParams reports only through m_paramsRead, so a failed read leaves the
            // evaluation unrun.
            if (!m_paramsRead) {
                code = ReadParamsFailed;
            } else {
                qDebug() << "AutoSetupWorker::beforeTask(): process auto learn data";
                // Fills the shared Suggestion, which the handler reads after autoLearnFinished.
                const auto error = AutoLearn::Algorithm::process(*m_evaluationResult, *m_reader->data(), m_deviceType.load());
                emit autoLearnFinished(error);
            }
            emit hasWorkProgressChanged(false);
            emit workProgress(0);
        }
        setBusy(false);
    } else if (task == TaskEnum::RETURN_TO_AUTO_RESULT && m_safetyMaster) {
        beginProgress();
        // Forces a full reread, because after an earlier successful read readAllParams would
        // return at once.
        m_paramsRead = false;
        m_currentSettings.loadedParts = 0;
        readAllParams();
        endProgress();
    }
    emit beforeTaskFinished(code);
}

// Measurement steps read the settings and then poll the temperature on a timer until afterTask or
// a cancel stops it. FINISH_SETUP transfers the settings.
void AutoSetupWorker::duringTask()
{
    const uint32_t task = m_task.load();
    ErrorCode code = NoError;
    if (isMeasurementTask(task) && m_safetyMaster) {
        readAllParams();
        if (!m_paramsRead)
            code = ReadParamsFailed;
        // Any old poll is stopped and the maximum reset, so the maximum kept belongs to this
        // measurement alone.
        stopTemperaturePoll();
        m_maxTemperature = -std::numeric_limits<float>::infinity();
        // VeryCoarseTimer lets Qt deliver the poll with whole-second accuracy.
        m_timerId.store(startTimer(TemperaturePollMs, Qt::VeryCoarseTimer));
        (void)readTemperature();
    } else if (task == TaskEnum::FINISH_SETUP && m_safetyMaster && m_reader) {
        code = transferSettings();
    }
    emit duringTaskFinished(code);
}

// Works in this order: announce the expected checksum, write the changed parameters of both
// sections, send the learn data, pause, compare the device checksum, then set the setup-done bit.
// A failure at any stage returns its own code at once.
AutoSetupWorker::ErrorCode AutoSetupWorker::transferSettings()
{
    const QString unknown = SetupUtils::checksumText(std::nullopt);
    // As the device computes it: the ranges its type does not have count as zero bytes.
    const QString written =
        SetupUtils::checksumText(SetupUtils::safetyParameterChecksum(m_proposedSettings, m_deviceType.load()));
    emit transferResult(written, unknown);

    using Section = SafetyDataMap::Section;
    const auto list0 = SetupUtils::changedSafetyParameters(Section::Section0, m_currentSettings, m_proposedSettings);
    const auto list1 = SetupUtils::changedSafetyParameters(Section::Section1, m_currentSettings, m_proposedSettings);

    // Every exit goes through finish, so the progress ends at 100 and the callbacks are cleared
    // even on failure.
    const auto finish = [this](ErrorCode code) {
        SetupUtils::clearSafetyMasterCallbacks(m_safetyMaster);
        emit transferProgress(100.0f);
        return code;
    };

    // With nothing changed the writing is skipped, and the learn data is still sent.
    if (!list0.empty() || !list1.empty()) {
        SectionWrite phase(*m_safetyMaster, list0, list1,
                           {[this](std::chrono::milliseconds d) { sleep(d); }, [this] { return waitForConnection(); },
                            [this](float percent) { emit transferProgress(percent); }, {}, {}});
        // The learn data counts as one more step of the transfer.
        phase.setExtraSteps(1);
        phase.setAttemptLimit(RetryLimit);
        phase.setSafetyTries(SafetyTries);
        const Result result = phase.run().result;
        if (!result.ok())
            return finish(WriteParamsFailed);
        // The current copy follows only after a successful write, so a repeated transfer writes
        // the same differences again.
        m_currentSettings = m_proposedSettings;
    }

    const uint16_t range = m_activeRange.load();
    if (!underRetryRule("send learn data", [&] { return m_reader->sendLearnData(range); }).ok())
        return finish(StoreAutoLearnDataFailed);

    sleep(ChecksumPause);

    const auto checksum = Vexa::NetworkObject::Create(kChecksum, m_dataMap);
    Result checksumRead = checksum->isValid() ? underRetryRule("read checksum", [&] { return m_tavoService->read({checksum}); })
                                              : Result::failure();
    if (!checksumRead.ok()) {
        // Without the device's checksum the settings are not verified: say so, and leave the
        // setup unconfirmed.
        qDebug() << "AutoSetupWorker::transferSettings(): the device checksum could not be read";
        return finish(ValidateParamsFailed);
    }
    // The comparison is between the two texts, and checksumText makes both of them.
    const QString readBack = SetupUtils::checksumText(checksum->to<uint32_t>());
    emit transferResult(written, readBack);
    if (readBack != written)
        return finish(ValidateParamsFailed);

    const auto control = Vexa::NetworkObject::Create(kControlWord, m_dataMap);
    const Result confirmed = underRetryRule("set control word", [&] {
        if (!control->isValid())
            return readBackDifference();
        if (Result r = m_tavoService->read({control}); !r.ok())
            return r;
        // Read-modify-write that adds only kSetupDoneBit: for example, 0x0010 becomes 0x0012.
        const auto value = static_cast<uint16_t>(control->to<uint16_t>() | kSetupDoneBit);
        // An object that is not two bytes wide, or that refuses the data, ends without a retry.
        if (control->size() != 2 || !control->setData({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}))
            return readBackDifference();
        return m_tavoService->write({control});
    });
    if (!confirmed.ok())
        return finish(SetControlWordFailed);
    qDebug() << "AutoSetupWorker::transferSettings(): transmitted successfully";
    return finish(NoError);
}

void AutoSetupWorker::afterTask()
{
    const uint32_t task = m_task.load();
    ErrorCode code = NoError;
    if (isMeasurementTask(task)) {
        // The poll stops before the read, so the temperature kept with the data set is final.
        stopTemperaturePoll();
        if (m_reader)
            code = receiveMeasurement(task == TaskEnum::AUTO_FLAME_MEASUREMENT ? AutoLearn::Flame : AutoLearn::Backlight);
    }
    emit afterTaskFinished(code);
}

// Blocks this thread until the GUI settles the promise. answered is false only when the wait
// throws with a message other than kUserCanceled.
AutoSetupWorker::SlotAnswer AutoSetupWorker::askStorageSlot(AutoLearn::MeasurementType type)
{
    Question<size_t> question;
    {
        std::lock_guard lock(m_questionMutex);
        // Once closed, no question is posted, and this counts as answered, so receiveMeasurement
        // goes on without storing.
        if (m_questionsClosed) {
            qDebug() << "AutoSetupWorker::askStorageSlot(): nobody is left to answer; no slot";
            return {std::nullopt, true};
        }
        // Recorded under the mutex, so that closeStorageQuestions can cancel it from another
        // thread.
        m_openQuestion = question.ref();
    }
    emit storageSlotRequested(question.ref(), type);
    SlotAnswer result;
    try {
        const size_t answer = question.wait(m_storageQuestionLimit);
        // Any index from StorageSlotCount upwards counts as a decline.
        if (answer < StorageSlotCount) {
            result = {answer, true};
        } else {
            qDebug() << "AutoSetupWorker::askStorageSlot(): the user chose no slot";
            result = {std::nullopt, true};
        }
    } catch (const std::runtime_error& e) {
        qDebug() << "AutoSetupWorker::askStorageSlot(): no slot chosen:" << e.what();
        result = {std::nullopt, std::string(e.what()) == kUserCanceled};
    }
    std::lock_guard lock(m_questionMutex);
    // Cleared under the mutex, so a later close does not cancel a question that has already ended.
    m_openQuestion = PromiseRef<size_t>();
    return result;
}

void AutoSetupWorker::closeStorageQuestions()
{
    std::lock_guard lock(m_questionMutex);
    m_questionsClosed = true;
    m_openQuestion.cancel();
}

// Reads the measurement, keeps the highest temperature seen and reports the device's status flags.
// A valid set then goes to a free slot or to the slot the user picks.
AutoSetupWorker::ErrorCode AutoSetupWorker::receiveMeasurement(AutoLearn::MeasurementType type)
{
    beginProgress();
    m_reader->setProgress([this](int percent) { emit workProgress(percent); });
    const Result read = underRetryRule("read measurement", [&] {
        Result r = m_reader->readMeasurement(type);
        if (!r.ok() && m_reader->statusFlags() != 0)
            r.noRetry = true; // the device reported why: repeating reads the same
        return r;
    });
    AutoLearn::DataSet& set = m_reader->data()->dataSet(type);
    // With no successful poll the maximum is minus infinity, and the device's own value stays.
    set.temperature = std::max(set.temperature, m_maxTemperature);
    m_reader->clearProgress();
    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    emit intensityCalculationStatus(m_reader->statusFlags());

    // A valid set is still stored even when the read reported a failure.
    ErrorCode code = read.ok() ? NoError : ReadMeasurementFailed;
    if (set.valid) {
        std::optional<uint32_t> slot = m_reader->findFreeSlot(type == AutoLearn::Backlight);
        if (!slot) {
            const SlotAnswer answer = askStorageSlot(type);
            if (answer.slot)
                slot = static_cast<uint32_t>(*answer.slot) + (type == AutoLearn::Backlight ? BacklightSlotFirst : 0);
            else if (!answer.answered) {
                // No answer within a test's bound: the setup does not go on past the question.
                setBusy(false);
                // Returns before the store, so busy is cleared here; endProgress is never reached
                // on this path.
                return NoStorageSlot;
            }
        }
        // A user who stores the measurement nowhere goes on with it: it is evaluated and sent
        // as learn data, only not kept among the stored measurements.
        if (slot) {
            const uint32_t position = *slot;
            if (!underRetryRule("store measurement", [&] { return m_reader->storeDataSet(position); }).ok())
                code = StoreMeasurementFailed;
        }
    }
    setBusy(false);
    return code;
}

// Fetches intensities only for sets that are valid, come from storage and are not loaded yet, and
// the first failure ends the loop.
Result AutoSetupWorker::loadSelectedMeasurements()
{
    Result result = Result::success();
    for (const int type : {int{AutoLearn::Flame}, int{AutoLearn::Backlight}}) {
        const AutoLearn::DataSet set = m_reader->data()->dataSet(type);
        if (!set.valid || !set.storagePosition || set.intensitiesLoaded)
            continue;
        const uint32_t position = *set.storagePosition;
        const uint32_t kind = set.storageKind;
        result = underRetryRule("load stored measurement", [&] { return m_reader->historyReceive(position, kind); });
        if (!result.ok())
            return result;
    }
    return result;
}

// Raises m_maxTemperature only on a successful read, and returns the read's result.
Result AutoSetupWorker::readTemperature()
{
    if (!m_tavoService)
        return Result::failure();
    const auto object = Vexa::NetworkObject::Create(kTemperature, m_dataMap);
    if (!object->isValid())
        return Result::failure();
    Result result = m_tavoService->read({object});
    if (result.ok())
        m_maxTemperature = std::max(m_maxTemperature, object->to<float>());
    return result;
}

void AutoSetupWorker::cancelTask()
{
    if (isMeasurementTask(m_task.load()))
        stopTemperaturePoll();
    emit taskCanceled();
}

// exchange(-1) makes a second call find -1 and kill nothing.
void AutoSetupWorker::stopTemperaturePoll()
{
    const int id = m_timerId.exchange(-1);
    if (id != -1)
        killTimer(id);
}

// Events from other or stopped timers are ignored.
void AutoSetupWorker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId.load())
        (void)readTemperature();
}

// Drops the poll and the device handles before signalling; steps that check the master skip their
// device work afterwards.
void AutoSetupWorker::shutdown()
{
    stopTemperaturePoll();
    m_tavoService.reset();
    m_dataMap.reset();
    m_safetyMaster.reset();
    emit hasShutdown();
}
