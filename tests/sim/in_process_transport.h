#pragma once

#include "sim/container_transfer_device.h"
#include "sim/sim_clock.h"

#include "link/protocol_base.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

// A transport that hands each packet straight to a simulated device in the same process:
// the main road for tests of everything above the link. It behaves like a real link where
// the protocol is concerned (acknowledgement codes mapped to the send status, packets above
// the maximum size refused, nothing usable before init) and records every packet and reply
// request handed to it.
// Fault switches: a link that is down, goes down after a number of exchanges or for a set time
// on the injected clock, and a latency per exchange spent on that clock.
class InProcessTransport : public Vexa::ProtocolBase {
public:
    struct ReplyRequest {
        uint64_t packetNumber;
        uint8_t containerType;
        bool operator==(const ReplyRequest&) const = default;
    };

    // The packet size is the device's. Without a clock, latency sleeps on the system clock.
    explicit InProcessTransport(std::shared_ptr<ContainerTransferDevice> device, std::shared_ptr<Clock> clock = {});

    // Accepts a connection of any kind: the simulated device stands in for every link.
    Result init(std::shared_ptr<Vexa::Connection> connection) override;
    bool isConnected() override;
    int32_t maxPacketSize() override;
    uint32_t plixSend(const std::vector<uint8_t>& packet) override;
    Result plixReplyGet(uint64_t packetNumber, plix_container_type_t type) override;
    std::vector<uint8_t> lastReply() override;

    void setLatency(std::chrono::milliseconds perExchange);
    void setLinkUp(bool up);
    // The link goes down after this many further exchanges have gone through.
    void dropLinkAfter(uint64_t exchanges);
    // The link goes down now and comes back once the clock has moved on by `duration`: every
    // exchange before then is lost, the first one after it goes through.
    void dropLinkFor(std::chrono::milliseconds duration);

    // Container-transfer packet bytes that reached the device and that came back (reply
    // packets, and reply data riding on an acknowledgement), since construction.
    uint64_t bytesToDevice() const;
    uint64_t bytesFromDevice() const;

    std::vector<std::vector<uint8_t>> sentPackets() const;
    std::vector<ReplyRequest> replyRequests() const;
    void clearRecords();

private:
    // Whether the link is up; ends a timed drop whose time has passed.
    bool linkUpLocked();
    // Counts one exchange; false when the link is down or not initialised.
    bool beginExchange(const char* caller);

    const std::shared_ptr<ContainerTransferDevice> m_device;
    const std::shared_ptr<Clock> m_clock;
    mutable std::mutex m_mutex;
    std::shared_ptr<Vexa::Connection> m_connection;
    std::vector<uint8_t> m_lastReply;
    std::chrono::milliseconds m_latency{0};
    bool m_linkUp = true;
    std::optional<uint64_t> m_exchangesLeft;
    std::optional<Clock::TimePoint> m_downUntil;
    std::vector<std::vector<uint8_t>> m_sent;
    uint64_t m_bytesToDevice = 0;
    uint64_t m_bytesFromDevice = 0;
    std::vector<ReplyRequest> m_replyRequests;
};

} // namespace Sim
