/*
 * Plays the receiving side of a YModem transfer for sender tests. Bytes the sender writes are
 * buffered in m_in. process() splits them into CAN, EOT and SOH/STX blocks, and takeBlock() hands
 * each block to the header, data or end handler according to the current state. Every reply goes
 * through send(), which substitutes a queued scripted answer for the standard byte and appends the
 * result to m_toSender, which waitForReadyRead() and readByte() drain. The state moves from Start
 * through WantHeader, WantData and WantEnd to Done, or to Cancelled after CAN. After EOT and after
 * the closing header, the state advances only if the answer actually sent ends in ACK. Problems
 * are collected as violations and parsing goes on.
 */
#include "scripted_receiver.h"

namespace {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char CAN = 0x18;
constexpr char PAD = 0x1A;
constexpr char C = 'C';

// CRC-16/XMODEM bit by bit, independent of the sender's table.
uint16_t crcXmodem(const QByteArray& data)
{
    // Initial value 0, polynomial 0x1021, most significant bit first. For empty data the loop
    // never runs and the result is 0.
    uint16_t crc = 0;
    for (const char byte : data) {
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

} // namespace

void ScriptedReceiver::answer(Step step, QByteArray bytes, int block)
{
    // The key is the step and block, and a deque keeps several answers for one key in order. Only
    // BlockAck is keyed by its 1-based block count; every other step uses block 0.
    m_script[{step, block}].push_back(std::move(bytes));
}

void ScriptedReceiver::send(Step step, QByteArray standard, int block)
{
    auto scripted = m_script.find({step, block});
    if (scripted != m_script.end() && !scripted->second.empty()) {
        // A scripted answer is used once. An empty answer appends nothing, which the sender sees
        // as silence.
        standard = scripted->second.front();
        scripted->second.pop_front();
    }
    m_toSender.append(standard);
}

bool ScriptedReceiver::open(const QString& systemLocation)
{
    m_location = systemLocation;
    m_open = true;
    return true;
}

bool ScriptedReceiver::waitForReadyRead(int timeoutMs)
{
    // The wait never blocks: it records the requested timeout and only reports whether answer
    // bytes are pending.
    m_waits.push_back(timeoutMs);
    // The receiver starts asking once the sender listens.
    if (m_state == State::Start) {
        m_state = State::WantHeader;
        send(Step::Start, QByteArray(1, C));
    }
    return !m_toSender.isEmpty();
}

std::optional<uint8_t> ScriptedReceiver::readByte()
{
    if (m_toSender.isEmpty())
        return std::nullopt;
    const auto byte = static_cast<uint8_t>(m_toSender.front());
    m_toSender.remove(0, 1);
    return byte;
}

qint64 ScriptedReceiver::write(const QByteArray& data)
{
    // A short write reports one byte less and, as the line failed, delivers nothing.
    if (m_writes++ == m_shortWrite)
        return data.size() - 1;
    const QByteArray& taken = data;
    // Only blocks and EOT must wait their turn; a CAN may be written while answers are unread. The
    // data is still processed after the violation.
    if (!m_toSender.isEmpty() && (data.startsWith(SOH) || data.startsWith(STX) || data.startsWith(EOT)))
        violation(QStringLiteral("sender wrote while %1 answer byte(s) were unread").arg(m_toSender.size()));
    m_written.append(taken);
    m_in.append(taken);
    process();
    return taken.size();
}

void ScriptedReceiver::process()
{
    while (!m_in.isEmpty()) {
        const char first = m_in.front();
        if (m_state == State::Done || m_state == State::Cancelled) {
            violation(QStringLiteral("bytes after the end of the exchange"));
            m_in.clear();
            return;
        }
        if (first == CAN) {
            // A lone CAN at the end of the input waits for the next write. A CAN followed by any
            // other byte still cancels, but it is recorded as a violation.
            if (m_in.size() < 2)
                return;
            if (m_in[1] != CAN)
                violation(QStringLiteral("a single CAN"));
            m_senderCancelled = true;
            m_state = State::Cancelled;
            m_in.clear();
            return;
        }
        if (first == EOT) {
            m_in.remove(0, 1);
            ++m_eots;
            // An EOT out of place is still counted and consumed before the violation.
            if (m_state != State::WantData) {
                violation(QStringLiteral("EOT out of place"));
                continue;
            }
            // An early EOT is still acknowledged; only the size mismatch is recorded.
            if (m_file.size() != m_size)
                violation(QStringLiteral("EOT after %1 of %2 bytes").arg(m_file.size()).arg(m_size));
            const qsizetype before = m_toSender.size();
            send(Step::EotAck, QByteArray(1, ACK));
            if (m_toSender.size() > before && m_toSender.back() == ACK) {
                m_state = State::WantEnd;
                send(Step::EndRequest, QByteArray(1, C));
            }
            continue;
        }
        if (first == SOH || first == STX) {
            if (!takeBlock())
                return;
            continue;
        }
        violation(QStringLiteral("unexpected byte %1").arg(static_cast<uint8_t>(first), 2, 16, QLatin1Char('0')));
        // The stray byte is dropped so parsing can resync on the next one.
        m_in.remove(0, 1);
    }
}

bool ScriptedReceiver::takeBlock()
{
    const auto kind = static_cast<uint8_t>(m_in[0]);
    const int fieldSize = kind == SOH ? 128 : 1024;
    // A block is the kind, number and complement bytes, the field, and two CRC bytes: 133 bytes
    // for SOH and 1029 for STX.
    if (m_in.size() < fieldSize + 5)
        return false;
    const auto number = static_cast<uint8_t>(m_in[1]);
    const auto complement = static_cast<uint8_t>(m_in[2]);
    const QByteArray field = m_in.mid(3, fieldSize);
    const uint16_t crc = static_cast<uint16_t>(static_cast<uint8_t>(m_in[3 + fieldSize]) << 8 |
                                               static_cast<uint8_t>(m_in[4 + fieldSize]));
    // The block is consumed and dispatched even if its number or CRC check fails.
    m_in.remove(0, fieldSize + 5);
    // Number and complement must add to 0xFF; for example, block 1 carries 0xFE.
    if (static_cast<uint8_t>(number + complement) != 0xFF)
        violation(QStringLiteral("block %1 has complement %2").arg(number).arg(complement));
    if (crc != crcXmodem(field))
        violation(QStringLiteral("block %1 has a wrong CRC").arg(number));

    switch (m_state) {
    case State::WantHeader:
        onHeader(field);
        break;
    case State::WantData:
        onData(kind, number, field);
        break;
    case State::WantEnd:
        onEnd(field);
        break;
    // A block arriving in Start, before the receiver's first 'C', lands here.
    default:
        violation(QStringLiteral("block out of place"));
    }
    return true;
}

void ScriptedReceiver::onHeader(const QByteArray& field)
{
    if (field.size() != 128)
        violation(QStringLiteral("header is not one 128-byte block"));
    m_headerField = field;
    const qsizetype nul = field.indexOf('\0');
    m_name = field.left(nul);
    const qsizetype sizeEnd = field.indexOf(' ', nul + 1);
    bool ok = false;
    // The size is the text between the name's NUL and the next space. For a field starting
    // "a.bin", NUL, "1234 ", the name is "a.bin" and the size is 1234.
    m_size = field.mid(nul + 1, sizeEnd - nul - 1).toLongLong(&ok);
    if (!ok)
        violation(QStringLiteral("header size field is not a number"));
    // The header advances the state whatever answers are scripted for its ACK and 'C'.
    m_state = State::WantData;
    send(Step::HeaderAck, QByteArray(1, ACK));
    send(Step::DataRequest, QByteArray(1, C));
}

void ScriptedReceiver::onData(uint8_t kind, uint8_t number, const QByteArray& field)
{
    const int count = static_cast<int>(m_blocks.size()) + 1;
    m_blocks.push_back({kind, number, static_cast<int>(field.size())});
    // The count is not wrapped but the block number is, so block 256 must carry number 0.
    if (number != static_cast<uint8_t>(count))
        violation(QStringLiteral("data block %1 carries number %2").arg(count).arg(number));
    const qint64 remaining = m_size - m_file.size();
    if (remaining <= 0) {
        violation(QStringLiteral("data block beyond the announced size"));
    } else {
        // STX is required exactly when more than 128 bytes remain: for 200 remaining the block
        // must be STX, and for 100 remaining it must be SOH.
        if ((remaining > 128) != (kind == STX))
            violation(QStringLiteral("block %1 has the wrong size for %2 remaining bytes").arg(count).arg(remaining));
        const qsizetype used = std::min<qint64>(remaining, field.size());
        m_file.append(field.left(used));
        // Everything past the remaining bytes must be 0x1A. For 100 remaining in an SOH block, the
        // last 28 bytes are checked.
        if (field.mid(used) != QByteArray(field.size() - used, PAD))
            violation(QStringLiteral("block %1 is not padded with 0x1A").arg(count));
    }
    send(Step::BlockAck, QByteArray(1, ACK), count);
}

void ScriptedReceiver::onEnd(const QByteArray& field)
{
    // The closing header must be 128 NUL bytes; a header with any nonzero byte is recorded as a
    // violation.
    if (field != QByteArray(128, '\0'))
        violation(QStringLiteral("closing header is not empty"));
    const qsizetype before = m_toSender.size();
    send(Step::EndAck, QByteArray(1, ACK));
    if (m_toSender.size() > before && m_toSender.back() == ACK)
        m_state = State::Done;
}
