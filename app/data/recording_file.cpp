#include "data/recording_file.h"

#include "data/history_file_writer.h"
#include "data/history_id.h"
#include "data/input_csv.h"
#include "data/plot_utils.h"
#include "data/sample_time.h"
#include "shell/startup/standard_path.h"

#include <QDebug>
#include <QFile>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr const char* kRecordingFileVersion = "01.00";
// Assembled samples go to the writer in blocks of about this size.
constexpr size_t kCopyBlock = 1 << 20;

// The part files of the recording in progress: regular files of the folder whose stem begins
// with "temp" and whose extension is ".csv" (both case-sensitive), sorted by path bytes, which
// puts the four-digit part counters in order. No value when the folder cannot be listed.
std::optional<std::vector<std::string>> listPartFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        qDebug().noquote() << "RecordingFile::save(): cannot list" << QString::fromStdString(folder.string()) << ":"
                           << QString::fromStdString(error.message());
        return std::nullopt;
    }
    std::vector<std::string> parts;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        const fs::path& path = it->path();
        const std::string stem = path.stem().string();
        std::error_code typeError;
        if (stem.compare(0, 4, "temp") == 0 && path.extension() == ".csv"
            && it->is_regular_file(typeError))
            parts.push_back(path.string());
    }
    if (error) {
        qDebug().noquote() << "RecordingFile::save(): listing" << QString::fromStdString(folder.string())
                           << "failed:" << QString::fromStdString(error.message());
        return std::nullopt;
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

// Follows the rows of the assembled file as the loader will read them: the sample times, which
// must never go back, and the quoted fields that run over a line end.
class SampleTimeOrder {
public:
    // Takes the next line of the file; false when it starts a row dated before the last row.
    bool take(const std::string& line, const std::string& part)
    {
        const bool startsRow = !m_inQuotes;
        for (const char c : line)
            if (c == '"')
                m_inQuotes = !m_inQuotes;
        if (!startsRow)
            return true;
        if (m_header) {
            m_header = false;
            return true;
        }
        std::string field = line.substr(0, line.find_first_of(";,"));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        const Time::Point time = SampleTime::parse(field);
        if (m_last && time < *m_last) {
            qDebug().noquote() << "RecordingFile::save(): the sample time" << QString::fromStdString(field) << "in"
                               << QString::fromStdString(part) << "goes back after" << Time::toString(*m_last)
                               << "- the recording could not be loaded, it is not saved";
            return false;
        }
        m_last = time;
        return true;
    }

private:
    bool m_header = true;
    bool m_inQuotes = false;
    std::optional<Time::Point> m_last;
};

// Copies the parts into the writer: every line of the first part that has one, every line but
// the first (its header) of each later part, each line ended by "\n". A part that cannot be
// opened is skipped. False on a read or write error, when no part could be read, or when a
// sample time goes back (such a file would not load).
bool assembleParts(const std::vector<std::string>& parts, HistoryFileWriter& writer)
{
    std::string block;
    block.reserve(kCopyBlock + 4096);
    bool anyPartRead = false;
    bool haveHeader = false;
    SampleTimeOrder order;
    std::string line;
    for (const auto& part : parts) {
        std::ifstream in(part, std::ios::in | std::ios::binary);
        if (!in.is_open()) {
            qDebug().noquote() << "RecordingFile::save(): skipping unreadable part" << QString::fromStdString(part);
            continue;
        }
        anyPartRead = true;
        bool firstLine = true;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const bool isRepeatedHeader = firstLine && haveHeader;
            if (firstLine)
                haveHeader = true;
            firstLine = false;
            if (isRepeatedHeader)
                continue;
            if (!order.take(line, part))
                return false;
            block += line;
            block += '\n';
            if (block.size() >= kCopyBlock) {
                if (!writer.write(block))
                    return false;
                block.clear();
            }
        }
        if (in.bad()) {
            qDebug().noquote() << "RecordingFile::save(): read error in" << QString::fromStdString(part);
            return false;
        }
    }
    if (!anyPartRead) {
        qDebug() << "RecordingFile::save(): no part file could be read";
        return false;
    }
    return writer.write(block);
}

Time::Point timeMember(const QJsonObject& object, const char* key)
{
    return Time::fromString(object.value(QLatin1String(key)).toString());
}

} // namespace

std::optional<std::string> RecordingFile::fileName(std::string_view id)
{
    if (!HistoryId::isValid(id))
        return std::nullopt;
    return std::string(StandardPath::recordingDataPath()) + "rec_" + std::string(id);
}

bool RecordingFile::load(std::string_view requestedId, uint32_t mode)
{
    id = std::string(requestedId);
    if (!readJson())
        return false;
    return mode == kWithSamples ? readCsv() : true;
}

bool RecordingFile::readJson()
{
    const auto base = fileName(id);
    if (!base) {
        qDebug().noquote() << "RecordingFile: refused id" << QString::fromStdString(id);
        return false;
    }
    const QString path = QString::fromStdString(*base + ".json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "RecordingFile: Could not open:" << path;
        return false;
    }
    const QByteArray content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "RecordingFile:" << path;
        qDebug().noquote() << "Parse error:" << error.errorString();
        qDebug().noquote() << "After:" << QString::fromUtf8(content.left(error.offset));
        return false;
    }

    const QJsonObject object = document.object();
    // The id names the files; a description that claims another id belongs elsewhere.
    const std::string storedId = object.value(QLatin1String("ID")).toString().toStdString();
    if (storedId != id) {
        qDebug().noquote() << "RecordingFile:" << path << "holds the ID" << QString::fromStdString(storedId)
                           << "instead of" << QString::fromStdString(id);
        return false;
    }
    deviceId = object.value(QLatin1String("DeviceID")).toString().toStdString();
    bool ok = false;
    const qulonglong type = object.value(QLatin1String("DeviceType")).toString().toULongLong(&ok, 16);
    deviceType = ok ? type : 0;
    userComment = object.value(QLatin1String("UserComment")).toString().toStdString();
    date = timeMember(object, "DateOfRecording");
    rangeFlameOn = readRange(document, "RangeFlameOn");
    rangeFlameOff = readRange(document, "RangeFlameOff");
    rangeStartup = readRange(document, "RangeStartup");
    return true;
}

bool RecordingFile::readCsv()
{
    const auto base = fileName(id);
    if (!base)
        return false;
    InputCSV csv;
    if (!csv.open(*base + ".csv")) {
        qDebug().noquote() << "RecordingFile: Could not open:" << QString::fromStdString(*base + ".csv");
        return false;
    }

    // The recorded variables are the columns after "Time" up to the first that names none: the
    // service columns that may follow them include "ActiveRange", which must not count.
    uint32_t mask = 0;
    const auto& names = csv.columnNames();
    for (size_t i = 1; i < names.size(); ++i) {
        const auto variable = Parameter::Plot::variableFromString(names[i]);
        if (!variable)
            break;
        mask |= *variable;
    }
    PlotBuffer samples;
    PlotUtils::csvColumnNamesForMask(samples, mask, deviceType);

    // Fields are taken by position: the part files are written in the same column order.
    const size_t columns = samples.series().size() + 1;
    std::vector<double> values;
    while (csv.nextRow()) {
        const size_t n = std::min(columns, static_cast<size_t>(csv.columnCount()));
        const std::string timeText = csv.getString(0).value_or(std::string());
        const Time::Point time = SampleTime::parse(timeText);
        // Playback and the window reduction search the times: they must never decrease.
        if (!samples.isEmpty() && time < samples.time().values.back()) {
            qDebug().noquote() << "RecordingFile:" << QString::fromStdString(*base + ".csv") << "sample time"
                               << QString::fromStdString(timeText) << "goes back after"
                               << Time::toString(samples.time().values.back()) << "- not loaded";
            return false;
        }
        values.clear();
        for (size_t i = 1; i < n; ++i)
            values.push_back(csv.getDouble(static_cast<int>(i)).value_or(0.0));
        samples.appendKeepingAll(time, values);
    }
    data = std::move(samples);
    return true;
}

bool RecordingFile::writeJson()
{
    const auto base = fileName(id);
    if (!base)
        return false;
    const QString path = QString::fromStdString(*base + ".json");
    if (!HistoryId::mayReplace(path, id, "RecordingFile::writeJson():"))
        return false;
    QJsonObject object;
    object.insert(QLatin1String("Version"), QLatin1String(kRecordingFileVersion));
    object.insert(QLatin1String("ID"), QString::fromStdString(id));
    object.insert(QLatin1String("DeviceID"), QString::fromStdString(deviceId));
    object.insert(QLatin1String("DeviceType"), QString::number(deviceType, 16));
    object.insert(QLatin1String("UserComment"), QString::fromStdString(userComment));
    object.insert(QLatin1String("DateOfRecording"), Time::toString(date));
    if (rangeFlameOn)
        object.insert(QLatin1String("RangeFlameOn"), writeRange(*rangeFlameOn));
    if (rangeFlameOff)
        object.insert(QLatin1String("RangeFlameOff"), writeRange(*rangeFlameOff));
    if (rangeStartup)
        object.insert(QLatin1String("RangeStartup"), writeRange(*rangeStartup));
    return HistoryFileWriter::writeFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool RecordingFile::save()
{
    return save(std::string(StandardPath::recordingDataPath()));
}

bool RecordingFile::save(const std::string& partFolder)
{
    const auto base = fileName(id);
    if (!base) {
        qDebug().noquote() << "RecordingFile::save(): refused id" << QString::fromStdString(id);
        return false;
    }
    // The parts are looked for first: without them there is no recording to save.
    const std::filesystem::path folder{partFolder};
    const auto parts = listPartFiles(folder);
    if (!parts)
        return false;
    if (parts->empty()) {
        qDebug() << "RecordingFile::save(): no part file in the recording folder";
        return false;
    }

    if (!writeJson())
        return false;

    HistoryFileWriter writer(QString::fromStdString(*base + ".csv"));
    return writer.open() && assembleParts(*parts, writer) && writer.commit();
}

bool RecordingFile::remove(std::string_view id)
{
    const auto base = fileName(id);
    if (!base)
        return false;
    // The description names the recording; the sample file goes with it, never without it.
    const QString description = QString::fromStdString(*base + ".json");
    if (!HistoryId::mayDelete(description, id, "RecordingFile::remove():"))
        return false;
    const bool descriptionRemoved = QFile::remove(description);
    const bool samplesRemoved = QFile::remove(QString::fromStdString(*base + ".csv"));
    return descriptionRemoved && samplesRemoved;
}

std::vector<Parameter::Plot::Variables> RecordingFile::recordedVariables() const
{
    std::vector<Parameter::Plot::Variables> variables;
    for (const auto& name : data.columnNames()) {
        const auto variable = Parameter::Plot::variableFromString(name);
        if (variable && (variables.empty() || variables.back() != *variable))
            variables.push_back(*variable);
    }
    return variables;
}

std::optional<RecordingFile::Range> RecordingFile::readRange(const QJsonDocument& document, const char* key)
{
    const QJsonValue member = document.object().value(QLatin1String(key));
    if (!member.isObject())
        return std::nullopt;
    const QJsonObject range = member.toObject();
    return Range{timeMember(range, "Start"), timeMember(range, "Stop")};
}

QJsonObject RecordingFile::writeRange(const Range& range)
{
    QJsonObject object;
    object.insert(QLatin1String("Start"), Time::toString(range.start));
    object.insert(QLatin1String("Stop"), Time::toString(range.stop));
    return object;
}
