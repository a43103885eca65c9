// Writes the seed corpus of every fuzz target into <folder>/<target>/, from the byte vectors
// the tests use: the published examples of each layout, and what the device simulator says
// in the exchanges the tests run (reply packets, object-access replies, a whole login); the
// corpora of the program's readers come from app_seed_writer.cpp. Certificates come from a
// test PKI drawn for the run, so the corpus is written at build time and never committed.

#include "answering_link.h"
#include "fuzz_formats.h"
#include "fuzz_support.h"
#include "seed_corpus.h"

#include "objects/tavo_client.h"
#include "security/secure_com_client.h"
#include "sim/container_transfer_device.h"
#include "sim/object_server.h"
#include "sim/plix_wire.h"
#include "sim/secure_session_rig.h"
#include "sim/session_wire.h"
#include "support/byte_pattern.h"
#include "support/device_session_peer.h"
#include "support/test_pki.h"
#include "support/totp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using Fuzz::Bytes;
using Fuzz::Corpus;
using Fuzz::Output;

using TestSupport::pattern;

// Takes the first vector by value, so the caller's vector is left untouched and the joined copy is
// returned; for example concat({1, 2}, {3}) gives {1, 2, 3}.
Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- byte cursor and DataStream ---------------------------------------------------------

void byteStreamSeeds(Corpus corpus)
{
    // Every operation once, with small size arguments.
    const Bytes everyOperation{0x00, 0x01, 0x02, 0x03, 0x04, 0x35, 0x06, 0x37, 0x58, 0x09, 0x3A,
                               0x0B, 0x0C, 0x3D, 0x0E, 0x48, 0x25, 0x06};
    // Only bytes 0 and 2 are set ('A' and 'B'); the other 38 stay zero.
    Bytes text(40, 0);
    text[0] = 'A';
    text[2] = 'B';
    const struct {
        const char* name;
        Bytes buffer;
    } buffers[] = {
        {"le16", {0x02, 0x01}},        // 0x0102 written little-endian
        {"three", {1, 2, 3}},          // a read of 16 bits past the end, a skip of 5
        {"ten", Bytes(10, 0x5A)},      // reads are bounded by the size, not the written part
        {"text", text},                // a 40-byte text with NUL bytes inside
        {"pattern64", pattern(64, 0)}, // every width fits
        {"empty", {}},
    };
    // Each seed is the operation list as one record, followed by the buffer as the rest of the
    // input, the layout that Input::record and then Input::rest take apart; with 18 operation
    // bytes, every seed starts 0x12 0x00.
    for (const auto& [name, buffer] : buffers)
        corpus.add(name, Output().record(everyOperation).bytes(buffer).result());
}

// --- container-transfer packets ---------------------------------------------------------

// The reply packets that the simulated device hands out for one exchange, in the order a
// client fetches them.
std::vector<Bytes> replyPackets(uint64_t maxPacket, std::size_t replySize, bool withAcknowledgement,
                                Sim::ContainerTransferFaults faults = {})
{
    // A new simulated device for each call, so the faults and replies of one exchange never carry
    // into another.
    Sim::ContainerTransferDevice device(maxPacket);
    const Bytes reply = pattern(replySize, 0x80);
    device.setHandler(0, [reply](uint8_t, const Bytes&) { return Sim::ContainerReply{reply, 0}; });
    device.setReplyDelivery(withAcknowledgement ? Sim::ReplyDelivery::WithCompleteAck : Sim::ReplyDelivery::OnRequest);
    device.setFaults(faults);
    const Bytes container{1, 2, 3, 4, 5};
    // The device gets the start packet of the five-byte container; its answer becomes the first
    // reply packet only when the reply comes with the acknowledgement.
    const auto acknowledgement =
        device.receivePacket(Sim::PlixWire::startPacket(0, container.size(), container.data(), container.size()));
    std::vector<Bytes> packets;
    if (withAcknowledgement)
        packets.push_back(acknowledgement.replyData);
    // When the acknowledgement already carried packet 1, the loop starts at 2, otherwise at 1, so
    // every packet of the split is listed exactly once up to packetCount.
    const uint64_t count = Sim::PlixWire::Split{replySize, maxPacket}.packetCount();
    for (uint64_t i = withAcknowledgement ? 2 : 1; i <= count; ++i)
        packets.push_back(device.replyPacket(0, i));
    return packets;
}

// Gives the position of a packet size in Fuzz::PlixPacketSizes, which the first byte of a
// plix_reply seed holds; a size missing from the table throws, and main reports that and exits
// with 1.
std::size_t packetSizeIndex(int32_t size)
{
    for (std::size_t i = 0; i < Fuzz::PlixPacketSizes.size(); ++i)
        if (Fuzz::PlixPacketSizes[i] == size)
            return i;
    throw std::invalid_argument("no such packet size in the fuzz table");
}

// Every seed here has byte 0 set to the packet-size index, byte 1 set to the acknowledgement flag
// or 0, and then one record per reply packet.
void plixReplySeeds(Corpus corpus)
{
    const struct {
        const char* name;
        int32_t maxPacket;
        std::size_t replySize;
        bool withAcknowledgement;
        Sim::ContainerTransferFaults faults;
    } exchanges[] = {
        {"usb_120", 59, 120, false, {}},
        {"usb_200_on_ack", 59, 200, true, {}},
        {"usb_102_exact", 59, 102, false, {}},
        {"usb_300_wide_numbers", 59, 300, false, {}},
        {"smallest_30", 21, 30, false, {}},
        {"empty_reply", 64, 0, false, {}},
        {"modbus_1000", 251, 1000, false, {}},
        {"ble_600_on_ack", 494, 600, true, {}},
        {"padded_120", 59, 120, false, {.padReplyPackets = true}},
        {"repeated_packet", 59, 120, false, {.relabelReplyPacket = Sim::ContainerTransferFaults::Relabel{3, 2}}},
        {"short_packet", 59, 120, false, {.shortReplyPacket = 2}},
        {"error_packet", 59, 120, false, {.errorOnReplyGet = Sim::ContainerTransferFaults::PacketError{2, 8}}},
        {"too_large", 59, 120, false, {.announcedReplySize = 10485761}},
    };
    // Each exchange is recorded with its own size, delivery and faults, and becomes one seed named
    // after it.
    for (const auto& e : exchanges) {
        Output out;
        out.byte(static_cast<uint8_t>(packetSizeIndex(e.maxPacket)));
        out.byte(e.withAcknowledgement ? Fuzz::PlixReplyOnAcknowledgement : 0);
        for (const auto& packet : replyPackets(static_cast<uint64_t>(e.maxPacket), e.replySize, e.withAcknowledgement, e.faults))
            out.record(packet);
        // A second exchange after the first, so that a failed one meets an earlier reply.
        for (const auto& packet : replyPackets(static_cast<uint64_t>(e.maxPacket), 40, false))
            out.record(packet);
        // The seed holds the records of the faulty exchange and then those of a clean 40-byte
        // exchange.
        corpus.add(e.name, out.result());
    }

    // The layouts' own examples: the start packet of a 200-byte container, a transfer packet
    // numbered 3, error packets with the last code and one beyond it.
    Bytes start{0x00, 0x01, 0x01, 0xC8, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
    // 13 header bytes plus 46 pattern bytes make 59, the packet size whose index the seed below
    // writes; the transfer packets likewise have 3 + 56 = 59 bytes, and their second pattern
    // arguments step by 56 (46, then 102).
    start = concat(start, pattern(46, 0));
    corpus.add("layout_examples", Output()
                                      .byte(static_cast<uint8_t>(packetSizeIndex(59)))
                                      .byte(0)
                                      .record(start)
                                      .record(concat({0x01, 0x00, 0x02}, pattern(56, 46)))
                                      .record(concat({0x01, 0x00, 0x03}, pattern(56, 102)))
                                      .record({0x02, 0x08})
                                      .record({0x02, 0x09})
                                      .result());
}

// --- secure-session frames --------------------------------------------------------------

void sessionFrameSeeds(Corpus corpus)
{
    namespace Wire = Sim::SessionWire;
    TestSupport::DeviceSessionPeer device;
    device.deriveKeys(TestSupport::ToolSessionPeer().connectionCertificate(), 32);
    const Bytes innerPayloads[] = {
        {3, 4, 2, 1, 6, 0, 1, 0, 20, 0, 0x11, 0x22}, // a container
        {2, 2},                                      // the device accepts the tool
        {17, 1},                                     // authentication result: succeeded
        {18},                                        // factor request
        {8, 1, 2, 3, 4, 5, 6, 7, 8},                 // TOTP challenge
        {16, 0x15, 0xCD, 0x5B, 0x07, 0, 0, 0, 0},    // pairing code
    };
    // The counter gives all four seeds built from one inner payload the same suffix, from _0 to
    // _5.
    int n = 0;
    for (const auto& inner : innerPayloads) {
        const std::string suffix = std::to_string(n++);
        // RawFrame seeds carry the device's encrypted frame as it stands, while the other kinds
        // carry header fields and then the plain payload, so the fuzzer reaches past the
        // decryption as well.
        corpus.add("raw_sealed_" + suffix, Output().byte(Fuzz::RawFrame).bytes(device.encryptedFrame(1, inner)).result());
        corpus.add("sealed_" + suffix, Output().byte(Fuzz::SealedFrame).u32(0).u32(1).bytes(inner).result());
        corpus.add("changed_" + suffix,
                   Output().byte(Fuzz::ChangedFrame).u32(5).u16(0x8000 | 30).byte(0x01).bytes(inner).result());
        corpus.add("two_" + suffix, Output().byte(Fuzz::TwoFrames).u32(7).u32(7).bytes(inner).result());
    }
    corpus.add("raw_error", Output().byte(Fuzz::RawFrame).bytes(Wire::errorFrame(2)).result());
    // A 200-byte pattern protected with the device's derived keys, then framed as an init reply
    // together with the device's point coordinates, so the seed holds a whole init reply frame.
    const auto part = device.protectInitReply(pattern(200, 0));
    corpus.add("raw_init_reply",
               Output()
                   .byte(Fuzz::RawFrame)
                   .bytes(Wire::encodeFrame(Wire::InitReply, Wire::DeviceVersion,
                                            Wire::initReplyPayload(device.pointX(), device.pointY(), part.mac, part.iv,
                                                                   part.ciphertext)))
                   .result());
}

// --- object-access replies --------------------------------------------------------------

void objectReplySeeds(Corpus corpus)
{
    const struct {
        const char* name;
        Sim::ObjectServerFaults faults;
    } variants[] = {
        {"", {}},
        {"_reversed", {.reverseEntries = true}},
        {"_access_denied", {.exception = 11}},
        {"_bad_crc", {.badCrc = true}},
        {"_shifted", {.shiftEntryByte = 0}},
        {"_trailer", {.trailerBehindMatchingCrc = true}},
    };
    // Every variant, object set and operation gives one seed named
    // op<operation>_set<set><variant>; identification is only recorded for set 0.
    for (const auto& variant : variants) {
        for (uint8_t set = 0; set < Fuzz::ObjectSets.size(); ++set) {
            for (const auto operation : {Fuzz::ObjectRead, Fuzz::ObjectWrite, Fuzz::ObjectIdentify}) {
                if (operation == Fuzz::ObjectIdentify && set > 0)
                    continue; // identification takes no objects
                // A new server and link for each seed, so every recorded reply answers only this
                // one request.
                auto server = std::make_shared<Sim::ObjectServer>();
                server->setSessionRoles(0xFFFFFFFFu);
                server->setFaults(variant.faults);
                auto link = std::make_shared<Fuzz::AnsweringLink>([server](const Bytes& request) {
                    return server->handleFrame(request, Sim::ObjectServer::Channel::Session);
                });
                Vexa::TavoClient client;
                client.init(link);
                std::vector<std::shared_ptr<Vexa::NetworkObject>> objects;
                for (const uint16_t id : Fuzz::ObjectSets[set])
                    objects.push_back(Vexa::NetworkObject::Create(id, client.dataMap()));
                // The results are ignored; only the reply the link captured is kept, written after
                // the byte that encodes operation and set.
                if (operation == Fuzz::ObjectRead)
                    (void)client.read(objects);
                else if (operation == Fuzz::ObjectWrite)
                    (void)client.write(objects);
                else
                    (void)client.identifyDevice();
                corpus.add("op" + std::to_string(operation) + "_set" + std::to_string(set) + variant.name,
                           Output().byte(Fuzz::objectOperation(operation, set)).bytes(link->reply()).result());
            }
        }
    }
}

// --- the secure client's handshake and login --------------------------------------------

// Runs a whole session against the simulated device and records what the device answered:
// the init reply's secret, the login's answers, the object-access reply.
struct RecordedSession {
    Bytes initReply;
    Bytes secret;
    std::vector<Bytes> answers;
};

// The arrange callback runs before any handler is installed, so it can change the rig's login
// server (the pairing case does) before the session starts.
RecordedSession recordSession(const TestPki::Pki& pki, uint8_t flags, const std::function<void(Sim::SecureSessionRig&)>& arrange)
{
    const Bytes totpSecret{'s', 'e', 'e', 'd'};
    Sim::SecureSessionRig rig(pki, 251);
    arrange(rig);
    auto recorded = std::make_shared<RecordedSession>();
    // Only the first reply the secure-session handler returns is kept as initReply; later replies
    // pass through unrecorded.
    rig.device->setHandler(PLIX_CONTAINER_SECURE_SESSION, [recorded, server = rig.server](uint8_t, const Bytes& frame) {
        auto reply = server->handleFrame(frame);
        if (recorded->initReply.empty())
            recorded->initReply = reply.data;
        return reply;
    });
    // The filter passes the secret on unchanged and only keeps a copy of it.
    rig.server->setInitReplySecretFilter([recorded](Bytes secret) {
        recorded->secret = secret;
        return secret;
    });
    // Only answers the login server actually returns are recorded; a call that returns no value
    // adds nothing.
    rig.server->setLoginHandler([recorded, login = rig.loginServer](const Bytes& payload) {
        auto answer = login->handlePayload(payload);
        if (answer)
            recorded->answers.push_back(*answer);
        return answer;
    });
    // Object-access replies are appended to the same list after the login answers, in the order
    // the client receives them.
    rig.server->setObjectAccessHandler([recorded, objects = rig.objectServer](uint8_t, const Bytes& request) {
        auto reply = objects->handleFrame(request, Sim::ObjectServer::Channel::Session);
        recorded->answers.push_back(reply);
        return Sim::ContainerReply{reply, 0};
    });
    // The TOTP codes come from the same four-byte secret that the admin account gets below, so the
    // codes the client sends match what the login server expects.
    Fuzz::SecureClient::answerEveryQuestion(rig.plainClient->authentication(), flags, [totpSecret](uint64_t challenge) {
        return TestSupport::totpCode(totpSecret, challenge);
    });
    // Both accounts are registered before the client starts, so they exist by the time login runs.
    rig.loginServer->addAccount(Sim::Account::user("admin", Sim::RoleBits::Technician)
                                    .withPassword(Fuzz::SecureClient::Password)
                                    .withTotpSecret(totpSecret));
    rig.loginServer->addAccount(Sim::Account::system(Vexa::Authenticator::Recovery, Sim::RoleBits::Technician)
                                    .withPassword(Fuzz::SecureClient::Password));

    auto client = std::make_shared<Vexa::SecureComClient>();
    // When init fails, login and the object read are not attempted; the outcome of each later step
    // is ignored, and the recording keeps whatever was answered up to a failure.
    if (client->init(rig.plainClient).ok()) {
        (void)client->login();
        if (client->sendContainer(Fuzz::SecureClient::readRequest(), PLIX_CONTAINER_OBJECT_ACCESS).ok())
            (void)client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS);
        (void)client->logout();
    }
    // Returns a copy of the record; the shared pointer keeps it alive as long as the rig's
    // handlers still hold it.
    return *recorded;
}

void secureClientSeeds(Corpus corpus, const TestPki::Pki& pki)
{
    const struct {
        const char* name;
        uint8_t flags;
        std::function<void(Sim::SecureSessionRig&)> arrange;
    } sessions[] = {
        {"user_password_totp", Fuzz::SecureClient::accountFlags(0), [](Sim::SecureSessionRig&) {}},
        {"recovery_password", Fuzz::SecureClient::accountFlags(1), [](Sim::SecureSessionRig&) {}},
        {"token_account", Fuzz::SecureClient::accountFlags(2), [](Sim::SecureSessionRig&) {}},
        {"pairing", Fuzz::SecureClient::accountFlags(0),
         [](Sim::SecureSessionRig& rig) {
             rig.loginServer->setPairingRequired(true);
             rig.loginServer->openPairingWindow();
         }},
    };
    // After the loop this holds the last session, the pairing one, whose secret and init reply
    // feed the two replaced seeds below.
    RecordedSession earlier;
    for (const auto& session : sessions) {
        const RecordedSession recorded = recordSession(pki, session.flags, session.arrange);
        Output out;
        // The flags byte comes first, then one record per recorded answer, in the order they were
        // given.
        out.byte(session.flags);
        for (const auto& answer : recorded.answers)
            out.record(answer);
        corpus.add(session.name, out.result());
        earlier = recorded;
    }
    // The secret and the whole init reply of an earlier session: genuine in form, but made
    // for another connection.
    corpus.add("replaced_secret",
               Output().byte(Fuzz::SecureClient::SecretReplaced).record(earlier.secret).record({17, 1}).result());
    corpus.add("replaced_init_reply",
               Output().byte(Fuzz::SecureClient::RawInitReply).record(earlier.initReply).record({17, 1}).result());
    corpus.add("init_refused", Output()
                                   .byte(Fuzz::SecureClient::RawInitReply)
                                   .record(Sim::SessionWire::errorFrame(Sim::SecureSessionServer::ToolNotTrusted))
                                   .result());
}

// --- certificates -----------------------------------------------------------------------

void certificateSeeds(Corpus corpus, const TestPki::Pki& pki)
{
    // An expired certificate issued by the same intermediate as the device's, and a self-signed
    // root from outside the test PKI.
    const auto expired = TestPki::issue(pki.sm, {.commonName = "device", .validity = TestPki::Validity::expired()});
    const auto foreign = TestPki::makeRoot("foreign root");
    const struct {
        const char* name;
        const TestPki::Identity& certificate;
        const TestPki::Identity& intermediate;
    } chains[] = {
        {"device", pki.device, pki.sm},           {"tool", pki.eecKivoPd, pki.kivoPd},
        {"root", pki.root, pki.root},             {"firmware", pki.zekFw, pki.root},
        {"expired_device", expired, pki.sm},      {"foreign_root", foreign, foreign},
    };
    // Each chain gives two seeds: the certificate as a record, in DER or as PEM text, then the
    // intermediate's DER as the rest of the input; the root and foreign entries use the
    // certificate as its own intermediate.
    for (const auto& chain : chains) {
        corpus.add(std::string(chain.name) + "_der",
                   Output().record(chain.certificate.der()).bytes(chain.intermediate.der()).result());
        const std::string pem = chain.certificate.pem();
        corpus.add(std::string(chain.name) + "_pem",
                   Output().record(Bytes(pem.begin(), pem.end())).bytes(chain.intermediate.der()).result());
    }
}

} // namespace

// Takes exactly one folder argument: a wrong count exits with 2, and any exception thrown while
// writing exits with 1.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Silenced before the PKI is generated and the sessions run, so their log lines do not fill
    // the build output.
    Fuzz::silenceLogs();
    try {
        const std::filesystem::path root(argv[1]);
        // One PKI is generated per run and shared by the secure-client and certificate corpora, so
        // both use the same certificates while each run writes new bytes.
        const TestPki::Pki pki = TestPki::Pki::generate();
        byteStreamSeeds(Corpus(root, "byte_stream"));
        plixReplySeeds(Corpus(root, "plix_reply"));
        sessionFrameSeeds(Corpus(root, "session_frame"));
        objectReplySeeds(Corpus(root, "object_reply"));
        secureClientSeeds(Corpus(root, "secure_client"), pki);
        certificateSeeds(Corpus(root, "certificate"), pki);
        // The app readers' corpora are written last, into the same root folder.
        Fuzz::writeAppSeeds(root);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kivo_fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
