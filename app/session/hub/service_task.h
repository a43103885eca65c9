#pragma once

// The task that opens the manufacturer's service area: the device's temperature log and the
// model of its message counters, as the hub read them for this opening.

#include "shell/framework/base_task.h"

#include <QMetaType>

#include <array>
#include <cstdint>

class MessageCountListModel;

class ServiceTask : public BaseTask {
    Q_GADGET

public:
    static constexpr int kLowTemperatureEntries = 8;
    static constexpr int kHighTemperatureEntries = 18;

    ServiceTask() = default;
    explicit ServiceTask(TaskEnum::Task type) : BaseTask(type) {}

    // The interface's only access. An index outside the log (0-7, 0-17) answers 0: the
    // index comes from QML.
    Q_INVOKABLE quint32 lowTempLog(int index) const;
    Q_INVOKABLE quint32 highTempLog(int index) const;
    Q_INVOKABLE float deviceTemperatureMax() const { return temperatureMax; }
    Q_INVOKABLE float deviceTemperatureMin() const { return temperatureMin; }
    // Not owned: the hub's model, which lives as long as the hub.
    Q_INVOKABLE MessageCountListModel* messageCountModel() const { return messageCounts; }

    std::array<uint32_t, kLowTemperatureEntries> lowTemperatureLog{};
    std::array<uint32_t, kHighTemperatureEntries> highTemperatureLog{};
    float temperatureMax = 0.0f;
    float temperatureMin = 0.0f;
    MessageCountListModel* messageCounts = nullptr;
};

Q_DECLARE_METATYPE(ServiceTask)
