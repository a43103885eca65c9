// The parameter worker's list operations against the simulated flame monitor: the public
// slots in the test's thread, the posted steps run from the fake clock's queue, the model in
// the test's thread.

#include "parameter_rig.h"

#include "app/shell/model_test_support.h"

#include "sim/safety_reply_rules.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <mutex>
#include <thread>

namespace ParameterWorkerTest {

using Model = ParameterListModel;
using Section = SafetyDataMap::Section;

// Groups the simulated device, the fake clock, the worker and a record of every signal the worker
// emits. Members are built in declaration order, so rig and clock exist before the worker's
// initializer calls rig.master(). They are destroyed in reverse, so the worker goes first.
class WorkerRig {
public:
    WorkerRig()
        : worker(rig.master())
    {
        // The worker's delays go to the fake clock, so a posted step runs only when the test calls
        // runPosted().
        worker.setTiming(clock.timing());
        // Each handler appends in emission order, so a test can compare whole sequences, such as
        // busy == {true, false}.
        QObject::connect(&worker, &BaseWorker::workProgress, [this](int p) { progress.push_back(p); });
        QObject::connect(&worker, &BaseWorker::message, [this](const QString& m) { messages.push_back(m); });
        QObject::connect(&worker, &BaseWorker::isBusyChanged, [this](bool b) { busy.push_back(b); });
        QObject::connect(&worker, &BaseWorker::taskSucceeded, [this](bool ok, const QString& text) { outcomes.emplace_back(ok, text); });
    }

    ParameterRig rig;
    ParameterClock clock;
    ParameterWorker worker;
    // Percent values from workProgress, such as 0, 10, 20, 30 while three objects are read.
    std::vector<int> progress;
    std::vector<QString> messages;
    std::vector<bool> busy;
    // One pair per finished task: the success flag and the report text, which is empty on success.
    std::vector<std::pair<bool, QString>> outcomes;
};

// Reads one role of one row as text. A row with no value yet gives "", which the tests use to see
// that nothing was loaded.
QString text(const Model& model, int row, int role) { return value(model, row, role).toString(); }

// Converts a plain range index into FlameMonitor::Range. Index 1 is the range the model shows
// after selectRange(1).
ParameterFile::Key safetyKey(SafetyParamId id, int range)
{
    return ParameterFile::SafetyKey{id, static_cast<FlameMonitor::Range>(range)};
}

// Row of FFDT in the list that initDevParams() builds. The hand-built set in the first test puts
// FFDT at row 7 instead, after 3 objects and 4 common values.
constexpr int kFfdtRow = 9;

// 3 objects, 4 common values (two blocks of two) and 3 range values: progress 30 after the
// objects, 50 halfway through the common read, 100 at the end of the range read.
TEST(ParameterWorker, LoadingValuesReportsProgressByListAndFillsEveryRow)
{
    WorkerRig w;
    ParameterFile set;
    for (const uint16_t id : {128, 2080, 780})
        set.addEntry(ParameterFile::Key{id}, "");
    for (const auto id : {CommonParamId::SafetyTag, CommonParamId::DataRevision, CommonParamId::DeviceId, CommonParamId::FirmwareVersion})
        set.addEntry(ParameterFile::Key{id}, "");
    for (const auto id : {SafetyParamId::FFDT, SafetyParamId::FilterUV, SafetyParamId::WeightUV})
        set.addEntry(safetyKey(id, 1), "");
    Model model;
    model.setParameterSet(set);

    // Loading posts one step. runPosted() runs it and returns how many steps it ran.
    w.worker.loadValues(&model, 1);
    EXPECT_EQ(w.clock.runPosted(), 1u);
    const auto& p = w.progress;
    // Index of the first occurrence of a value, or p.size() if it is absent. A missing 30, 50 or
    // 100 therefore makes one of the ordering asserts fail.
    const auto at = [&p](int value) { return std::find(p.begin(), p.end(), value) - p.begin(); };
    ASSERT_LT(at(30), at(50)) << testing::PrintToString(p);
    ASSERT_LT(at(50), at(100)) << testing::PrintToString(p);
    // Each of the 3 objects is worth 10: the start at 0, then 10 and 20, then 30 once the third
    // object is read.
    EXPECT_EQ(std::vector<int>(p.begin(), p.begin() + 3), (std::vector<int>{0, 10, 20}));
    // Every value but the last rises; the final 0 resets the progress bar after the step.
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end() - 1)) << testing::PrintToString(p);
    EXPECT_EQ(p.back(), 0);
    // The step asks the clock for exactly one wait, of 250 ms.
    EXPECT_EQ(w.clock.waits(), std::vector<int64_t>{250});
    EXPECT_EQ(w.busy, (std::vector<bool>{true, false}));

    // Values are kept per range. Only after selecting range 1 do the old-value cells show what was
    // loaded for range 1.
    model.selectRange(1);
    // After a load the new value is set equal to the loaded old value.
    EXPECT_EQ(text(model, 0, Model::OldValue), "31");
    EXPECT_EQ(text(model, 0, Model::NewValue), "31");
    // Row 7 is FFDT here: rows 0 to 2 are objects and rows 3 to 6 the common values. It must match
    // section 1 of the simulated device.
    EXPECT_EQ(text(model, 7, Model::OldValue).toULongLong(),
              w.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section1));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(text(model, row, Model::OldValue).isEmpty()) << row;
    // Range A's slot stays empty: the values belong to range B.
    model.selectRange(0);
    EXPECT_EQ(text(model, 7, Model::OldValue), "");
}

TEST(ParameterWorker, ARefusedReadShowsTheSafetyExceptionUntilTheStepEnds)
{
    // Both block entries of the gateway refuse with exception code 2, so no FFDT value can come
    // back.
    WorkerRig w;
    Model model;
    model.initDevParams();
    Sim::SafetyGatewayFaults faults;
    faults.block[0].exception = 2;
    faults.block[1].exception = 2;
    w.rig.device().setFaults(faults);
    w.worker.loadValues(&model, 0);
    w.clock.runPosted();
    ASSERT_FALSE(w.messages.empty());
    // The exception text is shown first, and an empty message clears it when the step ends.
    EXPECT_EQ(w.messages.front(), "Safety-Exception:NoPermission");
    EXPECT_EQ(w.messages.back(), "");
    EXPECT_EQ(text(model, kFfdtRow, Model::OldValue), "");
}

// Two requests made before either runs: each step works on its own model and range.
TEST(ParameterWorker, QuickRequestsDoNotMix)
{
    // Both requests are queued before either runs. Each posted step must keep its own model and
    // range instead of reading shared state when it runs.
    WorkerRig w;
    Model first, second;
    first.initDevParams();
    second.initDevParams();
    w.worker.loadValue(&first, kFfdtRow, 0);
    w.worker.loadValue(&second, kFfdtRow, 2);
    // Two steps ran. first holds only a range 0 value and second only a range 2 value; the other
    // slots stay "".
    EXPECT_EQ(w.clock.runPosted(), 2u);
    EXPECT_EQ(text(first, kFfdtRow, Model::OldValue).toULongLong(), w.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section1));
    second.selectRange(2);
    EXPECT_EQ(text(second, kFfdtRow, Model::OldValue).toULongLong(), w.rig.safetyValue(SafetyParamId::FFDT, 2, Section::Section1));
    second.selectRange(0);
    EXPECT_EQ(text(second, kFfdtRow, Model::OldValue), "");
    first.selectRange(2);
    EXPECT_EQ(text(first, kFfdtRow, Model::OldValue), "");
}

// The user edits FFDT: section 0 is written, then section 1, and the reload 1500 ms later
// shows the written value as old and new value.
TEST(ParameterWorker, SavingWritesSection0ThenSection1AndTheReloadShowsOldEqualNew)
{
    WorkerRig w;
    Model model;
    model.initDevParams();
    // Loads range 1 first, so the model knows the device's current FFDT value as its old value.
    w.worker.loadValues(&model, 1);
    w.clock.runPosted();
    model.selectRange(1);
    const uint64_t old = w.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section1);
    // A value that differs from the device's, e.g. old 150 gives "175".
    const QString wanted = QString::number(old + 25);
    ASSERT_TRUE(model.setData(model.index(kFfdtRow, 0), wanted, Model::NewValue));

    // Each controller sees every write request: note where they go.
    std::mutex mutex;
    std::vector<uint16_t> writtenAddresses;
    // The rule may be called from the device's own threads, hence the mutex. It only records write
    // addresses and returns std::nullopt, adding no reply of its own.
    w.rig.device().setAccessRule([&](const Sim::SafetyWire::Request& request, uint32_t, const Sim::SafetyMemory&)
                                     -> std::optional<std::vector<uint8_t>> {
        std::lock_guard lock(mutex);
        if (request.type == Sim::SafetyWire::WriteRequest)
            writtenAddresses.push_back(request.address);
        return std::nullopt;
    });
    // Drops the outcome of the earlier load, so only the save's outcome is checked below.
    w.outcomes.clear();
    w.worker.saveChanges(&model, 1);
    // Only the save step runs here. The reload it posts is delayed and stays queued.
    EXPECT_EQ(w.clock.runPosted(), 1u) << "the reload waits for its delay";
    // Removes the recording rule before the rig reads the values back.
    w.rig.device().setAccessRule(nullptr);
    EXPECT_EQ(w.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section0), old + 25);
    EXPECT_EQ(w.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section1), old + 25);
    EXPECT_EQ(w.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section1, 2), old + 25);
    const auto section0 = ParameterRig::address(SafetyParamId::FFDT, 1, Section::Section0).address;
    const auto section1 = ParameterRig::address(SafetyParamId::FFDT, 1, Section::Section1).address;
    // Each address appears twice, once per controller seeing the write. Every section 0 write
    // comes before any section 1 write.
    EXPECT_EQ(writtenAddresses, (std::vector<uint16_t>{section0, section0, section1, section1}));
    // One successful outcome with empty report text.
    EXPECT_EQ(w.outcomes, (std::vector<std::pair<bool, QString>>{{true, QString()}}));

    // Before the reload the row still shows the change; the reload is due 1500 ms later.
    EXPECT_TRUE(value(model, kFfdtRow, Model::HasChange).toBool());
    // The one queued step is the reload, delayed by 1500 ms.
    EXPECT_EQ(w.clock.postedDelays(), std::vector<int64_t>{1500});
    // Runs the reload, which rereads FFDT, so old and new value match and the change mark goes
    // away.
    w.clock.runPosted();
    EXPECT_EQ(text(model, kFfdtRow, Model::OldValue), wanted);
    EXPECT_EQ(text(model, kFfdtRow, Model::NewValue), wanted);
    EXPECT_FALSE(value(model, kFfdtRow, Model::HasChange).toBool());
}

TEST(ParameterWorker, ARefusedSectionIsReportedAndAfterASection0RefusalSection1StaysUntouched)
{
    // Each case refuses writes in the address span from first to end. One span holds FFDT's
    // section 0 address, the other its section 1 address.
    struct Case {
        const char* what;
        uint16_t first, end; // refused addresses
        bool section0Written;
        const char* report;
    };
    const std::vector<Case> cases{
        {"section 0 refused", 1, 5000, false, "Not written: FFDT"},
        {"section 1 refused", 5000, 10000, true, "Written to section 0 only, section 1 keeps the old value: FFDT"},
    };
    // A fresh rig per case, so neither the values nor the signals of one case reach the next.
    for (const auto& c : cases) {
        WorkerRig w;
        Model model;
        model.initDevParams();
        w.worker.loadValue(&model, kFfdtRow, 0);
        w.clock.runPosted();
        const uint64_t old0 = w.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section0);
        const uint64_t old1 = w.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section1);
        // Based on section 1, the value the model loaded as old, e.g. old 150 asks for 157.
        const uint64_t wanted = old1 + 7;
        model.setData(model.index(kFfdtRow, 0), QString::number(wanted), Model::NewValue);
        // Installs a rule that refuses every write whose address falls in the case's span.
        w.rig.device().setAccessRule(Sim::SafetyReplyRules::refuseWrites(c.first, c.end, 2));
        w.worker.saveChanges(&model, 0);
        w.clock.runPosted();
        w.rig.device().setAccessRule(nullptr);

        // Section 0 takes the new value only when section 1 is the refused one. In the first case
        // the save stops after the refused section 0 and never touches section 1.
        EXPECT_EQ(w.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section0), c.section0Written ? wanted : old0) << c.what;
        EXPECT_EQ(w.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section1), old1) << c.what;
        ASSERT_EQ(w.outcomes.size(), 1u) << c.what;
        // Either refusal fails the task and names FFDT in the report.
        EXPECT_FALSE(w.outcomes[0].first) << c.what;
        EXPECT_EQ(w.outcomes[0].second, QString::fromLatin1(c.report)) << c.what;
        // The reload shows the refused row still differing.
        w.clock.runPosted();
        EXPECT_TRUE(value(model, kFfdtRow, Model::HasChange).toBool()) << c.what;
    }
}

// Device objects go in one request: one refused object keeps the other from being stored.
TEST(ParameterWorker, ObjectsAreWrittenInOneRequestAndARefusalIsReported)
{
    WorkerRig w;
    ParameterFile set;
    // The third argument is the new value the save writes, as the readback of 12 below shows.
    set.addEntry(ParameterFile::Key{uint16_t{128}}, "31", "12");
    set.addEntry(ParameterFile::Key{uint16_t{780}}, "0", "3");
    Model model;
    model.setParameterSet(set);
    w.worker.saveChanges(&model, 0);
    w.clock.runPosted();
    // Builds object 128 against the rig's data map, so it can be read through the service
    // independently of the worker.
    auto address = Vexa::NetworkObject::Create(128, w.rig.dataMap());
    ASSERT_TRUE(w.rig.service()->read({address}).ok());
    EXPECT_EQ(address->to<uint16_t>(), 12);
    ASSERT_EQ(w.outcomes.size(), 1u);
    // On failure, the report text is printed with the assertion.
    EXPECT_TRUE(w.outcomes[0].first) << w.outcomes[0].second.toStdString();

    // 0..20 mA while failure information is on is refused: the whole request stays unstored.
    ParameterFile refused;
    // The old value "12" matches what the first save stored, so any other value read back would
    // mean part of this request was stored.
    refused.addEntry(ParameterFile::Key{uint16_t{128}}, "12", "17");
    refused.addEntry(ParameterFile::Key{uint16_t{2080}}, "0", "1");
    refused.addEntry(ParameterFile::Key{uint16_t{839}}, "0", "no number");
    model.setParameterSet(refused);
    w.worker.saveChanges(&model, 0);
    w.clock.runPosted();
    ASSERT_TRUE(w.rig.service()->read({address}).ok());
    // Object 128 still reads 12, not 17: the refusal kept the whole request from being stored.
    EXPECT_EQ(address->to<uint16_t>(), 12);
    ASSERT_EQ(w.outcomes.size(), 2u);
    EXPECT_FALSE(w.outcomes[1].first);
    // Every object of the refused request is named, with 839 listed first.
    EXPECT_EQ(w.outcomes[1].second, "Not written: object 839, object 128, object 2080");
}

// Range 4 names no measuring range: no safety parameter is addressed with it.
TEST(ParameterWorker, SavingWithRange4WritesNoSafetyParameter)
{
    WorkerRig w;
    Model model;
    model.initDevParams();
    // Marks FFDT changed, so a save would write it if the range allowed.
    model.setData(model.index(kFfdtRow, 0), QStringLiteral("123"), Model::NewValue);
    const size_t writesBefore = w.rig.device().requestCount(Sim::SafetyWire::WriteRequest);
    // Range 4 is passed where 0 to 3 name the ranges.
    w.worker.saveChanges(&model, 4);
    w.clock.runPosted();
    // The write request count is unchanged, so no safety write reached the device.
    EXPECT_EQ(w.rig.device().requestCount(Sim::SafetyWire::WriteRequest), writesBefore);
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0].second, "Not written: FFDT");
}

// A text that is no value of the parameter gives a parameter without data: never written.
TEST(ParameterWorker, ATextThatIsNoValueIsNotWritten)
{
    WorkerRig w;
    Model model;
    model.initDevParams();
    // A text with a unit and a fraction, which does not convert to a value of FFDT.
    model.setData(model.index(kFfdtRow, 0), QStringLiteral("1.5 s"), Model::NewValue);
    const size_t writesBefore = w.rig.device().requestCount(Sim::SafetyWire::WriteRequest);
    w.worker.saveChanges(&model, 0);
    w.clock.runPosted();
    EXPECT_EQ(w.rig.device().requestCount(Sim::SafetyWire::WriteRequest), writesBefore);
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0], std::make_pair(false, QStringLiteral("Not written: FFDT")));
}

TEST(ParameterWorker, NothingChangedEndsTheSaveAtOnce)
{
    // Nothing in the freshly built list differs, so the save has nothing to write.
    WorkerRig w;
    Model model;
    model.initDevParams();
    w.worker.saveChanges(&model, 0);
    w.clock.runPosted();
    // No busy signal means the worker never started a step. No posted delay means no reload was
    // queued either.
    EXPECT_TRUE(w.busy.empty());
    EXPECT_TRUE(w.clock.postedDelays().empty());
}

// The error counters of the controller the selector names.
TEST(ParameterWorker, SelectingTheSecondControllerShowsItsErrorCounters)
{
    WorkerRig w;
    Model model;
    // Builds the error counter list instead of the device parameter list.
    model.initErrorCountParams();
    w.worker.loadValues(&model, 0);
    w.clock.runPosted();
    EXPECT_EQ(text(model, 0, Model::OldValue), "State: Successful - Counter: 0");
    EXPECT_EQ(text(model, 1, Model::OldValue), "0x00000001<br>ADC_TEST_AMPLITUDE_HIGH");
    EXPECT_EQ(text(model, 38, Model::OldValue), "0");

    // Posts a step that writes the selector object. The next load then reads the counters of the
    // controller it names.
    w.worker.selectFM(1);
    w.clock.runPosted();
    // The selector object holds the bytes {1, 0} after the step.
    EXPECT_EQ(w.rig.server().value(Sim::DeveloperObjects::SelectorId), (std::vector<uint8_t>{1, 0}));
    // The same model is loaded again, so the rows below show the second controller's counters.
    w.worker.loadValues(&model, 0);
    w.clock.runPosted();
    EXPECT_EQ(text(model, 0, Model::OldValue), "State: Canceled - Counter: 0");
    EXPECT_EQ(text(model, 1, Model::OldValue), "0x00000002<br>ADC_TEST_AMPLITUDE_LOW");
    EXPECT_EQ(text(model, 45, Model::OldValue), "107");
}

// The steps run in another thread while the views read the model: the rows change only in
// the model's thread (run under the thread sanitizer).
TEST(ParameterWorker, ValuesReadInTheWorkerThreadChangeTheModelOnlyInItsOwnThread)
{
    // Checks that loaded values reach the model only through the model's own thread, using the
    // thread sanitizer.
    WorkerRig w;
    Model model;
    model.initDevParams();
    w.worker.loadValues(&model, 0);
    // Runs the posted steps in another thread, while the test thread keeps processing events and
    // reading the model.
    std::thread workerThread([&] { w.clock.runPosted(); });
    // Rows are counted in the test thread. Values the worker thread delivers appear only while
    // events are processed here.
    EXPECT_TRUE(processEventsUntil([&] {
        int filled = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            filled += text(model, row, Model::OldValue).isEmpty() ? 0 : 1;
        return filled == model.rowCount();
    }));
    // Joins before the rig and model, which the thread uses by reference, are destroyed.
    // Destroying a joinable std::thread would call std::terminate.
    workerThread.join();
}

} // namespace ParameterWorkerTest
