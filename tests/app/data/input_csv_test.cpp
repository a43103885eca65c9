/*
 * Tests InputCSV, a reader that goes through a CSV file row by row. open reads the header row and
 * picks the delimiter. nextRow moves to the next row whose field count matches the header.
 * getString and getDouble read fields of the current row by index and give no value when the index
 * is out of range or before the first row. Each content is written to its own numbered file in a
 * temporary folder, so one test can open several. A parameterised suite pins down which texts
 * parseNumber accepts as numbers.
 */
#include "data/input_csv.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

class InputCsvTest : public ::testing::Test {
protected:
    std::string file(const std::string& content)
    {
        // The counter gives each call a new file, f0.csv, f1.csv and so on; binary mode keeps
        // "\r\n" and "\n" exactly as written.
        const std::string path = m_dir.filePath(QStringLiteral("f%1.csv").arg(m_files++)).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // All rows as texts.
    static std::vector<std::vector<std::string>> rows(InputCSV& csv)
    {
        std::vector<std::vector<std::string>> all;
        while (csv.nextRow()) {
            std::vector<std::string> row;
            for (int i = 0; i < csv.columnCount(); ++i)
                row.push_back(csv.getString(i).value());
            all.push_back(row);
        }
        return all;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(InputCsvTest, ReadsTheProgramsOwnFormat)
{
    InputCSV csv;
    ASSERT_TRUE(csv.open(file("Time;Intensity;BlockIntensity\n"
                              "2024-03-01 07:59:59.250;123;45\n"
                              "2024-03-01 07:59:59.350;124;46")));
    EXPECT_EQ(csv.delimiter(), ';');
    EXPECT_EQ(csv.columnNames(), (std::vector<std::string>{"Time", "Intensity", "BlockIntensity"}));
    // columnCount is zero before the first nextRow: it counts the fields of the current row, not
    // the header columns.
    EXPECT_EQ(csv.columnCount(), 0);
    EXPECT_EQ(rows(csv), (Rows{{"2024-03-01 07:59:59.250", "123", "45"}, {"2024-03-01 07:59:59.350", "124", "46"}}));
    EXPECT_FALSE(csv.nextRow());
}

TEST_F(InputCsvTest, TakesCommasQuotesAndLineEndsAsCsvDoes)
{
    InputCSV csv;
    ASSERT_TRUE(csv.open(file("a,b,c\r\n"
                              "1,\"x;y\",\" spaced \"\r\n"
                              "\r\n"                      // empty lines are no rows
                              "2,\"say \"\"hi\"\"\",\"two\nlines\"\r\n"
                              "3, 4 ,\n")));              // no trimming; an empty last field
    // The header "a,b,c" makes the comma the delimiter, so a ";" inside quotes is an ordinary
    // character and "x;y" stays one field.
    EXPECT_EQ(csv.delimiter(), ',');
    EXPECT_EQ(csv.columnNames(), (std::vector<std::string>{"a", "b", "c"}));
    // Traced: doubled quotes become one quote, a quoted newline stays inside its field, the empty
    // line gives no row, spaces are kept, and the trailing comma gives an empty third field.
    EXPECT_EQ(rows(csv), (Rows{{"1", "x;y", " spaced "}, {"2", "say \"hi\"", "two\nlines"}, {"3", " 4 ", ""}}));
}

TEST_F(InputCsvTest, SkipsRowsWhoseFieldCountDiffersFromTheHeader)
{
    InputCSV csv;
    ASSERT_TRUE(csv.open(file("Time;Intensity\n"
                              "t1;1\n"
                              "t2;2;extra\n"
                              "t3\n"
                              "t4;4\n")));
    // The rows with three fields and with one field are skipped, and reading goes on to t4.
    EXPECT_EQ(rows(csv), (Rows{{"t1", "1"}, {"t4", "4"}}));
}

TEST_F(InputCsvTest, MissingAndEmptyFiles)
{
    InputCSV csv;
    EXPECT_FALSE(csv.open(m_dir.filePath("none.csv").toStdString()));
    // After a failed open there are no rows to read.
    EXPECT_FALSE(csv.nextRow());

    // An empty file still opens, with no column names and no rows.
    ASSERT_TRUE(csv.open(file("")));
    EXPECT_TRUE(csv.columnNames().empty());
    EXPECT_FALSE(csv.nextRow());

    // A header without a final newline still yields two column names and no rows.
    ASSERT_TRUE(csv.open(file("Time;Intensity")));
    EXPECT_EQ(csv.columnNames().size(), 2u);
    EXPECT_FALSE(csv.nextRow());
}

TEST_F(InputCsvTest, FieldsOutsideTheRowHaveNoValue)
{
    InputCSV csv;
    ASSERT_TRUE(csv.open(file("a;b\n1;x\n")));
    EXPECT_FALSE(csv.getString(0).has_value()); // before the first row
    ASSERT_TRUE(csv.nextRow());
    // A field of "1" reads as 1.0, while the text "x" gives no value rather than 0.
    EXPECT_EQ(csv.getDouble(0), 1.0);
    EXPECT_FALSE(csv.getDouble(1).has_value());
    // Negative indexes and indexes past the last field give no value for both getters.
    EXPECT_FALSE(csv.getString(-1).has_value());
    EXPECT_FALSE(csv.getString(2).has_value());
    EXPECT_FALSE(csv.getDouble(2).has_value());
}

TEST_F(InputCsvTest, RowsAcrossReadChunksArriveWhole)
{
    // Well beyond one 64 KiB read, with rows cut at every possible place.
    std::string content = "Time;Intensity;Text\n";
    // Each row is about 40 to 50 bytes and varies in length, so 20000 rows make nearly a megabyte
    // and the read boundaries fall at many different offsets inside rows.
    constexpr int kRows = 20000;
    for (int i = 0; i < kRows; ++i)
        content += "2024-01-01 00:00:00.000;" + std::to_string(i) + ";\"row " + std::to_string(i) + ";x\"\n";
    InputCSV csv;
    ASSERT_TRUE(csv.open(file(content)));
    int count = 0;
    while (csv.nextRow()) {
        // Every row has to arrive in order, including the quoted ";x", even when a read boundary
        // splits it.
        ASSERT_EQ(csv.getDouble(1), static_cast<double>(count));
        ASSERT_EQ(csv.getString(2), "row " + std::to_string(count) + ";x");
        ++count;
    }
    EXPECT_EQ(count, kRows);
}

struct NumberCase {
    const char* text;
    // std::nullopt marks a text that parseNumber must reject.
    std::optional<double> value;
};

class CsvNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CsvNumberTest, OnlyPlainDecimalNumbersHaveAValue)
{
    // EXPECT_EQ on optionals compares both presence and value exactly, so "1.5E-2" must parse to
    // the same double as the literal 0.015.
    const auto result = InputCSV::parseNumber(GetParam().text);
    EXPECT_EQ(result, GetParam().value) << GetParam().text;
}

// Accepted are an optional sign, digits with an optional point on either side, and an optional
// exponent. Spaces, a decimal comma, nan, inf, hex and a bare sign, point or exponent are
// rejected, and 1e999 overflows a double and has no value rather than infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvNumberTest,
    ::testing::Values(NumberCase{"0", 0.0}, NumberCase{"123", 123.0}, NumberCase{"-2.5", -2.5},
                      NumberCase{"+3", 3.0}, NumberCase{".5", 0.5}, NumberCase{"5.", 5.0}, NumberCase{"1e3", 1000.0},
                      NumberCase{"1.5E-2", 0.015}, NumberCase{"4294967295", 4294967295.0},
                      NumberCase{"", std::nullopt}, NumberCase{"abc", std::nullopt}, NumberCase{"-", std::nullopt},
                      NumberCase{".", std::nullopt}, NumberCase{"1,5", std::nullopt}, NumberCase{" 1", std::nullopt},
                      NumberCase{"1 ", std::nullopt}, NumberCase{"nan", std::nullopt},
                      NumberCase{"inf", std::nullopt}, NumberCase{"1e", std::nullopt},
                      NumberCase{"--1", std::nullopt}, NumberCase{"1.2.3", std::nullopt},
                      NumberCase{"0x10", std::nullopt}, NumberCase{"1e999", std::nullopt},
                      NumberCase{"-", std::nullopt}));

} // namespace
