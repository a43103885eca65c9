/*
 * Implements the blocking YModem upload on top of a Port: a CRC-16 table built at compile time,
 * block framing in makeBlock, and sendFile, which drives the whole exchange. Every response goes
 * through waitForResponse, which returns one received byte or nothing on a time-out. Once the
 * header has gone out, each failure before the receiver acknowledges the EOT calls cancel. The
 * port must have been opened through openPort before sendFile, because every step reads and writes
 * m_port.
 */
#include "session/ymodem_sender.h"

#include <QDebug>
#include <QSerialPort>

#include <algorithm>
#include <array>
#include <limits>

namespace YModem {

namespace {

// Entry i is the register after running byte i, placed in the high byte, through eight shift steps
// with polynomial 0x1021. For example, entry 1: 0x0100 reaches 0x8000 after seven shifts, and the
// eighth shift drops that bit and XORs in the polynomial, giving 0x1021.
constexpr std::array<uint16_t, 256> makeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000u) ? static_cast<uint16_t>((crc << 1) ^ 0x1021u) : static_cast<uint16_t>(crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = makeCrcTable();

} // namespace

Sender::Sender()
    : Sender(std::make_unique<SerialPort>())
{
}

Sender::Sender(std::unique_ptr<Port> port)
    : m_port(std::move(port))
{
}

Sender::~Sender()
{
    closePort();
}

bool Sender::isBootloader(const QSerialPortInfo& info)
{
    return info.hasVendorIdentifier() && info.vendorIdentifier() == BootloaderVendorId && info.hasProductIdentifier()
           && info.productIdentifier() == BootloaderProductId;
}

QList<QSerialPortInfo> Sender::findPorts()
{
    QList<QSerialPortInfo> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!isBootloader(info))
            continue;
        // The probe opens and at once closes its own port, so ports that are busy or lack
        // permission are left out, and nothing stays open for the caller.
        QSerialPort probe(info);
        if (!probe.open(QIODevice::ReadWrite))
            continue;
        probe.close();
        found.append(info);
    }
    return found;
}

bool Sender::openPort(const QSerialPortInfo& port)
{
    return openPort(port.systemLocation());
}

bool Sender::openPort(const QString& systemLocation)
{
    if (!m_port->open(systemLocation)) {
        qDebug() << "YModem::Sender::openPort:" << systemLocation << "could not be opened:" << m_port->errorString();
        return false;
    }
    return true;
}

bool Sender::isOpen() const
{
    return m_port->isOpen();
}

void Sender::closePort()
{
    if (m_port->isOpen())
        m_port->close();
}

uint16_t Sender::crc16(const char* data, qsizetype length)
{
    uint16_t crc = 0;
    for (qsizetype i = 0; i < length; ++i) {
        // Table-driven form of the bitwise loop: the high byte of crc XOR the data byte picks the
        // entry, and the low byte moves up. For byte 0x01 from crc 0: t is 0x0100, t << 8
        // truncates to 0, and kCrcTable[1] gives 0x1021.
        const auto t = static_cast<uint16_t>(crc ^ (static_cast<uint8_t>(data[i]) << 8));
        crc = static_cast<uint16_t>((t << 8) ^ kCrcTable[t >> 8]);
    }
    return crc;
}

QByteArray Sender::makeBlock(uint8_t number, const QByteArray& data, char pad)
{
    // Up to 128 bytes get a 128-byte field, anything longer a 1024-byte one. For example, 129
    // bytes become a 1024-byte field with 895 pad bytes, and input over 1024 bytes is cut by left.
    const int size = data.size() > ShortBlockSize ? LongBlockSize : ShortBlockSize;
    QByteArray field = data.left(size);
    field.append(size - field.size(), pad);
    const uint16_t crc = crc16(field.constData(), field.size());

    QByteArray block;
    // Five bytes besides the field: start byte, number, complement and two CRC bytes.
    block.reserve(size + 5);
    block.append(static_cast<char>(size == ShortBlockSize ? SOH : STX));
    block.append(static_cast<char>(number));
    block.append(static_cast<char>(255 - number));
    block.append(field);
    // The CRC covers the padded field only, not the start byte or the numbers.
    block.append(static_cast<char>(crc >> 8));
    block.append(static_cast<char>(crc & 0xFF));
    return block;
}

bool Sender::writeBlock(const QByteArray& block)
{
    const qint64 written = m_port->write(block);
    m_port->flush();
    // Success needs the whole block queued and drained within WriteTimeoutMs; written may be short
    // or -1.
    return m_port->waitForBytesWritten(WriteTimeoutMs) && written == block.size();
}

bool Sender::sendHeaderBlock(const QString& name, int size)
{
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray sizeDigits = QByteArray::number(size);
    // For example, MaxNameAndSize is 128 - 17 = 111, so a 100-byte name with size 123456 needs 100
    // + 1 + 6 = 107 bytes and fits. A NUL inside the name is refused because the receiver would
    // read it as the name's end.
    if (size < 0 || nameBytes.contains('\0') || nameBytes.size() + 1 + sizeDigits.size() > MaxNameAndSize) {
        qDebug() << "YModem::Sender::sendHeaderBlock: name and size do not fit the header:" << name << size;
        return false;
    }
    QByteArray field = nameBytes;
    field.append('\0');
    field.append(sizeDigits);
    // sizeof counts the literal's closing NUL, so 17 bytes are appended; makeBlock fills the rest
    // of the field with NULs.
    field.append(DateAndModeField, sizeof(DateAndModeField));
    return writeBlock(makeBlock(0, field, '\0'));
}

bool Sender::sendDataBlock(uint8_t blockNumber, const QByteArray& data)
{
    return writeBlock(makeBlock(blockNumber, data, static_cast<char>(PAD)));
}

bool Sender::sendEndBlock()
{
    // An empty field becomes a 128-byte block of NULs numbered 0.
    return writeBlock(makeBlock(0, QByteArray(), '\0'));
}

void Sender::sendEot()
{
    m_port->write(QByteArray(1, static_cast<char>(EOT)));
    m_port->flush();
    m_port->waitForBytesWritten(WriteTimeoutMs);
}

std::optional<uint8_t> Sender::waitForResponse(int timeoutMs)
{
    // Bytes that arrived before the wait began count at once.
    if (m_port->bytesAvailable() > 0 || m_port->waitForReadyRead(timeoutMs)) {
        // Readiness without a readable byte falls through to the time-out logging.
        if (const auto byte = m_port->readByte())
            return byte;
    }
    qDebug() << "YModem::Sender::waitForResponse: timeout.";
    qDebug() << "    Is port still open?" << m_port->isOpen();
    qDebug() << "    Is there some error?" << m_port->errorString();
    return std::nullopt;
}

bool Sender::waitForAck(int timeoutMs)
{
    const auto response = waitForResponse(timeoutMs);
    if (!response) {
        qDebug() << "YModem::Sender::waitForAck: RX timeout";
        return false;
    }
    if (*response != ACK) {
        qDebug() << "YModem::Sender::waitForAck: got" << Qt::hex << static_cast<unsigned>(*response) << "instead of ACK";
        return false;
    }
    return true;
}

bool Sender::waitForCrcRequest(const char* step)
{
    const auto response = waitForResponse(ResponseTimeoutMs);
    if (!response) {
        qDebug() << "YModem::Sender::waitForCRC: RX timeout";
        return false;
    }
    if (*response != CRC_REQUEST) {
        qDebug() << "YModem::Sender::waitForCRC: got" << Qt::hex << static_cast<unsigned>(*response) << "instead of 'C'" << step;
        return false;
    }
    return true;
}

void Sender::discardInput()
{
    // Only bytes already buffered are dropped; the loop also ends if a read fails.
    while (m_port->bytesAvailable() > 0 && m_port->readByte())
        ;
}

void Sender::cancel()
{
    m_port->write(QByteArray(2, static_cast<char>(CAN)));
    m_port->flush();
    m_port->waitForBytesWritten(WriteTimeoutMs);
}

bool Sender::sendFile(const QByteArray& data, const QString& name)
{
    // Sizes and progress are counted in int.
    if (data.size() > std::numeric_limits<int>::max())
        return false;
    // Drops bytes left over from earlier exchanges, so the first byte awaited comes from this
    // transfer.
    m_port->reset();

    // The receiver repeats its 'C' until a header comes; only the first one is answered.
    if (!waitForCrcRequest("before the header"))
        return false;
    // Without this, waitForAck below would read a queued 'C' instead of the ACK.
    discardInput();

    const int size = static_cast<int>(data.size());
    if (!sendHeaderBlock(name, size))
        return false;
    if (!waitForAck(ResponseTimeoutMs) || !waitForCrcRequest("before the data")) {
        cancel();
        return false;
    }

    int offset = 0;
    // uint8_t wraps from 255 to 0, which gives the modulo-256 numbering.
    uint8_t blockNumber = 1;
    while (offset < size) {
        const int remaining = size - offset;
        // A tail of 128 bytes or less goes in a short block. For example, 1100 bytes are sent as
        // 1024, then 76 bytes in a 128-byte block with 52 PAD bytes.
        const int blockSize = remaining > ShortBlockSize ? LongBlockSize : ShortBlockSize;
        const int part = std::min(remaining, blockSize);
        if (!sendDataBlock(blockNumber, data.mid(offset, part))) {
            qDebug() << "YModem::Sender::sendFile: block" << static_cast<unsigned>(blockNumber) << "could not be written";
            cancel();
            return false;
        }
        const auto response = waitForResponse(ResponseTimeoutMs);
        if (!response) {
            qDebug() << "YModem::Sender::waitForAck: RX timeout";
            cancel();
            return false;
        }
        if (*response != ACK) {
            qDebug() << "YModem::Sender::sendFile: block" << static_cast<unsigned>(blockNumber) << "refused with" << Qt::hex << static_cast<unsigned>(*response);
            // A receiver that cancelled has stopped listening already.
            if (*response != CAN)
                cancel();
            return false;
        }
        offset += part;
        ++blockNumber;
        // After the last block, remaining is 0.
        emit progress(offset, size - offset);
    }

    sendEot();
    auto response = waitForResponse(ResponseTimeoutMs);
    // A time-out leaves response empty, and an empty optional never equals NAK or ACK, so it ends
    // in the failure branch below.
    if (response == NAK) {
        // Receivers that confirm the end of a file ask for the EOT a second time.
        sendEot();
        response = waitForResponse(ResponseTimeoutMs);
    }
    if (response != ACK) {
        qDebug() << "YModem::Sender::sendFile: end of file not acknowledged";
        // Until the receiver confirms the end of the file it must not keep what it has.
        if (response != CAN)
            cancel();
        return false;
    }
    // From here on failures do not cancel, because the receiver has already acknowledged the end
    // of the file.
    if (!waitForCrcRequest("before the end block"))
        return false;
    if (!sendEndBlock())
        return false;
    return waitForAck(ResponseTimeoutMs);
}

} // namespace YModem
