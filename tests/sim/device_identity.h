#pragma once

// What a simulated device presents in its init reply: the certificate whose key signs the
// tool's connection certificate, that key, and a second certificate offered as the signer's
// intermediate. The genuine identity comes from the test PKI; the others are the rogue
// devices of the failure tests.

#include "support/test_pki.h"

#include <botan/ecdsa.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

struct DeviceIdentity {
    std::vector<uint8_t> signerCertificate; // DER; first certificate of the init reply
    std::shared_ptr<Botan::ECDSA_PrivateKey> signerKey;
    std::vector<uint8_t> chainCertificate;  // DER; second certificate

    // The device certificate under the genuine sm.
    static DeviceIdentity genuine(const TestPki::Pki& pki);
    // A device certificate under the genuine sm whose validity ended yesterday.
    static DeviceIdentity expired(const TestPki::Pki& pki);
    // A complete chain of its own under a root that the tool does not know.
    static DeviceIdentity foreignRoot();
    // A self-made signer next to the genuine sm: issued in sm's name by a counterfeit
    // authority with a key of its own, so only the signer's own path check can unmask it.
    static DeviceIdentity selfMadeSigner(const TestPki::Pki& pki);
    // The tool's own end-entity certificate and key (installed with every tool), with the
    // tool's intermediate as the chain: its path reaches the same root as a device's.
    static DeviceIdentity toolsOwn(const TestPki::Pki& pki);
    // Another certificate issued by the tool's intermediate, as another installation of the
    // tool would carry it.
    static DeviceIdentity toolIssued(const TestPki::Pki& pki);
};

} // namespace Sim
