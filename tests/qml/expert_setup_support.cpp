/*
 * Reads and writes a SimulatedMonitor's safety parameters by name through a SafetyParts built
 * without storage. Names map to a SafetyParamId and then, per range and section, to an object
 * address. attach() links the parts to the monitor's object server, and the refusal methods set an
 * access rule on the gateway.
 */
#include "expert_setup_support.h"

#include "safety_parts.h"
#include "simulated_monitor.h"

#include "sim/safety_controller.h"
#include "sim/safety_gateway_device.h"
#include "sim/safety_reply_rules.h"
#include "sim/safety_wire.h"

#include <QQmlEngine>

#include <limits>
#include <optional>

namespace {

// Matching is exact and case-sensitive. Any other name yields nullopt.
std::optional<SafetyParamId> parameterOf(const QString& name)
{
    if (name == QLatin1String("ffdt"))
        return SafetyParamId::FFDT;
    if (name == QLatin1String("threshold"))
        return SafetyParamId::IntensityThreshold;
    if (name == QLatin1String("switchOnTime"))
        return SafetyParamId::TurnOnTime;
    if (name == QLatin1String("kivoTime"))
        return SafetyParamId::KivoTime;
    if (name == QLatin1String("harmonicMode"))
        return SafetyParamId::HarmonicTestDisable;
    return std::nullopt;
}

// Yields nullopt for an unknown name, and also whenever safetyAddress yields none for the range or
// section.
std::optional<SafetyParameter::Id> addressOf(const QString& name, int range, SafetyDataMap::Section section)
{
    const auto parameter = parameterOf(name);
    return parameter ? safetyAddress(*parameter, range, section) : std::nullopt;
}

} // namespace

ExpertSetupRig::ExpertSetupRig()
    : m_parts(std::make_unique<SafetyParts>(SafetyParts::Storage::Without))
{
}

ExpertSetupRig::~ExpertSetupRig() = default;

bool ExpertSetupRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    return monitor && m_parts->attachTo(monitor->objectServer());
}

bool ExpertSetupRig::setValue(const QString& name, int range, qint64 value)
{
    // The same value goes into section 0 and section 1. An unknown name returns false before
    // anything is written. If only section 1 lacks an address, section 0 has already been written
    // when false returns.
    for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
        const auto address = addressOf(name, range, section);
        if (!address)
            return false;
        // A negative value wraps on the cast, so -1 is stored as the largest 64-bit value.
        m_parts->poke(*address, static_cast<uint64_t>(value));
    }
    return true;
}

qint64 ExpertSetupRig::value(const QString& name, int range) const
{
    const auto address = addressOf(name, range, SafetyDataMap::Section::Section1);
    // Reads controller 1's copy of section 1. A stored value above the qint64 maximum comes back
    // negative after the cast.
    return address ? static_cast<qint64>(m_parts->peek(1, *address)) : -1;
}

void ExpertSetupRig::refuseWrites(bool refuse)
{
    // The rule covers every 16-bit address from 0 to 65535. Passing false installs a
    // default-constructed rule through the same setter that refuseReads uses.
    m_parts->gateway().setAccessRule(
        refuse ? Sim::SafetyReplyRules::refuseWrites(0, std::numeric_limits<uint16_t>::max(), Sim::SafetyWire::NoPermission)
               : Sim::SafetyController::AccessRule{});
}

void ExpertSetupRig::refuseReads(bool refuse)
{
    m_parts->gateway().setAccessRule(
        refuse ? Sim::SafetyReplyRules::refuseReads(0, std::numeric_limits<uint16_t>::max(), Sim::SafetyWire::NoPermission)
               : Sim::SafetyController::AccessRule{});
}

void registerExpertSetupTestTypes() { qmlRegisterType<ExpertSetupRig>("Kivo.Test", 1, 0, "ExpertSetupRig"); }
