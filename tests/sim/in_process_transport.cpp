/*
 * Passes each packet or reply request straight to a simulated device, with one mutex guarding the
 * connection, link state, records and byte counters. Every exchange first goes through
 * beginExchange, which checks init and the link, uses up the drop-after budget and then spends the
 * latency on the clock outside the lock. plixSend maps the device's acknowledgement to a send
 * status and keeps reply data only when that status has a reply; plixReplyGet stores the device's
 * reply packet. Packets and reply requests are recorded even when the exchange then fails.
 */
#include "in_process_transport.h"

#include <QDebug>

namespace Sim {

InProcessTransport::InProcessTransport(std::shared_ptr<ContainerTransferDevice> device, std::shared_ptr<Clock> clock)
    : m_device(std::move(device))
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
{
}

Result InProcessTransport::init(std::shared_ptr<Vexa::Connection> connection)
{
    std::lock_guard lock(m_mutex);
    if (!connection) {
        qDebug() << "InProcessTransport::init(): no connection";
        return Result::failure();
    }
    m_connection = std::move(connection);
    return Result::success();
}

bool InProcessTransport::isConnected()
{
    std::lock_guard lock(m_mutex);
    return m_connection && linkUpLocked();
}

bool InProcessTransport::linkUpLocked()
{
    // A timed drop ends only here, when the link is next checked by isConnected or an exchange,
    // not at the moment its time passes.
    if (m_downUntil && m_clock->now() >= *m_downUntil) {
        m_downUntil.reset();
        m_linkUp = true;
    }
    return m_linkUp;
}

int32_t InProcessTransport::maxPacketSize()
{
    return static_cast<int32_t>(m_device->maxPacketSize());
}

bool InProcessTransport::beginExchange(const char* caller)
{
    std::chrono::milliseconds latency{0};
    {
        std::lock_guard lock(m_mutex);
        if (!m_connection) {
            qDebug().noquote() << caller << "not initialised";
            return false;
        }
        // A budget that has reached zero takes the link down until setLinkUp. With
        // dropLinkAfter(2), the first exchange leaves 1, the second 0, and the third finds 0 and
        // fails.
        if (m_exchangesLeft && *m_exchangesLeft == 0)
            m_linkUp = false;
        if (!linkUpLocked()) {
            qDebug().noquote() << caller << "link down";
            return false;
        }
        if (m_exchangesLeft)
            --*m_exchangesLeft;
        latency = m_latency;
    }
    // The pause happens after the lock is released, so a long latency does not block lastReply or
    // the record getters.
    if (latency.count() > 0)
        m_clock->pause(latency);
    return true;
}

uint32_t InProcessTransport::plixSend(const std::vector<uint8_t>& packet)
{
    {
        std::lock_guard lock(m_mutex);
        m_sent.push_back(packet);
    }
    // The packet is recorded but refused before beginExchange, so an oversize packet uses up no
    // budget and no latency and never reaches the device.
    if (packet.size() > m_device->maxPacketSize()) {
        qDebug() << "InProcessTransport::plixSend(): packet of" << packet.size() << "bytes too large";
        return 0;
    }
    if (!beginExchange("InProcessTransport::plixSend():"))
        return 0;

    Acknowledgement ack = m_device->receivePacket(packet);
    // A lost packet gives status 0 and leaves the byte counters and the last reply unchanged.
    if (ack.lost) {
        qDebug() << "InProcessTransport::plixSend(): packet lost on the line";
        return 0;
    }
    const uint32_t status = sendStatusFromAckCode(ack.code);
    std::lock_guard lock(m_mutex);
    m_bytesToDevice += packet.size();
    // Without SendHasReply the previous reply stays in m_lastReply.
    if ((status & SendHasReply) != 0) {
        m_bytesFromDevice += ack.replyData.size();
        m_lastReply = std::move(ack.replyData);
    }
    return status;
}

Result InProcessTransport::plixReplyGet(uint64_t packetNumber, plix_container_type_t type)
{
    {
        std::lock_guard lock(m_mutex);
        m_replyRequests.push_back(ReplyRequest{packetNumber, type});
    }
    if (!beginExchange("InProcessTransport::plixReplyGet():"))
        return Result::failure();

    std::vector<uint8_t> reply = m_device->replyPacket(type, packetNumber);
    std::lock_guard lock(m_mutex);
    m_bytesFromDevice += reply.size();
    m_lastReply = std::move(reply);
    return Result::success();
}

std::vector<uint8_t> InProcessTransport::lastReply()
{
    std::lock_guard lock(m_mutex);
    return m_lastReply;
}

void InProcessTransport::setLatency(std::chrono::milliseconds perExchange)
{
    std::lock_guard lock(m_mutex);
    m_latency = perExchange;
}

void InProcessTransport::setLinkUp(bool up)
{
    std::lock_guard lock(m_mutex);
    m_linkUp = up;
    // Setting the link by hand cancels any pending drop-after budget or timed drop.
    m_exchangesLeft.reset();
    m_downUntil.reset();
}

void InProcessTransport::dropLinkAfter(uint64_t exchanges)
{
    std::lock_guard lock(m_mutex);
    m_exchangesLeft = exchanges;
}

void InProcessTransport::dropLinkFor(std::chrono::milliseconds duration)
{
    // The clock is read before the lock is taken, as in beginExchange.
    const Clock::TimePoint until = m_clock->now() + duration;
    std::lock_guard lock(m_mutex);
    m_linkUp = false;
    m_exchangesLeft.reset();
    m_downUntil = until;
}

uint64_t InProcessTransport::bytesToDevice() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesToDevice;
}

uint64_t InProcessTransport::bytesFromDevice() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesFromDevice;
}

std::vector<std::vector<uint8_t>> InProcessTransport::sentPackets() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<InProcessTransport::ReplyRequest> InProcessTransport::replyRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_replyRequests;
}

void InProcessTransport::clearRecords()
{
    std::lock_guard lock(m_mutex);
    m_sent.clear();
    m_replyRequests.clear();
}

} // namespace Sim
