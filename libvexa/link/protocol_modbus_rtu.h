#pragma once

#include "link/connection_modbus_rtu.h"
#include "link/modbus_initializer.h"
#include "link/modbus_master.h"
#include "link/protocol_base.h"

#include <chrono>
#include <memory>

namespace Vexa {

// The transport of a flame monitor on a Modbus RTU line (19200 baud, 8N1), one slave per
// transport. Two user-defined function codes carry the container-transfer packets:
// - 65 sends one packet; the response is one acknowledgement code (0 to 3, mapped like the
//   USB link's), followed by reply data with the codes 1 and 3;
// - 66 fetches one reply packet; the request data is the container type (1 byte) and the
//   packet number (8 bytes, little-endian), the response is the packet.
// A send waits up to the response time (30000 ms) for the device's answer; a reply fetch
// waits as long as the send before it.
//
// Every failure is a send status 0 or a failing Result, logged with its reason; the stored
// reply changes only with a successful fetch or an acknowledgement that carries reply data.
class ProtocolModbusRTU : public ProtocolBase {
public:
    static constexpr int32_t MaxPacketSize = 251;
    static constexpr uint8_t SendPacketFunction = 65;
    static constexpr uint8_t GetReplyFunction = 66;
    static constexpr std::chrono::milliseconds DefaultResponseTime{30000};

    // Masters come from `kit`; without one, from the process's kit on the machine's ports.
    explicit ProtocolModbusRTU(std::shared_ptr<ModbusKit> kit = {});
    ~ProtocolModbusRTU() override;
    ProtocolModbusRTU(const ProtocolModbusRTU&) = delete;
    ProtocolModbusRTU& operator=(const ProtocolModbusRTU&) = delete;

    // Takes a ConnectionModbusRTU and opens a master on its port; any other connection, or a
    // port that cannot be opened, fails. A master opened before is closed first.
    Result init(std::shared_ptr<Connection> connection) override;
    // A serial line cannot tell whether the device is there: always false.
    bool isConnected() override { return false; }
    // One packet per request; a Modbus request could carry 252 bytes.
    int32_t maxPacketSize() override { return MaxPacketSize; }
    uint32_t plixSend(const std::vector<uint8_t>& packet) override;
    Result plixReplyGet(uint64_t packetNumber, plix_container_type_t type) override;
    std::vector<uint8_t> lastReply() override { return m_lastReply; }

    void setResponseTime(std::chrono::milliseconds time) { m_responseTime = time; }
    std::chrono::milliseconds responseTime() const { return m_responseTime; }

    const std::shared_ptr<ModbusInitializerImpl>& initializer() const { return m_initializer; }

private:
    const std::shared_ptr<ModbusInitializerImpl> m_initializer;
    const std::shared_ptr<ModbusKit> m_kit;
    std::unique_ptr<ModbusMaster> m_master;
    uint8_t m_slaveAddress = 0;
    std::vector<uint8_t> m_lastReply;
    std::chrono::milliseconds m_responseTime = DefaultResponseTime;
};

} // namespace Vexa
