/*
 * Holds one saved parameter set: entries of device objects and safety parameters, each an old
 * value with an optional new one, and per filter slot a pair of amplitude arrays with the fault
 * found on reading. read and save move the set between memory and a JSON file named from the set's
 * id. read turns each ID into a Key whose variant alternative tells which table it belongs to, and
 * save sorts the entries back into arrays by that alternative. setParameters fills the set from
 * two safety-parameter records for the groups in m_groups, making each text through valueText,
 * either by the device object rules or through SafetyDataMap.
 */
#include "data/parameter_file.h"

#include "data/history_file_writer.h"
#include "data/history_id.h"
#include "shell/startup/standard_path.h"

#include "link/data_stream.h"
#include "objects/data_map.h"
#include "objects/safety_parameter.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Written into each saved file; read never checks it.
constexpr const char* kParameterFileVersion = "00.01";
// Array position is the range number: read casts the index to FlameMonitor::Range and save indexes
// the range arrays by that value, so the order must follow the Range values.
constexpr const char* kRangeKeys[] = {"RangeA", "RangeB", "RangeC", "RangeD"};
// Filter objects carry their slot, so that a set whose slots are not 0, 1, 2, ... reads back
// into the same slots; files without it are read by array position.
constexpr const char* kFilterSlotKey = "Slot";
// Default for an ID or Slot that is missing or not an integer; an entry whose ID is -1 is skipped
// the same way.
constexpr int kNoId = -1;

// These numbers are the alternative indexes of Key as std::variant::index() reports them; save and
// textFor switch on them, so reordering Key's alternatives breaks both.
enum KeyKind : size_t { NoKey = 0, DeviceObject = 1, CommonSafety = 2, Safety = 3 };

// Takes the bytes as UTF-8 with their explicit length, so a view need not end in a null byte.
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The object table is created on first use and kept for the rest of the program; displayName reads
// object names from it.
const Vexa::DataMap& objectTable()
{
    static const std::shared_ptr<Vexa::DataMap> table = Vexa::DataMap::create();
    return *table;
}

// The name is written only for the reader of the file; read ignores DisplayName. A NoKey key gives
// an empty name.
std::string displayName(const ParameterFile::Key& key)
{
    if (const auto* object = std::get_if<uint16_t>(&key))
        return objectTable().name(*object);
    if (const auto* common = std::get_if<CommonParamId>(&key))
        return std::string(SafetyDataMap::name(*common));
    if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key))
        return std::string(SafetyDataMap::name(safety->id));
    return {};
}

// With a new value the entry gets OldValue and NewValue, otherwise only Value; readEntries tells
// the two forms apart by whether Value is present.
QJsonObject entryObject(int id, const ParameterFile::Key& key, const std::string& value,
                        const std::optional<std::string>& newValue)
{
    QJsonObject object;
    object.insert(QLatin1String("ID"), id);
    object.insert(QLatin1String("DisplayName"), text(displayName(key)));
    if (newValue) {
        object.insert(QLatin1String("OldValue"), text(value));
        object.insert(QLatin1String("NewValue"), text(*newValue));
    } else {
        object.insert(QLatin1String("Value"), text(value));
    }
    return object;
}

QJsonArray amplitudeArray(const ParameterFile::Amplitudes& amplitudes)
{
    QJsonArray array;
    for (const uint8_t amplitude : amplitudes)
        array.append(static_cast<int>(amplitude));
    return array;
}

// An element of a file as the file writes it, for the user.
std::string elementText(const QJsonValue& value)
{
    // Numbers go through QVariant, so 2.5 shows as "2.5" and 300 as "300".
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().toStdString();
    case QJsonValue::Double:
        return value.toVariant().toString().toStdString();
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Array:
        return "[...]";
    case QJsonValue::Object:
        return "{...}";
    default:
        return "null";
    }
}

struct ReadAmplitudes {
    ParameterFile::Amplitudes amplitudes{};
    std::optional<ParameterFile::AmplitudeFault> fault;
};

// Elements 0..15 of the array, each taken as an integer (0 otherwise) and cut to 8 bits, with
// the first element that is no amplitude; elements after the sixteenth are not looked at.
ReadAmplitudes readAmplitudes(const QJsonArray& array)
{
    using Fault = ParameterFile::AmplitudeFault;
    ReadAmplitudes read;
    for (size_t i = 0; i < ParameterFile::kFilterAmplitudes; ++i) {
        const auto position = static_cast<qsizetype>(i);
        // A short array records Missing at its first absent index and leaves the rest at 0.
        if (position >= array.size()) {
            if (!read.fault)
                read.fault = Fault{Fault::Kind::Missing, i, {}};
            continue;
        }
        const QJsonValue element = array.at(position);
        const double number = element.toDouble(std::nan(""));
        // toInt gives 0 for anything that is not a whole number in int range; the cast keeps the
        // low 8 bits, so 300 is stored as 44 while the fault below says OutOfRange.
        read.amplitudes[i] = static_cast<uint8_t>(element.toInt(0));
        // Only the first fault is kept; later elements are still stored.
        if (read.fault)
            continue;
        // A string such as "7", true or 2.5 is NotANumber; -1 and 256 are OutOfRange.
        if (!element.isDouble() || number != std::floor(number))
            read.fault = Fault{Fault::Kind::NotANumber, i, elementText(element)};
        else if (number < 0 || number > 255)
            read.fault = Fault{Fault::Kind::OutOfRange, i, elementText(element)};
    }
    return read;
}

// Appends the entries of one array; makeKey turns the element's "ID" into a key, or no value
// for an entry to skip.
template <typename MakeKey>
void readEntries(const QJsonArray& array, std::vector<ParameterFile::Entry>& entries, MakeKey makeKey)
{
    // An element that is not an object becomes an empty object and falls out at the ID check.
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        const int id = object.value(QLatin1String("ID")).toInt(kNoId);
        if (id == kNoId)
            continue;
        const auto key = makeKey(id);
        if (!key)
            continue;
        // A NewValue missing beside OldValue still yields a new value, the empty text; a Value
        // that is not a JSON string reads as empty text.
        ParameterFile::Entry entry{*key, {}, std::nullopt};
        if (object.contains(QLatin1String("Value"))) {
            entry.value = object.value(QLatin1String("Value")).toString().toStdString();
        } else {
            entry.value = object.value(QLatin1String("OldValue")).toString().toStdString();
            entry.newValue = object.value(QLatin1String("NewValue")).toString().toStdString();
        }
        entries.push_back(std::move(entry));
    }
}

template <typename T>
std::string decimalText(T value)
{
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back to the same value; on an
    // error the text is empty.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

// An id HistoryId::isValid refuses gives no path, and load and save then stop; an accepted id X
// gives the parameter data path followed by par_X.json.
std::optional<std::string> ParameterFile::fileName(std::string_view id)
{
    if (!HistoryId::isValid(id))
        return std::nullopt;
    return std::string(StandardPath::parameterDataPath()) + "par_" + std::string(id) + ".json";
}

bool ParameterFile::load(std::string_view requestedId)
{
    const auto path = fileName(requestedId);
    if (!path) {
        qDebug().noquote() << "ParameterFile: refused id" << text(requestedId);
        return false;
    }
    return read(*path);
}

bool ParameterFile::read(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "ParameterFile: Could not open:" << name;
        return false;
    }
    const QByteArray content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // On a parse error nothing in the set changes; the log shows the text up to the error offset.
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "ParameterFile:" << name;
        qDebug().noquote() << "Parse error:" << error.errorString();
        qDebug().noquote() << "After:" << QString::fromUtf8(content.left(error.offset));
        return false;
    }
    // A document whose root is not an object reads as an empty object, so every field comes out
    // empty and read still succeeds.
    const QJsonObject object = document.object();
    // The id is taken as it stands; it is only checked when save or load builds a path from it.
    m_id = object.value(QLatin1String("ID")).toString().toStdString();
    m_deviceId = object.value(QLatin1String("DeviceID")).toString().toStdString();
    m_displayName = object.value(QLatin1String("DisplayName")).toString().toStdString();
    m_date = Time::fromString(object.value(QLatin1String("Date")).toString());

    // readEntries appends, and m_entries is not cleared first, so the file's entries follow any
    // already held. The read order is Parameters, Common, RangeIndependent, then RangeA to RangeD,
    // the same grouping save writes.
    readEntries(object.value(QLatin1String("Parameters")).toArray(), m_entries, [&name](int id) -> std::optional<Key> {
        // Device object ids are 16 bits wide; a larger id would name another object.
        if (id < 0 || id > std::numeric_limits<uint16_t>::max()) {
            qDebug().noquote() << "ParameterFile:" << name << "skips the parameter with the object ID" << id
                               << "(not a device object)";
            return std::nullopt;
        }
        return Key{static_cast<uint16_t>(id)};
    });
    const QJsonObject safety = object.value(QLatin1String("Safety-Parameters")).toObject();
    // Common and safety ids are cast to their enums without a range check.
    readEntries(safety.value(QLatin1String("Common")).toArray(), m_entries,
                [](int id) -> std::optional<Key> { return Key{static_cast<CommonParamId>(id)}; });
    readEntries(safety.value(QLatin1String("RangeIndependent")).toArray(), m_entries,
                [](int id) -> std::optional<Key> { return Key{SafetyKey{static_cast<SafetyParamId>(id), std::nullopt}}; });
    for (uint16_t range = 0; range < std::size(kRangeKeys); ++range)
        readEntries(safety.value(QLatin1String(kRangeKeys[range])).toArray(), m_entries,
                    [range](int id) -> std::optional<Key> {
                        return Key{SafetyKey{static_cast<SafetyParamId>(id), static_cast<FlameMonitor::Range>(range)}};
                    });

    // Filters, unlike entries, start empty on each read.
    m_filters.fill(std::nullopt);
    m_filterFaults.fill(std::nullopt);
    const QJsonArray filters = safety.value(QLatin1String("Filter")).toArray();
    for (qsizetype position = 0; position < filters.size(); ++position) {
        const QJsonObject filter = filters.at(position).toObject();
        const bool slotGiven = filter.contains(QLatin1String(kFilterSlotKey));
        // Without Slot the array position is the slot; a Slot that is not an integer reads as -1
        // and is skipped.
        const qsizetype slot = slotGiven ? filter.value(QLatin1String(kFilterSlotKey)).toInt(kNoId) : position;
        // A slot already filled keeps its first filter, so a duplicate later in the array is
        // skipped; only a given Slot is logged.
        if (slot < 0 || slot >= kFilterSlots || m_filters[static_cast<size_t>(slot)]) {
            if (slotGiven)
                qDebug().noquote() << "ParameterFile:" << name << "skips a filter with the slot"
                                   << filter.value(QLatin1String(kFilterSlotKey)).toVariant().toString();
            continue;
        }
        FilterPair pair;
        const bool single = filter.contains(QLatin1String("Value"));
        const ReadAmplitudes oldValue =
            readAmplitudes(filter.value(QLatin1String(single ? "Value" : "OldValue")).toArray());
        // With a single Value both old and new come from the same read, so they are equal.
        const ReadAmplitudes newValue =
            single ? oldValue : readAmplitudes(filter.value(QLatin1String("NewValue")).toArray());
        pair.oldValue = oldValue.amplitudes;
        pair.newValue = newValue.amplitudes;
        m_filters[static_cast<size_t>(slot)] = pair;
        // Only the fault of the new or single amplitudes is kept; a fault in OldValue is not
        // recorded.
        m_filterFaults[static_cast<size_t>(slot)] = newValue.fault;
    }
    return true;
}

bool ParameterFile::save() const
{
    // An id read from a file that fileName refuses stops the save here.
    const auto path = fileName(m_id);
    if (!path) {
        qDebug().noquote() << "ParameterFile::save(): refused id" << text(m_id);
        return false;
    }
    const QString file = QString::fromStdString(*path);
    // When HistoryId::mayReplace refuses the existing file, nothing is written.
    if (!HistoryId::mayReplace(file, m_id, "ParameterFile::save():"))
        return false;
    QJsonObject object;
    object.insert(QLatin1String("Version"), QLatin1String(kParameterFileVersion));
    object.insert(QLatin1String("ID"), text(m_id));
    object.insert(QLatin1String("DeviceID"), text(m_deviceId));
    object.insert(QLatin1String("DisplayName"), text(m_displayName));
    object.insert(QLatin1String("Date"), Time::toString(m_date));

    QJsonArray parameters;
    QJsonArray common;
    QJsonArray rangeIndependent;
    std::array<QJsonArray, std::size(kRangeKeys)> ranges;
    // Entries are grouped by key kind, so the order of m_entries across kinds is not kept through
    // a save and read; within one array it is.
    for (const Entry& entry : m_entries) {
        switch (entry.key.index()) {
        case DeviceObject:
            parameters.append(entryObject(std::get<uint16_t>(entry.key), entry.key, entry.value, entry.newValue));
            break;
        case CommonSafety:
            common.append(entryObject(static_cast<int>(std::get<CommonParamId>(entry.key)), entry.key, entry.value,
                                      entry.newValue));
            break;
        case Safety: {
            const SafetyKey& key = std::get<SafetyKey>(entry.key);
            const QJsonObject element = entryObject(static_cast<int>(key.id), entry.key, entry.value, entry.newValue);
            // A safety key without a range goes to RangeIndependent; a range beyond the four
            // arrays is dropped.
            if (!key.range)
                rangeIndependent.append(element);
            else if (const auto range = static_cast<size_t>(*key.range); range < ranges.size())
                ranges[range].append(element);
            break;
        }
        // NoKey entries are not written.
        default:
            break;
        }
    }

    QJsonArray filters;
    for (size_t slot = 0; slot < m_filters.size(); ++slot) {
        if (!m_filters[slot])
            continue;
        QJsonObject filter;
        filter.insert(QLatin1String(kFilterSlotKey), static_cast<int>(slot));
        // Equal arrays are written once as Value, which read turns back into an equal pair.
        if (m_filters[slot]->oldValue == m_filters[slot]->newValue) {
            filter.insert(QLatin1String("Value"), amplitudeArray(m_filters[slot]->oldValue));
        } else {
            filter.insert(QLatin1String("OldValue"), amplitudeArray(m_filters[slot]->oldValue));
            filter.insert(QLatin1String("NewValue"), amplitudeArray(m_filters[slot]->newValue));
        }
        filters.append(filter);
    }

    QJsonObject safety;
    safety.insert(QLatin1String("Common"), common);
    safety.insert(QLatin1String("RangeIndependent"), rangeIndependent);
    for (size_t range = 0; range < ranges.size(); ++range)
        safety.insert(QLatin1String(kRangeKeys[range]), ranges[range]);
    safety.insert(QLatin1String("Filter"), filters);
    object.insert(QLatin1String("Parameters"), parameters);
    object.insert(QLatin1String("Safety-Parameters"), safety);

    if (!HistoryFileWriter::writeFile(file, QJsonDocument(object).toJson(QJsonDocument::Indented))) {
        qDebug().noquote() << "ParameterFile::save(): Could not write to" << file;
        return false;
    }
    return true;
}

void ParameterFile::setParameters(const SafetyParameters::All& oldRecord, const SafetyParameters::All& newRecord)
{
    using SafetyParameters::RangeSettings;
    const auto safety = [](SafetyParamId id, std::optional<FlameMonitor::Range> range = std::nullopt) {
        return Key{SafetyKey{id, range}};
    };

    // Each group flag in m_groups adds its parameters in a fixed order, which becomes the order of
    // the entries and so of the saved arrays.
    if (m_groups & SafetyCommon) {
        addCompared(Key{CommonParamId::SafetyTag}, oldRecord.safetyTag, newRecord.safetyTag);
        addCompared(Key{CommonParamId::DeviceId}, oldRecord.deviceId, newRecord.deviceId);
        addCompared(Key{CommonParamId::DataRevision}, oldRecord.dataRevision, newRecord.dataRevision);
        addCompared(Key{CommonParamId::ProtocolRevision}, oldRecord.protocolRevision, newRecord.protocolRevision);
    }
    if (m_groups & SafetyRangeIndependent) {
        addCompared(safety(SafetyParamId::KivoTime), oldRecord.maxSingleChannelTime, newRecord.maxSingleChannelTime);
        addCompared(safety(SafetyParamId::HarmonicTestDisable), oldRecord.harmonicTestMode, newRecord.harmonicTestMode);
        addCompared(safety(SafetyParamId::NonVolatileLockOut), oldRecord.nonVolatileLockout, newRecord.nonVolatileLockout);
    }
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        // The range flags must be consecutive bits from SafetyRangeA: range C (r = 2) tests
        // SafetyRangeA << 2.
        if (!(m_groups & (static_cast<uint32_t>(SafetyRangeA) << r)))
            continue;
        const auto range = static_cast<FlameMonitor::Range>(r);
        const RangeSettings& o = oldRecord.ranges[static_cast<size_t>(r)];
        const RangeSettings& n = newRecord.ranges[static_cast<size_t>(r)];
        // The device counts filters from 1.
        const auto oneBased = [](uint8_t index) { return static_cast<uint8_t>(index + 1); };
        addCompared(safety(SafetyParamId::TurnOnStability, range), o.switchOnStability, n.switchOnStability);
        addCompared(safety(SafetyParamId::TurnOnTime, range), o.switchOnTime, n.switchOnTime);
        addCompared(safety(SafetyParamId::FFDT, range), o.ffdt, n.ffdt);
        // Stored indexes 0 and 2 appear as 1 and 3.
        addCompared(safety(SafetyParamId::FilterIR, range), oneBased(o.filterIndexIR), oneBased(n.filterIndexIR));
        addCompared(safety(SafetyParamId::FilterUV, range), oneBased(o.filterIndexUV), oneBased(n.filterIndexUV));
        addCompared(safety(SafetyParamId::MaxGainUV, range), o.maxGainUV, n.maxGainUV);
        addCompared(safety(SafetyParamId::MaxGainIR, range), o.maxGainIR, n.maxGainIR);
        addCompared(safety(SafetyParamId::PulseRateStartValue, range), o.pulseRateStartValue, n.pulseRateStartValue);
        addCompared(safety(SafetyParamId::PulseRateEndValue, range), o.pulseRateEndValue, n.pulseRateEndValue);
        addCompared(safety(SafetyParamId::WeightUV, range), o.uiWeight, n.uiWeight);
        addCompared(safety(SafetyParamId::IntensityThreshold, range), o.thresholds.intensityThreshold(),
                    n.thresholds.intensityThreshold());
        addCompared(safety(SafetyParamId::IntensityThresholdHysteresis, range), o.thresholds.intensityHysteresis(),
                    n.thresholds.intensityHysteresis());
        addCompared(safety(SafetyParamId::BlockIntensityThreshold, range), o.thresholds.blockThreshold(),
                    n.thresholds.blockThreshold());
        // The cast picks the int16_t overload of valueText, so the hysteresis is formatted as a
        // signed 16-bit value.
        addCompared(safety(SafetyParamId::BlockIntensityHysteresis, range),
                    static_cast<int16_t>(o.thresholds.blockHysteresis()),
                    static_cast<int16_t>(n.thresholds.blockHysteresis()));
    }
    if (m_groups & SafetyFilter) {
        // setFilter also clears any fault a file read left in the slot.
        for (size_t slot = 0; slot < m_filters.size(); ++slot)
            setFilter(slot, FilterPair{oldRecord.filters[slot], newRecord.filters[slot]});
    }
    if (m_groups & SafetyGainControl) {
        // The order in which the parameters are listed; 954 belongs to no set.
        constexpr int kGainControlOrder[] = {924, 926, 920, 922, 916, 918, 932, 928, 930, 942,
                                             944, 938, 940, 934, 936, 950, 952, 946, 948};
        for (const int id : kGainControlOrder) {
            // Ids run in steps of 2 from 916, so id 924 is index 4 and 952 index 18; gainControl
            // needs at least 19 entries.
            const auto index = static_cast<size_t>((id - 916) / 2);
            addCompared(safety(static_cast<SafetyParamId>(id)), oldRecord.gainControl[index], newRecord.gainControl[index]);
        }
    }
    if (m_groups & BusSettings) {
        // These keys are device object ids and go to the Parameters array.
        addCompared(Key{uint16_t{128}}, oldRecord.modbusAddress, newRecord.modbusAddress);
        addCompared(Key{uint16_t{133}}, oldRecord.modbusComSettings, newRecord.modbusComSettings);
        addCompared(Key{uint16_t{138}}, oldRecord.modbusTermination, newRecord.modbusTermination);
        addCompared(Key{uint16_t{135}}, oldRecord.modbusOnlineTimeout, newRecord.modbusOnlineTimeout);
        addCompared(Key{uint16_t{136}}, oldRecord.usbOnlineTimeout, newRecord.usbOnlineTimeout);
    }
    if (m_groups & CurrentOutputSettings) {
        addCompared(Key{uint16_t{768}}, oldRecord.currentOutputChannel[0], newRecord.currentOutputChannel[0]);
        addCompared(Key{uint16_t{778}}, oldRecord.outputErrorCurrent[0], newRecord.outputErrorCurrent[0]);
        addCompared(Key{uint16_t{780}}, oldRecord.failureInfoSetup[0], newRecord.failureInfoSetup[0]);
        addCompared(Key{uint16_t{832}}, oldRecord.currentOutputChannel[1], newRecord.currentOutputChannel[1]);
        addCompared(Key{uint16_t{837}}, oldRecord.outputErrorCurrent[1], newRecord.outputErrorCurrent[1]);
        addCompared(Key{uint16_t{839}}, oldRecord.failureInfoSetup[1], newRecord.failureInfoSetup[1]);
        addCompared(Key{uint16_t{2080}}, oldRecord.currentRange, newRecord.currentRange);
        for (size_t i = 0; i < SafetyParameters::VariableOutputCount; ++i) {
            // The objects of each variable output lie 32 ids apart: output 1 uses 553, 554, 563
            // and 565.
            const auto base = static_cast<uint16_t>(32 * i);
            addCompared(Key{static_cast<uint16_t>(521 + base)}, oldRecord.outputVariable[i], newRecord.outputVariable[i]);
            addCompared(Key{static_cast<uint16_t>(522 + base)}, oldRecord.outputIntegrationTime[i],
                        newRecord.outputIntegrationTime[i]);
            addCompared(Key{static_cast<uint16_t>(531 + base)}, oldRecord.outputRange[i].min, newRecord.outputRange[i].min);
            addCompared(Key{static_cast<uint16_t>(533 + base)}, oldRecord.outputRange[i].max, newRecord.outputRange[i].max);
        }
    }
}

void ParameterFile::addEntry(Key key, std::string value)
{
    m_entries.push_back(Entry{std::move(key), std::move(value), std::nullopt});
}

void ParameterFile::addEntry(Key key, std::string oldValue, std::string newValue)
{
    m_entries.push_back(Entry{std::move(key), std::move(oldValue), std::move(newValue)});
}

// The public addValue overloads all go through addCompared.
void ParameterFile::addValue(const Key& key, uint8_t oldValue, uint8_t newValue) { addCompared(key, oldValue, newValue); }
void ParameterFile::addValue(const Key& key, uint16_t oldValue, uint16_t newValue) { addCompared(key, oldValue, newValue); }
void ParameterFile::addValue(const Key& key, uint32_t oldValue, uint32_t newValue) { addCompared(key, oldValue, newValue); }
void ParameterFile::addValue(const Key& key, float oldValue, float newValue) { addCompared(key, oldValue, newValue); }

// Equal values give one Value entry, different values an OldValue and NewValue entry, both texts
// made by valueText.
template <typename T>
void ParameterFile::addCompared(const Key& key, T oldValue, T newValue)
{
    // A NaN compares unequal to everything, itself included, so it always shows as a change.
    if (oldValue == newValue)
        addEntry(key, valueText(key, oldValue));
    else
        addEntry(key, valueText(key, oldValue), valueText(key, newValue));
}

template <typename T>
std::string ParameterFile::safetyValueText(const Key& key, T value)
{
    // Common and range-independent keys are looked up with range A.
    SafetyDataMap map;
    map.setSection(SafetyDataMap::Section::Section1);
    map.setRange(FlameMonitor::Range::A);
    const auto* safety = std::get_if<SafetyKey>(&key);
    if (safety && safety->range)
        map.setRange(*safety->range);
    // The key must be a SafetyKey or a CommonParamId; textFor calls this only for those two kinds.
    const SafetyParameter::Id id = safety ? map.id(safety->id) : map.id(std::get<CommonParamId>(key));
    if constexpr (std::is_floating_point_v<T>) {
        // Safety parameters hold no floats.
        SafetyParameter parameter(id);
        // A value the parameter cannot take gives an empty text.
        if (!parameter.from(value))
            return {};
        return safety ? map.toString(safety->id, parameter) : map.toString(std::get<CommonParamId>(key), parameter);
    } else {
        // The integer type must have the parameter's byte size: a uint8_t for a 2-byte parameter
        // gives an empty text.
        if (id.size != sizeof(T))
            return {};
        // The value is streamed into a zeroed buffer of the parameter's size, and the parameter is
        // built from those bytes.
        std::vector<uint8_t> bytes(id.size, 0);
        DataStream stream(bytes);
        stream << value;
        if (!stream.isWriteOk())
            return {};
        const SafetyParameter parameter(id, bytes);
        return safety ? map.toString(safety->id, parameter) : map.toString(std::get<CommonParamId>(key), parameter);
    }
}

namespace {

template <typename T>
std::string objectValueText(T value)
{
    if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t>)
        return std::to_string(static_cast<int>(value));
    else if constexpr (std::is_same_v<T, float>)
        // The shortest text that reads back to this very float: 100 stays "100", and the end
        // of a signal range near 2^32 keeps all its digits.
        return decimalText(value);
    else
        return std::to_string(value);
}

template <typename T>
std::string textFor(const ParameterFile::Key& key, T value, std::string (*safetyText)(const ParameterFile::Key&, T))
{
    // A NoKey key formats to empty text.
    switch (key.index()) {
    case DeviceObject:
        return objectValueText(value);
    case CommonSafety:
    case Safety:
        return safetyText(key, value);
    default:
        return {};
    }
}

} // namespace

// Each overload binds the matching safetyValueText instance, so the value keeps its exact type
// down to the size check.
std::string ParameterFile::valueText(const Key& key, uint8_t value) { return textFor(key, value, &safetyValueText<uint8_t>); }
std::string ParameterFile::valueText(const Key& key, int16_t value) { return textFor(key, value, &safetyValueText<int16_t>); }
std::string ParameterFile::valueText(const Key& key, uint16_t value) { return textFor(key, value, &safetyValueText<uint16_t>); }
std::string ParameterFile::valueText(const Key& key, uint32_t value) { return textFor(key, value, &safetyValueText<uint32_t>); }
std::string ParameterFile::valueText(const Key& key, float value) { return textFor(key, value, &safetyValueText<float>); }
std::string ParameterFile::valueText(const Key& key, uint64_t value) { return textFor(key, value, &safetyValueText<uint64_t>); }

ParameterFile::Key ParameterFile::parameterKey(size_t index) const
{
    // An index past the end gives a NoKey key; value() and currentValue() give an empty view.
    return index < m_entries.size() ? m_entries[index].key : Key{};
}

std::string_view ParameterFile::value(size_t index) const
{
    // The view points into m_entries and is invalid once an entry is added and the vector grows.
    return index < m_entries.size() ? std::string_view(m_entries[index].value) : std::string_view();
}

std::string_view ParameterFile::currentValue(size_t index) const
{
    if (index >= m_entries.size())
        return {};
    const Entry& entry = m_entries[index];
    return entry.newValue ? std::string_view(*entry.newValue) : std::string_view(entry.value);
}

bool ParameterFile::hasFilter(size_t slot) const
{
    return slot < m_filters.size() && m_filters[slot].has_value();
}

uint8_t ParameterFile::filterOldValue(size_t slot, size_t index) const
{
    // A missing slot or an index from kFilterAmplitudes on reads as 0.
    return hasFilter(slot) && index < kFilterAmplitudes ? m_filters[slot]->oldValue[index] : 0;
}

uint8_t ParameterFile::filterNewValue(size_t slot, size_t index) const
{
    return hasFilter(slot) && index < kFilterAmplitudes ? m_filters[slot]->newValue[index] : 0;
}

std::optional<ParameterFile::AmplitudeFault> ParameterFile::filterFault(size_t slot) const
{
    // A slot without a filter reports no fault.
    return hasFilter(slot) ? m_filterFaults[slot] : std::nullopt;
}

void ParameterFile::setFilter(size_t slot, const FilterPair& filter)
{
    // Slots beyond the array are ignored.
    if (slot >= m_filters.size())
        return;
    m_filters[slot] = filter;
    // The amplitudes now come from the caller, so the fault from a file read no longer applies.
    m_filterFaults[slot].reset();
}
