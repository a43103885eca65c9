/*
 * Keeps the constructor's subtitle and returns it; BaseTask holds the task type.
 */
#include "data/history/recent_devices_task.h"

RecentDevicesTask::RecentDevicesTask(TaskEnum::Task type, QString subtitle)
    : BaseTask(type)
    , m_subtitle(std::move(subtitle))
{
}

QString RecentDevicesTask::subtitle() const
{
    return m_subtitle;
}
