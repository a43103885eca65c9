#pragma once

// One complete simulated flame monitor as its transports reach it: the container-transfer
// device, the secure-session server with the device identity of the test PKI, the object
// server (plain type-0 containers with the anonymous roles, object access inside the session
// with the roles of the login) and the login server, whose accounts each test seeds and whose
// clock only moves when the test says so. A transport adapter (in-process, USB frames, Modbus
// slave) is put in front of `device`.

#include "sim/container_transfer_device.h"
#include "sim/device_profile.h"
#include "sim/login_server.h"
#include "sim/object_server.h"
#include "sim/secure_session_server.h"
#include "sim/sim_clock.h"
#include "support/test_pki.h"

#include <cstdint>
#include <memory>

namespace Sim {

struct SecureFlameMonitor {
    // The device presents the genuine identity of the PKI and trusts the PKI's root; its
    // objects are those of the profile; it cuts its packets to maxPacketSize.
    explicit SecureFlameMonitor(const TestPki::Pki& pki, uint64_t maxPacketSize = 251,
                                DeviceProfile profile = DeviceProfile::flameMonitor());

    // What the device saw of the tool's sessions: completed handshakes (the tool's server
    // authentication response accepted) and close messages.
    uint64_t handshakes() const;
    uint64_t closeMessages() const;

    // The device forgets the secure session, as its session time-out does: the next encrypted
    // frame is refused with container-transfer error 8 and the login's roles are gone; a new
    // handshake and login work as before.
    void expireSession();

    std::shared_ptr<ManualClock> clock; // the device's
    std::shared_ptr<ContainerTransferDevice> device;
    std::shared_ptr<SecureSessionServer> server;
    std::shared_ptr<ObjectServer> objectServer;
    std::shared_ptr<LoginServer> loginServer;
};

} // namespace Sim
