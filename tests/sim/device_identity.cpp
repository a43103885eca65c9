/*
 * Makes the certificate sets a simulated device can present in its init reply, from the given test
 * PKI or from authorities made on the spot. Each factory pairs a signer certificate and its key
 * with a chain certificate through presenting. genuine and toolsOwn reuse certificates of the PKI,
 * while the other factories issue a fresh signer.
 */
#include "device_identity.h"

namespace Sim {
namespace {

DeviceIdentity presenting(const TestPki::Identity& signer, const TestPki::Identity& chain)
{
    // Field order follows the struct: signer DER, signer key, chain DER.
    return DeviceIdentity{signer.der(), signer.key, chain.der()};
}

} // namespace

DeviceIdentity DeviceIdentity::genuine(const TestPki::Pki& pki)
{
    return presenting(pki.device, pki.sm);
}

DeviceIdentity DeviceIdentity::expired(const TestPki::Pki& pki)
{
    const auto device = TestPki::issue(pki.sm, {.commonName = "expired flame monitor",
                                                .validity = TestPki::Validity::expired()});
    return presenting(device, pki.sm);
}

DeviceIdentity DeviceIdentity::foreignRoot()
{
    const auto root = TestPki::makeRoot("foreign root");
    // The foreign intermediate gets the Authority role so that it can issue the device certificate
    // below it.
    const auto sm = TestPki::issue(root, {.commonName = "sm.orvan.iacs", .role = TestPki::Role::Authority});
    const auto device = TestPki::issue(sm, {.commonName = "foreign flame monitor"});
    return presenting(device, sm);
}

DeviceIdentity DeviceIdentity::selfMadeSigner(const TestPki::Pki& pki)
{
    // The counterfeit root takes the first common name of pki.sm's subject (at throws if there is
    // none). The signer it issues therefore names an issuer with sm's common name, though a
    // different key signs it.
    const auto counterfeit = TestPki::makeRoot(pki.sm.certificate->subject_info("X520.CommonName").at(0));
    const auto signer = TestPki::issue(counterfeit, {.commonName = "test flame monitor"});
    return presenting(signer, pki.sm);
}

DeviceIdentity DeviceIdentity::toolsOwn(const TestPki::Pki& pki)
{
    return presenting(pki.eecKivoPd, pki.kivoPd);
}

DeviceIdentity DeviceIdentity::toolIssued(const TestPki::Pki& pki)
{
    // It is signed by the tool's genuine intermediate, not by sm.
    const auto other = TestPki::issue(pki.kivoPd, {.commonName = "eec.kivo-pd.orvan.iacs"});
    return presenting(other, pki.kivoPd);
}

} // namespace Sim
