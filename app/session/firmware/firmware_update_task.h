#pragma once

#include "shell/framework/base_task.h"

#include <QMetaType>
#include <QString>

#include <memory>

class SafetyMaster;

// The firmware-update stage's task: the files the user chose and the device they go to.
// Holds the session's safety master weakly: the stage must not keep a session alive that the
// hub has closed.
class FirmwareUpdateTask : public BaseTask {
    Q_GADGET
    Q_PROPERTY(QString fileFM MEMBER fileFM)
    Q_PROPERTY(QString fileDS MEMBER fileDS)
    Q_PROPERTY(QString deviceName MEMBER deviceName)
    Q_PROPERTY(QString serialNumber MEMBER serialNumber)
    Q_PROPERTY(bool hasBLE MEMBER hasBLE)

public:
    FirmwareUpdateTask() = default;
    explicit FirmwareUpdateTask(std::shared_ptr<SafetyMaster> safetyMaster);
    FirmwareUpdateTask(TaskEnum::Task type, std::shared_ptr<SafetyMaster> safetyMaster);

    void setDeviceInfo(QString name, QString serial, bool withBLE);

    std::weak_ptr<SafetyMaster> safetyMaster;
    QString fileFM;
    QString fileDS;
    QString deviceName;
    QString serialNumber;
    bool hasBLE = false;
};

Q_DECLARE_METATYPE(FirmwareUpdateTask)
