/*
 * Gives QML bounds-checked reads of the service task's two fixed-size temperature logs.
 */
#include "session/hub/service_task.h"

#include "shell/models/message_count_list_model.h"

namespace {

template <size_t N>
quint32 serviceLogEntry(const std::array<uint32_t, N>& log, int index)
{
    // A negative index, or one of N or more, such as 8 for the low log, answers 0.
    return index >= 0 && static_cast<size_t>(index) < N ? log[static_cast<size_t>(index)] : 0u;
}

} // namespace

quint32 ServiceTask::lowTempLog(int index) const { return serviceLogEntry(lowTemperatureLog, index); }

quint32 ServiceTask::highTempLog(int index) const { return serviceLogEntry(highTemperatureLog, index); }
