#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// Device files for the interface's tests, written through the program's own writer into the
// run's device-data folder (QML singleton DeviceFiles of Kivo.Test):
//
//   const id = DeviceFiles.write({ deviceName: "Boiler 1", serialNumber: "A-17", safetyTag: 4711,
//                                  deviceTypeCode: "2923200000000001", dateOfUsage: Date.UTC(2024, 2, 5) })
//   verify(id !== "")
//   DeviceFiles.removeAll()
//
// Fields: deviceName, deviceType (empty: the model designation of the code), deviceTypeCode
// (decimal text, 64 bits), serialNumber, safetyTag (0 to 4294967295), dateOfUsage (ms since
// 1970). A missing field keeps the value of a new record.
class DeviceFileSupport : public QObject {
    Q_OBJECT

public:
    // The new record's id, or "" when a field is malformed or the file could not be saved.
    Q_INVOKABLE QString write(const QVariantMap& fields) const;
    // Deletes every device file of the folder; false when one stays.
    Q_INVOKABLE bool removeAll() const;
    Q_INVOKABLE QString folder() const;
};

// Registers DeviceFiles with Kivo.Test.
void registerDeviceFileSupport();
