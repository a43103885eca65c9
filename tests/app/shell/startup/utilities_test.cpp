/*
 * Checks the start-up helpers one by one. A reader turns a text file into lines ending in <br>,
 * and a validator judges input by its UTF-8 byte count. An interface list asks a probe about each
 * kind of link and signals only real changes, and command-line parsing accepts only certain
 * certificate-set names. The standard folders and the certificate-set lookup under them are also
 * checked, along with the build date, the revision text, and telling a dark palette from a light
 * one. The standard folders are fixed once per process, and their test also sets an environment
 * variable and the application names, which it then shares with the rest of the binary.
 */
#include "shell/startup/build_info.h"
#include "shell/startup/color_scheme.h"
#include "shell/startup/communication_interfaces.h"
#include "shell/startup/interface_probe.h"
#include "shell/startup/standard_path.h"
#include "shell/startup/startup_arguments.h"
#include "shell/text/text_file_reader.h"
#include "shell/text/utf8_length_validator.h"

#include "support/log_capture.h"

#include "support/qt_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// --- TextFileReader -------------------------------------------------------------------------

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    // ADD_FAILURE instead of ASSERT lets the helper still return the path. A failed write then
    // also shows up in the caller's checks.
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

struct TextCase {
    const char* name;
    QByteArray content;
    QString expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextFileReaderCaseTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFileReaderCaseTest, TurnsEachLineIntoABreak)
{
    QTemporaryDir dir;
    // Each case writes its raw bytes to a fresh temporary folder, so the reader sees exactly those
    // bytes.
    const QString path = writeFile(dir, "licence.txt", GetParam().content);
    TextFileReader reader;
    reader.setSource(path);
    // Every line ends with <br>, including a last line that has no line end. CRLF reads the same
    // as LF, and an empty file gives empty text. For example, "a\nb" becomes "a<br>b<br>".
    EXPECT_EQ(reader.text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextFileReaderCaseTest,
    ::testing::Values(TextCase{"twoLines", "a\nb\n", "a<br>b<br>"}, TextCase{"noFinalLineEnd", "a\nb", "a<br>b<br>"},
                      TextCase{"windowsLineEnds", "a\r\nb\r\n", "a<br>b<br>"},
                      TextCase{"emptyLineKept", "a\n\nb\n", "a<br><br>b<br>"}, TextCase{"emptyFile", "", ""},
                      TextCase{"utf8", "Gr\xc3\xbc\xc3\x9f" "e\n", QStringLiteral("Grüße<br>")}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(TextFileReaderTest, TheSamePathAgainDoesNothing)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "a.txt", "x\n");
    TextFileReader reader;
    reader.setSource(path);
    // The spies are attached after the first setSource, so they count only what the repeated call
    // emits.
    QSignalSpy source(&reader, &TextFileReader::sourceChanged);
    QSignalSpy text(&reader, &TextFileReader::textChanged);

    reader.setSource(path);

    EXPECT_EQ(source.count(), 0);
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(reader.text(), "x<br>");
}

TEST(TextFileReaderTest, AMissingFileEmptiesTheTextAndSaysSo)
{
    QTemporaryDir dir;
    TextFileReader reader;
    reader.setSource(writeFile(dir, "a.txt", "old\n"));
    QSignalSpy source(&reader, &TextFileReader::sourceChanged);
    QSignalSpy text(&reader, &TextFileReader::textChanged);
    // The log capture is created before the call, so any message the call writes is available to
    // the check below.
    LogCapture log;

    const QString missing = dir.filePath("missing.txt");
    reader.setSource(missing);

    // A missing file still changes the source, and it empties the old text. Each of the two
    // signals fires once, and a message saying the file is not open is logged.
    EXPECT_EQ(reader.source(), missing);
    EXPECT_TRUE(reader.text().isEmpty());
    EXPECT_EQ(source.count(), 1);
    EXPECT_EQ(text.count(), 1);
    EXPECT_TRUE(log.containsText(QStringLiteral("file not open")));
}

// --- Utf8LengthValidator --------------------------------------------------------------------

struct LengthCase {
    const char* name;
    QString input;
    // expected is the state the validator must return for that input within the bounds the test
    // sets.
    QValidator::State expected;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class Utf8LengthCaseTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Utf8LengthCaseTest, JudgesTheUtf8ByteCount)
{
    Utf8LengthValidator validator;
    validator.setMin(1);
    validator.setMax(257); // the password fields' bounds
    QString input = GetParam().input;
    // The cursor is placed at an arbitrary 2. The checks after validate show that neither the text
    // nor the cursor is changed.
    int position = 2;
    EXPECT_EQ(validator.validate(input, position), GetParam().expected);
    EXPECT_EQ(input, GetParam().input);
    EXPECT_EQ(position, 2);
}

// With bounds 1 to 257 bytes, empty input is Intermediate because it is short but can still grow.
// 257 ASCII characters pass and 258 fail. Characters at code point 0xE4 take two bytes each in
// UTF-8, so 128 of them plus "x" make 257 bytes and pass. 129 of them alone make 258 bytes and
// fail, though that is only 129 characters. The four-byte character counts as 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Utf8LengthCaseTest,
    ::testing::Values(LengthCase{"empty", "", QValidator::Intermediate}, LengthCase{"oneByte", "a", QValidator::Acceptable},
                      LengthCase{"atMax", QString(257, 'x'), QValidator::Acceptable},
                      LengthCase{"pastMax", QString(258, 'x'), QValidator::Invalid},
                      LengthCase{"umlautsAtMax", QString(128, QChar(0xE4)) + "x", QValidator::Acceptable},
                      LengthCase{"umlautsPastMax", QString(129, QChar(0xE4)), QValidator::Invalid},
                      LengthCase{"fourByteCharacter", QString::fromUtf8("\xf0\x9f\x94\xa5"), QValidator::Acceptable}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST(Utf8LengthValidatorTest, BoundsNotifyOnlyWhenTheyChange)
{
    Utf8LengthValidator validator;
    // The defaults are a minimum of 0 and a maximum of 100 bytes.
    EXPECT_EQ(validator.min(), 0);
    EXPECT_EQ(validator.max(), 100);
    QSignalSpy changed(&validator, &Utf8LengthValidator::lengthChanged);
    // Setting a bound to its current value emits nothing. Only the two real changes count, and
    // both bounds report through the same lengthChanged signal.
    validator.setMin(0);
    validator.setMax(100);
    validator.setMin(8);
    validator.setMax(64);
    EXPECT_EQ(changed.count(), 2);

    QString tooShort = "1234567";
    int pos = 0;
    // Seven bytes against a minimum of 8 gives Intermediate, not Invalid, because the input can
    // still grow into range.
    EXPECT_EQ(validator.validate(tooShort, pos), QValidator::Intermediate);
}

// --- CommunicationInterfaces ----------------------------------------------------------------

struct ProbeAnswers {
    // Each flag is what the probe reports for that kind on the next check. The test flips these
    // between checks.
    bool ble = false;
    bool rtu = false;
    bool tcp = false;
    bool usb = false;
    // Every question the probe receives is appended here in order, across all checks.
    QStringList asked;
};

class ScriptedProbe : public InterfaceProbe {
public:
    // Holds a reference to the answers, so they must outlive the probe. In the test they are
    // declared before the interfaces object that owns the probe.
    explicit ScriptedProbe(ProbeAnswers& answers)
        : m_answers(answers)
    {
    }
    bool checkBLE() override { return ask("ble", m_answers.ble); }
    bool checkModbusRTU() override { return ask("rtu", m_answers.rtu); }
    bool checkModbusTCP() override { return ask("tcp", m_answers.tcp); }
    bool checkUSB() override { return ask("usb", m_answers.usb); }

private:
    bool ask(const char* kind, bool answer)
    {
        m_answers.asked << kind;
        return answer;
    }
    ProbeAnswers& m_answers;
};

TEST(CommunicationInterfacesTest, SignalsOnlyTheKindsWhoseAnswerChanged)
{
    ProbeAnswers answers;
    // The interfaces object takes ownership of the probe through the unique_ptr.
    CommunicationInterfaces interfaces(std::make_unique<ScriptedProbe>(answers));
    QSignalSpy ble(&interfaces, &CommunicationInterfaces::isBLEAvailableChanged);
    QSignalSpy rtu(&interfaces, &CommunicationInterfaces::isModbusRTUAvailableChanged);
    QSignalSpy tcp(&interfaces, &CommunicationInterfaces::isModbusTCPAvailableChanged);
    QSignalSpy usb(&interfaces, &CommunicationInterfaces::isUSBAvailableChanged);
    // The counts come in the order ble, rtu, tcp, usb, matching the vectors compared below.
    const auto counts = [&] { return std::vector<qsizetype>{ble.count(), rtu.count(), tcp.count(), usb.count()}; };

    interfaces.check();
    // Every kind starts as unavailable, so a first check that reports false everywhere emits no
    // signal.
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 0, 0, 0})) << "nothing changed from the initial false";
    // One check asks the probe about every kind once, in the order ble, rtu, tcp, usb.
    EXPECT_EQ(answers.asked, (QStringList{"ble", "rtu", "tcp", "usb"}));

    answers.usb = true;
    interfaces.check();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 0, 0, 1}));
    EXPECT_TRUE(interfaces.isUSBAvailable());

    answers.ble = true;
    answers.rtu = true;
    interfaces.check();
    // A repeated check with unchanged answers adds nothing, so ble and rtu stay at one signal
    // each.
    interfaces.check();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 0, 1}));

    answers.rtu = false;
    // rtu going back to false is a change too, so its count rises to 2 while the other kinds keep
    // their values.
    interfaces.check();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 2, 0, 1}));
    EXPECT_FALSE(interfaces.isModbusRTUAvailable());
    EXPECT_TRUE(interfaces.isBLEAvailable());
    EXPECT_FALSE(interfaces.isModbusTCPAvailable());
}

TEST(CommunicationInterfacesTest, TheSystemProbeOffersUsbAndNoModbusTcp)
{
    // The probe for the machine running the tests must report USB as available and Modbus TCP as
    // unavailable.
    const auto probe = InterfaceProbe::createSystem();
    EXPECT_TRUE(probe->checkUSB());
    EXPECT_FALSE(probe->checkModbusTCP());
}

// --- Command line and certificate-set names -------------------------------------------------

struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    QString expectedPki;   // empty: an error is expected
    QString errorFragment; // part of the expected error
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class StartupArgumentsCaseTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(StartupArgumentsCaseTest, AcceptsOnlySafeCertificateSetNames)
{
    const ArgumentsCase& c = GetParam();
    // The program name comes first, taking the place of argv[0], so only the case's arguments are
    // parsed as options.
    const StartupArguments parsed = StartupArguments::parse(QStringList{"kivo_studio"} + c.arguments);
    EXPECT_EQ(parsed.pkiName, c.expectedPki);
    // An empty expected name marks a case where parsing must fail with an error containing the
    // fragment. Every other case must leave the error empty.
    if (c.expectedPki.isEmpty()) {
        EXPECT_TRUE(parsed.error.contains(c.errorFragment)) << parsed.error.toStdString();
    } else {
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartupArgumentsCaseTest,
    ::testing::Values(ArgumentsCase{"default", {}, "ProductionPKI", ""},
                      ArgumentsCase{"separateValue", {"--cert", "TestPKI"}, "TestPKI", ""},
                      ArgumentsCase{"joinedValue", {"--cert=Development"}, "Development", ""},
                      ArgumentsCase{"digitsDashUnderscore", {"--cert", "Legacy_PKI-2"}, "Legacy_PKI-2", ""},
                      ArgumentsCase{"parentFolders", {"--cert", "../../x"}, "", "Invalid certificate set name '../../x'"},
                      ArgumentsCase{"absolutePath", {"--cert", "/etc"}, "", "Invalid certificate set name"},
                      ArgumentsCase{"subFolder", {"--cert", "TestPKI/sub"}, "", "Invalid certificate set name"},
                      ArgumentsCase{"blank", {"--cert", "Test PKI"}, "", "Invalid certificate set name"},
                      ArgumentsCase{"empty", {"--cert", ""}, "", "Invalid certificate set name"},
                      ArgumentsCase{"nonAscii", {"--cert", QStringLiteral("Prüf")}, "", "Invalid certificate set name"},
                      ArgumentsCase{"missingValue", {"--cert"}, "", "cert"},
                      ArgumentsCase{"unknownOption", {"--verbose"}, "", "verbose"},
                      ArgumentsCase{"positional", {"file.json"}, "", "file.json"}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// The folders are fixed on first use, so this is the only test in the binary that uses them.
TEST(StandardPathTest, InitCreatesTheFiveFoldersThatTheGettersName)
{
    QTemporaryDir home;
    // The data home points at a temporary folder. The expected base is that folder followed by the
    // organization and application names set next.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
    LogCapture log;

    // init is expected to create every folder and log its outcome. This test is the first and only
    // use of the folders in the binary.
    StandardPath::init();

    const QString base = home.path() + "/Orvan/Kivo Studio/";
    const std::vector<std::pair<std::string_view, const char*>> folders{
        {StandardPath::deviceDataPath(), "DeviceData"},     {StandardPath::parameterDataPath(), "ParameterData"},
        {StandardPath::recordingDataPath(), "RecordingData"}, {StandardPath::autoLearnDataPath(), "AutoLearnData"},
        {StandardPath::certificatesPath(), "Certificates"}};
    for (const auto& [path, name] : folders) {
        // Each getter returns the base plus its folder name with a trailing slash, and that folder
        // must now exist.
        EXPECT_EQ(QString::fromStdString(std::string(path)), base + name + "/");
        EXPECT_TRUE(QDir(QString::fromStdString(std::string(path))).exists()) << name;
    }
    // The log line names the base without a trailing slash, followed by five "true" values.
    EXPECT_TRUE(log.contains(QStringLiteral("StandardPath::init(): \"%1\" true true true true true").arg(home.path() + "/Orvan/Kivo Studio")))
        << log.text().toStdString();

    // Sets: unsafe names and unknown sets are found nowhere; an installed set in its folder.
    EXPECT_TRUE(StandardPath::certificateSetLocation(QStringLiteral("../..")).isEmpty());
    EXPECT_TRUE(StandardPath::certificateSetLocation(QStringLiteral("NoSuchSet")).isEmpty());
    // Once the set's folder exists, its location is that folder with a trailing slash.
    ASSERT_TRUE(QDir(home.path()).mkpath("Orvan/Kivo Studio/Certificates/TestPKI"));
    EXPECT_EQ(StandardPath::certificateSetLocation(QStringLiteral("TestPKI")), base + "Certificates/TestPKI/");

    // The variable is cleared because the temporary home is deleted when this test ends.
    qunsetenv("XDG_DATA_HOME");
}

TEST(StandardPathTest, ThePkiNameIsWhatStartUpStored)
{
    // The stored name is read back unchanged.
    StandardPath::setPkiName("TestPKI");
    EXPECT_EQ(StandardPath::pkiName(), "TestPKI");
}

// --- Build facts and colour scheme ----------------------------------------------------------

struct DateCase {
    // compilerText uses the __DATE__ layout: month abbreviation, a day padded with a blank to two
    // places, then the year.
    const char* compilerText;
    const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << '"' << c.compilerText << '"'; }

class CompileDateCaseTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(CompileDateCaseTest, WritesTheCompilerDateAsIsoDate)
{
    EXPECT_EQ(BuildInfo::compileDate(GetParam().compilerText), QString::fromLatin1(GetParam().expected));
}

// February 29 is accepted in the leap year 2024. An impossible day, an unrecognised month
// abbreviation and empty text each give an empty string.
INSTANTIATE_TEST_SUITE_P(Dates, CompileDateCaseTest,
                         ::testing::Values(DateCase{"Jun  5 2025", "2025-06-05"}, DateCase{"Dec 31 1999", "1999-12-31"},
                                           DateCase{"Feb 29 2024", "2024-02-29"}, DateCase{"Feb 30 2024", ""},
                                           DateCase{"Mai  5 2025", ""}, DateCase{"", ""}));

TEST(BuildInfoTest, ThisBuildHasADateAndARevision)
{
    // An ISO date in the yyyy-mm-dd form is always 10 characters long.
    EXPECT_EQ(BuildInfo::compileDate(__DATE__).size(), 10);
    // The revision is a '~' followed by at least one more character.
    EXPECT_TRUE(BuildInfo::revision().startsWith('~'));
    EXPECT_GT(BuildInfo::revision().size(), 1);
}

struct PaletteCase {
    const char* name;
    QColor window;
    QColor text;
    bool dark;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class DarkPaletteCaseTest : public ::testing::TestWithParam<PaletteCase> {};

// Only the window and window-text colours are set. The verdict comes from comparing those two.
TEST_P(DarkPaletteCaseTest, ComparesWindowAndTextLightness)
{
    QPalette palette;
    palette.setColor(QPalette::Window, GetParam().window);
    palette.setColor(QPalette::WindowText, GetParam().text);
    EXPECT_EQ(isDarkPalette(palette), GetParam().dark);
}

// In these cases the palette is dark only when the window is darker than its text. Equal greys
// count as light.
INSTANTIATE_TEST_SUITE_P(Palettes, DarkPaletteCaseTest,
                         ::testing::Values(PaletteCase{"light", QColor("#efefef"), QColor("#000000"), false},
                                           PaletteCase{"dark", QColor("#2b2b2b"), QColor("#ffffff"), true},
                                           PaletteCase{"darkBlueOnGrey", QColor("#323235"), QColor("#d6e5f1"), true},
                                           PaletteCase{"equal", QColor("#808080"), QColor("#808080"), false}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

} // namespace
