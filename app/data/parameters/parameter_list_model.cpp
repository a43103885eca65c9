/*
 * A Qt list model of parameter rows, each with a category, display type, name, key, access rights
 * and four old/new value pairs, one per measuring range. Rows come from fixed service tables
 * (initDevParams, initErrorCountParams), from a saved ParameterFile (setParameterSet) or from the
 * differences between two safety records (resetRows); each replacement raises m_generation. Values
 * read from a device arrive through the shared ValueSink, possibly from another thread, and are
 * posted to applyValues with the generation they were requested under, so values for rows that
 * have since been replaced are dropped. data() reads the pair of the selected range, and
 * formatValue turns the special display types into text.
 */
#include "data/parameters/parameter_list_model.h"

#include "data/live/service_columns.h"
#include "shell/text/parameter_naming.h"

#include <QCoreApplication>

namespace {

// Access rights of the fixed rows: among the service rows only the firmware version is read-only,
// and all error-counter and ICom rows are read-only.
constexpr uint32_t kListReadWrite = ParameterListModel::IsReadable | ParameterListModel::IsWritable;
constexpr uint32_t kListReadOnly = ParameterListModel::IsReadable;

// Every range slot starts with equal old and new texts, so a fresh row reports no change until
// values arrive.
ParameterListModel::Entry blankListEntry()
{
    ParameterListModel::Entry entry;
    // A new row holds the empty text, not an invalid value.
    for (auto& pair : entry.values) {
        pair.oldValue = QVariant(QStringLiteral(""));
        pair.newValue = QVariant(QStringLiteral(""));
    }
    return entry;
}

ParameterListModel::Entry listRow(const char* category, const char* type, const QString& name, ParameterKey key,
                              uint32_t access)
{
    auto entry = blankListEntry();
    entry.category = QString::fromLatin1(category);
    entry.displayType = QString::fromLatin1(type);
    entry.displayName = name;
    entry.key = std::move(key);
    entry.accessRights = access;
    return entry;
}

// Service keys carry no range; rangeSlot decides by the id alone whether a row uses one value pair
// or one per range.
ParameterKey serviceSafetyKey(int id) { return ParameterFile::SafetyKey{static_cast<SafetyParamId>(id), std::nullopt}; }
ParameterKey serviceCommonKey(int id) { return static_cast<CommonParamId>(id); }

// One row of the device-parameter list; initDevParams turns kind 2 into a common-parameter key and
// any other kind into a safety key.
struct ServiceRow {
    const char* category;
    const char* type;
    const char* name;
    int kind; // 2 common, 3 safety
    int id;
};

// Twenty-six rows (5 common, 14 per range, 7 range-independent) which, with the 20 gain-control
// rows, fill the 46 rows initDevParams reserves. A newline in a name adds a legend of allowed
// values as a second line.
constexpr ServiceRow kServiceRows[] = {
    {"Safety Common", "BCD", "Safety Tag", 2, 0},
    {"Safety Common", "BCD", "Data Revision", 2, 4},
    {"Safety Common", "BCD", "Protocol Revision", 2, 6},
    {"Safety Common", "BCD", "Safety Device ID", 2, 8},
    {"Safety Common", "u32", "Firmware Version", 2, 16},
    {"Safety", "u32", "Intensity Threshold", 3, 0},
    {"Safety", "u8", "Filter UV", 3, 4},
    {"Safety", "u8", "Filter IR", 3, 5},
    {"Safety", "u8", "UV Weight", 3, 6},
    {"Safety", "u16", "FFDT", 3, 7},
    {"Safety", "u8", "Max Gain UV", 3, 9},
    {"Safety", "u8", "Max Gain IR", 3, 10},
    {"Safety", "u16", "Turn On Time", 3, 109},
    {"Safety", "u8", "Turn On Stability", 3, 111},
    {"Safety", "u8", "Intensity Threshold Hysteresis", 3, 122},
    {"Safety", "u16", "Block Intensity Threshold", 3, 123},
    {"Safety", "i16", "Block Intensity Hysteresis", 3, 125},
    {"Safety", "u32", "Pulse Rate Start", 3, 137},
    {"Safety", "u32", "Pulse Rate End", 3, 141},
    {"Safety Range Independent", "b", "Reset Switch Counter", 3, 710},
    {"Safety Range Independent", "u32", "KIVO Time", 3, 731},
    {"Safety Range Independent", "b", "Confirmation Disposal Malfunction Cause", 3, 735},
    {"Safety Range Independent", "b", "Non-volatile Lock-out", 3, 736},
    {"Safety Range Independent", "b", "Update Enable", 3, 737},
    {"Safety Range Independent", "u8",
     "Harmonic Test Disable\n0: Enabled 1: Detect Only 2: Error Only 3: Disabled", 3, 738},
    {"Safety Range Independent", "b", "Force Failure Shutdown\ntrue / false", 3, 739},
};

// Position i is keyed as safety id 916 + 2 * i, so the twenty names cover ids 916 to 954, each a
// two-byte value.
constexpr const char* kGainControlNames[] = {
    "OversteerCheckPeriod1",      "OversteerCheckPeriod2",      "OversteerCheckCount1",
    "OversteerCheckCount2",       "OversteerCheckADLevel1",     "OversteerCheckADLevel2",
    "OversteerStrongCheckPeriod", "OversteerStrongCheckCount",  "OversteerStrongCheckADLevel",
    "UndersteerCheckPeriod1",     "UndersteerCheckPeriod2",     "UndersteerCheckCount1",
    "UndersteerCheckCount2",      "UndersteerCheckADLevel1",    "UndersteerCheckADLevel2",
    "UndersteerRecheckCount1",    "UndersteerRecheckCount2",    "UndersteerRecheckADLevel1",
    "UndersteerRecheckADLevel2",  "GainBlockingTime",
};

// Two device-object ids per check: the counter is shown as err_stat, the info word as hex32err.
struct CheckRow {
    const char* name;
    uint16_t counter;
    uint16_t info;
};

// The position in this list, not the counter id, gives the two-digit prefix of the row names; the
// info ids run 3645 to 3681 in steps of two.
constexpr CheckRow kChecks[] = {
    {"OwnAnalogUV", 3626, 3645},        {"OwnAnalogIR", 3627, 3647},         {"OtherAnalog", 3628, 3649},
    {"AnalogDiffUV", 3629, 3651},       {"AnalogDiffIR", 3630, 3653},        {"MCPeripheral", 3631, 3655},
    {"MCPlausi", 3633, 3657},           {"MCSelfTest", 3632, 3659},          {"AdditionalInfo", 3636, 3661},
    {"SwitchDiff", 3635, 3663},         {"MCCompare", 3634, 3665},           {"OwnRelaisNotClosed", 3637, 3667},
    {"OtherRelaisNotClosed", 3638, 3669}, {"RangeTest", 3642, 3671},         {"HarmonicSignal", 3644, 3673},
    {"RangeInput", 3643, 3675},         {"OwnRelaisNotOpen", 3639, 3677},    {"OtherRelaisNotOpen", 3640, 3679},
    {"BothRelaisNotOpen", 3641, 3681},
};

// Position i is keyed as device object 3753 + 2 * i, so ids 3753 to 3767.
constexpr const char* kIComNames[] = {
    "DelayedGWInputRead", "DelayedGWOutputRead", "DelayedFlameDataRead", "CRC Error",
    "Other ICom",         "CycleIdMismatch",     "IncompleteMessages",   "MessageTimeouts",
};

// Only the digits are upper-cased, so 255 gives "0x000000FF".
QString hex32Text(uint32_t value) { return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }

// Zero-padded to two digits, e.g. 3 gives "03"; used for the one-based filter and amplitude
// labels.
QString twoDigitNumber(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

// The mutex is held across the check of m_model and the post, so the destructor cannot clear the
// pointer in between; once the model is gone values are dropped. The generation travels with the
// values for applyValues to compare.
void ParameterListModel::ValueSink::setValues(uint64_t generation, int row, FlameMonitor::Range range,
                                              const QString& oldValue, const QString& newValue)
{
    std::lock_guard lock(m_mutex);
    if (!m_model)
        return;
    ParameterListModel* model = m_model;
    model->m_changes.post([model, generation, row, range, oldValue, newValue] {
        model->applyValues(generation, row, range, oldValue, newValue);
    });
}

// The sink is shared so its holders can keep it beyond the model's lifetime; it points back to the
// model until destruction.
ParameterListModel::ParameterListModel(QObject* parent)
    : BaseListModel(parent)
    , m_sink(std::make_shared<ValueSink>())
{
    m_sink->m_model = this;
}

// Clearing under the sink's mutex means a concurrent setValues either finishes its post first or
// sees no model.
ParameterListModel::~ParameterListModel()
{
    std::lock_guard lock(m_sink->m_mutex);
    m_sink->m_model = nullptr;
}

int ParameterListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

// Device objects, common parameters and range-independent safety ids always use slot 0; other
// safety ids use the range's index, e.g. range C gives slot 2, and anything beyond 3 falls back to
// 0. The key's own range field is not consulted.
size_t ParameterListModel::rangeSlot(const ParameterKey& key, FlameMonitor::Range range)
{
    const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key);
    if (!safety || SafetyDataMap::isRangeIndependent(safety->id))
        return 0;
    const auto slot = static_cast<size_t>(range);
    return slot < 4 ? slot : 0;
}

// Every role reads the pair of the currently selected range; HasChange compares the stored
// variants, not their formatted texts.
QVariant ParameterListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    const ValuePair& pair = entry.values[rangeSlot(entry.key, m_selectedRange)];
    switch (role) {
    case DisplayName:
        return entry.displayName;
    case DisplayType:
        return entry.displayType;
    case Category:
        return entry.category;
    case OldValue:
        return formatValue(entry.displayType, pair.oldValue);
    case NewValue:
        return formatValue(entry.displayType, pair.newValue);
    case AccessRights:
        return static_cast<int>(entry.accessRights);
    case HasChange:
        return pair.oldValue != pair.newValue;
    case Index:
        return index.row();
    default:
        return {};
    }
}

// Edits go into the selected range's slot and old or new values are always stored as text;
// AccessRights, HasChange and Index cannot be set. HasChange is signalled with every edit because
// an old or new value may have changed it.
bool ParameterListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    Entry& entry = m_entries[static_cast<size_t>(index.row())];
    ValuePair& pair = entry.values[rangeSlot(entry.key, m_selectedRange)];
    switch (role) {
    case DisplayName:
        entry.displayName = value.toString();
        break;
    case DisplayType:
        entry.displayType = value.toString();
        break;
    case Category:
        entry.category = value.toString();
        break;
    case OldValue:
        pair.oldValue = QVariant(value.toString());
        break;
    case NewValue:
        pair.newValue = QVariant(value.toString());
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role, HasChange});
    return true;
}

// Every valid row gets the editable flag; access rights reach views only through the AccessRights
// role.
Qt::ItemFlags ParameterListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return BaseListModel::flags(index);
    return BaseListModel::flags(index) | Qt::ItemIsEditable;
}

// The names under which views bind the roles.
QHash<int, QByteArray> ParameterListModel::roleNames() const
{
    return {{DisplayName, "displayName"}, {DisplayType, "displayType"}, {Category, "category"},
            {OldValue, "oldValue"},       {NewValue, "newValue"},       {AccessRights, "accessRights"},
            {HasChange, "hasChange"},     {Index, "index"}};
}

// The generation rises inside the reset, so values still on their way for the old rows fail the
// check in applyValues.
void ParameterListModel::replaceRows(std::vector<Entry> rows)
{
    beginResetModel();
    m_entries = std::move(rows);
    ++m_generation;
    endResetModel();
}

// 26 service rows followed by 20 gain-control rows; the range is set back to A before the reset so
// views first read range A.
void ParameterListModel::initDevParams()
{
    std::vector<Entry> rows;
    rows.reserve(46);
    for (const ServiceRow& r : kServiceRows)
        rows.push_back(listRow(r.category, r.type, QString::fromLatin1(r.name), r.kind == 2 ? serviceCommonKey(r.id) : serviceSafetyKey(r.id),
                           r.id == 16 && r.kind == 2 ? kListReadOnly : kListReadWrite));
    for (int i = 0; i < 20; ++i)
        rows.push_back(listRow("Gain Control", "u16", QString::fromLatin1(kGainControlNames[i]), serviceSafetyKey(916 + 2 * i), kListReadWrite));
    m_selectedRange = FlameMonitor::Range::A;
    replaceRows(std::move(rows));
}

// 19 checks with two rows each plus 8 ICom rows, 46 in all; every key is a device object, so each
// row uses slot 0 whatever range is selected.
void ParameterListModel::initErrorCountParams()
{
    std::vector<Entry> rows;
    rows.reserve(46);
    for (int c = 0; c < 19; ++c) {
        const CheckRow& check = kChecks[c];
        // Upper-casing happens before the name is inserted, so only the hex prefix changes:
        // position 10 gives "0A_MCCompare" and its info row "0A_MCCompare_Info".
        const QString name = QStringLiteral("%1_%2").arg(c, 2, 16, QLatin1Char('0')).toUpper().arg(QString::fromLatin1(check.name));
        rows.push_back(listRow("Error Counter", "err_stat", name, ParameterKey{check.counter}, kListReadOnly));
        rows.push_back(listRow("Error Counter", "hex32err", name + QStringLiteral("_Info"), ParameterKey{check.info}, kListReadOnly));
    }
    for (int i = 0; i < 8; ++i)
        rows.push_back(listRow("ICom Error", "u32", QString::fromLatin1(kIComNames[i]),
                           ParameterKey{static_cast<uint16_t>(3753 + 2 * i)}, kListReadOnly));
    replaceRows(std::move(rows));
}

// Values outside 0..3 and the current range are ignored; otherwise all rows are signalled with an
// empty role list, meaning every role may have changed.
void ParameterListModel::selectRange(int range)
{
    if (range < 0 || range > 3)
        return;
    const auto selected = static_cast<FlameMonitor::Range>(range);
    if (selected == m_selectedRange)
        return;
    m_selectedRange = selected;
    if (!m_entries.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {});
}

// Clears the rows with a reset first, which raises the generation, then inserts the file's entries
// and afterwards its filter amplitudes as a second block.
void ParameterListModel::setParameterSet(const ParameterFile& set)
{
    beginResetModel();
    m_entries.clear();
    ++m_generation;
    endResetModel();
    m_selectedRange = FlameMonitor::Range::A;

    Parameter::Naming naming;
    const int n = static_cast<int>(set.size());
    if (n > 0) {
        beginInsertRows(QModelIndex(), 0, n - 1);
        for (size_t i = 0; i < set.size(); ++i) {
            Entry entry = blankListEntry();
            entry.key = set.parameterKey(i);
            // Device objects take name and group from the naming table, with "Parameter" when no
            // group is known.
            if (const auto* object = std::get_if<uint16_t>(&entry.key)) {
                entry.displayName = naming.parameterName(*object);
                const auto group = naming.parameterGroup(*object);
                entry.category = group ? naming.groupName(*group) : QStringLiteral("Parameter");
            } else if (const auto* common = std::get_if<CommonParamId>(&entry.key)) {
                entry.displayName = naming.parameterName(static_cast<uint16_t>(*common));
                entry.category = naming.groupName(ParameterFile::SafetyCommon);
            } else if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&entry.key)) {
                entry.displayName = naming.safetyParameterName(safety->id);
                if (!safety->range)
                    entry.category = naming.groupName(ParameterFile::SafetyRangeIndependent);
                else if (static_cast<int>(*safety->range) < 4)
                    entry.category = naming.groupName(ParameterFile::SafetyRangeA << static_cast<int>(*safety->range));
            }
            // Only slot 0 is filled, the slot range A selects. The new value is currentValue(i),
            // which equals value(i) for an entry holding a single value, so such rows show no
            // change.
            entry.values[0].oldValue = QVariant(QString::fromStdString(std::string(set.value(i))));
            entry.values[0].newValue = QVariant(QString::fromStdString(std::string(set.currentValue(i))));
            m_entries.push_back(std::move(entry));
        }
        endInsertRows();
    }

    // Present slots become one row per amplitude, labelled from 1 (slot 0 is "Filter 01"); they
    // keep the none key, so rowKeys leaves them out, and carry no display type, so formatValue
    // shows the plain number.
    std::vector<Entry> filterRows;
    for (size_t slot = 0; slot < ParameterFile::kFilterSlots; ++slot) {
        if (!set.hasFilter(slot))
            continue;
        const QString category = QCoreApplication::translate("ParameterListModel", "Filter ") + twoDigitNumber(static_cast<int>(slot) + 1);
        for (size_t j = 0; j < ParameterFile::kFilterAmplitudes; ++j) {
            Entry entry = blankListEntry();
            entry.category = category;
            entry.displayName = QCoreApplication::translate("ParameterListModel", "Amplitude ") + twoDigitNumber(static_cast<int>(j) + 1);
            entry.values[0].oldValue = QVariant(static_cast<int>(set.filterOldValue(slot, j)));
            entry.values[0].newValue = QVariant(static_cast<int>(set.filterNewValue(slot, j)));
            filterRows.push_back(std::move(entry));
        }
    }
    // Filter rows start at row n, directly after the file's entries.
    if (!filterRows.empty()) {
        beginInsertRows(QModelIndex(), n, n + static_cast<int>(filterRows.size()) - 1);
        for (auto& entry : filterRows)
            m_entries.push_back(std::move(entry));
        endInsertRows();
    }
    m_sourceUUID = QString::fromStdString(set.id());
}

// Builds read-only rows of values that differ between two safety records; all values go to slot 0
// and no row has a key, so none takes part in rowKeys or value requests.
void ParameterListModel::resetRows(const SafetyParameters::All& previous, const SafetyParameters::All& updated,
                                   uint64_t deviceTypeCode)
{
    Parameter::Naming naming;
    std::vector<Entry> rows;
    // One row per setting that differs, shown with its old and new value whatever range the
    // list selects: a flat summary of what is about to be written.
    const auto addRow = [&rows](QString category, QString name, const char* type, const QVariant& oldValue,
                                const QVariant& newValue) {
        // Equal values produce no row, so an unchanged setting is absent from the summary.
        if (oldValue == newValue)
            return;
        Entry entry = blankListEntry();
        entry.category = std::move(category);
        entry.displayName = std::move(name);
        entry.displayType = QString::fromLatin1(type);
        entry.accessRights = kListReadOnly;
        entry.values[0] = {oldValue, newValue};
        rows.push_back(std::move(entry));
    };
    const auto safety = [&](QString category, SafetyParamId id, const char* type, const QVariant& oldValue,
                            const QVariant& newValue) {
        addRow(std::move(category), naming.safetyParameterName(id), type, oldValue, newValue);
    };
    // Every integer width is widened to qlonglong so old and new values share a variant type and
    // equal numbers compare equal.
    const auto number = [](auto value) { return QVariant(static_cast<qlonglong>(value)); };

    FlameMonitor::DeviceType type(deviceTypeCode);
    // A device-type code of 0 shows all ranges; otherwise the device's range count limits them,
    // e.g. two ranges give rows for A and B only, and the loop never passes RangeCount.
    const int ranges = deviceTypeCode != 0 ? type.numberOfRanges() : SafetyParameters::RangeCount;
    for (int r = 0; r < ranges && r < SafetyParameters::RangeCount; ++r) {
        const auto& a = previous.ranges[static_cast<size_t>(r)];
        const auto& b = updated.ranges[static_cast<size_t>(r)];
        const QString category = naming.groupName(ParameterFile::SafetyRangeA << r);
        safety(category, SafetyParamId::IntensityThreshold, "u32", number(a.thresholds.intensityThreshold()),
               number(b.thresholds.intensityThreshold()));
        // Filter indices are stored from 0 and shown from 1.
        safety(category, SafetyParamId::FilterUV, "u8", number(a.filterIndexUV + 1), number(b.filterIndexUV + 1));
        safety(category, SafetyParamId::FilterIR, "u8", number(a.filterIndexIR + 1), number(b.filterIndexIR + 1));
        safety(category, SafetyParamId::WeightUV, "u8", number(a.uiWeight), number(b.uiWeight));
        safety(category, SafetyParamId::FFDT, "u16", number(a.ffdt), number(b.ffdt));
        safety(category, SafetyParamId::TurnOnTime, "u16", number(a.switchOnTime), number(b.switchOnTime));
        safety(category, SafetyParamId::TurnOnStability, "u8", number(a.switchOnStability), number(b.switchOnStability));
        safety(category, SafetyParamId::IntensityThresholdHysteresis, "u8", number(a.thresholds.intensityHysteresis()),
               number(b.thresholds.intensityHysteresis()));
        safety(category, SafetyParamId::BlockIntensityThreshold, "u16", number(a.thresholds.blockThreshold()),
               number(b.thresholds.blockThreshold()));
        // The hysteresis bits are read as signed 16-bit, so 0xFFFF shows as -1.
        safety(category, SafetyParamId::BlockIntensityHysteresis, "i16",
               number(static_cast<int16_t>(a.thresholds.blockHysteresis())),
               number(static_cast<int16_t>(b.thresholds.blockHysteresis())));
    }
    const QString independent = naming.groupName(ParameterFile::SafetyRangeIndependent);
    safety(independent, SafetyParamId::KivoTime, "u32", number(previous.maxSingleChannelTime),
           number(updated.maxSingleChannelTime));
    safety(independent, SafetyParamId::ErrorDisposalConf, "u8", number(previous.errorDisposalConf),
           number(updated.errorDisposalConf));
    safety(independent, SafetyParamId::NonVolatileLockOut, "u8", number(previous.nonVolatileLockout),
           number(updated.nonVolatileLockout));
    safety(independent, SafetyParamId::HarmonicTestDisable, "u8", number(previous.harmonicTestMode),
           number(updated.harmonicTestMode));

    // The ordinary device settings the setups write: variable and current outputs.
    const QString outputs = naming.groupName(ParameterFile::CurrentOutputSettings);
    const auto object = [&](uint16_t id, const char* type, const QVariant& oldValue, const QVariant& newValue) {
        addRow(outputs, naming.parameterName(id), type, oldValue, newValue);
    };
    // Four variable outputs whose ids step by 32; each output's range start and end ids lie 10 and
    // 12 above its variable id.
    constexpr std::array<uint16_t, SafetyParameters::VariableOutputCount> variableIds{521, 553, 585, 617};
    constexpr std::array<uint16_t, SafetyParameters::VariableOutputCount> rangeStartIds{531, 563, 595, 627};
    constexpr std::array<uint16_t, SafetyParameters::VariableOutputCount> rangeEndIds{533, 565, 597, 629};
    for (size_t i = 0; i < SafetyParameters::VariableOutputCount; ++i) {
        object(variableIds[i], "u16", number(previous.outputVariable[i]), number(updated.outputVariable[i]));
        object(rangeStartIds[i], "f32", QVariant(previous.outputRange[i].min), QVariant(updated.outputRange[i].min));
        object(rangeEndIds[i], "f32", QVariant(previous.outputRange[i].max), QVariant(updated.outputRange[i].max));
    }
    // Two current outputs; each failure-info id lies 2 above its error-current id.
    constexpr std::array<uint16_t, SafetyParameters::CurrentOutputCount> errorCurrentIds{778, 837};
    constexpr std::array<uint16_t, SafetyParameters::CurrentOutputCount> failureInfoIds{780, 839};
    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i) {
        object(errorCurrentIds[i], "f32", QVariant(previous.outputErrorCurrent[i]), QVariant(updated.outputErrorCurrent[i]));
        object(failureInfoIds[i], "u16", number(previous.failureInfoSetup[i]), number(updated.failureInfoSetup[i]));
    }
    object(2080, "u16", number(previous.currentRange), number(updated.currentRange));

    // No file backs these rows, so the source id is cleared.
    replaceRows(std::move(rows));
    m_selectedRange = FlameMonitor::Range::A;
    m_sourceUUID.clear();
}

// The none key for rows outside the list.
ParameterKey ParameterListModel::parameterKey(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::monostate{};
    return m_entries[static_cast<size_t>(row)].key;
}

// Rows without a key (filter and summary rows) are skipped; the row index is kept so returned
// values can find their row.
std::vector<ParameterListModel::RowKey> ParameterListModel::rowKeys() const
{
    std::vector<RowKey> keys;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key.index() != 0)
            keys.push_back({static_cast<int>(i), m_entries[i].key});
    return keys;
}

// Values from an older generation or for a row that no longer exists are dropped. They go into the
// slot of the range they were read for, which need not be the selected one.
void ParameterListModel::applyValues(uint64_t generation, int row, FlameMonitor::Range range, const QString& oldValue,
                                     const QString& newValue)
{
    if (generation != m_generation || row < 0 || row >= rowCount())
        return;
    Entry& entry = m_entries[static_cast<size_t>(row)];
    ValuePair& pair = entry.values[rangeSlot(entry.key, range)];
    pair.oldValue = QVariant(oldValue);
    pair.newValue = QVariant(newValue);
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed, {OldValue, NewValue, HasChange});
}

// Invalid or null values give empty text; texts and numbers otherwise go through the type-specific
// branches or toString.
QString ParameterListModel::formatValue(const QString& displayType, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Tries unsigned first, then a signed value reinterpreted as its two's complement, else 0.
    const auto number = [&value]() -> uint64_t {
        bool ok = false;
        const qulonglong v = value.toULongLong(&ok);
        if (ok)
            return v;
        const qlonglong s = value.toLongLong(&ok);
        return ok ? static_cast<uint64_t>(s) : 0;
    };
    // Low 16 bits only: the high byte selects the state and the low byte is the counter, e.g.
    // 0x0105 gives "State: Successful - Counter: 5"; high bytes above 2 read as Invalid.
    if (displayType == QLatin1String("err_stat")) {
        const auto v = static_cast<uint16_t>(number() & 0xFFFF);
        const char* state = "Invalid";
        switch (v >> 8) {
        case 0:
            state = "Error";
            break;
        case 1:
            state = "Successful";
            break;
        case 2:
            state = "Canceled";
            break;
        default:
            break;
        }
        return QStringLiteral("State: %1 - Counter: %2").arg(QLatin1String(state)).arg(v & 0xFF);
    }
    if (displayType == QLatin1String("hex32"))
        return hex32Text(static_cast<uint32_t>(number()));
    // The top byte picks the bit-name table; each set bit with a name adds that name on its own
    // line after the hex text.
    if (displayType == QLatin1String("hex32err")) {
        const auto v = static_cast<uint32_t>(number());
        QString text = hex32Text(v);
        const auto& names = ServiceColumns::checkErrorBitNames(v >> 24);
        for (size_t bit = 0; bit < names.size(); ++bit)
            if (v & (1u << bit))
                text += QStringLiteral("<br>") + QLatin1String(names[bit].data(), static_cast<qsizetype>(names[bit].size()));
        return text;
    }
    return value.toString();
}
