#pragma once

#include <QObject>
#include <QVariantMap>

#include <memory>

class FilterListModel;

// An automatic setup run against a simulated flame monitor up to the result of its evaluation
// (QML element SimulatedAutoLearn of Kivo.Test): the real AutoSetupHandler measures the flame
// and the background of the simulated burner, evaluates them, and fills its FilterListModel,
// which the measurement graphs read.
//
//   SimulatedAutoLearn { id: autoLearn }
//   autoLearn.start()
//   tryVerify(function() { return autoLearn.evaluated }, 60000)
//   graph.filterModel = autoLearn.filterModel
class SimulatedAutoLearn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* filterModel READ filterModel CONSTANT)
    // The automatic setup handler itself: its evaluation's minimum flame, maximum background,
    // suggestion and rating.
    Q_PROPERTY(QObject* handler READ handler CONSTANT)
    Q_PROPERTY(bool evaluated READ evaluated NOTIFY evaluatedChanged)
    // The settings went to the device after approve(), and the device's checksum matched.
    Q_PROPERTY(bool transferred READ transferred NOTIFY transferredChanged)

public:
    SimulatedAutoLearn();
    ~SimulatedAutoLearn() override;

    // Prepares the handler on the monitor and starts a flame, then background measurement.
    Q_INVOKABLE bool start();
    // The result page's approval: the handler writes its edited settings to the device.
    Q_INVOKABLE bool approve();
    // The measured range's FFDT (hundredths of a second), filter indices (0-based) and UV
    // weight as the device answers them through the safety gateway, once the worker is idle.
    Q_INVOKABLE QVariantMap rangeSettingsOnDevice();
    QObject* filterModel() const;
    QObject* handler() const;
    bool evaluated() const { return m_evaluated; }
    bool transferred() const { return m_transferred; }

signals:
    void evaluatedChanged();
    void transferredChanged();

private:
    void startWhenReady();

    struct Run;
    std::unique_ptr<Run> m_run;
    bool m_evaluated = false;
    bool m_transferred = false;
};

void registerAutoLearnTestTypes();
