#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

// Fixtures of the plot and firmware-update screens (QML element PlotFirmwareFixtures of
// Kivo.Test):
//
//   PlotFirmwareFixtures { id: fixtures }
//   fixtures.plotVariables(fixtures.deviceWithFilters, 4)   // the list the hub builds
//   fixtures.firmwarePackage("fm.zip", "fm", 0x0200, false) // a file URL, signed for the hub
//   fixtures.recordingsOf(hub.handler)                     // [{ id, comment, samples }]
//   fixtures.recordingsOfDevice(deviceId)                  // the same by the device's id
class PlotFirmwareFixtures : public QObject {
    Q_OBJECT
    // A device type with UV and IR filters, and one without filters.
    Q_PROPERTY(QString deviceWithFilters READ deviceWithFilters CONSTANT)
    Q_PROPERTY(QString deviceWithoutFilters READ deviceWithoutFilters CONSTANT)

public:
    PlotFirmwareFixtures();
    ~PlotFirmwareFixtures() override;

    static QString deviceWithFilters();
    static QString deviceWithoutFilters();

    // The plot-variable list the hub builds for this device type (hexadecimal code) and role
    // mask, owned by the fixtures.
    Q_INVOKABLE QObject* plotVariables(const QString& deviceTypeCode, quint32 roles);
    // A row's value of a role given by name, and its change through setData, as a delegate
    // does; an invalid value and false for an unknown model or role.
    Q_INVOKABLE QVariant roleValue(QObject* model, int row, const QString& role) const;
    Q_INVOKABLE bool setRoleValue(QObject* model, int row, const QString& role, const QVariant& value) const;
    // A firmware package in a folder of the fixtures: kind "ds" (communication) or "fm"
    // (safety), signed with the firmware key the simulated monitor's sessions trust, or with
    // a foreign key.
    Q_INVOKABLE QUrl firmwarePackage(const QString& name, const QString& kind, int version, bool foreignSigner);
    // The recordings the device's history lists for the hub's device, each read back whole
    // through the recording files: [{ id, comment, samples }].
    Q_INVOKABLE QVariantList recordingsOf(QObject* deviceInteractionHandler) const;
    // The same for the device of that id, also once its hub is gone.
    Q_INVOKABLE QVariantList recordingsOfDevice(const QString& deviceId) const;

private:
    QTemporaryDir m_folder;
};

void registerPlotFirmwareTestTypes();
