#pragma once

// A simulated device with its secure-session server behind the in-process transport, and the
// library's plain container-transfer client connected to it and holding the tool's
// certificate set of the test PKI: the setup in which a SecureComClient is tested and
// measured through the real stack.
//
// The device is complete: its object server answers object access inside the session (with
// the session's roles once a login set them) and plain containers of type 0 (with the
// anonymous roles), and its login server answers the user login, with accounts that each
// test seeds and a device clock that only moves when the test says so.

#include "link/plix_client.h"
#include "sim/in_process_transport.h"
#include "sim/secure_flame_monitor.h"
#include "support/test_pki.h"

#include <memory>

namespace Sim {

// The tool's set as a certificate folder holds it: root, sm, KivoPd, EecKivoPd and ZekFw as
// PEM text, and the raw EecKivoPd key.
void loadToolCertificates(CertificateStore& store, const TestPki::Pki& pki);

// The link's latency is spent on the device's clock.
struct SecureSessionRig : SecureFlameMonitor {
    // The device presents the genuine identity of the PKI and trusts the PKI's root; its
    // objects are those of the profile.
    explicit SecureSessionRig(const TestPki::Pki& pki, uint64_t maxPacketSize = 251,
                              DeviceProfile profile = DeviceProfile::flameMonitor());

    std::shared_ptr<InProcessTransport> transport;
    std::shared_ptr<Vexa::PlixClient> plainClient;
};

} // namespace Sim
