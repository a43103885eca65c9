/*
 * Builds a connection whose transport variant holds the default-constructed alternative for the
 * given type, keeping the name as the connection's identity.
 */
#include "connection.h"

namespace Vexa {

Connection::Connection(Type type, std::string name)
    : m_name(std::move(name))
{
    switch (type) {
    case Type::USB:
        m_info.transport = Information::Usb{};
        break;
    case Type::ModbusRTU:
        m_info.transport = Information::ModbusRtu{};
        break;
    case Type::ModbusTCP:
        m_info.transport = Information::ModbusTcp{};
        break;
    case Type::None:
        m_info.transport = Information::None{};
        break;
    case Type::BLE:
    default:
        // Any value outside the enumeration falls through default to the Bluetooth LE alternative.
        m_info.transport = Information::Ble{};
        break;
    }
}

Connection::~Connection() = default;

} // namespace Vexa
