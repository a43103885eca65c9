// YModem::Sender with its real serial port against a real receiver: `rb` of lrzsz on the far
// end of a socat pseudo-terminal pair. rb's exit status judges the exchange, `cmp` the
// received file.
//
// The sender opens one end of the pair. rb is reached through a second socat that connects
// the other end to rb's standard input and output: rb empties its terminal's input right
// after each request for a header, which on a terminal without line delay can swallow a
// header that arrives at once, and its last ACK can be lost when rb closes a terminal on
// exit. Neither happens on a real line; through a socket both are ruled out.

#include "session/ymodem_sender.h"

#include "support/pty_pair.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using YModem::Sender;

namespace {

QString tool(const char* name)
{
    return PtyPair::tool(name);
}

// socat takes ':', ',', '!' and blanks as separators within an address.
bool plainPath(const QString& path)
{
    for (const QChar c : {QLatin1Char(':'), QLatin1Char(','), QLatin1Char('!'), QLatin1Char(' ')})
        if (path.contains(c))
            return false;
    return true;
}

// rb at the far end, in `folder`, keeping its log and exit status there.
class Rb {
public:
    explicit Rb(QString folder)
        : m_folder(std::move(folder))
    {
        m_socat.setWorkingDirectory(m_folder);
        m_socat.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Rb()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.kill();
            m_socat.waitForFinished(5000);
        }
    }

    void start(const QString& line)
    {
        m_socat.start(tool("socat"), {"FILE:" + line + ",raw,echo=0",
                                      "SYSTEM:rb -b 2>" + m_folder + "/rb.log; echo $? >" + m_folder + "/rb.status"});
    }
    bool waitForFinished() { return m_socat.waitForFinished(30000); }

    std::optional<int> exitStatus() const
    {
        QFile file(m_folder + QStringLiteral("/rb.status"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bool ok = false;
        const int status = file.readAll().trimmed().toInt(&ok);
        return ok ? std::optional<int>(status) : std::nullopt;
    }
    std::string log()
    {
        QFile file(m_folder + QStringLiteral("/rb.log"));
        file.open(QIODevice::ReadOnly);
        return (file.readAll() + m_socat.readAll()).toStdString();
    }

private:
    QString m_folder;
    QProcess m_socat;
};

// The real serial port, which also starts the receiver as soon as the sender has cleared the
// port: a receiver started earlier would have its first 'C' cleared away and ask again only
// after its ten-second time-out.
class PortStartingReceiver : public YModem::SerialPort {
public:
    explicit PortStartingReceiver(std::function<void()> startReceiver)
        : m_startReceiver(std::move(startReceiver))
    {
    }
    void reset() override
    {
        SerialPort::reset();
        if (m_startReceiver)
            std::exchange(m_startReceiver, {})();
    }

private:
    std::function<void()> m_startReceiver;
};

QByteArray fileForRb(int size)
{
    QByteArray data(size, '\0');
    uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t>(size);
    for (int i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data[i] = static_cast<char>(state);
    }
    return data;
}

class YModemRbTest : public ::testing::TestWithParam<int> {};

TEST_P(YModemRbTest, RbReceivesTheFileUnchanged)
{
    for (const char* name : {"socat", "rb", "cmp"})
        ASSERT_FALSE(tool(name).isEmpty()) << name << " is missing: scripts/install-deps.sh installs it";

    const int size = GetParam();
    QTemporaryDir source;
    QTemporaryDir received;
    const QString name = QStringLiteral("image_%1.bin").arg(size);
    const QByteArray data = fileForRb(size);
    {
        QFile file(source.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }

    PtyPair pty(QStringLiteral("kivo_ymodem"));
    ASSERT_TRUE(pty.waitUntilReady());
    ASSERT_TRUE(plainPath(pty.b) && plainPath(received.path()));
    Rb rb(received.path());
    Sender sender(std::make_unique<PortStartingReceiver>([&] { rb.start(pty.b); }));
    ASSERT_TRUE(sender.openPort(pty.a));

    int lastSent = -1;
    QObject::connect(&sender, &Sender::progress, [&lastSent](int sent, int) { lastSent = sent; });
    const bool sent = sender.sendFile(data, name);
    ASSERT_TRUE(rb.waitForFinished()) << "rb did not end";

    EXPECT_TRUE(sent) << rb.log();
    EXPECT_EQ(rb.exitStatus(), std::optional<int>(0)) << rb.log();
    EXPECT_EQ(lastSent, size > 0 ? size : -1);

    QProcess cmp;
    cmp.start(tool("cmp"), {source.filePath(name), received.filePath(name)});
    ASSERT_TRUE(cmp.waitForFinished(30000));
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAllStandardOutput().toStdString() << cmp.readAllStandardError().toStdString();
}

// 257 blocks of 1024 bytes: the block number wraps past 255.
INSTANTIATE_TEST_SUITE_P(Sizes, YModemRbTest, ::testing::Values(0, 128, 129, 1025, 5000, 257 * 1024));

} // namespace
