// The hub's live device state: the data-poll and watchdog workers' reports go into the
// LiveDeviceState member, whose getters the properties forward to; the notify signals follow
// what each report changed.

#include "session/hub/device_interaction_handler.h"

#include "data/live/data_poll_worker.h"

#include <QDebug>
#include <QTimer>

// Turns device reports into Qt property notifications. Each worker report is passed to the m_live
// state object, which returns a set of LiveChange flags, and emitLiveChanges sends one notify
// signal per flag. Polling is started and stopped on the data-poll worker, and a single-shot
// freshness timer marks the live values stale if no poll finishes in time. Each successful poll
// restarts that timer while polling is on. The property getters at the end only forward to m_live,
// so the values and their notify signals always come from the same state.
void DeviceInteractionHandler::emitLiveChanges(LiveChanges changes)
{
    // One signal goes out for each flag set in the change set, and each LiveChange enumerator has
    // its own case. A new enumerator added without a case here would update m_live, but its
    // property would never notify.
    changes.forEach([this](LiveChange change) {
        switch (change) {
        case LiveChange::DeviceState:
            emit deviceStateChanged();
            break;
        case LiveChange::OperatingTime:
            emit operatingTimeChanged();
            break;
        case LiveChange::DeviceTemperature:
            emit deviceTemperatureChanged();
            break;
        case LiveChange::RelaisSwitchCycles:
            emit relaisSwitchCyclesChanged();
            break;
        case LiveChange::DeviceHealth:
            emit deviceHealthChanged();
            break;
        case LiveChange::Messages:
            emit messagesChanged();
            break;
        case LiveChange::NeedsDeviceRepairConfirmation:
            emit needsDeviceRepairConfirmationChanged();
            break;
        case LiveChange::CurrentIntensity:
            emit currentIntensityChanged();
            break;
        case LiveChange::ActiveRange:
            emit activeRangeChanged();
            break;
        case LiveChange::SafetySettings:
            emit safetySettingsChanged();
            break;
        case LiveChange::Staleness:
            emit liveValuesStaleChanged();
            break;
        }
    });
}

void DeviceInteractionHandler::pollStatesStart()
{
    // When the workers take no jobs, nothing is queued and m_statesPolled and the freshness timer
    // are left as they were.
    if (!workersTakeJobs())
        return;
    // With a zero delay, the call is posted to the event loop of the worker's thread and runs
    // there on its next turn, not inside this call.
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::statePollStart);
    m_statesPolled = true;
    // The timer is armed right away, so a first poll that never finishes still marks the values
    // stale after m_liveFreshness.
    armLiveFreshness();
}

void DeviceInteractionHandler::pollStatesStop()
{
    if (!workersTakeJobs())
        return;
    QTimer::singleShot(0, m_dataPollWorker, &DataPollWorker::statePollStop);
    // Values that are not polled are not expected to change: no mark for that.
    m_statesPolled = false;
    // The timer is null if polling was stopped before it was ever armed, because it is created
    // lazily.
    if (m_liveFreshnessTimer)
        m_liveFreshnessTimer->stop();
}

// A poll that hangs (a link that stopped answering takes its retries' time before it fails)
// sends nothing; the timer marks the values in the meantime.
void DeviceInteractionHandler::armLiveFreshness()
{
    // The timer is created once, parented to the handler so Qt deletes it with the handler, and
    // connected a single time. Later calls only restart it.
    if (!m_liveFreshnessTimer) {
        m_liveFreshnessTimer = new QTimer(this);
        m_liveFreshnessTimer->setSingleShot(true);
        connect(m_liveFreshnessTimer, &QTimer::timeout, this,
                [this] { emitLiveChanges(m_live.setValuesStale(true)); });
    }
    // Starting an active QTimer restarts it. Say m_liveFreshness is 3000 and polls finish every
    // 1000 ms: each finish pushes the deadline out again, so the timeout only fires after 3000 ms
    // with no finished poll.
    m_liveFreshnessTimer->start(m_liveFreshness);
}

void DeviceInteractionHandler::statePollFinished(bool read)
{
    // A failed read marks the values stale and a successful one clears the mark. Only what m_live
    // reports as changed is emitted.
    emitLiveChanges(m_live.setValuesStale(!read));
    // After a failure the timer is not rearmed, since the values are already stale. After
    // pollStatesStop, m_statesPolled is false, so a late finish does not restart the timer.
    if (read && m_statesPolled)
        armLiveFreshness();
}

bool DeviceInteractionHandler::readDeviceSettings(int range)
{
    if (!workersTakeJobs())
        return false;
    // m_live checks the range against what it knows of the device. Only the Allowed case hands the
    // read to the worker, here as a direct call rather than a queued one.
    switch (m_live.checkDeviceSettingsRead(range)) {
    case LiveDeviceState::SettingsRead::Allowed:
        m_dataPollWorker->readSafetyParameters(static_cast<uint16_t>(range));
        return true;
    case LiveDeviceState::SettingsRead::InternalComError:
        return false;
    case LiveDeviceState::SettingsRead::NoSuchRange:
        qDebug() << "DeviceInteractionHandler::readDeviceSettings(): the device has no range" << range;
        return false;
    }
    // This is reached only if the result is none of the three values handled above.
    return false;
}

// ---- Worker reports ----

void DeviceInteractionHandler::deviceStateHasChanged(int deviceState, int flameState, int operatingMode)
{
    // Which properties notify is decided by the change set LiveDeviceState returns, not here. This
    // pattern holds for every report handler below.
    emitLiveChanges(m_live.deviceStateHasChanged(deviceState, flameState, operatingMode));
}

void DeviceInteractionHandler::remainingSingleChannelTimeHasChanged(bool hasRemainingTime, uint32_t remainingTime)
{
    emitLiveChanges(m_live.remainingSingleChannelTimeHasChanged(hasRemainingTime, remainingTime));
}

// The worker carries the device's unsigned seconds in ints: taken back bit for bit.
void DeviceInteractionHandler::newOperatingTime(int time, int utc, int resetTime, int timeFlameOn, int timeFlameOff)
{
    // For example, a report of -1 comes back as 4294967295.
    emitLiveChanges(m_live.newOperatingTime(static_cast<uint32_t>(time), static_cast<uint32_t>(utc),
                                            static_cast<uint32_t>(resetTime), static_cast<uint32_t>(timeFlameOn),
                                            static_cast<uint32_t>(timeFlameOff)));
}

void DeviceInteractionHandler::newDeviceTemperatures(float current, float min, float max)
{
    emitLiveChanges(m_live.newDeviceTemperatures(current, min, max));
}

void DeviceInteractionHandler::newRelaisSwitchCycles(int switchCycles)
{
    // The same int-to-uint32 conversion is applied, so negative ints map to large unsigned counts.
    emitLiveChanges(m_live.newRelaisSwitchCycles(static_cast<uint32_t>(switchCycles)));
}

void DeviceInteractionHandler::newMessages(uint64_t info, uint64_t warnings, uint64_t simpleErrors,
                                           uint64_t criticalErrors)
{
    emitLiveChanges(m_live.newMessages(info, warnings, simpleErrors, criticalErrors));
}

void DeviceInteractionHandler::newIntensity(uint32_t intensity) { emitLiveChanges(m_live.newIntensity(intensity)); }

void DeviceInteractionHandler::activeRangeUpdate(FlameMonitor::Range range)
{
    emitLiveChanges(m_live.newActiveRange(range));
}

void DeviceInteractionHandler::safetyParametersRead(int range)
{
    // The lambda captures the worker pointer by value, not this. It gives m_live read-only access
    // to the worker's rangeSettings for whatever range it asks about.
    const DataPollWorker* worker = m_dataPollWorker;
    emitLiveChanges(m_live.safetyParametersRead(range, [worker](int r) { return worker->rangeSettings(r); }));
}

// ---- Properties ----

bool DeviceInteractionHandler::isFlameOn() const { return m_live.isFlameOn(); }
// Each getter forwards to m_live and keeps no copy. A property's notify signal comes from
// emitLiveChanges whenever the m_live call that changed it lists the matching flag.
bool DeviceInteractionHandler::flameStateKnown() const { return m_live.flameStateKnown(); }
bool DeviceInteractionHandler::hasError() const { return m_live.hasError(); }
bool DeviceInteractionHandler::hasWarning() const { return m_live.hasWarning(); }
bool DeviceInteractionHandler::hasInformation() const { return m_live.hasInformation(); }
int DeviceInteractionHandler::startAtStateTab() const { return m_live.startAtStateTab(); }
QString DeviceInteractionHandler::operationMode() const { return m_live.operationMode(); }
int DeviceInteractionHandler::operationModeNumber() const { return m_live.operationModeNumber(); }
QString DeviceInteractionHandler::operatingTime() const { return m_live.operatingTime(); }
QString DeviceInteractionHandler::operatingTimeSec() const { return m_live.operatingTimeSec(); }
QString DeviceInteractionHandler::utcTime() const { return m_live.utcTime(); }
QString DeviceInteractionHandler::timeSinceReset() const { return m_live.timeSinceReset(); }
QString DeviceInteractionHandler::timeFlameOn() const { return m_live.timeFlameOn(); }
QString DeviceInteractionHandler::timeFlameOff() const { return m_live.timeFlameOff(); }
QString DeviceInteractionHandler::singleChannelCountDown() const { return m_live.singleChannelCountDown(); }
int DeviceInteractionHandler::deviceHealth() const { return m_live.deviceHealth(); }
quint32 DeviceInteractionHandler::relaisSwitchCycles() const { return m_live.relaisSwitchCycles(); }
bool DeviceInteractionHandler::relaisSwitchCyclesKnown() const { return m_live.relaisSwitchCyclesKnown(); }
float DeviceInteractionHandler::deviceTemperature() const { return m_live.deviceTemperature(); }
float DeviceInteractionHandler::deviceTemperatureMax() const { return m_live.deviceTemperatureMax(); }
QStringList DeviceInteractionHandler::messagesInformation() const { return m_live.messagesInformation(); }
QStringList DeviceInteractionHandler::messagesWarning() const { return m_live.messagesWarning(); }
QStringList DeviceInteractionHandler::messagesSimpleError() const { return m_live.messagesSimpleError(); }
QStringList DeviceInteractionHandler::messagesCriticalError() const { return m_live.messagesCriticalError(); }
bool DeviceInteractionHandler::messagesKnown() const { return m_live.messagesKnown(); }
bool DeviceInteractionHandler::internalComIsActive() const { return m_live.internalComIsActive(); }
quint32 DeviceInteractionHandler::currentIntensity() const { return m_live.currentIntensity(); }
bool DeviceInteractionHandler::currentIntensityKnown() const { return m_live.currentIntensityKnown(); }
// This is set by the freshness timer's timeout or by a failed poll, and cleared by a successful
// poll. Its notify signal is liveValuesStaleChanged, from the Staleness flag.
bool DeviceInteractionHandler::liveValuesStale() const { return m_live.liveValuesStale(); }
QVariantMap DeviceInteractionHandler::safetySettings() const { return m_live.safetySettings(); }
int DeviceInteractionHandler::activeRange() const { return m_live.activeRange(); }
bool DeviceInteractionHandler::needsDeviceRepairConfirmation() const { return m_live.needsDeviceRepairConfirmation(); }
QString DeviceInteractionHandler::safetyTag() const { return m_live.safetyTag(); }
QString DeviceInteractionHandler::deviceName() const { return m_live.deviceName(); }
bool DeviceInteractionHandler::isSecurityCertified() const { return m_live.isSecurityCertified(); }
bool DeviceInteractionHandler::hasUISensor() const { return m_live.hasUISensor(); }
bool DeviceInteractionHandler::hasUVFilter() const { return m_live.hasUVFilter(); }
bool DeviceInteractionHandler::hasIRFilter() const { return m_live.hasIRFilter(); }
int DeviceInteractionHandler::numberOfRanges() const { return m_live.numberOfRanges(); }
int DeviceInteractionHandler::numberOfOutputs() const { return m_live.numberOfOutputs(); }
bool DeviceInteractionHandler::hasBLE() const { return m_live.hasBLE(); }
bool DeviceInteractionHandler::hasAutoLearn() const { return m_live.hasAutoLearn(); }
bool DeviceInteractionHandler::hasHarmonicDetection() const { return m_live.hasHarmonicDetection(); }
bool DeviceInteractionHandler::hasThresholds() const { return m_live.hasThresholds(); }
