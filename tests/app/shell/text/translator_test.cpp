// The translator over the program's real tables (":/translation/..."), and the tables
// themselves checked against the ids the sources use.

#include "shell/text/translator.h"

#include "support/log_capture.h"

#include "support/qt_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The texts of the id "text_login_failed" in the German and the English table; comparing against
// them shows which table currently answers.
const char* const kFailedGerman = "Anmeldung fehlgeschlagen.";
const char* const kFailedEnglish = "Login failed.";

// Removes the tables a test left installed, so every test starts without one.
class TranslatorTest : public ::testing::Test {
protected:
    // Each table still installed is removed from the application before its Translator is deleted,
    // and the default locale goes back to C, so the next test's QLocale::setDefault alone decides
    // the default language.
    void TearDown() override
    {
        for (Translator* t : m_made)
            if (t->installedTable())
                QCoreApplication::removeTranslator(t->installedTable());
        qDeleteAll(m_made);
        QLocale::setDefault(QLocale::c());
    }

    // The fixture owns every Translator made here and deletes it in TearDown; the last argument
    // decides whether translation files in the working directory are read.
    Translator* make(QQmlEngine* engine = nullptr, bool readWorkingDirectoryTables = false)
    {
        m_made.push_back(new Translator(engine, nullptr, readWorkingDirectoryTables));
        return m_made.back();
    }

    // Pending deleteLater calls run first, so a replaced table already scheduled for deletion no
    // longer counts; then the QTranslator children of the translator are counted.
    static int liveTables(const Translator& t)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(t.findChildren<QTranslator*>().size());
    }

private:
    std::vector<Translator*> m_made;
};

struct LocaleCase {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* expected;
};

// Lets GoogleTest print a case by its locale name, such as "de_AT", instead of raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << QLocale(c.language, c.territory).name().toStdString(); }

class DefaultLanguageTest : public TranslatorTest, public ::testing::WithParamInterface<LocaleCase> {};

// Low German and Swiss German count as German while French in Switzerland gets English: the
// territory alone does not decide.
TEST_P(DefaultLanguageTest, GermanVariantsGiveGermanEverythingElseEnglish)
{
    QLocale::setDefault(QLocale(GetParam().language, GetParam().territory));
    const Translator* translator = make();
    EXPECT_EQ(translator->defaultLanguage(), QString::fromLatin1(GetParam().expected));
    // Construction already installs the table of the default language.
    EXPECT_NE(translator->installedTable(), nullptr) << "the default language is loaded at once";
}

INSTANTIATE_TEST_SUITE_P(Locales, DefaultLanguageTest,
                         ::testing::Values(LocaleCase{QLocale::German, QLocale::Germany, "de_DE"},
                                           LocaleCase{QLocale::German, QLocale::Austria, "de_DE"},
                                           LocaleCase{QLocale::SwissGerman, QLocale::Switzerland, "de_DE"},
                                           LocaleCase{QLocale::LowGerman, QLocale::Germany, "de_DE"},
                                           LocaleCase{QLocale::French, QLocale::Switzerland, "en_US"},
                                           LocaleCase{QLocale::English, QLocale::UnitedStates, "en_US"}));

TEST_F(TranslatorTest, SwitchingBackAndForthLeavesExactlyOneTableInstalled)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Translator* translator = make();
    // The German table answers straight after construction, without a call to loadTranslation.
    EXPECT_EQ(loginResultText(LoginResult::Failed), kFailedGerman);

    translator->loadTranslation("en_US");
    EXPECT_EQ(loginResultText(LoginResult::Failed), kFailedEnglish);
    translator->loadTranslation("de_DE");
    EXPECT_EQ(loginResultText(LoginResult::Failed), kFailedGerman);
    // After two switches the translator holds exactly one QTranslator, so each replaced table was
    // released.
    EXPECT_EQ(liveTables(*translator), 1) << "replaced tables are released";

    // With the current table removed no other table of the program answers.
    QCoreApplication::removeTranslator(translator->installedTable());
    // qtTrId hands back the id itself when no installed table knows it, which shows no earlier
    // table of the program was left installed.
    EXPECT_EQ(qtTrId("text_login_failed"), "text_login_failed");
    // Reinstalled so TearDown finds the table installed and removes it as in every other test.
    QCoreApplication::installTranslator(translator->installedTable());
}

TEST_F(TranslatorTest, AnUnknownLanguageLogsBothFailuresAndKeepsTheCurrentOne)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Translator* translator = make();
    // Kept to show that the failed switch leaves the same QTranslator installed, not a new one.
    QTranslator* before = translator->installedTable();
    LogCapture log;

    // The test expects no table for fr_FR, so both the load and the install step log a failure.
    translator->loadTranslation("fr_FR");

    EXPECT_TRUE(log.contains("Translator: failed to load translator for language \"fr_FR\"")) << log.text().toStdString();
    EXPECT_TRUE(log.contains("Translator: failed to install translator for language \"fr_FR\"")) << log.text().toStdString();
    EXPECT_EQ(translator->installedTable(), before);
    EXPECT_EQ(loginResultText(LoginResult::Failed), kFailedEnglish);
    // The refused table is released, so only the previous one remains.
    EXPECT_EQ(liveTables(*translator), 1) << "the refused table is released";
}

TEST_F(TranslatorTest, SwitchingReEvaluatesTheInterfacesTexts)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The engine exists before the Translator so it can be handed over, and the component below
    // runs in that same engine.
    QQmlEngine engine;
    Translator* translator = make(&engine);
    QQmlComponent component(&engine);
    // A QtObject whose property binds qsTrId; reading the property again after the switch requires
    // the binding to have been re-evaluated.
    component.setData("import QtQml\nQtObject { property string text: qsTrId(\"text_login_failed\") }", QUrl());
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    EXPECT_EQ(item->property("text").toString(), kFailedEnglish);

    translator->loadTranslation("de_DE");

    EXPECT_EQ(item->property("text").toString(), kFailedGerman);
}

// A file "translation_<lang>" lying in the working directory replaces every text only when
// the program is explicitly asked to read such files.
TEST_F(TranslatorTest, ATableInTheWorkingDirectoryIsReadOnlyWhenAskedFor)
{
    // QTemporaryDir deletes the directory and the copied file when the test ends.
    QTemporaryDir cwd;
    // The German table under the English name: if it is read, English shows German texts.
    ASSERT_TRUE(QFile::copy(":/translation/translation_de_DE.qm", cwd.filePath("translation_en_US.qm")));
    // The working directory is changed for the whole process, so the previous one is kept and
    // restored at the end.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    {
        LogCapture log;
        // Not asked to read working-directory files: the English resource table answers and the
        // log says nothing about the working directory.
        make(nullptr, false);
        EXPECT_EQ(loginResultText(LoginResult::Failed), kFailedEnglish);
        EXPECT_FALSE(log.containsText("working directory"));
    }
    {
        LogCapture log;
        // Asked to read them: the copied German table is taken for en_US, so English shows German
        // texts, and the log names the language.
        make(nullptr, true);
        EXPECT_EQ(loginResultText(LoginResult::Failed), kFailedGerman);
        EXPECT_TRUE(log.containsText("from the working directory for language \"en_US\"")) << log.text().toStdString();
    }
    QDir::setCurrent(previous);
}

TEST_F(TranslatorTest, LoginResultTexts)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    make();
    EXPECT_EQ(loginResultText(LoginResult::Failed), "Login failed.");
    EXPECT_EQ(loginResultText(LoginResult::Succeeded), "Login succeeded.");
    EXPECT_EQ(loginResultText(LoginResult::InterfaceLocked), "The interface is locked.");
    // Compared with the table text and, just below, against the bare id, so a missing entry cannot
    // pass by both sides falling back to the id.
    EXPECT_EQ(loginResultText(kLoginServerBusy), qtTrId("text_login_server_busy"));
    EXPECT_NE(loginResultText(kLoginServerBusy), "text_login_server_busy");
    // Values outside the listed results, 7 and -1 here, give an empty QString.
    EXPECT_EQ(loginResultText(static_cast<LoginResult>(7)), QString());
    EXPECT_EQ(loginResultText(static_cast<LoginResult>(-1)), QString());
}

// --- The tables against the sources ---------------------------------------------------------

struct Entry {
    // Set from numerus="yes" on the message element.
    bool numerus = false;
    // Number of numerusform elements seen under the message.
    int forms = 0;
    // True when the translation, or any one plural form, is empty.
    bool emptyText = false;
};
using Table = std::map<QString, Entry>; // id -> entry

// Reads a .ts file as a stream of XML start elements. The id of the latest message stays current,
// so each translation or numerusform after it is credited to that id. A plain translation is read
// whole with readElementText; a plural one is not, so the reader walks on into its numerusform
// children. A repeated id is reported and its entry reused; a file that cannot be opened adds a
// failure and yields an empty table.
Table readTs(const QString& path)
{
    Table table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return table;
    }
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"message") {
            id = xml.attributes().value("id").toString();
            if (table.count(id))
                ADD_FAILURE() << "id twice in " << path.toStdString() << ": " << id.toStdString();
            table[id].numerus = xml.attributes().value("numerus") == u"yes";
        } else if (xml.name() == u"translation" && !table[id].numerus) {
            table[id].emptyText = xml.readElementText().isEmpty();
        } else if (xml.name() == u"numerusform") {
            ++table[id].forms;
            if (xml.readElementText().isEmpty())
                table[id].emptyText = true;
        }
    }
    // An XML error ends the atEnd loop early and is reported here with the reader's message.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return table;
}

// Ids the sources look up with a literal: qtTrId("..."), qsTrId("...") and QT_TRID_NOOP("...").
std::set<QString> idsUsedBySources()
{
    // Only a string literal right after the call is captured, e.g. qsTrId("text_login_failed")
    // gives text_login_failed; ids built at run time or passed in variables are not found.
    static const QRegularExpression call(QStringLiteral(R"((?:qtTrId|qsTrId|QT_TRID_NOOP)\(\s*"([^"]+)\")"));
    std::set<QString> ids;
    // Three source folders under KIVO_SOURCE_DIR, searched recursively for C++, QML and JavaScript
    // files; an unreadable file is skipped without a failure.
    for (const char* folder : {"app", "qml", "libvexa"}) {
        QDirIterator it(QStringLiteral(KIVO_SOURCE_DIR "/") + folder, {"*.cpp", "*.h", "*.qml", "*.js"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto matches = call.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext())
                ids.insert(matches.next().captured(1));
        }
    }
    return ids;
}

// For each English .ts file the German one of the same area must exist and hold the same ids both
// ways round, with matching plural flags, exactly two forms per plural message and no empty text.
TEST(TranslationTablesTest, BothLanguagesHoldTheSameCompleteIdsPerArea)
{
    const QDir dir(QStringLiteral(KIVO_SOURCE_DIR "/resources/translation"));
    const QStringList english = dir.entryList({"*_en_US.ts"}, QDir::Files);
    ASSERT_FALSE(english.isEmpty());
    for (const QString& file : english) {
        const QString german = QString(file).replace("_en_US.ts", "_de_DE.ts");
        ASSERT_TRUE(dir.exists(german)) << german.toStdString();
        const Table en = readTs(dir.filePath(file));
        const Table de = readTs(dir.filePath(german));
        for (const auto& [id, entry] : en) {
            // ASSERT ends the test at the first missing id, since de.at() below would otherwise
            // throw.
            ASSERT_TRUE(de.count(id)) << id.toStdString() << " missing in " << german.toStdString();
            EXPECT_EQ(entry.numerus, de.at(id).numerus) << id.toStdString();
            if (entry.numerus) {
                EXPECT_EQ(entry.forms, 2) << id.toStdString() << " in " << file.toStdString();
                EXPECT_EQ(de.at(id).forms, 2) << id.toStdString() << " in " << german.toStdString();
            }
            EXPECT_FALSE(entry.emptyText) << id.toStdString() << " in " << file.toStdString();
            EXPECT_FALSE(de.at(id).emptyText) << id.toStdString() << " in " << german.toStdString();
        }
        for (const auto& [id, entry] : de)
            EXPECT_TRUE(en.count(id)) << id.toStdString() << " only in " << german.toStdString();
    }
}

// The tables are compiled into one catalogue per language, which keeps only one text of an id:
// an id in two tables would show one area's text in the other.
TEST(TranslationTablesTest, EveryIdStandsInOneTableOnly)
{
    const QDir dir(QStringLiteral(KIVO_SOURCE_DIR "/resources/translation"));
    for (const char* language : {"_en_US.ts", "_de_DE.ts"}) {
        std::map<QString, QString> tableOfId;
        for (const QString& file : dir.entryList({QStringLiteral("*") + language}, QDir::Files)) {
            for (const auto& entry : readTs(dir.filePath(file))) {
                // emplace keeps the first table of an id and hands it back, so both files can be
                // named in the failure.
                const auto [known, added] = tableOfId.emplace(entry.first, file);
                EXPECT_TRUE(added) << entry.first.toStdString() << " in " << known->second.toStdString() << " and "
                                   << file.toStdString();
            }
        }
        // A pattern matching no files would otherwise pass without checking anything.
        EXPECT_FALSE(tableOfId.empty()) << language;
    }
}

TEST(TranslationTablesTest, EveryIdTheSourcesUseIsInBothCompiledTables)
{
    const std::set<QString> used = idsUsedBySources();
    // A known id must be found, so a wrong source path or a broken pattern cannot pass with an
    // empty set.
    EXPECT_TRUE(used.count(QStringLiteral("title_kivo_studio")));
    for (const char* language : {"en_US", "de_DE"}) {
        QTranslator table;
        // load appends ".qm" when the bare name is not found, reaching the same compiled resource
        // the working-directory test copies.
        ASSERT_TRUE(table.load(QStringLiteral(":/translation/translation_") + language));
        // QTranslator::translate returns an empty string for an unknown id, so an empty result
        // means the compiled table lacks it; n = 1 also resolves plural ids.
        for (const QString& id : used)
            EXPECT_FALSE(table.translate(nullptr, id.toUtf8().constData(), nullptr, 1).isEmpty())
                << id.toStdString() << " has no text in " << language;
    }
}

} // namespace
