/*
 * Turns a stored parameter set into a restore plan: what to write into the two safety sections,
 * and which device settings and filter tables to set. `build` starts from the device's current
 * record and walks every entry of the set. Device-setting objects are parsed into fields of that
 * record. Safety parameters that a save writes, and filter amplitudes, are converted into cells of
 * section 0 and section 1. Any fault empties every write list and resets the record, so a set is
 * written whole or not at all. Labels kept per cell address give the user-facing names and values,
 * and `applySafetyValues` later copies the accepted values into a record.
 */
#include "data/parameters/restore_plan.h"

#include "shell/text/parameter_naming.h"

#include "objects/safety_data_map.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// The variable outputs' objects lie in blocks of 32 ids starting at 521. For example, 555 is 34
// past 521, so it is offset 2 of output 1.
constexpr int kRestoreOutputStride = 32;

// Only the space character is trimmed; a tab or line break stays in the text and makes the parsers
// below refuse it.
std::string_view restoreTrimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A whole unsigned decimal number of 16 bits.
std::optional<uint16_t> restoreWordOf(std::string_view text)
{
    // from_chars reads no sign for an unsigned type, so "+5" and "-1" fail. The whole trimmed text
    // must be consumed, so "12a" fails, and values above 65535 fail, such as "70000".
    text = restoreTrimmed(text);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// A whole finite decimal number with a point as decimal separator.
std::optional<float> restoreFloatOf(std::string_view text)
{
    // from_chars also reads "inf" and "nan", hence the finiteness test; the point is the separator
    // whatever the locale, and a number too large for a float fails with an error.
    text = restoreTrimmed(text);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The safety parameters of a range that a save writes.
bool isSavedRangeParameter(SafetyParamId id)
{
    switch (id) {
    case SafetyParamId::IntensityThreshold:
    case SafetyParamId::FilterUV:
    case SafetyParamId::FilterIR:
    case SafetyParamId::WeightUV:
    case SafetyParamId::FFDT:
    case SafetyParamId::MaxGainUV:
    case SafetyParamId::MaxGainIR:
    case SafetyParamId::TurnOnTime:
    case SafetyParamId::TurnOnStability:
    case SafetyParamId::IntensityThresholdHysteresis:
    case SafetyParamId::BlockIntensityThreshold:
    case SafetyParamId::BlockIntensityHysteresis:
    case SafetyParamId::PulseRateStartValue:
    case SafetyParamId::PulseRateEndValue:
        return true;
    default:
        return false;
    }
}

// The range-independent safety parameters a save writes: 731, 736, 738 and the gain control
// 916..952 (954 belongs to no set).
bool isSavedIndependentParameter(SafetyParamId id)
{
    // The modulo keeps only the even ids of the span: 918 passes, while 917 and 954 do not.
    const int number = static_cast<int>(id);
    return id == SafetyParamId::KivoTime || id == SafetyParamId::NonVolatileLockOut ||
           id == SafetyParamId::HarmonicTestDisable || (number >= 916 && number <= 952 && number % 2 == 0);
}

QString restoreUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString restoreLatin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A range counts only when it is present and its index is below RangeCount.
bool isRange(const std::optional<FlameMonitor::Range>& range)
{
    return range && static_cast<int>(*range) < SafetyParameters::RangeCount;
}

// Wider than the saved gain-control set: odd ids and 954 count too, but this only chooses the
// group a name is listed under.
bool isGainControl(SafetyParamId id)
{
    const int number = static_cast<int>(id);
    return number >= 916 && number <= 954;
}

// Falls back to the data map's own name, read as Latin-1, when the naming has none for the id.
QString safetyName(const Parameter::Naming& naming, SafetyParamId id)
{
    const QString name = naming.safetyParameterName(id);
    return name.isEmpty() ? restoreLatin1(SafetyDataMap::name(id)) : name;
}

// The group a safety value is listed under: its range, the gain control, or the
// range-independent values.
QString safetyGroup(const Parameter::Naming& naming, const ParameterFile::SafetyKey& key)
{
    // Each range has its own group flag, the flag of range A shifted left by the range's index;
    // range 2 gives SafetyRangeA << 2.
    if (isRange(key.range))
        return naming.groupName(ParameterFile::SafetyRangeA << static_cast<int>(*key.range));
    if (isGainControl(key.id))
        return naming.groupName(ParameterFile::SafetyGainControl);
    return naming.groupName(ParameterFile::SafetyRangeIndependent);
}

QString safetyKeyName(const Parameter::Naming& naming, const ParameterFile::SafetyKey& key)
{
    // A key without a range gets the plain parameter name; a ranged key names its group as well.
    if (!isRange(key.range))
        return safetyName(naming, key.id);
    return qtTrId("text_restore_name_in_range").arg(safetyName(naming, key.id), safetyGroup(naming, key));
}

// Slots count from zero, but the shown number counts from one: slot 0 is shown as filter 1.
QString filterGroup(size_t slot)
{
    return qtTrId("text_restore_name_filter").arg(slot + 1);
}

QString amplitudeItem(size_t index)
{
    return qtTrId("text_restore_name_amplitude").arg(index + 1);
}

QString amplitudeName(size_t slot, size_t index)
{
    return filterGroup(slot) + QStringLiteral(", ") + amplitudeItem(index);
}

// The maximum is unsigned long long so that the widest unsigned cell, up to UINT64_MAX, can be
// shown.
QString outsideOf(long long min, unsigned long long max)
{
    return qtTrId("text_restore_reason_out_of_range").arg(min).arg(max);
}

bool isWholeNumber(std::string_view text)
{
    // Accepts one optional sign followed by digits and says nothing about size. It only picks
    // between the "out of range" and the "not a whole number" message.
    text = restoreTrimmed(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why a text is no value of a safety parameter, told by what the parameter takes: yes/no, or
// whole numbers of its width, signed or not.
QString safetyReason(const SafetyDataMap& map, SafetyParamId id, std::string_view text)
{
    // Probes the map with sample texts: a parameter that takes "true" is yes/no, and one that
    // takes "-1" is signed. The width is eight bits per byte of the cell.
    const auto takes = [&map, id](std::string_view probe) { return map.fromString(id, probe).size() != 0; };
    if (takes("true"))
        return qtTrId("text_restore_reason_yes_no");
    const unsigned bits = 8u * map.id(id).size;
    if (!takes("0") || bits == 0 || bits > 64)
        return qtTrId("text_restore_reason_not_a_value");
    if (!isWholeNumber(text))
        return qtTrId("text_restore_reason_not_a_whole_number");
    // For a signed cell of 2 bytes, bits is 16, so the range given is -32768 to 32767; an unsigned
    // 1-byte cell gives 0 to 255. The 64-bit case is spelled out because shifting by 64 is
    // undefined.
    if (takes("-1"))
        return outsideOf(-static_cast<long long>((1ull << (bits - 1)) - 1) - 1, (1ull << (bits - 1)) - 1);
    return outsideOf(0, bits == 64 ? UINT64_MAX : (1ull << bits) - 1);
}

using Fault = RestorePlan::Fault;

// Stores a device-setting text into its field of the record; a fault when the text is no value
// of the field.
std::optional<Fault> setDeviceSetting(SafetyParameters::All& target, uint16_t id, std::string_view text)
{
    // The fault names the object and keeps the text as given, untrimmed.
    const auto fault = [&](QString reason) { return Fault{RestorePlan::objectName(id), restoreUtf8(text), std::move(reason)}; };
    // The out-of-range message is chosen whenever the text is a whole number. A modbus address of
    // "300" reports the range 1 to 247, and so does "-5", which restoreWordOf refuses but
    // isWholeNumber accepts; "abc" reports no whole number.
    const auto word = [&](uint16_t& field, uint16_t min, uint16_t max) -> std::optional<Fault> {
        const auto value = restoreWordOf(text);
        if (!value || *value < min || *value > max)
            return fault(isWholeNumber(text) ? outsideOf(min, max) : qtTrId("text_restore_reason_not_a_whole_number"));
        field = *value;
        return std::nullopt;
    };
    const auto real = [&](float& field) -> std::optional<Fault> {
        const auto value = restoreFloatOf(text);
        if (!value)
            return fault(qtTrId("text_restore_reason_not_a_number"));
        field = *value;
        return std::nullopt;
    };
    // Ids with a fixed field come first; any other id is resolved by its place in the output
    // blocks. `build` calls this only for ids that isDeviceSetting accepts, which keeps the output
    // index below VariableOutputCount.
    switch (id) {
    case 128:
        return word(target.modbusAddress, 1, 247);
    case 133:
        return word(target.modbusComSettings, 0, 0xFFFF);
    case 135:
        return word(target.modbusOnlineTimeout, 0, 0xFFFF);
    case 136:
        return word(target.usbOnlineTimeout, 0, 0xFFFF);
    case 138:
        return word(target.modbusTermination, 0, 1);
    // A current output's channel names the variable output that drives it, 1 to 4; 0 is a
    // current output no variable output is assigned to yet, as devices are found.
    case 768:
        return word(target.currentOutputChannel[0], 0, SafetyParameters::VariableOutputCount);
    case 832:
        return word(target.currentOutputChannel[1], 0, SafetyParameters::VariableOutputCount);
    case 778:
        return real(target.outputErrorCurrent[0]);
    case 837:
        return real(target.outputErrorCurrent[1]);
    case 780:
        return word(target.failureInfoSetup[0], 0, 0xFFFF);
    case 839:
        return word(target.failureInfoSetup[1], 0, 0xFFFF);
    case 2080:
        return word(target.currentRange, 0, 1);
    default:
        break;
    }
    // Example: 563 is 42 past 521, giving offset 10 and output 1, so its text sets
    // outputRange[1].min.
    const int offset = (id - 521) % kRestoreOutputStride;
    const auto output = static_cast<size_t>((id - 521) / kRestoreOutputStride);
    switch (offset) {
    case 0:
        return word(target.outputVariable[output], 0, 0xFFFF);
    case 1:
        return word(target.outputIntegrationTime[output], 0, 0xFFFF);
    case 10:
        return real(target.outputRange[output].min);
    case 12:
        return real(target.outputRange[output].max);
    default:
        return fault(qtTrId("text_restore_reason_not_restored"));
    }
}

// A coefficient is one byte, hence the range 0 to 255. An empty text is returned for a kind the
// switch does not name.
QString amplitudeReason(const ParameterFile::AmplitudeFault& fault)
{
    using Kind = ParameterFile::AmplitudeFault::Kind;
    switch (fault.kind) {
    case Kind::Missing:
        return qtTrId("text_restore_reason_missing_amplitude");
    case Kind::NotANumber:
        return qtTrId("text_restore_reason_not_a_whole_number");
    case Kind::OutOfRange:
        return outsideOf(0, 255);
    }
    return {};
}

} // namespace

// Uses a fresh naming for each call and falls back to a generic object text that carries the id.
QString RestorePlan::objectName(uint16_t id)
{
    const QString name = Parameter::Naming().parameterName(id);
    return name.isEmpty() ? qtTrId("text_restore_name_object").arg(id) : name;
}

// Besides the single ids, each output block contributes offsets 0, 1, 10 and 12. Id 531 is offset
// 10 and counts; 523 is offset 2 and does not.
bool RestorePlan::isDeviceSetting(uint16_t id)
{
    constexpr uint16_t kSingle[] = {128, 133, 135, 136, 138, 768, 778, 780, 832, 837, 839, 2080};
    if (std::find(std::begin(kSingle), std::end(kSingle), id) != std::end(kSingle))
        return true;
    if (id < 521 || id >= 521 + kRestoreOutputStride * SafetyParameters::VariableOutputCount)
        return false;
    const int offset = (id - 521) % kRestoreOutputStride;
    return offset == 0 || offset == 1 || offset == 10 || offset == 12;
}

RestorePlan RestorePlan::build(const ParameterFile& set, const SafetyParameters::All& current)
{
    RestorePlan plan;
    // Starting from the device's record means that fields the set does not carry keep the values
    // the device has now.
    plan.target = current;
    Parameter::Naming naming;
    const auto refuse = [&plan](QString parameter, std::string_view value, QString reason) {
        plan.faults.push_back({std::move(parameter), restoreUtf8(value), std::move(reason)});
    };

    // One map serves every entry, and its range persists from one setRange to the next.
    SafetyDataMap map;
    for (size_t i = 0; i < set.size(); ++i) {
        const ParameterFile::Key key = set.parameterKey(i);
        const std::string_view text = set.currentValue(i);
        if (std::holds_alternative<CommonParamId>(key))
            continue; // identification of the safety kernel: never written back
        if (const auto* object = std::get_if<uint16_t>(&key)) {
            if (!isDeviceSetting(*object))
                refuse(objectName(*object), text, qtTrId("text_restore_reason_not_restored"));
            else if (auto fault = setDeviceSetting(plan.target, *object, text))
                plan.faults.push_back(std::move(*fault));
            continue;
        }
        const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key);
        // An entry that is neither a kernel entry, an object nor a safety key is named by its
        // position, counting from one.
        if (!safety) {
            refuse(qtTrId("text_restore_name_entry").arg(i + 1), text, qtTrId("text_restore_reason_no_parameter"));
            continue;
        }
        const bool independent = isSavedIndependentParameter(safety->id);
        if (!independent && !isSavedRangeParameter(safety->id)) {
            refuse(safetyKeyName(naming, *safety), text, qtTrId("text_restore_reason_not_restored"));
            continue;
        }
        if (!independent) {
            // Each entry names its own range; it never borrows that of the entry before it.
            if (!isRange(safety->range)) {
                refuse(safetyName(naming, safety->id), text, qtTrId("text_restore_reason_no_range"));
                continue;
            }
            map.setRange(*safety->range);
        }
        // Item is the bare parameter name, while name carries the range as well; namesOf groups by
        // group and lists items.
        const Label label{safetyGroup(naming, *safety), safetyName(naming, safety->id), safetyKeyName(naming, *safety),
                          restoreUtf8(text), false};
        // Each value is converted once per section because the sections place it at different
        // addresses, and both addresses get the label. Only the section 1 conversion goes into
        // safetyValues, so each value appears there once. A failure in section 1 leaves a section
        // 0 cell behind, which the fault clearing below removes.
        for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
            map.setSection(section);
            SafetyParameter parameter = map.fromString(safety->id, text);
            // A conversion of size zero means the map did not take the text for this parameter.
            if (parameter.size() == 0) {
                refuse(safetyKeyName(naming, *safety), text, safetyReason(map, safety->id, text));
                break;
            }
            plan.m_labels[parameter.address()] = label;
            if (section == SafetyDataMap::Section::Section1)
                plan.safetyValues.push_back({*safety, parameter});
            (section == SafetyDataMap::Section::Section0 ? plan.section0 : plan.section1).push_back(std::move(parameter));
        }
    }

    for (size_t slot = 0; slot < ParameterFile::kFilterSlots; ++slot) {
        if (!set.hasFilter(slot))
            continue;
        // A table the file did not hold as sixteen bytes would write amplitudes nobody chose.
        if (const auto fault = set.filterFault(slot)) {
            refuse(amplitudeName(slot, fault->index), fault->text, amplitudeReason(*fault));
            continue;
        }
        // The amplitudes written are the set's new values of the slot, one per coefficient.
        ParameterFile::Amplitudes amplitudes{};
        for (size_t c = 0; c < ParameterFile::kFilterAmplitudes; ++c)
            amplitudes[c] = set.filterNewValue(slot, c);
        plan.filters.emplace_back(slot, amplitudes);
        // Each coefficient becomes a one-byte cell in both sections. Its label is marked as a
        // filter so that namesOf can name a full table by its group alone.
        for (size_t c = 0; c < ParameterFile::kFilterAmplitudes; ++c) {
            for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
                map.setSection(section);
                const SafetyParameter::Id id = map.id(static_cast<int>(slot), static_cast<int>(c));
                // A coefficient is one byte; a cell of any other size is never written.
                if (id.size != 1) {
                    refuse(amplitudeName(slot, c), std::to_string(amplitudes[c]), qtTrId("text_restore_reason_no_cell"));
                    break;
                }
                plan.m_labels[id.address] =
                    Label{filterGroup(slot), amplitudeItem(c), amplitudeName(slot, c), QString::number(amplitudes[c]), true};
                (section == SafetyDataMap::Section::Section0 ? plan.section0 : plan.section1)
                    .emplace_back(id, std::vector<uint8_t>{amplitudes[c]});
            }
        }
    }

    // The record is reset as well, so device settings parsed before the fault do not carry over.
    // The faults and labels stay, so faultText and nameAt still work.
    if (!plan.ok()) {
        // Nothing of a set with a fault may be written.
        plan.section0.clear();
        plan.section1.clear();
        plan.safetyValues.clear();
        plan.filters.clear();
        plan.target = current;
        return plan;
    }
    // The stable sort keeps cells that share an address in the order they were added.
    const auto byAddress = [](const SafetyParameter& a, const SafetyParameter& b) { return a.address() < b.address(); };
    std::stable_sort(plan.section0.begin(), plan.section0.end(), byAddress);
    std::stable_sort(plan.section1.begin(), plan.section1.end(), byAddress);
    return plan;
}

// One line per fault; a fault with an empty value uses the variant that leaves the value out.
QString RestorePlan::faultText() const
{
    QStringList lines;
    for (const Fault& fault : faults)
        lines << (fault.value.isEmpty() ? qtTrId("text_restore_fault_without_value").arg(fault.parameter, fault.reason)
                                        : qtTrId("text_restore_fault").arg(fault.parameter, fault.value, fault.reason));
    return lines.join(QLatin1Char('\n'));
}

QString RestorePlan::nameAt(uint16_t address) const
{
    const auto it = m_labels.find(address);
    // An address without a label is named by its number.
    return it != m_labels.end() ? it->second.name : qtTrId("text_restore_name_safety_address").arg(address);
}

QString RestorePlan::valueAt(uint16_t address) const
{
    const auto it = m_labels.find(address);
    return it != m_labels.end() ? it->second.value : QString();
}

// Example: the 16 amplitude cells of one filter give just that filter's group name, while two of
// them give the group name followed by those two items. Addresses without a label share the empty
// group, so their names are listed without a prefix.
QString RestorePlan::namesOf(const std::vector<SafetyParameter::Id>& ids) const
{
    // Groups in the order of their first parameter, each with its parameters in order.
    std::vector<std::pair<QString, QStringList>> groups;
    std::vector<bool> filterGroup;
    for (const auto& id : ids) {
        const auto it = m_labels.find(id.address);
        const Label label = it != m_labels.end() ? it->second : Label{QString(), nameAt(id.address), QString(), QString(), false};
        auto group = std::find_if(groups.begin(), groups.end(), [&label](const auto& g) { return g.first == label.group; });
        if (group == groups.end()) {
            groups.emplace_back(label.group, QStringList());
            filterGroup.push_back(label.isFilter);
            group = std::prev(groups.end());
        }
        group->second << label.item;
    }
    QStringList parts;
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto& [name, items] = groups[g];
        // Collapsing applies only to filter groups that list exactly kFilterAmplitudes items.
        if (filterGroup[g] && items.size() == ParameterFile::kFilterAmplitudes)
            parts << name;
        else
            parts << (name.isEmpty() ? items.join(QStringLiteral(", ")) : name + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

void RestorePlan::applySafetyValues(SafetyParameters::All& record) const
{
    // Values are read back from their section 1 conversions; a conversion that fails yields 0.
    for (const SafetyValue& value : safetyValues) {
        const SafetyParameter& p = value.parameter;
        const auto u8 = [&p] { return p.to<uint8_t>().value_or(0); };
        const auto u16 = [&p] { return p.to<uint16_t>().value_or(0); };
        const auto u32 = [&p] { return p.to<uint32_t>().value_or(0); };
        const int number = static_cast<int>(value.key.id);
        // Gain-control ids map to every second slot: 916 goes to index 0, 918 to 1, and 952 to 18.
        if (number >= 916 && number <= 954) {
            record.gainControl[static_cast<size_t>((number - 916) / 2)] = u16();
            continue;
        }
        switch (value.key.id) {
        case SafetyParamId::KivoTime:
            record.maxSingleChannelTime = u32();
            continue;
        case SafetyParamId::NonVolatileLockOut:
            record.nonVolatileLockout = u8();
            continue;
        case SafetyParamId::HarmonicTestDisable:
            record.harmonicTestMode = u8();
            continue;
        default:
            break;
        }
        // Range values whose range is missing or not below RangeCount are skipped.
        if (!value.key.range || static_cast<int>(*value.key.range) >= SafetyParameters::RangeCount)
            continue;
        SafetyParameters::RangeSettings& r = record.ranges[static_cast<size_t>(*value.key.range)];
        switch (value.key.id) {
        case SafetyParamId::IntensityThreshold:
            r.thresholds.setIntensityThreshold(u32());
            break;
        case SafetyParamId::FilterUV:
            // The value is counted from one, but the record holds a zero-based index: 3 is stored
            // as 2.
            r.filterIndexUV = static_cast<uint8_t>(u8() - 1);
            break;
        case SafetyParamId::FilterIR:
            r.filterIndexIR = static_cast<uint8_t>(u8() - 1);
            break;
        case SafetyParamId::WeightUV:
            r.uiWeight = u8();
            break;
        case SafetyParamId::FFDT:
            r.ffdt = u16();
            break;
        case SafetyParamId::MaxGainUV:
            r.maxGainUV = u8();
            break;
        case SafetyParamId::MaxGainIR:
            r.maxGainIR = u8();
            break;
        case SafetyParamId::TurnOnTime:
            r.switchOnTime = u16();
            break;
        case SafetyParamId::TurnOnStability:
            r.switchOnStability = u8();
            break;
        case SafetyParamId::IntensityThresholdHysteresis:
            r.thresholds.setIntensityHysteresis(u8());
            break;
        case SafetyParamId::BlockIntensityThreshold:
            r.thresholds.setBlockThreshold(u16());
            break;
        case SafetyParamId::BlockIntensityHysteresis:
            // The two bytes are read as unsigned and then reinterpreted as signed, so 65535
            // becomes -1.
            r.thresholds.setBlockHysteresis(static_cast<int16_t>(u16()));
            break;
        case SafetyParamId::PulseRateStartValue:
            r.pulseRateStartValue = u32();
            break;
        case SafetyParamId::PulseRateEndValue:
            r.pulseRateEndValue = u32();
            break;
        default:
            break;
        }
    }
    // Each filter table is replaced whole; a slot beyond the record's filter table is skipped.
    for (const auto& [slot, amplitudes] : filters)
        if (slot < record.filters.size())
            record.filters[slot] = amplitudes;
}
