#pragma once

// Uploads one file to a bootloader that receives with YModem (CRC-16 variant, 128- and
// 1024-byte blocks) over a serial port. The bootloaders of the device's processors appear as
// USB serial ports of vendor 0x0483.
//
// The exchange, as standard YModem receivers expect it:
//   receiver 'C'  ->  header block 0 (name, NUL, size in decimal digits, date/mode field)
//   receiver ACK, then 'C'  ->  data blocks 1, 2, ... (numbers modulo 256), one ACK each
//   EOT  ->  receiver ACK (a receiver that first answers NAK gets the EOT once more)
//   receiver 'C'  ->  empty header block 0  ->  receiver ACK
// Every response byte is awaited at most ResponseTimeoutMs, every write WriteTimeoutMs. There
// is no retransmission: any other response ends the transfer with false. A transfer that ends
// after the header has gone out and before the receiver acknowledged the EOT is cancelled
// with two CAN bytes (unless the receiver cancelled itself), so that the receiver never takes
// a partial or failed file for a whole one.
//
// Synchronous: sendFile blocks the calling thread. One sender serves one upload by one thread.

#include "session/ymodem_port.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPortInfo>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace YModem {

class Sender : public QObject {
    Q_OBJECT

public:
    static constexpr uint8_t SOH = 0x01;
    static constexpr uint8_t STX = 0x02;
    static constexpr uint8_t EOT = 0x04;
    static constexpr uint8_t ACK = 0x06;
    static constexpr uint8_t NAK = 0x15;
    static constexpr uint8_t CAN = 0x18;
    static constexpr uint8_t CRC_REQUEST = 'C';
    static constexpr uint8_t PAD = 0x1A;

    static constexpr int ShortBlockSize = 128;
    static constexpr int LongBlockSize = 1024;
    static constexpr int ResponseTimeoutMs = 10000;
    static constexpr int WriteTimeoutMs = 30000;
    // The bootloaders enumerate as the chip maker's virtual COM port; other serial devices of
    // the same vendor (debug probes, other boards) are left alone.
    static constexpr uint16_t BootloaderVendorId = 0x0483;
    static constexpr uint16_t BootloaderProductId = 0x5740;
    // Stands in the header where YModem carries modification date and mode: date 0
    // (unknown) and mode 0 (none), so a receiver sets neither.
    static constexpr char DateAndModeField[17] = " 0000000000 0000";
    // Name, its NUL and the size digits share the header's data field with the fixed field.
    static constexpr int MaxNameAndSize = ShortBlockSize - static_cast<int>(sizeof(DateAndModeField));

    // With the system's serial port.
    Sender();
    explicit Sender(std::unique_ptr<Port> port);
    ~Sender() override;

    // Every serial port with the bootloader's USB vendor and product id that can be opened
    // for reading and writing, in the system's order.
    static QList<QSerialPortInfo> findPorts();
    // Whether the port's USB identity is the bootloader's.
    static bool isBootloader(const QSerialPortInfo& info);

    bool openPort(const QSerialPortInfo& port);
    // By system location, e.g. "/dev/ttyACM0"; also for ports the system does not list.
    bool openPort(const QString& systemLocation);
    bool isOpen() const;
    void closePort();

    // The whole transfer; true once the receiver acknowledged every block, the end of the
    // file and the closing empty header.
    bool sendFile(const QByteArray& data, const QString& name);

    std::optional<uint8_t> waitForResponse(int timeoutMs);
    bool waitForAck(int timeoutMs);

    bool sendHeaderBlock(const QString& name, int size);
    bool sendDataBlock(uint8_t blockNumber, const QByteArray& data);
    bool sendEndBlock();
    void sendEot();

    // CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
    static uint16_t crc16(const char* data, qsizetype length);
    // A whole block: SOH for a data field of up to 128 bytes, else STX; the field is padded
    // to its block size with `pad`; then the number, its complement and the CRC, high byte
    // first.
    static QByteArray makeBlock(uint8_t number, const QByteArray& data, char pad);

signals:
    void progress(int bytesSend, int bytesRemaining);

private:
    bool waitForCrcRequest(const char* step);
    bool writeBlock(const QByteArray& block);
    void discardInput();
    void cancel();

    std::unique_ptr<Port> m_port;
};

} // namespace YModem
