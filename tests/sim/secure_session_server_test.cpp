// The simulator's secure-session server on its own, driven frame by frame. The tool's side is
// played with the library's codec and cryptography, so that these tests also cross-check
// the simulator's own reading of the frame tables against the library's.

#include "sim/secure_session_server.h"
#include "sim/session_wire.h"

#include "extern/secure_client/zek_frame.h"
#include "link/version.h"
#include "security/encrypted_frame.h"
#include "support/test_pki.h"

#include <botan/pubkey.h>

#include <gtest/gtest.h>

#include <functional>

using Sim::ContainerReply;
using Sim::DeviceIdentity;
using Sim::SecureSessionServer;
using State = Sim::SecureSessionServer::State;

namespace {

// The tool's half of the handshake, written with the library's pieces.
struct ToolSide {
    Vexa::Crypto crypto;
    uint32_t tx = 1;
    uint32_t rx = 0;

    std::vector<uint8_t> initRequest(const TestPki::Identity& intermediate, const TestPki::Identity& certificate,
                                     const std::vector<uint8_t>& signingKey)
    {
        const auto connection = crypto.getConnectionCertData();
        std::vector<uint8_t> r;
        std::vector<uint8_t> s;
        crypto.sign(signingKey, connection, r, s);
        const auto first = intermediate.der();
        const auto second = certificate.der();
        std::vector<uint8_t> frame(ZEK_FRAME_BUFFER_SIZE, 0);
        EXPECT_TRUE(zek_InitRequestCreate(frame.data(), static_cast<uint32_t>(frame.size()), r.data(), s.data(),
                                          first.data(), static_cast<uint16_t>(first.size()), second.data(),
                                          static_cast<uint16_t>(second.size()), connection.data(),
                                          static_cast<uint16_t>(connection.size())));
        uint16_t size = 0;
        zek_MessageSizeGet(frame.data(), static_cast<uint32_t>(frame.size()), &size);
        frame.resize(size);
        return frame;
    }

    std::vector<uint8_t> initRequest(const TestPki::Pki& pki)
    {
        return initRequest(pki.kivoPd, pki.eecKivoPd, pki.eecKivoPd.rawPrivateKey());
    }

    // The decrypted part of an init reply, after the keys have been derived from it.
    std::optional<std::vector<uint8_t>> takeInitReply(std::vector<uint8_t> frame)
    {
        const auto size = static_cast<uint32_t>(frame.size());
        int id = 0;
        uint16_t version = 0;
        uint8_t* payload = nullptr;
        uint16_t payloadSize = 0;
        if (!zek_MessageCheck(frame.data(), size) || !zek_MessageIdGet(frame.data(), size, &id) ||
            id != ZEK_MESSAGE_INIT_REPLY || !zek_VersionGet(frame.data(), size, &version) ||
            !zek_PayloadGet(frame.data(), size, &payload) || !zek_PayloadSizeGet(frame.data(), size, &payloadSize))
            return std::nullopt;
        const Version parsed(version);
        if (parsed.major() == 1 && parsed.minor() >= 2)
            crypto.switchToAES256();
        const uint8_t* rx = nullptr;
        const uint8_t* ry = nullptr;
        const uint8_t* mac = nullptr;
        const uint8_t* iv = nullptr;
        const uint8_t* ciphertext = nullptr;
        uint32_t length = 0;
        if (!zek_InitReplyRxRyGet(payload, payloadSize, &rx, &ry) || !zek_InitReplyHMacGet(payload, payloadSize, &mac) ||
            !zek_InitReplyIVGet(payload, payloadSize, &iv) ||
            !zek_InitReplyEncrypedBufferGet(payload, payloadSize, &ciphertext, &length))
            return std::nullopt;
        crypto.deriveSessionKeys(Vexa::ByteSpan(rx, 32), Vexa::ByteSpan(ry, 32));
        if (!crypto.validateMac(Vexa::ByteSpan(iv, length + 16), Vexa::ByteSpan(mac, 20)))
            return std::nullopt;
        const auto plain = crypto.decrypt(Vexa::ByteSpan(iv, 16), Vexa::ByteSpan(ciphertext, length));
        return std::vector<uint8_t>(plain.begin(), plain.end());
    }

    std::vector<uint8_t> seal(const std::vector<uint8_t>& inner)
    {
        return Vexa::EncryptedFrame::seal(crypto, tx, inner).frame;
    }

    Vexa::EncryptedFrame::Opened open(const ContainerReply& reply)
    {
        return Vexa::EncryptedFrame::open(crypto, rx, reply.data);
    }
};

// A well-formed encrypted frame under no agreed keys, for a device without a session.
std::vector<uint8_t> encryptedFrameWithoutSession()
{
    return Sim::SessionWire::encodeFrame(Sim::SessionWire::Encrypted, 0x0103, std::vector<uint8_t>(56, 0));
}

std::optional<int> errorCodeOf(const ContainerReply& reply)
{
    const auto frame = Sim::SessionWire::decodeFrame(reply.data);
    if (!frame || frame->id != Sim::SessionWire::ErrorFrame || frame->payload.empty())
        return std::nullopt;
    return frame->payload[0];
}

class SecureSessionServerTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    // Before the cryptographic library's own statics go at exit.
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    static const TestPki::Pki& pki() { return *sPki; }

    SecureSessionServerTest()
        : server(std::make_shared<SecureSessionServer>(DeviceIdentity::genuine(pki()), pki().root.der()))
    {
        server->setObjectAccessHandler([this](uint8_t type, const std::vector<uint8_t>& request) {
            objectRequests.emplace_back(type, request);
            return objectReply;
        });
    }

    // Init request, init reply, 01 01 and the acknowledgement.
    void establish()
    {
        ASSERT_TRUE(tool.takeInitReply(server->handleFrame(tool.initRequest(pki())).data).has_value());
        const auto acknowledgement = tool.open(server->handleFrame(tool.seal({1, 1})));
        ASSERT_TRUE(acknowledgement.ok());
        ASSERT_EQ(acknowledgement.payload, (std::vector<uint8_t>{2, 2}));
        ASSERT_EQ(server->state(), State::Established);
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    std::shared_ptr<SecureSessionServer> server;
    ToolSide tool;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> objectRequests;
    ContainerReply objectReply{{0xC0, 0xC1}, 0};
};

} // namespace

TEST_F(SecureSessionServerTest, InitReplyCarriesTheDeviceChainAndItsSignature)
{
    const auto reply = server->handleFrame(tool.initRequest(pki()));
    const auto secret = tool.takeInitReply(reply.data);
    ASSERT_TRUE(secret.has_value());
    EXPECT_EQ(server->state(), State::AwaitingServerAuthentication);
    EXPECT_EQ(server->sessionKeyLength(), 32u);
    EXPECT_EQ(server->toolConnectionCertificate(), tool.crypto.getConnectionCertData());

    const uint8_t* r = nullptr;
    const uint8_t* s = nullptr;
    const uint8_t* second = nullptr;
    const uint8_t* first = nullptr;
    uint16_t secondLength = 0;
    uint16_t firstLength = 0;
    const auto size = static_cast<uint32_t>(secret->size());
    ASSERT_TRUE(zek_InitReplySignatureGet(secret->data(), size, &r, &s));
    ASSERT_TRUE(zek_InitReplyCertsGet(secret->data(), size, &second, &secondLength, &first, &firstLength));
    EXPECT_EQ(std::vector<uint8_t>(first, first + firstLength), pki().device.der());
    EXPECT_EQ(std::vector<uint8_t>(second, second + secondLength), pki().sm.der());
    tool.crypto.setServerCertificate(Vexa::ByteSpan(first, firstLength));
    EXPECT_TRUE(tool.crypto.verify(Vexa::ByteSpan(r, 32), Vexa::ByteSpan(s, 32), tool.crypto.getConnectionCertData()));
}

TEST_F(SecureSessionServerTest, AcknowledgesTheToolThenCarriesContainers)
{
    establish();
    const auto reply = tool.open(server->handleFrame(tool.seal({3, 0x10, 0x11})));
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.payload, (std::vector<uint8_t>{3, 0xC0, 0xC1}));
    ASSERT_EQ(objectRequests.size(), 1u);
    EXPECT_EQ(objectRequests[0], (std::pair<uint8_t, std::vector<uint8_t>>{0, {0x10, 0x11}}));
    EXPECT_EQ(server->sentSequenceNumbers(), (std::vector<uint32_t>{1, 2}));
}

struct ToolRow {
    const char* name;
    // Builds the init request of a tool that the device must not trust.
    std::function<std::vector<uint8_t>(ToolSide&, const TestPki::Pki&)> request;
};

void PrintTo(const ToolRow& row, std::ostream* out)
{
    *out << row.name;
}

class UntrustedTool : public SecureSessionServerTest, public ::testing::WithParamInterface<ToolRow> {};

TEST_P(UntrustedTool, GetsAnErrorFrameAndNoSession)
{
    const auto reply = server->handleFrame(GetParam().request(tool, pki()));
    EXPECT_EQ(errorCodeOf(reply), SecureSessionServer::ToolNotTrusted);
    EXPECT_EQ(server->state(), State::Idle);
    EXPECT_EQ(errorCodeOf(server->handleFrame(encryptedFrameWithoutSession())), SecureSessionServer::UnexpectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    SecureSessionServer, UntrustedTool,
    ::testing::Values(
        ToolRow{"SignatureOfAnotherKey",
                [](ToolSide& t, const TestPki::Pki& p) { return t.initRequest(p.kivoPd, p.eecKivoPd, p.sm.rawPrivateKey()); }},
        ToolRow{"ChainUnderAForeignRoot",
                [](ToolSide& t, const TestPki::Pki&) {
                    const auto root = TestPki::makeRoot("foreign root");
                    const auto intermediate = TestPki::issue(root, {.commonName = "kivo-pd", .role = TestPki::Role::Authority});
                    const auto certificate = TestPki::issue(intermediate, {.commonName = "eec.kivo-pd"});
                    return t.initRequest(intermediate, certificate, certificate.rawPrivateKey());
                }},
        ToolRow{"ExpiredToolCertificate",
                [](ToolSide& t, const TestPki::Pki& p) {
                    const auto certificate = TestPki::issue(
                        p.kivoPd, {.commonName = "eec.kivo-pd", .validity = TestPki::Validity::expired()});
                    return t.initRequest(p.kivoPd, certificate, certificate.rawPrivateKey());
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecureSessionServerTest, EncryptedFrameBeforeTheHandshakeIsUnexpected)
{
    EXPECT_EQ(errorCodeOf(server->handleFrame(encryptedFrameWithoutSession())), SecureSessionServer::UnexpectedFrame);
}

TEST_F(SecureSessionServerTest, FirstEncryptedPayloadMustBeTheServerAuthenticationResponse)
{
    ASSERT_TRUE(tool.takeInitReply(server->handleFrame(tool.initRequest(pki())).data).has_value());
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({3, 1}))), SecureSessionServer::UnexpectedFrame);
    EXPECT_EQ(server->state(), State::Idle);
    EXPECT_TRUE(objectRequests.empty());
}

TEST_F(SecureSessionServerTest, ReplayedToolFrameIsRefused)
{
    establish();
    const auto frame = tool.seal({3, 0x42});
    ASSERT_TRUE(tool.open(server->handleFrame(frame)).ok());
    EXPECT_EQ(errorCodeOf(server->handleFrame(frame)), SecureSessionServer::FrameRefused);
    EXPECT_EQ(objectRequests.size(), 1u);
}

TEST_F(SecureSessionServerTest, ForgedToolFrameIsRefusedWithoutTakingItsNumber)
{
    establish();
    auto forged = tool.seal({3, 0x42});
    const auto number = tool.tx - 1;
    forged[5] ^= 0x01; // the MAC
    const uint16_t crc = zek_CrcCalculate(forged.data(), static_cast<uint32_t>(forged.size() - 2));
    forged[forged.size() - 2] = static_cast<uint8_t>(crc);
    forged[forged.size() - 1] = static_cast<uint8_t>(crc >> 8);
    EXPECT_EQ(errorCodeOf(server->handleFrame(forged)), SecureSessionServer::FrameRefused);

    tool.tx = number; // the genuine frame with the same number still passes
    EXPECT_TRUE(tool.open(server->handleFrame(tool.seal({3, 0x43}))).ok());
    EXPECT_TRUE(objectRequests.size() == 1u && objectRequests[0].second == std::vector<uint8_t>{0x43});
}

TEST_F(SecureSessionServerTest, FrameWithABrokenCrcIsMalformed)
{
    auto request = tool.initRequest(pki());
    request.back() ^= 0xFF;
    EXPECT_EQ(errorCodeOf(server->handleFrame(request)), SecureSessionServer::MalformedFrame);
}

TEST_F(SecureSessionServerTest, ObjectAccessRefusalsBecomeTransferErrors)
{
    establish();
    objectReply = ContainerReply::error(6);
    EXPECT_EQ(server->handleFrame(tool.seal({3, 1})).errorCode, 6);

    server->setObjectAccessHandler({});
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({3, 1}))), SecureSessionServer::UnsupportedPayload);
}

TEST_F(SecureSessionServerTest, LoginPayloadsGoToTheLoginHandler)
{
    establish();
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({5, 'a'}))), SecureSessionServer::UnsupportedPayload);

    std::vector<std::vector<uint8_t>> seen;
    server->setLoginHandler([&](const std::vector<uint8_t>& payload) -> std::optional<std::vector<uint8_t>> {
        seen.push_back(payload);
        return std::vector<uint8_t>{18};
    });
    const auto reply = tool.open(server->handleFrame(tool.seal({5, 'b'})));
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.payload, std::vector<uint8_t>{18});
    EXPECT_EQ(seen, (std::vector<std::vector<uint8_t>>{{5, 'b'}}));
}

TEST_F(SecureSessionServerTest, CloseEndsTheSessionAndANewInitStartsAfresh)
{
    establish();
    const auto closed = server->handleFrame(tool.seal({19}));
    EXPECT_EQ(closed.errorCode, 0);
    EXPECT_TRUE(closed.data.empty());
    EXPECT_EQ(server->state(), State::Closed);
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({3, 1}))), SecureSessionServer::UnexpectedFrame);

    ToolSide next;
    ASSERT_TRUE(next.takeInitReply(server->handleFrame(next.initRequest(pki())).data).has_value());
    ASSERT_TRUE(next.open(server->handleFrame(next.seal({1, 1}))).ok());
    EXPECT_EQ(server->sentSequenceNumbers(), std::vector<uint32_t>{1});
}

// What a login proved must not outlive its session.
TEST_F(SecureSessionServerTest, SessionResetHandlerHearsOfEveryEndOfASession)
{
    int resets = 0;
    server->setSessionResetHandler([&] { ++resets; });
    establish();
    EXPECT_EQ(resets, 1); // the init request ended whatever came before

    server->handleFrame(tool.seal({19}));
    EXPECT_EQ(resets, 2);

    // A first frame other than 01 01 drops the session that was being set up.
    ToolSide other;
    ASSERT_TRUE(other.takeInitReply(server->handleFrame(other.initRequest(pki())).data).has_value());
    EXPECT_EQ(resets, 3);
    EXPECT_EQ(errorCodeOf(server->handleFrame(other.seal({5, 'a'}))), SecureSessionServer::UnexpectedFrame);
    EXPECT_EQ(resets, 4);
}

TEST_F(SecureSessionServerTest, AdminSetupRequestOfAnotherLengthIsMalformed)
{
    establish();
    std::vector<uint8_t> request(341, 0);
    request[0] = 21;
    EXPECT_TRUE(tool.open(server->handleFrame(tool.seal(request))).ok());
    request.pop_back();
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal(request))), SecureSessionServer::MalformedFrame);
    EXPECT_EQ(server->adminSetupRequests().size(), 1u);
}
