/*
 * Tests two parts of history storage. HistoryId accepts only the 36-character hyphenated hex UUID
 * text, in lower or upper case, and creates lowercase ids. HistoryFileWriter is used either
 * through the static writeFile or through open, write and commit, and the target file changes only
 * on a successful commit. After each step the tests check the target's content and the folder's
 * file list, so a partial write or a leftover temporary file fails. ScopedHistoryWriteFailure
 * makes writes fail for paths its predicate accepts, for as long as it exists.
 */
#include "data/history_file_writer.h"
#include "data/history_id.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// The lambda at the end of the instantiation turns name into the gtest parameter name, so each
// name must be unique and made only of letters, digits or underscores.
struct IdCase {
    const char* name;
    std::string id;
    bool valid;
};

class HistoryIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(HistoryIdTest, OnlyTheCanonicalUuidFormIsAnId)
{
    const IdCase& c = GetParam();
    // The string_view and QString overloads must give the same answer for every case.
    EXPECT_EQ(HistoryId::isValid(std::string_view(c.id)), c.valid);
    EXPECT_EQ(HistoryId::isValid(QString::fromStdString(c.id)), c.valid);
}

// nulByte passes a length of 36 so the embedded '\0' becomes the last character; built from the
// pointer alone, the text would stop before it and repeat oneShort. pathInside also has 36
// characters but neither the hyphens nor the hex digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryIdTest,
    ::testing::Values(IdCase{"lowerCase", "0f8fad5b-d9cb-469f-a165-70867728950e", true},
                      IdCase{"upperCase", "0F8FAD5B-D9CB-469F-A165-70867728950E", true},
                      IdCase{"empty", "", false},
                      IdCase{"braces", "{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
                      IdCase{"noHyphens", "0f8fad5bd9cb469fa16570867728950e", false},
                      IdCase{"hyphenMoved", "0f8fad5-bd9cb-469f-a165-70867728950e", false},
                      IdCase{"oneShort", "0f8fad5b-d9cb-469f-a165-70867728950", false},
                      IdCase{"oneLong", "0f8fad5b-d9cb-469f-a165-70867728950ee", false},
                      IdCase{"notHex", "0f8fad5b-d9cb-469f-a165-70867728950g", false},
                      IdCase{"pathInside", "../../../../../../../../etc/passwd00", false},
                      IdCase{"slash", "0f8fad5b/d9cb-469f-a165-70867728950e", false},
                      IdCase{"blank", "0f8fad5b-d9cb-469f-a165-70867728950 ", false},
                      IdCase{"nulByte", std::string("0f8fad5b-d9cb-469f-a165-70867728950\0", 36), false}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

TEST(HistoryIdTest, NewIdsAreValidAndDiffer)
{
    const QString a = HistoryId::create();
    const QString b = HistoryId::create();
    EXPECT_TRUE(HistoryId::isValid(a));
    // Created ids are all lowercase.
    EXPECT_EQ(a, a.toLower());
    EXPECT_NE(a, b);
    // The é makes the text 36 UTF-16 units long, so the QString overload must reject it because it
    // is not a hex digit, not because of the length.
    EXPECT_FALSE(HistoryId::isValid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950\u00e9")));
}

class HistoryFileWriterTest : public ::testing::Test {
protected:
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Every file of the folder: a writer must leave nothing else behind.
    QStringList entries() { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
    // m_path is initialised from m_dir, which works because m_dir is declared first and so is
    // constructed first.
    QString m_path = m_dir.filePath("dev_x.json");
};

TEST_F(HistoryFileWriterTest, WritesAndReplacesWholeFiles)
{
    // The shorter second text replaces the longer first one completely; no tail of the first
    // version may remain.
    ASSERT_TRUE(HistoryFileWriter::writeFile(m_path, "first version, rather long"));
    ASSERT_TRUE(HistoryFileWriter::writeFile(m_path, "second"));
    EXPECT_EQ(read(m_path), "second");

    HistoryFileWriter writer(m_path);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write(std::string_view("part one, ")));
    ASSERT_TRUE(writer.write(QByteArray("part two")));
    // Until commit, readers still see the previous file.
    EXPECT_EQ(read(m_path), "second"); // nothing visible before the commit
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(read(m_path), "part one, part two");
    // The folder holds only the target, so no temporary file is left behind.
    EXPECT_EQ(entries(), QStringList{"dev_x.json"});
}

TEST_F(HistoryFileWriterTest, AFailedWriteLeavesThePreviousFileAndNoTemporaryFile)
{
    ASSERT_TRUE(HistoryFileWriter::writeFile(m_path, "previous"));
    {
        // While diskFull exists, writes to m_path fail; the predicate limits this to that one
        // path.
        ScopedHistoryWriteFailure diskFull([&](const QString& path) { return path == m_path; });
        EXPECT_FALSE(HistoryFileWriter::writeFile(m_path, "new content"));

        HistoryFileWriter writer(m_path);
        // Opening still succeeds, and the injected failure first shows at write.
        ASSERT_TRUE(writer.open());
        EXPECT_FALSE(writer.write(std::string_view("abc")));
        // Once a write has failed, the writer stays failed and commit refuses.
        EXPECT_FALSE(writer.write(std::string_view("def"))); // stays failed
        EXPECT_FALSE(writer.commit());

        // Other paths are not affected.
        EXPECT_TRUE(HistoryFileWriter::writeFile(m_dir.filePath("other.json"), "ok"));
    }
    EXPECT_EQ(read(m_path), "previous");
    // The failed writes to m_path left no temporary file beside the two real ones.
    EXPECT_EQ(entries(), (QStringList{"dev_x.json", "other.json"}));

    // With the scope closed, the failure hook no longer applies.
    EXPECT_TRUE(HistoryFileWriter::writeFile(m_path, "after")); // the hook is gone
    EXPECT_EQ(read(m_path), "after");
}

TEST_F(HistoryFileWriterTest, AnAbandonedWriterChangesNothing)
{
    ASSERT_TRUE(HistoryFileWriter::writeFile(m_path, "kept"));
    {
        // The writer is destroyed without a commit, so the old content stays and its temporary
        // file is gone.
        HistoryFileWriter writer(m_path);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write(std::string_view("never committed")));
    }
    EXPECT_EQ(read(m_path), "kept");
    EXPECT_EQ(entries(), QStringList{"dev_x.json"});

    // Write and commit without open fail instead of creating anything.
    HistoryFileWriter unopened(m_path);
    EXPECT_FALSE(unopened.write(std::string_view("x")));
    EXPECT_FALSE(unopened.commit());
}

TEST_F(HistoryFileWriterTest, AMissingFolderFailsAtOpen)
{
    const QString path = m_dir.filePath("missing/dev_x.json");
    HistoryFileWriter writer(path);
    // A missing parent folder makes open fail, commit after that fails too, and writeFile creates
    // no file.
    EXPECT_FALSE(writer.open());
    EXPECT_FALSE(writer.commit());
    EXPECT_FALSE(HistoryFileWriter::writeFile(path, "x"));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
