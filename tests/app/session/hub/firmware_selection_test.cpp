// The firmware selection: per part the highest version among the update files that open and
// verify, with packages made and signed (openssl) at test time; and the service task's log
// entries, which answer 0 for an index from the interface outside the log.

#include "session/hub/firmware_selection.h"
#include "session/hub/service_task.h"

#include "link/version.h"

#include "services/firmware_package.h"
#include "support/test_pki.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace FirmwareSelectionTest {

// A signed update package of one part; type 31 carries its HCD image too.
std::string makeSelectionPackage(const QTemporaryDir& folder, const std::string& name, uint8_t type,
                                 uint32_t version, const TestPki::Identity& signer)
{
    // Passes the temporary folder's path to FirmwarePackage::writeSignedPartPackage and returns
    // its string unchanged; the suite stores that string as the package's path and later compares
    // it with the file a pick names.
    return FirmwarePackage::writeSignedPartPackage(folder.path().toStdString(), name, type, version, signer);
}

// Builds every package once for the whole suite: the statics are heap objects created in
// SetUpTestSuite and deleted in TearDownTestSuite, so all tests share one PKI, one folder and one
// name-to-path map.
class FirmwareSelectionChoose : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Genuine packages are signed with sPki->zekFw, whose PEM trusted() hands to choose, so
        // they verify; sForeign is a separate root, so its package carries a signature that does
        // not chain to that certificate.
        sPki = new TestPki::Pki(TestPki::Pki::generate());
        sForeign = new TestPki::Identity(TestPki::makeRoot("Foreign firmware signer"));
        // The folder must exist before the first package is written into it.
        sFolder = new QTemporaryDir;
        // The lambda captures nothing and reaches the statics directly, so sFiles only has to be
        // allocated before the first call, not before the lambda is defined.
        const auto genuine = [](const std::string& name, uint8_t type, uint32_t version) {
            (*sFiles)[name] = QString::fromStdString(makeSelectionPackage(*sFolder, name, type, version, sPki->zekFw));
        };
        sFiles = new std::map<std::string, QString>;
        // Two type-31 versions plus a second 0x0103 file give the ordering and tie cases; the
        // cases expect type 227 as the safety part, while type 99 fits neither part.
        genuine("ds-0102.zip", 31, 0x0102);
        genuine("ds-0103.zip", 31, 0x0103);
        genuine("ds-0103-again.zip", 31, 0x0103);
        genuine("fm-0200.zip", 227, 0x0200);
        genuine("other-type.zip", 99, 0x0900);
        (*sFiles)["foreign-ds-0999.zip"] =
            QString::fromStdString(makeSelectionPackage(*sFolder, "foreign-ds-0999.zip", 31, 0x0999, *sForeign));
        (*sFiles)["missing.zip"] = sFolder->filePath(QStringLiteral("missing.zip"));
    }
    // Deletes in the reverse order of creation; deleting the QTemporaryDir removes the folder
    // together with the packages written into it.
    static void TearDownTestSuite()
    {
        delete sFiles;
        delete sFolder;
        delete sForeign;
        delete sPki;
    }

    // Maps case names to stored paths in the given order; at() throws for an unknown name, so a
    // typo fails the test instead of passing an empty path.
    static QStringList files(const std::vector<std::string>& names)
    {
        QStringList paths;
        for (const std::string& name : names)
            paths.append(sFiles->at(name));
        return paths;
    }
    static QString file(const std::string& name) { return sFiles->at(name); }
    static std::string trusted() { return sPki->zekFw.pem(); }

    static inline TestPki::Pki* sPki = nullptr;
    static inline TestPki::Identity* sForeign = nullptr;
    static inline QTemporaryDir* sFolder = nullptr;
    static inline std::map<std::string, QString>* sFiles = nullptr;
};

TEST_F(FirmwareSelectionChoose, HighestVersionPerPartAmongFilesThatVerify)
{
    // An empty expected name means no pick for that part; the communication fields describe
    // type-31 files and the safety fields type-227 files.
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string communication; // expected file name, empty for none
        uint32_t communicationVersion;
        std::string safety;
        uint32_t safetyVersion;
    };
    const std::vector<Case> cases = {
        {"lower then higher", {"ds-0102.zip", "ds-0103.zip"}, "ds-0103.zip", 0x0103, "", 0},
        {"higher then lower", {"ds-0103.zip", "ds-0102.zip"}, "ds-0103.zip", 0x0103, "", 0},
        {"equal versions keep the earlier", {"ds-0103-again.zip", "ds-0103.zip"}, "ds-0103-again.zip", 0x0103, "", 0},
        {"a safety file alone", {"fm-0200.zip"}, "", 0, "fm-0200.zip", 0x0200},
        {"one of each part", {"fm-0200.zip", "ds-0102.zip"}, "ds-0102.zip", 0x0102, "fm-0200.zip", 0x0200},
        {"a foreign signature is not offered", {"foreign-ds-0999.zip"}, "", 0, "", 0},
        {"a foreign higher version loses to a genuine one", {"ds-0102.zip", "foreign-ds-0999.zip"}, "ds-0102.zip", 0x0102, "", 0},
        {"missing files and other types are skipped", {"missing.zip", "other-type.zip", "fm-0200.zip"}, "", 0, "fm-0200.zip", 0x0200},
        {"no files", {}, "", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FirmwareSelection selection = FirmwareSelection::choose(files(c.files), trusted());
        // An empty name becomes a null QString, so a case with no pick compares against a pick
        // with no file and version 0.
        const FirmwarePick communication{c.communication.empty() ? QString() : file(c.communication), c.communicationVersion};
        const FirmwarePick safety{c.safety.empty() ? QString() : file(c.safety), c.safetyVersion};
        // Streaming the chosen file makes a wrong pick show which path was taken.
        EXPECT_EQ(selection.communication, communication) << selection.communication.file.toStdString();
        EXPECT_EQ(selection.safety, safety) << selection.safety.file.toStdString();
    }
}

TEST_F(FirmwareSelectionChoose, NothingVerifiesWithoutTheFirmwareCertificate)
{
    // With an empty trust string no package verifies, not even the genuine ones, so neither part
    // is offered.
    const FirmwareSelection selection = FirmwareSelection::choose(files({"ds-0103.zip", "fm-0200.zip"}), std::string());
    EXPECT_FALSE(selection.communication.hasUpdate());
    EXPECT_FALSE(selection.safety.hasUpdate());
}

TEST(FirmwarePickInfo, TellsFlagFileNameAndVersionText)
{
    // A default pick reports no update, an empty file and whatever Version::toString gives for 0.
    const QVariantMap none = FirmwarePick{}.info();
    EXPECT_FALSE(none.value(QStringLiteral("hasUpdate")).toBool());
    EXPECT_EQ(none.value(QStringLiteral("file")).toString(), QString());
    EXPECT_EQ(none.value(QStringLiteral("version")).toString(), Version::toString(0));

    // Only the file name part of the path is reported; the expected text shows the top two bytes
    // of 0x01020304 as 01 and 02 and the low 16 bits as 0304.
    const QVariantMap picked = FirmwarePick{QStringLiteral("/some/folder/ds-0103.zip"), 0x01020304}.info();
    EXPECT_TRUE(picked.value(QStringLiteral("hasUpdate")).toBool());
    EXPECT_EQ(picked.value(QStringLiteral("file")).toString(), QStringLiteral("ds-0103.zip"));
    EXPECT_EQ(picked.value(QStringLiteral("version")).toString(), QStringLiteral("01.02R0304"));
}

TEST(ServiceTaskLogs, EntriesInsideTheLogsAndZeroOutside)
{
    ServiceTask task(TaskEnum::ORVAN_SERVICE_OPEN_AREA);
    // Every slot gets a distinct value, 100+i in the low log and 200+i in the high log, so a
    // returned value shows which slot was read.
    for (int i = 0; i < ServiceTask::kLowTemperatureEntries; ++i)
        task.lowTemperatureLog[static_cast<size_t>(i)] = static_cast<uint32_t>(100 + i);
    for (int i = 0; i < ServiceTask::kHighTemperatureEntries; ++i)
        task.highTemperatureLog[static_cast<size_t>(i)] = static_cast<uint32_t>(200 + i);
    struct Case {
        int index;
        quint32 low;
        quint32 high;
    };
    // The expected values assume 8 low entries (index 7 reads 107, index 8 reads 0) and 18 high
    // entries (17 reads 217, 18 reads 0); negative and very large indexes read 0 in both logs.
    for (const Case& c : std::vector<Case>{{0, 100, 200}, {7, 107, 207}, {8, 0, 208}, {17, 0, 217}, {18, 0, 0},
                                           {-1, 0, 0}, {1 << 30, 0, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(task.lowTempLog(c.index), c.low);
        EXPECT_EQ(task.highTempLog(c.index), c.high);
    }
    // A freshly made task has no message-count model and reports a maximum device temperature of
    // 0.
    EXPECT_EQ(ServiceTask(TaskEnum::ORVAN_SERVICE_OPEN_AREA).messageCountModel(), nullptr);
    EXPECT_EQ(ServiceTask(TaskEnum::ORVAN_SERVICE_OPEN_AREA).deviceTemperatureMax(), 0.0f);
}

} // namespace FirmwareSelectionTest
