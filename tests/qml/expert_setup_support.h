#pragma once

#include <QObject>
#include <QString>

#include <memory>

class SafetyParts;

// The safety settings of a SimulatedMonitor as the expert setup meets them (QML element
// ExpertSetupRig of Kivo.Test): the safety gateway with its two controllers and the checksum
// object, seeded and inspected by parameter name ("ffdt", "threshold", "switchOnTime", "kivoTime",
// "harmonicMode"), and the controllers' refusals.
//
//   ExpertSetupRig { id: rig }
//   rig.attach(monitor)                  // before connecting
//   rig.setValue("ffdt", 0, 120)         // range A's FFDT in both controllers and sections
//   rig.value("threshold", 0)            // as controller 1 holds it in the section read
//   rig.refuseWrites(true)               // every write is refused: no permission
//   rig.refuseReads(true)                // every read is refused: no permission
class ExpertSetupRig : public QObject {
    Q_OBJECT

public:
    ExpertSetupRig();
    ~ExpertSetupRig() override;

    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    Q_INVOKABLE bool setValue(const QString& name, int range, qint64 value);
    // -1 for an unknown name or range.
    Q_INVOKABLE qint64 value(const QString& name, int range) const;
    Q_INVOKABLE void refuseWrites(bool refuse);
    Q_INVOKABLE void refuseReads(bool refuse);

private:
    std::unique_ptr<SafetyParts> m_parts;
};

void registerExpertSetupTestTypes();
