#include "data/parameters/restore_plan.h"

#include "objects/safety_data_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

constexpr int kRestoreOutputStride = 32;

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
    const int number = static_cast<int>(id);
    return id == SafetyParamId::KivoTime || id == SafetyParamId::NonVolatileLockOut ||
           id == SafetyParamId::HarmonicTestDisable || (number >= 916 && number <= 952 && number % 2 == 0);
}

QString restoreKeyText(const ParameterFile::Key& key)
{
    if (const auto* object = std::get_if<uint16_t>(&key))
        return QStringLiteral("object %1").arg(*object);
    if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key))
        return QStringLiteral("safety parameter %1").arg(static_cast<int>(safety->id));
    if (const auto* common = std::get_if<CommonParamId>(&key))
        return QStringLiteral("common safety parameter %1").arg(static_cast<int>(*common));
    return QStringLiteral("an entry without key");
}

// Stores a device-setting text into its field of the record; an error text when the text is
// no value of the field.
QString setDeviceSetting(SafetyParameters::All& target, uint16_t id, std::string_view text)
{
    const auto word = [&](uint16_t& field, uint16_t min, uint16_t max) -> QString {
        const auto value = restoreWordOf(text);
        if (!value || *value < min || *value > max)
            return QStringLiteral("object %1: \"%2\" is not a value from %3 to %4")
                .arg(id)
                .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                .arg(min)
                .arg(max);
        field = *value;
        return {};
    };
    const auto real = [&](float& field) -> QString {
        const auto value = restoreFloatOf(text);
        if (!value)
            return QStringLiteral("object %1: \"%2\" is not a number")
                .arg(id)
                .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        field = *value;
        return {};
    };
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
    case 768:
        return word(target.currentOutputChannel[0], 1, SafetyParameters::VariableOutputCount);
    case 832:
        return word(target.currentOutputChannel[1], 1, SafetyParameters::VariableOutputCount);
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
        return QStringLiteral("object %1 is no device setting").arg(id);
    }
}

} // namespace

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
    plan.target = current;
    const auto fail = [&plan](QString text) {
        plan.section0.clear();
        plan.section1.clear();
        plan.safetyValues.clear();
        plan.filters.clear();
        plan.error = std::move(text);
        return plan;
    };

    SafetyDataMap map;
    for (size_t i = 0; i < set.size(); ++i) {
        const ParameterFile::Key key = set.parameterKey(i);
        const std::string_view text = set.currentValue(i);
        if (std::holds_alternative<CommonParamId>(key))
            continue; // identification of the safety kernel: never written back
        if (const auto* object = std::get_if<uint16_t>(&key)) {
            if (!isDeviceSetting(*object))
                return fail(QStringLiteral("%1 is not restored").arg(restoreKeyText(key)));
            if (QString error = setDeviceSetting(plan.target, *object, text); !error.isEmpty())
                return fail(error);
            continue;
        }
        const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key);
        if (!safety)
            return fail(QStringLiteral("entry %1 has no key").arg(i));
        const bool independent = isSavedIndependentParameter(safety->id);
        if (!independent && !isSavedRangeParameter(safety->id))
            return fail(QStringLiteral("%1 is not restored").arg(restoreKeyText(key)));
        if (!independent) {
            // Each entry names its own range; it never borrows that of the entry before it.
            if (!safety->range || static_cast<int>(*safety->range) >= SafetyParameters::RangeCount)
                return fail(QStringLiteral("%1 has no measuring range A to D").arg(restoreKeyText(key)));
            map.setRange(*safety->range);
        }
        for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
            map.setSection(section);
            SafetyParameter parameter = map.fromString(safety->id, text);
            if (parameter.size() == 0)
                return fail(QStringLiteral("%1: \"%2\" is not a value of the parameter")
                                .arg(restoreKeyText(key))
                                .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
            if (section == SafetyDataMap::Section::Section1)
                plan.safetyValues.push_back({*safety, parameter});
            (section == SafetyDataMap::Section::Section0 ? plan.section0 : plan.section1).push_back(std::move(parameter));
        }
    }

    for (size_t slot = 0; slot < ParameterFile::kFilterSlots; ++slot) {
        if (!set.hasFilter(slot))
            continue;
        ParameterFile::Amplitudes amplitudes{};
        for (size_t c = 0; c < ParameterFile::kFilterAmplitudes; ++c)
            amplitudes[c] = set.filterNewValue(slot, c);
        plan.filters.emplace_back(slot, amplitudes);
        for (size_t c = 0; c < ParameterFile::kFilterAmplitudes; ++c) {
            for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
                map.setSection(section);
                const SafetyParameter::Id id = map.id(static_cast<int>(slot), static_cast<int>(c));
                // A coefficient is one byte; a cell of any other size is never written.
                if (id.size != 1)
                    return fail(QStringLiteral("filter %1 coefficient %2 has no one-byte cell").arg(slot + 1).arg(c + 1));
                SafetyParameter parameter(id, {set.filterNewValue(slot, c)});
                (section == SafetyDataMap::Section::Section0 ? plan.section0 : plan.section1).push_back(std::move(parameter));
            }
        }
    }

    const auto byAddress = [](const SafetyParameter& a, const SafetyParameter& b) { return a.address() < b.address(); };
    std::stable_sort(plan.section0.begin(), plan.section0.end(), byAddress);
    std::stable_sort(plan.section1.begin(), plan.section1.end(), byAddress);
    return plan;
}

void RestorePlan::applySafetyValues(SafetyParameters::All& record) const
{
    for (const SafetyValue& value : safetyValues) {
        const SafetyParameter& p = value.parameter;
        const auto u8 = [&p] { return p.to<uint8_t>().value_or(0); };
        const auto u16 = [&p] { return p.to<uint16_t>().value_or(0); };
        const auto u32 = [&p] { return p.to<uint32_t>().value_or(0); };
        const int number = static_cast<int>(value.key.id);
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
        if (!value.key.range || static_cast<int>(*value.key.range) >= SafetyParameters::RangeCount)
            continue;
        SafetyParameters::RangeSettings& r = record.ranges[static_cast<size_t>(*value.key.range)];
        switch (value.key.id) {
        case SafetyParamId::IntensityThreshold:
            r.thresholds.setIntensityThreshold(u32());
            break;
        case SafetyParamId::FilterUV:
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
    for (const auto& [slot, amplitudes] : filters)
        if (slot < record.filters.size())
            record.filters[slot] = amplitudes;
}
