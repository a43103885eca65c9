// The seed corpora of the program's readers: files written by the program's own writers (the
// history files saved through their save(), a recording assembled from part files as plot
// polling writes them), time texts as the program formats them, the answers a standard YModem
// receiver gives; and of each a truncated one. Written into a temporary application-data
// folder of this process.

#include "app_fuzz_support.h"
#include "fuzz_formats.h"
#include "seed_corpus.h"

#include "app/data/history_records.h"

#include "data/autolearn_file.h"
#include "data/device_file.h"
#include "data/export_utils.h"
#include "data/parameter_file.h"
#include "data/plot_utils.h"
#include "data/recording_file.h"
#include "session/ymodem_sender.h"
#include "shell/values/time.h"

#include "objects/plot_variables.h"

#include <QDir>
#include <QFile>

#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Fuzz::Bytes;
using Fuzz::Corpus;
using Fuzz::Output;
using Fuzz::App::RecordId;

Bytes bytesOf(const QByteArray& content)
{
    return Bytes(content.begin(), content.end());
}

Bytes savedFile(const std::string& path)
{
    const QByteArray content = Fuzz::App::readFile(path);
    if (content.isEmpty())
        throw std::runtime_error("the program wrote nothing to " + path);
    QFile::remove(QString::fromStdString(path));
    return bytesOf(content);
}

// The first half: a file cut off in the middle, as by a full disk or an interrupted copy.
Bytes truncated(const Bytes& file)
{
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
}

// Saves through the record's own save(), then takes the file it wrote.
template <typename Record>
Bytes saved(const Record& record, const std::string& path)
{
    if (!record.save())
        throw std::runtime_error("the program could not save " + path);
    return savedFile(path);
}

void deviceFileSeeds(Corpus corpus)
{
    const std::string path = *DeviceFile::fileName(RecordId);
    DeviceFile full = HistoryRecords::device();
    full.setId(RecordId);
    const Bytes fullFile = saved(full, path);
    corpus.add("full", fullFile);
    corpus.add("truncated", truncated(fullFile));

    // A device type code with digits above 9, and no lists.
    DeviceFile plain;
    plain.setId(RecordId);
    plain.setDateOfUsage(Time::fromMSecsSinceEpoch(-1500));
    plain.setDeviceType(0xABCDEF0123456789ull, "");
    plain.setSerialNumber("1");
    corpus.add("wide_type_code", saved(plain, path));

    // The record of another device under this name.
    DeviceFile other = HistoryRecords::device();
    other.setId(Fuzz::App::OtherRecordId);
    corpus.add("other_id", saved(other, *DeviceFile::fileName(Fuzz::App::OtherRecordId)));
}

void parameterFileSeeds(Corpus corpus)
{
    const std::string path = *ParameterFile::fileName(RecordId);
    ParameterFile full = HistoryRecords::parameters();
    full.setId(RecordId);
    const Bytes fullFile = saved(full, path);
    corpus.add("all_groups", fullFile);
    corpus.add("truncated", truncated(fullFile));

    ParameterFile common;
    common.setId(RecordId);
    common.setGroups(ParameterFile::SafetyCommon | ParameterFile::SafetyFilter);
    common.setParameters(HistoryRecords::settingsBefore(), HistoryRecords::settingsBefore());
    corpus.add("common_and_filters", saved(common, path));
}

AutoLearn::DataSet learnedSet(uint32_t base)
{
    AutoLearn::DataSet set;
    set.valid = true;
    set.comment = "Zündflamme " + std::to_string(base);
    set.date = base % 2 ? 4000000000u : 1709647629u;
    set.duration = 95 + base;
    set.range = static_cast<uint16_t>(base % 4);
    set.temperature = base % 2 ? 21.5f : -3.25f;
    for (uint32_t i = 0; i < AutoLearn::FilterCount; ++i) {
        set.intensity[i] = {base + i, 4095, base * 3 + i, i, 4000 + i, 2048};
        set.blockIntensity[i] = {base + 100 + i, 4095 - i, 7, 0, 4095, 3000000000u};
    }
    return set;
}

void autoLearnFileSeeds(Corpus corpus)
{
    const std::string path = *AutoLearn::File::fileName(RecordId);
    AutoLearn::File full;
    full.setId(RecordId);
    full.setDeviceId(HistoryRecords::kDeviceId);
    full.setDisplayName("Kessel 3 – Brenner Süd");
    full.setDate(Time::fromMSecsSinceEpoch(1709647629250));
    auto both = std::make_shared<AutoLearn::Data>();
    both->flame = learnedSet(1);
    both->backlight = learnedSet(2);
    auto backlightOnly = std::make_shared<AutoLearn::Data>();
    backlightOnly->backlight = learnedSet(3);
    full.autoLearn = {both, backlightOnly};
    full.setBasisLearnData(0, both);
    full.setBasisLearnData(2, backlightOnly);
    const Bytes fullFile = saved(full, path);
    corpus.add("full", fullFile);
    corpus.add("truncated", truncated(fullFile));

    AutoLearn::File empty;
    empty.setId(RecordId);
    corpus.add("empty", saved(empty, path));

    AutoLearn::File other = full;
    other.setId(Fuzz::App::OtherRecordId);
    corpus.add("other_id", saved(other, *AutoLearn::File::fileName(Fuzz::App::OtherRecordId)));
}

// A recording of `rows` samples a second apart in two part files, as plot polling writes
// them, assembled by the recording's save(): the description, then the samples.
std::pair<Bytes, Bytes> savedRecording(uint32_t variableMask, int rows)
{
    const std::string folder(StandardPath::recordingDataPath());
    const auto header = PlotUtils::columnNamesForMask(variableMask, HistoryRecords::kDeviceType);
    const Time::Point start = Time::fromMSecsSinceEpoch(HistoryRecords::kDateOfUsage);
    for (int part = 0; part < 2; ++part) {
        std::ofstream out(folder + "temp_part000" + std::to_string(part + 1) + ".csv", std::ios::binary);
        ExportUtils::writeCsvLine(out, header);
        for (int row = part * rows / 2; row < (part + 1) * rows / 2; ++row) {
            std::vector<std::string> cells;
            for (size_t column = 1; column < header.size(); ++column)
                cells.push_back(std::to_string(row * 10 + static_cast<int>(column)) + (column % 2 ? ".5" : ""));
            ExportUtils::appendCsvRow(out, start + std::chrono::seconds(row), cells);
        }
    }

    RecordingFile recording;
    recording.setId(RecordId);
    recording.setDeviceId(HistoryRecords::kDeviceId);
    recording.setDeviceType(HistoryRecords::kDeviceType);
    recording.setUserComment("Brenner 2 – Zündung; \"Test\"");
    recording.setDate(start);
    recording.rangeFlameOn = RecordingFile::Range{start, start + std::chrono::seconds(rows / 2)};
    recording.rangeStartup = RecordingFile::Range{start, start + std::chrono::milliseconds(250)};
    if (!recording.save())
        throw std::runtime_error("the program could not save a recording");
    QDir partFolder(QString::fromStdString(folder));
    for (const QString& part : partFolder.entryList({QStringLiteral("temp*.csv")}, QDir::Files))
        partFolder.remove(part);
    const std::string base = *RecordingFile::fileName(RecordId);
    return {savedFile(base + ".json"), savedFile(base + ".csv")};
}

void recordingFileSeeds(Corpus corpus)
{
    using namespace Parameter::Plot;
    const auto [description, samples] = savedRecording(Intensity | BlockIntensity, 6);
    corpus.add("intensities", Output().record(description).bytes(samples).result());
    corpus.add("truncated_samples", Output().record(description).bytes(truncated(samples)).result());
    const uint32_t every = Intensity | BlockIntensity | AllIntensities | IntensityThreshold | StateFlameOnOff
        | ActiveRange | DeviceTemperature;
    const auto [wideDescription, wideSamples] = savedRecording(every, 4);
    corpus.add("every_variable", Output().record(wideDescription).bytes(wideSamples).result());
}

void timeTextSeeds(Corpus corpus)
{
    // The formats of fuzz_time_text.cpp, in its order.
    const char* formats[] = {"%F %T", "%d.%m.%Y %H:%M", "%FT%TZ", "%F %T %z", "%F %T %Z", "%d.%m.%Y", "%F %H:%M",
                             "100%% %d.%m.%Y"};
    const int64_t points[] = {1709647629250, -1500, 253402300799999, -62135596800000, 951782400000};
    for (uint8_t f = 0; f < std::size(formats); ++f) {
        for (size_t p = 0; p < std::size(points); ++p) {
            const std::string text = Time::format(Time::fromMSecsSinceEpoch(points[p]), formats[f]);
            corpus.add("format" + std::to_string(f) + "_" + std::to_string(p),
                       Output().byte(f).bytes(Bytes(text.begin(), text.end())).result());
        }
    }
    // Findings: a year before 0, which the text form cannot hold.
    const std::string negativeYear = "-024-01-05 22:07:09.250";
    corpus.add("finding_negative_year", Output().byte(0).bytes(Bytes(negativeYear.begin(), negativeYear.end())).result());
    // Dates with an incomplete time, as a file cut off inside one would hold.
    for (const char* cut : {"2024-03-05 10:00:", "2024-03-05 "}) {
        const std::string text(cut);
        corpus.add("truncated_" + std::to_string(text.size()), Output().byte(0).bytes(Bytes(text.begin(), text.end())).result());
    }
}

void ymodemSeeds(Corpus corpus)
{
    using YModem::Sender;
    const auto bytes = [](std::initializer_list<uint8_t> list) { return Bytes(list); };
    const Bytes ack = bytes({Sender::ACK});
    const Bytes ackAndRequest = bytes({Sender::ACK, Sender::CRC_REQUEST});
    // A standard receiver: 'C'; ACK 'C' for the header; ACK per block; NAK, then ACK 'C', for
    // the EOT sent twice; ACK for the closing header.
    const auto exchange = [&](uint16_t size, int blocks) {
        Output out;
        out.u16(size).record(bytes({Sender::CRC_REQUEST})).record(ackAndRequest);
        for (int i = 0; i < blocks; ++i)
            out.record(ack);
        out.record(bytes({Sender::NAK})).record(ackAndRequest).record(ack);
        return out.result();
    };
    corpus.add("empty_file", exchange(0, 0));
    corpus.add("short_block", exchange(100, 1));
    corpus.add("long_and_short", exchange(1100, 2));
    const Bytes largest = exchange(2999, 3);
    corpus.add("three_blocks", largest);
    corpus.add("truncated", truncated(largest));
    // The receiver cancels the second block.
    corpus.add("receiver_cancels", Output()
                                       .u16(1100)
                                       .record(bytes({Sender::CRC_REQUEST}))
                                       .record(ackAndRequest)
                                       .record(ack)
                                       .record(bytes({Sender::CAN, Sender::CAN}))
                                       .result());
}

} // namespace

// --- the live reader's data-set numbers ------------------------------------------------

// Steps of the live reader: (data-set number, control word).
Bytes readerSteps(std::initializer_list<std::pair<uint16_t, uint16_t>> steps)
{
    Output out;
    for (const auto& [number, control] : steps)
        out.u16(number).u16(control);
    return out.result();
}

void intensityReaderSeeds(Corpus corpus)
{
    using namespace Fuzz::ReaderSteps;
    const uint16_t segment = pause(100);
    const uint16_t wrap = pause(25'600);
    corpus.add("steady", readerSteps({{7, segment}, {8, segment}, {9, segment}, {10, segment}, {11, segment}}));
    corpus.add("wrap", readerSteps({{254, segment}, {255, segment}, {0, segment}, {1, segment}, {3, pause(300)}}));
    corpus.add("same_number", readerSteps({{20, segment}, {20, pause(40)}, {21, pause(60)}}));
    corpus.add("long_pause", readerSteps({{40, segment}, {41, segment}, {42, wrap}, {43, segment}}));
    // A device whose segments run ahead of the clock (one more every tenth read), then a link
    // that came back: the restarted time base must not date samples before the last ones.
    Output fast;
    uint16_t number = 0;
    for (int i = 0; i < 120; ++i) {
        number = static_cast<uint16_t>((number + (i % 10 == 9 ? 2 : 1)) % 256);
        fast.u16(number).u16(segment);
    }
    fast.u16(static_cast<uint16_t>((number + 3) % 256)).u16(static_cast<uint16_t>(Restart | pause(300)));
    fast.u16(static_cast<uint16_t>((number + 4) % 256)).u16(segment);
    corpus.add("fast_device_then_restart", fast.result());
    // Found by fuzzing: a number one back, then a pause of 25.45 s; a number past 255.
    corpus.add("finding_step_back_then_pause",
               readerSteps({{10, segment}, {11, segment}, {10, segment}, {12, pause(25'450)}}));
    corpus.add("finding_above_255", readerSteps({{10, segment}, {300, segment}, {11, segment}, {12, segment}}));
}

void Fuzz::writeAppSeeds(const std::filesystem::path& root)
{
    Fuzz::App::useTemporaryFolders();
    deviceFileSeeds(Corpus(root, "device_file"));
    parameterFileSeeds(Corpus(root, "parameter_file"));
    autoLearnFileSeeds(Corpus(root, "autolearn_file"));
    recordingFileSeeds(Corpus(root, "recording_file"));
    timeTextSeeds(Corpus(root, "time_text"));
    ymodemSeeds(Corpus(root, "ymodem_answers"));
    intensityReaderSeeds(Corpus(root, "intensity_reader"));
}
