#pragma once

#include <QObject>

#include <memory>

// A simulated flame monitor with its safety gateway, for the parameter list's journey through
// the real hub and its parameter worker (QML element ParameterListMonitor of Kivo.Test):
//
//   ParameterListMonitor { id: monitor }
//   verify(monitor.connectHub(hub))                  // anonymous USB user: technician rights
//   const before = monitor.readsOfRow(model, row)    // reads of that row's parameter so far
//   monitor.setDeviceValue(model, row, 4242)         // the device now holds 4242 there
//
// Rows are those of a ParameterListModel whose rows are safety parameters (initDevParams);
// their device address follows the model's selected range, as the worker reads it.
class ParameterListMonitor : public QObject {
    Q_OBJECT

public:
    ParameterListMonitor();
    ~ParameterListMonitor() override;

    // Connects a connection handler of its own to the monitor and initialises the hub with
    // the task it hands on.
    Q_INVOKABLE bool connectHub(QObject* deviceInteractionHandler);
    Q_INVOKABLE bool disconnectHub(QObject* deviceInteractionHandler);
    // How often the device was asked to read the parameter of the model's row; -1 for a row
    // that is no safety parameter.
    Q_INVOKABLE int readsOfRow(QObject* parameterListModel, int row) const;
    // Sets the device's value of the row's parameter in both safety controllers.
    Q_INVOKABLE bool setDeviceValue(QObject* parameterListModel, int row, quint32 value);

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
};

// Registers the type above in Kivo.Test.
void registerParameterListTestTypes();
