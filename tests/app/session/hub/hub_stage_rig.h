#pragma once

// The hub's end-to-end rig: a simulated flame monitor behind the real connection stage, which
// hands on the session the hub is initialised with.

#include "session/hub/device_interaction_handler.h"

#include "session/connection/connection_worker.h"

#include "support/log_capture.h"
#include "sim/login_server.h"
#include "sim/object_server.h"

#include "../../data/history_folders.h"
#include "../connection/connection_stage_rig.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>

namespace HubSessionTest {

inline constexpr const char* kLinkName = "hub-sim";
inline constexpr const char* kSecretPin = "s3cret-PIN-0042";

// A simulated monitor behind the connection stage. The profile's anonymous USB roles decide
// whether the technician role needs a login.
struct HubStage {
    explicit HubStage(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor())
        : monitor(std::move(profile))
    {
        // History files go to the test's own application-data folder.
        TestFolders::applicationData();
        QDir().mkpath(QString::fromStdString(std::string(StandardPath::deviceDataPath())));
        monitor.rig->transport->setLatency(std::chrono::milliseconds(0));
        monitor.rig->loginServer->addAccount(
            Sim::Account::user("Technician", Sim::RoleBits::Technician | Sim::RoleBits::Usb).withPassword(kSecretPin));
        ConnectionStageTest::prepareConnectionWorker(*probe.handler->connectionWorker(),
                                                     {{kLinkName, monitor.rig->transport}}, clock());
    }

    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        return [clock = monitor.rig->clock] { return clock->now(); };
    }

    // Lists the device, connects (secure: with the login of "tech") and confirms: the task the
    // stage hands on.
    DeviceInteractionTask connect(bool secure)
    {
        using ConnectionStageTest::eventually;
        ConnectionHandler& handler = *probe.handler;
        handler.usbSelected();
        EXPECT_TRUE(eventually([&] { return handler.connectionListModel()->rowCount() == 1; }));
        handler.scanStop();
        ConnectionStageTest::settle();
        handler.connectionSelected(0, secure);
        const auto tasks = probe.tasksOf<ConnectionTask>();
        if (tasks.empty()) {
            ADD_FAILURE() << "no connection task";
            return {};
        }
        handler.startConnecting(tasks.back());
        if (secure) {
            EXPECT_TRUE(eventually([&] { return !probe.questions.empty(); }));
            handler.setUserNameAndPassword(QStringLiteral("tech"), QStringLiteral("pw"));
        }
        EXPECT_TRUE(eventually([&] { return !handler.isConnecting(); }));
        EXPECT_TRUE(handler.isConnected());
        handler.confirmConnected();
        const auto handedOn = probe.tasksOf<DeviceInteractionTask>();
        if (handedOn.empty()) {
            ADD_FAILURE() << "no device-interaction task";
            return {};
        }
        return handedOn.back();
    }

    // The hub's connection worker gets the test PKI, memory pairing codes and the device clock.
    void prepare(DeviceInteractionHandler& hub) const
    {
        ConnectionStageTest::prepareHub(hub, clock());
    }

    ConnectionTest::SimulatedMonitor monitor;
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kLinkName, monitor.rig->transport}});
    }};
    ConnectionStageTest::HandlerProbe probe;
};

// Ends the hub's session and waits until its workers have gone.
inline void endSession(DeviceInteractionHandler& hub)
{
    EXPECT_TRUE(hub.disconnect());
    EXPECT_TRUE(ConnectionStageTest::eventually([&] { return !hub.isConnected(); }));
}

inline QString jqField(const QString& file, const QString& field)
{
    QProcess jq;
    jq.start(QStringLiteral("jq"), {QStringLiteral("-r"), "." + field, file});
    if (!jq.waitForFinished(5000) || jq.exitCode() != 0)
        return QStringLiteral("<jq failed>");
    return QString::fromUtf8(jq.readAllStandardOutput()).trimmed();
}

// Every debug line and every log message of the hub while it lives, from any thread.
class HubLogCapture {
public:
    explicit HubLogCapture(DeviceInteractionHandler& hub)
    {
        m_connection = QObject::connect(
            &hub, &DeviceInteractionHandler::newLogMessage, &hub,
            [this](QString message) {
                std::lock_guard lock(m_mutex);
                m_messages.append(message);
            },
            Qt::DirectConnection);
    }
    ~HubLogCapture() { QObject::disconnect(m_connection); }
    HubLogCapture(const HubLogCapture&) = delete;
    HubLogCapture& operator=(const HubLogCapture&) = delete;

    qsizetype size() const
    {
        std::lock_guard lock(m_mutex);
        return m_debug.lines().size() + m_messages.size();
    }
    bool containsText(const QString& text) const
    {
        std::lock_guard lock(m_mutex);
        return m_debug.containsText(text)
            || std::any_of(m_messages.begin(), m_messages.end(), [&](const QString& line) { return line.contains(text); });
    }

private:
    LogCapture m_debug;
    mutable std::mutex m_mutex;
    QStringList m_messages;
    QMetaObject::Connection m_connection;
};

} // namespace HubSessionTest
