#pragma once

#include "capi/secret_copy.h"

#include "link/connection.h"
#include "link/owned_application.h"
#include "link/protocol_base.h"
#include "objects/interface_scanner.h"
#include "objects/safety_master.h"
#include "objects/tavo_client.h"
#include "security/soft_token_backend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vexa::Capi {

constexpr uint32_t SlotCount = 20;

// One session of the flat interface: the safety master, whose gateway holds the session's
// object-access client and data map, and the secrets that the session's login callbacks
// answer with.
struct Session {
    explicit Session(std::shared_ptr<SafetyMaster> master);

    TavoClient& client() const { return *master->tavoClient(); }

    const std::shared_ptr<SafetyMaster> master;
    SecretKeeper secrets;
};

// A new session: an object-access client in its default state (no link yet), the compiled-in
// object table, a safety gateway over both in direct mode and a safety master over it. No
// request queue and no thread serve it: every call runs on the caller's thread.
std::shared_ptr<SafetyMaster> createSession();

// What every function of the flat interface shares: twenty session slots, the connections
// found by the last scan, the active scanner, the soft token and the raw packet channel. No
// lock: the host makes one call at a time.
class SessionState {
public:
    // The library's one state, empty until first used; released when the library is unloaded.
    static SessionState& process();

    SessionState();
    ~SessionState();
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

    // The session in the slot; null for a slot number of 20 or more or an empty slot.
    Session* session(uint32_t slot) const;
    // Puts a new session into a slot below 20. A session that was there is logged out (its
    // result ignored) and released, and its secrets are wiped.
    Session& replaceSession(uint32_t slot, std::shared_ptr<SafetyMaster> master);
    // Logs the slot's session out (its result ignored), wipes its secrets and empties the
    // slot. Nothing for an empty slot or a number of 20 or more.
    void emptySlot(uint32_t slot);

    // Stops a running scan and empties the list of found connections.
    void stopScanAndClear();
    std::vector<std::shared_ptr<Connection>>& scannedConnections() { return m_scannedConnections; }
    const std::shared_ptr<InterfaceScanner>& activeScanner() const { return m_activeScanner; }
    void setActiveScanner(std::shared_ptr<InterfaceScanner> scanner) { m_activeScanner = std::move(scanner); }

    // Bluetooth LE needs a Qt application object. In a host without one, the interface makes
    // its own before the first Bluetooth availability check and keeps it until unload, so that
    // scanners and links come and go under one object that outlives them all.
    void ensureApplication();
    // Whether the application object is the interface's own: vexa_scanNext then runs the
    // pending events, as the host has no event loop that would.
    bool ownsApplication() const { return m_application != nullptr; }

    // Created empty at first use; shared by all sessions.
    std::shared_ptr<SoftTokenBackend> softToken();
    // The current soft token without creating one.
    std::shared_ptr<SoftTokenBackend> softTokenIfAny() const { return m_softToken; }

    // The raw packet channel: a transport of its own and the status of its last send.
    std::shared_ptr<ProtocolBase>& rawProtocol() { return m_rawProtocol; }
    uint32_t& lastSendStatus() { return m_lastSendStatus; }

    // Releases everything as the library does when it is unloaded, in this order: raw
    // channel, soft token (its secrets wiped), found connections, the slots (their secrets
    // wiped; without a logout), the scanner; then the application object the interface made,
    // which at unload stays instead (see the destructor). The state is then as when first
    // used.
    void releaseAll();

private:
    static void release(std::unique_ptr<Session>& slot);
    void releaseAllButApplication();

    std::shared_ptr<ProtocolBase> m_rawProtocol;
    uint32_t m_lastSendStatus = 0;
    std::shared_ptr<SoftTokenBackend> m_softToken;
    std::vector<std::shared_ptr<Connection>> m_scannedConnections;
    std::array<std::unique_ptr<Session>, SlotCount> m_slots;
    std::shared_ptr<InterfaceScanner> m_activeScanner;
    std::unique_ptr<Vexa::OwnedApplication> m_application;
};

} // namespace Vexa::Capi
