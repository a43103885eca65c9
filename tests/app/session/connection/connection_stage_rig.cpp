/*
 * Implements the connection-stage test rig: a scoped swap of the library's scanner factory, a
 * scanner that yields one connection per simulated link whose device facts can be read, a wrapper
 * that advances a shared scan clock and withholds refreshes for dropped devices, a probe that
 * records the handler's signals, and helpers that wire workers and hubs and drive a full connect.
 * prepareHub must run before the hub's init, and connectHubToTheOnlyDevice then reads the tasks
 * the probe collected to hand the last one on to the hub.
 */
#include "connection_stage_rig.h"

#include "session/hub/device_interaction_handler.h"
#include "shell/framework/worker_thread.h"

#include "sim/in_process_transport.h"
#include "sim/secure_session_rig.h"

#include "app/shell/queued_wait.h"

#include <QCoreApplication>
#include <QDebug>

#include <thread>

namespace ConnectionStageTest {

// setFactory returns the factory it replaced; the destructor puts that one back, and copying is
// deleted so the restore happens exactly once.
ScannerFactoryScope::ScannerFactoryScope(InterfaceScanner::Factory factory)
    : m_previous(InterfaceScanner::setFactory(std::move(factory)))
{
}

ScannerFactoryScope::~ScannerFactoryScope() { InterfaceScanner::setFactory(std::move(m_previous)); }

SimulatedLinkScanner::SimulatedLinkScanner(std::vector<Link> links)
    : m_links(std::move(links))
{
}

bool SimulatedLinkScanner::doStart()
{
    // Restarting resets the cursor, so each new scan lists every link again from the first.
    m_next = 0;
    m_scanning = true;
    return true;
}

std::shared_ptr<Vexa::Connection> SimulatedLinkScanner::doNext()
{
    // Each call resumes where the last one stopped and skips links whose device facts cannot be
    // read. It returns nullptr once every link has been tried, while m_scanning stays true until
    // doStop.
    while (m_next < m_links.size()) {
        const Link& link = m_links[m_next++];
        // Every link is presented as a USB connection named after the link, whatever transport it
        // uses.
        auto connection = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, link.name);
        if (auto info = readDeviceInfo(connection, link.transport)) {
            connection->setInfo(std::move(*info));
            return connection;
        }
    }
    return nullptr;
}

bool SimulatedLinkScanner::doStop()
{
    m_scanning = false;
    return true;
}

SteppingScanner::SteppingScanner(std::unique_ptr<InterfaceScanner> inner, std::shared_ptr<ScanRecord> record, int64_t stepMs)
    : m_inner(std::move(inner))
    , m_record(std::move(record))
    , m_step(stepMs)
{
    // Counts constructions, so a test can see how often the factory built a scanner.
    ++m_record->scannersMade;
}

std::shared_ptr<Vexa::Connection> SteppingScanner::doNext()
{
    ++m_record->passes;
    // The clock advances before the inner pass; with stepMs 500, three passes leave nowMs at 1500.
    m_record->nowMs += m_step;
    return m_inner->scanNext();
}

std::shared_ptr<Vexa::Connection> SteppingScanner::doUpdate(std::shared_ptr<Vexa::Connection> connection)
{
    {
        // The lock is needed because the test thread may write the dropped set while the scan
        // worker reads it. A dropped uuid gets nullptr and never reaches the inner scanner.
        std::lock_guard lock(m_record->mutex);
        if (m_record->dropped.count(std::string(connection->uuid())))
            return nullptr;
    }
    return m_inner->updateConnection(std::move(connection));
}

HandlerProbe::HandlerProbe()
    : handler(std::make_unique<ConnectionHandler>())
{
    // Each connection uses context as its receiver, so signals emitted from another thread are
    // queued and handled in the thread that built the probe.
    ConnectionHandler* h = handler.get();
    QObject::connect(h, &BaseHandler::nextTask, &context, [this](QVariant task) { tasks.push_back(std::move(task)); });
    QObject::connect(h, &ConnectionHandler::interfaceUnavailable, &context, [this](int) { ++unavailable; });
    QObject::connect(h, &ConnectionHandler::userNameAndPasswordRequested, &context,
                     [this] { questions.push_back("userNameAndPassword"); });
    QObject::connect(h, &ConnectionHandler::passwordRequested, &context,
                     [this](QString name) { questions.push_back("password(" + name.toStdString() + ")"); });
    QObject::connect(h, &ConnectionHandler::tokenRequested, &context, [this] { questions.push_back("token"); });
    QObject::connect(h, &ConnectionHandler::tokenSlotRequested, &context,
                     [this](QStringList names) { questions.push_back("tokenSlot(" + names.join(',').toStdString() + ")"); });
    QObject::connect(h, &ConnectionHandler::pinCodeRequested, &context, [this](bool first, int tries) {
        questions.push_back("pin(" + std::string(first ? "first" : "again") + "," + std::to_string(tries) + ")");
    });
}

HandlerProbe::~HandlerProbe()
{
    // The handler is destroyed before the worker thread's posted jobs are drained, with the drain
    // bounded by QueuedWait::kWaitMs.
    handler.reset();
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
}

std::vector<TaskEnum::Task> HandlerProbe::taskTypes() const
{
    std::vector<TaskEnum::Task> out;
    for (const QVariant& task : tasks) {
        // Tasks are matched by their exact meta type; anything else is read as a BaseTask.
        if (task.metaType() == QMetaType::fromType<ConnectionTask>())
            out.push_back(task.value<ConnectionTask>().type());
        else if (task.metaType() == QMetaType::fromType<DeviceInteractionTask>())
            out.push_back(task.value<DeviceInteractionTask>().type());
        else
            out.push_back(task.value<BaseTask>().type());
    }
    return out;
}

void prepareConnectionWorker(ConnectionWorker& worker, std::map<std::string, std::shared_ptr<Sim::InProcessTransport>> transports,
                             std::function<std::chrono::system_clock::time_point()> clock)
{
    // An empty map keeps the worker's own transport factory. Otherwise transports are looked up by
    // uuid, and an unknown uuid gets nullptr.
    if (!transports.empty()) {
        worker.setTransportFactory([transports](const Vexa::Connection& connection) -> std::shared_ptr<Vexa::ProtocolBase> {
            const auto it = transports.find(std::string(connection.uuid()));
            return it == transports.end() ? nullptr : it->second;
        });
    }
    worker.setCertificateLoader([](CertificateStore& store) { Sim::loadToolCertificates(store, ConnectionTest::testPki()); });
    worker.setPairingCodeStore(std::make_shared<MemoryPairingCodeStore>());
    // Always answering nullopt makes every device count as new.
    worker.setDeviceIdLookup([](std::string_view, uint64_t) { return std::nullopt; });
    if (clock)
        worker.setClock(std::move(clock));
}

void prepareHub(DeviceInteractionHandler& hub, std::function<std::chrono::system_clock::time_point()> clock)
{
    // This runs for each connection worker the hub makes, with an empty map, so those workers use
    // the library's transports.
    hub.setConnectionWorkerSetup(
        [clock = std::move(clock)](ConnectionWorker& worker) { prepareConnectionWorker(worker, {}, clock); });
    // The requested pause is ignored; each round sleeps a fixed 20 ms.
    hub.setServiceTiming({{}, [](std::chrono::milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }});
}

bool connectHubToTheOnlyDevice(HandlerProbe& probe, DeviceInteractionHandler& hub)
{
    ConnectionHandler& handler = *probe.handler;
    handler.usbSelected();
    // Waits for exactly one listed row; a second device also fails this step.
    if (!eventually([&] { return handler.connectionListModel()->rowCount() == 1; })) {
        qDebug() << "connectHubToTheOnlyDevice(): the device was not found";
        return false;
    }
    handler.scanStop();
    settle();
    handler.connectionSelected(0, false);
    const auto connectTasks = probe.tasksOf<ConnectionTask>();
    if (connectTasks.empty())
        return false;
    handler.startConnecting(connectTasks.back());
    // Fails if connecting never ends within the wait, or if it ends without a connection.
    if (!eventually([&] { return !handler.isConnecting(); }) || !handler.isConnected()) {
        qDebug() << "connectHubToTheOnlyDevice(): not connected:" << handler.loginMessage();
        return false;
    }
    handler.confirmConnected();
    const auto handedOn = probe.tasksOf<DeviceInteractionTask>();
    // The hub starts from the last DeviceInteractionTask the handler emitted.
    return !handedOn.empty() && hub.init(handedOn.back());
}

bool disconnectHub(DeviceInteractionHandler& hub)
{
    // If disconnect() returns false, the function returns false at once without waiting.
    return hub.disconnect() && eventually([&] { return !hub.isConnected(); });
}

bool eventually(const std::function<bool()>& condition) { return QueuedWait::waitUntil(condition); }

void settle()
{
    // The worker's posted jobs run first; two rounds of event processing then deliver the answers
    // queued during that work, including ones posted while the first round runs.
    WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace ConnectionStageTest
