/*
 * Backs the QML element CredentialMonitor with a simulated monitor, a user database, a software
 * token and a scanner factory, all held in one Rig that lives as long as the object. The handlers
 * under test reach the monitor through serve and prepareHub, which give them the shared in-process
 * transport and the monitor's clock. The other methods either change what the simulated device or
 * token answers next, or read back what the device recorded. plugToken has to run before
 * addCertificateAccounts, because those accounts are enrolled with the DER of the certificate it
 * issues.
 */
#include "login_dialogs_support.h"

#include "session/connection/connection_handler.h"
#include "session/hub/device_interaction_handler.h"

#include "app/session/connection/connection_stage_rig.h"
#include "app/session/connection/fake_token_backend.h"
#include "sim/first_administrator.h"
#include "sim/in_process_transport.h"
#include "sim/login_server.h"
#include "sim/secure_session_server.h"
#include "sim/user_database.h"

#include <botan/auto_rng.h>
#include <botan/pkcs10.h>
#include <botan/pkix_types.h>
#include <botan/x509_ca.h>

#include <QtQml>

#include <algorithm>
#include <chrono>

namespace {

// The scanner factory and serve use the same link name, so the link a scan lists is the one the
// connection worker can open.
constexpr const char* kCredentialLinkName = "credentials-sim";
// The TOTP secret on the token and in the device's token users.
const std::vector<uint8_t> kCredentialTotpSecret{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
                                       '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};

// The key goes to the token as its signing key, the PEM to the token as its certificate, and the
// DER to the certificate accounts; all three come from one issue call.
struct CredentialCertificate {
    std::shared_ptr<Botan::ECDSA_PrivateKey> key;
    std::string pem;
    std::vector<uint8_t> der;
};

// A brainpoolP256r1 user certificate issued by the test PKI's root, as the device enrols it.
CredentialCertificate issueCredentialCertificate(const std::string& organizationalUnit, const std::string& givenName)
{
    // Each call creates a fresh key pair, so every plugToken yields a new certificate.
    Botan::AutoSeeded_RNG rng;
    CredentialCertificate user;
    user.key = std::make_shared<Botan::ECDSA_PrivateKey>(rng, Botan::EC_Group("brainpool256r1"));
    Botan::X509_DN dn;
    // The subject DN carries a fixed common name plus the caller's given name and organizational
    // unit, which are the two values a test varies.
    dn.add_attribute(Botan::OID("2.5.4.3"), "token user");
    dn.add_attribute(Botan::OID("2.5.4.42"), givenName);
    dn.add_attribute(Botan::OID("2.5.4.11"), organizationalUnit);
    // The request is signed by the user's own key, and the root then signs it, so the resulting
    // certificate chains to the test PKI's root.
    const auto request = Botan::PKCS10_Request::create(*user.key, dn, Botan::Extensions(), "SHA-256", rng);
    const TestPki::Pki& pki = ConnectionTest::testPki();
    const Botan::X509_CA authority(*pki.root.certificate, *pki.root.key, "SHA-256", rng);
    const auto now = std::chrono::system_clock::now();
    // The validity runs from a day before the wall-clock now to a year after it. It is taken from
    // the system clock, not the simulated monitor clock.
    const Botan::X509_Certificate certificate = authority.sign_request(
        request, rng, Botan::X509_Time(now - std::chrono::hours(24)), Botan::X509_Time(now + std::chrono::hours(24 * 365)));
    user.pem = certificate.PEM_encode();
    user.der = certificate.BER_encode();
    return user;
}

// A monitor whose USB link gives only the operator without a login: the technician and the
// administrator log in with their passwords.
Sim::DeviceProfile operatorOnlyOverUsb()
{
    // Starts from the stock profile and changes only the anonymous roles of the USB interface.
    Sim::DeviceProfile profile = Sim::DeviceProfile::flameMonitor();
    profile.anonymousRoles[Sim::Interface::Usb] = Sim::RoleBits::Operator | Sim::RoleBits::Usb;
    return profile;
}

} // namespace

// Members are built in declaration order, so the monitor exists before the scanner lambda, which
// captures this and reads monitor.rig->transport only when a scan runs.
struct CredentialMonitor::Rig {
    ConnectionTest::SimulatedMonitor monitor{operatorOnlyOverUsb()};
    ConnectionTest::InstalledToken token;
    std::shared_ptr<Sim::UserDatabase> users = std::make_shared<Sim::UserDatabase>();
    std::vector<uint8_t> certificateDer;
    // Every scan, for any connection type, lists exactly one simulated link: this monitor's
    // transport under kCredentialLinkName.
    ConnectionStageTest::ScannerFactoryScope scanners{[this](Vexa::Connection::Type) -> std::unique_ptr<InterfaceScanner> {
        return std::make_unique<ConnectionStageTest::SimulatedLinkScanner>(
            std::vector<ConnectionStageTest::SimulatedLinkScanner::Link>{{kCredentialLinkName, monitor.rig->transport}});
    }};

    // The returned function holds its own copy of the clock's shared pointer, so it keeps working
    // in the worker and hub even if the Rig is destroyed first.
    std::function<std::chrono::system_clock::time_point()> clock() const
    {
        return [clock = monitor.rig->clock] { return clock->now(); };
    }
};

CredentialMonitor::CredentialMonitor()
    : m_rig(std::make_unique<Rig>())
{
    // Zero latency lets replies arrive at once, so journeys do not wait on simulated transport
    // delays.
    m_rig->monitor.rig->transport->setLatency(std::chrono::milliseconds(0));
    // The user database answers through the monitor's object server; addDatabaseAdmin and
    // logInDatabaseAdmin work only on this attached instance.
    m_rig->users->attachTo(m_rig->monitor.rig->objectServer);
    // The token starts unplugged, and plugToken is what makes it present. Its TOTP secret is set
    // now so that token users added at any point match it.
    m_rig->token->present = false;
    m_rig->token->secret = kCredentialTotpSecret;
}

CredentialMonitor::~CredentialMonitor() = default;

// Returns false, and prepares nothing, when the object is not a ConnectionHandler.
bool CredentialMonitor::serve(QObject* connectionHandler)
{
    auto* handler = qobject_cast<ConnectionHandler*>(connectionHandler);
    if (!handler)
        return false;
    ConnectionStageTest::prepareConnectionWorker(*handler->connectionWorker(), {{kCredentialLinkName, m_rig->monitor.rig->transport}},
                                                 m_rig->clock());
    return true;
}

bool CredentialMonitor::prepareHub(QObject* deviceInteractionHandler)
{
    auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    if (!hub)
        return false;
    ConnectionStageTest::prepareHub(*hub, m_rig->clock());
    return true;
}

// The mask covers bits 20 to 23, so clearing it zeroes that one hex digit of the 64-bit code and
// leaves every other digit as the stock profile has it.
bool CredentialMonitor::setSecurityCertified(bool certified)
{
    // The type code's sub id is 6 1 1 1 when certified; its third digit 0 takes that away.
    constexpr uint16_t kDeviceTypeObject = 20;
    constexpr uint64_t kThirdSubIdDigit = uint64_t(0xF) << 20;
    // The code always starts from the stock profile, so setting certified to true after false
    // restores the original value.
    uint64_t code = Sim::DeviceProfile::flameMonitor().deviceTypeCode;
    code = certified ? code : (code & ~kThirdSubIdDigit);
    // The code is stored little-endian: byte 0 holds bits 0 to 7, and byte 7 holds bits 56 to 63.
    std::vector<uint8_t> bytes(8);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(code >> (8 * i));
    return m_rig->monitor.rig->objectServer->setValue(kDeviceTypeObject, bytes);
}

// The word is written as 4 little-endian bytes. For example, word 2 becomes {2, 0, 0, 0}, and word
// 0x0104 becomes {4, 1, 0, 0}.
bool CredentialMonitor::setDeviceStatus(quint32 word)
{
    constexpr uint16_t kDeviceStatusObject = 276;
    std::vector<uint8_t> bytes(4);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    return m_rig->monitor.rig->objectServer->setValue(kDeviceStatusObject, bytes);
}

// Pairing is switched on first, and the server is then told to wait for the button, so every later
// login stays pending at that step.
void CredentialMonitor::requirePairing()
{
    m_rig->monitor.rig->loginServer->setPairingRequired(true);
    m_rig->monitor.rig->loginServer->waitForPairingButton();
}

void CredentialMonitor::setAnonymousUsbRoles(quint32 roles)
{
    m_rig->monitor.rig->objectServer->setAnonymousRoles(Sim::Interface::Usb, roles);
}

void CredentialMonitor::addUser(const QString& name, const QString& password, quint32 roles)
{
    m_rig->monitor.rig->loginServer->addAccount(Sim::Account::user(name.toStdString(), roles).withPassword(password.toStdString()));
}

void CredentialMonitor::addTokenUser(const QString& name, quint32 roles)
{
    m_rig->monitor.rig->loginServer->addAccount(Sim::Account::user(name.toStdString(), roles).withTotpSecret(kCredentialTotpSecret));
}

void CredentialMonitor::addSystemAccount(int account, quint32 roles)
{
    m_rig->monitor.rig->loginServer->addAccount(Sim::Account::system(static_cast<uint8_t>(account), roles));
}

// Returns false, and adds nothing, while no certificate has been issued yet. A later plugToken
// replaces the stored DER, but accounts that were already added keep the DER they were enrolled
// with.
bool CredentialMonitor::addCertificateAccounts(quint32 manufacturerRoles, quint32 serviceRoles)
{
    if (m_rig->certificateDer.empty())
        return false;
    auto& logins = *m_rig->monitor.rig->loginServer;
    // System accounts 2 and 3 are enrolled with the same certificate and differ only in their
    // roles.
    logins.addAccount(Sim::Account::system(2, manufacturerRoles).withTokenCertificate(m_rig->certificateDer));
    logins.addAccount(Sim::Account::system(3, serviceRoles).withTokenCertificate(m_rig->certificateDer));
    return true;
}

void CredentialMonitor::addDatabaseAdmin(const QString& password)
{
    namespace Roles = Sim::RoleBits;
    // Writes slot 0 of the database, replacing any user already there.
    m_rig->users->setUser(0, Sim::UserDatabase::User::named("Admin", Roles::SecurityAdmin | Roles::SecurityUser | Roles::Usb)
                                 .withPassword(password.toStdString()));
}

bool CredentialMonitor::databaseAdminHasPassword(const QString& password) const
{
    // False when slot 0 is empty, as well as when the password differs.
    const auto admin = m_rig->users->user(0);
    return admin && admin->hasPassword(password.toStdString());
}

void CredentialMonitor::logInDatabaseAdmin() { m_rig->users->setLoggedInSlot(0); }

void CredentialMonitor::dropAdministrator() { Sim::withoutAdministrator(*m_rig->monitor.rig); }
bool CredentialMonitor::hasAdministrator() const { return Sim::hasAdministrator(*m_rig->monitor.rig); }

QString CredentialMonitor::lastAdminSetupName() const
{
    // Only the most recent request counts; an empty QString means the device took no set-up
    // request.
    const auto requests = m_rig->monitor.rig->server->adminSetupRequests();
    if (requests.empty())
        return {};
    const std::vector<uint8_t>& field = requests.back().name;
    // The name field is zero-padded. The text ends at the first zero byte, or at the field's end
    // if it has none, so {'A','d',0,0} gives "Ad".
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return QString::fromUtf8(reinterpret_cast<const char*>(field.data()), static_cast<qsizetype>(end - field.begin()));
}

// A missing session reads as 0, the same as a session with no roles.
quint32 CredentialMonitor::sessionRoles() const { return m_rig->monitor.rig->loginServer->sessionRoles().value_or(0); }
int CredentialMonitor::handshakes() const { return static_cast<int>(m_rig->monitor.rig->handshakes()); }
int CredentialMonitor::successfulLogins() const { return static_cast<int>(m_rig->monitor.rig->loginServer->successfulLogins()); }
int CredentialMonitor::closeMessages() const { return static_cast<int>(m_rig->monitor.rig->closeMessages()); }

// Always returns true. Each call issues a new certificate and replaces the token's key, PEM and
// stored DER, then marks the token as present.
bool CredentialMonitor::plugToken(const QString& organizationalUnit, const QString& givenName)
{
    const CredentialCertificate user = issueCredentialCertificate(organizationalUnit.toStdString(), givenName.toStdString());
    m_rig->certificateDer = user.der;
    m_rig->token->certificatePem = user.pem;
    m_rig->token->signingKey = user.key;
    m_rig->token->present = true;
    return true;
}

void CredentialMonitor::setTokenPresent(bool present) { m_rig->token->present = present; }

// Once set, a PIN stays required; none of these methods clears pinNeeded.
void CredentialMonitor::setTokenPin(const QString& pin, int tries)
{
    m_rig->token->pinNeeded = true;
    m_rig->token->pin = pin.toStdString();
    m_rig->token->tries = tries;
}

// The list is replaced, not extended, so an empty list leaves the token with no named slots.
void CredentialMonitor::setTokenSlots(const QStringList& names)
{
    m_rig->token->slotNames.clear();
    for (const QString& name : names)
        m_rig->token->slotNames.push_back(name.toStdString());
}

QStringList CredentialMonitor::pinsTried() const
{
    QStringList pins;
    for (const std::string& pin : m_rig->token->pinsTried)
        pins.append(QString::fromStdString(pin));
    return pins;
}

int CredentialMonitor::tokenTries() const { return m_rig->token->tries; }

// The element is registered under version 1.0 of the module URI "Kivo.Test".
void registerLoginDialogsTestTypes() { qmlRegisterType<CredentialMonitor>("Kivo.Test", 1, 0, "CredentialMonitor"); }
