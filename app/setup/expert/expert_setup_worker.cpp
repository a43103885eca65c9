/*
 * Runs the device side of the expert setup. readSettings repeats readPass up to RetryLimit times,
 * waiting for the connection between passes, and turns the progress of each part into one
 * percentage through readProgress. writeSettings sends the parameters that differ between current
 * and edited in both sections through SectionWrite. It then repeats readBackPass, which rereads
 * the whole record and compares the device's checksum with one computed from that record with the
 * edits laid over it. Both paths of writeSettings end with transferFinished, so the handler learns
 * the job ended even when there is no master.
 */
#include "setup/expert/expert_setup_worker.h"

#include "setup/section_write.h"
#include "setup/setup_utils.h"

#include "objects/data_map.h"
#include "objects/device_type.h"
#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/safety_master.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include <QDebug>

#include <thread>

namespace {

// Object number of the device's checksum over all parameters, created and read in readBackPass.
constexpr uint16_t kAllParametersCrc = 3213;

// A failure that repeating cannot mend (a read-back value that differs from the one written,
// a device without the checksum object): final, never repeated.
Result finalFailure()
{
    Result r = Result::failure();
    // The read-back loop in writeSettings stops on noRetry, so such a failure ends the job after a
    // single pass.
    r.noRetry = true;
    return r;
}

} // namespace

ExpertSetupWorker::ExpertSetupWorker(std::shared_ptr<SafetyMaster> master, uint64_t deviceType, Timing timing)
    : GenericWorker(timing.settlePause)
    , m_master(std::move(master))
    , m_deviceType(deviceType)
    , m_timing(std::move(timing))
{
}

float ExpertSetupWorker::readProgress(int rangeCount, int part, float fraction)
{
    // Example with two ranges: parts = 9, so each range counts 400/9 ≈ 44.4 % and part 1 at
    // fraction 0.5 gives 66.7 %. Part 2 is the range-independent one, with span 100/9 ≈ 11.1 %,
    // and reaches 100 % at fraction 1.
    const float parts = 4.0f * static_cast<float>(rangeCount) + 1.0f;
    const float rangeShare = 400.0f / parts;
    const float span = part < rangeCount ? rangeShare : 100.0f / parts;
    return rangeShare * static_cast<float>(part) + span * fraction;
}

void ExpertSetupWorker::sleep(std::chrono::milliseconds duration) const
{
    // Tests set m_timing.sleep; when it is set, it replaces the real wait.
    if (m_timing.sleep)
        m_timing.sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

bool ExpertSetupWorker::waitForConnection()
{
    return SetupUtils::waitForConnection(m_master, [this](std::chrono::milliseconds d) { sleep(d); },
                                         {ConnectionPoll, ConnectionWaitLimit}, "ExpertSetupWorker::waitForConnection():");
}

Result ExpertSetupWorker::readPass(SafetyParameters::All& settings, const std::function<void(int)>& progress)
{
    const FlameMonitor::DeviceType type(m_deviceType);
    const int rangeCount = type.numberOfRanges();
    int part = 0;
    // part is captured by reference, so the callback handed to the master reports within whichever
    // part is current. report(0.0f) after each range moves the bar to the start of the next part.
    const auto report = [&](float fraction) { progress(static_cast<int>(readProgress(rangeCount, part, fraction))); };
    m_master->onProgress(report);
    report(0.0f);
    // Ranges the device type lacks keep whatever settings already holds for them.
    for (const FlameMonitor::Range range : type.availableRanges()) {
        const auto index = static_cast<size_t>(range);
        if (Result r = SetupUtils::readRangeSettings(m_master.get(), range, settings.ranges[index]); !r.ok())
            return r;
        ++part;
        report(0.0f);
    }
    // The range-independent settings are part rangeCount, the last and smallest share of the bar.
    return SetupUtils::readRangeIndependentSettings(m_master.get(), settings);
}

Result ExpertSetupWorker::readSettings(SafetyParameters::All& settings, const std::function<void(int)>& progress)
{
    if (!m_master)
        return Result::failure();
    Result result = Result::failure();
    // Each pass reads from the start again. The loop ends on success, after RetryLimit passes, or
    // when the connection does not come back within ConnectionWaitLimit; the last pass's result is
    // returned.
    for (int pass = 1; pass <= RetryLimit; ++pass) {
        result = readPass(settings, progress);
        if (result.ok() || pass == RetryLimit || !waitForConnection())
            break;
    }
    SetupUtils::clearSafetyMasterCallbacks(m_master);
    if (!result.ok())
        qDebug() << "ExpertSetupWorker::readSettings(): the settings could not be read";
    return result;
}

Result ExpertSetupWorker::readBackPass(const SafetyParameters::All& current, const SafetyParameters::All& edited,
                                       bool& checksumsDiffer)
{
    // Both checksum texts show the unknown value at the start of every pass, so a repeated pass
    // never shows the figures of the pass before.
    const QString unknown = SetupUtils::checksumText(std::nullopt);
    emit readBackProgress(0.0f);
    emit transferCheckSums(unknown, unknown);

    SafetyParameters::All record;
    if (Result r = SetupUtils::readAllSafety(m_master.get(), record, false,
                                             [this](float percent) { emit readBackProgress(percent); });
        !r.ok())
        return r;
    // The edits are laid over the record just read, and the expected checksum is computed from
    // that combination for this device type.
    SetupUtils::copyChangedSettings(current, edited, record);
    const uint32_t expected = SetupUtils::safetyParameterChecksum(record, m_deviceType);
    const QString written = SetupUtils::checksumText(expected);
    emit transferCheckSums(written, unknown);

    const auto client = m_master->tavoClient();
    const auto crc = Vexa::NetworkObject::Create(kAllParametersCrc, m_master->dataMap());
    // Without a client or a valid checksum object nothing can be compared, so this is a final
    // failure that is not repeated.
    if (!client || !crc->isValid())
        return finalFailure();
    if (Result r = client->read({crc}); !r.ok())
        return r;
    // A reply of any size other than four bytes counts as 0 and is compared as such.
    const auto value = crc->size() == sizeof(uint32_t) ? crc->to<uint32_t>() : 0u;
    emit transferCheckSums(written, SetupUtils::checksumText(value));
    if (value != expected) {
        // The device does not hold what was written: reading it again would not change that.
        qDebug() << "ExpertSetupWorker::writeSettings(): the device's checksum" << SetupUtils::checksumText(value)
                 << "differs from the written one" << written;
        // writeSettings passes its mismatch flag here, so setting it makes the outcome
        // ReadBackError.
        checksumsDiffer = true;
        return finalFailure();
    }
    return Result::success();
}

Result ExpertSetupWorker::writeSettings(const SafetyParameters::All& current, const SafetyParameters::All& edited)
{
    // Even without a master, the handler still receives transferFinished.
    if (!m_master) {
        emit transferFinished(TransferResult::GenericError);
        return Result::failure();
    }
    const QString unknown = SetupUtils::checksumText(std::nullopt);
    emit transferCheckSums(unknown, unknown);

    using Section = SafetyDataMap::Section;
    const auto listA = SetupUtils::changedSafetyParameters(Section::Section0, current, edited);
    const auto listB = SetupUtils::changedSafetyParameters(Section::Section1, current, edited);

    Result result = Result::success();
    bool mismatch = false;
    // Starts at 255 and changes only through a SectionWrite failure or a failed read-back that is
    // not a mismatch. transferResultOf receives whichever value was set last.
    int lastErrorCode = 255;
    // When nothing changed, no write runs, but the record is still read back and its checksum
    // compared.
    if (!listA.empty() || !listB.empty()) {
        // The callbacks give SectionWrite the worker's sleep, its connection wait and its progress
        // signals. A failure stores the master's error code.
        SectionWrite phase(*m_master, listA, listB,
                           {[this](std::chrono::milliseconds d) { sleep(d); }, [this] { return waitForConnection(); },
                            [this](float percent) { emit transferProgress(percent); },
                            [this] { emit readBackProgress(0.0f); },
                            [&](const SectionWrite::Failure&) { lastErrorCode = m_master->lastErrorCode(); }});
        phase.setAttemptLimit(RetryLimit);
        phase.setSafetyTries(SafetyTries);
        const auto outcome = phase.run();
        result = outcome.result;
        // Set when a written value was read back differently.
        mismatch = outcome.mismatch;
    }

    if (result.ok()) {
        emit transferProgress(100.0f);
        for (int pass = 1;; ++pass) {
            result = readBackPass(current, edited, mismatch);
            // Repeated only for failures that may mend. noRetry, meaning no checksum object or a
            // differing checksum, stops the loop at once.
            if (result.ok() || result.noRetry || pass >= RetryLimit || !waitForConnection())
                break;
        }
        emit readBackProgress(100.0f);
        // A checksum mismatch needs no device error code; any other read-back failure takes the
        // master's code.
        if (!result.ok() && !mismatch)
            lastErrorCode = m_master->lastErrorCode();
    }
    SetupUtils::clearSafetyMasterCallbacks(m_master);

    // A failure nothing else names still shows a text, never an empty one. A value or a
    // checksum that reads back differently is a read-back error.
    TransferResult outcome = TransferResult::GenericError;
    // A mismatch from either the section write or the read-back takes precedence over any error
    // code.
    if (mismatch)
        outcome = TransferResult::ReadBackError;
    else
        outcome = SetupUtils::transferResultOf(result, {}, lastErrorCode);
    emit transferFinished(outcome);
    return result;
}
