#include "data/export_utils.h"
#include "data/recording_task.h"

#include "history_folders.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QVariant>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kId = "6e3b1f0a-2c4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr int64_t kStart = 1'709'279'999'000;

Time::Point at(int64_t ms) { return Time::fromMSecsSinceEpoch(ms); }

class RecordingTaskTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = TestFolders::freshRecordingFolder(); }

    // Saves a recording of these samples (intensity, block intensity) through part files and
    // loads it back with its samples, as the history handler does.
    std::shared_ptr<RecordingFile> recorded(const std::vector<std::pair<int64_t, std::vector<double>>>& samples) const
    {
        std::ofstream out((m_folder + "temp_part0001.csv").toStdString(), std::ios::binary);
        ExportUtils::writeCsvLine(out, {"Time", "Intensity", "BlockIntensity"});
        for (const auto& [time, values] : samples) {
            std::vector<std::string> cells;
            for (const double v : values)
                cells.push_back(std::to_string(v));
            ExportUtils::appendCsvRow(out, at(time), cells);
        }
        out.close();
        RecordingFile saved;
        saved.setId(kId);
        saved.setUserComment("Zündung Brenner 2");
        EXPECT_TRUE(saved.save());
        auto loaded = std::make_shared<RecordingFile>();
        EXPECT_TRUE(loaded->load(kId, RecordingFile::kWithSamples));
        return loaded;
    }

    // Eleven samples at 0, 100, ..., 1000 ms after kStart; sample i holds i and 10 * i.
    std::shared_ptr<RecordingFile> elevenSamples() const
    {
        std::vector<std::pair<int64_t, std::vector<double>>> samples;
        for (int i = 0; i <= 10; ++i)
            samples.push_back({kStart + 100 * i, {double(i), 10.0 * i}});
        return recorded(samples);
    }

    struct Row {
        int64_t time;
        QList<double> values;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows(RecordingTask& task, float pointsPerSecond)
    {
        std::vector<Row> all;
        for (bool more = task.selectAll(pointsPerSecond); more && all.size() < 100'000; more = task.nextRow())
            all.push_back({task.currentTime().toMSecsSinceEpoch(), task.currentValues()});
        return all;
    }

    QString m_folder;
};

TEST_F(RecordingTaskTest, TheWorkedExampleGivesFiveRowsOfMeans)
{
    RecordingTask task(TaskEnum::HISTORY_VIEW_PLOT, elevenSamples());
    EXPECT_EQ(task.type(), TaskEnum::HISTORY_VIEW_PLOT);
    EXPECT_EQ(task.firstTime().toMSecsSinceEpoch(), kStart);
    EXPECT_EQ(task.lastTime().toMSecsSinceEpoch(), kStart + 1000);

    // Two samples per row; the last sample follows the last bucket and gives its time.
    const std::vector<Row> expected{
        {kStart + 200, {0.5, 5.0}},   // samples 0 and 1
        {kStart + 400, {2.5, 25.0}},  // samples 2 and 3
        {kStart + 600, {4.5, 45.0}},  // samples 4 and 5
        {kStart + 800, {6.5, 65.0}},  // samples 6 and 7
        {kStart + 1000, {8.5, 85.0}}, // samples 8 and 9
    };
    EXPECT_EQ(rows(task, 5.0f), expected);

    // Asking twice for one row gives the same row.
    ASSERT_TRUE(task.selectAll(5.0f));
    EXPECT_EQ(task.currentTime().toMSecsSinceEpoch(), kStart + 200);
    EXPECT_EQ(task.currentTime().toMSecsSinceEpoch(), kStart + 200);
    EXPECT_EQ(task.currentValues(), (QList<double>{0.5, 5.0}));
    EXPECT_EQ(task.currentValues(), (QList<double>{0.5, 5.0}));
}

TEST_F(RecordingTaskTest, NextRowStaysAtTheEnd)
{
    RecordingTask task(TaskEnum::HISTORY_VIEW_PLOT, elevenSamples());
    ASSERT_TRUE(task.selectAll(5.0f));
    for (int row = 1; row < 5; ++row)
        EXPECT_TRUE(task.nextRow());
    EXPECT_EQ(task.currentTime().toMSecsSinceEpoch(), kStart + 1000);
    EXPECT_FALSE(task.nextRow());
    EXPECT_FALSE(task.nextRow());
    // Past the end nothing is read from the rows.
    EXPECT_TRUE(task.currentValues().isEmpty());
    EXPECT_EQ(task.currentTime().toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(task.nextRow());
}

TEST_F(RecordingTaskTest, SelectingAgainGivesTheSameRowsAndCopiesReadTheirOwn)
{
    // Half an hour at 10 samples per second.
    std::vector<std::pair<int64_t, std::vector<double>>> samples;
    for (int i = 0; i < 18'000; ++i)
        samples.push_back({kStart + 100LL * i, {double(i % 97), double(i % 13)}});
    RecordingTask task(TaskEnum::PLOT_DATA, recorded(samples));

    const auto first = rows(task, 0.5f);
    ASSERT_EQ(first.size(), 18'000u / 20u);
    EXPECT_EQ(rows(task, 0.5f), first);
    EXPECT_NE(rows(task, 2.0f).size(), first.size());
    EXPECT_EQ(rows(task, 0.5f), first);

    // A copy inside a QVariant, as the interface receives it, reduces on its own.
    const QVariant carried = QVariant::fromValue(task);
    RecordingTask copy = carried.value<RecordingTask>();
    EXPECT_EQ(copy.type(), TaskEnum::PLOT_DATA);
    EXPECT_EQ(rows(copy, 0.5f), first);
}

TEST_F(RecordingTaskTest, TimeRangeAndRowsCoverTheWholeRecording)
{
    // Two hours at one sample per minute: playback shows the first hour, too, and with fewer
    // samples than points asked for, every sample as a row of its own.
    std::vector<std::pair<int64_t, std::vector<double>>> samples;
    for (int i = 0; i <= 120; ++i)
        samples.push_back({kStart + 60'000LL * i, {double(i), 0.0}});
    RecordingTask task(TaskEnum::HISTORY_VIEW_PLOT, recorded(samples));
    EXPECT_EQ(task.firstTime().toMSecsSinceEpoch(), kStart);
    EXPECT_EQ(task.lastTime().toMSecsSinceEpoch(), kStart + 120 * 60'000LL);
    const auto all = rows(task, 1.0f);
    ASSERT_EQ(all.size(), 120u);
    EXPECT_EQ(all.front().time, kStart + 60'000LL);
    EXPECT_EQ(all.front().values, (QList<double>{0.0, 0.0}));
    EXPECT_EQ(all.back().values, (QList<double>{119.0, 0.0}));
}

TEST_F(RecordingTaskTest, RecordingsWithoutRowsGiveNone)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, std::vector<double>>> samples;
    };
    const std::vector<Case> cases{
        {"oneSample", {{kStart, {1.0, 2.0}}}},
        {"allAtOneTime", {{kStart, {1.0, 2.0}}, {kStart, {3.0, 4.0}}, {kStart, {5.0, 6.0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTask task(TaskEnum::HISTORY_VIEW_PLOT, recorded(c.samples));
        EXPECT_EQ(task.firstTime().toMSecsSinceEpoch(), kStart);
        EXPECT_FALSE(task.selectAll(5.0f));
        EXPECT_FALSE(task.nextRow());
        EXPECT_TRUE(task.currentValues().isEmpty());
    }
}

TEST_F(RecordingTaskTest, CommentAndIdNeedNoSamples)
{
    elevenSamples();
    ASSERT_TRUE(QFile::remove(m_folder + QStringLiteral("rec_%1.csv").arg(kId)));
    auto recording = std::make_shared<RecordingFile>();
    EXPECT_FALSE(recording->load(kId, RecordingFile::kWithSamples)) << "the samples are missing";

    RecordingTask task(TaskEnum::HISTORY_VIEW_PLOT, recording);
    EXPECT_EQ(task.subtitle(), QStringLiteral("Zündung Brenner 2"));
    EXPECT_EQ(task.recordingId(), kId);
    EXPECT_EQ(task.firstTime(), QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(task.lastTime(), QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_FALSE(task.selectAll(5.0f));

    // The metatype's default value holds no recording and offers nothing.
    RecordingTask none;
    EXPECT_FALSE(none.valid());
    EXPECT_TRUE(none.subtitle().isEmpty());
    EXPECT_TRUE(none.recordingId().isEmpty());
    EXPECT_EQ(none.firstTime(), QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_FALSE(none.selectAll(5.0f));
    EXPECT_FALSE(none.nextRow());
    EXPECT_TRUE(none.currentValues().isEmpty());
}

} // namespace
