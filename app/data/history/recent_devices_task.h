#pragma once

// The task value of the device-history screens: the next screen and the subtitle it shows
// (a device's name, a parameter set's or auto-learn file's display name).

#include "shell/framework/base_task.h"

#include <QMetaType>
#include <QString>

class RecentDevicesTask : public BaseTask {
    Q_GADGET
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)

public:
    RecentDevicesTask() = default;
    RecentDevicesTask(TaskEnum::Task type, QString subtitle);

    Q_INVOKABLE QString subtitle() const;

private:
    QString m_subtitle;
};

Q_DECLARE_METATYPE(RecentDevicesTask)
