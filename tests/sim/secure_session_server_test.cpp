// The simulator's secure-session server on its own, driven frame by frame. The tool's side is
// played with the simulator's own reading of the frame tables (SessionWire) and Botan
// (ToolSessionPeer), never with the library's codec or cryptography: the library is checked
// against the simulator elsewhere, and a misreading shared by both must not cancel out here.

#include "sim/secure_session_server.h"
#include "sim/session_wire.h"

#include "link/crc16.h"
#include "support/device_session_peer.h"
#include "support/test_pki.h"

#include <botan/pubkey.h>

#include <gtest/gtest.h>

#include <functional>

using Sim::ContainerReply;
using Sim::DeviceIdentity;
using Sim::SecureSessionServer;
using State = Sim::SecureSessionServer::State;
namespace Wire = Sim::SessionWire;

namespace {

// The tool's half of the handshake.
struct ToolSide {
    // Botan-based peer that signs, derives keys and seals or opens frames for the tool.
    TestSupport::ToolSessionPeer peer;
    // Number for the next sealed frame. It starts at 1 and seal post-increments it, so the first
    // frame is 1, the next 2, and so on.
    uint32_t tx = 1;
    // Highest sequence number accepted from the device. Starting at 0 lets the device's first
    // frame, number 1, pass.
    uint32_t rx = 0;

    std::vector<uint8_t> initRequest(const TestPki::Identity& intermediate, const TestPki::Identity& certificate,
                                     const std::vector<uint8_t>& signingKey)
    {
        // The signature comes as r followed by s, 32 bytes each, and is split across the hello's
        // two fixed fields.
        const auto rs = peer.signConnectionCertificate(signingKey);
        Wire::ToolHello hello;
        std::copy(rs.begin(), rs.begin() + 32, hello.r.begin());
        std::copy(rs.begin() + 32, rs.end(), hello.s.begin());
        hello.intermediate = intermediate.der();
        hello.certificate = certificate.der();
        hello.connectionCertificate = peer.connectionCertificate();
        return Wire::encodeFrame(Wire::InitRequest, Wire::DeviceVersion, Wire::initRequestPayload(hello));
    }

    std::vector<uint8_t> initRequest(const TestPki::Pki& pki)
    {
        // The end-entity certificate's own private key signs, so the signature and the chain
        // agree.
        return initRequest(pki.kivoPd, pki.eecKivoPd, pki.eecKivoPd.rawPrivateKey());
    }

    // The decrypted part of an init reply, after the keys have been derived from it.
    std::optional<std::vector<uint8_t>> takeInitReply(const std::vector<uint8_t>& bytes)
    {
        const auto frame = Wire::decodeFrame(bytes);
        if (!frame || frame->id != Wire::InitReply)
            return std::nullopt;
        const auto reply = Wire::parseInitReplyPayload(frame->payload);
        if (!reply)
            return std::nullopt;
        // The high byte of the frame version is the major number and the low byte the minor. For
        // 0x0103 that gives 1.3, so the keys are 32 bytes long; below 1.2 they would be 16.
        const int major = frame->version >> 8;
        const int minor = frame->version & 0xFF;
        peer.deriveKeys(reply->rx, reply->ry, major == 1 && minor >= 2 ? 32 : 16);
        // Keys must be derived first, because opening the encrypted part checks its MAC under
        // them.
        return peer.openInitReply(reply->iv, reply->ciphertext, reply->mac);
    }

    std::vector<uint8_t> seal(const std::vector<uint8_t>& inner) { return peer.encryptedFrame(tx++, inner); }

    // The inner payload of an encrypted reply whose MAC holds and whose number is new.
    std::optional<std::vector<uint8_t>> open(const ContainerReply& reply)
    {
        const auto opened = peer.openDeviceFrame(reply.data);
        // A sequence number not above the last accepted one is treated as replayed or out of order
        // and rejected, and rx stays as it was.
        if (!opened || opened->sequence <= rx)
            return std::nullopt;
        rx = opened->sequence;
        return opened->innerPayload;
    }
};

// A well-formed encrypted frame under no agreed keys, for a device without a session.
std::vector<uint8_t> encryptedFrameWithoutSession()
{
    // The CRC and length are valid, so a server that refuses this frame is judging its state, not
    // its form.
    return Sim::SessionWire::encodeFrame(Sim::SessionWire::Encrypted, 0x0103, std::vector<uint8_t>(56, 0));
}

std::optional<int> errorCodeOf(const ContainerReply& reply)
{
    const auto frame = Sim::SessionWire::decodeFrame(reply.data);
    // Nullopt for anything other than an error frame that has a code, so a comparison against an
    // expected code fails on a normal reply.
    if (!frame || frame->id != Sim::SessionWire::ErrorFrame || frame->payload.empty())
        return std::nullopt;
    return frame->payload[0];
}

class SecureSessionServerTest : public ::testing::Test {
public:
    // One PKI is generated per suite and shared by every test, because key generation is costly.
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    // Before the cryptographic library's own statics go at exit.
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    static const TestPki::Pki& pki() { return *sPki; }

    SecureSessionServerTest()
        : server(std::make_shared<SecureSessionServer>(DeviceIdentity::genuine(pki()), pki().root.der()))
    {
        // Records each request and answers with objectReply, which a test can change before it
        // sends a container.
        server->setObjectAccessHandler([this](uint8_t type, const std::vector<uint8_t>& request) {
            objectRequests.emplace_back(type, request);
            return objectReply;
        });
    }

    // Init request, init reply, 01 01 and the acknowledgement.
    void establish()
    {
        // Step 1: the init request. The reply must open under the derived keys.
        ASSERT_TRUE(tool.takeInitReply(server->handleFrame(tool.initRequest(pki())).data).has_value());
        // Step 2: the server-authentication payload 01 01, answered with 02 02 under the new keys.
        const auto acknowledgement = tool.open(server->handleFrame(tool.seal({1, 1})));
        ASSERT_EQ(acknowledgement, (std::vector<uint8_t>{2, 2}));
        ASSERT_EQ(server->state(), State::Established);
    }

    static inline std::unique_ptr<TestPki::Pki> sPki;
    std::shared_ptr<SecureSessionServer> server;
    ToolSide tool;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> objectRequests;
    // Default object reply: data C0 C1 with error code 0, which comes back as a container after
    // payload id 3.
    ContainerReply objectReply{{0xC0, 0xC1}, 0};
};

} // namespace

TEST_F(SecureSessionServerTest, InitReplyCarriesTheDeviceChainAndItsSignature)
{
    const auto reply = server->handleFrame(tool.initRequest(pki()));
    const auto secret = tool.takeInitReply(reply.data);
    ASSERT_TRUE(secret.has_value());
    EXPECT_EQ(server->state(), State::AwaitingServerAuthentication);
    // 32 follows from the DeviceVersion of 0x0103, the same rule takeInitReply applies.
    EXPECT_EQ(server->sessionKeyLength(), 32u);
    EXPECT_EQ(server->toolConnectionCertificate(), tool.peer.connectionCertificate());

    const auto parts = Wire::parseInitReplySecret(*secret);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->first, pki().device.der());
    EXPECT_EQ(parts->second, pki().sm.der());
    // The device signed the tool's connection certificate with its own key.
    Botan::PK_Verifier verifier(*pki().device.certificate->load_subject_public_key(), "EMSA1(SHA-256)",
                                Botan::IEEE_1363);
    EXPECT_TRUE(verifier.verify_message(tool.peer.connectionCertificate(), parts->signatureRs));
}

// A device whose handshake answer is wrong in content but authentic in form: the filter's
// bytes arrive under a MAC that holds, and the session proceeds as far as the tool lets it.
TEST_F(SecureSessionServerTest, SecretFilterReplacesTheEncryptedPartOfTheInitReply)
{
    std::vector<uint8_t> genuine;
    // The filter gets the genuine secret and returns its replacement; capturing the original shows
    // it was still built correctly.
    server->setInitReplySecretFilter([&](std::vector<uint8_t> secret) {
        genuine = secret;
        return std::vector<uint8_t>{0xAB, 0xCD};
    });
    // The tool opens the replacement without error, so the server sealed it under a MAC that
    // holds.
    EXPECT_EQ(tool.takeInitReply(server->handleFrame(tool.initRequest(pki())).data), (std::vector<uint8_t>{0xAB, 0xCD}));
    const auto parts = Wire::parseInitReplySecret(genuine);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->first, pki().device.der());

    // An empty filter restores the genuine secret. A fresh ToolSide is needed because the server
    // now answers a new handshake with new keys.
    server->setInitReplySecretFilter({});
    ToolSide next;
    const auto secret = next.takeInitReply(server->handleFrame(next.initRequest(pki())).data);
    ASSERT_TRUE(secret.has_value());
    EXPECT_EQ(Wire::parseInitReplySecret(*secret)->first, pki().device.der());
}

TEST_F(SecureSessionServerTest, AcknowledgesTheToolThenCarriesContainers)
{
    establish();
    const auto reply = tool.open(server->handleFrame(tool.seal({3, 0x10, 0x11})));
    EXPECT_EQ(reply, (std::vector<uint8_t>{3, 0xC0, 0xC1}));
    ASSERT_EQ(objectRequests.size(), 1u);
    EXPECT_EQ(objectRequests[0], (std::pair<uint8_t, std::vector<uint8_t>>{0, {0x10, 0x11}}));
    // 1 was the acknowledgement and 2 the container reply. Each sealed reply takes the next
    // number.
    EXPECT_EQ(server->sentSequenceNumbers(), (std::vector<uint32_t>{1, 2}));
}

struct ToolRow {
    const char* name;
    // Builds the init request of a tool that the device must not trust.
    std::function<std::vector<uint8_t>(ToolSide&, const TestPki::Pki&)> request;
};

// Lets gtest print a row by its name instead of its bytes.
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
    // No keys survive a refused handshake, so an encrypted frame still counts as unexpected
    // afterwards.
    EXPECT_EQ(errorCodeOf(server->handleFrame(encryptedFrameWithoutSession())), SecureSessionServer::UnexpectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    SecureSessionServer, UntrustedTool,
    ::testing::Values(
        ToolRow{"SignatureOfAnotherKey",
                [](ToolSide& t, const TestPki::Pki& p) { return t.initRequest(p.kivoPd, p.eecKivoPd, p.sm.rawPrivateKey()); }},
        ToolRow{"ChainUnderAForeignRoot",
                [](ToolSide& t, const TestPki::Pki&) {
                    // A whole chain under a newly made root that the server was not given.
                    const auto root = TestPki::makeRoot("foreign root");
                    const auto intermediate = TestPki::issue(root, {.commonName = "kivo-pd", .role = TestPki::Role::Authority});
                    const auto certificate = TestPki::issue(intermediate, {.commonName = "eec.kivo-pd"});
                    return t.initRequest(intermediate, certificate, certificate.rawPrivateKey());
                }},
        ToolRow{"ExpiredToolCertificate",
                [](ToolSide& t, const TestPki::Pki& p) {
                    const auto certificate = TestPki::issue(
                        p.kivoPd, {.commonName = "eec.kivo-pd", .validity = TestPki::Validity::expired()});
                    // Chain and signing key match, so the expiry alone leads to the refusal.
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
    // A container (id 3) sent where 01 01 must come first is refused, and the half-built session
    // is dropped back to Idle.
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({3, 1}))), SecureSessionServer::UnexpectedFrame);
    EXPECT_EQ(server->state(), State::Idle);
    EXPECT_TRUE(objectRequests.empty());
}

TEST_F(SecureSessionServerTest, ReplayedToolFrameIsRefused)
{
    establish();
    const auto frame = tool.seal({3, 0x42});
    ASSERT_TRUE(tool.open(server->handleFrame(frame)).has_value());
    // The same sealed frame sent twice: the second copy is refused and never reaches the object
    // handler.
    EXPECT_EQ(errorCodeOf(server->handleFrame(frame)), SecureSessionServer::FrameRefused);
    EXPECT_EQ(objectRequests.size(), 1u);
}

TEST_F(SecureSessionServerTest, ForgedToolFrameIsRefusedWithoutTakingItsNumber)
{
    establish();
    auto forged = tool.seal({3, 0x42});
    // tx was post-incremented by seal, so the forged frame's number is tx - 1.
    const auto number = tool.tx - 1;
    forged[5] ^= 0x01; // the MAC
    // The CRC is recomputed over the changed bytes so the frame passes the CRC check and fails at
    // the MAC instead of counting as malformed.
    const uint16_t crc = crc16_modbus(forged.data(), forged.size() - 2);
    forged[forged.size() - 2] = static_cast<uint8_t>(crc);
    forged[forged.size() - 1] = static_cast<uint8_t>(crc >> 8);
    EXPECT_EQ(errorCodeOf(server->handleFrame(forged)), SecureSessionServer::FrameRefused);

    // The server accepts this number again, which shows a refused frame does not use up its
    // number.
    tool.tx = number; // the genuine frame with the same number still passes
    EXPECT_TRUE(tool.open(server->handleFrame(tool.seal({3, 0x43}))).has_value());
    EXPECT_TRUE(objectRequests.size() == 1u && objectRequests[0].second == std::vector<uint8_t>{0x43});
}

TEST_F(SecureSessionServerTest, FrameWithABrokenCrcIsMalformed)
{
    auto request = tool.initRequest(pki());
    // Flips the CRC's high byte, so the frame fails the CRC check before any handshake logic runs.
    request.back() ^= 0xFF;
    EXPECT_EQ(errorCodeOf(server->handleFrame(request)), SecureSessionServer::MalformedFrame);
}

TEST_F(SecureSessionServerTest, ObjectAccessRefusalsBecomeTransferErrors)
{
    establish();
    objectReply = ContainerReply::error(6);
    // A refusal from the object handler comes back as the reply's errorCode, not as an error
    // frame.
    EXPECT_EQ(server->handleFrame(tool.seal({3, 1})).errorCode, 6);

    server->setObjectAccessHandler({});
    // With no handler set, a container has nowhere to go and gets UnsupportedPayload.
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({3, 1}))), SecureSessionServer::UnsupportedPayload);
}

TEST_F(SecureSessionServerTest, LoginPayloadsGoToTheLoginHandler)
{
    establish();
    // Payload 5 is in the login range. With no login handler it is unsupported, but the session
    // stays open.
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({5, 'a'}))), SecureSessionServer::UnsupportedPayload);

    std::vector<std::vector<uint8_t>> seen;
    server->setLoginHandler([&](const std::vector<uint8_t>& payload) -> std::optional<std::vector<uint8_t>> {
        seen.push_back(payload);
        return std::vector<uint8_t>{18};
    });
    const auto reply = tool.open(server->handleFrame(tool.seal({5, 'b'})));
    EXPECT_EQ(reply, std::vector<uint8_t>{18});
    // The handler gets the whole inner payload, including its id byte.
    EXPECT_EQ(seen, (std::vector<std::vector<uint8_t>>{{5, 'b'}}));
}

TEST_F(SecureSessionServerTest, CloseEndsTheSessionAndANewInitStartsAfresh)
{
    establish();
    const auto closed = server->handleFrame(tool.seal({19}));
    // A close gets an empty reply with error code 0, not a sealed acknowledgement.
    EXPECT_EQ(closed.errorCode, 0);
    EXPECT_TRUE(closed.data.empty());
    EXPECT_EQ(server->state(), State::Closed);
    // After the close, the old keys carry nothing more.
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal({3, 1}))), SecureSessionServer::UnexpectedFrame);

    ToolSide next;
    ASSERT_TRUE(next.takeInitReply(server->handleFrame(next.initRequest(pki())).data).has_value());
    ASSERT_TRUE(next.open(server->handleFrame(next.seal({1, 1}))).has_value());
    // Only the new session's acknowledgement is listed, and it is number 1 again: numbering and
    // the list start over with each session.
    EXPECT_EQ(server->sentSequenceNumbers(), std::vector<uint32_t>{1});
}

// What a login proved must not outlive its session.
TEST_F(SecureSessionServerTest, SessionResetHandlerHearsOfEveryEndOfASession)
{
    int resets = 0;
    server->setSessionResetHandler([&] { ++resets; });
    establish();
    // establish() sent one init request, so the count is 1.
    EXPECT_EQ(resets, 1); // the init request ended whatever came before

    // A close is the second end of a session.
    server->handleFrame(tool.seal({19}));
    EXPECT_EQ(resets, 2);

    // A first frame other than 01 01 drops the session that was being set up.
    ToolSide other;
    ASSERT_TRUE(other.takeInitReply(server->handleFrame(other.initRequest(pki())).data).has_value());
    // Another init request ends the session that was closed, which makes three.
    EXPECT_EQ(resets, 3);
    // Payload 5 as the first frame ends the half-built session, the fourth end.
    EXPECT_EQ(errorCodeOf(server->handleFrame(other.seal({5, 'a'}))), SecureSessionServer::UnexpectedFrame);
    EXPECT_EQ(resets, 4);
}

TEST_F(SecureSessionServerTest, AdminSetupRequestOfAnotherLengthIsMalformed)
{
    establish();
    // The test shows a 341-byte payload with id 21 accepted and the same payload one byte shorter
    // refused as malformed.
    std::vector<uint8_t> request(341, 0);
    request[0] = 21;
    EXPECT_TRUE(tool.open(server->handleFrame(tool.seal(request))).has_value());
    request.pop_back();
    EXPECT_EQ(errorCodeOf(server->handleFrame(tool.seal(request))), SecureSessionServer::MalformedFrame);
    // Only the accepted request was recorded. The malformed one never reached the list.
    EXPECT_EQ(server->adminSetupRequests().size(), 1u);
}
