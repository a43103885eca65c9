/*
 * Runs a real DeviceInteractionHandler in session with a simulated monitor whose settings objects
 * are served by DeviceSettingsObjects. start attaches those objects, hooks every write, connects,
 * initialises the hub and waits for the technician role. The test then reads the stored values and
 * the write log, which is shared with the serving thread under a mutex.
 */
#include "output_settings_support.h"

#include "session/hub/device_interaction_handler.h"
#include "shell/framework/worker_thread.h"

#include "app/session/hub/hub_stage_rig.h"
#include "sim/device_settings_objects.h"

#include <QtQml>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// Every object DeviceSettingsObjects serves.
std::vector<uint16_t> settingsObjectIds()
{
    // Twelve fixed ids plus four per output. The stride of 32 gives output 1 the ids 553, 554, 563
    // and 565, for 28 ids in total.
    std::vector<uint16_t> ids{128, 133, 138, 135, 136, 768, 832, 778, 837, 780, 839, 2080};
    for (uint16_t output = 0; output < 4; ++output)
        for (uint16_t offset : {521, 522, 531, 533})
            ids.push_back(static_cast<uint16_t>(offset + 32 * output));
    return ids;
}

} // namespace

struct SimulatedSettingsHub::Session {
    HubSessionTest::HubStage stage;
    std::shared_ptr<Sim::DeviceSettingsObjects> settingsObjects = std::make_shared<Sim::DeviceSettingsObjects>();
    DeviceInteractionHandler hub;
    // Filled on the serving thread, read by the test between requests.
    std::shared_ptr<std::mutex> writtenMutex = std::make_shared<std::mutex>();
    // The mutex and the list are shared_ptrs so that the write hooks, which capture copies, keep
    // them alive independently of the Session.
    std::shared_ptr<std::vector<uint16_t>> written = std::make_shared<std::vector<uint16_t>>();
    bool started = false;
};

SimulatedSettingsHub::SimulatedSettingsHub()
    : m_session(std::make_unique<Session>())
{
}

SimulatedSettingsHub::~SimulatedSettingsHub()
{
    // A session is ended only after init succeeded.
    if (m_session->started)
        HubSessionTest::endSession(m_session->hub);
    // Posted worker work is finished before the Session members are destroyed.
    WorkerThread::finishPostedWork(60000);
}

QObject* SimulatedSettingsHub::handler() const { return &m_session->hub; }

bool SimulatedSettingsHub::start()
{
    Session& s = *m_session;
    // A second call does nothing and reports success.
    if (s.started)
        return true;
    Sim::ObjectServer& server = *s.stage.monitor.rig->objectServer;
    s.settingsObjects->attachTo(server);
    for (uint16_t id : settingsObjectIds()) {
        // Each hook records only the object id, in the order the writes reach the server.
        server.setWriteHook(id, [mutex = s.writtenMutex, written = s.written](uint16_t object, const std::vector<uint8_t>&) {
            const std::lock_guard<std::mutex> lock(*mutex);
            written->push_back(object);
        });
    }
    const DeviceInteractionTask task = s.stage.connect(true);
    if (!task.valid())
        return false;
    s.stage.prepare(s.hub);
    if (!s.hub.init(task))
        return false;
    // started is set before the role request, so the destructor still ends the session even when
    // the technician wait fails.
    s.started = true;
    s.hub.accquireRoleTechnician();
    return ConnectionStageTest::eventually([&] { return s.hub.userIsTechnician(); });
}

double SimulatedSettingsHub::deviceSingle(int id) const
{
    const auto bytes = m_session->stage.monitor.rig->objectServer->value(static_cast<uint16_t>(id));
    // NaN is returned both for an absent object and for one whose value is not exactly 4 bytes
    // long.
    return bytes && bytes->size() == 4 ? static_cast<double>(Sim::DeviceSettingsObjects::toSingle(*bytes)) : std::nan("");
}

int SimulatedSettingsHub::deviceWord(int id) const
{
    const auto bytes = m_session->stage.monitor.rig->objectServer->value(static_cast<uint16_t>(id));
    // Exactly 2 bytes are required; anything else gives -1.
    return bytes && bytes->size() == 2 ? Sim::DeviceSettingsObjects::toWord(*bytes) : -1;
}

bool SimulatedSettingsHub::hasUnsavedEdits() const
{
    const DeviceSettingsEditor& editor = m_session->hub.deviceSettingsEditor();
    return !(editor.deviceSettings() == editor.editedSettings());
}

QVariantList SimulatedSettingsHub::writtenObjects() const
{
    // The list is copied under the same mutex the hooks lock, so a write arriving meanwhile cannot
    // change it mid-copy.
    const std::lock_guard<std::mutex> lock(*m_session->writtenMutex);
    QVariantList ids;
    for (uint16_t id : *m_session->written)
        ids.append(id);
    return ids;
}

void registerOutputSettingsTestTypes()
{
    qmlRegisterType<SimulatedSettingsHub>("Kivo.Test", 1, 0, "SimulatedSettingsHub");
}
