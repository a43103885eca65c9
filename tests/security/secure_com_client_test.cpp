// SecureComClient against the simulated device's secure-session server, through the real
// stack: SecureComClient -> PlixClient -> InProcessTransport -> ContainerTransferDevice ->
// SecureSessionServer.

#include "security/secure_com_client.h"
#include "security/tool_identity.h"

#include "sim/secure_session_rig.h"
#include "support/byte_pattern.h"
#include "support/log_capture.h"
#include "support/test_pki.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using Sim::DeviceIdentity;
using Sim::SecureSessionFaults;
using Sim::SecureSessionServer;
using Vexa::SecureComClient;
using AuthState = Vexa::SecureComClient::AuthState;

namespace {

using TestSupport::pattern;

// Returns true when needle occurs as one contiguous run inside haystack; std::search treats an
// empty needle as found at the start, so an empty needle always gives true.
bool containsRun(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Copies each char as one byte, with no terminating zero, so the result can be compared directly
// with the fixed-width name and password fields the server records.
std::vector<uint8_t> textBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The test PKI, generated once for every suite of this file.
class SecureSessionTest : public ::testing::Test {
public:
    // Googletest runs this once per test suite, and each parameterised subclass below counts as
    // its own suite, so every such suite works with a freshly generated PKI.
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    // Before the cryptographic library's own statics go at exit.
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    // Dereferences sPki without a check: it is valid only between SetUpTestSuite and
    // TearDownTestSuite, which is where googletest constructs the fixtures that call it.
    static const TestPki::Pki& pki() { return *sPki; }

    // Each test gets a fresh rig and an uninitialised client; nothing is sent until a test calls
    // initClient or init itself.
    SecureSessionTest()
        : rig(pki(), 64) // small packets, so that every frame is cut into several
    {
        // The handler captures this and reads objectReply when a request arrives, not when the
        // handler is installed, so a test can change objectReply between exchanges and the device
        // answers with the new value.
        rig.server->setObjectAccessHandler([this](uint8_t type, const std::vector<uint8_t>& request) {
            objectRequests.emplace_back(type, request);
            // Each object-access request is recorded in arrival order together with its type byte,
            // and the device answers with a copy of the current objectReply.
            return Sim::ContainerReply{objectReply, 0};
        });
        // Held in a shared_ptr so that a test can reset it in the middle and observe what the
        // destructor sends to the device.
        client = std::make_shared<SecureComClient>();
    }

    // Keeps only the ok flag of the Result; tests that need the failure code call client->init
    // directly.
    bool initClient() { return client->init(rig.plainClient).ok(); }

    // The number of close messages the device has received.
    std::size_t closeMessages() const
    {
        // Takes a snapshot of every payload the server has decrypted and counts those whose inner
        // payload is exactly the single byte 19; a longer payload that merely starts with 19 is
        // not counted.
        const auto payloads = rig.server->receivedPayloads();
        return static_cast<std::size_t>(std::count_if(payloads.begin(), payloads.end(), [](const auto& received) {
            return received.innerPayload == std::vector<uint8_t>{19};
        }));
    }

    // Logs the user in through the admin setup, which the device answers with 17 01.
    void loginThroughAdminSetup()
    {
        // A failing ASSERT here only returns from this helper, so the calling test keeps running
        // after the failure is reported.
        zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_0;
        ASSERT_TRUE(client->setupAdminAccount("admin", "secret", error).ok());
        ASSERT_EQ(client->authState(), AuthState::Succeeded);
    }

    // Static, so it is shared by every test of the suite and reset in TearDownTestSuite.
    static inline std::unique_ptr<TestPki::Pki> sPki;
    // Declared before client, so it is destroyed after it; a close message sent by the client's
    // destructor can therefore still reach the simulated device.
    Sim::SecureSessionRig rig;
    // Each element pairs the type byte handed to the object-access handler with the plain request
    // bytes, in the order the device received them.
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> objectRequests;
    // The default reply is 150 bytes long; at 64-byte packets it spans several frames, so
    // reassembly on the tool side is exercised.
    std::vector<uint8_t> objectReply = pattern(150, 0xA0);
    std::shared_ptr<SecureComClient> client;
    // Captures the log lines of the test; tests search it with contains, lines and
    // firstMissingInOrder.
    LogCapture log;
};

} // namespace

// --- Handshake ---------------------------------------------------------------------------

TEST_F(SecureSessionTest, HandshakeAuthenticatesBothSides)
{
    std::vector<std::string> publishedIds;
    // Records every pairing id the plain client's authenticator publishes during init, so the test
    // can check that exactly one is published.
    rig.plainClient->authentication().onNewPairingID([&](std::string id) { publishedIds.push_back(std::move(id)); });

    ASSERT_TRUE(initClient());

    // Both flags are set only after the device's certificate has passed and the device has
    // acknowledged the tool.
    EXPECT_EQ(client->flags(), SecureComClient::DeviceAuthenticated | SecureComClient::ToolAcknowledged);
    // The tool's only encrypted frame so far went out with sequence 1, as the server confirms
    // below, so the next number it will use is 2.
    EXPECT_EQ(client->txSequence(), 2u);
    EXPECT_EQ(client->rxSequence(), 1u); // the device's acknowledgement
    // The handshake authenticates the two endpoints but logs in no user.
    EXPECT_EQ(client->authState(), AuthState::None);
    EXPECT_EQ(rig.server->state(), SecureSessionServer::State::Established);
    // Only the tool's encrypted frames appear among receivedPayloads; after the handshake that is
    // just the one frame carrying 01 01.
    ASSERT_EQ(rig.server->receivedPayloads().size(), 1u);
    EXPECT_EQ(rig.server->receivedPayloads()[0].sequence, 1u);
    EXPECT_EQ(rig.server->receivedPayloads()[0].innerPayload, (std::vector<uint8_t>{1, 1}));
    EXPECT_TRUE(log.contains("SecureComClient::receiveServerCertificate(): Server Authenticated."));
    EXPECT_TRUE(log.contains("SecureComClient::sendServerAuthenticationResponse(): Container sent Ack"));
    EXPECT_TRUE(log.contains("SecureComClient::init(): Secure Communication is initialized."));

    // The device's identity: its serial number, then SHA-256 of its subject, in hex.
    Vexa::Crypto reference;
    // An independent Crypto object derives the id from the device certificate's DER, so serverId
    // is compared against a separate computation rather than against itself.
    reference.setServerCertificate(Vexa::ByteSpan(pki().device.der()));
    EXPECT_EQ(client->serverId(), reference.serverID());
    EXPECT_EQ(publishedIds, std::vector<std::string>{client->serverId()});
    EXPECT_TRUE(client->isSecure());
    // init keeps the plain client it was given and hands back the very same object.
    EXPECT_EQ(client->innerClient(), rig.plainClient);
}

TEST_F(SecureSessionTest, ContainerRoundTripIsEncryptedOnTheWire)
{
    ASSERT_TRUE(initClient());
    // 200 bytes at 64-byte packets: the request travels in several pieces.
    const auto request = pattern(200, 0x10);

    ASSERT_TRUE(client->sendContainer(request, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objectReply);

    // On the link: one secure-session container holding ciphertext, no plain container.
    const auto onTheWire = rig.device->lastContainer(PLIX_CONTAINER_SECURE_SESSION);
    ASSERT_TRUE(onTheWire.has_value());
    // Looks for the first 16 plain bytes in the wire container; a run that long would rarely
    // appear by chance in ciphertext.
    EXPECT_FALSE(containsRun(*onTheWire, std::vector<uint8_t>(request.begin(), request.begin() + 16)));
    // No plain object-access container reached the device, so the request travelled only in its
    // wrapped form.
    EXPECT_FALSE(rig.device->lastContainer(PLIX_CONTAINER_OBJECT_ACCESS).has_value());
    // Behind the device's decryption: the plain request, in the first frame after the handshake.
    ASSERT_EQ(objectRequests.size(), 1u);
    // The handler received type byte 0 together with the unchanged request bytes.
    EXPECT_EQ(objectRequests[0].first, 0);
    EXPECT_EQ(objectRequests[0].second, request);
    const auto received = rig.server->receivedPayloads();
    // Payload 0 is the handshake's 01 01 and payload 1 carries the container, under sequence 2.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].sequence, 2u);
    EXPECT_EQ(received[1].innerPayload[0], 3);
    // Each side advanced its counter by exactly one for this single exchange.
    EXPECT_EQ(client->txSequence(), 3u);
    EXPECT_EQ(client->rxSequence(), 2u);
}

TEST_F(SecureSessionTest, SequenceNumbersRiseOverManyExchanges)
{
    ASSERT_TRUE(initClient());
    // Each round changes objectReply before sending; replies of length 10 to 14 with different
    // content would expose a stale reply left over from the previous round.
    for (uint8_t i = 0; i < 5; ++i) {
        objectReply = pattern(10 + i, i);
        ASSERT_TRUE(client->sendContainer(pattern(3, i), PLIX_CONTAINER_OBJECT_ACCESS).ok());
        ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
        EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objectReply);
    }
    // One number for the handshake acknowledgement and one for each of the five replies,
    // consecutive and without gaps.
    EXPECT_EQ(rig.server->sentSequenceNumbers(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    // rxSequence is the last number accepted from the device; txSequence is the number the tool
    // will use next.
    EXPECT_EQ(client->rxSequence(), 6u);
    EXPECT_EQ(client->txSequence(), 7u);
}

// A reply version the server puts into its init reply, together with the session key length in
// bytes the server must then use.
struct VersionRow {
    uint16_t version;
    std::size_t keyLength;
};

// Gives googletest a readable name for the row in failure messages.
void PrintTo(const VersionRow& row, std::ostream* out)
{
    *out << "version 0x" << std::hex << row.version;
}

class ReplyVersion : public SecureSessionTest, public ::testing::WithParamInterface<VersionRow> {};

// Both sides must pick the same key length, or the init reply's MAC would not match.
TEST_P(ReplyVersion, ChoosesTheKeyLength)
{
    // Must be set before init, because the version is sent during the handshake.
    rig.server->setReplyVersion(GetParam().version);
    ASSERT_TRUE(initClient());
    // The server reports its key length; the encrypted round trip that follows shows that the
    // client derived a key of the same length.
    EXPECT_EQ(rig.server->sessionKeyLength(), GetParam().keyLength);
    ASSERT_TRUE(client->sendContainer(pattern(40), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objectReply);
}

// Test names use the version in decimal: 0x0101 becomes Version257, 0x0102 Version258, 0x0103
// Version259 and 0x0205 Version517.
INSTANTIATE_TEST_SUITE_P(SecureSession, ReplyVersion,
                         ::testing::Values(VersionRow{0x0101, 16}, VersionRow{0x0102, 32}, VersionRow{0x0103, 32},
                                           VersionRow{0x0205, 16}),
                         [](const auto& info) { return "Version" + std::to_string(info.param.version); });

// Devices that must not pass: each fails the handshake in step 3, before the tool has sent
// anything encrypted.
struct IdentityRow {
    const char* name;
    // A function rather than a value, because the PKI it builds from exists only after the suite's
    // setup has run.
    std::function<DeviceIdentity(const TestPki::Pki&)> identity;
    const char* reason; // a line logged before "Certificate is not valid.", or nullptr
};

void PrintTo(const IdentityRow& row, std::ostream* out)
{
    *out << row.name;
}

class RogueDevice : public SecureSessionTest, public ::testing::WithParamInterface<IdentityRow> {};

TEST_P(RogueDevice, IsRefusedBeforeTheToolAnswers)
{
    // The rogue identity has to be in place before init, since the server presents it in the
    // handshake.
    rig.server->setIdentity(GetParam().identity(pki()));

    EXPECT_FALSE(initClient());

    // Ordered log lines; indexOf gives -1 for a line that is absent.
    const QStringList lines = log.lines();
    const auto notValid = lines.indexOf("SecureComClient::receiveServerCertificate(): Certificate is not valid.");
    const auto sentError = lines.indexOf("SecureComClient::sendServerAuthenticationResponse(): Container sent Error");
    // The verdict must have been logged; a missing error line gives -1 and so fails the next
    // check, which also requires the error to follow the verdict.
    ASSERT_GE(notValid, 0);
    EXPECT_GT(sentError, notValid);
    if (GetParam().reason) {
        // The row's reason must be logged immediately before the verdict line.
        EXPECT_EQ(lines.indexOf(GetParam().reason), notValid - 1);
    }
    EXPECT_TRUE(log.contains("SecureComClient::init(): Failed to initialize Secure Communication."));
    EXPECT_FALSE(log.contains("SecureComClient::receiveServerCertificate(): Server Authenticated."));
    // Only the DeviceAuthenticated bit is checked; the tool flag is not part of this test.
    EXPECT_EQ(client->flags() & SecureComClient::DeviceAuthenticated, 0u);
    // No encrypted payload of the tool reached the server.
    EXPECT_TRUE(rig.server->receivedPayloads().empty());
    // The server stays in the state in which it awaits the tool's answer to its certificate.
    EXPECT_EQ(rig.server->state(), SecureSessionServer::State::AwaitingServerAuthentication);
}

// Rows whose factory already takes the PKI pass the function directly; foreignRoot takes no
// argument, so it is wrapped in a lambda that ignores the PKI.
INSTANTIATE_TEST_SUITE_P(
    SecureSession, RogueDevice,
    ::testing::Values(
        IdentityRow{"ForeignRoot", [](const TestPki::Pki&) { return DeviceIdentity::foreignRoot(); }, nullptr},
        IdentityRow{"ExpiredDeviceCertificate", DeviceIdentity::expired, nullptr},
        // A genuine intermediate does not vouch for a signer it never issued.
        IdentityRow{"SelfMadeSignerNextToGenuineIntermediate", DeviceIdentity::selfMadeSigner, nullptr},
        IdentityRow{"ToolsOwnCertificate", DeviceIdentity::toolsOwn,
                    "SecureComClient::receiveServerCertificate(): Certificate belongs to the tool's own chain."},
        IdentityRow{"CertificateIssuedToAnotherTool", DeviceIdentity::toolIssued,
                    "SecureComClient::receiveServerCertificate(): Certificate belongs to the tool's own chain."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecureSessionTest, SignatureOfAnotherKeyIsNotAccepted)
{
    // The genuine certificates, but the signature comes from a key that is not the device's.
    DeviceIdentity identity = DeviceIdentity::genuine(pki());
    // The certificate chain stays genuine and only the signing key is swapped, so it is the
    // signature check alone that fails.
    identity.signerKey = pki().sm.key;
    rig.server->setIdentity(identity);

    EXPECT_FALSE(initClient());
    EXPECT_TRUE(log.contains("SecureComClient::receiveServerCertificate(): Certificate Signature is not valid."));
    EXPECT_TRUE(log.contains("SecureComClient::sendServerAuthenticationResponse(): Container sent Error"));
    // The failure happens before the tool has sent any encrypted payload.
    EXPECT_TRUE(rig.server->receivedPayloads().empty());
}

TEST_F(SecureSessionTest, InitReplyWithABadMacFails)
{
    // Designated initialisers set only the named fault; every other field keeps its default value.
    rig.server->setFaults({.initReplyBadMac = true});

    EXPECT_FALSE(initClient());
    const QStringList lines = log.lines();
    // The test locates this logged line and requires the MAC failure on the very next line.
    const auto distances = lines.indexOf("SecureComClient::receiveServerCertificate(): 64 20 16");
    ASSERT_GE(distances, 0);
    // QStringList::value returns an empty string for an index past the end, so a missing next line
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(lines.value(distances + 1), "SecureComClient::receiveServerCertificate(): HMac-Sha1 is not valid");
    EXPECT_TRUE(rig.server->receivedPayloads().empty());
}

TEST_F(SecureSessionTest, DeviceErrorFrameInsteadOfTheInitReplyFails)
{
    // With an error code set, the server answers with an error frame in place of the init reply,
    // and the client logs a wrong message id.
    rig.server->setFaults({.initErrorCode = 9});

    EXPECT_FALSE(initClient());
    EXPECT_TRUE(log.contains("SecureComClient::receiveServerCertificate(): wrong message id"));
}

TEST_F(SecureSessionTest, DeviceThatDoesNotAcknowledgeTheToolFails)
{
    // A non-zero acknowledgement; the client prints the received value in its log line.
    rig.server->setFaults({.clientAuthAcknowledgement = 1});

    EXPECT_FALSE(initClient());
    EXPECT_TRUE(log.contains("SecureComClient::receiveClientAuthenticationResponse(): Did not get an ACK. 1"));
    // The device passed its check but the tool was never acknowledged, so only one flag is set.
    EXPECT_EQ(client->flags(), SecureComClient::DeviceAuthenticated);
    // Without the acknowledgement no container may travel.
    EXPECT_FALSE(client->sendContainer(pattern(8), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // The object-access handler never ran, so nothing reached the device's application side.
    EXPECT_TRUE(objectRequests.empty());
}

TEST_F(SecureSessionTest, DeviceRefusesAToolThatSignsWithAForeignKey)
{
    // Replaces the tool's private key with the intermediate's key, so the tool signs with a key
    // that does not match its certificate.
    rig.plainClient->certStore().setKey(CertificateStore::Key::EecKivoPd, pki().kivoPd.rawPrivateKey());

    EXPECT_FALSE(initClient());
    EXPECT_TRUE(log.contains("SecureComClient::receiveServerCertificate(): wrong message id"));
    // Having rejected the tool, the server goes back to Idle.
    EXPECT_EQ(rig.server->state(), SecureSessionServer::State::Idle);
}

// Exceptions of the cryptographic library inside the handshake end as a failed init.
struct CryptoFailureRow {
    const char* name;
    // Changes the rig or the tool's store before init, so that one cryptographic step inside the
    // handshake throws.
    std::function<void(Sim::SecureSessionRig&, const TestPki::Pki&)> arrange;
};

void PrintTo(const CryptoFailureRow& row, std::ostream* out)
{
    *out << row.name;
}

class HandshakeCryptoFailure : public SecureSessionTest, public ::testing::WithParamInterface<CryptoFailureRow> {};

TEST_P(HandshakeCryptoFailure, IsAFailedInitNotAnException)
{
    GetParam().arrange(rig, pki());

    // Starts from success, so only an init that returns normally with a failure satisfies the code
    // check.
    Result result = Result::success();
    EXPECT_NO_THROW(result = client->init(rig.plainClient));
    // Code 1 is the failure code that the AdminSetupAnswer rows below also expect.
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(log.contains(
        "SecureComClient::init(): Caught Exception during SecureComClient::authenticateClientDevice()"));
    EXPECT_TRUE(log.contains("SecureComClient::init(): Failed to initialize Secure Communication."));
    EXPECT_TRUE(rig.server->receivedPayloads().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SecureSession, HandshakeCryptoFailure,
    ::testing::Values(
        CryptoFailureRow{"PointOffTheCurve",
                         [](Sim::SecureSessionRig& r, const TestPki::Pki&) { r.server->setFaults({.initReplyPointOffCurve = true}); }},
        CryptoFailureRow{"CiphertextNotWholeBlocks",
                         [](Sim::SecureSessionRig& r, const TestPki::Pki&) { r.server->setFaults({.initReplyTruncatedCiphertext = true}); }},
        CryptoFailureRow{"DeviceCertificateThatDoesNotParse",
                         [](Sim::SecureSessionRig& r, const TestPki::Pki& pki) {
                             // The chain's signer certificate is replaced by 300 bytes that are
                             // not a certificate.
                             DeviceIdentity identity = DeviceIdentity::genuine(pki);
                             identity.signerCertificate = pattern(300);
                             r.server->setIdentity(identity);
                         }},
        CryptoFailureRow{"ToolWithoutItsKey",
                         [](Sim::SecureSessionRig& r, const TestPki::Pki&) {
                             // An empty key leaves the tool unable to sign its part of the
                             // handshake.
                             r.plainClient->certStore().setKey(CertificateStore::Key::EecKivoPd, {});
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecureSessionTest, FailedHandshakeLeavesThePlainClientUsable)
{
    // Init fails on the device's error frame before any key is put to use.
    rig.server->setFaults({.initErrorCode = 1});
    ASSERT_FALSE(initClient());

    // The handler gives a one-byte answer for firmware-update containers.
    rig.device->setHandler(PLIX_CONTAINER_FIRMWARE_UPDATE, [](uint8_t, const std::vector<uint8_t>&) {
        return Sim::ContainerReply{{0x55}, 0};
    });
    // The plain client is still usable after the secure client failed on top of it.
    ASSERT_TRUE(rig.plainClient->sendContainer({1, 2, 3}, PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    ASSERT_TRUE(rig.plainClient->receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    EXPECT_EQ(rig.plainClient->replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), std::vector<uint8_t>{0x55});
}

// A client whose handshake failed holds keys agreed with a device it did not accept: it
// must not send it containers or account data.
TEST_F(SecureSessionTest, NothingTravelsToADeviceThatFailedTheHandshake)
{
    // A device that fails step 3, while the keys have already been agreed.
    rig.server->setIdentity(DeviceIdentity::selfMadeSigner(pki()));
    ASSERT_FALSE(initClient());
    // Snapshot of the device's container count, compared at the end of the test.
    const auto containersBefore = rig.device->containersReceived();

    EXPECT_FALSE(client->sendContainer(pattern(8), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("SecureComClient::sendContainer(): Secure Communication is not established."));
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // Preset to 5 so that any write to it would show; it must come back unchanged.
    zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_5;
    EXPECT_FALSE(client->setupAdminAccount("admin", "secret", error).ok());
    EXPECT_EQ(error, ZEK_ADMIN_ERRORCODE_5);
    // An account is supplied, so login can fail only because the session is not established.
    client->authentication().onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>("admin"); });
    EXPECT_EQ(client->login(), LoginResult::Failed);
    EXPECT_TRUE(log.contains("SecureComClient::login(): Secure Communication is not established."));
    EXPECT_EQ(client->authenticateUser(), LoginResult::Failed);
    EXPECT_TRUE(log.contains("SecureComClient::authenticateUser(): Secure Communication is not established."));
    // None of the calls above put a container on the link.
    EXPECT_EQ(rig.device->containersReceived(), containersBefore);
}

// --- Encrypted container exchange ---------------------------------------------------------

TEST_F(SecureSessionTest, OtherContainerTypesPassThroughUntouched)
{
    ASSERT_TRUE(initClient());
    // A handler for a type the secure client does not wrap.
    rig.device->setHandler(PLIX_CONTAINER_FIRMWARE_UPDATE, [](uint8_t, const std::vector<uint8_t>&) {
        return Sim::ContainerReply{{0x77, 0x78}, 0};
    });
    const auto firmware = pattern(100, 0x30);

    ASSERT_TRUE(client->sendContainer(firmware, PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_FIRMWARE_UPDATE).ok());
    // The device received the firmware bytes unchanged, as a plain container.
    EXPECT_EQ(rig.device->lastContainer(PLIX_CONTAINER_FIRMWARE_UPDATE), firmware);
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_FIRMWARE_UPDATE), (std::vector<uint8_t>{0x77, 0x78}));
    EXPECT_EQ(client->txSequence(), 2u); // no encrypted frame went out
}

TEST_F(SecureSessionTest, LargestContainerFitsAndOneByteMoreIsRefused)
{
    ASSERT_TRUE(initClient());
    // 3086 bytes is the largest request accepted; 3087 is refused below.
    const auto largest = pattern(3086, 1);
    ASSERT_TRUE(client->sendContainer(largest, PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_EQ(objectRequests.size(), 1u);
    EXPECT_EQ(objectRequests[0].second, largest);

    const uint32_t before = client->txSequence();
    const auto containersBefore = rig.device->containersReceived();
    // Refused before anything is sent: the counter stays the same and the device receives no
    // container.
    EXPECT_FALSE(client->sendContainer(pattern(3087), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("SecureComClient::sendEncryptedPayload wrong payload size"));
    EXPECT_EQ(client->txSequence(), before);
    EXPECT_EQ(rig.device->containersReceived(), containersBefore);
}

TEST_F(SecureSessionTest, ReplyOfOnlyThePayloadIdIsAnEmptyContainer)
{
    ASSERT_TRUE(initClient());
    // An empty reply leaves only the payload id in the frame; receiveReply still succeeds, with
    // empty data.
    objectReply.clear();
    ASSERT_TRUE(client->sendContainer(pattern(4), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS).empty());
}

TEST_F(SecureSessionTest, ReplyThatIsNoContainerFailsAndLeavesNoData)
{
    ASSERT_TRUE(initClient());
    ASSERT_TRUE(client->sendContainer(pattern(4), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // The first exchange leaves data behind, so the check further down shows that the failure
    // cleared it.
    ASSERT_FALSE(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS).empty());

    // The device answers a login payload with a client authentication response (02 ...).
    rig.server->setLoginHandler([](const std::vector<uint8_t>&) { return std::vector<uint8_t>{2, 2, 9}; });
    // Sends a raw inner payload of one byte rather than a container.
    ASSERT_TRUE(client->sendEncryptedPayload({7}).ok());
    // A reply that is not a container fails receiveReply and leaves no data for the type.
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS).empty());
}

struct ReplyFaultRow {
    const char* name;
    // The faults the server applies to its next reply.
    SecureSessionFaults faults;
    std::vector<QString> lines; // logged in this order
    bool authentic = false;     // the frame passes its MAC check and takes its number
};

void PrintTo(const ReplyFaultRow& row, std::ostream* out)
{
    *out << row.name;
}

class FaultyReply : public SecureSessionTest, public ::testing::WithParamInterface<ReplyFaultRow> {};

TEST_P(FaultyReply, FailsWithItsReasonAndTheSessionGoesOn)
{
    ASSERT_TRUE(initClient());
    ASSERT_TRUE(client->sendContainer(pattern(4), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    // Taken after one clean exchange, so the fault hits a session already in use.
    const uint32_t acceptedBefore = client->rxSequence();

    // Set only now, so the first exchange stays clean.
    rig.server->setFaults(GetParam().faults);
    ASSERT_TRUE(client->sendContainer(pattern(5), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS).empty());
    // An empty string means every expected line was logged in order; otherwise the first missing
    // line is printed in the failure message.
    EXPECT_EQ(log.firstMissingInOrder(GetParam().lines).toStdString(), "");
    // A refused frame does not move the window, so the device's next genuine frame passes.
    if (GetParam().authentic) {
        EXPECT_EQ(client->rxSequence(), acceptedBefore + 1);
    } else {
        EXPECT_EQ(client->rxSequence(), acceptedBefore);
    }

    // With the faults cleared, the next exchange must succeed in the same session.
    rig.server->clearFaults();
    ASSERT_TRUE(client->sendContainer(pattern(6), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    ASSERT_TRUE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_EQ(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objectReply);
}

INSTANTIATE_TEST_SUITE_P(
    SecureSession, FaultyReply,
    ::testing::Values(
        ReplyFaultRow{"RepeatedSequenceNumber",
                      {.repeatSequenceNumber = true},
                      {"SecureComClient::receiveEncryptedPayload(): sequence number is not valid"}},
        ReplyFaultRow{"BadMac", {.badMac = true}, {"SecureComClient::receiveEncryptedPayload(): HMac-Sha1 is not valid"}},
        // A forged frame with a number far ahead must not lock out the genuine ones.
        ReplyFaultRow{"ForgedFrameWithAHighNumber",
                      {.badMac = true, .shownSequenceNumber = 0xFFFFFFF0u},
                      {"SecureComClient::receiveEncryptedPayload(): HMac-Sha1 is not valid"}},
        ReplyFaultRow{"DeviceErrorFrame",
                      {.errorCode = 7},
                      {"SecureComClient::receiveEncryptedPayload() unexpected message id 1",
                       "SecureComClient::receiveEncryptedPayload() Server Error: 7"}},
        ReplyFaultRow{"CiphertextNotWholeBlocks",
                      {.truncatedCiphertext = true},
                      {"SecureComClient::receiveReply(): Caught Exception during "
                       "SecureComClient::receiveEncryptedPayload()"},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecureSessionTest, BrokenLinkFailsSendAndReceive)
{
    ASSERT_TRUE(initClient());
    // The link goes down after the handshake, so the session itself is intact.
    rig.transport->setLinkUp(false);

    EXPECT_FALSE(client->sendContainer(pattern(4), PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("SecureComClient::sendEncryptedPayload send failed"));
    EXPECT_FALSE(client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok());
    EXPECT_TRUE(log.contains("SecureComClient::receiveEncryptedPayload(): failed to receive reply"));
    // The last error is marked as a transfer failure.
    EXPECT_TRUE(client->lastError().transfer);
}

// --- Logout and close ----------------------------------------------------------------------

TEST_F(SecureSessionTest, LogoutWithoutALoginSendsNothing)
{
    ASSERT_TRUE(initClient());
    // Without a login, logout succeeds and sends nothing.
    EXPECT_TRUE(client->logout().ok());
    client.reset();
    // The destructor sends no close message either, and the session stays established.
    EXPECT_EQ(closeMessages(), 0u);
    EXPECT_EQ(rig.server->state(), SecureSessionServer::State::Established);
}

TEST_F(SecureSessionTest, LogoutClosesTheSessionOnceAlsoWhenTheClientIsDropped)
{
    ASSERT_TRUE(initClient());
    // The fixture's default admin setup answer logs the user in.
    loginThroughAdminSetup();

    // Logout sends exactly one close message and the server closes the session.
    EXPECT_TRUE(client->logout().ok());
    EXPECT_EQ(closeMessages(), 1u);
    EXPECT_EQ(rig.server->state(), SecureSessionServer::State::Closed);
    // The authentication state stays Succeeded after logout.
    EXPECT_EQ(client->authState(), AuthState::Succeeded);
    const auto containersAfterClose = rig.device->containersReceived();

    // Neither a second logout nor the destructor sends anything more: the device has closed
    // the session and would only refuse it.
    EXPECT_TRUE(client->logout().ok());
    // Taken before the reset; the plain client outlives the secure client because ownership is
    // shared.
    const auto plain = client->innerClient(); // the owner takes the plain client back
    client.reset();
    EXPECT_EQ(rig.device->containersReceived(), containersAfterClose);
    EXPECT_EQ(plain, rig.plainClient);
}

TEST_F(SecureSessionTest, DroppingALoggedInClientClosesTheSession)
{
    ASSERT_TRUE(initClient());
    loginThroughAdminSetup();
    const auto containersBefore = rig.device->containersReceived();

    // The destructor alone sends one container, the close message.
    client.reset();
    EXPECT_EQ(rig.device->containersReceived(), containersBefore + 1);
    EXPECT_EQ(closeMessages(), 1u);
    EXPECT_EQ(rig.server->state(), SecureSessionServer::State::Closed);
}

// --- Admin setup -----------------------------------------------------------------------------

struct AdminAnswerRow {
    const char* name;
    // The payload the device returns to the admin setup request.
    std::vector<uint8_t> answer;
    // Result code expected: 0 for success, 1 for failure.
    int resultCode;
    AuthState authState;
    std::optional<zek_admin_errorcode_t> error; // written to the caller's variable
};

void PrintTo(const AdminAnswerRow& row, std::ostream* out)
{
    *out << row.name;
}

class AdminSetupAnswer : public SecureSessionTest, public ::testing::WithParamInterface<AdminAnswerRow> {};

TEST_P(AdminSetupAnswer, GivesItsResult)
{
    ASSERT_TRUE(initClient());
    // Must be set before the call that sends the setup request.
    rig.server->setAdminSetupAnswer(GetParam().answer);
    constexpr auto untouched = ZEK_ADMIN_ERRORCODE_5; // no row expects 5 to be written
    zek_admin_errorcode_t error = untouched;

    EXPECT_EQ(client->setupAdminAccount("admin", "secret", error).code, GetParam().resultCode);
    EXPECT_EQ(client->authState(), GetParam().authState);
    // Rows with no error code require the variable to keep its preset value.
    EXPECT_EQ(error, GetParam().error.value_or(untouched));
    // Each call sends exactly one setup request.
    EXPECT_EQ(rig.server->adminSetupRequests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SecureSession, AdminSetupAnswer,
    ::testing::Values(AdminAnswerRow{"AccountCreated", {17, 1}, 0, AuthState::Succeeded, std::nullopt},
                      AdminAnswerRow{"AuthenticationFailed", {17, 0}, 1, AuthState::Failed, std::nullopt},
                      AdminAnswerRow{"InterfaceLocked", {17, 2}, 1, AuthState::InterfaceLocked, std::nullopt},
                      AdminAnswerRow{"ErrorCode3", {22, 3}, 1, AuthState::Failed, ZEK_ADMIN_ERRORCODE_3},
                      AdminAnswerRow{"ErrorCode0", {22, 0}, 1, AuthState::Failed, ZEK_ADMIN_ERRORCODE_0},
                      // Out of range: refused by the parser, but the state is failed all the same.
                      AdminAnswerRow{"ErrorCodeOutOfRange", {22, 6}, 1, AuthState::Failed, std::nullopt},
                      // Neither a result nor a factor request: no result, and no factor to offer.
                      AdminAnswerRow{"UnknownPayload", {20, 1}, 1, AuthState::None, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecureSessionTest, AdminSetupRequestCarriesFixedWidthFields)
{
    ASSERT_TRUE(initClient());
    zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_0;
    // Both inputs exceed the field widths, 82 bytes for the name and 258 for the password.
    const std::string longName(100, 'n');
    const std::string longPassword(300, 'p');
    ASSERT_TRUE(client->setupAdminAccount("admin", "pw", error).ok());
    // The result is ignored; only the bytes of the request are checked.
    client->setupAdminAccount(longName, longPassword, error);

    const auto requests = rig.server->adminSetupRequests();
    ASSERT_EQ(requests.size(), 2u);
    auto expectedName = textBytes("admin");
    // "admin" takes 5 bytes, followed by 77 zero bytes up to the fixed width of 82.
    expectedName.resize(82, 0);
    auto expectedPassword = textBytes("pw");
    expectedPassword.resize(258, 0);
    EXPECT_EQ(requests[0].name, expectedName);
    EXPECT_EQ(requests[0].password, expectedPassword);
    // Too long inputs are cut to exactly the field width, with no terminating zero.
    EXPECT_EQ(requests[1].name, textBytes(longName.substr(0, 82)));
    EXPECT_EQ(requests[1].password, textBytes(longPassword.substr(0, 258)));
}

TEST_F(SecureSessionTest, PairingRequestDuringAdminSetupIsAnsweredWithThePairingCode)
{
    ASSERT_TRUE(initClient());
    // An answer of 13 makes the tool answer with a pairing code.
    rig.server->setAdminSetupAnswer({13});
    // The device expects the code least significant byte first: 0x08 first and 0x01 last, after
    // the leading 14.
    constexpr uint64_t code = 0x0102030405060708ull;
    // A device that takes this one pairing code.
    rig.server->setLoginHandler([](const std::vector<uint8_t>& payload) {
        // Any other payload is answered with 17 00, so a wrongly ordered code fails the login.
        const std::vector<uint8_t> expected{14, 8, 7, 6, 5, 4, 3, 2, 1};
        return std::optional<std::vector<uint8_t>>(payload == expected ? std::vector<uint8_t>{17, 1}
                                                                       : std::vector<uint8_t>{17, 0});
    });
    std::vector<std::string> askedFor;
    // Records the device id the tool asks about and returns the code with an Ok status.
    client->authentication().onPairingCodeRequested([&](std::string deviceId) {
        askedFor.push_back(deviceId);
        return Vexa::Authenticator::Response<uint64_t>{code, Vexa::Authenticator::Response<uint64_t>::Ok};
    });
    zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_5;

    EXPECT_TRUE(client->setupAdminAccount("admin", "secret", error).ok());
    EXPECT_EQ(client->authState(), AuthState::Succeeded);
    EXPECT_EQ(askedFor, std::vector<std::string>{client->serverId()});
    // A successful pairing leaves the caller's error variable untouched.
    EXPECT_EQ(error, ZEK_ADMIN_ERRORCODE_5);
    const auto received = rig.server->receivedPayloads();
    // Three payloads: the handshake acknowledgement, the admin setup request and the pairing code.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].innerPayload[0], 14);
}

TEST_F(SecureSessionTest, PairingRequestDuringAdminSetupWithoutACodeFails)
{
    ASSERT_TRUE(initClient());
    rig.server->setAdminSetupAnswer({13});
    zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_0;

    // No pairing callback: the library asks the device for a code, which the simulated
    // device hands out only inside a login.
    EXPECT_FALSE(client->setupAdminAccount("admin", "secret", error).ok());
    // The client stays in the pairing factor state after the failure.
    EXPECT_EQ(client->factorState(), SecureComClient::FactorState::Pairing);
    EXPECT_TRUE(log.contains("SecureComClient::sendPairingCodeRequest()"));
    EXPECT_TRUE(log.contains("SecureComClient::setupAdminAccount: Failed to send auth factor"));
}

TEST_F(SecureSessionTest, AdminSetupThatCannotBeSentFails)
{
    ASSERT_TRUE(initClient());
    // The link goes down after the handshake, so the setup request cannot leave.
    rig.transport->setLinkUp(false);
    zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_0;

    EXPECT_FALSE(client->setupAdminAccount("admin", "secret", error).ok());
    EXPECT_TRUE(log.contains("SecureComClient::setupAdminAccount: Failed to send admin setup request"));
}

// The admin setup is the one entry that leaves the cryptographic library's exceptions to
// its caller.
TEST_F(SecureSessionTest, AdminSetupPassesCryptoExceptionsOn)
{
    ASSERT_TRUE(initClient());
    // Every reply now carries ciphertext that is not made of whole blocks, which makes decryption
    // throw.
    rig.server->setFaults({.truncatedCiphertext = true});
    zek_admin_errorcode_t error = ZEK_ADMIN_ERRORCODE_0;

    EXPECT_THROW(client->setupAdminAccount("admin", "secret", error), std::exception);
}

TEST(CertificateDer, ParsesPemAndDerAndGivesNothingForGarbage)
{
    // A fresh root, separate from the suite PKIs.
    const auto root = TestPki::makeRoot("der test root");
    const auto der = root.der();
    // The PEM text and the raw DER held in a string both give the same DER.
    EXPECT_EQ(Vexa::certificateDer(root.pem()), der);
    EXPECT_EQ(Vexa::certificateDer(std::string(der.begin(), der.end())), der);
    // A PEM header followed by invalid content gives an empty result, and so does empty input.
    EXPECT_TRUE(Vexa::certificateDer("-----BEGIN CERTIFICATE-----\nnot base64\n").empty());
    EXPECT_TRUE(Vexa::certificateDer("").empty());
}

// The tool's chain is recognised from whichever of its two certificates the store holds.
class ToolIdentity : public ::testing::Test {
public:
    // This suite generates its own PKI and frees it again in TearDownTestSuite.
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    static bool presents(const TestPki::Identity& certificate, const CertificateStore& store)
    {
        // Passes the certificate as DER together with the store to be compared against.
        return Vexa::presentsToolIdentity(certificate.der(), store);
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
};

TEST_F(ToolIdentity, RecognisedFromEitherStoredCertificate)
{
    const TestPki::Pki& pki = *sPki;
    // A second end entity issued by the tool's intermediate, under another common name.
    const auto otherTool = TestPki::issue(pki.kivoPd, {.commonName = "eec.kivo-pd.orvan.iacs"});

    CertificateStore both;
    both.setCertificate(CertificateStore::Certificate::KivoPd, pki.kivoPd.pem());
    both.setCertificate(CertificateStore::Certificate::EecKivoPd, pki.eecKivoPd.pem());
    CertificateStore intermediateOnly;
    intermediateOnly.setCertificate(CertificateStore::Certificate::KivoPd, pki.kivoPd.pem());
    CertificateStore endEntityOnly;
    endEntityOnly.setCertificate(CertificateStore::Certificate::EecKivoPd, pki.eecKivoPd.pem());
    // The intermediate entry does not parse, so recognition here must come from the end-entity
    // certificate alone.
    endEntityOnly.setCertificate(CertificateStore::Certificate::KivoPd, "not a certificate");

    // Each store recognises the tool's own certificate and another one issued by the same
    // intermediate, but neither the device's certificate nor the one from sm.
    for (const CertificateStore* store : {&both, &intermediateOnly, &endEntityOnly}) {
        EXPECT_TRUE(presents(pki.eecKivoPd, *store));
        EXPECT_TRUE(presents(otherTool, *store));
        EXPECT_FALSE(presents(pki.device, *store));
        EXPECT_FALSE(presents(pki.sm, *store));
    }
    // An empty store recognises nothing, not even the tool's own certificate.
    EXPECT_FALSE(presents(pki.eecKivoPd, CertificateStore{}));
}
