#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class SafetyParts;

// The parts of a SimulatedMonitor that copying settings meets (QML element SettingsCopyRig of
// Kivo.Test): the safety gateway with its two controllers, the ordinary settings objects, the
// checksum object and the auto-learn storage; and the outside tools that check the files.
//
//   SettingsCopyRig { id: rig }
//   rig.attach(monitor)                     // before connecting
//   rig.setThreshold(0, 1234)               // range A's intensity threshold in both controllers
//   rig.threshold(0)                        // as controller 1 holds it
//   rig.setChecksumMismatch(true)           // the device reports a checksum not of its memory
//   rig.run("jq", ["-r", ".ID", file])      // {exitCode, output}
class SettingsCopyRig : public QObject {
    Q_OBJECT

public:
    SettingsCopyRig();
    ~SettingsCopyRig() override;

    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    Q_INVOKABLE bool setThreshold(int range, quint32 value);
    Q_INVOKABLE qint64 threshold(int range) const;
    Q_INVOKABLE void setChecksumMismatch(bool mismatch);
    // The parameter sets stored in the application-data folder, as full paths.
    Q_INVOKABLE QStringList parameterFiles() const;
    // Runs an outside program found on PATH; exitCode -1 when it cannot be started.
    Q_INVOKABLE QVariantMap run(const QString& program, const QStringList& arguments) const;

private:
    std::unique_ptr<SafetyParts> m_parts;
};

void registerSettingsCopyTestTypes();
