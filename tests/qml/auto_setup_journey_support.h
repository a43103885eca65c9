#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

// What the automatic setup meets on a SimulatedMonitor when it runs from the hub (QML element
// AutoSetupJourneyRig of Kivo.Test): the safety gateway with its two controllers, the checksum
// object, the auto-learn storage and the live measurement fed by a burner that burns during
// the flame steps and is off during the background steps the setup announces. The
// measurement's clock is the rig's: a test moves it on as the running page ticks, so that a
// minute of recording costs no minute of wall time; the setup worker's pauses cost none.
//
//   AutoSetupJourneyRig { id: rig }
//   rig.attach(monitor)                             // before connecting
//   rig.setRangeSettings(0, { ffdt: 100, filterUV: 1, filterIR: 3, uiWeight: 0, threshold: 1000, blockThreshold: 50 })
//   rig.follow(setupStage.handler)                  // once the setup's handler is idle
//   rig.advanceClock(100)                           // with each tick of the running page
//   rig.rangeSettings(0)                            // as the device holds them now
//
// Settings are the device's own values: filters counted from 1, FFDT in hundredths of a
// second, the UV weight in percent.
class AutoSetupJourneyRig : public QObject {
    Q_OBJECT

public:
    AutoSetupJourneyRig();
    ~AutoSetupJourneyRig() override;

    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    // Keys ffdt, filterUV, filterIR, uiWeight, threshold, blockThreshold; each given key is
    // written into both controllers and both sections of the range.
    Q_INVOKABLE bool setRangeSettings(int range, const QVariantMap& settings);
    // The same keys as controller 1 holds them in section 1, and sectionsAgree: both
    // controllers hold them alike in both sections. Empty for an unknown range.
    Q_INVOKABLE QVariantMap rangeSettings(int range) const;
    // Fields as StoredAutoLearnList::store takes them.
    Q_INVOKABLE bool store(const QVariantMap& fields);
    // The comment of the set at that external position as the device holds it now, and as
    // its last save stored it; empty for an empty position or before any save.
    Q_INVOKABLE QString storedComment(int position) const;
    Q_INVOKABLE QString savedComment(int position) const;
    // Lets the burner follow the steps of an AutoSetupHandler, puts its measurement on the
    // rig's clock and makes its worker's pauses instant. Call it while the handler is idle.
    Q_INVOKABLE bool follow(QObject* autoSetupHandler);
    Q_INVOKABLE void advanceClock(int milliseconds);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

void registerAutoSetupJourneyTestTypes();
