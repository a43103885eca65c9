/*
 * Runs container-transfer exchanges over Bluetooth LE. Each call wraps a packet with the next
 * sequence number and hands the write to the OrvanBLE object in its own thread. It then blocks on
 * a one-shot result armed beforehand, checks the answer's sequence number and maps the answer's
 * type to a send status or stored reply. init sets up the application object, the thread and the
 * OrvanBLE object, and must succeed before any exchange. shutDownLink tears down the thread and
 * object; a later init and the destructor both reuse it.
 */
#include "protocol_ble.h"

#include "link/connection_ble.h"

#include <QDebug>
#include <QThread>

#include <algorithm>

namespace Vexa {

ProtocolBLE::ProtocolBLE()
    : ProtocolBLE(Options{})
{
}

ProtocolBLE::ProtocolBLE(Options options)
    : m_options(std::move(options))
{
    // Every wait in waitFor is bounded by this time-out.
    setTimeout(m_options.timeout);
}

ProtocolBLE::~ProtocolBLE()
{
    shutDownLink();
    // The application object goes last: the thread and the Bluetooth objects needed it.
    m_application.reset();
}

void ProtocolBLE::shutDownLink()
{
    if (!m_orvan)
        return;
    OrvanBLE* orvan = m_orvan.get();
    QThread* owner = QThread::currentThread();
    // moveToThread must be called from the thread the object lives in, which is why the hand-back
    // runs inside the function given to stop rather than here.
    m_thread.stop([orvan, owner] {
        orvan->shutDown();
        // Handed back so that it can be destroyed here once the thread is gone.
        orvan->moveToThread(owner);
    });
    // Destroys the object in this thread, its owner again.
    m_orvan.reset();
}

Result ProtocolBLE::init(std::shared_ptr<Connection> connection)
{
    if (!m_application)
        m_application = OwnedApplication::createIfMissing();
    // A non-BLE connection or one without a stack fails before the old link is touched, so an
    // earlier link stays up.
    auto ble = std::dynamic_pointer_cast<ConnectionBLE>(connection);
    if (!ble || !ble->stack())
        return Result::failure();

    // A link of an earlier init goes first, with its thread.
    shutDownLink();
    m_orvan = std::make_unique<OrvanBLE>(m_options.reconnect, m_options.now);
    m_thread.start();
    m_orvan->moveToThread(m_thread.thread());

    // Armed before init is posted, so an immediate completion meets it. Each of the two waits has
    // its own time-out, so init may block for twice it: 70 s with the default 35 s.
    ResultSoon initialised = m_orvan->armInitialised();
    EventLoopThread::post(m_orvan.get(),
                          [orvan = m_orvan.get(), device = ble->deviceInfo(), stack = ble->stack()] {
                              orvan->init(device, stack);
                          });
    // After a failed wait the new object and thread remain until the next init or the destructor
    // shuts them down.
    if (waitFor(initialised) != Wait::Fulfilled)
        return Result::failure();

    ResultSoon connected = m_orvan->connectDevice();
    if (waitFor(connected) != Wait::Fulfilled) {
        logErrors(qDebug() << "ProtocolBLE::init():");
        return Result::failure();
    }
    qDebug() << "ProtocolBLE::init(): finished successfully.";
    return Result::success();
}

bool ProtocolBLE::isConnected()
{
    return m_orvan && m_orvan->isConnected();
}

ProtocolBLE::Wait ProtocolBLE::waitFor(ResultSoon& result) const
{
    if (result.wait_for(timeout()) != std::future_status::ready)
        return Wait::TimedOut;
    try {
        return result.get() ? Wait::Fulfilled : Wait::Failed;
    } catch (const std::future_error&) {
        // Abandoned: another wait took its place.
        return Wait::Failed;
    }
}

void ProtocolBLE::logErrors(QDebug line) const
{
    // QDebug writes its line when this copy is destroyed at the end of the call.
    line << m_orvan->lastServiceError() << m_orvan->lastControllerError();
}

ProtocolBLE::Exchange ProtocolBLE::exchange(const Packet& packet, Packet& answer)
{
    if (!m_orvan)
        return Exchange::NotInitialised;
    // A link given up by reconnection fails here without any write.
    if (m_orvan->linkLost())
        return Exchange::LinkLost;
    // Armed before the write, so that an answer arriving at once meets it.
    ResultSoon reply = m_orvan->read();
    // Only the packet's own length goes out, not the whole array. The bytes are copied into the
    // posted function because a timed-out call may return before the thread runs it.
    const QByteArray bytes(reinterpret_cast<const char*>(packet.data()), ble_PacketSizeGet(packet.data()));
    EventLoopThread::post(m_orvan.get(), [orvan = m_orvan.get(), bytes] { orvan->write(bytes); });
    switch (waitFor(reply)) {
    case Wait::TimedOut:
        return Exchange::TimedOut;
    case Wait::Failed:
        // A failed wait is told apart by whether the link was lost meanwhile.
        return m_orvan->linkLost() ? Exchange::LinkLost : Exchange::ReadError;
    case Wait::Fulfilled:
        break;
    }
    const QByteArray notification = m_orvan->lastNotification();
    answer.fill(0);
    std::copy_n(reinterpret_cast<const uint8_t*>(notification.constData()),
                std::min<size_t>(static_cast<size_t>(notification.size()), answer.size()), answer.begin());
    return Exchange::Answered;
}

bool ProtocolBLE::answered(Exchange outcome, const char* timeoutText, const char* readErrorText,
                           const char* caller) const
{
    switch (outcome) {
    case Exchange::Answered:
        return true;
    case Exchange::TimedOut:
        qDebug() << timeoutText;
        return false;
    case Exchange::ReadError:
        logErrors(qDebug() << readErrorText);
        return false;
    case Exchange::LinkLost:
        qDebug().nospace() << caller << "(): link lost";
        return false;
    case Exchange::NotInitialised:
        qDebug().nospace() << caller << "(): not initialised";
        return false;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

bool ProtocolBLE::answerValid(const Packet& answer) const
{
    const int check = ble_ReplyCheck(answer.data(), m_sequenceNumber);
    if (check == BLE_CHECK_SEQUENCE) {
        qDebug() << "ProtocolBLE::plixSend: expected seq no" << unsigned(m_sequenceNumber) << "got"
                 << unsigned(ble_SeqNoGet(answer.data()));
        return false;
    }
    if (check != BLE_CHECK_VALID) {
        qDebug() << "ProtocolBLE::plixSend: Reply NotValid" << check;
        return false;
    }
    return true;
}

uint32_t ProtocolBLE::plixSend(const std::vector<uint8_t>& packet)
{
    // Incremented before the packet is built, so a failed create still uses up a number; an answer
    // echoing any earlier number fails answerValid.
    ++m_sequenceNumber;
    Packet request{};
    if (ble_PacketCreate(request.data(), m_sequenceNumber, packet.data(), packet.size()) != 0) {
        qDebug() << "ProtocolBLE::plixSend: Packet Not Created";
        return 0;
    }
    Packet answer{};
    if (!answered(exchange(request, answer), "ProtocolBLE::plixSend(): ReadTimeout", "ProtocolBLE::plixSend(): ReadError",
                  "ProtocolBLE::plixSend") ||
        !answerValid(answer))
        return 0;

    const uint8_t* payload = ble_PayloadGet(answer.data());
    // Only the reply-carrying types overwrite m_lastReply; other outcomes leave the previous reply
    // in place, so callers go by SendHasReply.
    const auto storeReply = [&] { m_lastReply.assign(payload, payload + ble_PayloadSizeGet(answer.data())); };
    // The four accepted types give the same statuses as ack codes 1, 0, 3 and 2 in
    // sendStatusFromAckCode.
    switch (ble_TypeGet(answer.data())) {
    case BLE_TYPE_ACCEPTED_REPLY:
        storeReply();
        return SendAccepted | SendHasReply;
    case BLE_TYPE_ACCEPTED:
        return SendAccepted;
    case BLE_TYPE_COMPLETE_REPLY:
        storeReply();
        return SendAccepted | SendHasReply | SendComplete;
    case BLE_TYPE_COMPLETE:
        return SendAccepted | SendComplete;
    case BLE_TYPE_EXCEPTION:
        // The exception code is the payload's first byte.
        qDebug() << "ProtocolBLE::plixSend: Exceptioncode" << unsigned(payload[0]);
        return 0;
    default:
        // The tool's own packet types and reply data are no answer to a data packet.
        return 0;
    }
}

Result ProtocolBLE::plixReplyGet(uint64_t packetNumber, plix_container_type_t type)
{
    ++m_sequenceNumber;
    Packet request{};
    if (ble_ReplyGetCreate(request.data(), m_sequenceNumber, static_cast<uint8_t>(type), packetNumber) != 0) {
        qDebug() << "ProtocolBLE::plixReplyGet: PacketCreateFailure";
        return Result::failure();
    }
    Packet answer{};
    if (!answered(exchange(request, answer), "ProtocolBLE::plixReplyGet: ReadTimeout",
                  "ProtocolBLE::plixReplyGet: ReadError", "ProtocolBLE::plixReplyGet") ||
        !answerValid(answer))
        return Result::failure();

    const uint8_t* payload = ble_PayloadGet(answer.data());
    switch (const uint8_t answerType = ble_TypeGet(answer.data())) {
    // Only reply data answers a reply-get; an accepted or complete answer fails here.
    case BLE_TYPE_REPLY_DATA:
        m_lastReply.assign(payload, payload + ble_PayloadSizeGet(answer.data()));
        return Result::success();
    case BLE_TYPE_EXCEPTION:
        qDebug() << "ProtocolBLE::plixReplyGet: Exceptioncode" << unsigned(payload[0]);
        return Result::failure();
    default:
        qDebug() << "ProtocolBLE::plixReplyGet: Wrong replyType" << unsigned(answerType);
        return Result::failure();
    }
}

} // namespace Vexa
