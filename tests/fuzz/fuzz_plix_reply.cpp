// Fuzz target: container-transfer packets from the device. Every reader of the packet codec
// runs on each fuzzed packet, the split arithmetic runs on the size each one announces, and
// PlixClient fetches replies from a transport that hands out the fuzzed packets in turn.
// Invariants: readers stay inside the packet; the split of any size covers it exactly; a
// reply either arrives whole, with exactly the size its start packet announced and that
// packet's data at its front, or fails and leaves the previous reply of its type as it was.
//
// Input: packet-size choice, flags (bit 0: the first reply packet rides on the send
// acknowledgement; bits 1 and 2: container type), then the packets, one record each.

#include "fuzz_formats.h"
#include "fuzz_support.h"

#include "link/plix_client.h"
#include "link/plix_packet.h"

#include <algorithm>
#include <deque>

namespace {

using Fuzz::Bytes;

class ScriptedTransport : public Vexa::ProtocolBase {
public:
    ScriptedTransport(int32_t maxPacket, std::deque<Bytes> packets, bool replyOnAcknowledgement)
        : m_maxPacket(maxPacket)
        , m_packets(std::move(packets))
        , m_replyOnAcknowledgement(replyOnAcknowledgement)
    {
    }

    Result init(std::shared_ptr<Vexa::Connection>) override { return Result::success(); }
    bool isConnected() override { return true; }
    int32_t maxPacketSize() override { return m_maxPacket; }
    uint32_t plixSend(const std::vector<uint8_t>&) override
    {
        if (m_replyOnAcknowledgement && hand())
            return SendAccepted | SendHasReply | SendComplete;
        return SendAccepted | SendComplete;
    }
    Result plixReplyGet(uint64_t, plix_container_type_t) override
    {
        return hand() ? Result::success() : Result::failure();
    }
    std::vector<uint8_t> lastReply() override { return m_last; }

    bool exhausted() const { return m_packets.empty(); }
    // The packets handed out since the last call.
    std::vector<Bytes> takeHandedOut() { return std::exchange(m_handedOut, {}); }

private:
    bool hand()
    {
        if (m_packets.empty())
            return false;
        m_last = std::move(m_packets.front());
        m_packets.pop_front();
        m_handedOut.push_back(m_last);
        return true;
    }

    int32_t m_maxPacket;
    std::deque<Bytes> m_packets;
    bool m_replyOnAcknowledgement;
    Bytes m_last;
    std::vector<Bytes> m_handedOut;
};

void checkSplit(uint64_t size, uint64_t maxPacket)
{
    const uint64_t count = plix_PacketCountGet(size, maxPacket);
    if (count == 0) {
        FUZZ_CHECK(plix_SplitSizeGet(1, size, maxPacket) == 0 && plix_SplitOffsetGet(2, size, maxPacket) == 0);
        return;
    }
    FUZZ_CHECK(plix_SplitOffsetGet(1, size, maxPacket) == 0);
    FUZZ_CHECK(plix_SplitSizeGet(0, size, maxPacket) == 0 && plix_SplitSizeGet(count + 1, size, maxPacket) == 0);
    // Neighbouring packets meet, the last one ends at the container's end, and every packet
    // fits its packet size.
    for (const uint64_t i : {uint64_t{1}, uint64_t{2}, count - 1, count}) {
        if (i < 1 || i > count)
            continue;
        const uint64_t offset = plix_SplitOffsetGet(i, size, maxPacket);
        const uint64_t length = plix_SplitSizeGet(i, size, maxPacket);
        const int kind = i == 1 ? PLIX_PACKET_START : PLIX_PACKET_TRANSFER;
        FUZZ_CHECK(plix_PacketSizeGet(size, kind, length) <= maxPacket);
        FUZZ_CHECK(count == 1 || length > 0);
        if (i < count)
            FUZZ_CHECK(plix_SplitOffsetGet(i + 1, size, maxPacket) == offset + length);
        else
            FUZZ_CHECK(offset + length == size);
    }
}

void readEveryField(const Bytes& packet)
{
    const uint8_t* begin = packet.data();
    const uint8_t* end = begin + packet.size();
    const int kind = plix_PacketTypeGet(begin, packet.size());
    FUZZ_CHECK(kind >= 0 && kind <= 2);
    FUZZ_CHECK(plix_ErrorCodeGet(begin, packet.size()) <= 8);
    const plix_header_t header = plix_StartHeaderGet(begin, packet.size());
    for (int k = 0; k <= 3; ++k) {
        FUZZ_CHECK(plix_ContainerTypeGet(begin, packet.size(), k) <= PLIX_CONTAINER_INVALID);
        (void)plix_PacketNumberGet(begin, packet.size(), k, header.containerSize);
        const uint8_t* data = plix_DataGet(begin, packet.size(), k, header.containerSize);
        const uint64_t length = plix_DataSizeGet(packet.size(), k, header.containerSize);
        if (data != nullptr)
            FUZZ_CHECK(data > begin && length > 0 && data + length == end);
        else
            FUZZ_CHECK(length == 0 || packet.empty());
    }
    for (const int32_t m : Fuzz::PlixPacketSizes)
        checkSplit(header.containerSize, static_cast<uint64_t>(m));
    checkSplit(header.containerSize, 13 + (packet.empty() ? 0 : packet[0] % 16));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const int32_t maxPacket = Fuzz::PlixPacketSizes[input.byte() % Fuzz::PlixPacketSizes.size()];
    const uint8_t flags = input.byte();
    const auto type = static_cast<plix_container_type_t>((flags >> 1) % 3);
    std::deque<Bytes> packets;
    while (!input.empty())
        packets.push_back(input.record());
    for (const auto& packet : packets)
        readEveryField(packet);

    auto transport = std::make_shared<ScriptedTransport>(maxPacket, std::move(packets),
                                                        (flags & Fuzz::PlixReplyOnAcknowledgement) != 0);
    Vexa::PlixClient client;
    FUZZ_CHECK(client.init(transport).ok());
    const Bytes container{1, 2, 3, 4, 5}; // one packet at every packet size
    for (int exchange = 0; exchange < 4 && !transport->exhausted(); ++exchange) {
        const Bytes previous = client.replyDataGet(type);
        const bool ok = client.sendContainer(container, type).ok() && client.receiveReply(type).ok();
        const std::vector<Bytes> handedOut = transport->takeHandedOut();
        const Bytes& reply = client.replyDataGet(type);
        if (!ok) {
            FUZZ_CHECK(reply == previous);
            continue;
        }
        FUZZ_CHECK(!handedOut.empty());
        const Bytes& start = handedOut.front();
        const uint64_t announced = plix_StartHeaderGet(start.data(), start.size()).containerSize;
        FUZZ_CHECK(reply.size() == announced && announced <= Vexa::PlixClient::MaxReplySize);
        const uint64_t first = plix_SplitSizeGet(1, announced, static_cast<uint64_t>(maxPacket));
        const uint8_t* startData = plix_DataGet(start.data(), start.size(), PLIX_PACKET_START, announced);
        FUZZ_CHECK(first == 0 || std::equal(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(first), startData));
        FUZZ_CHECK(handedOut.size() == plix_PacketCountGet(announced, static_cast<uint64_t>(maxPacket)));
    }
    return 0;
}
