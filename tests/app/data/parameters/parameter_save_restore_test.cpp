// Save-all and restore against simulated flame monitors, the history files checked with jq and
// the checksums with an outside reference written in Python. The worker's steps run from the
// fake clock's queue in the test's thread; the request queues run on their own threads.

#include "parameter_rig.h"

#include "app/data/history_folders.h"
#include "app/setup/autolearn_rig.h"
#include "app/shell/model_test_support.h"

#include "data/autolearn_file.h"
#include "data/device_file.h"
#include "data/history_id.h"
#include "data/parameter_file.h"
#include "setup/setup_utils.h"

#include "sim/safety_reply_rules.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ParameterSaveRestoreTest {

using Section = SafetyDataMap::Section;
using Block = Sim::AutoLearnStorage::Block;

// The text of a checksum not yet known.
const QString kNotYetKnown = QStringList(4, QStringLiteral("??")).join(QLatin1Char('-'));

// Starts the tool, writes the input to its standard input and closes that channel, waits up to a
// minute, and returns its trimmed standard output. A nonzero exit code fails the current test and
// shows the tool's error output. If the tool does not start within 30 seconds, the text "<not
// started>" is returned, and any comparison against it then fails.
QString runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return QStringLiteral("<not started>");
    process.write(input);
    // Closing the write channel gives the tool end-of-input, so a tool that reads standard input
    // can finish instead of waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// With -r, jq prints strings without quotes, so ids compare directly with the std::string ids in
// memory. Lengths and booleans come back as text such as "2" or "true".
QString jq(const QString& filter, const std::optional<std::string>& file)
{
    return runTool(QStringLiteral(KIVO_JQ), {QStringLiteral("-r"), filter, QString::fromStdString(file.value_or(""))});
}

// The outside reference's CRC of a memory image, as the checksum text shows it.
QString referenceChecksum(const std::vector<uint8_t>& image)
{
    // The image goes to the reference script as one hex string on its command line. The script's
    // hex answer is parsed base 16 and formatted with the same checksumText the application uses,
    // so the tests compare the two checksums as text.
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())).toHex());
    const QString crc = runTool(QStringLiteral(KIVO_PYTHON), {QStringLiteral(KIVO_CHECKSUM_REFERENCE_SCRIPT), QStringLiteral("--hex"), hex});
    bool ok = false;
    const uint32_t value = crc.toUInt(&ok, 16);
    EXPECT_TRUE(ok) << crc.toStdString();
    return SetupUtils::checksumText(value);
}

// Empties the device, parameter and auto-learn history folders, so file counts and loads in a test
// see only the files that test wrote.
void freshHistory()
{
    TestFolders::freshFolder(&StandardPath::deviceDataPath);
    TestFolders::freshFolder(&StandardPath::parameterDataPath);
    TestFolders::freshFolder(&StandardPath::autoLearnDataPath);
}

// Counts only regular files whose names match the glob pattern. The folder is given as the
// StandardPath function that returns its path.
int filesIn(std::string_view (*folder)(), const QString& pattern)
{
    return static_cast<int>(QDir(QString::fromStdString(std::string(folder()))).entryList({pattern}, QDir::Files).size());
}

// Saves a device file with a fresh history id and fixed name and serial. The save must succeed
// because a restore looks the device file up by id, and an unknown id is refused at once (see
// MissingFilesAreReportedBeforeAnythingIsWritten).
DeviceFilePtr deviceFile(uint64_t type = kFourRangeType)
{
    auto file = std::make_shared<DeviceFile>();
    file->setId(HistoryId::create().toStdString());
    file->setDeviceType(type, "");
    file->setDeviceName("Burner 7");
    file->setSerialNumber("SIM0000042");
    EXPECT_TRUE(file->save());
    return file;
}

// Bundles one simulated device, the fake clock and a ParameterWorker, and records every signal the
// worker emits into vectors. Tests then check the order and count of outcomes, progress, checksums
// and results after the run. Members are built in declaration order, so rig exists before worker
// takes rig.master().
class SaveRestoreRig {
public:
    explicit SaveRestoreRig(int rangeCount = 4)
        : rig(rangeCount)
        , worker(rig.master())
    {
        // With the clock's timing, each delay of the worker becomes a posted step that the test
        // runs by hand instead of a real wait.
        worker.setTiming(clock.timing());
        // taskSucceeded is stored as (ok, text) pairs. A successful save with nothing to note is
        // expected as (true, empty).
        QObject::connect(&worker, &BaseWorker::taskSucceeded, [this](bool ok, const QString& text) { outcomes.emplace_back(ok, text); });
        QObject::connect(&worker, &ParameterWorker::transferProgress, [this](float p) { progress.push_back(p); });
        QObject::connect(&worker, &ParameterWorker::readBackProgress, [this](float p) { readBack.push_back(p); });
        QObject::connect(&worker, &ParameterWorker::transferCheckSums,
                         [this](const QString& w, const QString& r) { checksums.emplace_back(w, r); });
        QObject::connect(&worker, &ParameterWorker::transferResult, [this](const Result& r) { results.push_back(r); });
    }

    // Runs the save and every step it posts after it, one by one; beforeStep(n) acts before
    // the n-th of those (counted from 1). The delays of those steps.
    std::vector<int64_t> saveAll(const DeviceFilePtr& file, const QString& report = {},
                                 const std::function<void(size_t)>& beforeStep = {})
    {
        // The first runPosted must run exactly the job saveAllToFile posted. Each later pass must
        // find exactly one pending step. It records that step's delay, calls beforeStep with the
        // 1-based count, then runs the step. The cap of 1000 ends a worker that keeps reposting.
        // An empty result means the save finished in its first step.
        worker.saveAllToFile(file, QStringLiteral("saved"), report);
        EXPECT_EQ(clock.runPosted(), 1u);
        std::vector<int64_t> delays;
        for (auto pending = clock.postedDelays(); !pending.empty() && delays.size() < 1000;
             pending = clock.postedDelays()) {
            EXPECT_EQ(pending.size(), 1u) << "one step at a time";
            delays.push_back(pending.front());
            if (beforeStep)
                beforeStep(delays.size());
            clock.runPosted();
        }
        return delays;
    }

    // restoreFromFiles answers at once with whether it accepted the job; runPosted then runs the
    // job. An accepted restore must emit exactly one transferResult, which is returned; a refused
    // one emits none, and the refusal itself is returned.
    Result restore(const DeviceFilePtr& file, const std::string& parameterId, const std::string& autoLearnId)
    {
        const Result accepted = worker.restoreFromFiles(QString::fromStdString(file->id), QString::fromStdString(parameterId),
                                                        QString::fromStdString(autoLearnId));
        clock.runPosted();
        // Because of this count check, a test that restores twice on one rig clears results in
        // between.
        EXPECT_EQ(results.size(), accepted.ok() ? 1u : 0u);
        return results.empty() ? accepted : results.back();
    }

    // Reads one object through the rig's service and returns it as a 16-bit word. A failed read
    // fails the test and names the id.
    uint16_t word(uint16_t id) const
    {
        auto object = Vexa::NetworkObject::Create(id, rig.dataMap());
        EXPECT_TRUE(rig.service()->read({object}).ok()) << id;
        return object->to<uint16_t>();
    }

    // ASSERT inside a void member returns from it early, so a value that does not parse is never
    // written.
    void setWord(uint16_t id, const char* text)
    {
        auto object = Vexa::NetworkObject::Create(id, rig.dataMap());
        ASSERT_TRUE(object->fromString(text));
        ASSERT_TRUE(rig.service()->write({object}).ok()) << id;
    }

    // any_cast on a pointer yields null when the result holds no RestoreFailure, so successes and
    // other results give an empty text.
    static QString failureText(const Result& result)
    {
        const auto* failure = std::any_cast<ParameterWorker::RestoreFailure>(&result.value);
        return failure ? failure->text : QString();
    }

    ParameterRig rig;
    ParameterClock clock;
    ParameterWorker worker;
    std::vector<std::pair<bool, QString>> outcomes;
    std::vector<float> progress, readBack;
    std::vector<std::pair<QString, QString>> checksums;
    std::vector<Result> results;
};

TEST(ParameterSaveAll, WritesBothFilesLinksThemAndPrintsAReportOnlyWhenNamed)
{
    // These three stored sets must come out as two entries in the auto-learn file: entry 0 with a
    // non-empty Backlight and entry 1 with an empty one.
    freshHistory();
    TranslationScope english("en_US");
    SaveRestoreRig s;
    s.rig.storage->setSet(Block::External, 0, AutoLearnSets::stored(10));
    s.rig.storage->setSet(Block::External, 100, AutoLearnSets::stored(20, 2));
    s.rig.storage->setSet(Block::External, 1, AutoLearnSets::stored(30));
    const auto file = deviceFile();

    // The first save names no report. jq then checks that the device file on disk links the same
    // ids as the in-memory lists, and that the parameter file's own ID and DeviceID point back to
    // them.
    s.saveAll(file);
    ASSERT_EQ(s.outcomes, (std::vector<std::pair<bool, QString>>{{true, QString()}}));
    ASSERT_EQ(file->parameters.size(), 1u);
    ASSERT_EQ(file->autoLearnDataSets.size(), 1u);
    const auto deviceName = DeviceFile::fileName(file->id);
    EXPECT_EQ(jq(QStringLiteral(".Parameters[0]"), deviceName).toStdString(), file->parameters[0]);
    EXPECT_EQ(jq(QStringLiteral(".AutoLearnDataSets[0]"), deviceName).toStdString(), file->autoLearnDataSets[0]);
    const auto setName = ParameterFile::fileName(file->parameters[0]);
    EXPECT_EQ(jq(QStringLiteral(".ID"), setName).toStdString(), file->parameters[0]);
    EXPECT_EQ(jq(QStringLiteral(".DeviceID"), setName).toStdString(), file->id);
    const auto autoLearnName = AutoLearn::File::fileName(file->autoLearnDataSets[0]);
    // Slot 0's flame and background set stay one entry; slot 1 is the next.
    EXPECT_EQ(jq(QStringLiteral(".AutoLearn | length"), autoLearnName), "2");
    EXPECT_EQ(jq(QStringLiteral(".AutoLearn[0].Backlight | length > 0"), autoLearnName), "true");
    EXPECT_EQ(jq(QStringLiteral(".AutoLearn[1].Backlight | length"), autoLearnName), "0");

    // The report folder starts empty, so any PDF found there was written by this second save. Each
    // save appends a new set, so parameters grows from 1 to 2.
    QTemporaryDir reports;
    const QString report = reports.filePath(QStringLiteral("report.pdf"));
    EXPECT_TRUE(QDir(reports.path()).isEmpty());
    s.saveAll(file, report);
    EXPECT_EQ(file->parameters.size(), 2u);
    // pdftotext with "-" writes the extracted text to standard output, which runTool returns.
    const QString text = runTool(QStringLiteral(KIVO_PDFTOTEXT), {report, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Tolvane - Parameter list"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" -> ")));
}

// A history file that cannot be written is reported, and only what was stored is linked.
TEST(ParameterSaveAll, AFileThatCannotBeWrittenIsReportedAndNotLinked)
{
    // The parameter-data folder is replaced by a plain file of the same name, so writing the
    // parameter file fails while the other two folders stay usable.
    freshHistory();
    SaveRestoreRig s;
    const auto file = deviceFile();
    // A plain file where the parameter-data folder belongs.
    QString folder = QString::fromStdString(std::string(StandardPath::parameterDataPath()));
    // Trailing slashes are chopped so that QFile creates a file at the folder's own name.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The folder is put back right after the save, so the reload below and later tests have it
    // again.
    s.saveAll(file);
    QFile::remove(folder);
    QDir().mkpath(folder);
    ASSERT_EQ(s.outcomes.size(), 1u);
    EXPECT_FALSE(s.outcomes[0].first);
    EXPECT_EQ(s.outcomes[0].second, "The parameter set could not be saved.");
    // The auto-learn file was written and stays linked, both in memory and in the reloaded device
    // file, while the failed parameter set is linked nowhere.
    EXPECT_TRUE(file->parameters.empty());
    EXPECT_EQ(file->autoLearnDataSets.size(), 1u);
    DeviceFile stored;
    ASSERT_TRUE(stored.load(file->id));
    EXPECT_TRUE(stored.parameters.empty());
    EXPECT_EQ(stored.autoLearnDataSets, file->autoLearnDataSets);
}

// The link drops during the safety read and comes back: the save waits for it, pauses, reads
// again from the start and stores one set. Its waits are posted steps: the worker thread,
// shared by every worker of the session, is never put to sleep.
TEST(ParameterSaveAll, ALinkDropMidSaveRepeatsAndStoresOneSet)
{
    freshHistory();
    SaveRestoreRig s;
    const auto file = deviceFile();
    // The simulated transport takes the link down after the count given here. beforeStep brings it
    // back before the third posted step and polls the rig, so the service sees the link is up
    // again.
    s.rig.session.rig.transport->dropLinkAfter(40);
    const auto delays = s.saveAll(file, {}, [&](size_t n) {
        if (n == 3) {
            s.rig.session.rig.transport->setLinkUp(true);
            s.rig.poll();
        }
    });
    // These delays are pinned exactly: three steps of 500 and one of 1000. An empty waits() shows
    // that none of them blocked the thread.
    EXPECT_EQ(delays, (std::vector<int64_t>{500, 500, 500, 1000}));
    EXPECT_TRUE(s.clock.waits().empty());
    ASSERT_EQ(s.outcomes.size(), 1u);
    EXPECT_TRUE(s.outcomes[0].first) << s.outcomes[0].second.toStdString();
    EXPECT_EQ(file->parameters.size(), 1u);
    // Only one par_*.json exists, so the interrupted first read stored no set of its own.
    EXPECT_EQ(filesIn(&StandardPath::parameterDataPath, QStringLiteral("par_*.json")), 1);
}

TEST(ParameterSaveAll, ALinkThatStaysDownEndsTheSaveAfterABoundedWaitAndSavesNothing)
{
    freshHistory();
    SaveRestoreRig s;
    const auto file = deviceFile();
    // With the link down from the start, the save posts one poll step after another until the
    // limit. For example, a limit that is twenty polls long gives twenty steps, each delayed by
    // one poll.
    s.rig.session.rig.transport->setLinkUp(false);
    const auto delays = s.saveAll(file);
    const size_t steps = static_cast<size_t>(ParameterWorker::ConnectionWaitLimit / ParameterWorker::ConnectionPoll);
    EXPECT_EQ(delays, std::vector<int64_t>(steps, ParameterWorker::ConnectionPoll.count()));
    EXPECT_TRUE(s.clock.waits().empty());
    ASSERT_EQ(s.outcomes.size(), 1u);
    EXPECT_FALSE(s.outcomes[0].first);
    EXPECT_TRUE(file->parameters.empty());
    // The "*.json" pattern counts every JSON file in the folder, so a failed save leaves no
    // partial file behind.
    EXPECT_EQ(filesIn(&StandardPath::parameterDataPath, QStringLiteral("*.json")), 0);
}

// What a save takes from a device restores onto that device, a current output without a
// variable output assigned (channel 0) included. A set that holds a value the device must not
// be given back (a lock-out byte other than 0 and 1, which the set can only hold as "invalid")
// is saved with a note naming it, and a restore refuses it before the first write with the same
// reason.
TEST(ParameterSaveAll, ASetIsSavedRestorableOrSaysAtOnceWhatItWillNotRestore)
{
    TranslationScope english("en_US");
    // The same fault text appears after the save's note and after the restore's refusal, which
    // checks that both report the same reason.
    const char* lockoutFault = "Non volatile lock out = \"invalid\": neither true nor false";
    struct Case {
        const char* what;
        std::function<void(SaveRestoreRig&)> prepare;
        bool restores;
    };
    // One case must restore and one must be refused. Each case runs on fresh folders and a fresh
    // rig, so nothing carries over between them.
    const Case cases[] = {
        {"current output 1 without a channel",
         [](SaveRestoreRig& s) { s.rig.server().setValue(768, {0, 0}); }, true},
        {"a lock-out byte of 2",
         [](SaveRestoreRig& s) {
             // The lock-out byte is set in both sections, so whichever section the save reads
             // holds 2.
             for (const auto section : {Section::Section0, Section::Section1})
                 s.rig.setSafetyValue(SafetyParamId::NonVolatileLockOut, 0, section, 2);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshHistory();
        SaveRestoreRig s;
        c.prepare(s);
        const auto file = deviceFile();
        // 0x3FF sets the ten low bits of the group mask.
        file->selectedGroups = 0x3FF; // every group but the measurements
        s.saveAll(file);
        ASSERT_EQ(s.outcomes.size(), 1u);
        // The save itself succeeds even for the set that cannot be restored; only its text
        // differs.
        EXPECT_TRUE(s.outcomes[0].first);
        ASSERT_EQ(file->parameters.size(), 1u);
        if (c.restores)
            EXPECT_EQ(s.outcomes[0].second, QString());
        else
            EXPECT_EQ(s.outcomes[0].second,
                      QStringLiteral("The settings were saved, but this set cannot be restored as it stands, because the "
                                     "device holds values that cannot be written back:\n") +
                          QString::fromUtf8(lockoutFault));

        // The write count is taken before the restore, so an unchanged count afterwards proves the
        // refusal came before any write request.
        const size_t writes = s.rig.device().requestCount(Sim::SafetyWire::WriteRequest);
        const Result result = s.restore(file, file->parameters[0], "");
        if (c.restores) {
            EXPECT_TRUE(result.ok()) << SaveRestoreRig::failureText(result).toStdString();
            // Word 768 reading back 0 shows the output without a channel was written back as
            // saved.
            EXPECT_EQ(s.word(768), 0);
        } else {
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(SaveRestoreRig::failureText(result),
                      QStringLiteral("This settings set was not written, because it holds values that cannot be written "
                                     "to the device. Nothing in the device was changed.\n") +
                          QString::fromUtf8(lockoutFault));
            EXPECT_EQ(s.rig.device().requestCount(Sim::SafetyWire::WriteRequest), writes);
            // Section 1 still holds 2, so the device kept its old value.
            EXPECT_EQ(s.rig.safetyValue(SafetyParamId::NonVolatileLockOut, 0, Section::Section1), 2u);
        }
    }
}

// The device forgot the secured session: waiting cannot bring it back, only the hub's new
// login can, and that login is a job of the same worker thread. The save ends at once.
TEST(ParameterSaveAll, ALostSessionEndsTheSaveAtOnceAndSavesNothing)
{
    freshHistory();
    SaveRestoreRig s;
    const auto file = deviceFile();
    // expireSession makes the simulated device forget the session. The service then reports
    // SessionLost, and no wait or retry step is posted.
    s.rig.session.rig.expireSession();
    const auto delays = s.saveAll(file);
    EXPECT_EQ(s.rig.service()->state(), Vexa::TavoService::ConnectionState::SessionLost);
    EXPECT_TRUE(delays.empty());
    EXPECT_TRUE(s.clock.waits().empty());
    ASSERT_EQ(s.outcomes.size(), 1u);
    EXPECT_FALSE(s.outcomes[0].first);
    EXPECT_EQ(s.outcomes[0].second, "The device could not be read; nothing was saved.");
    EXPECT_TRUE(file->parameters.empty());
    EXPECT_EQ(filesIn(&StandardPath::parameterDataPath, QStringLiteral("*.json")), 0);
}

// Save-all on one device, restore onto a second with other values: the second then holds the
// first's settings, and both checksums equal the outside reference's CRC of its memory.
TEST(ParameterRestore, RoundTripOntoASecondDevice)
{
    freshHistory();
    SaveRestoreRig first;
    // Range index 2 of FFDT is set to 333 in both sections of the first device. The same value
    // must later reach the second device.
    first.rig.setSafetyValue(SafetyParamId::FFDT, 2, Section::Section0, 333);
    first.rig.setSafetyValue(SafetyParamId::FFDT, 2, Section::Section1, 333);
    // Slots 0, 100 and 1000 are filled on the first device. The last part of this test checks each
    // slot on the second device.
    first.rig.storage->setSet(Block::External, 0, AutoLearnSets::stored(10));
    first.rig.storage->setSet(Block::External, 100, AutoLearnSets::stored(20, 2));
    first.rig.storage->setSet(Block::External, 1000, AutoLearnSets::stored(40));
    const auto file = deviceFile();
    file->selectedGroups = 0x3FF; // every group but the measurements
    first.saveAll(file);
    ASSERT_EQ(file->parameters.size(), 1u);

    SaveRestoreRig second;
    // The second device gets different values in both sections and a different word 128. The
    // ASSERT_NE makes sure the images differ before the restore, so equal images afterwards show
    // the restore changed them.
    for (const auto section : {Section::Section0, Section::Section1}) {
        second.rig.setSafetyValue(SafetyParamId::FFDT, 2, section, 150);
        second.rig.setSafetyValue(SafetyParamId::WeightUV, 0, section, 9);
        second.rig.setSafetyValue(SafetyParamId::KivoTime, 0, section, 1234);
        second.rig.setSafetyValue(SafetyParamId::GainOversteerCheckCount1, 0, section, 77);
    }
    second.setWord(128, "7");
    ASSERT_NE(second.rig.section1Image(), first.rig.section1Image());

    // The access rule runs on the request queue's thread, so the recorded addresses are guarded by
    // a mutex. The rule returns no reply of its own for any request. It is removed after the
    // restore so later reads are not recorded.
    std::mutex mutex;
    std::vector<uint16_t> writes;
    second.rig.device().setAccessRule([&](const Sim::SafetyWire::Request& request, uint32_t, const Sim::SafetyMemory&)
                                          -> std::optional<std::vector<uint8_t>> {
        std::lock_guard lock(mutex);
        if (request.type == Sim::SafetyWire::WriteRequest)
            writes.push_back(request.address);
        return std::nullopt;
    });
    const Result result = second.restore(file, file->parameters[0], file->autoLearnDataSets[0]);
    second.rig.device().setAccessRule(nullptr);
    ASSERT_TRUE(result.ok()) << SaveRestoreRig::failureText(result).toStdString();

    // Equal section 1 images, the restored FFDT and an equal word 128 together show the first
    // device's settings arrived.
    EXPECT_EQ(second.rig.section1Image(), first.rig.section1Image());
    EXPECT_EQ(second.rig.safetyValue(SafetyParamId::FFDT, 2, Section::Section0), 333u);
    EXPECT_EQ(second.word(128), first.word(128));
    // The reference CRC is taken over the second device's section 1 image after the restore.
    const QString reference = referenceChecksum(second.rig.section1Image());
    // Three checksum emissions are expected. The first has both texts unknown; the last has both
    // equal to the reference.
    ASSERT_EQ(second.checksums.size(), 3u);
    EXPECT_EQ(second.checksums.front(), std::make_pair(kNotYetKnown, kNotYetKnown));
    EXPECT_EQ(second.checksums.back(), std::make_pair(reference, reference));

    // Section 0 first, the pause, section 1; the pause after the device stored its settings.
    ASSERT_FALSE(writes.empty());
    // The split is by address: below 5000 is section 0, and 5000 to 9999 is section 1. All writes
    // before the first section 1 write go to section 0, and all writes from it on go to section 1,
    // so the two sections never interleave.
    const auto firstSection1 = std::find_if(writes.begin(), writes.end(), [](uint16_t a) { return a >= 5000 && a < 10000; });
    EXPECT_TRUE(std::all_of(writes.begin(), firstSection1, [](uint16_t a) { return a < 5000; }));
    EXPECT_TRUE(std::all_of(firstSection1, writes.end(), [](uint16_t a) { return a >= 5000 && a < 10000; }));
    // Exactly two waits of 500 are expected, and the device's store function runs exactly once for
    // the whole restore.
    EXPECT_EQ(second.clock.waits(), (std::vector<int64_t>{500, 500}));
    EXPECT_EQ(second.rig.server().executions(ParameterWorker::StoreParametersFunction), 1u);

    // Auto-learn sets back in their slots, the basis data of range A too.
    ASSERT_TRUE(second.rig.storage->savedSet(0));
    EXPECT_EQ(second.rig.storage->savedSet(0)->values, AutoLearnSets::stored(10).values);
    ASSERT_TRUE(second.rig.storage->savedSet(100));
    EXPECT_EQ(second.rig.storage->savedSet(100)->values, AutoLearnSets::stored(20, 2).values);
    ASSERT_TRUE(second.rig.storage->savedSet(1000));
    EXPECT_EQ(second.rig.storage->savedSet(1000)->values, AutoLearnSets::stored(40).values);

    // Transfer progress ends at 100 and never goes down. Read-back progress also ends at 100.
    EXPECT_FLOAT_EQ(second.progress.back(), 100.0f);
    EXPECT_TRUE(std::is_sorted(second.progress.begin(), second.progress.end()));
    EXPECT_FLOAT_EQ(second.readBack.back(), 100.0f);
}

// A set whose only device setting is 839 changes nothing else: 780 keeps the device's value.
TEST(ParameterRestore, ADeviceSettingEntryChangesOnlyItsOwnObject)
{
    freshHistory();
    SaveRestoreRig s;
    const auto file = deviceFile();
    // Word 780 is first set to 3 on the device, then a set with only object 839 = 3 is restored.
    // 780 reading 3 afterwards shows the restore left it as it was.
    s.setWord(780, "3");
    ParameterFile set;
    set.setId(HistoryId::create().toStdString());
    set.addEntry(ParameterFile::Key{uint16_t{839}}, "3");
    ASSERT_TRUE(set.save());
    const Result result = s.restore(file, set.id(), "");
    EXPECT_TRUE(result.ok()) << SaveRestoreRig::failureText(result).toStdString();
    EXPECT_EQ(s.word(780), 3);
    EXPECT_EQ(s.word(839), 3);
}

// An empty set and an empty auto-learn file: the device still stores, reads back and reports
// both checksums. Progress counts the ranges and the two range objects of output 1, which the
// settings writer always sends for an output of flame signal type.
// On a device with four ranges and on one with two, whose checksum counts the ranges it lacks
// as zero bytes.
TEST(ParameterRestore, EmptyFilesStillStoreReadBackAndReportBothChecksums)
{
    // Each pair couples a range count with its device type, so the rig and the device file
    // describe the same device.
    for (const auto& [rangeCount, type] : {std::pair{4, kFourRangeType}, std::pair{2, kTwoRangeType}}) {
        SCOPED_TRACE(rangeCount);
        freshHistory();
        SaveRestoreRig s(rangeCount);
        const auto file = deviceFile(type);
        ParameterFile set;
        set.setId(HistoryId::create().toStdString());
        ASSERT_TRUE(set.save());
        AutoLearn::File autoLearn;
        autoLearn.setId(HistoryId::create().toStdString());
        ASSERT_TRUE(autoLearn.save());

        const Result result = s.restore(file, set.id(), autoLearn.id);
        EXPECT_TRUE(result.ok()) << SaveRestoreRig::failureText(result).toStdString();
        // A step per range the device has, and two more.
        const size_t steps = static_cast<size_t>(rangeCount) + 2;
        ASSERT_EQ(s.progress.size(), steps);
        EXPECT_FLOAT_EQ(s.progress[0], 100.0f / static_cast<float>(steps));
        EXPECT_FLOAT_EQ(s.progress.back(), 100.0f);
        EXPECT_EQ(s.rig.server().executions(ParameterWorker::StoreParametersFunction), 1u);
        ASSERT_EQ(s.checksums.size(), 3u);
        // In the second checksum emission the read-back text is still unknown.
        EXPECT_EQ(s.checksums[1].second, kNotYetKnown);
        uint32_t deviceCrc = 0;
        // The expected checksum is the simulator's own checksum of controller 1's memory after the
        // restore. The third emission shows it as both written and read back.
        s.rig.device().withController(1, [&](Sim::SafetyController& c) { deviceCrc = Sim::SafetyChecksumObject::checksum(c.memory()); });
        EXPECT_EQ(s.checksums[2], std::make_pair(SetupUtils::checksumText(deviceCrc), SetupUtils::checksumText(deviceCrc)));
    }
}

TEST(ParameterRestore, FailuresEndWithCode1AndTheirText)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    struct Case {
        const char* what;
        std::function<void(SaveRestoreRig&, ParameterFile&)> prepare;
        bool section0Written; // the FFDT of range A reached section 0
        const char* text;
    };
    // Each case prepares a different failure. section0Written says whether the new value of range
    // A must be found in section 0 afterwards.
    const std::vector<Case> cases{
        {"section 0 refused",
         [](SaveRestoreRig& s, ParameterFile&) { s.rig.device().setAccessRule(Sim::SafetyReplyRules::refuseWrites(1, 5000, 2)); },
         false,
         "Section 0 of the device refused Flame failure detection time in Range A = \"%1\" and the values after "
         "it (NoPermission). Nothing in the device was changed."},
        {"section 1 refused",
         [](SaveRestoreRig& s, ParameterFile&) { s.rig.device().setAccessRule(Sim::SafetyReplyRules::refuseWrites(5000, 10000, 3)); },
         true,
         "Section 1 of the device refused Flame failure detection time in Range A = \"%1\" and the values after "
         "it (ApprovalFailed). Section 0 holds all values of the set, section 1 not all of them, so the two sections of the "
         "device now differ wherever the set changes a value. Restore the set again before the device goes back into "
         "operation."},
        {"an unreadable value", [](SaveRestoreRig&, ParameterFile& set) { set.addEntry(ParameterFile::Key{uint16_t{128}}, "abc"); },
         false,
         "This settings set was not written, because it holds values that cannot be written to the device. Nothing in "
         "the device was changed.\nModbus address = \"abc\": not a whole number"},
        {"checksums differ", [](SaveRestoreRig& s, ParameterFile&) { s.rig.checksumFaults->mismatch = true; }, true,
         "The device's checksum differs from the one expected. What was written before stays in the device; restore "
         "the set again."},
    };
    for (const auto& c : cases) {
        freshHistory();
        SaveRestoreRig s;
        const auto file = deviceFile();
        // The set asks for the device's current section 1 value plus 11, so the write is a real
        // change. That same number replaces %1 in the expected text; for example, an old value of
        // 100 gives "111".
        const uint64_t old1 = s.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section1);
        ParameterFile set;
        set.setId(HistoryId::create().toStdString());
        set.addEntry(ParameterFile::SafetyKey{SafetyParamId::FFDT, FlameMonitor::Range::A}, std::to_string(old1 + 11));
        c.prepare(s, set);
        ASSERT_TRUE(set.save());
        const Result result = s.restore(file, set.id(), "");
        s.rig.device().setAccessRule(nullptr);
        EXPECT_EQ(result.code, 1) << c.what;
        EXPECT_EQ(SaveRestoreRig::failureText(result), QString::fromUtf8(c.text).replace("%1", QString::number(old1 + 11)))
            << c.what;
        // Section 0 holds the new value only in the cases that reach it: the section 1 refusal and
        // the checksum mismatch.
        EXPECT_EQ(s.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section0) == old1 + 11, c.section0Written) << c.what;
        // In every case but the checksum one, section 1 keeps its old value and the device's store
        // function never runs.
        if (std::string(c.what) != "checksums differ") {
            EXPECT_EQ(s.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section1), old1) << c.what;
            EXPECT_EQ(s.rig.server().executions(ParameterWorker::StoreParametersFunction), 0u) << c.what;
        } else {
            const auto* failure = std::any_cast<ParameterWorker::RestoreFailure>(&result.value);
            ASSERT_NE(failure, nullptr);
            // For the checksum mismatch, the written and read-back checksums differ, and the
            // read-back one is known rather than the placeholder text.
            EXPECT_NE(failure->checksumWritten, failure->checksumReadBack);
            EXPECT_NE(failure->checksumReadBack, kNotYetKnown);
        }
    }
}

// Section 0 takes range A's block and refuses range B's: the text says which values section 0
// took and that the two sections now differ, in the user's language; the device holds exactly
// that.
TEST(ParameterRestore, ASection0RefusedPartWaySaysWhatItTookAndThatTheSectionsDiffer)
{
    struct Case {
        const char* language;
        const char* text;
    };
    // The same failure is expected in English and German, so the whole text, including names and
    // quotation marks, comes from the translation.
    const Case cases[] = {
        {"en_US",
         "Section 0 of the device refused Flame failure detection time in Range B = \"111\" and the values "
         "after it (NoPermission). Before that, section 0 took: Range A: Flame failure detection time. Section 1 was not "
         "written and keeps its old values, so the two sections of the device now differ wherever the set changes a "
         "value. Restore the set again before the device goes back into operation."},
        {"de_DE",
         "Sektion 0 des Geräts hat Flammenausfall-Erkennungszeit in Bereich B = „111“ und die Werte danach "
         "abgelehnt (NoPermission). Davor hat Sektion 0 übernommen: Bereich A: Flammenausfall-Erkennungszeit. Sektion 1 "
         "wurde nicht geschrieben und behält ihre alten Werte; die beiden Sektionen des Geräts unterscheiden sich daher "
         "jetzt überall dort, wo der Satz einen Wert ändert. Stellen Sie den Satz erneut wieder her, bevor das Gerät "
         "wieder in Betrieb geht."},
    };
    for (const Case& c : cases) {
        TranslationScope language(c.language);
        ASSERT_TRUE(language.loaded());
        freshHistory();
        SaveRestoreRig s;
        const auto file = deviceFile();
        // FFDT is set to 100 for ranges A and B in both sections, so each value that changed to
        // 111 shows exactly where a write landed.
        for (const auto section : {Section::Section0, Section::Section1}) {
            s.rig.setSafetyValue(SafetyParamId::FFDT, 0, section, 100);
            s.rig.setSafetyValue(SafetyParamId::FFDT, 1, section, 100);
        }
        ParameterFile set;
        set.setId(HistoryId::create().toStdString());
        set.addEntry(ParameterFile::SafetyKey{SafetyParamId::FFDT, FlameMonitor::Range::A}, "111");
        set.addEntry(ParameterFile::SafetyKey{SafetyParamId::FFDT, FlameMonitor::Range::B}, "111");
        ASSERT_TRUE(set.save());
        // Range B's block of section 0 starts at address 163, range A's at 8.
        s.rig.device().setAccessRule(Sim::SafetyReplyRules::refuseWrites(100, 5000, Sim::SafetyWire::NoPermission));
        const Result result = s.restore(file, set.id(), "");
        s.rig.device().setAccessRule(nullptr);

        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(SaveRestoreRig::failureText(result), QString::fromUtf8(c.text));
        // Only section 0's range A value changed. Section 1 was never written and the store never
        // ran, which is the state the text describes.
        EXPECT_EQ(s.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section0), 111u);
        EXPECT_EQ(s.rig.safetyValue(SafetyParamId::FFDT, 0, Section::Section1), 100u);
        EXPECT_EQ(s.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section0), 100u);
        EXPECT_EQ(s.rig.safetyValue(SafetyParamId::FFDT, 1, Section::Section1), 100u);
        EXPECT_EQ(s.rig.server().executions(ParameterWorker::StoreParametersFunction), 0u);
    }
}

// A stored set whose filter table was damaged in the file (an amplitude of 300, of 256, of -1,
// text, a table too short) is refused before the first write, naming the amplitude; both
// sections keep their filter.
TEST(ParameterRestore, ADamagedFilterTableIsRefusedBeforeTheFirstWrite)
{
    TranslationScope english("en_US");
    struct Case {
        // Undefined stands for a table that is too short; every other case puts its value at index
        // 4 of a 16-entry table filled with 9.
        QJsonValue amplitude; // amplitude 5 of filter 2; none: a table of four amplitudes
        const char* fault;
    };
    const Case cases[] = {
        {300, "Filter 2, amplitude 5 = \"300\": outside 0 to 255"},
        {-1, "Filter 2, amplitude 5 = \"-1\": outside 0 to 255"},
        {256, "Filter 2, amplitude 5 = \"256\": outside 0 to 255"}, // 0 in 8 bits
        {"twelve", "Filter 2, amplitude 5 = \"twelve\": not a whole number"},
        {QJsonValue(QJsonValue::Undefined), "Filter 2, amplitude 5: missing: the table holds fewer than 16 amplitudes"},
    };
    for (const Case& c : cases) {
        freshHistory();
        SaveRestoreRig s;
        const auto file = deviceFile();
        // cells holds the address map.id(1, 4) gives in each section; before is controller 1's
        // byte at the section 0 address.
        SafetyDataMap map;
        std::vector<uint16_t> cells;
        for (const auto section : {Section::Section0, Section::Section1}) {
            map.setSection(section);
            cells.push_back(map.id(1, 4).address);
        }
        const std::vector<uint8_t> before = s.rig.device().peek(1, cells[0], 1);

        QJsonArray table;
        for (int i = 0; i < 16; ++i)
            table.append(i == 4 ? c.amplitude : QJsonValue(9));
        if (c.amplitude.isUndefined())
            table = QJsonArray{9, 9, 9, 9};
        const std::string id = HistoryId::create().toStdString();
        // The file is written as raw JSON, not through ParameterFile, so it can hold amplitudes
        // the application's own writer could not produce.
        const QJsonObject json{{"Version", "00.01"},
                               {"ID", QString::fromStdString(id)},
                               {"Parameters", QJsonArray{}},
                               {"Safety-Parameters",
                                QJsonObject{{"RangeA", QJsonArray{QJsonObject{{"ID", 7}, {"Value", "150"}}}},
                                            {"Filter", QJsonArray{QJsonObject{{"Slot", 1}, {"Value", table}}}}}}};
        QFile out(QString::fromStdString(ParameterFile::fileName(id).value()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(json).toJson());
        out.close();

        const size_t writes = s.rig.device().requestCount(Sim::SafetyWire::WriteRequest);
        const Result result = s.restore(file, id, "");
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(SaveRestoreRig::failureText(result),
                  QStringLiteral("This settings set was not written, because it holds values that cannot be written to "
                                 "the device. Nothing in the device was changed.\n") +
                      QString::fromUtf8(c.fault));
        // An unchanged write count proves the refusal came before the first write. Both
        // controllers keep the byte read before at both addresses.
        EXPECT_EQ(s.rig.device().requestCount(Sim::SafetyWire::WriteRequest), writes);
        for (const uint16_t cell : cells)
            for (const int controller : {1, 2})
                EXPECT_EQ(s.rig.device().peek(controller, cell, 1), before) << cell;
    }
}

TEST(ParameterRestore, MissingFilesAreReportedBeforeAnythingIsWritten)
{
    TranslationScope english("en_US");
    freshHistory();
    SaveRestoreRig s;
    const auto file = deviceFile();
    const size_t writesBefore = s.rig.device().requestCount(Sim::SafetyWire::WriteRequest);
    // A fresh id names a parameter set that does not exist. The restore is refused with the load
    // text and writes nothing.
    Result result = s.restore(file, HistoryId::create().toStdString(), "");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(SaveRestoreRig::failureText(result), "The settings set could not be loaded. Nothing in the device was changed.");
    // The results are cleared before each further restore, so the count check inside restore
    // starts from zero.
    s.results.clear();
    // Here the parameter id is empty and the auto-learn id is unknown, which gives the auto-learn
    // text instead.
    result = s.restore(file, "", HistoryId::create().toStdString());
    EXPECT_EQ(SaveRestoreRig::failureText(result), "The auto-learn file could not be loaded. Nothing in the device was changed.");
    EXPECT_EQ(s.rig.device().requestCount(Sim::SafetyWire::WriteRequest), writesBefore);
    EXPECT_EQ(s.rig.server().executions(ParameterWorker::StoreParametersFunction), 0u);

    // No such device file: refused at once, nothing posted.
    s.results.clear();
    // An unknown device id is refused by restoreFromFiles itself. Nothing is posted, so runPosted
    // runs no job.
    EXPECT_EQ(s.worker.restoreFromFiles(HistoryId::create(), QString(), QString()).code, 1);
    EXPECT_EQ(s.clock.runPosted(), 0u);
}

TEST(ParameterRestore, ChecksumTextsKeepLeadingZeros)
{
    // Each byte becomes two upper-case hex digits joined by dashes, so 0x0012ABCD keeps its
    // leading zeros as "00-12-AB-CD". No value gives the placeholder text.
    EXPECT_EQ(ParameterWorker::checksumText(0x0012ABCDu), "00-12-AB-CD");
    EXPECT_EQ(ParameterWorker::checksumText(0u), "00-00-00-00");
    EXPECT_EQ(ParameterWorker::checksumText(std::nullopt), kNotYetKnown);
}

} // namespace ParameterSaveRestoreTest
