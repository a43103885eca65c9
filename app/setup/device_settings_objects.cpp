/*
 * Translates the settings record to and from device objects addressed by numeric id.
 * readDeviceSettings reads a fixed id list in one request and copies words and floats into the
 * record. createDeviceSettingsObjects compares an old and an updated record and uses
 * ObjectListBuilder to collect only the objects that must be written, in an order the device
 * accepts. The id of each variable output is derived from the first output's id plus a fixed
 * stride per output.
 */
#include "setup/device_settings_objects.h"

#include "objects/data_map.h"
#include "objects/tavo_service.h"

namespace SetupUtils {

namespace {

using SafetyParameters::All;

constexpr uint16_t ModbusAddressId = 128;
constexpr uint16_t ModbusComSettingsId = 133;
constexpr uint16_t ModbusOnlineTimeoutId = 135;
constexpr uint16_t UsbOnlineTimeoutId = 136;
constexpr uint16_t ModbusTerminationId = 138;
constexpr uint16_t OutputTypeId = 521;
constexpr uint16_t OutputIntegrationTimeId = 522;
constexpr uint16_t OutputRangeMinId = 531;
constexpr uint16_t OutputRangeMaxId = 533;
constexpr uint16_t OutputStride = 32;
constexpr std::array<uint16_t, 2> CurrentOutputChannelIds{768, 832};
constexpr std::array<uint16_t, 2> ErrorCurrentIds{778, 837};
constexpr std::array<uint16_t, 2> FailureInfoIds{780, 839};
constexpr uint16_t CurrentRangeId = 2080;

// For example, outputId(531, 2) is 531 + 32 * 2 = 595, the third output's range start, as listed
// in DeviceSettingsIds; the result wraps modulo 65536.
uint16_t outputId(uint16_t first, size_t output)
{
    return static_cast<uint16_t>(first + OutputStride * output);
}

class ObjectListBuilder {
public:
    explicit ObjectListBuilder(std::shared_ptr<Vexa::DataMap> dataMap) : m_dataMap(std::move(dataMap)) {}

    void appendWordObject(uint16_t id, uint16_t value)
    {
        auto object = Vexa::NetworkObject::Create(id, m_dataMap);
        // A word is written only to a two-byte object, low byte first, so 0x1234 becomes {0x34,
        // 0x12}. An unknown id, another size or a refused setData drops the object without any
        // report.
        if (!object->isValid() || object->size() != 2 ||
            !object->setData({static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)}))
            return;
        m_objects.push_back(std::move(object));
    }

    void appendFloatObject(uint16_t id, float value)
    {
        auto object = Vexa::NetworkObject::Create(id, m_dataMap);
        // The object converts the float itself; a failed conversion leaves the object out.
        if (!object->isValid() || !object->from(value))
            return;
        m_objects.push_back(std::move(object));
    }

    // Only changed values are written, so a record equal to the old one yields no word objects.
    void appendWordIfChanged(uint16_t id, uint16_t old, uint16_t value)
    {
        if (old != value)
            appendWordObject(id, value);
    }

    void appendFloatIfChanged(uint16_t id, float old, float value)
    {
        if (old != value)
            appendFloatObject(id, value);
    }

    // Hands the collected objects over by move; it is called once, when the list is complete.
    std::vector<std::shared_ptr<Vexa::NetworkObject>> take() { return std::move(m_objects); }

private:
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::vector<std::shared_ptr<Vexa::NetworkObject>> m_objects;
};

// Both bounds, always; the end first when the new range lies wholly above the old one, so
// that the start never passes the end on the device.
void appendRange(ObjectListBuilder& list, size_t output, const SafetyParameters::OutputRange& old,
                 const SafetyParameters::OutputRange& updated)
{
    const uint16_t minId = outputId(OutputRangeMinId, output);
    const uint16_t maxId = outputId(OutputRangeMaxId, output);
    // Old 0..100, new 150..300: 150 >= 100 and 300 > 0, so the end 300 goes first and the start
    // never exceeds an end of 100. Moving from 100..200 to 0..50 fails the test, so the start 0 is
    // written before the end 50.
    if (updated.min >= old.max && updated.max > old.min) {
        list.appendFloatObject(maxId, updated.max);
        list.appendFloatObject(minId, updated.min);
    } else {
        list.appendFloatObject(minId, updated.min);
        list.appendFloatObject(maxId, updated.max);
    }
}

} // namespace

Result readDeviceSettings(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap,
                          All& settings)
{
    const Vexa::NetworkObjectList objects(std::vector<uint16_t>(DeviceSettingsIds.begin(), DeviceSettingsIds.end()),
                                          dataMap);
    // Fails before anything is sent when there is no service or the data map does not know one of
    // the ids.
    if (!service || !objects.isValid())
        return Result::failure();
    Result result = service->read(objects);
    if (!result.ok())
        return result;

    // Both lambdas take an id only from DeviceSettingsIds. outputIntegrationTime is not read and
    // keeps the caller's values.
    const auto word = [&](uint16_t id) { return objects.get(id)->to<uint16_t>(); };
    const auto single = [&](uint16_t id) { return objects.get(id)->to<float>(); };
    settings.modbusAddress = word(ModbusAddressId);
    settings.modbusComSettings = word(ModbusComSettingsId);
    settings.modbusTermination = word(ModbusTerminationId);
    settings.modbusOnlineTimeout = word(ModbusOnlineTimeoutId);
    settings.usbOnlineTimeout = word(UsbOnlineTimeoutId);
    for (size_t i = 0; i < SafetyParameters::VariableOutputCount; ++i) {
        settings.outputVariable[i] = word(outputId(OutputTypeId, i));
        settings.outputRange[i].min = single(outputId(OutputRangeMinId, i));
        settings.outputRange[i].max = single(outputId(OutputRangeMaxId, i));
    }
    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
        settings.currentOutputChannel[i] = word(CurrentOutputChannelIds[i]);
    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
        settings.outputErrorCurrent[i] = single(ErrorCurrentIds[i]);
    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
        settings.failureInfoSetup[i] = word(FailureInfoIds[i]);
    settings.currentRange = word(CurrentRangeId);
    // On success the read's own result is returned, not a fresh one.
    return result;
}

std::vector<std::shared_ptr<Vexa::NetworkObject>> createDeviceSettingsObjects(std::shared_ptr<Vexa::DataMap> dataMap,
                                                                              const All& old, const All& updated)
{
    ObjectListBuilder list(std::move(dataMap));
    list.appendWordIfChanged(ModbusAddressId, old.modbusAddress, updated.modbusAddress);
    list.appendWordIfChanged(ModbusComSettingsId, old.modbusComSettings, updated.modbusComSettings);
    list.appendWordIfChanged(ModbusTerminationId, old.modbusTermination, updated.modbusTermination);
    list.appendWordIfChanged(ModbusOnlineTimeoutId, old.modbusOnlineTimeout, updated.modbusOnlineTimeout);
    list.appendWordIfChanged(UsbOnlineTimeoutId, old.usbOnlineTimeout, updated.usbOnlineTimeout);

    for (size_t i = 0; i < SafetyParameters::VariableOutputCount; ++i) {
        const uint16_t typeId = outputId(OutputTypeId, i);
        const uint16_t type = updated.outputVariable[i];
        // Both intensity types always write both range bounds, changed or not; only the type code
        // is compared.
        switch (type) {
        case SafetyParameters::NoOutput:
            list.appendWordIfChanged(typeId, old.outputVariable[i], type);
            break;
        case SafetyParameters::ValuedIntensity:
            appendRange(list, i, old.outputRange[i], updated.outputRange[i]);
            list.appendWordIfChanged(typeId, old.outputVariable[i], type);
            break;
        case SafetyParameters::UnValuedIntensity:
            list.appendWordIfChanged(typeId, old.outputVariable[i], type);
            appendRange(list, i, old.outputRange[i], updated.outputRange[i]);
            break;
        // For an unknown type neither the type code nor the range is written, but the integration
        // time below still is when it changed.
        default:
            break; // a type code this program does not know is never written
        }
        // Runs for every output whatever its type.
        list.appendWordIfChanged(outputId(OutputIntegrationTimeId, i), old.outputIntegrationTime[i],
                                 updated.outputIntegrationTime[i]);
    }

    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
        list.appendWordIfChanged(CurrentOutputChannelIds[i], old.currentOutputChannel[i], updated.currentOutputChannel[i]);
    for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
        list.appendFloatIfChanged(ErrorCurrentIds[i], old.outputErrorCurrent[i], updated.outputErrorCurrent[i]);

    // When switching from 4..20 mA to 0..20 mA, the failure information of each output not already
    // off is forced off. In this branch the updated failureInfoSetup values are never written.
    if (updated.currentRange == SafetyParameters::Range0to20mA) {
        if (old.currentRange == SafetyParameters::Range4to20mA)
            for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
                if (old.failureInfoSetup[i] != SafetyParameters::FailureInfoOff)
                    list.appendWordObject(FailureInfoIds[i], SafetyParameters::FailureInfoOff);
        list.appendWordIfChanged(CurrentRangeId, old.currentRange, updated.currentRange);
    } else {
        // For every other target range, the range is written first and changed failure information
        // only after it.
        list.appendWordIfChanged(CurrentRangeId, old.currentRange, updated.currentRange);
        for (size_t i = 0; i < SafetyParameters::CurrentOutputCount; ++i)
            list.appendWordIfChanged(FailureInfoIds[i], old.failureInfoSetup[i], updated.failureInfoSetup[i]);
    }
    return list.take();
}

} // namespace SetupUtils
