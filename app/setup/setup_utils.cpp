#include "setup/setup_utils.h"

#include "link/data_stream.h"
#include "objects/safety_checksum.h"
#include "objects/safety_master.h"
#include "objects/tavo_service.h"

#include <QDebug>

#include <algorithm>
#include <iostream>
#include <type_traits>

namespace SetupUtils {

namespace {

using SafetyParameters::All;
using SafetyParameters::RangeSettings;

// Safety exception codes of the device.
constexpr int SafetyIllegalValue = 0;
constexpr int SafetyIllegalAddress = 1;
constexpr int SafetyNoPermission = 2;
// Object-access exception codes.
constexpr int32_t TavoIllegalValue = 4;
constexpr int32_t TavoAccessDenied = 11;

constexpr uint16_t FirstGainControl = 916;
constexpr uint16_t GainControlStep = 2;

// A value of exactly sizeof(T) bytes, little-endian; nothing for any other width.
template <typename T>
std::optional<T> decode(const SafetyParameter& parameter)
{
    if (parameter.data().size() != sizeof(T))
        return std::nullopt;
    T value{};
    DataStream stream(parameter.data());
    stream >> value;
    if (!stream.isReadOk())
        return std::nullopt;
    return value;
}

// A parameter holding value little-endian. A parameter whose width does not match the value
// is left out: a write must never carry zeros in place of the value.
template <typename T>
void append(std::vector<SafetyParameter>& list, SafetyParameter::Id id, T value)
{
    static_assert(std::is_integral_v<T>);
    std::vector<uint8_t> bytes(id.size, 0);
    DataStream stream(bytes);
    stream << value;
    if (id.size != sizeof(T) || !stream.isWriteOk()) {
        qDebug() << "SetupUtils::changedSafetyParameters(): parameter" << id.address << "has" << id.size
                 << "bytes instead of" << sizeof(T) << "- left out";
        return;
    }
    list.emplace_back(id, std::move(bytes));
}

SafetyDataMap sectionOneMap(FlameMonitor::Range range = FlameMonitor::Range::A)
{
    SafetyDataMap map;
    map.setSection(SafetyDataMap::Section::Section1);
    map.setRange(range);
    return map;
}

Result decodeFailure()
{
    return Result::failure();
}

Result readList(SafetyMaster* master, std::vector<SafetyParameter>& list)
{
    if (master == nullptr)
        return Result::failure();
    return master->readWithRetry(SafetyAttempts, list);
}

constexpr SafetyParamId kRangeIds[] = {
    SafetyParamId::IntensityThreshold,
    SafetyParamId::FilterUV,
    SafetyParamId::FilterIR,
    SafetyParamId::WeightUV,
    SafetyParamId::FFDT,
    SafetyParamId::MaxGainUV,
    SafetyParamId::MaxGainIR,
    SafetyParamId::TurnOnTime,
    SafetyParamId::TurnOnStability,
    SafetyParamId::IntensityThresholdHysteresis,
    SafetyParamId::BlockIntensityThreshold,
    SafetyParamId::BlockIntensityHysteresis,
    SafetyParamId::PulseRateStartValue,
    SafetyParamId::PulseRateEndValue,
};

// Index of each parameter in kRangeIds.
enum RangeIndex : size_t {
    IThreshold,
    IFilterUV,
    IFilterIR,
    IWeightUV,
    IFFDT,
    IMaxGainUV,
    IMaxGainIR,
    ITurnOnTime,
    ITurnOnStability,
    IHysteresis,
    IBlockThreshold,
    IBlockHysteresis,
    IPulseStart,
    IPulseEnd,
    IRangeCount,
};
static_assert(std::size(kRangeIds) == IRangeCount);

} // namespace

std::vector<SafetyParameter> rangeSettingsParameters(FlameMonitor::Range range)
{
    const SafetyDataMap map = sectionOneMap(range);
    std::vector<SafetyParameter> list;
    for (const auto id : kRangeIds)
        list.emplace_back(map.id(id));
    return list;
}

Result storeRangeSettings(const std::vector<SafetyParameter>& p, RangeSettings& settings)
{
    if (p.size() != IRangeCount)
        return decodeFailure();
    // Stored in this order, so that a failure part-way keeps the values before it.
    const auto filterUV = decode<uint8_t>(p[IFilterUV]);
    if (!filterUV)
        return decodeFailure();
    settings.filterIndexUV = static_cast<uint8_t>(*filterUV - 1);
    const auto filterIR = decode<uint8_t>(p[IFilterIR]);
    if (!filterIR)
        return decodeFailure();
    settings.filterIndexIR = static_cast<uint8_t>(*filterIR - 1);
    const auto weight = decode<uint8_t>(p[IWeightUV]);
    if (!weight)
        return decodeFailure();
    settings.uiWeight = *weight;
    const auto ffdt = decode<uint16_t>(p[IFFDT]);
    if (!ffdt)
        return decodeFailure();
    settings.ffdt = *ffdt;
    const auto maxGainUV = decode<uint8_t>(p[IMaxGainUV]);
    if (!maxGainUV)
        return decodeFailure();
    settings.maxGainUV = *maxGainUV;
    const auto maxGainIR = decode<uint8_t>(p[IMaxGainIR]);
    if (!maxGainIR)
        return decodeFailure();
    settings.maxGainIR = *maxGainIR;
    const auto onTime = decode<uint16_t>(p[ITurnOnTime]);
    if (!onTime)
        return decodeFailure();
    settings.switchOnTime = *onTime;
    const auto stability = decode<uint8_t>(p[ITurnOnStability]);
    if (!stability)
        return decodeFailure();
    settings.switchOnStability = *stability;
    const auto threshold = decode<uint32_t>(p[IThreshold]);
    if (!threshold)
        return decodeFailure();
    settings.thresholds.setIntensityThreshold(*threshold);
    const auto hysteresis = decode<uint8_t>(p[IHysteresis]);
    if (!hysteresis)
        return decodeFailure();
    settings.thresholds.setIntensityHysteresis(*hysteresis);
    const auto block = decode<uint16_t>(p[IBlockThreshold]);
    if (!block)
        return decodeFailure();
    settings.thresholds.setBlockThreshold(*block);
    const auto blockHysteresis = decode<int16_t>(p[IBlockHysteresis]);
    if (!blockHysteresis)
        return decodeFailure();
    settings.thresholds.setBlockHysteresis(*blockHysteresis);
    const auto pulseStart = decode<uint32_t>(p[IPulseStart]);
    if (!pulseStart)
        return decodeFailure();
    settings.pulseRateStartValue = *pulseStart;
    const auto pulseEnd = decode<uint32_t>(p[IPulseEnd]);
    if (!pulseEnd)
        return decodeFailure();
    settings.pulseRateEndValue = *pulseEnd;
    return Result::success();
}

Result readRangeSettings(SafetyMaster* master, FlameMonitor::Range range, RangeSettings& settings)
{
    auto list = rangeSettingsParameters(range);
    Result result = readList(master, list);
    if (!result.ok())
        return result;
    return storeRangeSettings(list, settings);
}

Result readRangeIndependentSettings(SafetyMaster* master, All& settings)
{
    const SafetyDataMap map = sectionOneMap();
    std::vector<SafetyParameter> list{
        SafetyParameter(map.id(SafetyParamId::KivoTime)),
        SafetyParameter(map.id(SafetyParamId::ErrorDisposalConf)),
        SafetyParameter(map.id(SafetyParamId::NonVolatileLockOut)),
        SafetyParameter(map.id(SafetyParamId::UpdateEnable)),
        SafetyParameter(map.id(SafetyParamId::HarmonicTestDisable)),
    };
    Result result = readList(master, list);
    if (!result.ok())
        return result;
    const auto singleChannelTime = decode<uint32_t>(list[0]);
    if (!singleChannelTime)
        return decodeFailure();
    settings.maxSingleChannelTime = *singleChannelTime;
    uint8_t* const bytes[] = {&settings.errorDisposalConf, &settings.nonVolatileLockout, &settings.updateEnable,
                              &settings.harmonicTestMode};
    for (size_t i = 0; i < std::size(bytes); ++i) {
        const auto value = decode<uint8_t>(list[i + 1]);
        if (!value)
            return decodeFailure();
        *bytes[i] = *value;
    }
    return Result::success();
}

Result readGainControl(SafetyMaster* master, All& settings)
{
    const SafetyDataMap map = sectionOneMap();
    std::vector<SafetyParameter> list;
    for (int i = 0; i < SafetyParameters::GainControlCount; ++i)
        list.emplace_back(map.id(static_cast<SafetyParamId>(FirstGainControl + GainControlStep * i)));
    Result result = readList(master, list);
    if (!result.ok())
        return result;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto value = decode<uint16_t>(list[i]);
        if (!value)
            return decodeFailure();
        settings.gainControl[i] = *value;
    }
    return Result::success();
}

Result readIdentification(SafetyMaster* master, All& settings)
{
    // In address order, so that the five values travel as one block.
    const SafetyDataMap map = sectionOneMap();
    std::vector<SafetyParameter> list{
        SafetyParameter(map.id(CommonParamId::SafetyTag)),
        SafetyParameter(map.id(CommonParamId::DataRevision)),
        SafetyParameter(map.id(CommonParamId::ProtocolRevision)),
        SafetyParameter(map.id(CommonParamId::DeviceId)),
        SafetyParameter(map.id(CommonParamId::FirmwareVersion)),
    };
    Result result = readList(master, list);
    if (!result.ok())
        return result;
    const auto tag = decode<uint32_t>(list[0]);
    if (!tag)
        return decodeFailure();
    settings.safetyTag = *tag;
    const auto dataRevision = decode<uint16_t>(list[1]);
    if (!dataRevision)
        return decodeFailure();
    settings.dataRevision = *dataRevision;
    const auto protocolRevision = decode<uint16_t>(list[2]);
    if (!protocolRevision)
        return decodeFailure();
    settings.protocolRevision = *protocolRevision;
    const auto deviceId = decode<uint64_t>(list[3]);
    if (!deviceId)
        return decodeFailure();
    settings.deviceId = *deviceId;
    const auto firmware = decode<uint32_t>(list[4]);
    if (!firmware)
        return decodeFailure();
    settings.firmwareVersion = *firmware;
    return Result::success();
}

Result readFilterData(SafetyMaster* master, int filter, FilterCoefficients& out)
{
    if (filter < 0 || filter >= SafetyParameters::FilterCount)
        return Result::failure();
    const SafetyDataMap map = sectionOneMap();
    std::vector<SafetyParameter> list;
    for (int k = 0; k < SafetyParameters::FilterCoefficientCount; ++k)
        list.emplace_back(map.id(filter, k));
    Result result = readList(master, list);
    if (!result.ok()) {
        std::cout << "SetupUtils::readFilterData: read failure" << std::endl;
        return result;
    }
    FilterCoefficients values{};
    for (size_t k = 0; k < list.size(); ++k) {
        const auto value = decode<uint8_t>(list[k]);
        if (!value) {
            std::cout << "SetupUtils::readFilterData: data failure" << std::endl;
            return Result::failure();
        }
        values[k] = *value;
    }
    out = values;
    return Result::success();
}

Result readAllSafety(SafetyMaster* master, All& settings, bool onlyMissing, std::function<void(float)> progress)
{
    if (master == nullptr)
        return Result::failure();
    if (!progress)
        progress = [](float) {};
    float base = 0.0f;
    float span = 0.0f;
    master->onProgress([&](float fraction) { progress(base + span * fraction); });
    // The safety exceptions of the part being read.
    std::vector<int> exceptions;
    master->onException([&](int code) { exceptions.push_back(code); });

    const auto wanted = [&](uint32_t bit) { return !onlyMissing || (settings.loadedParts & bit) == 0; };
    const auto finish = [&](Result result) {
        master->onProgress([](float) {});
        master->onException([](int) {});
        return result;
    };

    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        const uint32_t bit = SafetyParameters::rangePart(r);
        base = 8.0f * static_cast<float>(r);
        span = 8.0f;
        if (!wanted(bit))
            continue;
        exceptions.clear();
        Result result = readRangeSettings(master, static_cast<FlameMonitor::Range>(r), settings.ranges[static_cast<size_t>(r)]);
        if (result.ok()) {
            settings.loadedParts |= bit;
            continue;
        }
        // A device with two ranges has no addresses for C and D; its refusal is an answer,
        // not a failure of the read.
        const bool refused = !exceptions.empty() && std::all_of(exceptions.begin(), exceptions.end(), [](int code) {
            return code == SafetyIllegalAddress;
        });
        if (r >= 2 && refused) {
            qDebug() << "SetupUtils::readAllSafety(): the device has no range" << r << "- left out";
            continue;
        }
        return finish(result);
    }

    base = 32.0f;
    span = 8.0f;
    if (wanted(SafetyParameters::RangeIndependent)) {
        Result result = readRangeIndependentSettings(master, settings);
        if (!result.ok())
            return finish(result);
        settings.loadedParts |= SafetyParameters::RangeIndependent;
    }

    if (wanted(SafetyParameters::Filters)) {
        for (int f = 0; f < SafetyParameters::FilterCount; ++f) {
            base = 40.0f + 4.0f * static_cast<float>(f);
            span = 4.0f;
            FilterCoefficients coefficients{};
            Result result = readFilterData(master, f, coefficients);
            if (!result.ok())
                return finish(result);
            settings.filters[static_cast<size_t>(f)] = coefficients;
        }
        settings.loadedParts |= SafetyParameters::Filters;
    }

    base = 80.0f;
    span = 10.0f;
    if (wanted(SafetyParameters::GainControl)) {
        Result result = readGainControl(master, settings);
        if (!result.ok())
            return finish(result);
        settings.loadedParts |= SafetyParameters::GainControl;
    }

    base = 90.0f;
    span = 10.0f;
    if (wanted(SafetyParameters::Identification)) {
        Result result = readIdentification(master, settings);
        if (!result.ok())
            return finish(result);
        settings.loadedParts |= SafetyParameters::Identification;
    }
    return finish(Result::success());
}

std::vector<SafetyParameter> changedSafetyParameters(SafetyDataMap::Section section, const All& old, const All& updated)
{
    SafetyDataMap map;
    map.setSection(section);
    std::vector<SafetyParameter> list;
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        map.setRange(static_cast<FlameMonitor::Range>(r));
        const RangeSettings& a = old.ranges[static_cast<size_t>(r)];
        const RangeSettings& b = updated.ranges[static_cast<size_t>(r)];
        if (a.ffdt != b.ffdt)
            append<uint16_t>(list, map.id(SafetyParamId::FFDT), b.ffdt);
        if (a.filterIndexUV != b.filterIndexUV)
            append<uint8_t>(list, map.id(SafetyParamId::FilterUV), static_cast<uint8_t>(b.filterIndexUV + 1));
        if (a.filterIndexIR != b.filterIndexIR)
            append<uint8_t>(list, map.id(SafetyParamId::FilterIR), static_cast<uint8_t>(b.filterIndexIR + 1));
        if (a.uiWeight != b.uiWeight)
            append<uint8_t>(list, map.id(SafetyParamId::WeightUV), b.uiWeight);
        const IntensityThresholds& ta = a.thresholds;
        const IntensityThresholds& tb = b.thresholds;
        if (ta.intensityThreshold() != tb.intensityThreshold())
            append<uint32_t>(list, map.id(SafetyParamId::IntensityThreshold), tb.intensityThreshold());
        if (ta.intensityHysteresis() != tb.intensityHysteresis())
            append<uint8_t>(list, map.id(SafetyParamId::IntensityThresholdHysteresis), tb.intensityHysteresis());
        if (ta.blockThreshold() != tb.blockThreshold())
            append<uint16_t>(list, map.id(SafetyParamId::BlockIntensityThreshold), tb.blockThreshold());
        if (ta.blockHysteresis() != tb.blockHysteresis())
            append<uint16_t>(list, map.id(SafetyParamId::BlockIntensityHysteresis), tb.blockHysteresis());
        if (a.switchOnTime != b.switchOnTime)
            append<uint16_t>(list, map.id(SafetyParamId::TurnOnTime), b.switchOnTime);
        if (a.switchOnStability != b.switchOnStability)
            append<uint8_t>(list, map.id(SafetyParamId::TurnOnStability), b.switchOnStability);
    }
    if (old.errorDisposalConf != updated.errorDisposalConf)
        append<uint8_t>(list, map.id(SafetyParamId::ErrorDisposalConf), updated.errorDisposalConf);
    if (old.maxSingleChannelTime != updated.maxSingleChannelTime)
        append<uint32_t>(list, map.id(SafetyParamId::KivoTime), updated.maxSingleChannelTime);
    if (old.harmonicTestMode != updated.harmonicTestMode)
        append<uint8_t>(list, map.id(SafetyParamId::HarmonicTestDisable), updated.harmonicTestMode);
    if (old.nonVolatileLockout != updated.nonVolatileLockout)
        append<uint8_t>(list, map.id(SafetyParamId::NonVolatileLockOut), updated.nonVolatileLockout);
    return list;
}

namespace {

template <typename T>
void copyIfChanged(const T& base, const T& changed, T& target)
{
    if (base != changed)
        target = changed;
}

} // namespace

void copyChangedSettings(const All& base, const All& changed, All& target)
{
    for (size_t r = 0; r < SafetyParameters::RangeCount; ++r) {
        const RangeSettings& b = base.ranges[r];
        const RangeSettings& c = changed.ranges[r];
        RangeSettings& t = target.ranges[r];
        copyIfChanged(b.ffdt, c.ffdt, t.ffdt);
        copyIfChanged(b.filterIndexUV, c.filterIndexUV, t.filterIndexUV);
        copyIfChanged(b.filterIndexIR, c.filterIndexIR, t.filterIndexIR);
        copyIfChanged(b.uiWeight, c.uiWeight, t.uiWeight);
        if (b.thresholds.intensityThreshold() != c.thresholds.intensityThreshold())
            t.thresholds.setIntensityThreshold(c.thresholds.intensityThreshold());
        if (b.thresholds.intensityHysteresis() != c.thresholds.intensityHysteresis())
            t.thresholds.setIntensityHysteresis(c.thresholds.intensityHysteresis());
        if (b.thresholds.blockThreshold() != c.thresholds.blockThreshold())
            t.thresholds.setBlockThreshold(c.thresholds.blockThreshold());
        if (b.thresholds.blockHysteresis() != c.thresholds.blockHysteresis())
            t.thresholds.setBlockHysteresis(static_cast<int16_t>(c.thresholds.blockHysteresis()));
        copyIfChanged(b.switchOnTime, c.switchOnTime, t.switchOnTime);
        copyIfChanged(b.switchOnStability, c.switchOnStability, t.switchOnStability);
    }
    copyIfChanged(base.errorDisposalConf, changed.errorDisposalConf, target.errorDisposalConf);
    copyIfChanged(base.maxSingleChannelTime, changed.maxSingleChannelTime, target.maxSingleChannelTime);
    copyIfChanged(base.nonVolatileLockout, changed.nonVolatileLockout, target.nonVolatileLockout);

    copyIfChanged(base.modbusAddress, changed.modbusAddress, target.modbusAddress);
    copyIfChanged(base.modbusComSettings, changed.modbusComSettings, target.modbusComSettings);
    copyIfChanged(base.modbusTermination, changed.modbusTermination, target.modbusTermination);
    copyIfChanged(base.modbusOnlineTimeout, changed.modbusOnlineTimeout, target.modbusOnlineTimeout);
    copyIfChanged(base.usbOnlineTimeout, changed.usbOnlineTimeout, target.usbOnlineTimeout);
    for (size_t i = 0; i < SafetyParameters::VariableOutputCount; ++i) {
        copyIfChanged(base.outputVariable[i], changed.outputVariable[i], target.outputVariable[i]);
        copyIfChanged(base.outputIntegrationTime[i], changed.outputIntegrationTime[i], target.outputIntegrationTime[i]);
        copyIfChanged(base.outputRange[i].min, changed.outputRange[i].min, target.outputRange[i].min);
        copyIfChanged(base.outputRange[i].max, changed.outputRange[i].max, target.outputRange[i].max);
    }
    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i) {
        copyIfChanged(base.currentOutputChannel[i], changed.currentOutputChannel[i], target.currentOutputChannel[i]);
        copyIfChanged(base.outputErrorCurrent[i], changed.outputErrorCurrent[i], target.outputErrorCurrent[i]);
        copyIfChanged(base.failureInfoSetup[i], changed.failureInfoSetup[i], target.failureInfoSetup[i]);
    }
    copyIfChanged(base.currentRange, changed.currentRange, target.currentRange);
}

void setDefaultSettings(All& settings, uint64_t deviceTypeCode)
{
    const FlameMonitor::DeviceType type(deviceTypeCode);
    const bool uv = type.hasUVChannel();

    settings.maxSingleChannelTime = 82200;
    settings.harmonicTestMode = 3;
    settings.nonVolatileLockout = 0;
    for (auto& range : settings.ranges) {
        range.ffdt = 100;
        range.filterIndexIR = 6;
        range.filterIndexUV = 6;
        range.uiWeight = uv ? 100 : 0;
        range.thresholds.setIntensityThreshold(uv ? 100 : 15000);
        range.thresholds.setIntensityHysteresis(10);
        range.thresholds.setBlockThreshold(110);
        range.thresholds.setBlockHysteresis(0);
        range.maxGainUV = 6;
        range.maxGainIR = 6;
        range.switchOnTime = 80;
        range.switchOnStability = 75;
    }

    settings.modbusAddress = 31;
    settings.modbusComSettings = 1;
    settings.modbusTermination = 1;
    settings.modbusOnlineTimeout = 15;
    settings.usbOnlineTimeout = 60;

    settings.outputVariable = {SafetyParameters::ValuedIntensity, SafetyParameters::UnValuedIntensity,
                               SafetyParameters::NoOutput, SafetyParameters::NoOutput};
    if (type.functionClass() == FlameMonitor::FunctionClass::Class5)
        settings.outputVariable[1] = SafetyParameters::NoOutput;
    settings.outputIntegrationTime = {30, 30, 30, 30};
    for (auto& range : settings.outputRange)
        range = SafetyParameters::OutputRange{};
    switch (type.sensorType()) {
    case FlameMonitor::SensorType::TA:
    case FlameMonitor::SensorType::TB:
        settings.outputRange[1].max = 2500.0f;
        break;
    case FlameMonitor::SensorType::TC:
    case FlameMonitor::SensorType::TD:
    case FlameMonitor::SensorType::TG:
        settings.outputRange[1].max = 500000.0f;
        break;
    case FlameMonitor::SensorType::TE:
    case FlameMonitor::SensorType::TF:
        settings.outputRange[1].max = 1000000.0f;
        break;
    case FlameMonitor::SensorType::Unknown:
        break;
    }

    settings.currentOutputChannel = {1, 2};
    settings.outputErrorCurrent = {2.0f, 2.0f};
    settings.failureInfoSetup = {SafetyParameters::FailureInfoOff, SafetyParameters::FailureInfoOff};
    settings.currentRange = SafetyParameters::Range4to20mA;
}

std::optional<std::vector<uint8_t>> safetyParameterImage(const All& settings)
{
    std::vector<uint8_t> image(ChecksumImageSize, 0);
    DataStream stream(image);
    bool ok = true;
    const auto put = [&](auto value) {
        stream << value;
        ok = ok && stream.isWriteOk();
    };
    for (const RangeSettings& range : settings.ranges) {
        put(static_cast<uint8_t>(range.filterIndexUV + 1));
        put(static_cast<uint8_t>(range.filterIndexIR + 1));
        put(range.uiWeight);
        put(range.maxGainUV);
        put(range.maxGainIR);
        put(range.ffdt);
        put(range.switchOnTime);
        put(range.switchOnStability);
        put(range.thresholds.intensityThreshold());
        put(range.thresholds.intensityHysteresis());
        put(range.thresholds.blockThreshold());
        put(static_cast<int16_t>(range.thresholds.blockHysteresis()));
        put(range.pulseRateStartValue);
        put(range.pulseRateEndValue);
    }
    put(settings.maxSingleChannelTime);
    put(settings.errorDisposalConf);
    put(settings.nonVolatileLockout);
    put(settings.updateEnable);
    put(settings.harmonicTestMode);
    for (const auto& filter : settings.filters)
        for (const uint8_t coefficient : filter)
            put(coefficient);
    for (const uint16_t value : settings.gainControl)
        put(value);
    put(settings.safetyTag);
    put(settings.deviceId);
    if (!ok || stream.writeOffset() != ChecksumImageSize)
        return std::nullopt;
    return image;
}

uint32_t safetyParameterChecksum(const All& settings)
{
    const auto image = safetyParameterImage(settings);
    if (!image)
        return 0;
    return SafetyChecksum::crc32(*image);
}

namespace {

// The checksum over the image with the ranges the device does not have as zero bytes.
uint32_t checksumWithRanges(const All& settings, const std::function<bool(int range)>& present)
{
    auto image = safetyParameterImage(settings);
    if (!image)
        return 0;
    constexpr size_t rangeBytes = 27;
    for (int r = 0; r < SafetyParameters::RangeCount; ++r) {
        if (!present(r))
            std::fill_n(image->begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * rangeBytes), rangeBytes,
                        uint8_t{0});
    }
    return SafetyChecksum::crc32(*image);
}

} // namespace

uint32_t safetyParameterChecksum(const All& settings, uint64_t deviceTypeCode)
{
    const auto available = FlameMonitor::DeviceType(deviceTypeCode).availableRanges();
    return checksumWithRanges(settings, [&available](int r) {
        return std::find(available.begin(), available.end(), static_cast<FlameMonitor::Range>(r)) != available.end();
    });
}

uint32_t safetyParameterChecksumAsRead(const All& settings)
{
    return checksumWithRanges(settings,
                              [&settings](int r) { return (settings.loadedParts & SafetyParameters::rangePart(r)) != 0; });
}

QString checksumText(std::optional<uint32_t> checksum)
{
    if (!checksum)
        return QStringLiteral("?\?-?\?-?\?-?\?"); // "?\?" keeps "??-" from reading as a trigraph
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.isEmpty())
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg((*checksum >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

bool waitForConnection(const std::shared_ptr<SafetyMaster>& master,
                       const std::function<void(std::chrono::milliseconds)>& sleep, ConnectionWait wait,
                       const char* caller)
{
    using State = Vexa::TavoService::ConnectionState;
    const auto service = master ? master->tavoService() : nullptr;
    if (!service)
        return false;
    std::chrono::milliseconds waited{0};
    for (;;) {
        const State state = service->state();
        if (state == State::Connected)
            return true;
        if (state == State::NotRunning)
            return false;
        if (state == State::SessionLost) {
            qDebug() << caller << "the session is lost; waiting cannot bring it back";
            return false;
        }
        if (waited >= wait.limit) {
            qDebug() << caller << "no connection after" << waited.count() << "ms";
            return false;
        }
        sleep(wait.poll);
        waited += wait.poll;
    }
}

void clearSafetyMasterCallbacks(const std::shared_ptr<SafetyMaster>& master)
{
    if (!master)
        return;
    master->onProgress([](float) {});
    master->onException([](int) {});
}

std::optional<TransferResult> toTransferResult(Result result, const Vexa::TavoClient::Error& error, int safetyErrorCode)
{
    if (result.ok())
        return TransferResult::Success;
    if (error.tavoCode == TavoIllegalValue)
        return TransferResult::WriteIllegalValue;
    if (error.tavoCode == TavoAccessDenied)
        return TransferResult::WriteAccessDenied;
    if (safetyErrorCode == SafetyIllegalValue)
        return TransferResult::WriteIllegalValue;
    if (safetyErrorCode == SafetyNoPermission)
        return TransferResult::WriteAccessDenied;
    return std::nullopt;
}

TransferResult transferResultOf(Result result, const Vexa::TavoClient::Error& error, int safetyErrorCode)
{
    return toTransferResult(std::move(result), error, safetyErrorCode).value_or(TransferResult::GenericError);
}

} // namespace SetupUtils
