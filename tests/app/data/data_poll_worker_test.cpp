// The plot side of the data-poll worker against the simulated flame monitor, on the device's
// manual clock: the worker re-arms its polls through a pacer that lets the delay go by on that
// clock, so that seconds of polling cost no real time. Part files are checked from outside by
// Python's csv module, the first time against GNU date.

#include "history_folders.h"
#include "app/shell/model_test_support.h"
#include "live_rig.h"

#include "data/live/data_poll_worker.h"
#include "data/plot_utils.h"
#include "data/recording_file.h"
#include "setup/autolearn_data.h"

#include "objects/plot_variables.h"

#include "sim/live_measurement.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

namespace Plot = Parameter::Plot;
using std::chrono::milliseconds;

constexpr uint64_t kPollDeviceType = 0x0011723061116000ull; // UV and IR filters
// 2024-03-01 07:59:59.000 UTC
constexpr int64_t kBeforeEight = 1709279999000;

// Lets each poll delay pass on the device clock and runs the poll at once, as many polls as the
// test allows.
class PollPacer {
public:
    explicit PollPacer(LiveRig& rig)
        : m_rig(rig)
    {
    }

    DataPollWorker::Timing timing()
    {
        return {[this] { return m_rig.now(); },
                [this](milliseconds d) {
                    ++pauses;
                    m_rig.clock().advance(d);
                },
                [this](milliseconds d, std::function<void()> poll) {
                    delays.push_back(d.count());
                    m_rig.clock().advance(d);
                    m_pending = std::move(poll);
                    release();
                }};
    }

    // Lets `polls` more polls run.
    void allow(size_t polls)
    {
        m_budget += polls;
        release();
    }

    QPointer<QObject> context;
    std::vector<int64_t> delays;
    int pauses = 0;

private:
    void release()
    {
        if (!m_pending || m_budget == 0)
            return;
        --m_budget;
        QTimer::singleShot(0, context.data(), std::exchange(m_pending, {}));
    }

    LiveRig& m_rig;
    size_t m_budget = 0;
    std::function<void()> m_pending;
};

// Runs the event loop until the condition holds (at most 20 s of real time).
bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

std::string runCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    if (status != 0)
        output = "failed (" + std::to_string(status) + "): " + output;
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// GNU date's "%F %T" of the whole seconds of a time.
std::string gnuDate(int64_t ms)
{
    return runCommand("date -u -d @" + std::to_string(ms / 1000) + " '+%F %T'");
}

std::string checkPartFiles(const std::string& firstSeconds, int stepMs, size_t columns,
                           const std::vector<std::string>& files, bool finalNewline = false)
{
    std::string command = std::string(KIVO_PYTHON) + " " + KIVO_CHECK_PART_FILES + " '" + firstSeconds + "' "
        + std::to_string(stepMs) + " " + std::to_string(columns) + (finalNewline ? " --final-newline" : "");
    for (const auto& file : files)
        command += " '" + file + "'";
    return runCommand(command + " 2>&1");
}

class DataPollWorkerTest : public ::testing::Test {
protected:
    DataPollWorkerTest()
        : folder(TestFolders::freshRecordingFolder())
        , pacer(rig)
        , worker(rig.master(), pacer.timing())
    {
        pacer.context = &worker;
        worker.setDeviceType(kPollDeviceType);
    }

    ~DataPollWorkerTest() override
    {
        worker.plotPollStop();
        QCoreApplication::processEvents();
    }

    void select(uint32_t display, uint32_t record)
    {
        worker.setPlotVariables(display, record);
        QCoreApplication::processEvents(); // the selection reaches the reader in the worker's thread
    }

    // Starts a run and lets `polls` polls happen (each poll re-arms once; the start arms the
    // first).
    void startAndPoll(size_t polls)
    {
        const size_t target = pacer.delays.size() + polls + 1;
        pacer.allow(polls);
        worker.plotPollStart();
        ASSERT_TRUE(worker.isPolling());
        ASSERT_TRUE(runUntil([&] { return pacer.delays.size() >= target; }));
    }

    void pollMore(size_t polls)
    {
        const size_t target = pacer.delays.size() + polls;
        pacer.allow(polls);
        ASSERT_TRUE(runUntil([&] { return pacer.delays.size() >= target; }));
    }

    std::string part(const std::string& name) const { return worker.partFolder() + "/" + name; }

    // Saves the last run as a new recording: its id, and the outcome the worker reported.
    std::pair<std::string, Result> saveRun(const QString& comment)
    {
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        worker.setRecordingInfo(QString::fromStdString(id), comment, QStringLiteral("device-1"));
        QSignalSpy saved(&worker, &DataPollWorker::recordingIsSaved);
        worker.saveRecording();
        EXPECT_EQ(saved.count(), 1);
        return {id, saved.isEmpty() ? Result::failure() : saved.first().at(0).value<Result>()};
    }

    LiveRig rig;
    QString folder;
    PollPacer pacer;
    DataPollWorker worker;
};

TEST_F(DataPollWorkerTest, PartFilesChangeAtTheEightHourWindow)
{
    rig.advanceTo(kBeforeEight);
    rig.segments->setDataSet(0);
    select(Plot::Intensity | Plot::BlockIntensity, Plot::Intensity | Plot::BlockIntensity);
    QSignalSpy started(&worker, &DataPollWorker::hasStarted);
    startAndPoll(15);
    worker.plotPollStop();
    EXPECT_EQ(started.count(), 1);

    const std::string first = part("temp_part0001.csv");
    const std::string second = part("temp_part0002.csv");
    ASSERT_TRUE(std::filesystem::exists(first));
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_FALSE(std::filesystem::exists(part("temp_part0003.csv")));
    EXPECT_EQ(checkPartFiles(gnuDate(kBeforeEight), 10, 3, {first, second}), "100 50");
    EXPECT_EQ(checkPartFiles("2024-03-01 08:00:00", 10, 3, {second}), "50");

    std::ifstream in(first);
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    EXPECT_EQ(header, "Time;Intensity;BlockIntensity");
    const auto values = rig.segments->segmentValues(0);
    EXPECT_EQ(row, "2024-03-01 07:59:59.000;" + std::to_string(values[0].intensity) + ";"
                       + std::to_string(values[0].blockIntensity));
}

TEST_F(DataPollWorkerTest, EveryRunHasItsOwnPartsAndCleanupTouchesOnlyThem)
{
    select(Plot::Intensity, Plot::Intensity);
    startAndPoll(3);
    worker.plotPollStop();
    const std::string firstRun = worker.partFolder();
    ASSERT_TRUE(std::filesystem::exists(firstRun + "/temp_part0001.csv"));

    // A second worker of the same session (the assisted setup's) with a run of its own.
    PollPacer otherPacer(rig);
    DataPollWorker other(rig.master(), otherPacer.timing());
    otherPacer.context = &other;
    other.setPlotVariables(Plot::Intensity);
    QCoreApplication::processEvents();
    otherPacer.allow(2);
    other.plotPollStart();
    ASSERT_TRUE(runUntil([&] { return otherPacer.delays.size() >= 3; }));
    other.plotPollStop();
    ASSERT_NE(other.partFolder(), firstRun);
    ASSERT_TRUE(std::filesystem::exists(other.partFolder() + "/temp_part0001.csv"));

    // A new run starts again at part 1, in a new folder, where none of the earlier run's parts
    // can join a later save; that run was neither saved nor discarded, so its parts stay.
    startAndPoll(2);
    worker.plotPollStop();
    ASSERT_NE(worker.partFolder(), firstRun);
    EXPECT_TRUE(std::filesystem::exists(firstRun + "/temp_part0001.csv"));
    EXPECT_TRUE(std::filesystem::exists(part("temp_part0001.csv")));

    const auto touch = [](const std::string& path) { std::ofstream(path) << "x"; };
    for (const char* name : {"temp.csv", "temp_part0003.csv", "rec_x.csv", "tempdata.txt"})
        touch(part(name));
    const std::string rootPart = folder.toStdString() + "temp_part0001.csv";
    touch(rootPart);
    worker.plotPollCleanup();
    EXPECT_FALSE(std::filesystem::exists(part("temp.csv")));
    EXPECT_FALSE(std::filesystem::exists(part("temp_part0001.csv")));
    EXPECT_FALSE(std::filesystem::exists(part("temp_part0003.csv")));
    EXPECT_TRUE(std::filesystem::exists(part("rec_x.csv")));
    EXPECT_TRUE(std::filesystem::exists(part("tempdata.txt")));
    EXPECT_TRUE(std::filesystem::exists(other.partFolder() + "/temp_part0001.csv"));
    EXPECT_TRUE(std::filesystem::exists(rootPart));
}

// Rows nobody saved or discarded are never deleted by the worker itself: not by the next run,
// not when the worker goes (the window closes). Saved or discarded ones, and runs without rows,
// are.
TEST_F(DataPollWorkerTest, OnlySavedOrDiscardedRowsGoWithTheNextRunOrTheWorker)
{
    enum class Then { Nothing, Saved, Discarded };
    struct Case {
        const char* name;
        uint32_t recordMask;
        Then then;
        bool kept;
    };
    for (const Case& row : {Case{"unsaved", Plot::Intensity, Then::Nothing, true},
                            Case{"saved", Plot::Intensity, Then::Saved, false},
                            Case{"discarded", Plot::Intensity, Then::Discarded, false},
                            Case{"no recorded value", 0, Then::Nothing, false}}) {
        SCOPED_TRACE(row.name);
        for (const bool byNextRun : {true, false}) {
            SCOPED_TRACE(byNextRun ? "next run" : "worker gone");
            PollPacer ownPacer(rig);
            auto own = std::make_unique<DataPollWorker>(rig.master(), ownPacer.timing());
            ownPacer.context = own.get();
            own->setDeviceType(kPollDeviceType);
            own->setPlotVariables(Plot::Intensity, row.recordMask);
            ownPacer.allow(3);
            own->plotPollStart();
            ASSERT_TRUE(runUntil([&] { return ownPacer.delays.size() >= 4; }));
            own->plotPollStop();
            const std::string run = own->partFolder();
            ASSERT_TRUE(std::filesystem::exists(run + "/temp_part0001.csv"));
            if (row.then == Then::Saved) {
                own->setRecordingInfo(QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("kept"),
                                      QStringLiteral("device-1"));
                QSignalSpy saved(own.get(), &DataPollWorker::recordingIsSaved);
                own->saveRecording();
                ASSERT_EQ(saved.count(), 1);
                ASSERT_TRUE(saved.first().at(0).value<Result>().ok());
            } else if (row.then == Then::Discarded) {
                own->plotPollCleanup();
            }
            if (byNextRun) {
                ownPacer.allow(1);
                own->plotPollStart();
                ASSERT_TRUE(runUntil([&] { return ownPacer.delays.size() >= 5; }));
                own->plotPollStop();
                ASSERT_NE(own->partFolder(), run);
                own->plotPollCleanup(); // the new run's parts go with the worker
            }
            own.reset();
            EXPECT_EQ(std::filesystem::exists(run + "/temp_part0001.csv"), row.kept);
            std::filesystem::remove_all(run);
        }
    }
}

TEST_F(DataPollWorkerTest, PollsKeepTheirPace)
{
    select(Plot::Intensity, Plot::Intensity);
    rig.segments->setLatency(milliseconds(130));
    startAndPoll(1);
    EXPECT_EQ(pacer.delays, (std::vector<int64_t>{0, 0})); // took 130 ms: at once
    rig.segments->setLatency(milliseconds(40));
    pollMore(1);
    EXPECT_EQ(pacer.delays.back(), 60); // took 40 ms: 60 ms later
    pollMore(2); // and so on: the wait before a poll is not part of its time
    EXPECT_EQ(pacer.delays[pacer.delays.size() - 2], 60);
    EXPECT_EQ(pacer.delays.back(), 60);
    EXPECT_EQ(DataPollWorker::nextPollDelay(100), 0);
    EXPECT_EQ(DataPollWorker::nextPollDelay(-5), 105);
}

TEST_F(DataPollWorkerTest, NoNewSegmentKeepsThePaceInsteadOfPollingBackToBack)
{
    select(Plot::Intensity, Plot::Intensity);
    rig.segments->setPublishing(false); // the device never publishes a further segment
    QSignalSpy data(&worker, &DataPollWorker::newPlotData);
    startAndPoll(6);
    EXPECT_EQ(data.count(), 10); // the first poll's segment only
    const std::vector<int64_t> afterFirst(pacer.delays.begin() + 1, pacer.delays.end());
    EXPECT_EQ(afterFirst, std::vector<int64_t>(afterFirst.size(), 100));
    EXPECT_EQ(rig.segments->liveReads(), afterFirst.size());
    EXPECT_TRUE(worker.isPolling());
}

TEST_F(DataPollWorkerTest, StopEndsTheLoopWithAPollQueued)
{
    select(Plot::Intensity, Plot::Intensity);
    startAndPoll(3);
    const uint64_t reads = rig.segments->liveReads();
    const size_t scheduled = pacer.delays.size();
    QSignalSpy stopped(&worker, &DataPollWorker::hasStopped);
    pacer.allow(1);        // the poll scheduled last is queued now
    worker.plotPollStop(); // and still is
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(rig.segments->liveReads(), reads);
    EXPECT_EQ(pacer.delays.size(), scheduled);
    EXPECT_FALSE(worker.isPolling());
}

TEST_F(DataPollWorkerTest, OnlyRangesAToDAreAnnounced)
{
    select(Plot::Intensity | Plot::ActiveRange, Plot::Intensity | Plot::ActiveRange);
    QSignalSpy ranges(&worker, &DataPollWorker::activeRangeLoaded);
    rig.server().setValue(2056, {2, 0});
    startAndPoll(2);
    ASSERT_EQ(ranges.count(), 2);
    EXPECT_EQ(ranges.last().at(0).value<FlameMonitor::Range>(), FlameMonitor::Range::C);
    rig.server().setValue(2056, {4, 0});
    pollMore(3);
    EXPECT_EQ(ranges.count(), 2);
}

// A choice changed while a run records belongs to the next run: the running one keeps reading
// and writing the columns of its header, never 0 in place of a value it no longer reads.
TEST_F(DataPollWorkerTest, ASelectionChangedDuringARunAppliesFromTheNextRun)
{
    select(Plot::Intensity, Plot::Intensity | Plot::BlockIntensity);
    QSignalSpy data(&worker, &DataPollWorker::newPlotData);
    const uint64_t firstSegment = rig.segments->currentSegment();
    startAndPoll(3);
    select(Plot::StateFlameOnOff, Plot::StateFlameOnOff);
    pollMore(3);
    worker.plotPollStop();

    std::ifstream in(part("temp_part0001.csv"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Time;Intensity;BlockIntensity");
    size_t rows = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const auto values = rig.segments->segmentValues(firstSegment + rows / 10)[rows % 10];
        EXPECT_EQ(line.substr(24), std::to_string(values.intensity) + ";" + std::to_string(values.blockIntensity))
            << "row " << rows;
        ++rows;
    }
    EXPECT_EQ(rows, 60u);
    ASSERT_EQ(data.count(), 60);
    for (const auto& call : data)
        EXPECT_EQ(call.at(1).value<QList<double>>().size(), 1);
    EXPECT_GE(data.last().at(1).value<QList<double>>().front(), 5000.0); // an intensity, not a flame bit

    // The next run takes the new choice.
    startAndPoll(1);
    worker.plotPollStop();
    std::ifstream next(part("temp_part0001.csv"));
    std::getline(next, line);
    EXPECT_EQ(line, "Time;" + PlotUtils::columnNamesForMask(Plot::StateFlameOnOff, kPollDeviceType).at(1));
}

TEST_F(DataPollWorkerTest, ALostLinkIsWaitedForWithinABoundAndTheEndReported)
{
    select(Plot::Intensity, Plot::Intensity);
    QSignalSpy failed(&worker, &DataPollWorker::plotPollFailed);
    startAndPoll(2);
    const size_t before = pacer.delays.size();
    rig.session.rig.transport->setLinkUp(false);
    pacer.allow(1000);
    ASSERT_TRUE(runUntil([&] { return failed.count() == 1; }));
    EXPECT_FALSE(worker.isPolling());
    // The wait is a poll re-armed every step, never a sleep of the worker thread.
    const size_t steps = static_cast<size_t>(DataPollWorker::kConnectionWaitLimit / DataPollWorker::kConnectionWaitStep);
    EXPECT_EQ(std::vector<int64_t>(pacer.delays.begin() + static_cast<std::ptrdiff_t>(before), pacer.delays.end()),
              std::vector<int64_t>(steps, DataPollWorker::kConnectionWaitStep.count()));
    EXPECT_EQ(pacer.pauses, 0);
    EXPECT_EQ(failed.first().at(0).toULongLong(), 1u) << "the run that ended";
    EXPECT_EQ(failed.first().at(1).value<DataPollWorker::RunEnd>(), DataPollWorker::RunEnd::LinkNotBack);
}

// The device forgot the secured session during a recording. Only a new login cures that, and
// the hub's login is a job of the same worker thread: the loop must leave the thread free
// (no sleep, no read), and go on recording with a restarted reader once the session is back.
TEST_F(DataPollWorkerTest, ALostSessionLeavesTheThreadFreeAndTheRecordingGoesOnAfterTheLogin)
{
    select(Plot::Intensity, Plot::Intensity);
    QSignalSpy failed(&worker, &DataPollWorker::plotPollFailed);
    QSignalSpy data(&worker, &DataPollWorker::newPlotData);
    startAndPoll(3);
    const uint64_t starts = rig.segments->starts();
    const int received = static_cast<int>(data.count());

    rig.session.rig.expireSession();
    pollMore(1); // the read finds the session gone
    EXPECT_EQ(rig.service()->state(), Vexa::TavoService::ConnectionState::SessionLost);
    EXPECT_EQ(pacer.delays.back(), DataPollWorker::kConnectionWaitStep.count());
    const uint64_t reads = rig.segments->liveReads();
    pollMore(4); // 2 s: each poll only looks at the connection
    EXPECT_EQ(rig.segments->liveReads(), reads);
    EXPECT_EQ(pacer.pauses, 0);
    EXPECT_TRUE(worker.isPolling());
    EXPECT_EQ(static_cast<int>(data.count()), received);

    // A new session and login (as the hub's would) bring it back.
    auto logout = Vexa::TavoServiceRequest::Logout();
    rig.service()->scheduleRequest(logout);
    (void)logout.waitForReady();
    auto login = Vexa::TavoServiceRequest::Login();
    rig.service()->scheduleRequest(login);
    ASSERT_TRUE(login.waitForReady().ok());
    // The login's reads of the roles find the link working.
    ASSERT_TRUE(rig.service()->read({Vexa::NetworkObject::Create(2056, rig.dataMap())}).ok());
    ASSERT_EQ(rig.service()->state(), Vexa::TavoService::ConnectionState::Connected);
    pollMore(5);
    worker.plotPollStop();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(rig.segments->starts(), starts + 1);
    EXPECT_GT(static_cast<int>(data.count()), received);
    // One recording across the gap, its times in order: it saves and loads.
    const auto [id, saved] = saveRun(QStringLiteral("gap"));
    EXPECT_TRUE(saved.ok());
    RecordingFile file;
    ASSERT_TRUE(file.load(id, RecordingFile::kWithSamples));
    EXPECT_EQ(file.data.sampleCount(), static_cast<size_t>(data.count()));
}

TEST_F(DataPollWorkerTest, AStoppedServiceEndsTheRun)
{
    select(Plot::Intensity, Plot::Intensity);
    QSignalSpy failed(&worker, &DataPollWorker::plotPollFailed);
    startAndPoll(1);
    rig.service()->stop();
    ASSERT_TRUE(runUntil([&] { return rig.service()->state() == Vexa::TavoService::ConnectionState::NotRunning; }));
    pacer.allow(1);
    ASSERT_TRUE(runUntil([&] { return failed.count() == 1; }));
    EXPECT_FALSE(worker.isPolling());
    EXPECT_EQ(pacer.pauses, 0);
    EXPECT_EQ(failed.first().at(1).value<DataPollWorker::RunEnd>(), DataPollWorker::RunEnd::ServiceEnded);
}

TEST_F(DataPollWorkerTest, AMeasurementThatDidNotStartIsNotCollected)
{
    // The device has no live measurement objects: the reset of its statistics fails.
    select(0, 0);
    worker.resetAutoLearnData();
    worker.setAutoLearnMeasurement(0);
    QCoreApplication::processEvents();
    QSignalSpy started(&worker, &DataPollWorker::hasStarted);
    QSignalSpy failed(&worker, &DataPollWorker::plotPollFailed);
    worker.plotPollStart();
    EXPECT_EQ(started.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().at(1).value<DataPollWorker::RunEnd>(), DataPollWorker::RunEnd::MeasurementNotStarted);
    EXPECT_FALSE(worker.isPolling());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(rig.segments->liveReads(), 0u);
}

TEST_F(DataPollWorkerTest, AnArmedMeasurementIsCollectedOverTheRun)
{
    auto measurement = std::make_shared<Sim::LiveMeasurement>();
    measurement->attachTo(rig.server());
    select(0, 0);
    worker.resetAutoLearnData();
    worker.setAutoLearnMeasurement(1);
    QCoreApplication::processEvents();
    QSignalSpy started(&worker, &DataPollWorker::hasStarted);
    startAndPoll(2);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(measurement->resets(), 1u);
    Sim::LiveMeasurement::Sample sample;
    sample.uv.fill(700);
    measurement->addSample(sample);
    worker.plotPollStop();
    const auto data = worker.autoLearnData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->dataSet(1).valid);
    EXPECT_FALSE(data->dataSet(0).valid);
}

TEST_F(DataPollWorkerTest, TenSecondsRecordedAndSaved)
{
    const uint32_t mask = Plot::Intensity | Plot::BlockIntensity | Plot::AllIntensities | Plot::IntensityThreshold
        | Plot::StateFlameOnOff | Plot::ActiveRange | Plot::DeviceTemperature;
    select(mask, mask);
    const int64_t start = rig.now().time_since_epoch().count();
    const uint64_t firstSegment = rig.segments->currentSegment();
    QSignalSpy data(&worker, &DataPollWorker::newPlotData);
    startAndPoll(100);
    worker.plotPollStop();
    ASSERT_EQ(data.count(), 1000);
    EXPECT_EQ(data.first().at(1).value<QList<double>>().size(), 1 + 1 + 20 + 1 + 1 + 1 + 1);
    EXPECT_EQ(worker.lostSegments(), 0u);

    const size_t columns = 1 + 2 + 20 + 3 + 97;
    EXPECT_EQ(checkPartFiles(gnuDate(start), 10, columns, {part("temp_part0001.csv")}), "1000");

    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    worker.setRecordingInfo(QString::fromStdString(id), QStringLiteral("ten seconds"), QStringLiteral("device-1"));
    QSignalSpy saved(&worker, &DataPollWorker::recordingIsSaved);
    worker.saveRecording();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved.first().at(0).value<Result>().ok());
    const auto base = RecordingFile::fileName(id);
    ASSERT_TRUE(base);
    EXPECT_EQ(checkPartFiles(gnuDate(start), 10, columns, {*base + ".csv"}, true), "1000");

    RecordingFile file;
    ASSERT_TRUE(file.load(id, RecordingFile::kWithSamples));
    EXPECT_EQ(file.userComment, "ten seconds");
    EXPECT_EQ(file.deviceType, kPollDeviceType);
    ASSERT_EQ(file.data.sampleCount(), 1000u);
    const auto& series = file.data.series();
    ASSERT_EQ(series.size(), 2u + 20u + 4u);
    for (auto& s : series)
        ASSERT_EQ(s.values.size(), 1000u) << s.name;
    for (size_t i = 0; i < 1000; ++i) {
        const uint64_t segment = firstSegment + i / 10;
        const auto values = rig.segments->segmentValues(segment)[i % 10];
        ASSERT_EQ(series[0].values[i], values.intensity) << i;
        ASSERT_EQ(series[1].values[i], values.blockIntensity) << i;
        ASSERT_EQ(series[2].values[i], rig.segments->filterValue(segment, 0)) << i;
        ASSERT_EQ(series[21].values[i], rig.segments->filterValue(segment, 19)) << i;
        ASSERT_EQ(file.data.time().values[i].time_since_epoch().count(), start + 10 * static_cast<int64_t>(i));
    }
    EXPECT_EQ(series[22].name, "IntensityThreshold");
    EXPECT_EQ(series[22].values.back(), 8500.0);
    EXPECT_EQ(series[23].values.back(), 1.0); // flame on
    EXPECT_EQ(series[24].values.back(), 1.0); // range B
    EXPECT_EQ(series[25].values.back(), 23.5);
    EXPECT_EQ(rig.segments->servedSegments().size(), 100u);
}

} // namespace

namespace {

// A recording that loading would refuse is not reported as saved: the save fails, says so,
// and leaves no sample file.
TEST_F(DataPollWorkerTest, ARecordingWhoseTimesGoBackIsNotSavedAndTheUserIsTold)
{
    select(Plot::Intensity, Plot::Intensity);
    startAndPoll(2);
    worker.plotPollStop();
    {
        std::ofstream out(part("temp_part0001.csv"), std::ios::app);
        out << "\n2001-01-01 00:00:00.000;1";
    }
    QSignalSpy outcome(&worker, &BaseWorker::taskSucceeded);
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    const auto [id, saved] = saveRun(QStringLiteral("back"));
    EXPECT_FALSE(saved.ok());
    ASSERT_EQ(outcome.count(), 1);
    EXPECT_FALSE(outcome.first().at(0).toBool());
    EXPECT_EQ(outcome.first().at(1).toString(), QStringLiteral("The recording could not be saved."));
    EXPECT_FALSE(std::filesystem::exists(*RecordingFile::fileName(id) + ".csv"));
}

TEST_F(DataPollWorkerTest, ServiceColumnsDoNotCountAsRecordedVariablesWhenLoaded)
{
    // The service columns include one named "ActiveRange": without the active-range variable
    // in the recording it must not shift the loaded columns.
    select(Plot::Intensity | Plot::DeviceTemperature, Plot::Intensity | Plot::DeviceTemperature);
    const uint64_t firstSegment = rig.segments->currentSegment();
    startAndPoll(5);
    worker.plotPollStop();
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    worker.setRecordingInfo(QString::fromStdString(id), QStringLiteral("service"), QStringLiteral("device-1"));
    worker.saveRecording();

    RecordingFile file;
    ASSERT_TRUE(file.load(id, RecordingFile::kWithSamples));
    ASSERT_EQ(file.data.columnNames(), (std::vector<std::string>{"Time", "Intensity", "DeviceTemperature"}));
    ASSERT_EQ(file.data.sampleCount(), 50u);
    EXPECT_EQ(file.data.series()[0].values[13], rig.segments->segmentValues(firstSegment + 1)[3].intensity);
    EXPECT_EQ(file.data.series()[1].values[13], 23.5);
}

} // namespace

namespace {

TEST_F(DataPollWorkerTest, SegmentsThatWentByUnreadAreCountedAndReported)
{
    select(Plot::Intensity, Plot::Intensity);
    QSignalSpy lost(&worker, &DataPollWorker::segmentsLost);
    rig.segments->setLatency(milliseconds(250)); // a slow link: each read takes 2.5 segments
    const int64_t firstSample = rig.now().time_since_epoch().count() + 250; // after the first read
    startAndPoll(4);
    worker.plotPollStop();
    EXPECT_GE(worker.lostSegments(), 4u);
    ASSERT_GE(lost.count(), 1);
    EXPECT_EQ(lost.last().at(0).toULongLong(), worker.lostSegments());
    // The rows still never go back in time (no fixed step: segments are missing).
    EXPECT_EQ(checkPartFiles(gnuDate(firstSample), 0, 2, {part("temp_part0001.csv")}),
              "40");
}

} // namespace
