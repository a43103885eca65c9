#pragma once

#include "shell/framework/base_task.h"

#include <QMetaType>
#include <QString>

#include <memory>

class SafetyMaster;

// The firmware-update stage's task: the files the user chose and the device they go to, and
// the session's safety master on its way from the hub to the update stage. The hub drops its
// own hold when it closes the session, before the stage exists, so the task keeps the session
// alive; every copy shares one hand-over, and the stage's handler takes the session out of it,
// after which no copy holds it any more.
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

    // The session still waiting in the hand-over (null once taken).
    std::shared_ptr<SafetyMaster> safetyMaster() const;
    // Takes the session out of the hand-over, for every copy of the task.
    std::shared_ptr<SafetyMaster> takeSafetyMaster() const;

    QString fileFM;
    QString fileDS;
    QString deviceName;
    QString serialNumber;
    bool hasBLE = false;

private:
    struct HandOver {
        std::shared_ptr<SafetyMaster> master;
    };
    std::shared_ptr<HandOver> m_handOver;
};

Q_DECLARE_METATYPE(FirmwareUpdateTask)
