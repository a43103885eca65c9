/*
 * Stores the history record of one device as "dev_<id>.json" and searches the device-data folder
 * for it. fileName builds every path from a checked id; load goes through read, which fills the
 * members only after the file opens, parses and carries the expected version. readAll lists the
 * folder and keeps every file that read accepts, and findDeviceId scans that list by serial
 * number. save and remove ask HistoryId whether the file on disk belongs to the same id before
 * replacing or deleting it, and save writes through HistoryFileWriter.
 */
#include "data/device_file.h"

#include "data/history_file_writer.h"
#include "data/history_id.h"
#include "shell/startup/standard_path.h"

#include "objects/device_type.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <filesystem>

namespace {

QString qText(const std::string& value) { return QString::fromStdString(value); }

// A missing or non-string member gives an empty string.
std::string stringMember(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

// Elements that are not strings become empty strings rather than being dropped, so each id keeps
// its position from the file.
std::vector<std::string> listMember(const QJsonObject& object, const char* key)
{
    std::vector<std::string> list;
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    list.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue& element : array)
        list.push_back(element.toString().toStdString());
    return list;
}

QJsonArray toArray(const std::vector<std::string>& list)
{
    QJsonArray array;
    for (const auto& element : list)
        array.append(qText(element));
    return array;
}

// The view points into the list, so it stays valid only while that list is unchanged.
std::string_view at(const std::vector<std::string>& list, size_t index)
{
    return index < list.size() ? std::string_view(list[index]) : std::string_view();
}

} // namespace

std::optional<std::string> DeviceFile::fileName(std::string_view id)
{
    if (!HistoryId::isValid(id))
        return std::nullopt;
    return std::string(StandardPath::deviceDataPath()) + "dev_" + std::string(id) + ".json";
}

std::vector<DeviceFilePtr> DeviceFile::readAll()
{
    namespace fs = std::filesystem;
    std::vector<DeviceFilePtr> records;
    std::error_code error;
    // The error_code overloads make a missing or unreadable folder log and return an empty list
    // instead of throwing.
    fs::directory_iterator it(fs::path(std::string(StandardPath::deviceDataPath())), error);
    if (error) {
        qDebug().noquote() << "DeviceFile::readAll(): cannot list" << QString::fromStdString(std::string(StandardPath::deviceDataPath()))
                           << ":" << QString::fromStdString(error.message());
        return records;
    }
    // An iteration error ends the scan, keeping the records read so far.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code typeError;
        // An entry whose type cannot be read counts as not a regular file and is skipped.
        if (!it->is_regular_file(typeError))
            continue;
        auto record = std::make_shared<DeviceFile>();
        // Every regular file is tried, not only "dev_*.json"; read turns away what is not JSON or
        // has another version.
        if (record->read(it->path().string()))
            records.push_back(std::move(record));
    }
    return records;
}

// With records X (serial S, type 1) and Y (serial S, type 2), searching S with type 2 gives Y;
// with type 3 it gives X when X comes first in readAll's order.
std::optional<std::string> DeviceFile::findDeviceId(std::string_view serialNumber, uint64_t deviceTypeCode)
{
    // Two devices whose serial numbers could not be read would otherwise share one history.
    if (serialNumber.empty())
        return std::nullopt;
    std::optional<std::string> serialMatch;
    for (const auto& record : readAll()) {
        // A record whose id fails the check could not name a file, so it is never returned.
        if (record->serialNumber != serialNumber || !HistoryId::isValid(record->id))
            continue;
        if (record->deviceTypeNumber == deviceTypeCode)
            return record->id;
        if (!serialMatch)
            serialMatch = record->id;
    }
    return serialMatch;
}

bool DeviceFile::remove(std::string_view id)
{
    const auto path = fileName(id);
    if (!path) {
        qDebug().noquote() << "DeviceFile::remove(): refused id" << QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
        return false;
    }
    const QString file = qText(*path);
    // mayDelete runs first, and && keeps QFile::remove from running when it refuses.
    return HistoryId::mayDelete(file, id, "DeviceFile::remove():") && QFile::remove(file);
}

bool DeviceFile::load(std::string_view requestedId)
{
    const auto path = fileName(requestedId);
    if (!path) {
        qDebug().noquote() << "DeviceFile: refused id"
                           << QString::fromUtf8(requestedId.data(), static_cast<qsizetype>(requestedId.size()));
        return false;
    }
    return read(*path);
}

bool DeviceFile::read(const std::string& path)
{
    const QString name = qText(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "DeviceFile: Could not open:" << name;
        return false;
    }
    const QByteArray content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "DeviceFile:" << name;
        qDebug().noquote() << "Parse error:" << error.errorString();
        qDebug().noquote() << "After:" << QString::fromUtf8(content.left(error.offset));
        return false;
    }
    const QJsonObject object = document.object();
    // An exact text comparison made before any member is set, so a file of version "00.01" is
    // turned away without a log and the record stays untouched.
    if (object.value(QLatin1String("Version")).toString() != QLatin1String(formatVersion.data(), formatVersion.size()))
        return false;

    id = stringMember(object, "ID");
    dateOfUsage = Time::fromString(object.value(QLatin1String("DateOfUsage")).toString());
    deviceName = stringMember(object, "DeviceName");
    displayName = stringMember(object, "DisplayName");
    // A type text that FromStoredString rejects gives 0.
    deviceTypeNumber = Vexa::DeviceType::FromStoredString(stringMember(object, "DeviceTypeNumber")).value_or(0);
    deviceType = stringMember(object, "DeviceType");
    serialNumber = stringMember(object, "SerialNumber");
    // Stored as the signed reading of the tag's 32 bits; toInt gives 0 for anything else.
    safetyTag = static_cast<uint32_t>(object.value(QLatin1String("SafetyTag")).toInt(0));
    recordings = listMember(object, "RecordingList");
    parameters = listMember(object, "Parameters");
    autoLearnDataSets = listMember(object, "AutoLearnDataSets");
    return true;
}

bool DeviceFile::save() const
{
    const auto path = fileName(id);
    if (!path) {
        qDebug().noquote() << "DeviceFile::save(): refused id" << qText(id);
        return false;
    }
    const QString file = qText(*path);
    if (!HistoryId::mayReplace(file, id, "DeviceFile::save():"))
        return false;

    QJsonObject object;
    object.insert(QLatin1String("Version"), QLatin1String(formatVersion.data(), formatVersion.size()));
    object.insert(QLatin1String("ID"), qText(id));
    object.insert(QLatin1String("DateOfUsage"), Time::toString(dateOfUsage));
    object.insert(QLatin1String("DisplayName"), qText(displayName));
    object.insert(QLatin1String("DeviceName"), qText(deviceName));
    // Any code a device reports must come back, also one with nibbles above 9.
    object.insert(QLatin1String("DeviceTypeNumber"), qText(Vexa::DeviceType(deviceTypeNumber).toStoredString()));
    object.insert(QLatin1String("DeviceType"), qText(deviceType));
    object.insert(QLatin1String("SerialNumber"), qText(serialNumber));
    // The tag is stored as its signed 32-bit reading: 0x80000000 is written as -2147483648, and
    // read's toInt and cast give back 0x80000000.
    object.insert(QLatin1String("SafetyTag"), static_cast<int>(static_cast<int32_t>(safetyTag)));
    object.insert(QLatin1String("RecordingList"), toArray(recordings));
    object.insert(QLatin1String("Parameters"), toArray(parameters));
    object.insert(QLatin1String("AutoLearnDataSets"), toArray(autoLearnDataSets));

    if (!HistoryFileWriter::writeFile(file, QJsonDocument(object).toJson(QJsonDocument::Indented))) {
        qDebug().noquote() << "DeviceFile::save(): Could not write to" << file;
        return false;
    }
    return true;
}

void DeviceFile::setDeviceType(uint64_t code, std::string name)
{
    deviceTypeNumber = code;
    // The model designation comes from the code only when no name is given.
    deviceType = name.empty() ? FlameMonitor::DeviceType(code).deviceName() : std::move(name);
}

void DeviceFile::setSelectedGroups(const QVariantMap& selection)
{
    // Starts from 0, so neither an earlier selection nor the default 255 survives: an empty map
    // gives 0, and {"safetyRangeA": true, "measurements": true} gives 4 | 1024 = 1028.
    selectedGroups = 0;
    for (const auto& group : groupKeys)
        if (selection.value(QLatin1String(group.key)).toBool())
            selectedGroups |= group.bit;
}

// Past a list's end these give an empty view.
std::string_view DeviceFile::recording(size_t index) const { return at(recordings, index); }
std::string_view DeviceFile::parameterSet(size_t index) const { return at(parameters, index); }
std::string_view DeviceFile::autoLearnDataSet(size_t index) const { return at(autoLearnDataSets, index); }
