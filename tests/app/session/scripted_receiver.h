#pragma once

// A YModem receiver in software behind the sender's port interface, for tests of the sender's
// side of the exchange. It behaves like a standard CRC-16 receiver: 'C' at start, ACK and 'C'
// after the header, one ACK per data block, ACK after EOT followed by 'C', ACK after the
// closing empty header. Every block is checked here on its own terms (number and complement,
// a bit-by-bit CRC-16/XMODEM, block size, padding) and the file is rebuilt from the size in
// the header.
//
// The receiver is strict about turn-taking: a block or EOT written while an answer of the
// receiver is still unread is a violation, as a real receiver would lose sync there.
//
// Scripting: answer(step, bytes) replaces the receiver's answer at one step, once; several
// answers for one step are used in order; an empty answer is silence. Waits never block:
// waiting for data with nothing to read is a time-out at once.

#include "session/ymodem_port.h"

#include <QByteArray>
#include <QStringList>

#include <deque>
#include <map>
#include <utility>
#include <vector>

class ScriptedReceiver : public YModem::Port {
public:
    enum class Step {
        Start,       // 'C': ready for the header
        HeaderAck,   // ACK of the header
        DataRequest, // 'C': ready for the data
        BlockAck,    // ACK of data block n (counted from 1, not wrapped)
        EotAck,      // ACK of an EOT
        EndRequest,  // 'C': ready for the next header
        EndAck,      // ACK of the closing empty header
    };

    struct Block {
        uint8_t kind;   // SOH or STX
        uint8_t number;
        int fieldSize;
    };

    void answer(Step step, QByteArray bytes, int block = 0);
    // The write with this index (counted from 0) writes one byte less than asked.
    void shortWriteAt(int writeIndex) { m_shortWrite = writeIndex; }

    // --- What the receiver saw ---
    QByteArray file() const { return m_file; }
    QByteArray name() const { return m_name; }
    qint64 announcedSize() const { return m_size; }
    QByteArray headerField() const { return m_headerField; }
    const std::vector<Block>& dataBlocks() const { return m_blocks; }
    int eotCount() const { return m_eots; }
    bool complete() const { return m_state == State::Done; }
    bool cancelledBySender() const { return m_senderCancelled; }
    QStringList violations() const { return m_violations; }
    QByteArray written() const { return m_written; }
    std::vector<int> waits() const { return m_waits; }
    QString openedLocation() const { return m_location; }

    // --- YModem::Port ---
    bool open(const QString& systemLocation) override;
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    void reset() override { m_toSender.clear(); }
    qint64 write(const QByteArray& data) override;
    bool flush() override { return true; }
    bool waitForBytesWritten(int) override { return true; }
    qint64 bytesAvailable() const override { return m_toSender.size(); }
    bool waitForReadyRead(int timeoutMs) override;
    std::optional<uint8_t> readByte() override;
    QString errorString() const override { return QStringLiteral("No error"); }

private:
    enum class State { Start, WantHeader, WantData, WantEnd, Done, Cancelled };

    void send(Step step, QByteArray standard, int block = 0);
    void process();
    // A whole block at the front of the input; false while it is incomplete.
    bool takeBlock();
    void onHeader(const QByteArray& field);
    void onData(uint8_t kind, uint8_t number, const QByteArray& field);
    void onEnd(const QByteArray& field);
    void violation(const QString& text) { m_violations.append(text); }

    std::map<std::pair<Step, int>, std::deque<QByteArray>> m_script;
    State m_state = State::Start;
    bool m_open = false;
    QString m_location;
    QByteArray m_in;
    QByteArray m_toSender;
    QByteArray m_written;
    int m_writes = 0;
    int m_shortWrite = -1;
    std::vector<int> m_waits;

    QByteArray m_name;
    qint64 m_size = -1;
    QByteArray m_headerField;
    QByteArray m_file;
    std::vector<Block> m_blocks;
    int m_eots = 0;
    bool m_senderCancelled = false;
    QStringList m_violations;
};
