/*
 * Checks the parts of ProtocolBase that do not need a device: the mapping from acknowledgement
 * codes to the status word, and the factory that picks a transport by connection type. It also
 * covers how the Modbus RTU transport behaves before a successful init, and the dummy transport,
 * which pauses before every exchange and then fails it.
 */
#include "link/protocol_base.h"
#include "link/protocol_ble.h"
#include "link/protocol_dummy.h"
#include "link/protocol_modbus_rtu.h"

#include <gtest/gtest.h>

using Vexa::Connection;
using Vexa::ProtocolBase;
using Vexa::ProtocolDummy;
using Vexa::ProtocolModbusRTU;

TEST(ProtocolBase, AcknowledgementCodesMapToTheStatusWord)
{
    // Codes 0 to 3 map to 2*code+1, so bit 0 marks success and the code sits above it. Codes 4, 9
    // and 255 give 0.
    const std::vector<std::pair<uint8_t, uint32_t>> rows{{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 0}, {9, 0}, {255, 0}};
    for (const auto& [code, status] : rows)
        EXPECT_EQ(ProtocolBase::sendStatusFromAckCode(code), status) << int(code);
}

TEST(ProtocolBase, FactoryMakesTheDummyForModbusTcp)
{
    // A Modbus TCP connection gets the dummy transport, with the same 35-second time-out as the
    // other transports.
    auto transport = ProtocolBase::create(std::make_shared<Connection>(Connection::Type::ModbusTCP, "tcp"));
    ASSERT_TRUE(std::dynamic_pointer_cast<ProtocolDummy>(transport));
    EXPECT_EQ(transport->timeout(), std::chrono::milliseconds(35000));
}

TEST(ProtocolBase, FactoryMakesTheBluetoothTransportForBluetoothConnections)
{
    const auto connection = std::make_shared<Connection>(Connection::Type::BLE, "ble");
    auto transport = ProtocolBase::create(connection);
    ASSERT_TRUE(std::dynamic_pointer_cast<Vexa::ProtocolBLE>(transport));
    EXPECT_EQ(transport->timeout(), std::chrono::milliseconds(35000));
    // A Bluetooth packet may hold up to 494 bytes, against 251 for the serial transport below.
    EXPECT_EQ(transport->maxPacketSize(), 494);
    // A connection without a Bluetooth device record cannot be opened by it.
    EXPECT_FALSE(transport->init(connection).ok());
}

TEST(ProtocolBase, FactoryReturnsNullWhereNoTransportExists)
{
    // Both a null connection and one of type None yield an empty pointer.
    EXPECT_FALSE(ProtocolBase::create(nullptr));
    EXPECT_FALSE(ProtocolBase::create(std::make_shared<Connection>(Connection::Type::None, "none")));
}

// The factory chooses by the information's transport alternative, so a plain connection of
// type 2 gets the serial transport too; it only fails at init, which needs a port number.
TEST(ProtocolBase, FactoryMakesTheModbusRtuTransport)
{
    auto plain = std::make_shared<Connection>(Connection::Type::ModbusRTU, "3-28");
    auto transport = ProtocolBase::create(plain);
    ASSERT_TRUE(std::dynamic_pointer_cast<ProtocolModbusRTU>(transport));
    EXPECT_EQ(transport->timeout(), std::chrono::milliseconds(35000));
    EXPECT_EQ(transport->maxPacketSize(), 251);
    // Without a successful init, a send returns status 0 and a reply fetch fails.
    EXPECT_FALSE(transport->isConnected());
    EXPECT_FALSE(transport->init(plain).ok());
    EXPECT_EQ(transport->plixSend({0x00, 0x01, 0x02}), 0u);
    EXPECT_FALSE(transport->plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
}

TEST(ProtocolDummy, EveryExchangeFailsAfterItsPause)
{
    std::vector<std::chrono::milliseconds> pauses;
    // The pause is injected, so each wait is recorded instead of slept.
    ProtocolDummy dummy([&](std::chrono::milliseconds d) { pauses.push_back(d); });

    EXPECT_TRUE(dummy.init(std::make_shared<Connection>(Connection::Type::ModbusTCP, "tcp")).ok());
    EXPECT_TRUE(dummy.isConnected());
    EXPECT_EQ(dummy.maxPacketSize(), 10);
    EXPECT_EQ(dummy.plixSend({0x00, 0x01}), 0u);
    EXPECT_FALSE(dummy.plixReplyGet(1, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // The stored reply starts with the two bytes that plix_ErrorCodeGet reads as code 8.
    EXPECT_EQ(dummy.lastReply(), (std::vector<uint8_t>{0x02, 0x08, 0x00}));
    // There is one 800 ms pause for each of the two exchanges, the send and the reply fetch.
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(800),
                                                                std::chrono::milliseconds(800)}));
}
