#include "expert_setup_support.h"

#include "simulated_monitor.h"

#include "objects/safety_data_map.h"
#include "sim/device_settings_objects.h"
#include "sim/safety_checksum_object.h"
#include "sim/safety_controller.h"
#include "sim/safety_gateway_device.h"
#include "sim/safety_reply_rules.h"
#include "sim/safety_wire.h"

#include <QQmlEngine>

#include <limits>
#include <optional>

namespace {

std::optional<SafetyParamId> parameterOf(const QString& name)
{
    if (name == QLatin1String("ffdt"))
        return SafetyParamId::FFDT;
    if (name == QLatin1String("threshold"))
        return SafetyParamId::IntensityThreshold;
    if (name == QLatin1String("kivoTime"))
        return SafetyParamId::KivoTime;
    if (name == QLatin1String("harmonicMode"))
        return SafetyParamId::HarmonicTestDisable;
    return std::nullopt;
}

std::optional<SafetyParameter::Id> addressOf(const QString& name, int range, SafetyDataMap::Section section)
{
    const auto parameter = parameterOf(name);
    if (!parameter || range < 0 || range > 3)
        return std::nullopt;
    SafetyDataMap map;
    map.setRange(static_cast<FlameMonitor::Range>(range));
    map.setSection(section);
    return map.id(*parameter);
}

} // namespace

struct ExpertSetupRig::Parts {
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects = std::make_shared<Sim::DeviceSettingsObjects>();
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults = std::make_shared<Sim::SafetyChecksumObject::Faults>();
    bool attached = false;
};

ExpertSetupRig::ExpertSetupRig()
    : m_parts(std::make_unique<Parts>())
{
}

ExpertSetupRig::~ExpertSetupRig() = default;

bool ExpertSetupRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || m_parts->attached)
        return false;
    Sim::ObjectServer& server = monitor->objectServer();
    m_parts->safety->attachTo(server);
    m_parts->settingsObjects->attachTo(server);
    Sim::SafetyChecksumObject::attachTo(server, m_parts->safety, m_parts->checksumFaults);
    m_parts->attached = true;
    return true;
}

bool ExpertSetupRig::setValue(const QString& name, int range, qint64 value)
{
    for (const auto section : {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1}) {
        const auto address = addressOf(name, range, section);
        if (!address)
            return false;
        for (int controller : {1, 2})
            m_parts->safety->withController(controller, [&](Sim::SafetyController& c) {
                c.memory().pokeValue(address->address, static_cast<uint64_t>(value), address->size);
            });
    }
    return true;
}

qint64 ExpertSetupRig::value(const QString& name, int range) const
{
    const auto address = addressOf(name, range, SafetyDataMap::Section::Section1);
    if (!address)
        return -1;
    uint64_t value = 0;
    m_parts->safety->withController(1, [&](Sim::SafetyController& c) { value = c.memory().peekValue(address->address, address->size); });
    return static_cast<qint64>(value);
}

void ExpertSetupRig::refuseWrites(bool refuse)
{
    m_parts->safety->setAccessRule(
        refuse ? Sim::SafetyReplyRules::refuseWrites(0, std::numeric_limits<uint16_t>::max(), Sim::SafetyWire::NoPermission)
               : Sim::SafetyController::AccessRule{});
}

void ExpertSetupRig::refuseReads(bool refuse)
{
    m_parts->safety->setAccessRule(
        refuse ? Sim::SafetyReplyRules::refuseReads(0, std::numeric_limits<uint16_t>::max(), Sim::SafetyWire::NoPermission)
               : Sim::SafetyController::AccessRule{});
}

void registerExpertSetupTestTypes() { qmlRegisterType<ExpertSetupRig>("Kivo.Test", 1, 0, "ExpertSetupRig"); }
