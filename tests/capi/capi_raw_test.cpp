// Raw packets (plix_), request frames (tavo_), the Bluetooth module's firmware upload and
// token signing, against a simulated monitor on the USB stand-in, a YubiKey double, and
// Python and openssl as outside references.

#include "capi_rig.h"

#include "capi/token_signing.h"
#include "sim/object_wire.h"
#include "sim/plix_wire.h"
#include "support/yubikey_double.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <botan/pkcs8.h>
#include <botan/system_rng.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace CapiRawTest {

using CapiRig::Rig;
using Bytes = std::vector<uint8_t>;

// Result of a shell command; status stays -1 unless the command runs and exits normally, so a test
// asserting status 0 also fails when the shell or tool could not be started.
struct Command {
    int status = -1;
    std::string output;
};

// Runs a shell command; its exit status and standard output.
Command run(const std::string& command)
{
    Command result;
    // popen hands back the command's standard output only; commands whose error text matters
    // append 2>&1 themselves.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    // Reads in 4096-byte chunks until fread returns 0 at end of output, so output of any length is
    // kept whole.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    // pclose waits for the command to end; only a normal exit turns its exit code into status, and
    // a signal leaves -1.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Binary mode, so the Python script is written byte for byte, with no newline translation.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Writes raw bytes for files that cmp or openssl compare byte for byte with what the library
// handled.
void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two lowercase digits per byte, high nibble first, matching Python's bytes.hex() so request
// frames can be compared as text.
std::string hex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// CRC-16/MODBUS and the read request of object 20, written from the frame tables in Python.
constexpr const char* PythonFrames = R"PY(
def crc(data):
    c = 0xFFFF
    for b in data:
        c ^= b
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c
def request(n):
    body = n.to_bytes(2, 'little') + bytes([0x14, 0x00]) * n
    head = bytes([3]) + (0x0102).to_bytes(2, 'little') + len(body).to_bytes(2, 'little')
    frame = head + body
    return frame + crc(frame).to_bytes(2, 'little')
print('%04x' % crc(b'abc'))
for n in (1, 40, 70, 150):
    print(request(n).hex())
print('%04x' % crc(bytes(i % 251 for i in range(70000))))
)PY";

// The packet arithmetic, written from the packet layout in Python: one line per size with the
// count, then offset and size of packets 0 to count + 1.
constexpr const char* PythonSplit = R"PY(
import sys
M = 59
def w(s):
    if 1 <= s <= 255: return 1
    if 256 <= s <= 65535: return 2
    if 65536 <= s <= 4294967295: return 4
    return 8
def count(s):
    first = M - 12 - w(s)
    if s <= first: return 1
    later = M - 2 - w(s)
    return 1 + (s - first + later - 1) // later
def offset(s, i):
    if i <= 1: return 0
    return (M - 12 - w(s)) + (i - 2) * (M - 2 - w(s))
def size(s, i):
    n = count(s)
    if i == 0 or i > n: return 0
    if n == 1: return s
    if i == 1: return M - 12 - w(s)
    if i < n: return M - 2 - w(s)
    return s - (M - 12 - w(s)) - (n - 2) * (M - 2 - w(s))
for s in map(int, sys.argv[1:]):
    n = count(s)
    print(s, n, ' '.join('%d:%d' % (offset(s, i), size(s, i)) for i in range(0, n + 2)))
)PY";

} // namespace CapiRawTest

// The Python script prints six lines in a fixed order: the CRC of "abc", the frames for 1, 40, 70
// and 150 ids, and the CRC of 70000 bytes; the test reads them back in that order.
TEST(CapiRaw, RequestFramesAndTheirCrcEqualThePythonReference)
{
    using namespace CapiRawTest;
    QTemporaryDir dir;
    const std::filesystem::path script = dir.filePath(QStringLiteral("frames.py")).toStdString();
    writeFile(script, std::string(PythonFrames));
    const Command python = run("python3 '" + script.string() + "'");
    // Without python3 the script fails and this stops the test, with the script's output shown.
    ASSERT_EQ(python.status, 0) << python.output;
    std::istringstream lines(python.output);
    std::string crcLine;
    lines >> crcLine;

    const std::string abc = "abc";
    char crcText[8];
    // "%04x" pads to four lowercase digits, as the script's '%04x' does, so the two texts compare
    // directly.
    std::snprintf(crcText, sizeof crcText, "%04x", tavo_calculateCRC(reinterpret_cast<const uint8_t*>(abc.data()), 3));
    EXPECT_EQ(crcLine, crcText);
    EXPECT_EQ(tavo_calculateCRC(reinterpret_cast<const uint8_t*>(abc.data()), 3), 0x5749);
    // These two expectations pin a one-byte length and a null pointer to 0xFFFF, the value the
    // reference CRC starts from.
    EXPECT_EQ(tavo_calculateCRC(reinterpret_cast<const uint8_t*>(abc.data()), 1), 0xFFFF);
    EXPECT_EQ(tavo_calculateCRC(nullptr, 3), 0xFFFF);

    // Per the reference, a request with n ids is 5 header bytes, 2 for the count, 2 per id and 2
    // of CRC, so 9 + 2n: n = 1, 40, 70 and 150 give 11, 89, 149 and 309, taken here as types 0 to
    // 3.
    const std::array<uint16_t, 4> sizes{11, 89, 149, 309};
    for (int32_t type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        std::string expected;
        lines >> expected;
        EXPECT_EQ(tavo_calculateRequestSize(type), sizes[static_cast<size_t>(type)]);
        // Four guard bytes of 0xCD past the frame show that createRequest writes no more than the
        // size it is given.
        Bytes frame(sizes[static_cast<size_t>(type)] + 4, 0xCD);
        ASSERT_EQ(tavo_createRequest(type, frame.data(), sizes[static_cast<size_t>(type)]), 1);
        EXPECT_EQ(hex(Bytes(frame.begin(), frame.end() - 4)), expected);
        EXPECT_EQ(Bytes(frame.end() - 4, frame.end()), Bytes(4, 0xCD));
    }
    // Beyond the largest frame the CRC still covers every byte.
    std::string bigLine;
    lines >> bigLine;
    // 70000 bytes is longer than any request and longer than 65535, so the CRC is checked past
    // what a 16-bit length could count.
    Bytes big(70000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i % 251);
    std::snprintf(crcText, sizeof crcText, "%04x", tavo_calculateCRC(big.data(), static_cast<uint32_t>(big.size())));
    EXPECT_EQ(bigLine, crcText);

    Bytes eleven(11);
    // The 11 bytes read as: command 3, 0x0102 little-endian, body length 4, count 1, id 0x14, then
    // the CRC low byte first.
    ASSERT_EQ(tavo_createRequest(0, eleven.data(), 11), 1);
    EXPECT_EQ(eleven, (Bytes{0x03, 0x02, 0x01, 0x04, 0x00, 0x01, 0x00, 0x14, 0x00, 0x80, 0x61}));

    // Too little room, or another type: nothing written, the guard bytes intact.
    for (const uint32_t room : {10u, 8u, 0u}) {
        // Writing from offset 2 of a 16-byte guard buffer lets a stray byte before or after the
        // frame show up.
        Bytes guarded(16, 0xAB);
        EXPECT_EQ(tavo_createRequest(0, guarded.data() + 2, room), 0) << room;
        EXPECT_EQ(guarded, Bytes(16, 0xAB)) << room;
    }
    // Room for some of the ids of a longer request: still nothing written.
    Bytes partial(60, 0xAB);
    // Type 1 needs 89 bytes; 50 would hold the header and some ids, and the call must still write
    // nothing rather than a cut frame.
    EXPECT_EQ(tavo_createRequest(1, partial.data(), 50), 0);
    EXPECT_EQ(partial, Bytes(60, 0xAB));
    Bytes other(100, 0xAB);
    // Unknown types report 7 from the size lookup, yet createRequest refuses them and writes
    // nothing.
    EXPECT_EQ(tavo_calculateRequestSize(4), 7);
    EXPECT_EQ(tavo_calculateRequestSize(-1), 7);
    EXPECT_EQ(tavo_createRequest(4, other.data(), 100), 0);
    EXPECT_EQ(tavo_createRequest(-1, other.data(), 100), 0);
    EXPECT_EQ(other, Bytes(100, 0xAB));
    EXPECT_EQ(tavo_createRequest(0, nullptr, 100), 0);
}

TEST(CapiRaw, PacketArithmeticEqualsThePythonModel)
{
    using namespace CapiRawTest;
    // The rig alone gives no raw link yet, which is why the first three calls return 0.
    Rig rig;
    // Without a raw link there is no packet size: everything is 0.
    EXPECT_EQ(plix_calculatePacketCount(100), 0u);
    EXPECT_EQ(plix_calculateSplitOffset(100, 2), 0u);
    EXPECT_EQ(plix_calculateSplitSize(100, 2), 0u);

    rig.plug();
    ASSERT_EQ(plix_connectToFirstUsbDevice(), 1);
    // Worked through the model with packets of 59 and size 100: width 1, first packet 59 - 12 - 1
    // = 46, later ones 59 - 2 - 1 = 56, so 2 packets, the second at offset 46 holding 54.
    EXPECT_EQ(plix_calculatePacketCount(100), 2u);
    EXPECT_EQ(plix_calculateSplitOffset(100, 2), 46u);
    EXPECT_EQ(plix_calculateSplitSize(100, 1), 46u);
    EXPECT_EQ(plix_calculateSplitSize(100, 2), 54u);

    // Around the widths w = 1, 2 and 4.
    const std::vector<size_t> sizes{1, 45, 46, 47, 102, 103, 254, 255, 256, 257, 1000, 65535, 65536, 65537, 200000};
    QTemporaryDir dir;
    const std::filesystem::path script = dir.filePath(QStringLiteral("split.py")).toStdString();
    writeFile(script, std::string(PythonSplit));
    std::string command = "python3 '" + script.string() + "'";
    for (const size_t size : sizes)
        command += " " + std::to_string(size);
    const Command python = run(command);
    ASSERT_EQ(python.status, 0) << python.output;

    std::ostringstream ours;
    for (const size_t size : sizes) {
        const size_t count = plix_calculatePacketCount(size);
        ours << size << ' ' << count << ' ';
        // Packets 0 and count + 1 are past the range, so their sizes must also match the model,
        // where size is 0.
        for (size_t i = 0; i <= count + 1; ++i)
            ours << (i == 0 ? "" : " ") << plix_calculateSplitOffset(size, i) << ':' << plix_calculateSplitSize(size, i);
        ours << '\n';
    }
    // One line per size, "size count offset:size ...", built to the same layout the script prints,
    // so a single string comparison covers every number.
    EXPECT_EQ(ours.str(), python.output);
    EXPECT_EQ(plix_disconnect(), 1);
    // Disconnecting drops the packet size again, so the arithmetic returns to 0.
    EXPECT_EQ(plix_calculatePacketCount(100), 0u);
}

TEST(CapiRaw, ATwoPacketContainerAndItsReplyThroughTheRawLink)
{
    using namespace CapiRawTest;
    Rig rig;
    const auto plugged = rig.plug();
    auto& device = *plugged.monitor->device;
    // The device hands the reply's first packet back with the last packet's acknowledgement.
    device.setReplyDelivery(Sim::ReplyDelivery::WithCompleteAck);

    const std::array<uint8_t, 20> packet{};
    // Before plix_connectToFirstUsbDevice nothing can be sent or received, and plix_disconnect
    // still returns 1 with no link open.
    EXPECT_EQ(plix_sendPacket(packet.data(), packet.size()), PLIX_NOT_SENT);
    std::array<uint8_t, 64> none{};
    EXPECT_EQ(plix_receiveReply(1, none.data(), none.size()), 0u);
    EXPECT_EQ(plix_disconnect(), 1);

    ASSERT_EQ(plix_connectToFirstUsbDevice(), 1);
    // A read request for 40 device types: 89 bytes, two packets of the USB link.
    Bytes container(tavo_calculateRequestSize(1));
    ASSERT_EQ(tavo_createRequest(1, container.data(), static_cast<uint32_t>(container.size())), 1);
    ASSERT_EQ(plix_calculatePacketCount(container.size()), 2u);

    // Empty, oversized and missing packets never reach the link.
    const uint64_t calls = Rig::busCalls();
    const Bytes oversized(60, 0);
    // 60 bytes is one more than the 59-byte packet, so it is refused like the empty and null
    // packets.
    EXPECT_EQ(plix_sendPacket(oversized.data(), oversized.size()), PLIX_NOT_SENT);
    EXPECT_EQ(plix_sendPacket(container.data(), 0), PLIX_NOT_SENT);
    EXPECT_EQ(plix_sendPacket(nullptr, 20), PLIX_NOT_SENT);
    EXPECT_EQ(Rig::busCalls(), calls);

    const size_t firstSize = plix_calculateSplitSize(container.size(), 1);
    // Each packet's data is cut from the container with the library's own offset and size, so this
    // exchange also checks that arithmetic against the device.
    const Bytes first =
        Sim::PlixWire::startPacket(0, container.size(), container.data() + plix_calculateSplitOffset(container.size(), 1),
                                   firstSize);
    ASSERT_LE(first.size(), 59u);
    EXPECT_EQ(plix_sendPacket(first.data(), first.size()), PLIX_SENT);
    const Bytes second = Sim::PlixWire::transferPacket(0, container.size(), 2,
                                                       container.data() + plix_calculateSplitOffset(container.size(), 2),
                                                       plix_calculateSplitSize(container.size(), 2));
    // Because of WithCompleteAck the last packet's acknowledgement already carries the reply's
    // first packet, so the send reports the reply as complete.
    EXPECT_EQ(plix_sendPacket(second.data(), second.size()), PLIX_SENT_REPLY_COMPLETE);
    EXPECT_EQ(device.lastContainer(0), container);

    // Too little room: nothing copied, and the reply that came with the send stays.
    const uint64_t replyRequests = device.replyRequests();
    std::array<uint8_t, 64> small{};
    small.fill(0x77);
    // A 10-byte buffer is too small for the held packet; it is refused and kept for the next
    // receive rather than dropped.
    EXPECT_EQ(plix_receiveReply(1, small.data(), 10), 0u);
    EXPECT_EQ(small[0], 0x77);
    std::array<uint8_t, 64> reply{};
    const size_t got = plix_receiveReply(1, reply.data(), reply.size());
    ASSERT_GT(got, 0u);
    EXPECT_EQ(device.replyRequests(), replyRequests);
    const auto start = Sim::PlixWire::parseStart(Bytes(reply.begin(), reply.begin() + static_cast<long>(got)));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->number, 1u);

    // The rest of the reply is asked for, packet by packet.
    Bytes frame = start->data;
    // The reply's packet count follows from the total size in its start packet and the same
    // 59-byte packets.
    const Sim::PlixWire::Split split{start->size, 59};
    for (uint64_t number = 2; number <= split.packetCount(); ++number) {
        const size_t length = plix_receiveReply(number, reply.data(), reply.size());
        ASSERT_GT(length, 0u) << number;
        const auto transfer = Sim::PlixWire::parseTransfer(Bytes(reply.begin(), reply.begin() + static_cast<long>(length)),
                                                           start->size);
        ASSERT_TRUE(transfer);
        frame.insert(frame.end(), transfer->data.begin(), transfer->data.end());
    }
    // Packet 1 came with the send, so only packets 2 to n went to the device: one request each,
    // count - 1 in all.
    EXPECT_EQ(device.replyRequests(), replyRequests + split.packetCount() - 1);
    const auto parsed = Sim::ObjectWire::parseFrame(frame);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->crcValid);
    const auto entries = Sim::ObjectWire::parseEntries(parsed->body);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 40u);
    EXPECT_EQ(entries->front().id, 20);
    EXPECT_EQ(entries->front().data, plugged.monitor->objectServer->value(20));

    // A receive completed: packet 1 is asked for again.
    EXPECT_GT(plix_receiveReply(1, reply.data(), reply.size()), 0u);
    EXPECT_EQ(device.replyRequests(), replyRequests + split.packetCount());
    EXPECT_EQ(plix_receiveReply(1, nullptr, 64), 0u);
    EXPECT_EQ(plix_disconnect(), 1);
}

// A buffer one byte shorter than the reply takes nothing and stays as it was, both for the
// packet that came with the send and for one asked for; the reply then still comes whole.
TEST(CapiRaw, AReplyOneByteLongerThanTheBufferIsNotCopied)
{
    using namespace CapiRawTest;
    Rig rig;
    const auto plugged = rig.plug();
    auto& device = *plugged.monitor->device;
    device.setReplyDelivery(Sim::ReplyDelivery::WithCompleteAck);
    ASSERT_EQ(plix_connectToFirstUsbDevice(), 1);
    Bytes container(tavo_calculateRequestSize(0));
    // Type 0 is the 11-byte request, which fits in one packet, so its reply's packet 1 is the one
    // in question.
    ASSERT_EQ(tavo_createRequest(0, container.data(), static_cast<uint32_t>(container.size())), 1);
    ASSERT_EQ(plix_calculatePacketCount(container.size()), 1u);
    const Bytes packet = Sim::PlixWire::startPacket(0, container.size(), container.data(), container.size());
    const auto send = [&packet] { return plix_sendPacket(packet.data(), packet.size()); };

    // The length of the reply, from a first exchange.
    ASSERT_EQ(send(), PLIX_SENT_REPLY_COMPLETE);
    std::array<uint8_t, 64> whole{};
    const size_t length = plix_receiveReply(1, whole.data(), whole.size());
    ASSERT_GT(length, 1u);
    const Bytes reply(whole.begin(), whole.begin() + static_cast<long>(length));

    for (const bool withSend : {true, false}) {
        SCOPED_TRACE(withSend ? "the packet that came with the send" : "a packet asked for");
        // With the send, packet 1 is held from the acknowledgement; without it the reply was read
        // to its end in the previous pass, so packet 1 is asked from the device.
        if (withSend) {
            ASSERT_EQ(send(), PLIX_SENT_REPLY_COMPLETE);
        }
        // Exactly the room asked for, so that a byte written past it is seen.
        std::vector<uint8_t> shorter(length - 1, 0x77);
        EXPECT_EQ(plix_receiveReply(1, shorter.data(), shorter.size()), 0u);
        EXPECT_EQ(shorter, Bytes(length - 1, 0x77));
        Bytes exact(length, 0);
        EXPECT_EQ(plix_receiveReply(1, exact.data(), exact.size()), length);
        EXPECT_EQ(exact, reply);
    }
    EXPECT_EQ(plix_disconnect(), 1);
}

TEST(CapiRaw, BluetoothModuleFirmwareUpload)
{
    using namespace CapiRawTest;
    Rig rig;
    // Slot 0 gets a serviced, logged-in session; slots 1 and 20 below have none.
    const auto device = rig.plugServicedAndLogIn();
    ASSERT_TRUE(device.plugged.monitor);
    QTemporaryDir dir;
    const std::filesystem::path image = dir.filePath(QStringLiteral("ble.bin")).toStdString();
    Bytes bytes(3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    writeFile(image, bytes);
    const std::string path = image.string();
    const auto upload = [](const std::string& file) {
        return vexa_uploadBleFirmware(0, file.data(), static_cast<uint16_t>(file.size()));
    };

    // Files that cannot be an update: nothing reaches the device.
    const std::filesystem::path large = dir.filePath(QStringLiteral("large.bin")).toStdString();
    {
        std::ofstream touch(large);
    }
    // A file of 1 MiB is one of the sizes the upload refuses before touching the device.
    std::filesystem::resize_file(large, 1048576);
    const uint64_t calls = Rig::busCalls();
    EXPECT_EQ(upload(dir.filePath(QStringLiteral("missing.bin")).toStdString()), VEXA_UPLOAD_FILE_UNUSABLE);
    EXPECT_EQ(upload(large.string()), VEXA_UPLOAD_FILE_UNUSABLE);
    // A directory path, a null path and a zero length join the missing and oversized files; none
    // of the five costs a bus call.
    EXPECT_EQ(upload(dir.path().toStdString()), VEXA_UPLOAD_FILE_UNUSABLE);
    EXPECT_EQ(vexa_uploadBleFirmware(0, nullptr, 5), VEXA_UPLOAD_FILE_UNUSABLE);
    EXPECT_EQ(vexa_uploadBleFirmware(0, path.data(), 0), VEXA_UPLOAD_FILE_UNUSABLE);
    EXPECT_EQ(Rig::busCalls(), calls);
    EXPECT_EQ(vexa_uploadBleFirmware(1, path.data(), static_cast<uint16_t>(path.size())), VEXA_UPLOAD_NO_SESSION);
    EXPECT_EQ(vexa_uploadBleFirmware(20, path.data(), static_cast<uint16_t>(path.size())), VEXA_UPLOAD_NO_SESSION);

    // The device refuses to start: no image goes out.
    device.update->setFaults({7, false});
    EXPECT_EQ(upload(path), VEXA_UPLOAD_REFUSED);
    // Refused at the start, not one container of the image reached the device.
    EXPECT_EQ(device.update->containersReceived(), 0u);

    // The image is lost on the way.
    device.update->setFaults({std::nullopt, true});
    // Losing the image makes the upload fail, and the device keeps no image.
    EXPECT_EQ(upload(path), VEXA_UPLOAD_FAILED);
    EXPECT_TRUE(device.update->acceptedImages().empty());

    device.update->setFaults({});
    EXPECT_EQ(upload(path), VEXA_UPLOAD_DONE);
    const auto accepted = device.update->acceptedImages();
    ASSERT_EQ(accepted.size(), 1u);
    const std::filesystem::path received = dir.filePath(QStringLiteral("received.bin")).toStdString();
    writeFile(received, accepted.front());
    // cmp exits 0 only when the image the device accepted matches the file byte for byte.
    const Command compared = run("cmp '" + path + "' '" + received.string() + "' 2>&1");
    EXPECT_EQ(compared.status, 0) << compared.output;
}

TEST(CapiRaw, SigningWithoutATokenAndWithATokenDouble)
{
    using namespace CapiRawTest;
    const Bytes data{'f', 'l', 'a', 'm', 'e'};
    std::array<uint8_t, 300> signature{};
    signature.fill(0x11);
    // room is both the buffer's size going in and the signature's length coming out; each refused
    // call leaves it as it was.
    uint16_t room = 300;
    // No YubiKey on this machine.
    EXPECT_EQ(vexa_yubikey_sign_data(data.data(), 5, 123456, signature.data(), &room), VEXA_SIGN_NO_TOKEN);
    EXPECT_EQ(room, 300);
    // Bad buffers and PINs are refused before any token is looked for.
    EXPECT_EQ(vexa_yubikey_sign_data(nullptr, 5, 123456, signature.data(), &room), VEXA_SIGN_NO_ROOM);
    EXPECT_EQ(vexa_yubikey_sign_data(data.data(), 5, 123456, nullptr, &room), VEXA_SIGN_NO_ROOM);
    EXPECT_EQ(vexa_yubikey_sign_data(data.data(), 5, 123456, signature.data(), nullptr), VEXA_SIGN_NO_ROOM);
    // 12345 and 100000000 are refused here even with no token present, so the PIN check runs
    // before the token is looked for.
    EXPECT_EQ(vexa_yubikey_sign_data(data.data(), 5, 12345, signature.data(), &room), VEXA_SIGN_PIN_REFUSED);
    EXPECT_EQ(vexa_yubikey_sign_data(data.data(), 5, 100000000, signature.data(), &room), VEXA_SIGN_PIN_REFUSED);
    EXPECT_EQ(signature[0], 0x11);

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // openssl makes a 2048-bit RSA key pair; the private key goes into the token double and the
    // public key serves to verify the signature.
    ASSERT_EQ(run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + folder +
                  "/key.pem' 2>&1 && openssl pkey -in '" + folder + "/key.pem' -pubout -out '" + folder + "/pub.pem' 2>&1")
                  .status,
              0);
    Botan::System_RNG rng;
    auto key = std::make_shared<TestSupport::YubiKeyDouble>();
    key->authenticationKey.reset(Botan::PKCS8::load_key(folder + "/key.pem", rng));
    // signWithYubiKey takes its token from this maker, so the calls below reach the double holding
    // the openssl key instead of looking for a device.
    const Vexa::Capi::YubiKeyMaker maker = [key] { return std::make_unique<Vexa::TokenYubiKey>(key->opener()); };

    // Room for 100 bytes: the token refuses, nothing changes.
    room = 100;
    // A 2048-bit RSA signature is 256 bytes, so 100 bytes of room cannot hold it.
    EXPECT_EQ(Vexa::Capi::signWithYubiKey(maker, data.data(), 5, 123456, signature.data(), &room), VEXA_SIGN_NO_ROOM);
    EXPECT_EQ(room, 100);
    EXPECT_EQ(signature[0], 0x11);
    // A wrong PIN.
    room = 300;
    EXPECT_EQ(Vexa::Capi::signWithYubiKey(maker, data.data(), 5, 654321, signature.data(), &room),
              VEXA_SIGN_PIN_REFUSED);
    EXPECT_EQ(room, 300);
    // A PIN that cannot be one never reaches the token.
    const size_t pinsTried = key->verifiedPins.size();
    EXPECT_EQ(Vexa::Capi::signWithYubiKey(maker, data.data(), 5, 99999, signature.data(), &room), VEXA_SIGN_PIN_REFUSED);
    // 99999 is refused without being offered to the token: the double's record of verified PINs
    // does not grow.
    EXPECT_EQ(key->verifiedPins.size(), pinsTried);

    // Gives the double back its full PIN tries after the wrong PIN above, so that try does not
    // bear on the signing that follows.
    key->pinTriesLeft = TestSupport::YubiKeyDouble::PinTries;
    EXPECT_EQ(Vexa::Capi::signWithYubiKey(maker, data.data(), 5, 123456, signature.data(), &room), VEXA_SIGN_DONE);
    ASSERT_EQ(room, 256);
    // The signature fills bytes 0 to 255; byte 256 still holds its fill, so nothing is written
    // past the reported length.
    EXPECT_EQ(signature[256], 0x11);
    writeFile(folder + "/data.bin", data);
    writeFile(folder + "/sig.bin", Bytes(signature.begin(), signature.begin() + 256));
    // openssl dgst -sha256 -verify checks the 256 bytes as a SHA-256 RSA signature over the five
    // data bytes under the public key, and prints "Verified OK" on success.
    const Command verified = run("openssl dgst -sha256 -verify '" + folder + "/pub.pem' -signature '" + folder +
                                 "/sig.bin' '" + folder + "/data.bin' 2>&1");
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_NE(verified.output.find("Verified OK"), std::string::npos) << verified.output;
}
