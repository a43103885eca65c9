#pragma once

// A connection worker wired to a simulated flame monitor through the real stack:
// ConnectionWorker -> TavoClient (-> TavoService) -> [SecureComClient ->] PlixClient ->
// InProcessTransport -> simulated device. The worker's signals are written into one event
// list, in the order they came, so that tests can compare whole sequences; its questions are
// answered at once, in the asking thread, from the answers the test set.

#include "session/connection/connection_worker.h"

#include "link/connection.h"

#include "sim/device_profile.h"
#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ConnectionTest {

// The device's test PKI, made once per process.
const TestPki::Pki& testPki();

// The simulated device: its profile with the session-status and pairing-reset objects, a
// technician "tech" with password "pw", and the recovery account 5 with "recover".
struct SimulatedMonitor {
    explicit SimulatedMonitor(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor());
    static Sim::DeviceProfile profileWithSessionObjects(Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor());

    std::unique_ptr<Sim::SecureSessionRig> rig;
};

struct Answers {
    std::optional<Vexa::Authenticator::AccountId> account = Vexa::Authenticator::AccountId(std::string("tech"));
    std::optional<std::string> password = std::string("pw");
    std::optional<int> slot = 0;
    std::vector<std::string> pins;
};

class WorkerHarness {
public:
    // Without a service: the connection handler's worker. With one: the hub's, over a client
    // that is already connected, and a service thread running the queue.
    explicit WorkerHarness(SimulatedMonitor& monitor, bool withService = false, bool secure = false);
    ~WorkerHarness();

    std::vector<std::string> events() const;
    void clearEvents();
    // The roles carried by loginFinished, logoutFinished and userRolesUpdated, in order.
    std::vector<SessionRoles> carriedRoles() const;
    // Runs the event loop until the event has been recorded or 10 s have passed.
    bool waitFor(const std::string& event);

    Answers answers;
    QStringList slotNamesAsked;
    std::vector<std::pair<bool, int>> pinQuestions; // isFirstTry, triesRemaining
    std::function<void()> onPairingButton;

    SimulatedMonitor& monitor;
    std::shared_ptr<Vexa::Connection> connection;
    std::shared_ptr<MemoryPairingCodeStore> pairingCodes = std::make_shared<MemoryPairingCodeStore>();
    std::shared_ptr<Vexa::TavoClient> client;
    std::shared_ptr<Vexa::TavoService> service;
    std::unique_ptr<ConnectionWorker> worker;

private:
    void record(std::string event);
    void recordRoles(const SessionRoles& roles);
    void connectSignals();

    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<SessionRoles> m_carriedRoles;
    std::thread m_serviceThread;
};

} // namespace ConnectionTest
