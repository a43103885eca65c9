// YModem::Sender against a scripted receiver behind its port interface: the exchange in the
// standard order, block layout, and every way a receiver can refuse, cancel or fall silent.

#include "session/ymodem_sender.h"

#include "scripted_receiver.h"
#include "support/log_capture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using Step = ScriptedReceiver::Step;
using YModem::Sender;

namespace {

// Bytes that look like control characters are part of the data on purpose.
QByteArray fileWithControlBytes(int size)
{
    // Each byte is the top 8 bits of a 32-bit linear congruential state seeded from the size, so
    // files of different sizes hold different data.
    QByteArray data(size, '\0');
    uint32_t state = 0x12345678u + static_cast<uint32_t>(size);
    for (int i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        data[i] = static_cast<char>(state >> 24);
    }
    // For sizes above 4, the first bytes become CAN and EOT and the last becomes the padding byte.
    // A sender or receiver that acted on them, or trimmed trailing padding, would fail the
    // whole-file comparison. Sizes 0 to 4 keep their generated bytes.
    if (size > 4) {
        data[0] = 0x18; // CAN
        data[1] = 0x04; // EOT
        data[size - 1] = 0x1A; // the padding byte
    }
    return data;
}

// The sender owns the scripted receiver. `receiver` is a plain pointer into it, kept for
// inspection, and is valid only while `sender` lives.
struct Rig {
    Rig()
    {
        auto port = std::make_unique<ScriptedReceiver>();
        receiver = port.get();
        sender = std::make_unique<Sender>(std::move(port));
        // One entry per progress signal, as (sent, remaining). The lambda captures `this`, so a
        // Rig is used where it was built and never moved.
        QObject::connect(sender.get(), &Sender::progress, [this](int sent, int remaining) {
            progress.emplace_back(sent, remaining);
        });
        sender->openPort(QStringLiteral("/dev/ttyACM0"));
    }

    ScriptedReceiver* receiver;
    std::unique_ptr<Sender> sender;
    std::vector<std::pair<int, int>> progress;
};

std::string joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST(YModemSenderTest, CrcIsXmodem)
{
    // CRC-16/XMODEM gives 0x31C3 for "123456789".
    EXPECT_EQ(Sender::crc16("abc", 3), 0x9DD6);
    EXPECT_EQ(Sender::crc16("123456789", 9), 0x31C3);
    // 128 zero bytes give CRC 0. The closing header relies on this: its data and CRC are all
    // zeros.
    const QByteArray zeros(128, '\0');
    EXPECT_EQ(Sender::crc16(zeros.constData(), zeros.size()), 0x0000);
}

TEST(YModemSenderTest, BlockLayout)
{
    // 129 bytes do not fit 128, so an STX block of 1024 is used. That is 3 header bytes, 1024 data
    // bytes and 2 CRC bytes, 1029 in all. The 1024 − 129 = 895 remaining bytes are padding. The
    // block number 1 is followed by its complement 255 − 1 = 254.
    const QByteArray block = Sender::makeBlock(1, QByteArray(129, 'x'), Sender::PAD);
    ASSERT_EQ(block.size(), 1029);
    EXPECT_EQ(block[0], Sender::STX);
    EXPECT_EQ(static_cast<uint8_t>(block[1]), 1);
    EXPECT_EQ(static_cast<uint8_t>(block[2]), 254);
    EXPECT_EQ(block.mid(3, 129), QByteArray(129, 'x'));
    EXPECT_EQ(block.mid(3 + 129, 895), QByteArray(895, Sender::PAD));
    // The CRC covers the 1024 data bytes only, and is written high byte first.
    const uint16_t crc = Sender::crc16(block.constData() + 3, 1024);
    EXPECT_EQ(static_cast<uint8_t>(block[1027]), crc >> 8);
    EXPECT_EQ(static_cast<uint8_t>(block[1028]), crc & 0xFF);

    // Exactly 128 bytes fit a SOH block: 3 + 128 + 2 = 133. Block number 0 has complement 255.
    const QByteArray small = Sender::makeBlock(0, QByteArray(128, 'y'), Sender::PAD);
    ASSERT_EQ(small.size(), 133);
    EXPECT_EQ(small[0], Sender::SOH);
    EXPECT_EQ(static_cast<uint8_t>(small[2]), 255);
}

// Each file arrives whole, in the block sizes the size rule gives, with one progress report
// per accepted block; the receiver finds nothing to complain about.
TEST(YModemSenderTest, FilesOfEverySizeArriveWhole)
{
    // Size 0 sends no data blocks and 128 sends one SOH. 1025 sends an STX for 1024 bytes, then a
    // SOH for the one left. 5000 sends four full STX blocks, then the remaining 904 bytes, which
    // exceed 128 and so go in a fifth STX.
    const std::vector<std::pair<int, std::vector<uint8_t>>> cases{
        {0, {}},
        {128, {Sender::SOH}},
        {129, {Sender::STX}},
        {1025, {Sender::STX, Sender::SOH}},
        {5000, {Sender::STX, Sender::STX, Sender::STX, Sender::STX, Sender::STX}},
        {257 * 1024, std::vector<uint8_t>(257, Sender::STX)},
    };
    for (const auto& [size, kinds] : cases) {
        SCOPED_TRACE(size);
        // A fresh Rig per case, so the receiver's record and the progress list start empty.
        Rig rig;
        const QByteArray data = fileWithControlBytes(size);
        ASSERT_TRUE(rig.sender->sendFile(data, QStringLiteral("update.sfb")));
        EXPECT_TRUE(rig.receiver->violations().isEmpty()) << joined(rig.receiver->violations());
        EXPECT_TRUE(rig.receiver->complete());
        EXPECT_EQ(rig.receiver->name(), "update.sfb");
        EXPECT_EQ(rig.receiver->announcedSize(), size);
        EXPECT_EQ(rig.receiver->file(), data);
        std::vector<uint8_t> seen;
        for (const auto& block : rig.receiver->dataBlocks())
            seen.push_back(block.kind);
        EXPECT_EQ(seen, kinds);
        EXPECT_EQ(rig.receiver->eotCount(), 1);
        // One report per accepted data block, so size 0 gives none. This is why the check on the
        // last report is skipped when no blocks were expected.
        ASSERT_EQ(rig.progress.size(), kinds.size());
        if (!kinds.empty()) {
            EXPECT_EQ(rig.progress.back(), std::make_pair(size, 0));
        }
        // Every wait the sender made used the same response time-out.
        for (const int wait : rig.receiver->waits())
            EXPECT_EQ(wait, Sender::ResponseTimeoutMs);
        // The closing header: block 0, 128 zero bytes, CRC 0.
        QByteArray endBlock(133, '\0');
        // The closing header is SOH, number 0, complement 0xFF, 128 zero bytes and a zero CRC. The
        // rest of the 133 bytes is already zero.
        endBlock[0] = Sender::SOH;
        endBlock[2] = static_cast<char>(0xFF);
        EXPECT_TRUE(rig.receiver->written().endsWith(endBlock));
    }
}

TEST(YModemSenderTest, BlockNumbersWrapAfter255)
{
    Rig rig;
    ASSERT_TRUE(rig.sender->sendFile(fileWithControlBytes(257 * 1024), QStringLiteral("big.bin")));
    const auto& blocks = rig.receiver->dataBlocks();
    ASSERT_EQ(blocks.size(), 257u);
    // Data blocks are numbered from 1. Index 254 is block 255, and the number then wraps to 0 and
    // 1.
    EXPECT_EQ(blocks[254].number, 255);
    EXPECT_EQ(blocks[255].number, 0);
    EXPECT_EQ(blocks[256].number, 1);
    // The 256th block on the wire: after the header (133 bytes) and 255 blocks of 1029.
    const QByteArray written = rig.receiver->written();
    // 133 + 255 × 1029 = 262528. The block there carries number 0 and complement 255.
    const qsizetype at = 133 + 255 * 1029;
    EXPECT_EQ(written[at], Sender::STX);
    EXPECT_EQ(static_cast<uint8_t>(written[at + 1]), 0);
    EXPECT_EQ(static_cast<uint8_t>(written[at + 2]), 255);
}

TEST(YModemSenderTest, HeaderCarriesNameSizeAndTheFixedField)
{
    Rig rig;
    ASSERT_TRUE(rig.sender->sendFile(fileWithControlBytes(1000), QStringLiteral("update.sfb")));
    const QByteArray field = rig.receiver->headerField();
    ASSERT_EQ(field.size(), 128);
    // "update.sfb" is 10 bytes, followed by a NUL and "1000", 15 bytes in all.
    EXPECT_EQ(field.left(15), QByteArray("update.sfb\0" "1000", 15));
    // Seventeen bytes follow. The first 16 must read as a space, ten digits, a space and four
    // digits, and the 17th is a NUL. The remaining 96 bytes bring the field to 128 and are all
    // zero.
    const QByteArray fixed = field.mid(15, 17);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ \\d{10} \\d{4}$")).match(QString::fromLatin1(fixed.left(16))).hasMatch());
    EXPECT_EQ(fixed[16], '\0');
    EXPECT_EQ(field.mid(32), QByteArray(96, '\0'));
}

TEST(YModemSenderTest, HeaderRefusesNamesThatDoNotFit)
{
    // 105 name bytes, NUL and "12345" fill the 111 bytes exactly; one more does not fit.
    Rig rig;
    EXPECT_TRUE(rig.sender->sendHeaderBlock(QString(105, QLatin1Char('n')), 12345));
    // A header that fits goes out as one 133-byte SOH block.
    EXPECT_EQ(rig.receiver->written().size(), 133);
    LogCapture log;
    EXPECT_FALSE(rig.sender->sendHeaderBlock(QString(106, QLatin1Char('n')), 12345));
    // The refused header writes nothing: the count is still that of the first header.
    EXPECT_EQ(rig.receiver->written().size(), 133);
    EXPECT_TRUE(log.containsText("name and size do not fit the header"));
}

TEST(YModemSenderTest, RepeatedStartRequestsAreAnsweredOnce)
{
    Rig rig;
    // Three 'C's arrive at the start. The extra requests must not draw a second header, which
    // would show up as a violation.
    rig.receiver->answer(Step::Start, "CCC");
    EXPECT_TRUE(rig.sender->sendFile(fileWithControlBytes(300), QStringLiteral("a.bin")));
    EXPECT_TRUE(rig.receiver->violations().isEmpty()) << joined(rig.receiver->violations());
}

TEST(YModemSenderTest, EotIsRepeatedForAReceiverThatConfirmsIt)
{
    Rig rig;
    // The first EOT gets a NAK, the sender sends EOT again, and the second is acknowledged, so the
    // file still completes.
    rig.receiver->answer(Step::EotAck, QByteArray(1, Sender::NAK));
    const QByteArray data = fileWithControlBytes(300);
    EXPECT_TRUE(rig.sender->sendFile(data, QStringLiteral("a.bin")));
    EXPECT_EQ(rig.receiver->eotCount(), 2);
    EXPECT_TRUE(rig.receiver->complete());
    EXPECT_EQ(rig.receiver->file(), data);
}

// One row per way the receiver can end the transfer early. The sender always fails and never
// leaves the receiver with what looks like a whole file: after a refused or unanswered block
// no EOT follows, and, until the receiver has acknowledged the EOT and unless it cancelled
// itself, the sender cancels with CAN CAN.
TEST(YModemSenderTest, RefusalsCancellationsAndSilenceEndTheTransfer)
{
    const QByteArray nak(1, Sender::NAK);
    const QByteArray canCan(2, Sender::CAN);
    const QByteArray silence;
    const QByteArray c("C");
    struct Case {
        const char* what;
        std::vector<std::tuple<Step, QByteArray, int>> answers;
        QString line;
        bool senderCancels;
        int eots;
        int blocksReceived;
        int blocksAccepted; // progress reports
        int shortWrite = -1;
    };
    // A file of 5000 bytes: five 1024-byte blocks. Writes: header 0, blocks 1 to 5.
    const std::vector<Case> cases{
        {"silence at start", {{Step::Start, silence, 0}}, "YModem::Sender::waitForCRC: RX timeout", false, 0, 0, 0},
        {"checksum receiver (NAK at start)", {{Step::Start, nak, 0}},
         "YModem::Sender::waitForCRC: got 15 instead of 'C' before the header", false, 0, 0, 0},
        {"header refused", {{Step::HeaderAck, nak, 0}}, "YModem::Sender::waitForAck: got 15 instead of ACK", true, 0, 0, 0},
        {"header unanswered", {{Step::HeaderAck, silence, 0}, {Step::DataRequest, silence, 0}},
         "YModem::Sender::waitForAck: RX timeout", true, 0, 0, 0},
        {"no request for the data", {{Step::DataRequest, silence, 0}}, "YModem::Sender::waitForCRC: RX timeout", true, 0, 0, 0},
        {"block 2 refused", {{Step::BlockAck, nak, 2}}, "YModem::Sender::sendFile: block 2 refused with 15", true, 0, 2, 1},
        {"receiver cancels at block 2", {{Step::BlockAck, canCan, 2}}, "YModem::Sender::sendFile: block 2 refused with 18", false, 0, 2, 1},
        {"'C' in place of an ACK", {{Step::BlockAck, c, 1}}, "YModem::Sender::sendFile: block 1 refused with 43", true, 0, 1, 0},
        {"last block refused", {{Step::BlockAck, nak, 5}}, "YModem::Sender::sendFile: block 5 refused with 15", true, 0, 5, 4},
        {"last block unanswered", {{Step::BlockAck, silence, 5}}, "YModem::Sender::waitForAck: RX timeout", true, 0, 5, 4},
        {"block 3 written short", {}, "YModem::Sender::sendFile: block 3 could not be written", true, 0, 2, 2, 3},
        {"EOT unanswered", {{Step::EotAck, silence, 0}}, "YModem::Sender::sendFile: end of file not acknowledged", true, 1, 5, 5},
        {"EOT refused twice", {{Step::EotAck, nak, 0}, {Step::EotAck, nak, 0}},
         "YModem::Sender::sendFile: end of file not acknowledged", true, 2, 5, 5},
        {"EOT answered with another byte", {{Step::EotAck, c, 0}},
         "YModem::Sender::sendFile: end of file not acknowledged", true, 1, 5, 5},
        {"receiver cancels at the EOT", {{Step::EotAck, canCan, 0}},
         "YModem::Sender::sendFile: end of file not acknowledged", false, 1, 5, 5},
        {"no request for the closing header", {{Step::EndRequest, silence, 0}}, "YModem::Sender::waitForCRC: RX timeout", false, 1, 5, 5},
        {"closing header refused", {{Step::EndAck, nak, 0}}, "YModem::Sender::waitForAck: got 15 instead of ACK", false, 1, 5, 5},
    };
    // Each case gets its own Rig and its own log capture, so nothing carries over between rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // The third value picks the data block the answer applies to. It is 0 for steps not tied
        // to a block.
        for (const auto& [step, bytes, block] : c.answers)
            rig.receiver->answer(step, bytes, block);
        // -1 means no short write. With 3, blocks 1 and 2 are received and accepted, and block 3
        // never reaches the receiver.
        rig.receiver->shortWriteAt(c.shortWrite);
        LogCapture log;
        EXPECT_FALSE(rig.sender->sendFile(fileWithControlBytes(5000), QStringLiteral("update.sfb")));
        EXPECT_FALSE(rig.receiver->complete());
        // The expected lines give the refusing byte in hexadecimal: NAK as 15, CAN as 18 and 'C'
        // as 43.
        EXPECT_TRUE(log.contains(c.line)) << log.text().toStdString();
        EXPECT_EQ(rig.receiver->cancelledBySender(), c.senderCancels);
        // Exactly when the sender cancels, its last written bytes are CAN CAN. When the receiver
        // cancelled or had already acknowledged the EOT, they must not be.
        EXPECT_EQ(rig.receiver->written().endsWith(canCan), c.senderCancels);
        EXPECT_EQ(rig.receiver->eotCount(), c.eots);
        EXPECT_EQ(static_cast<int>(rig.receiver->dataBlocks().size()), c.blocksReceived);
        // A refused block is received but not accepted. So "block 2 refused" counts 2 received and
        // 1 progress report.
        EXPECT_EQ(static_cast<int>(rig.progress.size()), c.blocksAccepted);
    }
}

TEST(YModemSenderTest, TimeOutReportsThePortState)
{
    Rig rig;
    // An empty answer at the start leaves the port silent, so the direct wait runs into its 250 ms
    // time-out.
    rig.receiver->answer(Step::Start, QByteArray());
    LogCapture log;
    EXPECT_FALSE(rig.sender->waitForResponse(250).has_value());
    EXPECT_EQ(rig.receiver->waits(), std::vector<int>{250});
    // An empty result means all three lines appeared, in this order.
    EXPECT_EQ(log.firstMissingInOrder(QStringList{"YModem::Sender::waitForResponse: timeout.",
                                                  "    Is port still open? true",
                                                  "    Is there some error? \"No error\""})
                  .toStdString(),
              "");
}

TEST(YModemSenderTest, PortIsOpenedByLocation)
{
    auto port = std::make_unique<ScriptedReceiver>();
    // The plain pointer stays usable because the sender owns the port for the rest of the test.
    ScriptedReceiver* receiver = port.get();
    Sender sender(std::move(port));
    // A sender is closed until `openPort` succeeds, and closed again after `closePort`.
    EXPECT_FALSE(sender.isOpen());
    ASSERT_TRUE(sender.openPort(QStringLiteral("/dev/ttyACM3")));
    EXPECT_EQ(receiver->openedLocation(), QStringLiteral("/dev/ttyACM3"));
    EXPECT_TRUE(sender.isOpen());
    sender.closePort();
    EXPECT_FALSE(sender.isOpen());
}

} // namespace
