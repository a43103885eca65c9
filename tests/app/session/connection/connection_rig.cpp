/*
 * Builds the rig for connection tests: a simulated monitor with session-control objects and two
 * accounts, and a harness that wires a ConnectionWorker to it through the simulator's transport,
 * optionally over a TavoService running on its own thread. Each worker signal is connected
 * directly, so its handler runs in the emitting thread, appends a named event under the mutex and
 * answers any question from the test's Answers or cancels it. Tests then poll the event list with
 * waitFor, which pumps the Qt event loop. Teardown stops and joins the service thread before the
 * worker is destroyed.
 */
#include "connection_rig.h"

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include "sim/login_server.h"
#include "sim/object_server.h"
#include "sim/session_control_objects.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>

namespace ConnectionTest {

const TestPki::Pki& testPki()
{
    // A function-local static is built on the first call only, and its initialisation is
    // thread-safe, so every harness in the process shares one PKI.
    static const TestPki::Pki pki = TestPki::Pki::generate();
    return pki;
}

Sim::DeviceProfile SimulatedMonitor::profileWithSessionObjects(Sim::DeviceProfile profile)
{
    // The check is taken before the objects are added, so that a profile that had no identify ids
    // still has none afterwards.
    const bool identifies = !profile.identifyIds.empty();
    Sim::addSessionControlObjects(profile);
    if (!identifies)
        profile.identifyIds.clear(); // a device whose identify reply is empty stays so
    return profile;
}

SimulatedMonitor::SimulatedMonitor(Sim::DeviceProfile profile)
    : rig(std::make_unique<Sim::SecureSessionRig>(testPki(), 251, profileWithSessionObjects(std::move(profile))))
{
    namespace Roles = Sim::RoleBits;
    rig->loginServer->addAccount(Sim::Account::user("tech", Roles::Technician | Roles::Usb).withPassword("pw"));
    rig->loginServer->addAccount(Sim::Account::system(5, Roles::SecurityAdmin | Roles::Usb).withPassword("recover"));
    Sim::wirePairingReset(*rig->objectServer, rig->loginServer);
}

WorkerHarness::WorkerHarness(SimulatedMonitor& simulated, bool withService, bool secure)
    : monitor(simulated)
    , connection(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim"))
{
    connection->setSecureCom(secure);
    // The same transport goes to the client here and to the worker's transport factory below, so
    // both paths reach one simulated device.
    const auto transport = monitor.rig->transport;
    if (withService) {
        client = std::make_shared<Vexa::TavoClient>();
        client->init(connection, transport);
        Sim::loadToolCertificates(client->certStore(), testPki());
        // The pause after a lost link passes on the device's clock: a retry costs no real
        // time, and a link dropped for a set time comes back after the retries that span it.
        Vexa::TavoService::Timing timing;
        timing.pause = [clock = monitor.rig->clock](std::chrono::milliseconds pause) { clock->pause(pause); };
        service = std::make_shared<Vexa::TavoService>(client, client->dataMap(), timing);
        // The thread holds its own copy of the shared pointer, so the service outlives any reset
        // of the member while exec() runs.
        m_serviceThread = std::thread([service = service] { service->exec(); });
        // A request handed in before the loop runs would be cancelled.
        for (int i = 0; i < 1000 && service->state() == Vexa::TavoService::ConnectionState::NotRunning; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        worker = std::make_unique<ConnectionWorker>(service, client);
    } else {
        worker = std::make_unique<ConnectionWorker>();
        // Without a service, the harness's client is the worker's own, so tests can inspect it
        // either way.
        client = worker->client();
    }
    worker->setConnection(connection);
    worker->setTransportFactory([transport](const Vexa::Connection&) { return transport; });
    worker->setCertificateLoader([](CertificateStore& store) { Sim::loadToolCertificates(store, testPki()); });
    worker->setPairingCodeStore(pairingCodes);
    // The lookup always answers nullopt, so the worker never finds a known device id.
    worker->setDeviceIdLookup([](std::string_view, uint64_t) { return std::nullopt; });
    // The device's clock is the simulator's, not the day's.
    worker->setClock([clock = monitor.rig->clock] { return clock->now(); });
    connectSignals();
}

WorkerHarness::~WorkerHarness()
{
    if (m_serviceThread.joinable()) {
        // stop() must come first: exec() would not return otherwise and join() would block
        // forever.
        service->stop();
        m_serviceThread.join();
    }
    // The worker is reset explicitly so it goes before the service and client it holds references
    // to.
    worker.reset();
}

void WorkerHarness::record(std::string event)
{
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
}

std::vector<std::string> WorkerHarness::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

void WorkerHarness::clearEvents()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
    // The roles are cleared together with the events so the two lists stay in step.
    m_carriedRoles.clear();
}

std::vector<SessionRoles> WorkerHarness::carriedRoles() const
{
    std::lock_guard lock(m_mutex);
    return m_carriedRoles;
}

void WorkerHarness::recordRoles(const SessionRoles& roles)
{
    std::lock_guard lock(m_mutex);
    m_carriedRoles.push_back(roles);
}

// Any matching event counts, including one recorded before the call, so clearEvents() first when
// waiting for a new one.
bool WorkerHarness::waitFor(const std::string& event)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        for (const std::string& seen : events())
            if (seen == event)
                return true;
        // Queued signals and timers only run while events are processed; each pass blocks for at
        // most 10 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
}

void WorkerHarness::connectSignals()
{
    ConnectionWorker* w = worker.get();
    const auto direct = Qt::DirectConnection;
    // Writes the LoginResult's integer value, so events read as loginFinished(n).
    const auto result = [](LoginResult r) { return std::to_string(static_cast<int>(r)); };
    QObject::connect(w, &ConnectionWorker::finished, w, [this](bool ok) { record(ok ? "finished(true)" : "finished(false)"); }, direct);
    QObject::connect(w, &ConnectionWorker::loginFinished, w, [this, result](LoginResult r, SessionRoles roles) {
        // The roles are stored before the event, so a test that has seen the event always finds
        // its roles too.
        recordRoles(roles);
        record("loginFinished(" + result(r) + ")");
    }, direct);
    QObject::connect(w, &ConnectionWorker::recoveryLoginFinished, w,
                     [this, result](LoginResult r) { record("recoveryLoginFinished(" + result(r) + ")"); }, direct);
    QObject::connect(w, &ConnectionWorker::logoutFinished, w, [this](SessionRoles roles) {
        recordRoles(roles);
        record("logoutFinished");
    }, direct);
    QObject::connect(w, &ConnectionWorker::userRolesUpdated, w, [this](SessionRoles roles) {
        recordRoles(roles);
        record("userRolesUpdated");
    }, direct);
    QObject::connect(w, &ConnectionWorker::adminSetupFinished, w,
                     [this](Result r, zek_admin_errorcode_t) { record(r.ok() ? "adminSetupFinished(ok)" : "adminSetupFinished(failed)"); }, direct);
    QObject::connect(w, &ConnectionWorker::taskSucceeded, w,
                     [this](bool ok, QString) { record(ok ? "taskSucceeded(true)" : "taskSucceeded(false)"); }, direct);
    QObject::connect(w, &ConnectionWorker::pairingButtonRequested, w, [this] {
        record("pairingButtonRequested");
        if (onPairingButton)
            onPairingButton();
    }, direct);
    QObject::connect(w, &ConnectionWorker::pairingButtonPressed, w, [this] { record("pairingButtonPressed"); }, direct);

    QObject::connect(w, &ConnectionWorker::accountIdRequested, w, [this](PromiseRef<Vexa::Authenticator::AccountId> ref) {
        record("accountIdRequested");
        // An unset answer cancels the question, as a user dismissing the prompt would.
        answers.account ? ref.setValue(*answers.account) : ref.cancel();
    }, direct);
    QObject::connect(w, &ConnectionWorker::passwordRequested, w, [this](PromiseRef<std::string> ref) {
        record("passwordRequested");
        answers.password ? ref.setValue(*answers.password) : ref.cancel();
    }, direct);
    QObject::connect(w, &ConnectionWorker::tokenRequested, w, [this](PromiseRef<bool> ref) {
        record("tokenRequested");
        // The token question is always cancelled.
        ref.cancel();
    }, direct);
    QObject::connect(w, &ConnectionWorker::tokenSlotRequested, w, [this](PromiseRef<int> ref, QStringList names) {
        record("tokenSlotRequested");
        slotNamesAsked = names;
        answers.slot ? ref.setValue(*answers.slot) : ref.cancel();
    }, direct);
    // PINs are used in order, one per question, and cancelled once none are left: with pins {"1",
    // "2"} the first question gets "1", the second "2" and the third is cancelled.
    QObject::connect(w, &ConnectionWorker::pinCodeRequested, w, [this](PromiseRef<std::string> ref, bool isFirstTry, int tries) {
        record("pinCodeRequested");
        pinQuestions.emplace_back(isFirstTry, tries);
        if (answers.pins.empty()) {
            ref.cancel();
            return;
        }
        ref.setValue(answers.pins.front());
        answers.pins.erase(answers.pins.begin());
    }, direct);
}

} // namespace ConnectionTest
