// OrvanUpdateClient against the simulated device's firmware-update receiver, through the
// real stack: OrvanUpdateClient -> (SecureComClient ->) PlixClient -> InProcessTransport ->
// ContainerTransferDevice -> FirmwareUpdateReceiver. Expected header bytes are built here
// with Botan's SHA-256, not with the client's code.

#include "services/orvan_update_client.h"

#include "link/crc16.h"
#include "link/plix_client.h"
#include "security/secure_com_client.h"
#include "sim/firmware_update_receiver.h"
#include "sim/in_process_transport.h"
#include "sim/secure_session_rig.h"
#include "support/byte_pattern.h"
#include "support/test_pki.h"

#include "firmware_package.h"

#include <QTemporaryDir>

#include <botan/hash.h>
#include <gtest/gtest.h>

#include <any>
#include <sstream>

using Sim::FirmwareUpdateFaults;
using Sim::FirmwareUpdateReceiver;
using Bytes = std::vector<uint8_t>;

namespace {

// Container type under which the receiver's handler is registered on the device; the tests use it
// to put their own handler in its place and to read the last container of that type.
constexpr uint8_t FirmwareType = 2;

using TestSupport::pattern;

// Computes the digest with Botan, independently of the client, so a fault in the client's header
// code cannot also appear in the expected bytes; the result is always 32 bytes.
Bytes sha256(const Bytes& bytes)
{
    const auto digest = Botan::HashFunction::create_or_throw("SHA-256")->process(bytes.data(), bytes.size());
    return Bytes(digest.begin(), digest.end());
}

// Splits captured output at newlines; getline drops the newline itself, a trailing newline adds no
// empty line, and empty text gives no lines, so "printed nothing" compares equal to an empty
// vector.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A Result with no value gives nullopt; otherwise the value must hold a uint8_t, since
// std::any_cast throws std::bad_any_cast for any other type, such as the string of a passed-up
// transfer failure.
std::optional<uint8_t> statusOf(const Result& result)
{
    if (!result.value.has_value())
        return std::nullopt;
    return std::any_cast<uint8_t>(result.value);
}

// A device with the firmware-update receiver behind the in-process transport, reached with USB
// packets of 59 bytes through the library's plain container-transfer client.
struct UpdateLink {
    // Packets are 59 bytes; maxImageSize goes to the receiver so a test can make it refuse an
    // image that is too large at the header.
    explicit UpdateLink(uint64_t maxImageSize = FirmwareUpdateReceiver::DefaultMaxImageSize)
        : device(std::make_shared<Sim::ContainerTransferDevice>(59))
        , receiver(std::make_shared<FirmwareUpdateReceiver>(maxImageSize))
        , transport(std::make_shared<Sim::InProcessTransport>(device))
        , client(std::make_shared<Vexa::PlixClient>())
    {
        // The receiver must be registered on the device before the first container arrives, or the
        // device has no handler for firmware containers.
        receiver->attachTo(*device);
        // EXPECT rather than ASSERT: a failed init is reported, and the test still runs on and
        // fails later at its own checks.
        EXPECT_TRUE(transport->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim")).ok());
        EXPECT_TRUE(client->init(transport).ok());
    }

    // Kept as members so a test can inspect the device, receiver and transport records after the
    // client has finished.
    std::shared_ptr<Sim::ContainerTransferDevice> device;
    std::shared_ptr<FirmwareUpdateReceiver> receiver;
    std::shared_ptr<Sim::InProcessTransport> transport;
    std::shared_ptr<Vexa::PlixClient> client;
};

// Runs the update and returns its result together with the lines written to standard output.
std::pair<Result, std::vector<std::string>> sendCapturingOutput(OrvanUpdateClient& update)
{
    // Capture starts right before sendUpdate and is read right after, so the lines belong to this
    // one call.
    testing::internal::CaptureStdout();
    Result result = update.sendUpdate();
    return {std::move(result), linesOf(testing::internal::GetCapturedStdout())};
}

TEST(OrvanUpdateClientTest, HeaderAnnouncesLengthAndDigest)
{
    const Bytes image{1, 2, 3, 4, 5};
    UpdateLink link;
    OrvanUpdateClient update(link.client);
    update.setUpdateData(image);
    ASSERT_TRUE(update.sendUpdate().ok());

    const auto headers = link.receiver->headers();
    ASSERT_EQ(headers.size(), 1u);
    // Eight fixed leading bytes for this 5-byte image; the SHA-256 digest of the image follows
    // them.
    Bytes expected{0x00, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00, 0x01};
    const Bytes digest = sha256(image);
    expected.insert(expected.end(), digest.begin(), digest.end());
    // The CRC covers the 8 leading bytes and the 32 digest bytes, 40 in all, and is appended low
    // byte first, giving a 42-byte header.
    const uint16_t crc = crc16_modbus(expected.data(), expected.size());
    expected.push_back(static_cast<uint8_t>(crc & 0xFF));
    expected.push_back(static_cast<uint8_t>(crc >> 8));
    EXPECT_EQ(headers[0], expected);
    // The static builder must give the same bytes as those that crossed the link, so both paths
    // are held to the hand-built header.
    EXPECT_EQ(OrvanUpdateClient::makeHeader(image), expected);
    EXPECT_EQ(link.receiver->acceptedImages(), std::vector<Bytes>{image});
}

TEST(OrvanUpdateClientTest, LargestImageTravelsInManyPacketsAndIsAccepted)
{
    const Bytes image = pattern(FirmwareUpdateReceiver::DefaultMaxImageSize, 3);
    UpdateLink link;
    OrvanUpdateClient update(link.client);
    update.setUpdateData(image);
    const auto [result, lines] = sendCapturingOutput(update);
    EXPECT_TRUE(result.ok());
    // Success carries no value, and prints nothing to standard output.
    EXPECT_FALSE(result.value.has_value());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(link.receiver->acceptedImages(), std::vector<Bytes>{image});
    // With 59-byte packets, the image alone needs more than size/59 packets, so this count shows
    // the image was split and not sent whole.
    EXPECT_GT(link.transport->sentPackets().size(), image.size() / 59);
    // The data is kept: the same image can be sent again.
    EXPECT_TRUE(update.sendUpdate().ok());
    EXPECT_EQ(link.receiver->acceptedImages().size(), 2u);
}

// Without setUpdateData there is nothing to send: the call fails before any packet, and silently.
TEST(OrvanUpdateClientTest, WithoutDataNothingIsSent)
{
    UpdateLink link;
    OrvanUpdateClient update(link.client);
    const auto [result, lines] = sendCapturingOutput(update);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(link.transport->sentPackets().empty());
}

TEST(OrvanUpdateClientTest, RefusedHeaderEndsWithItsStatusAndSendsNoData)
{
    // The device takes images of at most 4 bytes and refuses the header with status 3.
    UpdateLink link(4);
    OrvanUpdateClient update(link.client);
    // A 5-byte image against a 4-byte limit, so the refusal comes at the header.
    update.setUpdateData(pattern(5));
    const auto [result, lines] = sendCapturingOutput(update);
    EXPECT_EQ(result.code, 1);
    // A refusal is failure code 1 but not marked noRetry, unlike the transfer failures further
    // down.
    EXPECT_FALSE(result.noRetry);
    EXPECT_EQ(statusOf(result), std::optional<uint8_t>(3));
    EXPECT_EQ(lines, std::vector<std::string>{"OrvanUpdateClient::sendUpdate: got header reply 3"});
    // Only the header container reached the device; no image data follows a refused header.
    EXPECT_EQ(link.device->containersReceived(), 1u);
    EXPECT_TRUE(link.receiver->acceptedImages().empty());
}

// One row per fault of the device's replies: what goes wrong, and how the client must end.
// In every row the client fails with its line; refusals carry their status, every other
// failure carries no value.
TEST(OrvanUpdateClientTest, FaultyRepliesFailWithTheirLines)
{
    struct Case {
        const char* errorClass;
        FirmwareUpdateFaults faults;
        std::string line;
        std::optional<uint8_t> status;
        uint64_t containers; // that reached the device
    };
    // The rows fix the edges the client keeps. Header status 7 is a refusal, but 0 and 8 are not
    // valid. Update statuses 2 and 4 are refusals, but 5 is not valid. A reply carrying the other
    // step's marker is rejected, and replies of 3 and 5 bytes both fail the size check.
    const std::vector<Case> cases{
        {"refusal: header status 7", {.headerStatus = 7}, "OrvanUpdateClient::sendUpdate: got header reply 7", 7, 1},
        {"refusal: update status 2", {.updateStatus = 2}, "OrvanUpdateClient::sendUpdate: got update reply 2", 2, 2},
        {"refusal: update status 4", {.updateStatus = 4}, "OrvanUpdateClient::sendUpdate: got update reply 4", 4, 2},
        {"out of range: header status 0", {.headerStatus = 0}, "OrvanUpdateClient::sendUpdate: header reply is not valid.", {}, 1},
        {"out of range: header status 8", {.headerStatus = 8}, "OrvanUpdateClient::sendUpdate: header reply is not valid.", {}, 1},
        {"out of range: update status 5", {.updateStatus = 5}, "OrvanUpdateClient::sendUpdate: update reply is not valid.", {}, 2},
        {"masquerade: update marker on the header reply", {.replyMarker = 2},
         "OrvanUpdateClient::sendUpdate: header reply is not valid.", {}, 1},
        {"masquerade: header marker on the update reply", {.replyMarker = 1},
         "OrvanUpdateClient::sendUpdate: update reply is not valid.", {}, 2},
        {"corruption: reply CRC", {.badReplyCrc = true}, "OrvanUpdateClient::sendUpdate: header reply is not valid.", {}, 1},
        {"truncation: 3-byte reply", {.replySize = 3}, "OrvanUpdateClient::sendUpdate: header reply has wrong size.", {}, 1},
        {"insertion: 5-byte reply", {.replySize = 5}, "OrvanUpdateClient::sendUpdate: header reply has wrong size.", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorClass);
        UpdateLink link;
        link.receiver->setFaults(c.faults);
        OrvanUpdateClient update(link.client);
        // 300 bytes, so a header-step failure can be told from an update-step failure by the
        // container count: 1 or 2.
        update.setUpdateData(pattern(300));
        const auto [result, lines] = sendCapturingOutput(update);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(statusOf(result), c.status);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
        EXPECT_EQ(link.device->containersReceived(), c.containers);
    }
}

TEST(OrvanUpdateClientTest, UpdateReplyOfWrongSizeIsNamedAsSuch)
{
    // The header reply is fine; only the update reply is one byte short.
    UpdateLink link;
    // The handler forwards to the receiver, then cuts one byte off each reply given once the
    // receiver no longer awaits an image. That holds only after the image was taken, so the header
    // reply stays whole and only the update reply is short.
    link.device->setHandler(FirmwareType, [receiver = link.receiver](uint8_t, const Bytes& container) {
        auto reply = receiver->handleContainer(container);
        if (!receiver->awaitingImage())
            reply.data.pop_back();
        return reply;
    });
    OrvanUpdateClient update(link.client);
    update.setUpdateData(pattern(10));
    const auto [result, lines] = sendCapturingOutput(update);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(lines, std::vector<std::string>{"OrvanUpdateClient::sendUpdate: update reply has wrong size."});
}

// The link goes down at each of the four exchanges in turn: the client names the step and
// fails. A 10-byte image and its header each fit one packet; each reply is one reply-get.
TEST(OrvanUpdateClientTest, LostLinkIsReportedAtItsStep)
{
    // One line per exchange, in the order the client makes them: send header, receive its reply,
    // send data, receive its reply.
    const std::vector<std::string> steps{
        "OrvanUpdateClient::sendUpdate: failed to send header.",
        "OrvanUpdateClient::sendUpdate: failed to receive header reply.",
        "OrvanUpdateClient::sendUpdate: failed to send update data.",
        "OrvanUpdateClient::sendUpdate: failed to receive update reply.",
    };
    for (size_t exchanges = 0; exchanges < steps.size(); ++exchanges) {
        SCOPED_TRACE(exchanges);
        UpdateLink link;
        // The link goes down after the given number of exchanges, so index n fails exactly step n.
        link.transport->dropLinkAfter(exchanges);
        OrvanUpdateClient update(link.client);
        update.setUpdateData(pattern(10));
        const auto [result, lines] = sendCapturingOutput(update);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(lines, std::vector<std::string>{steps[exchanges]});
        // Only when the link drops at the last reply (index 3) has the device already received and
        // may have accepted the image.
        EXPECT_TRUE(link.receiver->acceptedImages().empty() || exchanges == 3);
    }
}

// A transfer client that fails one chosen step with a Result of its own.
class FailingTransfer : public Vexa::PlixClient {
public:
    // failingCall is a zero-based index counted over sendContainer and receiveReply calls
    // together; every other call goes to the real client.
    explicit FailingTransfer(int failingCall)
        : m_failingCall(failingCall)
    {
    }
    Result sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type) override
    {
        // The failing Result is code 1, noRetry true and a "send" string value, so the test can
        // see that it arrives unchanged.
        return next() ? Result{1, true, std::string("send")} : PlixClient::sendContainer(data, type);
    }
    Result receiveReply(plix_container_type_t type) override
    {
        return next() ? Result{1, true, std::string("receive")} : PlixClient::receiveReply(type);
    }

private:
    // Post-increment compares the count before this call, so failingCall 0 fails the very first
    // call and exactly one call fails.
    bool next() { return m_calls++ == m_failingCall; }
    int m_failingCall;
    int m_calls = 0;
};

TEST(OrvanUpdateClientTest, TransferFailuresPassUpUnchanged)
{
    // The payloads alternate because the client's four calls alternate: send, receive, send,
    // receive.
    const std::vector<std::string> payloads{"send", "receive", "send", "receive"};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        UpdateLink link;
        auto transfer = std::make_shared<FailingTransfer>(step);
        ASSERT_TRUE(transfer->init(link.transport).ok());
        OrvanUpdateClient update(transfer);
        update.setUpdateData(pattern(10));
        testing::internal::CaptureStdout();
        const Result result = update.sendUpdate();
        // The client's printed line is read and discarded; only the Result matters here.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.code, 1);
        // The transfer's noRetry flag and string value come up untouched, whereas the client's own
        // failures carry noRetry false.
        EXPECT_TRUE(result.noRetry);
        ASSERT_TRUE(result.value.has_value());
        EXPECT_EQ(std::any_cast<std::string>(result.value), payloads[static_cast<size_t>(step)]);
    }
}

TEST(OrvanUpdateClientTest, UpdateFiles)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // MaxUpdateSize - 1 bytes is the largest file that loads; MaxUpdateSize bytes is refused, as
    // the message's limit of 1048575 shows.
    const Bytes largest = pattern(OrvanUpdateClient::MaxUpdateSize - 1, 1);
    FirmwarePackage::writeFile(folder / "largest.bin", largest);
    FirmwarePackage::writeFile(folder / "too_large.bin", pattern(OrvanUpdateClient::MaxUpdateSize, 1));
    FirmwarePackage::writeFile(folder / "empty.bin", {});

    UpdateLink link;
    OrvanUpdateClient update(link.client);
    ASSERT_TRUE(update.setUpdateFile((folder / "largest.bin").string()).ok());
    ASSERT_TRUE(update.sendUpdate().ok());
    EXPECT_EQ(link.receiver->acceptedImages(), std::vector<Bytes>{largest});
    // Clears the transport's records so the empty-packet checks below see only what follows this
    // point.
    link.transport->clearRecords();

    // Each of these leaves no update data behind, so nothing more reaches the device.
    struct Case {
        const char* file;
        bool loads;
        std::vector<std::string> lines;
    };
    // A missing file fails silently, a too-large one fails with its line, and an empty one loads
    // but leaves nothing to send. Each also drops the image loaded before, since sendUpdate fails
    // afterwards.
    const std::vector<Case> cases{
        {"missing.bin", false, {}},
        {"too_large.bin", false, {"OrvanUpdateClient::setUpdateFile: file is too large, an image has at most 1048575 bytes."}},
        {"empty.bin", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(update.setUpdateFile((folder / c.file).string()).ok(), c.loads);
        EXPECT_EQ(linesOf(testing::internal::GetCapturedStdout()), c.lines);
        EXPECT_FALSE(update.sendUpdate().ok());
        EXPECT_TRUE(link.transport->sentPackets().empty());
    }
}

// Through a secure session the update passes unencrypted: the device's type-2 receiver sees
// the plain header and image, and the session server sees no frame of it.
TEST(OrvanUpdateClientTest, PassesASecureSessionUnencrypted)
{
    const TestPki::Pki pki = TestPki::Pki::generate();
    // A device behind a secure session, again with 59-byte packets, with the firmware receiver
    // attached below the session server.
    Sim::SecureSessionRig rig(pki, 59);
    auto receiver = std::make_shared<FirmwareUpdateReceiver>();
    receiver->attachTo(*rig.device);
    auto session = std::make_shared<Vexa::SecureComClient>();
    ASSERT_TRUE(session->init(rig.plainClient).ok());
    // Counted after the handshake, so the comparison below covers only frames caused by the
    // update.
    const auto framesBefore = rig.server->receivedPayloads().size();

    const Bytes image = pattern(3000, 9);
    OrvanUpdateClient update(session);
    update.setUpdateData(image);
    ASSERT_TRUE(update.sendUpdate().ok());

    EXPECT_EQ(receiver->acceptedImages(), std::vector<Bytes>{image});
    // The device's last type-2 container is the image itself, in plain bytes, so it did not pass
    // through the session's framing.
    EXPECT_EQ(rig.device->lastContainer(FirmwareType), image);
    EXPECT_EQ(rig.server->receivedPayloads().size(), framesBefore);
    // The update leaves the session established for further secure traffic.
    EXPECT_EQ(rig.server->state(), Sim::SecureSessionServer::State::Established);

    // A refusal comes back the same way.
    receiver->setFaults({.headerStatus = 3});
    testing::internal::CaptureStdout();
    const Result refused = update.sendUpdate();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused.code, 1);
    // The refusal's status reaches the caller through the session client just as through the plain
    // client.
    EXPECT_EQ(statusOf(refused), std::optional<uint8_t>(3));
}

} // namespace
