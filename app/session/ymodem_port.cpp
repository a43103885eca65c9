/*
 * Implements the YModem Port interface on a QSerialPort member. Each method forwards to the
 * matching QSerialPort call, with a few additions: open first closes a port that is still open,
 * reset clears the buffers and the error state together, and readByte yields nothing unless
 * exactly one byte was read.
 */
#include "session/ymodem_port.h"

namespace YModem {

bool SerialPort::open(const QString& systemLocation)
{
    // A port that is still open is closed first, so the same object can be opened again, also on
    // another location.
    if (m_port.isOpen())
        m_port.close();
    m_port.setPortName(systemLocation);
    return m_port.open(QIODevice::ReadWrite);
}

bool SerialPort::isOpen() const
{
    return m_port.isOpen();
}

void SerialPort::close()
{
    m_port.close();
}

void SerialPort::reset()
{
    m_port.clear(QSerialPort::AllDirections);
    m_port.clearError();
}

qint64 SerialPort::write(const QByteArray& data)
{
    return m_port.write(data);
}

bool SerialPort::flush()
{
    return m_port.flush();
}

bool SerialPort::waitForBytesWritten(int timeoutMs)
{
    // QSerialPort reports false when nothing is left to write, which after a successful flush
    // means that everything has been written.
    return m_port.bytesToWrite() == 0 || m_port.waitForBytesWritten(timeoutMs);
}

qint64 SerialPort::bytesAvailable() const
{
    return m_port.bytesAvailable();
}

bool SerialPort::waitForReadyRead(int timeoutMs)
{
    return m_port.waitForReadyRead(timeoutMs);
}

std::optional<uint8_t> SerialPort::readByte()
{
    char byte = 0;
    // Any other result yields nullopt: 0 when nothing is buffered, -1 on a read error.
    if (m_port.read(&byte, 1) != 1)
        return std::nullopt;
    return static_cast<uint8_t>(byte);
}

QString SerialPort::errorString() const
{
    return m_port.errorString();
}

} // namespace YModem
