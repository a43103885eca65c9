/*
 * Simulated transport: init always succeeds, and each exchange waits ExchangeDelay through the
 * pause function and then fails.
 */
#include "protocol_dummy.h"

#include <QDebug>
#include <thread>

namespace Vexa {

ProtocolDummy::ProtocolDummy(Pause pause)
    : m_pause(std::move(pause))
{
    // An empty pause falls back to a real sleep of the calling thread.
    if (!m_pause)
        m_pause = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

Result ProtocolDummy::init(std::shared_ptr<Connection> connection)
{
    connection.reset(); // nothing to bind to
    return Result::success();
}

uint32_t ProtocolDummy::plixSend(const std::vector<uint8_t>&)
{
    m_pause(ExchangeDelay);
    qDebug() << "ProtocolDummy::plixSend(): no device behind a simulated connection";
    return 0;
}

Result ProtocolDummy::plixReplyGet(uint64_t, plix_container_type_t)
{
    m_pause(ExchangeDelay);
    qDebug() << "ProtocolDummy::plixReplyGet(): no device behind a simulated connection";
    return Result::failure();
}

std::vector<uint8_t> ProtocolDummy::lastReply()
{
    // Code 8 equals kLastErrorCode in the packet readers, the highest code plix_ErrorCodeGet
    // reports.
    return {PLIX_PACKET_ERROR, 8, 0};
}

} // namespace Vexa
