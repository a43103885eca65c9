/*
 * Builds the connect-to-device task value, which carries the chosen connection.
 */
#include "session/connection/connection_task.h"

ConnectionTask::ConnectionTask() = default;

ConnectionTask::ConnectionTask(Vexa::ConnectionPtr connection)
    : BaseTask(TaskEnum::CONNECT_TO_DEVICE)
    , m_connection(std::move(connection))
{
}
