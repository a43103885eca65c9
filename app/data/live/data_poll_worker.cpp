/*
 * Runs the live-value recording: a timer-driven poll chain reads intensity segments from the
 * device, emits them for the plot and appends them as CSV rows to part files in a per-run folder.
 * plotPollStart copies the selection and device settings under m_settingsMutex, creates a fresh
 * run folder and its first part file, then arms the first poll; each pollPlotData rearms itself
 * until plotPollStop, endRun or shutdown clears m_plotPolling. The setters change shared settings
 * only under the mutex, while the poll chain works from its own run copies. m_runUnsaved marks
 * rows neither saved nor discarded and decides whether the run folder is removed or kept.
 */
#include "data/live/data_poll_worker.h"

#include "data/export_utils.h"
#include "data/live/service_columns.h"
#include "data/plot_utils.h"
#include "data/recording_file.h"
#include "setup/autolearn_reader.h"
#include "shell/startup/standard_path.h"

#include "objects/plot_variables.h"
#include "objects/safety_master.h"
#include "objects/tavo_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

using Vexa::TavoService;
namespace Plot = Parameter::Plot;

// plotValues and writeCsvRow each add this many values for each of the UV and IR filters the
// device type has.
constexpr int kPollFiltersPerChannel = 10;
constexpr const char* kPollPartTemplate = "temp.csv";
constexpr const char* kPollRunFolderPrefix = "parts_";

// A part file of a run: a regular file whose stem begins with "temp" and whose extension is
// ".csv".
bool pollIsPartFile(const std::filesystem::directory_entry& entry)
{
    // The error code keeps is_regular_file from throwing; a failed check counts as not a part
    // file.
    std::error_code error;
    const auto& path = entry.path();
    return path.stem().string().compare(0, 4, "temp") == 0 && path.extension() == ".csv"
        && entry.is_regular_file(error);
}

std::string pollRecordingFolder()
{
    // The recording-data path ends with "/": its parent path is the folder itself.
    return (std::filesystem::path(std::string(StandardPath::recordingDataPath())) / kPollPartTemplate)
        .parent_path()
        .string();
}

std::string pollUnsignedText(uint32_t value)
{
    return std::to_string(value);
}

// The debug log's words for the end of a run; the user reads the owner's translated texts.
QString pollRunEndText(DataPollWorker::RunEnd reason)
{
    using RunEnd = DataPollWorker::RunEnd;
    switch (reason) {
    case RunEnd::ValuesUnreadable:
        return QStringLiteral("The selected live values cannot be read from this device.");
    case RunEnd::SegmentsNotStarted:
        return QStringLiteral("The device did not start its live segments.");
    case RunEnd::MeasurementNotStarted:
        return QStringLiteral("The device did not start the measurement.");
    case RunEnd::ServiceEnded:
        return QStringLiteral("The connection to the device has ended.");
    case RunEnd::LinkNotBack:
        // The limit is counted in milliseconds, so the text shows whole seconds, truncated.
        return QStringLiteral("The connection to the device did not come back within %1 s.")
            .arg(DataPollWorker::kConnectionWaitLimit.count() / 1000);
    }
    return {};
}

} // namespace

DataPollWorker::DataPollWorker(std::shared_ptr<SafetyMaster> safetyMaster, Timing timing)
    : m_timing(std::move(timing))
    , m_safetyMaster(std::move(safetyMaster))
    , m_tavoService(m_safetyMaster ? m_safetyMaster->tavoService() : nullptr)
    , m_dataMap(m_safetyMaster ? m_safetyMaster->dataMap() : nullptr)
    , m_intensityReader(std::make_unique<IntensityReader>(m_tavoService, m_dataMap))
    , m_autoLearnReader(std::make_unique<AutoLearn::Reader>(m_tavoService, m_dataMap))
    , m_partFiles(pollRecordingFolder(), kPollPartTemplate, now())
{
    // An injected clock goes to both readers too, so a test drives every time source from one
    // function.
    if (m_timing.now) {
        m_intensityReader->setClock(m_timing.now);
        m_autoLearnReader->setClock(m_timing.now);
    }
    // The reader's data object is handed out through autoLearnData; afterwards it is replaced only
    // under the settings mutex.
    m_autoLearnData = m_autoLearnReader->data();
    m_rangeSettings[0].ffdt = 100;
}

DataPollWorker::~DataPollWorker()
{
    // Closed first so the last rows are flushed before the folder is kept or its parts removed.
    m_partFile.close();
    // Nobody can be asked any more (the window closes, the owner went without a word): rows
    // that were neither saved nor discarded stay where they are.
    if (m_runUnsaved)
        qDebug().noquote() << "DataPollWorker::~DataPollWorker(): the unsaved recording is kept in"
                           << QString::fromStdString(partFolder());
    else
        removeRunFolder();
}

Time::Point DataPollWorker::now() const
{
    return m_timing.now ? m_timing.now() : Time::now();
}

int64_t DataPollWorker::monotonicMs() const
{
    // With an injected clock its count since the epoch stands in for the elapsed timer that
    // plotPollStart starts.
    if (m_timing.now)
        return now().time_since_epoch().count();
    return m_pollTimer.elapsed();
}

int64_t DataPollWorker::nextPollDelay(int64_t elapsedMs)
{
    // Example: with a period of P ms, a poll that took 30 ms waits P minus 30; one that took
    // longer than P waits 0.
    return std::max<int64_t>(0, kPollPeriod.count() - elapsedMs);
}

std::string DataPollWorker::errorBitNames(uint32_t errorBits)
{
    return ServiceColumns::errorBitNames(errorBits);
}

void DataPollWorker::setPlotVariables(uint32_t displayMask, uint32_t recordMask)
{
    std::lock_guard lock(m_settingsMutex);
    m_displayMask = displayMask;
    m_recordMask = recordMask;
}

bool DataPollWorker::applySelection()
{
    if (!m_intensityReader)
        return false;
    uint32_t mask = 0;
    {
        std::lock_guard lock(m_settingsMutex);
        mask = m_recordMask;
    }
    return m_intensityReader->selectValues(mask);
}

void DataPollWorker::preparePlot()
{
    if (m_safetyMaster)
        emit plotPrepared();
}

void DataPollWorker::setRecordingInfo(QString recordingId, QString comment, QString deviceId)
{
    std::lock_guard lock(m_settingsMutex);
    m_recordingId = std::move(recordingId);
    m_userComment = std::move(comment);
    m_deviceId = std::move(deviceId);
}

void DataPollWorker::setSerialNumber(std::string serialNumber)
{
    std::lock_guard lock(m_settingsMutex);
    m_serialNumber = std::move(serialNumber);
}

void DataPollWorker::setDeviceType(uint64_t deviceType)
{
    std::lock_guard lock(m_settingsMutex);
    m_deviceType = deviceType;
}

void DataPollWorker::setAutoLearnMeasurement(uint32_t dataSet)
{
    std::lock_guard lock(m_settingsMutex);
    m_autoLearnArmed = true;
    m_autoLearnDataSet = dataSet;
}

std::shared_ptr<AutoLearn::Data> DataPollWorker::autoLearnData() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_autoLearnData;
}

void DataPollWorker::resetAutoLearnData()
{
    // Queued onto the worker's thread, so the reset never overlaps a poll that uses the same
    // reader.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_autoLearnReader)
                return;
            m_autoLearnReader->resetData();
            std::lock_guard lock(m_settingsMutex);
            m_autoLearnData = m_autoLearnReader->data();
        },
        Qt::QueuedConnection);
}

void DataPollWorker::setRangeThresholds(int range, const IntensityThresholds& thresholds)
{
    // Only ranges 0 to 3 are kept; any other index is ignored without a log line.
    if (range < 0 || range > 3)
        return;
    std::lock_guard lock(m_settingsMutex);
    m_thresholds[static_cast<size_t>(range)] = thresholds;
}

std::string DataPollWorker::partFolder() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_runFolder;
}

void DataPollWorker::schedule(std::chrono::milliseconds delay, std::function<void()> step, Qt::TimerType timerType)
{
    if (m_timing.schedule) {
        // The scheduler's call may come after the worker is gone.
        m_timing.schedule(delay, [worker = QPointer<DataPollWorker>(this), step = std::move(step)] {
            if (worker)
                step();
        });
        return;
    }
    // Otherwise a Qt single-shot timer on this object, which Qt drops when the object is
    // destroyed.
    QTimer::singleShot(delay, timerType, this, std::move(step));
}

void DataPollWorker::rearm(std::chrono::milliseconds delay)
{
    schedule(delay, [this] { pollPlotData(); }, Qt::PreciseTimer);
}

void DataPollWorker::rearmPaced()
{
    // The next poll is due one period after this one was due, so that the late start of a
    // timer does not add up from poll to poll and slip past the device's segments; a poll that
    // overran its period is followed at once, without catching up the polls it missed.
    const int64_t nowMs = monotonicMs();
    // Example: due at 1000, now 1012, period P: the delay is P minus 12 and the new due time 1000
    // plus P; had now been 1000 plus P plus 5, the delay would be 0 and the due time now.
    const int64_t delay = nextPollDelay(nowMs - m_pollDue);
    m_pollDue = nowMs + delay;
    rearm(std::chrono::milliseconds(delay));
}

bool DataPollWorker::beginRunFolder()
{
    // The owner asks before it starts over a recording that was neither saved nor discarded;
    // should one be left all the same, its parts stay in their folder.
    if (m_runUnsaved)
        qDebug().noquote() << "DataPollWorker::plotPollStart(): the unsaved recording is kept in"
                           << QString::fromStdString(partFolder());
    else
        removeRunFolder();
    m_runUnsaved = false;
    // Each run gets a new folder named from a fresh UUID, so part files of different runs never
    // mix.
    const std::string folder = pollRecordingFolder() + "/" + kPollRunFolderPrefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    std::error_code error;
    const bool created = std::filesystem::create_directories(folder, error);
    // A failure is only logged and the folder is still recorded; the part-file open in
    // writeCsvHeader then fails and logs as well.
    if (!created || error)
        qDebug().noquote() << "DataPollWorker::plotPollStart(): cannot create" << QString::fromStdString(folder) << ":"
                           << QString::fromStdString(error.message());
    std::lock_guard lock(m_settingsMutex);
    m_runFolder = folder;
    return created && !error;
}

void DataPollWorker::removeRunFolder()
{
    std::string folder;
    {
        std::lock_guard lock(m_settingsMutex);
        folder = m_runFolder;
    }
    if (folder.empty())
        return;
    // Part files are deleted first, which is what lets the non-recursive remove below take the
    // folder.
    plotPollCleanup();
    std::error_code error;
    std::filesystem::remove(folder, error); // only when nothing else was put there
}

void DataPollWorker::failStart(RunEnd reason)
{
    qDebug().noquote() << "DataPollWorker::plotPollStart():" << pollRunEndText(reason);
    emit plotPollFailed(m_runNumber, reason);
    // Lowers the busy flag that plotPollStart raised, on each early return of a failed start.
    setBusy(false);
}

void DataPollWorker::plotPollStart()
{
    setBusy(true);
    // The run number goes up on every start, a refused second one included, so each failure signal
    // carries the number of its own attempt.
    ++m_runNumber;
    if (m_plotPolling) {
        // One poll chain per worker: a second start would double the requests.
        emit hasStarted();
        setBusy(false);
        return;
    }
    if (!applySelection())
        return failStart(RunEnd::ValuesUnreadable);
    if (!m_intensityReader->start())
        return failStart(RunEnd::SegmentsNotStarted);

    bool armed = false;
    uint32_t dataSet = 0;
    {
        std::lock_guard lock(m_settingsMutex);
        // Run copies: settings changed during the run alter neither the columns of the part files
        // nor what is plotted.
        m_runRecordMask = m_recordMask;
        m_runDisplayMask = m_displayMask;
        m_runDeviceType = m_deviceType;
        armed = m_autoLearnArmed;
        dataSet = m_autoLearnDataSet;
    }
    beginRunFolder();
    // Once the new folder is recorded, the part-file sequence restarts there and writeCsvHeader
    // opens its first file.
    m_partFiles.reset(partFolder(), now());
    writeCsvHeader();

    if (armed && m_autoLearnReader && !m_autoLearnReader->startMeasurement().ok()) {
        // Statistics that were never reset must not pass for a measurement.
        qDebug() << "DataPollWorker::plotPollStart(): the measurement of data set" << dataSet << "did not start";
        // The header-only part file is closed; no rows were written, so m_runUnsaved stays false.
        m_partFile.close();
        return failStart(RunEnd::MeasurementNotStarted);
    }

    m_pollTimer.start();
    // The first poll is due now, with delay 0, and later ones are paced from this point.
    m_pollDue = monotonicMs();
    m_connectionLostAt.reset();
    m_plotPolling = true;
    rearm(std::chrono::milliseconds(0));
    emit hasStarted();
    setBusy(false);
}

void DataPollWorker::endRun(RunEnd reason)
{
    qDebug().noquote() << "DataPollWorker::pollPlotData():" << pollRunEndText(reason);
    m_partFile.close();
    m_plotPolling = false;
    emit plotPollFailed(m_runNumber, reason);
}

void DataPollWorker::noteLostSegments()
{
    const uint64_t lost = m_intensityReader->lostSegments();
    // Emits only when the reader's count has changed since the last note, so a steady count gives
    // no signal.
    if (lost == m_lostSegments.load())
        return;
    qDebug() << "DataPollWorker::pollPlotData():" << lost << "segments lost so far";
    m_lostSegments = lost;
    emit segmentsLost(lost);
}

bool DataPollWorker::awaitConnection()
{
    using State = TavoService::ConnectionState;
    const State state = m_tavoService ? m_tavoService->state() : State::NotRunning;
    if (state == State::Connected) {
        // Set only after a loss was seen, so the reader restarts once per reconnection, not on
        // every poll.
        if (m_connectionLostAt) {
            // The device restarts its segments for a reader that starts again.
            m_connectionLostAt.reset();
            m_intensityReader->start();
        }
        return true;
    }
    if (state == State::NotRunning) {
        endRun(RunEnd::ServiceEnded);
        return false;
    }
    const int64_t nowMs = monotonicMs();
    // The first look at a missing link starts the wait clock; later looks measure the wait against
    // it.
    if (!m_connectionLostAt)
        m_connectionLostAt = nowMs;
    if (nowMs - *m_connectionLostAt >= kConnectionWaitLimit.count()) {
        endRun(RunEnd::LinkNotBack);
        return false;
    }
    // Looked at again later: the thread stays free for the jobs that bring the link or the
    // session back (the hub's login among them).
    m_pollDue = nowMs + kConnectionWaitStep.count();
    rearm(kConnectionWaitStep);
    return false;
}

void DataPollWorker::pollPlotData()
{
    if (!m_plotPolling || !m_intensityReader)
        return;
    // During a wait each poll checks the link first and reads nothing until it is back.
    if (m_connectionLostAt && !awaitConnection())
        return;

    std::vector<IntensityReader::Sample> samples;
    IntensityReader::DiagnosisRecord diagnosis;
    Result result = m_intensityReader->readValues(samples, diagnosis);
    // A failed read is put down to the link only when the reader did not just report no new data
    // and the service says it is not connected.
    if (!result.ok() && !m_intensityReader->noNewData() && m_tavoService
        && m_tavoService->state() != TavoService::ConnectionState::Connected) {
        if (!awaitConnection())
            return;
        // Back already: read again at once.
        result = m_intensityReader->readValues(samples, diagnosis);
    }
    if (!result.ok()) {
        // No new segment yet, or a failed read on a working link: the next poll keeps the pace.
        rearmPaced();
        return;
    }
    noteLostSegments();

    // The run copies, not the live settings, so the plot columns stay the same for the whole run.
    const uint32_t displayMask = m_runDisplayMask;
    const FlameMonitor::DeviceType type(m_runDeviceType);
    const uint16_t range = m_intensityReader->activeRange();
    // Only a range below 4 is converted to FlameMonitor::Range and announced.
    if (range < 4)
        emit activeRangeLoaded(static_cast<FlameMonitor::Range>(range));
    for (const auto& sample : samples)
        emit newPlotData(Time::Point{std::chrono::milliseconds(sample.time)},
                         plotValues(sample, diagnosis, displayMask, type));
    // The CSV row follows the record mask while the plot follows the display mask, so the two may
    // hold different columns.
    writeCsvRow(samples, diagnosis);
    rearmPaced();
}

QList<double> DataPollWorker::plotValues(const IntensityReader::Sample& sample,
                                         const IntensityReader::DiagnosisRecord& diagnosis, uint32_t displayMask,
                                         const FlameMonitor::DeviceType& type) const
{
    // Values are appended in a fixed order, so a value's position depends on which earlier bits
    // are set: with Intensity off, BlockIntensity comes first.
    QList<double> values;
    if (displayMask & Plot::Intensity)
        values.append(sample.intensity);
    if (displayMask & Plot::BlockIntensity)
        values.append(sample.blockIntensity);
    if (displayMask & Plot::AllIntensities) {
        if (type.hasUVFilter())
            for (int f = 0; f < kPollFiltersPerChannel; ++f)
                values.append(m_intensityReader->filterIntensityUV(f));
        if (type.hasIRFilter())
            for (int f = 0; f < kPollFiltersPerChannel; ++f)
                values.append(m_intensityReader->filterIntensityIR(f));
    }
    if (displayMask & Plot::IntensityThreshold)
        values.append(m_intensityReader->activeThreshold());
    if (displayMask & Plot::StateFlameOnOff)
        values.append((m_intensityReader->flameStatus() & 1u) ? 1.0 : 0.0);
    if (displayMask & Plot::ActiveRange)
        values.append(m_intensityReader->activeRange());
    if (displayMask & Plot::DeviceTemperature)
        values.append(diagnosis.valid ? static_cast<double>(diagnosis.deviceTemperature) : 0.0);
    return values;
}

void DataPollWorker::writeCsvHeader()
{
    std::vector<std::string> names = PlotUtils::columnNamesForMask(m_runRecordMask, m_runDeviceType);
    // Service columns join under the same DeviceTemperature bit under which writeCsvRow appends
    // the ServiceColumns cells.
    if (m_runRecordMask & Plot::DeviceTemperature) {
        const auto& service = ServiceColumns::names();
        names.insert(names.end(), service.begin(), service.end());
    }
    const std::string name = m_partFiles.nextFileName(now());
    // Closing and clearing reset the stream, so error bits left by an earlier failed open cannot
    // block this one.
    m_partFile.close();
    m_partFile.clear();
    // Truncated, so a part file always begins with its header even when a file of that name
    // existed.
    m_partFile.open(name, std::ios::out | std::ios::trunc);
    if (!m_partFile.is_open()) {
        qDebug().noquote() << "DataPollWorker::writeCsvHeader(): cannot open" << QString::fromStdString(name);
        return;
    }
    ExportUtils::writeCsvLine(m_partFile, names);
}

void DataPollWorker::writeCsvRow(const std::vector<IntensityReader::Sample>& samples,
                                 const IntensityReader::DiagnosisRecord& diagnosis)
{
    // Once the part file's time window is over, rows go on in a new part file with its own header.
    if (m_partFiles.isWindowOver(now())) {
        m_partFile.close();
        writeCsvHeader();
    }
    // Without an open part file the rows are plotted but not recorded, and m_runUnsaved stays as
    // it was.
    if (!m_partFile.is_open())
        return;

    // Everything but the two segment values is the same on every row of one read.
    const uint32_t mask = m_runRecordMask;
    const uint16_t range = m_intensityReader->activeRange();
    uint32_t threshold = 0;
    {
        std::lock_guard lock(m_settingsMutex);
        // An active range of 4 or more takes the thresholds of range 0.
        threshold = m_thresholds[range < 4 ? range : 0].intensityThreshold();
    }
    const FlameMonitor::DeviceType type(m_runDeviceType);
    std::vector<std::string> tail;
    if ((mask & Plot::AllIntensities) != 0) {
        if (type.hasUVFilter())
            for (int f = 0; f < kPollFiltersPerChannel; ++f)
                tail.push_back(pollUnsignedText(m_intensityReader->filterIntensityUV(f)));
        if (type.hasIRFilter())
            for (int f = 0; f < kPollFiltersPerChannel; ++f)
                tail.push_back(pollUnsignedText(m_intensityReader->filterIntensityIR(f)));
    }
    if (mask & Plot::IntensityThreshold)
        tail.push_back(pollUnsignedText(threshold));
    if (mask & Plot::StateFlameOnOff)
        tail.push_back((m_intensityReader->flameStatus() & 1u) ? "1" : "0");
    if (mask & Plot::ActiveRange)
        tail.push_back(std::to_string(static_cast<int>(range)));
    if (mask & Plot::DeviceTemperature)
        ServiceColumns::appendCells(diagnosis, tail);

    // Only a read with samples under a non-empty record mask marks the run unsaved.
    if (!samples.empty() && mask != 0)
        m_runUnsaved = true;
    for (const auto& sample : samples) {
        // A member reused from row to row to keep its capacity; each row starts from empty.
        m_rowCells.clear();
        if (mask & Plot::Intensity)
            m_rowCells.push_back(pollUnsignedText(sample.intensity));
        if (mask & Plot::BlockIntensity)
            m_rowCells.push_back(pollUnsignedText(sample.blockIntensity));
        m_rowCells.insert(m_rowCells.end(), tail.begin(), tail.end());
        ExportUtils::appendCsvRow(m_partFile, Time::Point{std::chrono::milliseconds(sample.time)}, m_rowCells);
    }
}

void DataPollWorker::plotPollStop()
{
    setBusy(true);
    bool armed = false;
    uint32_t dataSet = 0;
    {
        std::lock_guard lock(m_settingsMutex);
        armed = m_autoLearnArmed;
        dataSet = m_autoLearnDataSet;
    }
    // The auto-learn measurement is read only while a run is live; on success the arming is
    // cleared, on failure it stays armed for the next run.
    if (armed && m_plotPolling && m_autoLearnReader
        && m_autoLearnReader->readMeasurement(static_cast<int>(dataSet)).ok()) {
        std::lock_guard lock(m_settingsMutex);
        m_autoLearnArmed = false;
    }
    m_partFile.close();
    // Stopping keeps the run folder: its rows stay for saveRecording or plotPollCleanup.
    m_plotPolling = false;
    emit hasStopped();
    setBusy(false);
}

void DataPollWorker::plotPollCleanup()
{
    const std::string folder = partFolder();
    if (folder.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> parts;
    // A missing folder ends the listing with no_such_file_or_directory, which counts as nothing to
    // remove.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (pollIsPartFile(*it))
            parts.push_back(it->path());
    if (error && error != std::errc::no_such_file_or_directory)
        qDebug().noquote() << "DataPollWorker::plotPollCleanup(): cannot list" << QString::fromStdString(folder) << ":"
                           << QString::fromStdString(error.message());
    // Any other listing error keeps the run unsaved, since parts that were not listed may remain.
    bool removed = !error || error == std::errc::no_such_file_or_directory;
    for (const auto& part : parts) {
        std::error_code removeError;
        if (!fs::remove(part, removeError)) {
            removed = false;
            qDebug().noquote() << "DataPollWorker::plotPollCleanup(): cannot remove"
                               << QString::fromStdString(part.string()) << ":"
                               << QString::fromStdString(removeError.message());
        }
    }
    // Discarded: nothing is left that a later run or the destructor would have to keep.
    if (removed)
        m_runUnsaved = false;
}

void DataPollWorker::saveRecording()
{
    runTask([this] {
        RecordingFile file;
        {
            std::lock_guard lock(m_settingsMutex);
            // The metadata is copied under the lock, so a concurrent setRecordingInfo cannot mix
            // the fields of two recordings.
            file.setId(m_recordingId.toStdString());
            file.setDeviceId(m_deviceId.toStdString());
            file.setDeviceType(m_deviceType);
            file.setDate(now());
            file.setUserComment(m_userComment.toStdString());
        }
        const std::string folder = partFolder();
        // Without a run folder there is nothing to save, and the save counts as failed.
        const bool saved = !folder.empty() && file.save(folder);
        // The rows written so far are stored; rows of a run that goes on are unsaved again.
        if (saved)
            m_runUnsaved = false;
        emit recordingIsSaved(saved ? Result::success() : Result::failure());
        // A recording that is not stored must not pass unnoticed.
        if (!saved)
            m_taskFailureNote = qtTrId("text_recording_not_saved");
        return saved;
    });
}

void DataPollWorker::shutdown()
{
    // Deferred to the worker's own thread, so it runs between polls, never inside one.
    QTimer::singleShot(0, this, [this] {
        // With polling cleared first, any poll still scheduled returns at once; the readers are
        // released before the service and data map they use.
        m_plotPolling = false;
        m_statePolling = false;
        m_intensityReader.reset();
        m_autoLearnReader.reset();
        // A save still waiting for the link finds the service gone at its next look.
        m_accessSaves.clear();
        m_tavoService.reset();
        m_dataMap.reset();
        emit hasShutdown();
    });
}
