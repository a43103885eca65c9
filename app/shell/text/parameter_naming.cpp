/*
 * Translates device object ids, parameter group values and safety-parameter ids into display names
 * through the program's translation tables. Object ids are resolved by findObject(), which tries a
 * fixed list and then computes the ids of four current-output blocks, so the name and the group of
 * an object come from one lookup. Groups and safety parameters are found by exact match in their
 * own tables. Every miss returns an empty string or no value rather than a placeholder.
 */
#include "shell/text/parameter_naming.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace Parameter {

namespace {

// A named device object; number > 0 is passed to the translation as its plural count.
struct ObjectName {
    // Must be unique within kObjects, since the first match wins.
    uint16_t id;
    const char* name;
    // 0 translates the name without a count; 1 and 2 tell apart the two channel entries that share
    // one translation id.
    int number;
    uint32_t group;
};

// The current outputs use blocks of objects 32 ids apart.
constexpr uint16_t kOutputStride = 32;
// Outputs are numbered 1 to 4 in names, from k = 0 to 3 in findObject().
constexpr int kOutputCount = 4;

// firstId is the id for output 1; output n uses firstId + 32 * (n - 1).
struct OutputObject {
    uint16_t firstId;
    const char* name;
};
// Four kinds times four outputs give 16 computed ids, from 521 up to 533 + 96 = 629.
constexpr OutputObject kOutputObjects[] = {
    {521, QT_TRID_NOOP("param_name_output_type_code")},
    {522, QT_TRID_NOOP("param_name_output_integration_time")},
    {531, QT_TRID_NOOP("param_name_output_signal_range_start")},
    {533, QT_TRID_NOOP("param_name_output_signal_range_end")},
};

constexpr ObjectName kObjects[] = {
    {128, QT_TRID_NOOP("param_name_modbus_address"), 0, Naming::kBusSettings},
    {133, QT_TRID_NOOP("param_name_modbus_com_settings"), 0, Naming::kBusSettings},
    {135, QT_TRID_NOOP("param_name_modbus_timeout"), 0, Naming::kBusSettings},
    {136, QT_TRID_NOOP("param_name_usb_timeout"), 0, Naming::kBusSettings},
    {138, QT_TRID_NOOP("param_name_modbus_termination"), 0, Naming::kBusSettings},
    {768, QT_TRID_NOOP("param_name_current_output_channel"), 1, Naming::kCurrentOutputSettings},
    {778, QT_TRID_NOOP("param_name_error_current"), 1, Naming::kCurrentOutputSettings},
    {780, QT_TRID_NOOP("param_name_error_current_setup"), 1, Naming::kCurrentOutputSettings},
    {832, QT_TRID_NOOP("param_name_current_output_channel"), 2, Naming::kCurrentOutputSettings},
    {837, QT_TRID_NOOP("param_name_error_current"), 2, Naming::kCurrentOutputSettings},
    {839, QT_TRID_NOOP("param_name_error_current_setup"), 2, Naming::kCurrentOutputSettings},
    {2080, QT_TRID_NOOP("param_name_current_range"), 0, Naming::kCurrentOutputSettings},
};

// Fixed ids are checked first, then each output block in turn. Example: 553 is no fixed id; for k
// = 1, 521 + 32 = 553 matches, giving the output type code name with count 2. The computed entry
// is built on the fly with the asked id. Ids in neither list give no value.
std::optional<ObjectName> findObject(uint16_t id)
{
    for (const ObjectName& object : kObjects)
        if (object.id == id)
            return object;
    for (int k = 0; k < kOutputCount; ++k)
        for (const OutputObject& output : kOutputObjects)
            if (output.firstId + kOutputStride * k == id)
                return ObjectName{id, output.name, k + 1, Naming::kCurrentOutputSettings};
    return std::nullopt;
}

struct GroupName {
    uint32_t group;
    const char* name;
};
constexpr GroupName kGroups[] = {
    {1, QT_TRID_NOOP("parameter_group_safety_common")},
    {2, QT_TRID_NOOP("parameter_group_range_independent")},
    {4, QT_TRID_NOOP("parameter_group_range_a")},
    {8, QT_TRID_NOOP("parameter_group_range_b")},
    {16, QT_TRID_NOOP("parameter_group_range_c")},
    {32, QT_TRID_NOOP("parameter_group_range_d")},
    {64, QT_TRID_NOOP("parameter_group_filter_amplitudes")},
    {128, QT_TRID_NOOP("parameter_group_gain_control")},
    {256, QT_TRID_NOOP("parameter_group_bus_settings")},
    {512, QT_TRID_NOOP("parameter_group_current_output_settings")},
    {1024, QT_TRID_NOOP("parameter_group_measurements")},
};

struct SafetyName {
    SafetyParamId id;
    const char* name;
};
constexpr SafetyName kSafetyParameters[] = {
    {SafetyParamId::IntensityThreshold, QT_TRID_NOOP("safety_param_name_threshold")},
    {SafetyParamId::FilterUV, QT_TRID_NOOP("safety_param_name_filter_uv")},
    {SafetyParamId::FilterIR, QT_TRID_NOOP("safety_param_name_filter_ir")},
    {SafetyParamId::WeightUV, QT_TRID_NOOP("safety_param_name_weight_uv")},
    {SafetyParamId::FFDT, QT_TRID_NOOP("safety_param_name_ffdt")},
    {SafetyParamId::MaxGainUV, QT_TRID_NOOP("safety_param_name_max_gain_uv")},
    {SafetyParamId::MaxGainIR, QT_TRID_NOOP("safety_param_name_max_gain_ir")},
    {SafetyParamId::TurnOnTime, QT_TRID_NOOP("safety_param_name_turn_on_time")},
    {SafetyParamId::TurnOnStability, QT_TRID_NOOP("safety_param_name_turn_on_stability")},
    {SafetyParamId::IntensityThresholdHysteresis, QT_TRID_NOOP("safety_param_name_threshold_hysteresis")},
    {SafetyParamId::BlockIntensityThreshold, QT_TRID_NOOP("safety_param_name_block_threshold")},
    {SafetyParamId::BlockIntensityHysteresis, QT_TRID_NOOP("safety_param_name_block_threshold_hysteresis")},
    {SafetyParamId::PulseRateStartValue, QT_TRID_NOOP("safety_param_name_pulse_rate_start")},
    {SafetyParamId::PulseRateEndValue, QT_TRID_NOOP("safety_param_name_pulse_rate_end")},
    {SafetyParamId::ResetSwitchCounter, QT_TRID_NOOP("safety_param_name_reset_switch_counter")},
    {SafetyParamId::KivoTime, QT_TRID_NOOP("safety_param_name_kivo_time")},
    {SafetyParamId::ErrorDisposalConf, QT_TRID_NOOP("safety_param_name_error_disposal_conf")},
    {SafetyParamId::NonVolatileLockOut, QT_TRID_NOOP("safety_param_name_non_volatile_lockout")},
    {SafetyParamId::UpdateEnable, QT_TRID_NOOP("safety_param_name_update_enable")},
    {SafetyParamId::HarmonicTestDisable, QT_TRID_NOOP("safety_param_name_harmonic_test")},
    {SafetyParamId::ForceFailureShutdown, QT_TRID_NOOP("safety_param_name_force_failure_shutdown")},
};

} // namespace

Naming::Naming(QObject* parent)
    : QObject(parent)
{
}

Naming::~Naming() = default;

// Counted names use the plural form of qtTrId with the output or channel number; number 0 uses the
// plain form. An unknown id gives an empty string, not the id.
QString Naming::parameterName(uint16_t objectId) const
{
    const auto object = findObject(objectId);
    if (!object)
        return {};
    return object->number > 0 ? qtTrId(object->name, object->number) : qtTrId(object->name);
}

// Shares findObject() with parameterName(), so a named object always has a group and an unnamed
// one never has one.
std::optional<uint32_t> Naming::parameterGroup(uint16_t objectId) const
{
    const auto object = findObject(objectId);
    if (!object)
        return std::nullopt;
    return object->group;
}

// Matches the group value exactly: the table lists single-bit values 1 to 1024, so a combination
// such as 4 | 8 = 12 finds nothing and gives an empty string.
QString Naming::groupName(uint32_t group) const
{
    const auto it = std::find_if(std::begin(kGroups), std::end(kGroups), [group](const GroupName& g) { return g.group == group; });
    return it == std::end(kGroups) ? QString() : qtTrId(it->name);
}

// Linear search of the safety table; an id it does not list gives an empty string.
QString Naming::safetyParameterName(SafetyParamId id) const
{
    const auto it = std::find_if(std::begin(kSafetyParameters), std::end(kSafetyParameters),
                                 [id](const SafetyName& s) { return s.id == id; });
    return it == std::end(kSafetyParameters) ? QString() : qtTrId(it->name);
}

} // namespace Parameter
