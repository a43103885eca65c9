// History files as other processes see them: read back by a fresh process, checked by Python's
// json module and iconv, and left whole when the writing process is killed mid-write.

#include "data/device_file.h"
#include "data/parameter_file.h"

#include "history_folders.h"
#include "history_records.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

using HistoryRecords::dump;

// SetUp asks TestFolders::freshFolder for both history folders before every test; allFiles and the
// kill test look only at these two folders.
class HistoryOutsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_deviceFolder = TestFolders::freshFolder(&StandardPath::deviceDataPath);
        m_parameterFolder = TestFolders::freshFolder(&StandardPath::parameterDataPath);
    }

    // Runs a program to its end; its standard output, or a failure with what it wrote.
    static std::string run(const QString& program, const QStringList& arguments, int expectedExitCode = 0)
    {
        QProcess process;
        process.start(program, arguments);
        // Each child gets at most 60 s; a timeout, a crash or another exit code fails the test,
        // but run still returns what the program printed.
        EXPECT_TRUE(process.waitForFinished(60'000)) << program.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // gtest evaluates the streamed message only on a mismatch, so on success standard output
        // has not been read yet and the return below gets all of it.
        EXPECT_EQ(process.exitCode(), expectedExitCode)
            << process.readAllStandardOutput().toStdString() << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    static std::string helper(const QStringList& arguments)
    {
        // The helper's first argument is always the application-data folder, followed by its
        // command: dump-device, dump-parameters or rewrite-large-device.
        return run(QStringLiteral(KIVO_HISTORY_HELPER), QStringList{TestFolders::applicationData()} + arguments);
    }

    QStringList allFiles() const
    {
        QStringList files;
        // Paths are joined by plain concatenation, as with m_deviceFolder + "dev_" below, so the
        // code relies on the folder paths ending in a separator; Hidden makes dot-files part of
        // the list too.
        for (const QString& folder : {m_deviceFolder, m_parameterFolder})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                files << folder + name;
        return files;
    }

    QString m_deviceFolder;
    QString m_parameterFolder;
};

TEST_F(HistoryOutsideTest, AFreshProcessReadsBackEveryField)
{
    const DeviceFile device = HistoryRecords::device();
    const ParameterFile parameters = HistoryRecords::parameters();
    // The records are saved here and read back by another process, so nothing held in this process
    // can hide a field that did not reach the file.
    ASSERT_TRUE(device.save());
    ASSERT_TRUE(parameters.save());

    const std::string deviceDump = helper({"dump-device", HistoryRecords::kDeviceId});
    EXPECT_EQ(deviceDump, dump(device));
    // Spot checks on edge values: a safety tag with all 32 bits set (0xFFFFFFFF = 4294967295) and
    // a date with a millisecond part of 250.
    EXPECT_NE(deviceDump.find("safetyTag=4294967295\n"), std::string::npos);
    EXPECT_NE(deviceDump.find("dateOfUsage=1709279999250\n"), std::string::npos);

    const std::string parameterDump = helper({"dump-parameters", HistoryRecords::kParameterId});
    // Reading a file returns entries grouped by the file's arrays, so the expected dump uses
    // inFileOrder rather than the order of the saved set.
    EXPECT_EQ(parameterDump, dump(HistoryRecords::inFileOrder(parameters)));
    // The changed FFDT of range A: old and new text, the new one being the current value.
    EXPECT_NE(parameterDump.find("kind 3 safety 7 range 0 value=100 new=250\n"), std::string::npos);
    // A value of 4294967296 (2^32) has to come back intact, one past what 32 bits can hold.
    EXPECT_NE(parameterDump.find("kind 1 object 533 value=4294967296 new=100\n"), std::string::npos);
    // Slot 3 is the filter slot that settingsAfter changes.
    EXPECT_NE(parameterDump.find("filter 3:"), std::string::npos);
}

TEST_F(HistoryOutsideTest, FilesPassTheChecksOfOtherTools)
{
    ASSERT_TRUE(HistoryRecords::device().save());
    // Besides the two full records, two nearly empty files are checked: a device file with only an
    // id, and a parameter file whose only filter is an empty one in slot 5.
    DeviceFile bare;
    bare.setId(HistoryRecords::listId(60, 1));
    ASSERT_TRUE(bare.save());
    ASSERT_TRUE(HistoryRecords::parameters().save());
    ParameterFile onlySlotFive;
    onlySlotFive.setId(HistoryRecords::listId(60, 2));
    onlySlotFive.setFilter(5, {});
    ASSERT_TRUE(onlySlotFive.save());

    for (const QString& file : allFiles())
        run(QStringLiteral(KIVO_ICONV), {"-f", "UTF-8", "-t", "UTF-8", file});
    const QStringList checkFolders{QStringLiteral(KIVO_CHECK_HISTORY_FILES), m_deviceFolder, m_parameterFolder};
    // The script's counts must match the four files saved above.
    EXPECT_EQ(run(QStringLiteral(KIVO_PYTHON), checkFolders), "checked 2 device files, 2 parameter files\n");

    // The check finds what it is there for.
    QFile broken(m_deviceFolder + "dev_" + HistoryRecords::listId(60, 3).c_str() + ".json");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"ID": ")" + QByteArray(HistoryRecords::listId(60, 3).c_str()) +
                 R"(", "SafetyTag": 4294967295, "Version": "00.02"})");
    broken.close();
    const std::string complaint = run(QStringLiteral(KIVO_PYTHON), checkFolders, 1);
    EXPECT_NE(complaint.find("SafetyTag 4294967295"), std::string::npos) << complaint;
}

TEST_F(HistoryOutsideTest, AKillDuringARewriteLeavesTheOldOrTheNewFile)
{
    // The two versions differ in name and in list length, so membership in this set tells which
    // whole record was read back.
    const std::set<std::string> versions{dump(HistoryRecords::largeDevice(0)), dump(HistoryRecords::largeDevice(1))};
    const QString path = m_deviceFolder + "dev_" + HistoryRecords::kLargeDeviceId + ".json";
    // A fixed seed makes the kill delays, 0 to 25 ms, the same from run to run.
    std::mt19937 random(0x6b696c6c);
    std::uniform_int_distribution<int> delay(0, 25'000);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QStringLiteral(KIVO_HISTORY_HELPER), {TestFolders::applicationData(), "rewrite-large-device"});
        ASSERT_TRUE(writer.waitForStarted());
        // The file is complete once; from then on every moment is a candidate.
        while (!writer.canReadLine())
            ASSERT_TRUE(writer.waitForReadyRead(60'000)) << writer.readAllStandardError().toStdString();
        ASSERT_EQ(writer.readLine(), "ready\n");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        // SIGKILL runs no destructor or handler in the writer, so only what already reached the
        // disk counts.
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(60'000));
        // A crash exit shows the kill hit a running writer; a writer that had already finished
        // would prove nothing in this round.
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer ended on its own";

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        // The raw bytes are parsed independently of DeviceFile's loader, so a truncated file fails
        // here even if load were lenient.
        QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        DeviceFile record;
        ASSERT_TRUE(record.load(HistoryRecords::kLargeDeviceId));
        // Exactly one match: the loaded record equals the old version or the new one, never a
        // mixture.
        ASSERT_EQ(versions.count(dump(record)), 1u) << "neither the old nor the new record";
    }
    // Whatever else a kill left in the folder is no second record.
    for (const auto& record : DeviceFile::readAll())
        EXPECT_EQ(versions.count(dump(*record)), 1u);
    // Looking up serial SN-LARGE with this device type still yields the large device's id after
    // all twenty kills.
    EXPECT_EQ(DeviceFile::findDeviceId("SN-LARGE", HistoryRecords::kDeviceType), HistoryRecords::kLargeDeviceId);
}

} // namespace
