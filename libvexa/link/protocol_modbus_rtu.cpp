/*
 * Carries container-transfer packets to one Modbus RTU slave through raw requests on a
 * ModbusMaster. init gets the master for the connection's port from the kit and stores the slave
 * address; both transfer calls fail while no master is open. A send turns the first response byte
 * into a send status and may keep the rest as the last reply. A reply fetch keeps the whole
 * response, trimmed to the length the master reports.
 */
#include "protocol_modbus_rtu.h"

#include "link/data_stream.h"

#include <QDebug>
#include <QString>

namespace Vexa {

namespace {

// One byte of container type plus eight bytes of packet number: 1 + 8 = 9.
constexpr size_t ReplyGetRequestSize = 9;

// Builds one debug line from the error's description. It adds the exception code for an exception
// response and the master's timeout for no response, e.g. "ProtocolModbusRTU::plixSend(): slave 3:
// <description> within 30000 ms".
void logFailure(const char* caller, uint8_t slave, const ModbusReply& reply, const ModbusMaster& master)
{
    QString reason = QString::fromLatin1(describe(reply.error));
    if (reply.error == ModbusError::ExceptionResponse)
        reason += QStringLiteral(" %1").arg(static_cast<int>(reply.exceptionCode));
    if (reply.error == ModbusError::NoResponse)
        reason += QStringLiteral(" within %1 ms").arg(master.responseTimeout().count());
    qDebug().noquote() << QString::fromLatin1(caller) + QStringLiteral("(): slave %1:").arg(static_cast<int>(slave))
                       << reason;
}

} // namespace

// m_kit is initialised from m_initializer; this works only because m_initializer is declared, and
// so constructed, first.
ProtocolModbusRTU::ProtocolModbusRTU(std::shared_ptr<ModbusKit> kit)
    : m_initializer(ModbusInitializerImpl::instance())
    , m_kit(kit ? std::move(kit) : m_initializer->kit())
{
}

ProtocolModbusRTU::~ProtocolModbusRTU() = default;

Result ProtocolModbusRTU::init(std::shared_ptr<Connection> connection)
{
    // Dropped before the checks, so a failed init leaves no earlier master behind and later sends
    // report that nothing is initialised.
    m_master.reset();
    const auto rtu = std::dynamic_pointer_cast<ConnectionModbusRTU>(connection);
    if (!rtu) {
        qDebug() << "ProtocolModbusRTU::init(): not a Modbus RTU connection";
        return Result::failure();
    }
    m_master = m_kit->open(rtu->portNumber());
    if (!m_master) {
        qDebug() << "ProtocolModbusRTU::init(): serial port" << static_cast<int>(rtu->portNumber()) << "cannot be opened";
        return Result::failure();
    }
    m_slaveAddress = rtu->slaveAddress();
    return Result::success();
}

uint32_t ProtocolModbusRTU::plixSend(const std::vector<uint8_t>& packet)
{
    // Checked against the master's request limit before anything else, so an oversized packet
    // fails even without a master.
    if (packet.size() > ModbusMaster::MaxRequestData) {
        qDebug() << "ProtocolModbusRTU::plixSend(): a packet of" << packet.size() << "bytes does not fit a request";
        return 0;
    }
    if (!m_master) {
        qDebug() << "ProtocolModbusRTU::plixSend(): not initialised";
        return 0;
    }
    std::vector<uint8_t> reply(MaxPacketSize, 0);
    // Set before every send, so a changed response time takes effect on the next send.
    m_master->setResponseTimeout(m_responseTime);
    const ModbusReply result = m_master->rawRequest(m_slaveAddress, SendPacketFunction, packet, reply);
    if (!result.ok()) {
        logFailure("ProtocolModbusRTU::plixSend", m_slaveAddress, result, *m_master);
        return 0;
    }
    // Without its status byte the answer says nothing about the packet.
    if (result.length == 0) {
        qDebug() << "ProtocolModbusRTU::plixSend(): slave" << static_cast<int>(m_slaveAddress) << "answered without status";
        return 0;
    }
    // reply[0] is the acknowledgement code; result.length counts it, which is why a zero length
    // fails above.
    const uint32_t status = sendStatusFromAckCode(reply[0]);
    // The reply data fills the buffer after the status byte; the container-transfer client
    // takes the data lengths from the announced container size, never from the zero fill.
    if ((status & SendHasReply) != 0)
        m_lastReply.assign(reply.begin() + 1, reply.end());
    return status;
}

Result ProtocolModbusRTU::plixReplyGet(uint64_t packetNumber, plix_container_type_t type)
{
    if (!m_master) {
        qDebug() << "ProtocolModbusRTU::plixReplyGet(): not initialised";
        return Result::failure();
    }
    std::vector<uint8_t> request(ReplyGetRequestSize, 0);
    DataStream fields(request);
    fields << static_cast<uint8_t>(type) << packetNumber;

    std::vector<uint8_t> response(MaxPacketSize, 0);
    // No timeout is set here: the fetch runs with the timeout the master last had, normally the
    // one plixSend set.
    const ModbusReply result = m_master->rawRequest(m_slaveAddress, GetReplyFunction, request, response);
    if (!result.ok()) {
        logFailure("ProtocolModbusRTU::plixReplyGet", m_slaveAddress, result, *m_master);
        return Result::failure();
    }
    // Trims the zero fill to the reported length; unlike a send, the response has no status byte
    // in front.
    response.resize(result.length);
    m_lastReply = std::move(response);
    return Result::success();
}

} // namespace Vexa
