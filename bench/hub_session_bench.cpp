// The device-interaction hub's session against the simulated flame monitor in real time (5 ms
// per link exchange): the longest time the GUI thread stays away from its event loop while the
// session polls the device state, runs the live plot and reads the safety settings of a range.
// The target is below 50 ms. Also the time init and disconnect hold the GUI thread, which they
// spend there by design, apart from the event loop.

#include "data/live/data_poll_worker.h"
#include "session/connected_device_info.h"
#include "session/connection/connection_worker.h"
#include "session/hub/device_interaction_handler.h"
#include "shell/framework/worker_thread.h"
#include "shell/startup/standard_path.h"

#include "link/connection.h"
#include "link/protocol_base.h"
#include "objects/plot_variables.h"
#include "objects/tavo_service.h"
#include "objects/tavo_client.h"

#include "sim/in_process_transport.h"
#include "sim/live_segments.h"
#include "sim/safety_gateway_device.h"
#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>

namespace {

constexpr std::chrono::milliseconds kHubLinkLatency{5};
constexpr int kHubSessionWindowMs = 600;

// Prepared once by main, around the application object that main owns: the worker thread must
// end before the application object and the library's allocators go.
void prepareHubBenchApplication(const QString& home)
{
    qputenv("XDG_DATA_HOME", home.toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
    StandardPath::init();
    // KIVO_BENCH_DEBUG keeps the debug lines, for a run by hand that goes wrong.
    if (qEnvironmentVariableIsEmpty("KIVO_BENCH_DEBUG"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    WorkerThread::create();
}

const TestPki::Pki& hubBenchPki()
{
    static const TestPki::Pki pki = TestPki::Pki::generate();
    return pki;
}

// The simulated monitor with its safety controllers and live segments on the system clock,
// behind a link that spends kHubLinkLatency of real time on every exchange.
struct HubBenchDevice {
    HubBenchDevice()
        : rig(hubBenchPki())
        , clock(std::make_shared<Sim::SystemClock>())
        , gateway(std::make_shared<Sim::SafetyGatewayDevice>(clock))
        , segments(std::make_shared<Sim::LiveSegments>(clock))
        , transport(std::make_shared<Sim::InProcessTransport>(rig.device, clock))
    {
        gateway->attachTo(*rig.objectServer);
        segments->attachTo(*rig.objectServer);
        transport->setLatency(kHubLinkLatency);
    }

    void prepare(ConnectionWorker& worker) const
    {
        // Weakly: the hub's worker is deleted in the worker thread, possibly after this device.
        worker.setTransportFactory([link = std::weak_ptr<Sim::InProcessTransport>(transport)](const Vexa::Connection&) {
            return std::shared_ptr<Vexa::ProtocolBase>(link.lock());
        });
        worker.setCertificateLoader([](CertificateStore& store) { Sim::loadToolCertificates(store, hubBenchPki()); });
        worker.setDeviceIdLookup([](std::string_view, uint64_t) { return std::nullopt; });
        worker.setPairingCodeStore(std::make_shared<MemoryPairingCodeStore>());
    }

    // What the connection stage hands on: an anonymous session over USB.
    DeviceInteractionTask connect() const
    {
        ConnectionWorker worker;
        prepare(worker);
        worker.setConnection(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"));
        bool connected = false;
        QObject::connect(&worker, &ConnectionWorker::finished, &worker, [&connected](bool ok) { connected = ok; });
        worker.start();
        if (!connected)
            throw std::runtime_error("the simulated device did not connect");
        DeviceInteractionTask task(worker.connection(), worker.deviceInfo(), worker.client(), worker.dataMap());
        worker.forget();
        return task;
    }

    Sim::SecureSessionRig rig;
    std::shared_ptr<Sim::SystemClock> clock;
    std::shared_ptr<Sim::SafetyGatewayDevice> gateway;
    std::shared_ptr<Sim::LiveSegments> segments;
    std::shared_ptr<Sim::InProcessTransport> transport;
};

// Ticks every millisecond in the GUI thread and keeps the longest gap between two ticks: the
// longest time the thread did not get back to its event loop (plus the tick itself).
class EventLoopProbe {
public:
    EventLoopProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_lastNs);
            m_lastNs = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_lastNs = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_HubSessionGuiThreadBlocking(benchmark::State& state)
{
    HubBenchDevice device;
    double longest = 0;
    double initMs = 0;
    double disconnectMs = 0;
    uint64_t plotSamples = 0;
    uint64_t settingsChanges = 0;
    uint64_t settingsUpdates = 0;
    for (auto _ : state) {
        const DeviceInteractionTask task = device.connect();
        DeviceInteractionHandler hub;
        hub.setConnectionWorkerSetup([&device](ConnectionWorker& worker) { device.prepare(worker); });
        QObject::connect(&hub, &DeviceInteractionHandler::safetySettingsChanged, [&settingsChanges] { ++settingsChanges; });

        QElapsedTimer timer;
        timer.start();
        if (!hub.init(task)) {
            state.SkipWithError("init refused the session");
            break;
        }
        initMs = std::max(initMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // A request handed in before the service loop runs is cancelled: wait for the loop.
        QElapsedTimer loopStart;
        loopStart.start();
        while (hub.requestService()->state() == Vexa::TavoService::ConnectionState::NotRunning && loopStart.elapsed() < 5000)
            QThread::msleep(1);
        DataPollWorker* poller = hub.dataPollWorker();
        QObject::connect(poller, &DataPollWorker::newPlotData, &hub, [&plotSamples] { ++plotSamples; });
        std::optional<DataPollWorker::RunEnd> plotFailure;
        QObject::connect(poller, &DataPollWorker::plotPollFailed, &hub,
                         [&plotFailure](quint64, DataPollWorker::RunEnd reason) { plotFailure = reason; });
        // The live values need the technician, which this link grants without a login.
        hub.accquireRoleTechnician();

        EventLoopProbe probe;
        probe.start();
        hub.pollStatesStart();
        poller->setPlotVariables(Parameter::Plot::Intensity | Parameter::Plot::BlockIntensity);
        QMetaObject::invokeMethod(poller, &DataPollWorker::plotPollStart);
        runEventLoopFor(kHubSessionWindowMs / 3);
        const uint64_t settingsBefore = settingsChanges;
        if (!hub.readDeviceSettings(0))
            state.SkipWithError("the hub refused to read range A");
        runEventLoopFor(kHubSessionWindowMs - kHubSessionWindowMs / 3);
        QMetaObject::invokeMethod(poller, &DataPollWorker::plotPollStop);
        QMetaObject::invokeMethod(poller, &DataPollWorker::plotPollCleanup);
        hub.pollStatesStop();
        runEventLoopFor(20);
        probe.stop();
        longest = std::max(longest, probe.longestMs());
        settingsUpdates += settingsChanges - settingsBefore;
        if (plotFailure)
            state.SkipWithError(("the plot did not run: reason " + std::to_string(static_cast<int>(*plotFailure))).c_str());

        timer.restart();
        if (!hub.disconnect())
            state.SkipWithError("the service thread did not stop");
        disconnectMs = std::max(disconnectMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QElapsedTimer shutdown;
        shutdown.start();
        while (hub.isConnected() && shutdown.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The workers are deleted in the worker thread: before the simulated device goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WorkerThread::finishPostedWork(5000);
    state.counters["longest_gui_block_ms"] = longest;
    state.counters["init_ms"] = initMs;
    state.counters["disconnect_ms"] = disconnectMs;
    state.counters["plot_samples"] = static_cast<double>(plotSamples);
    // Safety-settings updates that reached the hub after the read of range A.
    state.counters["settings_updates"] = static_cast<double>(settingsUpdates);
}
BENCHMARK(BM_HubSessionGuiThreadBlocking)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QTemporaryDir home;
    prepareHubBenchApplication(home.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WorkerThread::finishPostedWork(5000);
    return 0;
}
