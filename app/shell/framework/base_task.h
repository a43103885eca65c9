#pragma once

// Task values: what a handler hands to its stage with nextTask, inside a QVariant. Plain
// copyable values, registered as metatypes; a default-constructed one is INVALID_TASK.

#include "shell/framework/task_enum.h"

#include <QMetaType>
#include <QQmlPropertyMap>

#include <memory>

// The base of every task value: the step only. A handler that needs no data emits it as is.
class BaseTask {
    Q_GADGET
    Q_PROPERTY(TaskEnum::Task type READ type CONSTANT)
    Q_PROPERTY(bool valid READ valid CONSTANT)

public:
    BaseTask() = default;
    explicit BaseTask(TaskEnum::Task type) : m_type(type) {}

    TaskEnum::Task type() const { return m_type; }
    bool valid() const { return m_type != TaskEnum::INVALID_TASK; }

private:
    TaskEnum::Task m_type = TaskEnum::INVALID_TASK;
};

// A step with a map of named values for the interface. Each task value owns its own map: a
// copy gets a new map holding the same entries, and the JavaScript engine never takes it.
class BaseTaskWithData : public BaseTask {
    Q_GADGET
    Q_PROPERTY(QQmlPropertyMap* data READ data CONSTANT)

public:
    BaseTaskWithData();
    explicit BaseTaskWithData(TaskEnum::Task type);
    BaseTaskWithData(const BaseTaskWithData& other);
    BaseTaskWithData& operator=(const BaseTaskWithData& other);
    ~BaseTaskWithData();

    QQmlPropertyMap* data() const { return m_data.get(); }

private:
    static std::unique_ptr<QQmlPropertyMap> newMap();
    // Inserts every entry of source into target, one by one.
    static void copyEntries(const QQmlPropertyMap& source, QQmlPropertyMap& target);

    std::unique_ptr<QQmlPropertyMap> m_data;
};

Q_DECLARE_METATYPE(BaseTask)
Q_DECLARE_METATYPE(BaseTaskWithData)
