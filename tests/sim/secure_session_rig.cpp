/*
 * Connects the library's plain client to a simulated flame monitor through the in-process
 * transport, then loads the tool's certificates of the test PKI into the client's store.
 */
#include "secure_session_rig.h"

#include <stdexcept>
#include <utility>

namespace Sim {

void loadToolCertificates(CertificateStore& store, const TestPki::Pki& pki)
{
    using Slot = CertificateStore::Certificate;
    store.setCertificate(Slot::Root, pki.root.pem());
    store.setCertificate(Slot::Sm, pki.sm.pem());
    store.setCertificate(Slot::KivoPd, pki.kivoPd.pem());
    store.setCertificate(Slot::EecKivoPd, pki.eecKivoPd.pem());
    store.setCertificate(Slot::ZekFw, pki.zekFw.pem());
    store.setKey(CertificateStore::Key::EecKivoPd, pki.eecKivoPd.rawPrivateKey());
}

SecureSessionRig::SecureSessionRig(const TestPki::Pki& pki, uint64_t maxPacketSize, DeviceProfile profile)
    : SecureFlameMonitor(pki, maxPacketSize, std::move(profile))
    , transport(std::make_shared<InProcessTransport>(device, clock))
    , plainClient(std::make_shared<Vexa::PlixClient>())
{
    // The transport must be up before the client is initialised on it; if either step fails, the
    // rig throws rather than hand a test a dead link.
    if (!transport->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim")).ok() ||
        !plainClient->init(transport).ok())
        throw std::runtime_error("SecureSessionRig: the in-process link did not come up");
    loadToolCertificates(plainClient->certStore(), pki);
}

} // namespace Sim
