/*
 * Maps a link's one-byte acknowledgement code to send-status bits and picks the transport class
 * for a connection's kind.
 */
#include "protocol_base.h"

#include "link/protocol_ble.h"
#include "link/protocol_dummy.h"
#include "link/protocol_modbus_rtu.h"
#include "link/protocol_usb.h"

#include <QDebug>

namespace Vexa {

ProtocolBase::~ProtocolBase() = default;

uint32_t ProtocolBase::sendStatusFromAckCode(uint8_t code)
{
    // The code's low bit becomes SendHasReply and its next bit SendComplete; a code above 3 gives
    // 0, read as not sent.
    switch (code) {
    case 0:
        return SendAccepted;
    case 1:
        return SendAccepted | SendHasReply;
    case 2:
        return SendAccepted | SendComplete;
    case 3:
        return SendAccepted | SendHasReply | SendComplete;
    default:
        return 0;
    }
}

std::shared_ptr<ProtocolBase> ProtocolBase::create(std::shared_ptr<Connection> connection)
{
    if (!connection) {
        qDebug() << "ProtocolBase::create(): no connection";
        return nullptr;
    }
    // The variant's alternative index is cast to Connection::Type, so the alternatives must stay
    // in the enum's order.
    const auto index = connection->info().transport.index();
    switch (static_cast<Connection::Type>(index)) {
    case Connection::Type::BLE:
        return std::make_shared<ProtocolBLE>();
    case Connection::Type::USB:
        return std::make_shared<ProtocolUSB>();
    case Connection::Type::ModbusRTU:
        return std::make_shared<ProtocolModbusRTU>();
    // Modbus TCP gets the simulated transport.
    case Connection::Type::ModbusTCP:
        return std::make_shared<ProtocolDummy>();
    default:
        qDebug() << "ProtocolBase::create(): connection without transport, type" << index;
        return nullptr;
    }
}

} // namespace Vexa
