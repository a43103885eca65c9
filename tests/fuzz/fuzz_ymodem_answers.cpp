// Fuzz target: what a bootloader answers the YModem sender during a firmware upload. The
// fuzzed bytes are the receiver's answers, one record after each thing the sender writes.
// Whatever comes back, the sender writes only whole, correct blocks (numbers and complements,
// CRC, sizes), in order and with the file's bytes; it reports success only when every block,
// the end of the file and the closing header were acknowledged; and a transfer that stops
// after the header and before the end of the file was acknowledged ends with two CAN bytes,
// unless the receiver cancelled itself, so that no receiver keeps part of a file.
//
// Input: the file size (16 bits, taken modulo 3000), a record with what the receiver sends
// before the sender writes anything, then one record per write of the sender.

#include "fuzz_support.h"

#include "session/ymodem_sender.h"

#include <QByteArray>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace {

using YModem::Sender;

constexpr int kLargestFile = 3000;

// A receiver that answers every write with the next record of the input; waits never block.
class AnsweringPort : public YModem::Port {
public:
    AnsweringPort(QByteArray first, std::deque<QByteArray> later)
        : m_pending(std::move(first))
        , m_later(std::move(later))
    {
    }

    std::vector<QByteArray> writes;
    std::optional<uint8_t> lastRead;
    bool endOfFileAcknowledged = false;

    bool open(const QString&) override { return m_open = true; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    void reset() override {}
    qint64 write(const QByteArray& data) override
    {
        writes.push_back(data);
        if (!m_later.empty()) {
            m_pending.append(m_later.front());
            m_later.pop_front();
        }
        return data.size();
    }
    bool flush() override { return true; }
    bool waitForBytesWritten(int) override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size(); }
    bool waitForReadyRead(int) override { return !m_pending.isEmpty(); }
    std::optional<uint8_t> readByte() override
    {
        if (m_pending.isEmpty())
            return std::nullopt;
        const auto byte = static_cast<uint8_t>(m_pending.front());
        m_pending.remove(0, 1);
        lastRead = byte;
        if (byte == Sender::ACK && !writes.empty() && writes.back() == QByteArray(1, static_cast<char>(Sender::EOT)))
            endOfFileAcknowledged = true;
        return byte;
    }
    QString errorString() const override { return {}; }

private:
    QByteArray m_pending;
    std::deque<QByteArray> m_later;
    bool m_open = false;
};

// CRC-16/XMODEM bit by bit, apart from the sender's table.
uint16_t crcOf(const QByteArray& field)
{
    uint16_t crc = 0;
    for (const char byte : field) {
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// The data field of a whole, correct block; no value for anything else.
std::optional<QByteArray> blockField(const QByteArray& write)
{
    if (write.size() != Sender::ShortBlockSize + 5 && write.size() != Sender::LongBlockSize + 5)
        return std::nullopt;
    const auto kind = static_cast<uint8_t>(write[0]);
    const int fieldSize = write.size() - 5;
    if (kind != (fieldSize == Sender::ShortBlockSize ? Sender::SOH : Sender::STX))
        return std::nullopt;
    if (static_cast<uint8_t>(write[1]) + static_cast<uint8_t>(write[2]) != 255)
        return std::nullopt;
    const QByteArray field = write.mid(3, fieldSize);
    const uint16_t crc = static_cast<uint16_t>((static_cast<uint8_t>(write[3 + fieldSize]) << 8)
                                               | static_cast<uint8_t>(write[4 + fieldSize]));
    if (crc != crcOf(field))
        return std::nullopt;
    return field;
}

QByteArray fileOf(int size)
{
    QByteArray file(size, '\0');
    for (int i = 0; i < size; ++i)
        file[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return file;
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
    const int fileSize = input.u16() % kLargestFile;
    const auto asBytes = [](const Fuzz::Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())); };
    const QByteArray first = asBytes(input.record());
    std::deque<QByteArray> later;
    while (!input.empty())
        later.push_back(asBytes(input.record()));

    auto owned = std::make_unique<AnsweringPort>(first, std::move(later));
    AnsweringPort& port = *owned;
    Sender sender(std::move(owned));
    int progressed = 0;
    QObject::connect(&sender, &Sender::progress, [&](int sent, int remaining) {
        FUZZ_CHECK(sent > progressed && sent + remaining == fileSize);
        progressed = sent;
    });
    const QByteArray file = fileOf(fileSize);
    FUZZ_CHECK(sender.openPort(QStringLiteral("fuzz")));
    const bool sent = sender.sendFile(file, QStringLiteral("firmware.bin"));

    // Every write is a whole block, an EOT or the two CAN bytes that cancel.
    const QByteArray eot(1, static_cast<char>(Sender::EOT));
    const QByteArray cancel(2, static_cast<char>(Sender::CAN));
    bool headerWritten = false;
    bool endBlockWritten = false;
    int eots = 0;
    uint8_t nextBlock = 1;
    QByteArray received;
    for (const QByteArray& write : port.writes) {
        if (write == eot || write == cancel) {
            if (write == eot)
                ++eots;
            continue;
        }
        const auto field = blockField(write);
        FUZZ_CHECK(field.has_value());
        const auto number = static_cast<uint8_t>(write[1]);
        if (!headerWritten) {
            FUZZ_CHECK(number == 0 && field->startsWith(QByteArray("firmware.bin\0", 13) + QByteArray::number(fileSize)));
            headerWritten = true;
        } else if (eots == 0) {
            FUZZ_CHECK(number == nextBlock++);
            received.append(*field);
        } else {
            // The closing header: block 0, empty.
            FUZZ_CHECK(number == 0 && *field == QByteArray(Sender::ShortBlockSize, '\0'));
            endBlockWritten = true;
        }
    }
    FUZZ_CHECK(received.left(fileSize) == file.left(received.size()));
    FUZZ_CHECK(received.mid(fileSize).count(static_cast<char>(Sender::PAD)) == std::max<qsizetype>(0, received.size() - fileSize));
    FUZZ_CHECK(eots <= 2);

    if (sent) {
        FUZZ_CHECK(received.size() >= fileSize && progressed == fileSize);
        FUZZ_CHECK(port.endOfFileAcknowledged && endBlockWritten && port.lastRead == Sender::ACK);
        FUZZ_CHECK(!port.writes.empty() && port.writes.back() != cancel);
    } else if (headerWritten && !port.endOfFileAcknowledged && port.lastRead != Sender::CAN) {
        FUZZ_CHECK(!port.writes.empty() && port.writes.back() == cancel);
    }
    return 0;
}
