#pragma once

#include "link/connection.h"
#include "link/plix_packet.h"
#include "link/result.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vexa {

// A transport: moves container-transfer packets over one connection. The container-transfer
// client drives it packet by packet; framing, time-outs and retries of the link stay inside.
class ProtocolBase {
public:
    // Bits of the status word that plixSend returns. Every non-zero status has SendAccepted;
    // 0 means the packet was not sent or not acknowledged validly.
    static constexpr uint32_t SendAccepted = 1;
    static constexpr uint32_t SendHasReply = 2; // lastReply holds the reply's first packet
    static constexpr uint32_t SendComplete = 4; // the device has the whole container

    static constexpr std::chrono::milliseconds DefaultTimeout{35000};

    virtual ~ProtocolBase();

    // Binds the transport to the connection and opens the link; fails for a connection of
    // another kind or a link that cannot be opened.
    virtual Result init(std::shared_ptr<Connection> connection) = 0;
    virtual bool isConnected() = 0;
    // The largest container-transfer packet that one plixSend carries.
    virtual int32_t maxPacketSize() = 0;
    virtual uint32_t plixSend(const std::vector<uint8_t>& packet) = 0;
    // Asks for packet packetNumber (1-based) of the reply to the last container of type.
    virtual Result plixReplyGet(uint64_t packetNumber, plix_container_type_t type) = 0;
    // The packet delivered by the last successful plixReplyGet or the last plixSend with
    // SendHasReply, without the transport's own framing.
    virtual std::vector<uint8_t> lastReply() = 0;

    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Status word for the one-byte acknowledgement code of the USB and Modbus RTU links:
    // 0 accepted, 1 with reply data, 2 complete, 3 complete with reply data; others invalid.
    static uint32_t sendStatusFromAckCode(uint8_t code);

    // The transport for the connection's kind, not yet initialised; null when that kind has
    // no transport (the caller treats it as a failed initialisation).
    static std::shared_ptr<ProtocolBase> create(std::shared_ptr<Connection> connection);

protected:
    ProtocolBase() = default;
    // For a transport whose waits are bounded by something other than the default.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};

using ProtocolPtr = std::shared_ptr<ProtocolBase>;

} // namespace Vexa
