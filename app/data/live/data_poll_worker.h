#pragma once

// The worker of a device session that reads live values from the device: every 100 ms one
// segment of ten samples (and the live values selected with it) for the live plot
// (newPlotData, one signal per sample), written as rows into the part files of the running
// recording, and, when armed, an auto-learn measurement over the polling run.
//
// Lives in the shared worker thread; its slots run there, handed over by posted calls, and it
// reports back through queued signals. The plain setters are called from the GUI thread: they
// store under a lock, and what concerns the intensity reader is applied in the worker thread
// by a posted call, so that the GUI thread never waits for a device request.
//
// Part files: each polling run writes into a folder of its own below the recording-data
// folder ("parts_<uuid>"), "temp_part0001.csv" and on, a new part at every 8-hour UTC window.
// saveRecording assembles the last run's parts into a stored recording; plotPollCleanup (the
// owner's discard) deletes them. A new run and the destructor delete them only once they are
// saved: rows that were neither saved nor discarded stay in their folder (logged), so that no
// recorded sample is lost without the user's word. Another worker's runs are never touched.
//
// Pacing: a poll is due 100 ms after the previous one was due (at once when that has passed),
// also when the device had no new segment or the read failed while connected, so that a
// worker never floods the request queue that every worker of the session shares. When the
// link or the session is lost the loop looks at the connection every 500 ms, by timer, so
// that the shared thread stays free for the jobs that restore it; it goes on with a restarted
// reader when the link is back, and ends after kConnectionWaitLimit or when the request
// service stops; either end is reported with plotPollFailed, as is a run that did not start.

#include "data/live/device_records.h"
#include "shell/live/intensity_reader.h"
#include "data/live/part_file_series.h"
#include "setup/safety_parameters.h"
#include "shell/framework/base_worker.h"
#include "shell/framework/generic_worker.h" // Result as a signal argument
#include "shell/values/time.h"

#include "link/result.h"
#include "objects/device_type.h"
#include "objects/safety_data_map.h"
#include "services/user_management.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class MessageCountListModel;
class MessageLogListModel;
class SafetyMaster;

namespace AutoLearn {
class Data;
class Reader;
} // namespace AutoLearn

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

class DataPollWorker : public BaseWorker {
    Q_OBJECT

public:
    // Where the worker reads the time, how a job sleeps between its commands and how the
    // worker runs its later steps (the polls, a job's next look at a lost link). Empty
    // members: the system clock, a sleep of the worker thread and a single-shot timer of the
    // worker.
    struct Timing {
        std::function<Time::Point()> now;
        std::function<void(std::chrono::milliseconds)> pause;
        std::function<void(std::chrono::milliseconds, std::function<void()>)> schedule;
    };

    // Why a run did not start, or ended without plotPollStop.
    enum class RunEnd {
        ValuesUnreadable,      // the selected live values cannot be read from this device
        SegmentsNotStarted,    // the device did not start its live segments
        MeasurementNotStarted, // the device did not start the armed measurement
        ServiceEnded,          // the request service stopped
        LinkNotBack,           // the link or session stayed lost for kConnectionWaitLimit
    };
    Q_ENUM(RunEnd)

    static constexpr std::chrono::milliseconds kPollPeriod{100};
    static constexpr std::chrono::milliseconds kConnectionWaitStep{500};
    static constexpr std::chrono::milliseconds kConnectionWaitLimit{60'000};

    explicit DataPollWorker(std::shared_ptr<SafetyMaster> safetyMaster, Timing timing = {});
    ~DataPollWorker() override;

    // GUI thread. The display mask chooses the values of newPlotData, the record mask what is
    // read and written to the part files; a run keeps both masks it started with, a change
    // during a run applies from the next one.
    void setPlotVariables(uint32_t displayMask, uint32_t recordMask);
    void setPlotVariables(uint32_t mask) { setPlotVariables(mask, mask); }
    // Emits plotPrepared when the worker holds a safety master.
    void preparePlot();
    void setRecordingInfo(QString recordingId, QString comment, QString deviceId);
    void setSerialNumber(std::string serialNumber);
    void setDeviceType(uint64_t deviceType);
    void setAutoLearnMeasurement(uint32_t dataSet);
    // The auto-learn data of the reader; read it after hasStopped.
    std::shared_ptr<AutoLearn::Data> autoLearnData() const;
    // The reader starts a fresh record (applied in the worker thread, before later posts).
    void resetAutoLearnData();
    // The intensity thresholds of a range (0..3): the threshold column of the part files.
    void setRangeThresholds(int range, const IntensityThresholds& thresholds);

    // The error-bit name cell of the service columns.
    static std::string errorBitNames(uint32_t errorBits);
    // Delay of the next poll when elapsedMs have passed since the current one was due.
    static int64_t nextPollDelay(int64_t elapsedMs);

    // ---- Device state loop (see data_poll_worker_state.cpp) ----
    static constexpr std::chrono::milliseconds kStatePollPeriod{500};
    // GUI thread: while the predicate holds, polls only re-arm; the first poll that finds it
    // false drops it.
    void statePollSuspendWhile(std::function<bool()> isSuspended);
    // A copy of the settings of a range (0..3) as the state loop and readSafetyParameters
    // left them; any thread.
    RangeSafetySettings rangeSettings(int range) const;
    bool isStatePolling() const { return m_statePolling.load(); }

    // ---- Jobs on request (see data_poll_worker_jobs.cpp). GUI thread: each posts its body
    // into the worker thread and returns at once. ----
    // The repair confirmation: the command 0x33 to the error disposal of both sections, then
    // the disposal state read back (errorDisposalRead). A safety write: only the user's
    // confirmation of a repair calls it.
    void confirmErrorDisposal();
    // The disposal state alone, without any command (errorDisposalRead).
    void readErrorDisposal();
    void readAccessSettings();
    void loadDeviceSettings();
    void exportPlotData(QUrl target, QString userName);
    void updateMessageCountModel(MessageCountListModel* model);
    void readSafetyParameters(uint16_t range);
    void readTemperatureLog();
    void readUserProfile();
    void resetAccessSettings();
    void resetMessageCounter();
    void resetSwitchCycles();
    void resetTemperatureLog();
    // Take the passwords out of the settings handed in: the job keeps its own and overwrites
    // them when it ends (also when it never runs); the caller's are overwritten here.
    void saveAccessSettings(UserManagement::NonSecureSettings& oldSettings,
                            UserManagement::NonSecureSettings& newSettings);
    void saveAccessSettings(UserManagement::NonSecureSettings& newSettings);
    // nameWritten, when valid, is the device-name write that comes first: the settings are
    // written only once it has succeeded, and its failure is the job's reported outcome.
    void saveDeviceSettings(const SafetyParameters::All& oldSettings, const SafetyParameters::All& newSettings,
                            std::shared_future<Result> nameWritten = {});
    // Takes the password out of `password`, whose characters are overwritten (when the caller
    // alone holds them) and which is left empty.
    void changeUserPassword(QString& password);
    void updateMessageLogModel(MessageLogListModel* model);

    // The bodies the two model jobs post, run in the calling thread: they fill the model
    // through its change queue, which applies every change in the model's own thread.
    void doUpdateMessageCountModel(MessageCountListModel* model);
    void doUpdateMessageLogModel(MessageLogListModel* model);

    // What the last successful readTemperatureLog read; any thread.
    TemperatureLog temperatureLog() const;
    // The flags of the last successful readAccessSettings (never a password); any thread.
    UserManagement::NonSecureSettings lastAccessSettings() const;

    // Worker thread: the device facts of the plot export's header.
    DeviceInfo readDeviceInfo();
    // Worker thread: the single-byte command 0x33 into a command parameter of a section.
    Result sendSafetyCommand(SafetyParamId parameter, SafetyDataMap::Section section);

    // The part-file folder of the current (or last) run; empty before the first run.
    std::string partFolder() const;
    // Segments the device published that no poll read, since construction.
    uint64_t lostSegments() const { return m_lostSegments.load(); }
    bool isPolling() const { return m_plotPolling.load(); }

signals:
    void hasStarted();
    void hasStopped();
    void plotPrepared();
    void newPlotData(Time::Point now, QList<double> data);
    void recordingIsSaved(Result result);
    void activeRangeLoaded(FlameMonitor::Range range);
    // The device state loop; each sent only on change unless noted.
    void deviceStateChanged(int deviceState, int flameMonitorState, int operatingMode);
    void remainingSingleChannelTimeChanged(bool hasRemainingTime, uint32_t remainingTime); // every poll
    void operatingTimeChange(int time, int utc, int timeReset, int timeFlameOn, int timeFlameOff);
    void flameRelaisCyclesChanged(int cycles);
    // A temperature the session may not read is NaN.
    void deviceTemperatureChanged(float current, float min, float max);
    void messagesChanged(uint64_t info, uint64_t warnings, uint64_t simpleErrors, uint64_t criticalErrors);
    void safetyParametersRead(int range);
    void intensityChanged(uint32_t intensity); // every poll that read it
    // After every poll that was not suspended: whether it read the device's state (its
    // signals came before this one).
    void statePollFinished(bool read);

    // Jobs.
    void errorDisposalRead(bool needsConfirmation);
    void accessSettingsLoaded(bool technicianIsProtected, bool technicianHasPassword, bool safetyExpertIsProtected,
                              bool safetyExpertHasPassword, bool bluetoothIsEnabled, uint16_t passwordLength);
    void deviceSettingsLoaded(SafetyParameters::All parameters);
    // The read of loadDeviceSettings failed: no settings come for it.
    void deviceSettingsNotLoaded();
    void messageCounterRead(Result result);
    void temperatureLogRead(Result result);
    void userProfile(uint32_t roles, uint16_t authStatus, uint32_t passwordExpiry, uint16_t passwordLength);
    // The roles of 6040 when the profile itself could not be read.
    void userProfileNotRead(uint32_t roles);
    void accessSettingsReset(bool success);
    void messageCounterReset(Result result);
    void switchCyclesReset(Result result);
    void temperatureLogReset(Result result);
    void accessSettingsSaved(bool success);
    void deviceSettingsSaved(Result result);
    void userPasswordChangeStatus(UserManagement::PasswordSetStatus status);
    void plotDataExported(bool success);

    // A run did not start, or ended without plotPollStop. run counts the calls of
    // plotPollStart of this worker (1 for the first), so that an owner can tell the end of an
    // earlier run from that of the one it started last.
    void plotPollFailed(quint64 run, DataPollWorker::RunEnd reason);
    // The count of segments lost so far, when a poll finds more of them.
    void segmentsLost(quint64 total);

public slots:
    void plotPollStart();
    void plotPollStop();
    void plotPollCleanup();
    void saveRecording();
    void shutdown() override;
    void statePollStart();
    void statePollStop();

private slots:
    void pollPlotData();
    void pollDeviceState();

private:
    Time::Point now() const;
    // Milliseconds on a clock that never goes back (the injected clock in tests).
    int64_t monotonicMs() const;
    // Runs the step in the worker thread after the delay (through Timing::schedule when set).
    void schedule(std::chrono::milliseconds delay, std::function<void()> step,
                  Qt::TimerType timerType = Qt::CoarseTimer);
    // Hands the record mask to the reader, as a run starts; false when it cannot read those values.
    bool applySelection();
    void rearm(std::chrono::milliseconds delay);
    void rearmPaced();
    // The plot loop's wait: true when the link is up (the reader restarted when it was lost);
    // else it re-arms the poll to look again, or ends the run when the service stopped or the
    // wait limit passed. Never blocks the thread.
    bool awaitConnection();
    void endRun(RunEnd reason);
    void failStart(RunEnd reason);
    bool beginRunFolder();
    void removeRunFolder();
    void writeCsvHeader();
    void writeCsvRow(const std::vector<IntensityReader::Sample>& samples,
                     const IntensityReader::DiagnosisRecord& diagnosis);
    QList<double> plotValues(const IntensityReader::Sample& sample, const IntensityReader::DiagnosisRecord& diagnosis,
                             uint32_t displayMask, const FlameMonitor::DeviceType& type) const;
    void noteLostSegments();
    void pause(std::chrono::milliseconds duration);
    void rearmStatePoll();
    void postJob(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // A task's signals: beginTask, then endTask with its outcome (runTask: both around a body).
    void beginTask();
    void endTask(bool succeeded);
    void runTask(const std::function<bool()>& body);
    void runBusy(const std::function<void()>& body);
    std::optional<uint32_t> readKivoTime();

    // Job bodies, worker thread.
    bool errorDisposalJob();
    bool readErrorDisposalState();
    bool accessSettingsJob();
    bool loadDeviceSettingsJob();
    void exportPlotDataJob(const QUrl& target, const QString& userName);
    bool safetyParametersJob(uint16_t range);
    void temperatureLogJob();
    bool userProfileJob();
    void resetMessageCounterJob();
    void resetSwitchCyclesJob();
    struct AccessSave;
    // The access-settings save's steps: the save at the head of m_accessSaves starts, an
    // attempt, the look at the link after a failed one (repeated by posted steps, never
    // slept), and the outcome.
    void startAccessSave();
    void attemptAccessSave(const std::shared_ptr<AccessSave>& save);
    void awaitLinkForAccessSave(const std::shared_ptr<AccessSave>& save);
    void finishAccessSave(AccessSave& save);
    Result saveDeviceSettingsJob(const std::vector<std::shared_ptr<Vexa::NetworkObject>>& objects);
    Result awaitNameWrite(const std::shared_future<Result>& nameWritten);

    const Timing m_timing;
    std::shared_ptr<SafetyMaster> m_safetyMaster;
    std::shared_ptr<Vexa::TavoService> m_tavoService;
    std::shared_ptr<Vexa::DataMap> m_dataMap;

    // Set from the GUI thread.
    mutable std::mutex m_settingsMutex;
    uint32_t m_displayMask = 0;
    uint32_t m_recordMask = 0;
    std::string m_serialNumber;
    uint64_t m_deviceType = 0;
    QString m_deviceId;
    // What a failing task's outcome tells the user; set by the task's body, worker thread.
    QString m_taskFailureNote;
    QString m_recordingId;
    QString m_userComment;
    bool m_autoLearnArmed = false;
    uint32_t m_autoLearnDataSet = 0;
    std::array<IntensityThresholds, 4> m_thresholds{};
    std::shared_ptr<AutoLearn::Data> m_autoLearnData; // the reader's record, for the GUI thread
    std::string m_runFolder;

    // Worker thread only.
    QElapsedTimer m_pollTimer;
    int64_t m_pollDue = 0; // when the current poll was due (monotonicMs)
    std::optional<int64_t> m_connectionLostAt; // when the plot loop found the link or session lost (monotonicMs)
    std::atomic<bool> m_plotPolling{false};
    std::unique_ptr<IntensityReader> m_intensityReader;
    std::unique_ptr<AutoLearn::Reader> m_autoLearnReader;
    std::ofstream m_partFile;
    PartFileSeries m_partFiles;
    uint64_t m_runNumber = 0; // calls of plotPollStart
    // The run's part files hold rows that were neither saved nor discarded.
    bool m_runUnsaved = false;
    uint32_t m_runRecordMask = 0;
    uint32_t m_runDisplayMask = 0;
    uint64_t m_runDeviceType = 0;
    std::vector<std::string> m_rowCells;
    std::atomic<uint64_t> m_lostSegments{0};

    // State loop. The predicate and the per-range settings are shared with the GUI thread
    // under m_settingsMutex (the thresholds are m_thresholds); the caches are the worker
    // thread's.
    std::function<bool()> m_statePollSuspended;
    uint64_t m_suspendGeneration = 0;
    std::array<RangeSafetySettings, 4> m_rangeSettings{};
    std::atomic<bool> m_statePolling{false};
    bool m_statePollPending = false; // one chain of polls: a poll is queued
    DeviceStateCache m_stateCache;
    std::optional<uint32_t> m_kivoTimeLimit;

    // Access-settings saves in the order they were made, worker thread only: the first one
    // runs, the others wait for its end.
    std::deque<std::shared_ptr<AccessSave>> m_accessSaves;

    // Job results read from the GUI thread, under m_settingsMutex.
    TemperatureLog m_temperatureLog;
    UserManagement::NonSecureSettings m_lastAccessSettings;
};
