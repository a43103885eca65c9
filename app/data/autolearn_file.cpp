/*
 * Reads and writes one device's learned intensity record as a JSON file. load checks the id and
 * file name, then lets read parse the whole document into locals, so a refused value leaves the
 * record as it was; the members are replaced only at the end. Each list entry and each basis range
 * goes through readEntry, which asks readSet for the flame and the backlight set and tells an
 * empty entry from a refused one. save rebuilds the document through writeDataSet and hands the
 * bytes to the history-file writer, but only after HistoryId allows replacing the file and every
 * valid set's temperature is finite. The channel helpers take pointers to members, so one routine
 * serves the IR and UV minimum, maximum and average columns.
 */
#include "data/autolearn_file.h"

#include "data/history_file_writer.h"
#include "data/history_id.h"
#include "shell/startup/standard_path.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace AutoLearn {

namespace {

// Written as "Version" by save; read does not compare it.
constexpr const char* kAutoLearnFileVersion = "00.01";
// Keys of the basis-learn ranges, index 0 to 3 matching basisLearn; the array's size is
// RangeCount, so a fifth key would not compile.
constexpr std::array<const char*, File::RangeCount> kRangeKeys{"RangeA", "RangeB", "RangeC", "RangeD"};

// A JSON number that is a whole number within [low, high]; no value otherwise.
std::optional<int64_t> wholeNumber(const QJsonValue& value, int64_t low, int64_t high)
{
    // Strings, booleans, null and missing members all fail isDouble and give no value.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects rather than truncates or wraps: 3.5 gives no value, and 4294967296 against the
    // uint32 bounds gives none instead of wrapping to 0.
    if (!std::isfinite(number) || number != std::floor(number) || number < static_cast<double>(low)
        || number > static_cast<double>(high))
        return std::nullopt;
    // Exact, because the number is whole and the bounds checked here are 32-bit ones.
    return static_cast<int64_t>(number);
}

// Anything that is not a whole number in the int32 range reads as 0, for example -2147483649 or
// the string "12".
int32_t readInt32(const QJsonValue& value)
{
    return static_cast<int32_t>(
        wholeNumber(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()).value_or(0));
}

// Unsigned 32-bit values are written as such, so they are read back as such: a signed read
// would turn every value from 2^31 on (a date after 2038-01-19) into 0.
uint32_t readUint32(const QJsonValue& value)
{
    // -1 reads as 0, while 4294967295 comes back unchanged.
    return static_cast<uint32_t>(wholeNumber(value, 0, std::numeric_limits<uint32_t>::max()).value_or(0));
}

// One channel's table: {"Min": [...], "Max": [...], "Avg": [...]}.
QJsonObject writeChannel(const FilterTable& table, uint32_t FilterStatistics::*min, uint32_t FilterStatistics::*max,
                         uint32_t FilterStatistics::*avg)
{
    // The three arrays grow together, so each holds exactly table.size() elements; values go
    // through qint64 because a uint32 from 2^31 on does not fit an int.
    QJsonArray mins, maxs, avgs;
    for (const auto& entry : table) {
        mins.append(static_cast<qint64>(entry.*min));
        maxs.append(static_cast<qint64>(entry.*max));
        avgs.append(static_cast<qint64>(entry.*avg));
    }
    return QJsonObject{{"Min", mins}, {"Max", maxs}, {"Avg", avgs}};
}

QJsonObject writeTable(const FilterTable& table)
{
    using S = FilterStatistics;
    // Both channels walk the same FilterTable entries; the member pointers choose which three
    // fields form each channel.
    return QJsonObject{{"IR", writeChannel(table, &S::irMin, &S::irMax, &S::irAvg)},
                       {"UV", writeChannel(table, &S::uvMin, &S::uvMax, &S::uvAvg)}};
}

void readChannel(const QJsonObject& channel, FilterTable& table, uint32_t FilterStatistics::*min,
                 uint32_t FilterStatistics::*max, uint32_t FilterStatistics::*avg)
{
    // A missing channel or array gives an empty array, and at() past its end gives Undefined,
    // which readUint32 turns into 0: a short array zeroes the remaining filters instead of
    // failing.
    const QJsonArray mins = channel.value(QLatin1String("Min")).toArray();
    const QJsonArray maxs = channel.value(QLatin1String("Max")).toArray();
    const QJsonArray avgs = channel.value(QLatin1String("Avg")).toArray();
    // Bounded by the table's fixed size, not by the arrays, so extra elements in the file are
    // ignored.
    for (qsizetype i = 0; i < static_cast<qsizetype>(table.size()); ++i) {
        auto& entry = table[static_cast<size_t>(i)];
        entry.*min = readUint32(mins.at(i));
        entry.*max = readUint32(maxs.at(i));
        entry.*avg = readUint32(avgs.at(i));
    }
}

void readTable(const QJsonObject& object, FilterTable& table)
{
    using S = FilterStatistics;
    // A missing "IR" or "UV" object reads as empty and sets that channel to zeros.
    readChannel(object.value(QLatin1String("IR")).toObject(), table, &S::irMin, &S::irMax, &S::irAvg);
    readChannel(object.value(QLatin1String("UV")).toObject(), table, &S::uvMin, &S::uvMax, &S::uvAvg);
}

// "Temperature" as a float: 0 when missing or not a number, as the other members; no value
// for a number beyond the float range, which no float holds (it would become infinity, which
// JSON cannot hold, and the next save would lose it).
std::optional<float> readTemperature(const QJsonValue& value)
{
    // 25.5 reads as 25.5f, a missing member as 0, and 1e39, above the float maximum of about
    // 3.4e38, as no value.
    if (!value.isDouble())
        return 0.0f;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

// Absent: nothing to read; Read: the set was filled; Refused: the temperature cannot be a float,
// which refuses the whole file.
enum class SetRead { Absent, Read, Refused };

SetRead readSet(int index, const QJsonObject& object, std::shared_ptr<Data>& data)
{
    // Only the record's two sets are filled; the shared empty set is never written.
    if (object.isEmpty() || !data || (index != Flame && index != Backlight))
        return SetRead::Absent;
    // Checked before anything is written, so a refused set leaves data untouched.
    const auto temperature = readTemperature(object.value(QLatin1String("Temperature")));
    if (!temperature)
        return SetRead::Refused;
    DataSet& set = data->dataSet(index);
    set.comment = object.value(QLatin1String("Comment")).toString().toStdString();
    set.date = readUint32(object.value(QLatin1String("Date")));
    set.duration = readInt32(object.value(QLatin1String("Duration")));
    set.temperature = *temperature;
    set.range = static_cast<uint16_t>(readInt32(object.value(QLatin1String("Range"))));
    // Any non-empty object makes the set valid: {"Comment": "x"} gives a valid set whose numbers
    // and tables are all 0.
    set.valid = true;
    readTable(object.value(QLatin1String("Intensity")).toObject(), set.intensity);
    readTable(object.value(QLatin1String("BlockIntensity")).toObject(), set.blockIntensity);
    return SetRead::Read;
}

// {"Flame": ..., "Backlight": ...} into a new record: empty when neither set reads, no value
// when a set holds a value that is refused.
std::optional<std::shared_ptr<Data>> readEntry(const QJsonObject& entry)
{
    // A fresh record per entry, so neither an absent nor a refused entry touches the caller's
    // data.
    auto data = std::make_shared<Data>();
    const SetRead flame = readSet(Flame, entry.value(QLatin1String("Flame")).toObject(), data);
    const SetRead backlight = readSet(Backlight, entry.value(QLatin1String("Backlight")).toObject(), data);
    if (flame == SetRead::Refused || backlight == SetRead::Refused)
        return std::nullopt;
    // An entry whose two objects are {} (as save writes for invalid sets) gives an empty pointer,
    // which read drops from the list and which keeps a basis range as it was.
    return (flame == SetRead::Read || backlight == SetRead::Read) ? data : nullptr;
}

// A set that is written must come back: JSON has no number for infinity or not-a-number.
bool writable(const std::shared_ptr<Data>& data)
{
    // An empty pointer is written as two empty sets, so it never blocks a save.
    if (!data)
        return true;
    // Only valid sets are checked, because writeDataSet skips the others.
    for (const DataSet* set : {&data->flame, &data->backlight})
        if (set->valid && !std::isfinite(set->temperature))
            return false;
    return true;
}

QJsonObject writeEntry(const std::optional<QJsonObject>& flame, const std::optional<QJsonObject>& backlight)
{
    // An absent set becomes {}, which readSet reads as Absent.
    return QJsonObject{{"Flame", flame.value_or(QJsonObject())}, {"Backlight", backlight.value_or(QJsonObject())}};
}

} // namespace

std::optional<std::string> File::fileName(std::string_view id)
{
    if (!HistoryId::isValid(id))
        return std::nullopt;
    // The id is put into the path only after it passed the check, so it cannot reach outside the
    // auto-learn folder.
    return std::string(StandardPath::autoLearnDataPath()) + "autolearn_" + std::string(id) + ".json";
}

bool File::load(std::string_view requestedId)
{
    const auto path = fileName(requestedId);
    if (!path) {
        qDebug().noquote() << "AutoLearn::File: refused id"
                           << QString::fromUtf8(requestedId.data(), static_cast<qsizetype>(requestedId.size()));
        return false;
    }
    // Read into a separate object so that a read failure or a mismatched id leaves this record
    // unchanged.
    File loaded;
    if (!loaded.read(*path))
        return false;
    // The id names the file; a file that claims another id belongs elsewhere.
    if (loaded.id != requestedId) {
        qDebug().noquote() << "AutoLearn::File:" << QString::fromStdString(*path) << "holds the ID"
                           << QString::fromStdString(loaded.id);
        return false;
    }
    id = std::move(loaded.id);
    deviceId = std::move(loaded.deviceId);
    displayName = std::move(loaded.displayName);
    date = loaded.date;
    autoLearn = std::move(loaded.autoLearn);
    // A range the file left empty keeps this record's current basis data instead of being cleared.
    for (size_t range = 0; range < RangeCount; ++range)
        if (loaded.basisLearn[range])
            basisLearn[range] = std::move(loaded.basisLearn[range]);
    return true;
}

bool File::read(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "AutoLearn::File: Could not open:" << name;
        return false;
    }
    const QByteArray content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "AutoLearn::File:" << name;
        qDebug().noquote() << "Parse error:" << error.errorString();
        // Logs the text up to the error offset to show where parsing stopped.
        qDebug().noquote() << "After:" << QString::fromUtf8(content.left(error.offset));
        return false;
    }

    // Every set is read before anything is taken over: a refused value refuses the file whole.
    const auto refused = [&name] {
        qDebug().noquote() << "AutoLearn::File:" << name << "holds a temperature beyond the float range - not read";
        return false;
    };
    // A document whose top level is an array gives an empty object here, which reads as a record
    // with an empty id; load then turns it away as another id.
    const QJsonObject object = document.object();
    std::vector<std::shared_ptr<Data>> list;
    // Elements that are not objects become {} and are skipped as absent.
    for (const QJsonValue element : object.value(QLatin1String("AutoLearn")).toArray()) {
        const auto data = readEntry(element.toObject());
        if (!data)
            return refused();
        // The optional tells a refusal apart; an empty pointer inside it means the entry held no
        // set.
        if (*data)
            list.push_back(*data);
    }
    std::array<std::shared_ptr<Data>, RangeCount> basis{};
    const QJsonObject basisObject = object.value(QLatin1String("BasisLearn")).toObject();
    for (size_t range = 0; range < RangeCount; ++range) {
        const auto data = readEntry(basisObject.value(QLatin1String(kRangeKeys[range])).toObject());
        if (!data)
            return refused();
        basis[range] = *data;
    }

    id = object.value(QLatin1String("ID")).toString().toStdString();
    deviceId = object.value(QLatin1String("DeviceID")).toString().toStdString();
    displayName = object.value(QLatin1String("DisplayName")).toString().toStdString();
    date = Time::fromString(object.value(QLatin1String("Date")).toString());
    autoLearn = std::move(list);
    for (size_t range = 0; range < RangeCount; ++range)
        if (basis[range])
            basisLearn[range] = std::move(basis[range]);
    return true;
}

bool File::save() const
{
    // All three checks run before any JSON is built, so a refusal writes nothing.
    const auto path = fileName(id);
    if (!path) {
        qDebug().noquote() << "AutoLearn::File::save(): refused id" << QString::fromStdString(id);
        return false;
    }
    const QString name = QString::fromStdString(*path);
    if (!HistoryId::mayReplace(name, id, "AutoLearn::File::save():"))
        return false;
    if (!std::all_of(autoLearn.begin(), autoLearn.end(), writable)
        || !std::all_of(basisLearn.begin(), basisLearn.end(), writable)) {
        qDebug().noquote() << "AutoLearn::File::save():" << name
                           << "- a temperature is not a finite number, not written";
        return false;
    }

    QJsonObject object{
        {"Version", kAutoLearnFileVersion},
        {"ID", QString::fromStdString(id)},
        {"DeviceID", QString::fromStdString(deviceId)},
        {"DisplayName", QString::fromStdString(displayName)},
        {"Date", Time::toString(date)},
    };
    QJsonArray list;
    // Empty pointers and entries without a valid set are dropped: a list [A, empty, B] is saved as
    // two entries and comes back with B at index 1.
    for (const auto& data : autoLearn) {
        const auto flame = writeDataSet(Flame, data);
        const auto backlight = writeDataSet(Backlight, data);
        if (flame || backlight)
            list.append(writeEntry(flame, backlight));
    }
    object.insert(QLatin1String("AutoLearn"), list);
    QJsonObject basis;
    // Every range is written, an empty one as {"Flame": {}, "Backlight": {}}, which read treats as
    // absent.
    for (size_t range = 0; range < RangeCount; ++range)
        basis.insert(QLatin1String(kRangeKeys[range]),
                     writeEntry(writeDataSet(Flame, basisLearn[range]), writeDataSet(Backlight, basisLearn[range])));
    object.insert(QLatin1String("BasisLearn"), basis);

    if (!HistoryFileWriter::writeFile(name, QJsonDocument(object).toJson(QJsonDocument::Indented))) {
        qDebug().noquote() << "AutoLearn::File::save(): Could not write to" << name;
        return false;
    }
    return true;
}

std::shared_ptr<Data> File::autoLearnData(size_t index) const
{
    // A missing or empty entry gives an empty pointer.
    if (index >= autoLearn.size() || !autoLearn[index])
        return nullptr;
    // A new Data built from the stored one, so a caller can change it without changing the list.
    return std::make_shared<Data>(*autoLearn[index]);
}

void File::setBasisLearnData(uint16_t range, std::shared_ptr<Data> data)
{
    // A range of 4 or more is ignored; an empty pointer clears that range.
    if (range < RangeCount)
        basisLearn[range] = std::move(data);
}

bool File::readDataSet(int index, const QJsonObject& object, std::shared_ptr<Data>& data)
{
    // Absent and Refused both give false.
    return readSet(index, object, data) == SetRead::Read;
}

std::optional<QJsonObject> File::writeDataSet(int index, const std::shared_ptr<Data>& data)
{
    if (!data || (index != Flame && index != Backlight))
        return std::nullopt;
    const DataSet& set = data->dataSet(index);
    if (!set.valid)
        return std::nullopt;
    return QJsonObject{
        {"Comment", QString::fromStdString(set.comment)},
        {"Date", static_cast<qint64>(set.date)},
        {"Duration", static_cast<qint64>(set.duration)},
        {"Temperature", static_cast<double>(set.temperature)},
        {"Range", static_cast<int>(set.range)},
        {"Intensity", writeTable(set.intensity)},
        {"BlockIntensity", writeTable(set.blockIntensity)},
    };
}

} // namespace AutoLearn
