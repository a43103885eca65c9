#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// A simulated flame monitor behind the automatic setup screen's own handler (QML element
// SimulatedAutoSetup of Kivo.Test). The screen creates its AutoSetupHandler; the test hands it
// here in place of the setup stage's init, and the simulated burner burns during the flame
// steps and is off during the background steps that the handler announces.
//
//   SimulatedAutoSetup { id: device }
//   verify(device.store({ block: "external", position: 0, comment: "Burner 1", range: 2 }))
//   verify(device.init(screen.handler))
//   tryVerify(function() { return screen.handler.isInitialized && !screen.handler.isBusy })
class SimulatedAutoSetup : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activeRange READ activeRange CONSTANT)

public:
    SimulatedAutoSetup();
    ~SimulatedAutoSetup() override;

    // Fields as StoredAutoLearnList::store takes them; false for an unknown block or position.
    Q_INVOKABLE bool store(const QVariantMap& fields);
    // Initialises the handler (an AutoSetupHandler) on the monitor: its workers wait no real
    // time, the reader's clock moves on by itself.
    Q_INVOKABLE bool init(QObject* handler);
    // The handler's plan (task numbers) and the index of its current step.
    Q_INVOKABLE QVariantList plan() const;
    Q_INVOKABLE int stepIndex() const;
    // The active range's settings the device holds once the worker is idle: FFDT (hundredths),
    // filter indices, UV weight, intensity threshold and block threshold.
    Q_INVOKABLE QVariantMap rangeSettingsOnDevice();
    // Puts values into both sections of both controllers for the active range before init:
    // "threshold" and "blockThreshold" as rangeSettingsOnDevice names them. False for another
    // name.
    Q_INVOKABLE bool holdRangeSettings(const QVariantMap& values);
    // The comment of the set at that position of the device's external store; empty for an
    // empty position.
    Q_INVOKABLE QString storedComment(int position) const;
    int activeRange() const;

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

void registerAutoSetupScreensTestTypes();
