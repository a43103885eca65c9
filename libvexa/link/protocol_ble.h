#pragma once

#include "link/ble_packet.h"
#include "link/event_loop_thread.h"
#include "link/orvan_ble.h"
#include "link/owned_application.h"
#include "link/protocol_base.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace Vexa {

// The transport of a flame monitor on Bluetooth LE. Each container-transfer packet goes out as
// one data packet (ble_PacketCreate) written to the device's write characteristic, each
// reply-get as one reply-get packet; the device answers every packet with one packet on its
// notify characteristic. The Bluetooth objects live in a thread of the transport's own with
// its own event loop (OrvanBLE); the caller blocks on one-shot results, each wait bounded by
// the time-out. Every packet carries the next sequence number (1 first, 0 after 255, never
// reset), and an answer must echo it.
//
// The link reconnects by itself after a loss, with growing pauses, and gives up after a
// bounded time; exchanges over a link given up fail at once ("link lost") until init runs
// again. Without a Qt application object in the process, init creates one ("LibVexa") that
// the transport owns.
class ProtocolBLE : public ProtocolBase {
public:
    static constexpr int32_t MaxPacketSize = BLE_MAX_PAYLOAD; // 494

    struct Options {
        std::chrono::milliseconds timeout = DefaultTimeout;
        ReconnectBackoff::Policy reconnect{};
        OrvanBLE::TimeSource now{}; // the steady clock when empty
    };

    ProtocolBLE();
    explicit ProtocolBLE(Options options);
    ~ProtocolBLE() override;
    ProtocolBLE(const ProtocolBLE&) = delete;
    ProtocolBLE& operator=(const ProtocolBLE&) = delete;

    // Takes a ConnectionBLE, connects to its device and switches notifications on.
    Result init(std::shared_ptr<Connection> connection) override;
    // The controller is connected now.
    bool isConnected() override;
    int32_t maxPacketSize() override { return MaxPacketSize; }
    uint32_t plixSend(const std::vector<uint8_t>& packet) override;
    Result plixReplyGet(uint64_t packetNumber, plix_container_type_t type) override;
    std::vector<uint8_t> lastReply() override { return m_lastReply; }

private:
    using Packet = std::array<uint8_t, BLE_PACKET_SIZE>;

    enum class Wait { Fulfilled, Failed, TimedOut };
    enum class Exchange { Answered, TimedOut, ReadError, LinkLost, NotInitialised };

    Wait waitFor(ResultSoon& result) const;
    // Arms the answer, writes the packet in the Bluetooth thread and waits; on Answered the
    // answer is in `answer` (cut or zero-filled to the packet size).
    Exchange exchange(const Packet& packet, Packet& answer);
    // Logs why an exchange failed; false unless it was answered.
    bool answered(Exchange outcome, const char* timeoutText, const char* readErrorText, const char* caller) const;
    // ble_ReplyCheck against the current sequence number, with its log lines; true when valid.
    bool answerValid(const Packet& answer) const;
    void logErrors(QDebug line) const;
    void shutDownLink();

    const Options m_options;
    std::unique_ptr<OwnedApplication> m_application;
    EventLoopThread m_thread;
    std::unique_ptr<OrvanBLE> m_orvan; // lives in m_thread while it runs
    uint8_t m_sequenceNumber = 0;
    std::vector<uint8_t> m_lastReply;
};

} // namespace Vexa
