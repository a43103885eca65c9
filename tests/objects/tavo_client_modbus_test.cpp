// The object-access client on a Modbus RTU line to a complete simulated device: the plain
// identify, the handshake and login of the secure session, and reads inside the session,
// every container carried by functions 65 and 66 across a socat pseudo-terminal pair:
// TavoClient -> SecureComClient -> PlixClient -> ProtocolModbusRTU -> libmodbus port -> pty
// -> ModbusRtuSlave -> ContainerTransferDevice -> SecureSessionServer -> LoginServer /
// ObjectServer.

#include "objects/tavo_client.h"

#include "link/connection_modbus_rtu.h"
#include "link/protocol_modbus_rtu.h"
#include "sim/modbus_line.h"
#include "sim/modbus_rtu_slave.h"
#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <gtest/gtest.h>

using Sim::Account;
using Vexa::NetworkObject;
using Vexa::TavoClient;
namespace Roles = Sim::RoleBits;

namespace {

// Readable by the technician, but not by the anonymous Modbus roles (control system, Modbus).
constexpr uint16_t BluetoothNameObject = 148;

class TavoModbusTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    TavoModbusTest()
        : rig(*sPki, Vexa::ProtocolModbusRTU::MaxPacketSize)
        , slave(rig.device, Sim::ModbusRtuSlave::identityRegisters(rig.objectServer->profile()), 28)
    {
        rig.objectServer->setInterface(Sim::Interface::Modbus);
        rig.loginServer->addAccount(Account::user("tech", Roles::Technician).withPassword("tech-pw"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(line.connect(slave)) << "no serial line: scripts/install-deps.sh installs socat";
        auto transport = std::make_shared<Vexa::ProtocolModbusRTU>(line.kit());
        ASSERT_TRUE(client->init(std::make_shared<Vexa::ConnectionModbusRTU>(Sim::ModbusLine::PortNumber, 28), transport)
                        .ok());
        Sim::loadToolCertificates(client->certStore(), *sPki);
    }

    std::shared_ptr<NetworkObject> object(uint16_t id) const { return NetworkObject::Create(id, client->dataMap()); }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    Sim::SecureSessionRig rig;
    Sim::ModbusLine line;
    Sim::ModbusRtuSlave slave;
    std::shared_ptr<TavoClient> client = std::make_shared<TavoClient>();
};

} // namespace

TEST_F(TavoModbusTest, IdentifyThenLoginAndReadInsideTheSession)
{
    // A plain container round trip: the identify request and its reply.
    const auto identity = client->identifyDevice();
    ASSERT_EQ(identity.size(), rig.objectServer->profile().identifyIds.size());
    EXPECT_EQ(identity.get(24)->data(), rig.objectServer->value(24));

    // Anonymous Modbus roles do not reach the technician's objects.
    EXPECT_FALSE(client->read({object(BluetoothNameObject)}).ok());
    EXPECT_EQ(client->lastError().tavoCode, 11); // AccessDenied

    const auto callbacks = client->authentication();
    callbacks->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("tech")); });
    callbacks->onPasswordRequested([] { return std::optional<std::string>("tech-pw"); });
    ASSERT_EQ(client->login(), LoginResult::Succeeded);
    EXPECT_TRUE(client->isSecure());

    const auto payloadsBefore = rig.server->receivedPayloads().size();
    const std::vector<std::shared_ptr<NetworkObject>> read{object(BluetoothNameObject), object(20), object(24)};
    ASSERT_TRUE(client->read(read).ok());
    for (const auto& o : read)
        EXPECT_EQ(o->data(), rig.objectServer->value(o->id())) << o->id();
    EXPECT_EQ(rig.server->receivedPayloads().size(), payloadsBefore + 1);

    // Everything went through the two functions to this slave, and the handshake's containers
    // took more than one reply packet each.
    size_t sends = 0;
    size_t fetches = 0;
    for (const auto& request : slave.requests()) {
        EXPECT_EQ(request.slave, 28);
        sends += request.function == Vexa::ProtocolModbusRTU::SendPacketFunction ? 1 : 0;
        fetches += request.function == Vexa::ProtocolModbusRTU::GetReplyFunction ? 1 : 0;
    }
    EXPECT_EQ(sends + fetches, slave.requests().size());
    EXPECT_GT(fetches, rig.device->containersReceived());
}
