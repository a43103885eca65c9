// The safety-firmware update end to end through real serial lines: each processor's
// bootloader is a socat pseudo-terminal pair listed under its serial number, with `rb` of
// lrzsz receiving at the far end. rb's exit status judges each exchange and `cmp` compares
// what it stored with the image inside the package.

#include "firmware_rig.h"

#include "session/ymodem_port.h"
#include "support/pty_pair.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace FirmwareRbTest {

// One bootloader: the near end of the pair is the port the worker finds, rb serves the far
// end through socat, in its own folder.
class RbBootloader {
public:
    explicit RbBootloader(const QString& serial)
        : pty(QStringLiteral("kivo_fw_") + serial)
        , serialNumber(serial)
    {
        rb.setWorkingDirectory(received.path());
        rb.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~RbBootloader()
    {
        if (rb.state() != QProcess::NotRunning) {
            rb.kill();
            rb.waitForFinished(5000);
        }
    }

    FirmwareUpdate::BootloaderPort port() const { return {pty.a, serialNumber}; }

    void start()
    {
        if (started)
            return;
        started = true;
        const QString folder = received.path();
        rb.start(PtyPair::tool("socat"), {"FILE:" + pty.b + ",raw,echo=0",
                                          "SYSTEM:rb -b 2>" + folder + "/rb.log; echo $? >" + folder + "/rb.status"});
    }

    int exitStatus()
    {
        rb.waitForFinished(30000);
        QFile file(received.filePath(QStringLiteral("rb.status")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : -1;
    }

    PtyPair pty;
    QString serialNumber;
    QTemporaryDir received;
    QProcess rb;
    bool started = false;
};

// The system's serial port, which starts the bootloader's rb once the sender has cleared the
// port: an earlier first 'C' would be cleared away, and rb asks again only after ten seconds.
class RbStartingPort : public YModem::SerialPort {
public:
    explicit RbStartingPort(std::vector<RbBootloader*> bootloaders) : m_bootloaders(std::move(bootloaders)) {}
    bool open(const QString& location) override
    {
        m_location = location;
        return SerialPort::open(location);
    }
    void reset() override
    {
        SerialPort::reset();
        for (RbBootloader* bootloader : m_bootloaders)
            if (bootloader->pty.a == m_location)
                bootloader->start();
    }

private:
    std::vector<RbBootloader*> m_bootloaders;
    QString m_location;
};

TEST(FirmwareRbTest, BothSafetyProcessorsReceiveTheImageThroughRb)
{
    for (const char* name : {"socat", "rb", "cmp"})
        ASSERT_FALSE(PtyPair::tool(name).isEmpty()) << name << " is missing: scripts/install-deps.sh installs it";
    constexpr uint32_t version = 0x0204;
    QTemporaryDir folder;
    const FirmwareRig::Package package = FirmwareRig::makePackage(folder, 227, version, 40000, "fm.zip");
    const QString image = folder.filePath("image.sfb");
    FirmwarePackage::writeFile(image.toStdString(), package.sfb);

    RbBootloader fm1(QStringLiteral("FM1"));
    RbBootloader fm2(QStringLiteral("FM2"));
    ASSERT_TRUE(fm1.pty.waitUntilReady());
    ASSERT_TRUE(fm2.pty.waitUntilReady());

    SessionSafetyRig session(FirmwareRig::pki());
    FirmwareRig::Outside outside;
    outside.presence = {false, true, true, true, false};
    outside.ports = {{fm1.port()}, {}, {fm2.port()}};
    outside.modes = {0, 8, 10, 0, 2};
    outside.versionFM = version;
    FirmwareUpdate::Environment environment = outside.environment();
    environment.makePort = [&]() -> std::unique_ptr<YModem::Port> {
        return std::make_unique<RbStartingPort>(std::vector<RbBootloader*>{&fm1, &fm2});
    };
    FirmwareUpdateWorker worker(session.master, false, environment);
    FirmwareRig::Transcript transcript(worker);
    worker.releaseSession();

    worker.updateFM(QString::fromStdString(package.path));

    EXPECT_EQ(transcript.only("FM"), QStringList({"FM 0 1", "FM 1 1", "FM 2 1", "FM 3 1", "FM 4 1", "FM 5 1", "FM 6 1",
                                                  "FM 7 1", "FM 7 1"}));
    EXPECT_EQ(transcript.only("versionFM"), QStringList({QStringLiteral("versionFM %1 %1").arg(version)}));
    for (RbBootloader* bootloader : {&fm1, &fm2}) {
        SCOPED_TRACE(bootloader->serialNumber.toStdString());
        EXPECT_EQ(bootloader->exitStatus(), 0);
        QProcess cmp;
        cmp.start(PtyPair::tool("cmp"), {image, bootloader->received.filePath("update.sfb")});
        ASSERT_TRUE(cmp.waitForFinished(30000));
        EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAll().toStdString();
    }
}

} // namespace FirmwareRbTest
