#include "capi/session_state.h"

#include "capi/vexa.h"
#include "objects/data_map.h"
#include "objects/safety_gateway.h"

#include <botan/secmem.h>
#include <botan/system_rng.h>

#include <QDebug>

#include <exception>

namespace Vexa::Capi {

static_assert(SlotCount == VEXA_SLOT_COUNT);

Session::Session(std::shared_ptr<SafetyMaster> master)
    : master(std::move(master))
{
}

std::shared_ptr<SafetyMaster> createSession()
{
    auto client = std::make_shared<TavoClient>();
    auto map = DataMap::create();
    auto gateway = std::make_shared<SafetyGateway>(std::move(client), std::move(map));
    return std::make_shared<SafetyMaster>(std::move(gateway));
}

SessionState& SessionState::process()
{
    static SessionState state;
    return state;
}

SessionState::SessionState()
{
    // Statics are destroyed in the reverse order of their making. Sessions that a host left
    // connected are released with this state at exit, and a secure session still closes
    // itself then: its keys live in the cryptographic library's secure memory and its frames
    // draw their IVs from the system's random source, both made at their first use. Making
    // them now lets them outlive this state.
    const Botan::secure_vector<uint8_t> poolBeforeState(1);
    Botan::system_rng();
}

SessionState::~SessionState()
{
    releaseAllButApplication();
    // This runs as the library is unloaded, after Qt's own process-wide state, made after this
    // state, is gone: the application object cannot be destroyed without it any more. It stays
    // for the rest of the process, as in a Qt program that never deletes its application.
    static_cast<void>(m_application.release());
}

Session* SessionState::session(uint32_t slot) const
{
    return slot < SlotCount ? m_slots[slot].get() : nullptr;
}

Session& SessionState::replaceSession(uint32_t slot, std::shared_ptr<SafetyMaster> master)
{
    std::unique_ptr<Session>& held = m_slots.at(slot);
    emptySlot(slot);
    held = std::make_unique<Session>(std::move(master));
    return *held;
}

void SessionState::emptySlot(uint32_t slot)
{
    Session* session = this->session(slot);
    if (!session)
        return;
    // A session left logged in would stay authenticated on the device until it times out.
    try {
        session->client().logout();
    } catch (const std::exception& e) {
        qDebug() << "SessionState::emptySlot(): logout failed:" << e.what();
    }
    release(m_slots[slot]);
}

void SessionState::release(std::unique_ptr<Session>& slot)
{
    // The session's secret keeper wipes every copy its callbacks still hold as it goes.
    slot.reset();
}

void SessionState::stopScanAndClear()
{
    if (m_activeScanner && m_activeScanner->isScanning())
        m_activeScanner->scanStop();
    m_scannedConnections.clear();
}

void SessionState::ensureApplication()
{
    if (!m_application)
        m_application = Vexa::OwnedApplication::createIfMissing();
}

std::shared_ptr<SoftTokenBackend> SessionState::softToken()
{
    if (!m_softToken)
        m_softToken = std::make_shared<SoftTokenBackend>();
    return m_softToken;
}

void SessionState::releaseAll()
{
    releaseAllButApplication();
    m_application.reset();
}

void SessionState::releaseAllButApplication()
{
    m_rawProtocol.reset();
    m_lastSendStatus = 0;
    m_softToken.reset();
    m_scannedConnections.clear();
    for (auto& slot : m_slots)
        release(slot);
    m_activeScanner.reset();
}

} // namespace Vexa::Capi
