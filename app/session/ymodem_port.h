#pragma once

// What the YModem sender needs of a serial port, so that tests can put a scripted receiver
// in its place. SerialPort is the real one, on QSerialPort; it opens the port by its system
// location as it is and sets no baud rate, framing or flow control (the bootloaders' USB
// serial ports ignore them, and the port keeps the system's defaults).

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <optional>

namespace YModem {

class Port {
public:
    virtual ~Port() = default;

    // Opens for reading and writing.
    virtual bool open(const QString& systemLocation) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Drops unread input and unsent output and clears the error state.
    virtual void reset() = 0;

    // Queues the bytes; the number queued, or -1.
    virtual qint64 write(const QByteArray& data) = 0;
    // Hands queued bytes to the system without blocking.
    virtual bool flush() = 0;
    // True once every queued byte has been written, within the time-out.
    virtual bool waitForBytesWritten(int timeoutMs) = 0;

    virtual qint64 bytesAvailable() const = 0;
    // True when data has arrived within the time-out.
    virtual bool waitForReadyRead(int timeoutMs) = 0;
    // One received byte, if there is one.
    virtual std::optional<uint8_t> readByte() = 0;

    virtual QString errorString() const = 0;
};

class SerialPort : public Port {
public:
    bool open(const QString& systemLocation) override;
    bool isOpen() const override;
    void close() override;
    void reset() override;
    qint64 write(const QByteArray& data) override;
    bool flush() override;
    bool waitForBytesWritten(int timeoutMs) override;
    qint64 bytesAvailable() const override;
    bool waitForReadyRead(int timeoutMs) override;
    std::optional<uint8_t> readByte() override;
    QString errorString() const override;

private:
    QSerialPort m_port;
};

} // namespace YModem
