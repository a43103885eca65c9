#pragma once

#include "shell/framework/base_task.h"
#include "shell/models/connection_list_model.h" // Vexa::ConnectionPtr as a meta type

#include "link/connection.h"

#include <QMetaType>

// The step from the connection list to connecting (CONNECT_TO_DEVICE): the chosen link. A
// default-constructed one is INVALID_TASK and carries none.
class ConnectionTask : public BaseTask {
    Q_GADGET

public:
    ConnectionTask();
    explicit ConnectionTask(Vexa::ConnectionPtr connection);

    Vexa::ConnectionPtr connection() const { return m_connection; }

private:
    Vexa::ConnectionPtr m_connection;
};

Q_DECLARE_METATYPE(ConnectionTask)
