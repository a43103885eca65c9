/*
 * Builds one simulated flame monitor and wires its servers together. The session server and the
 * object server both attach to the one container-transfer device. Object access that the session
 * server decrypts goes to the object server on its session channel, and the login server's roles
 * flow to the object server too. The two counters read the session server's log of accepted inner
 * payloads, which no init request clears, so they count over the monitor's whole life.
 */
#include "secure_flame_monitor.h"

#include "sim/session_wire.h"

#include <algorithm>
#include <utility>

namespace Sim {

SecureFlameMonitor::SecureFlameMonitor(const TestPki::Pki& pki, uint64_t maxPacketSize, DeviceProfile profile)
    : clock(std::make_shared<ManualClock>())
    , device(std::make_shared<ContainerTransferDevice>(maxPacketSize))
    , server(std::make_shared<SecureSessionServer>(DeviceIdentity::genuine(pki), pki.root.der()))
    , objectServer(std::make_shared<ObjectServer>(std::move(profile)))
    , loginServer(std::make_shared<LoginServer>(pki.root.der(), clock))
{
    server->attachTo(*device);
    objectServer->attachTo(*device);
    // The container type the server passes is ignored, and the captured shared pointer keeps the
    // object server alive inside the handler.
    server->setObjectAccessHandler([objects = objectServer](uint8_t, const std::vector<uint8_t>& request) {
        return objects->handleContainer(request, ObjectServer::Channel::Session);
    });
    loginServer->attachTo(*server);
    loginServer->onSessionRoles([objects = objectServer](std::optional<uint32_t> roles) {
        objects->setSessionRoles(roles);
    });
}

uint64_t SecureFlameMonitor::handshakes() const
{
    const std::vector<uint8_t> accepted{SessionWire::ServerAuthResponse, 0x01};
    const auto payloads = server->receivedPayloads();
    return static_cast<uint64_t>(std::count_if(payloads.begin(), payloads.end(),
                                               [&](const auto& p) { return p.innerPayload == accepted; }));
}

void SecureFlameMonitor::expireSession() { server->expireSession(); }

uint64_t SecureFlameMonitor::closeMessages() const
{
    const auto payloads = server->receivedPayloads();
    return static_cast<uint64_t>(std::count_if(payloads.begin(), payloads.end(), [](const auto& p) {
        return !p.innerPayload.empty() && p.innerPayload.front() == SessionWire::Close;
    }));
}

} // namespace Sim
