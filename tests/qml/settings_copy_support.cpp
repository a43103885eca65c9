#include "settings_copy_support.h"

#include "simulated_monitor.h"

#include "shell/startup/standard_path.h"

#include "objects/safety_data_map.h"
#include "sim/autolearn_storage.h"
#include "sim/device_settings_objects.h"
#include "sim/safety_checksum_object.h"
#include "sim/safety_controller.h"
#include "sim/safety_gateway_device.h"
#include "sim/secure_session_rig.h"

#include <QDir>
#include <QProcess>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {

std::optional<SafetyParameter::Id> thresholdAddress(int range)
{
    if (range < 0 || range > 3)
        return std::nullopt;
    SafetyDataMap map;
    map.setRange(static_cast<FlameMonitor::Range>(range));
    map.setSection(SafetyDataMap::Section::Section1);
    return map.id(SafetyParamId::IntensityThreshold);
}

} // namespace

struct SettingsCopyRig::Parts {
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects = std::make_shared<Sim::DeviceSettingsObjects>();
    std::shared_ptr<Sim::SafetyChecksumObject::Faults> checksumFaults = std::make_shared<Sim::SafetyChecksumObject::Faults>();
    std::shared_ptr<Sim::AutoLearnStorage> storage = std::make_shared<Sim::AutoLearnStorage>();
    bool attached = false;
};

SettingsCopyRig::SettingsCopyRig()
    : m_parts(std::make_unique<Parts>())
{
}

SettingsCopyRig::~SettingsCopyRig() = default;

bool SettingsCopyRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    if (!monitor || m_parts->attached)
        return false;
    Sim::ObjectServer& server = monitor->objectServer();
    m_parts->safety->attachTo(server);
    m_parts->settingsObjects->attachTo(server);
    Sim::SafetyChecksumObject::attachTo(server, m_parts->safety, m_parts->checksumFaults);
    m_parts->storage->attachTo(server);
    m_parts->attached = true;
    return true;
}

bool SettingsCopyRig::setThreshold(int range, quint32 value)
{
    const auto address = thresholdAddress(range);
    if (!address)
        return false;
    for (int controller : {1, 2})
        m_parts->safety->withController(controller, [&](Sim::SafetyController& c) {
            c.memory().pokeValue(address->address, value, address->size);
        });
    return true;
}

qint64 SettingsCopyRig::threshold(int range) const
{
    const auto address = thresholdAddress(range);
    if (!address)
        return -1;
    uint64_t value = 0;
    m_parts->safety->withController(1, [&](Sim::SafetyController& c) { value = c.memory().peekValue(address->address, address->size); });
    return static_cast<qint64>(value);
}

void SettingsCopyRig::setChecksumMismatch(bool mismatch) { m_parts->checksumFaults->mismatch = mismatch; }

QStringList SettingsCopyRig::parameterFiles() const
{
    const QDir folder(QString::fromStdString(std::string(StandardPath::parameterDataPath())));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("par_*.json")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

QVariantMap SettingsCopyRig::run(const QString& program, const QStringList& arguments) const
{
    const QString path = QStandardPaths::findExecutable(program);
    QProcess process;
    if (!path.isEmpty())
        process.start(path, arguments);
    if (path.isEmpty() || !process.waitForStarted(30000))
        return {{QStringLiteral("exitCode"), -1}, {QStringLiteral("output"), QString()}};
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {{QStringLiteral("exitCode"), process.exitCode()},
            {QStringLiteral("output"), QString::fromUtf8(process.readAllStandardOutput()).trimmed()}};
}

void registerSettingsCopyTestTypes() { qmlRegisterType<SettingsCopyRig>("Kivo.Test", 1, 0, "SettingsCopyRig"); }
