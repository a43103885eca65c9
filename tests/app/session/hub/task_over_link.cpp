/*
 * Builds a copy of a hub task whose connection is a new Vexa::Connection of the requested type.
 * The copy keeps the old uuid and information, and only the transport is swapped for that type's
 * default-constructed value. The task passed in is never modified.
 */
#include "task_over_link.h"

#include <memory>
#include <string>

namespace HubSessionTest {

DeviceInteractionTask overLink(const DeviceInteractionTask& task, Vexa::Connection::Type type)
{
    if (!task.connection)
        return task;
    DeviceInteractionTask copy = task;
    // A new object rather than a retyped one, so anything still holding the old connection keeps
    // seeing its old type.
    auto connection = std::make_shared<Vexa::Connection>(type, std::string(task.connection->uuid()));
    Vexa::Connection::Information info = task.connection->info();
    switch (type) {
    case Vexa::Connection::Type::BLE:
        info.transport = Vexa::Connection::Information::Ble{};
        break;
    case Vexa::Connection::Type::USB:
        info.transport = Vexa::Connection::Information::Usb{};
        break;
    case Vexa::Connection::Type::ModbusRTU:
        info.transport = Vexa::Connection::Information::ModbusRtu{};
        break;
    case Vexa::Connection::Type::ModbusTCP:
        info.transport = Vexa::Connection::Information::ModbusTcp{};
        break;
    case Vexa::Connection::Type::None:
        info.transport = Vexa::Connection::Information::None{};
        break;
    }
    connection->setInfo(info);
    copy.connection = connection;
    return copy;
}

} // namespace HubSessionTest
