/*
 * Gives each BaseTaskWithData its own property map, made by newMap in C++ ownership so the
 * JavaScript engine does not delete it. Copying and assignment build a new map and copy the
 * entries over instead of sharing the pointer.
 */
#include "shell/framework/base_task.h"

#include <QQmlEngine>

BaseTaskWithData::BaseTaskWithData()
    : m_data(newMap())
{
}

BaseTaskWithData::BaseTaskWithData(TaskEnum::Task type)
    : BaseTask(type)
    , m_data(newMap())
{
}

BaseTaskWithData::BaseTaskWithData(const BaseTaskWithData& other)
    : BaseTask(other)
    , m_data(newMap())
{
    copyEntries(*other.m_data, *m_data);
}

BaseTaskWithData& BaseTaskWithData::operator=(const BaseTaskWithData& other)
{
    // Assigning a task to itself keeps its map as it is.
    if (this == &other)
        return *this;
    BaseTask::operator=(other);
    auto map = newMap();
    copyEntries(*other.m_data, *map);
    // The new map is filled before it replaces the old one, which is freed here.
    m_data = std::move(map);
    return *this;
}

BaseTaskWithData::~BaseTaskWithData() = default;

std::unique_ptr<QQmlPropertyMap> BaseTaskWithData::newMap()
{
    auto map = std::make_unique<QQmlPropertyMap>();
    // Without this, a map handed to QML with no parent could be deleted by the engine while the
    // task still owns it.
    QQmlEngine::setObjectOwnership(map.get(), QQmlEngine::CppOwnership);
    return map;
}

void BaseTaskWithData::copyEntries(const QQmlPropertyMap& source, QQmlPropertyMap& target)
{
    const QStringList keys = source.keys();
    for (const QString& key : keys)
        target.insert(key, source.value(key));
}
