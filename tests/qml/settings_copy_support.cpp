/*
 * Gives QML tests a handle on the safety parameters of a simulated monitor. The rig owns a
 * SafetyParts built with storage, and attach binds it to a monitor's object server. After that,
 * the threshold calls write and read a range's intensity threshold through an address looked up in
 * Section1. The rig also lists the stored parameter files and runs outside programs found on PATH,
 * returning their exit code and trimmed output as a map for QML.
 */
#include "settings_copy_support.h"

#include "safety_parts.h"
#include "simulated_monitor.h"

#include "shell/startup/standard_path.h"

#include <QDir>
#include <QProcess>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {

// Empty when safetyAddress has no address for this range; setThreshold then returns false and
// threshold returns -1.
std::optional<SafetyParameter::Id> thresholdAddress(int range)
{
    return safetyAddress(SafetyParamId::IntensityThreshold, range, SafetyDataMap::Section::Section1);
}

} // namespace

SettingsCopyRig::SettingsCopyRig()
    : m_parts(std::make_unique<SafetyParts>(SafetyParts::Storage::With))
{
}

SettingsCopyRig::~SettingsCopyRig() = default;

bool SettingsCopyRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    return monitor && m_parts->attachTo(monitor->objectServer());
}

bool SettingsCopyRig::setThreshold(int range, quint32 value)
{
    const auto address = thresholdAddress(range);
    if (!address)
        return false;
    // Unlike peek below, poke takes no controller number.
    m_parts->poke(*address, value);
    return true;
}

qint64 SettingsCopyRig::threshold(int range) const
{
    const auto address = thresholdAddress(range);
    // Reads controller 1's copy. A stored quint32 widened to qint64 is never negative, so -1 can
    // only mean the address is missing.
    return address ? static_cast<qint64>(m_parts->peek(1, *address)) : -1;
}

void SettingsCopyRig::setChecksumMismatch(bool mismatch) { m_parts->checksumFaults().mismatch = mismatch; }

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
    // Covers both an executable that was not found and one that did not start within 30 s. Either
    // way exitCode is -1 and output is empty.
    if (path.isEmpty() || !process.waitForStarted(30000))
        return {{QStringLiteral("exitCode"), -1}, {QStringLiteral("output"), QString()}};
    // Closing stdin keeps a program that reads its input from waiting for data that never comes.
    process.closeWriteChannel();
    // Waits up to 60 s; the exit code and standard output are read afterwards in either case.
    process.waitForFinished(60000);
    return {{QStringLiteral("exitCode"), process.exitCode()},
            {QStringLiteral("output"), QString::fromUtf8(process.readAllStandardOutput()).trimmed()}};
}

void registerSettingsCopyTestTypes() { qmlRegisterType<SettingsCopyRig>("Kivo.Test", 1, 0, "SettingsCopyRig"); }
