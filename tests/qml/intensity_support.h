#pragma once

#include <QObject>
#include <QPointer>

class SimulatedMonitor;

// Sets the live objects of a SimulatedMonitor that the hub's state poll reads (QML element
// MonitorStateObjects of Kivo.Test): active range, its intensity threshold and the intensity.
//
//   MonitorStateObjects { id: objects }
//   objects.attach(monitor)
//   objects.setThreshold(1000); objects.setIntensity(2000)
class MonitorStateObjects : public QObject {
    Q_OBJECT

public:
    MonitorStateObjects();
    ~MonitorStateObjects() override;

    // Chooses the monitor whose objects are set; false for anything but a SimulatedMonitor.
    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    // Each false before attach.
    Q_INVOKABLE bool setActiveRange(int range);
    Q_INVOKABLE bool setThreshold(quint32 threshold);
    Q_INVOKABLE bool setIntensity(quint32 intensity);

private:
    bool setValue(uint16_t id, std::vector<uint8_t> bytes);

    QPointer<SimulatedMonitor> m_monitor;
};

// Registers the type above in Kivo.Test.
void registerIntensityTestTypes();
