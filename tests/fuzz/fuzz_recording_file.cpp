// Fuzz target: a stored recording a user opens, its description "rec_<id>.json" and its
// samples "rec_<id>.csv" (the CSV reader, the sample times, the column layout of the device
// type the description names). Both files are fuzzed. A recording that loads must keep what
// the plot buffer promises (times that never go back, every column as long as the time
// column), and its playback must give rows in time order inside the recording, no more rows
// than samples, each with one value per column.
//
// Input: a record (16-bit length, then the bytes) with the description, then the samples.

#include "app_fuzz_support.h"
#include "fuzz_support.h"

#include "data/recording_file.h"
#include "data/recording_task.h"

#include <QFile>

#include <array>
#include <memory>
#include <string>

namespace {

// The playback rates a chart asks for, in points per second.
constexpr std::array<float, 4> kPointsPerSecond{0.001f, 0.5f, 2.0f, 1000.0f};

void checkSamples(const PlotBuffer& data)
{
    const auto& times = data.time().values;
    for (size_t i = 1; i < times.size(); ++i)
        FUZZ_CHECK(times[i - 1] <= times[i]);
    for (const auto& series : data.series())
        FUZZ_CHECK(series.values.size() == times.size());
    FUZZ_CHECK(data.columnNames().size() == data.series().size() + 1);
}

void checkPlayback(const std::shared_ptr<RecordingFile>& recording, float pointsPerSecond)
{
    RecordingTask task(TaskEnum::HISTORY_VIEW_PLOT, recording);
    const PlotBuffer& data = recording->data;
    const qint64 first = task.firstTime().toMSecsSinceEpoch();
    const qint64 last = task.lastTime().toMSecsSinceEpoch();
    FUZZ_CHECK(first <= last);
    qint64 previous = first;
    size_t rows = 0;
    for (bool more = task.selectAll(pointsPerSecond); more; more = task.nextRow()) {
        const qint64 time = task.currentTime().toMSecsSinceEpoch();
        FUZZ_CHECK(time >= previous && time <= last);
        FUZZ_CHECK(static_cast<size_t>(task.currentValues().size()) == data.series().size());
        previous = time;
        FUZZ_CHECK(++rows <= data.sampleCount());
    }
    FUZZ_CHECK(!task.nextRow() && task.currentValues().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    Fuzz::App::useTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const Fuzz::Bytes description = input.record();
    const Fuzz::Bytes samples = input.rest();

    const std::string id = Fuzz::App::RecordId;
    const std::string base = *RecordingFile::fileName(id);
    FUZZ_CHECK(Fuzz::App::writeFile(base + ".json", description.data(), description.size()));
    FUZZ_CHECK(Fuzz::App::writeFile(base + ".csv", samples.data(), samples.size()));

    auto recording = std::make_shared<RecordingFile>();
    if (recording->load(id, RecordingFile::kWithSamples)) {
        FUZZ_CHECK(recording->id == id);
        checkSamples(recording->data);
        (void)recording->recordedVariables();
        for (const float pointsPerSecond : kPointsPerSecond)
            checkPlayback(recording, pointsPerSecond);
    } else {
        // A refused sample file leaves no samples behind.
        FUZZ_CHECK(recording->data.isEmpty());
    }
    return 0;
}
