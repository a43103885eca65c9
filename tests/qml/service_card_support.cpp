/*
 * Makes a software token that stands for a service card. The token stays absent until insert()
 * gives it a fresh P-256 key, a certificate signed by the test PKI's root and a PIN. insert() then
 * enrols that certificate on the monitor's login server as system account 2 or 3. The token counts
 * the PINs tried and the signatures made, which pinsVerified and signatures read back. insert()
 * succeeds at most once per card.
 */
#include "service_card_support.h"

#include "simulated_monitor.h"

#include "app/session/connection/connection_rig.h"
#include "app/session/connection/fake_token_backend.h"
#include "sim/login_server.h"
#include "sim/secure_session_rig.h"

#include <botan/auto_rng.h>
#include <botan/ecdsa.h>
#include <botan/pkcs10.h>
#include <botan/pkix_types.h>
#include <botan/x509_ca.h>

#include <QtQml>

#include <chrono>

namespace {

constexpr uint8_t kCardManufacturerAccount = 2;
constexpr uint8_t kCardServiceAccount = 3;
constexpr const char* kCardPin = "123456";

} // namespace

struct ServiceTokenCard::Card {
    // The only token backend while the card lives; pulled out until insert().
    ConnectionTest::InstalledToken token;
    bool inserted = false;
};

ServiceTokenCard::ServiceTokenCard()
    : m_card(std::make_unique<Card>())
{
    // The token starts absent, so no card is present before insert().
    m_card->token->present = false;
}

ServiceTokenCard::~ServiceTokenCard() = default;

bool ServiceTokenCard::insert(QObject* simulatedMonitor, int organizationalUnit, const QString& givenName, quint32 roles)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // Only organizational units 1 and 2 map to an account, and a card already inserted refuses a
    // second insert.
    if (!monitor || m_card->inserted || (organizationalUnit != 1 && organizationalUnit != 2))
        return false;

    // The card's own key pair and a certificate from the authority the device trusts.
    Botan::AutoSeeded_RNG rng;
    auto key = std::make_shared<Botan::ECDSA_PrivateKey>(rng, Botan::EC_Group("secp256r1"));
    Botan::X509_DN subject;
    subject.add_attribute(Botan::OID("2.5.4.3"), "service card");
    subject.add_attribute(Botan::OID("2.5.4.42"), givenName.toStdString());
    subject.add_attribute(Botan::OID("2.5.4.11"), std::to_string(organizationalUnit));
    const auto request = Botan::PKCS10_Request::create(*key, subject, Botan::Extensions(), "SHA-256", rng);
    const TestPki::Pki& pki = ConnectionTest::testPki();
    const Botan::X509_CA authority(*pki.root.certificate, *pki.root.key, "SHA-256", rng);
    const auto now = std::chrono::system_clock::now();
    // The certificate is valid from 24 hours before now to 365 days after.
    const Botan::X509_Certificate certificate = authority.sign_request(
        request, rng, Botan::X509_Time(now - std::chrono::hours(24)), Botan::X509_Time(now + std::chrono::hours(24 * 365)));
    ConnectionTest::FakeTokenBackend& token = *m_card->token;
    token.certificatePem = certificate.PEM_encode();
    token.signingKey = key;
    token.pinNeeded = true;
    token.pin = kCardPin;
    token.tries = 3;
    token.present = true;

    // Unit 1 enrols manufacturer account 2, unit 2 service account 3, each with the caller's roles
    // and this card's certificate in DER form.
    const uint8_t account = organizationalUnit == 1 ? kCardManufacturerAccount : kCardServiceAccount;
    monitor->sessionRig().loginServer->addAccount(
        Sim::Account::system(account, roles).withTokenCertificate(certificate.BER_encode()));
    m_card->inserted = true;
    return true;
}

QStringList ServiceTokenCard::pinsVerified() const
{
    QStringList pins;
    for (const std::string& pin : m_card->token->pinsTried)
        pins.append(QString::fromStdString(pin));
    return pins;
}

int ServiceTokenCard::signatures() const { return m_card->token->signatures; }

quint32 ServiceTokenCard::sessionRoles(QObject* simulatedMonitor) const
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // Gives 0 both for an object that is not a monitor and for a login server that reports no
    // session.
    return monitor ? monitor->sessionRig().loginServer->sessionRoles().value_or(0) : 0;
}

void registerServiceCardTestTypes() { qmlRegisterType<ServiceTokenCard>("Kivo.Test", 1, 0, "ServiceTokenCard"); }
