#pragma once

#include "link/container_transfer_client.h"
#include "link/protocol_base.h"

#include <array>
#include <atomic>
#include <optional>

namespace Vexa {

// The plain container-transfer client: cuts each container into packets of the transport's
// maximum size, sends them and fetches and joins the device's reply, packet by packet, with
// no retry of its own. It also holds the connection's authenticator and certificate store,
// which a secure session built on top of it takes over.
class PlixClient : public ContainerTransferClient {
public:
    // The largest reply the client accepts.
    static constexpr uint64_t MaxReplySize = 10485760;

    PlixClient() = default;

    // The smallest packet size that cuts every container: the largest start header (with an
    // 8-byte packet number) and one data byte.
    static uint64_t minPacketSize();

    // Replaces the transport, releasing the earlier one. A transport whose packets are too
    // small to carry every container (below minPacketSize) is refused: the client is then
    // left without transport and every exchange fails without traffic.
    Result init(std::shared_ptr<ProtocolBase> transport);

    std::chrono::seconds timeSinceLastCommunication() const override;
    ContainerTransferError lastError() const override { return m_lastError; }
    LoginResult login() override { return LoginResult::Failed; } // only a secure session logs in
    Authenticator& authentication() override { return m_authentication; }
    CertificateStore& certStore() override { return m_certificateStore; }
    bool isSecure() const override { return false; }
    std::string serverId() const override { return {}; }
    Result logout() override { return Result::failure(); }
    Result sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type) override;
    Result receiveReply(plix_container_type_t type) override;
    // An invalid type gives an empty vector.
    const std::vector<uint8_t>& replyDataGet(plix_container_type_t type) const override;

private:
    static constexpr size_t TypeCount = 3;

    enum class Expect { Start, Transfer };

    // Outcome of checking one received packet.
    enum class ReplyCheck : int {
        Handled = 0,
        DeviceError = 1,    // an error packet
        UnexpectedKind = 2, // a start packet where a transfer packet belongs, or the reverse
        TypeMismatch = 3,   // a packet of another container type
        TooLarge = 4,       // a reply above MaxReplySize
        OutOfRange = 5,     // a packet number or data length that does not fit the reply
        Repeated = 6,       // a packet number that arrived before
    };

    // A reply whose start packet has arrived but which is not fully fetched yet. It is put
    // together here and replaces the reply of its type only once every packet has arrived
    // and passed, so that a rejected reply leaves the previous one as it was.
    struct PendingReply {
        uint16_t version = 0; // kept, never compared
        uint64_t size = 0;
        std::vector<bool> received; // by packet number - 1
        std::vector<uint8_t> data;  // the announced size, filled packet by packet
    };

    ReplyCheck handleReply(const std::vector<uint8_t>& packet, plix_container_type_t type, Expect expected);
    ReplyCheck handleReplyStart(const std::vector<uint8_t>& packet, plix_container_type_t type);
    ReplyCheck handleReplyTransfer(const std::vector<uint8_t>& packet, plix_container_type_t type);
    ReplyCheck handleReplyError(const std::vector<uint8_t>& packet);
    // Fetches packets 2 to N of the pending reply and checks that each arrived exactly once.
    bool fetchRemainingPackets(plix_container_type_t type);
    // The transport's packet size, or 0 (logged) when there is no transport or its packets
    // are too small.
    uint64_t packetSizeFor(const char* caller);
    void markCommunication();

    std::shared_ptr<ProtocolBase> m_transport;
    std::array<std::vector<uint8_t>, TypeCount> m_replies;
    // One per container type: a reply of one type never borrows the header of another.
    std::array<std::optional<PendingReply>, TypeCount> m_pending;
    Authenticator m_authentication;
    CertificateStore m_certificateStore;
    // 100-ns ticks of the system clock. Atomic: a keep-alive may ask for the time since the
    // last exchange while another thread runs one.
    std::atomic<int64_t> m_lastCommunication{0};
    ContainerTransferError m_lastError;
};

} // namespace Vexa
