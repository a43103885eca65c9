#pragma once

#include "link/protocol_base.h"

#include <functional>

namespace Vexa {

// The transport of Modbus TCP connections, which exist only in simulation: every exchange
// fails after a pause, and the stored reply reads as the error packet "ReceiverError".
class ProtocolDummy : public ProtocolBase {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;
    static constexpr std::chrono::milliseconds ExchangeDelay{800};

    // pause defaults to sleeping the calling thread; tests pass their own.
    explicit ProtocolDummy(Pause pause = {});

    Result init(std::shared_ptr<Connection> connection) override;
    bool isConnected() override { return true; }
    int32_t maxPacketSize() override { return 10; }
    uint32_t plixSend(const std::vector<uint8_t>& packet) override;
    Result plixReplyGet(uint64_t packetNumber, plix_container_type_t type) override;
    std::vector<uint8_t> lastReply() override;

private:
    Pause m_pause;
};

} // namespace Vexa
