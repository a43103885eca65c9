// Fuzz target: secure-session frames from the device. Every reader of the frame and payload
// codec runs on the fuzzed bytes and must stay inside them; EncryptedFrame::open runs on the
// raw bytes, on frames that a device peer sealed around a fuzzed inner payload (which must
// open to exactly that payload, and only with a new sequence number), and on sealed frames
// with one byte changed (which must be refused without moving the receive window).
//
// Input: mode (0 raw frame, 1 sealed, 2 sealed and changed, 3 two sealed frames in a row),
// then the mode's fields.

#include "fuzz_formats.h"
#include "fuzz_support.h"

#include "extern/secure_client/zek_frame.h"
#include "extern/secure_client/zek_payload.h"
#include "link/crc16.h"
#include "security/encrypted_frame.h"
#include "support/device_session_peer.h"

#include <algorithm>
#include <memory>

namespace {

using Fuzz::Bytes;

// A library session and a device peer sharing AES-256 keys, as after a handshake.
struct Session {
    Vexa::Crypto crypto;
    TestSupport::DeviceSessionPeer device;

    Session()
    {
        crypto.switchToAES256();
        crypto.deriveSessionKeys(device.pointX(), device.pointY());
        device.deriveKeys(crypto.getConnectionCertData(), 32);
    }
};

Session& session()
{
    static Session instance;
    return instance;
}

bool inside(const uint8_t* pointer, std::size_t length, const Bytes& bytes)
{
    return pointer >= bytes.data() && pointer + length <= bytes.data() + bytes.size();
}

void readEveryField(Bytes frame)
{
    const auto size = static_cast<uint32_t>(frame.size());
    uint8_t* data = frame.data();
    // The length field is only trusted once the CRC behind it holds; every reader of the
    // library checks the frame first.
    const bool checked = zek_MessageCheck(data, size);
    int id = 0;
    uint16_t version = 0;
    uint16_t value = 0;
    int code = 0;
    (void)zek_MessageIdGet(data, size, &id);
    (void)zek_VersionGet(data, size, &version);
    (void)zek_MessageSizeGet(data, size, &value);
    (void)zek_ErrorCodeGet(data, size, &code);
    uint32_t number = 0;
    (void)zek_SequenceNumberGet(data, size, &number);

    uint16_t payloadSize = 0;
    uint8_t* payload = nullptr;
    if (zek_PayloadSizeGet(data, size, &payloadSize) && zek_PayloadGet(data, size, &payload) && checked)
        FUZZ_CHECK(inside(payload, payloadSize, frame));
    uint8_t* field = nullptr;
    if (zek_HMacGet(data, size, &field))
        FUZZ_CHECK(inside(field, ZEK_HMAC_SIZE, frame));
    if (zek_IVGet(data, size, &field))
        FUZZ_CHECK(inside(field, ZEK_IV_SIZE, frame));
    if (zek_EncryptedPayloadGet(data, size, &field))
        FUZZ_CHECK(inside(field, 0, frame));

    // The init reply's readers take a payload, its secret readers the decrypted part: give
    // them the frame's bytes.
    const uint8_t* rx = nullptr;
    const uint8_t* ry = nullptr;
    if (zek_InitReplyRxRyGet(data, size, &rx, &ry))
        FUZZ_CHECK(inside(rx, ZEK_COORDINATE_SIZE, frame) && inside(ry, ZEK_COORDINATE_SIZE, frame));
    const uint8_t* part = nullptr;
    if (zek_InitReplyHMacGet(data, size, &part))
        FUZZ_CHECK(inside(part, ZEK_HMAC_SIZE, frame));
    if (zek_InitReplyIVGet(data, size, &part))
        FUZZ_CHECK(inside(part, ZEK_IV_SIZE, frame));
    uint32_t length = 0;
    if (zek_InitReplyEncrypedBufferGet(data, size, &part, &length))
        FUZZ_CHECK(inside(part, length, frame));
    const uint8_t* r = nullptr;
    const uint8_t* s = nullptr;
    if (zek_InitReplySignatureGet(data, size, &r, &s))
        FUZZ_CHECK(inside(r, ZEK_SIGNATURE_HALF_SIZE, frame) && inside(s, ZEK_SIGNATURE_HALF_SIZE, frame));
    const uint8_t* first = nullptr;
    const uint8_t* second = nullptr;
    uint16_t firstLength = 0;
    uint16_t secondLength = 0;
    if (zek_InitReplyCertsGet(data, size, &second, &secondLength, &first, &firstLength))
        FUZZ_CHECK(inside(first, firstLength, frame) && inside(second, secondLength, frame));

    // The inner-payload readers of the login.
    (void)zek_DecryptedPayloadIdGet(data, size, &code);
    uint8_t acknowledgement = 0;
    (void)zek_ClientAuthResponseGet(data, size, &acknowledgement);
    (void)zek_AuthResultGet(data, size, &code);
    const uint8_t* challenge = nullptr;
    if (zek_CertificateChallengeGet(data, size, &challenge))
        FUZZ_CHECK(inside(challenge, ZEK_CHALLENGE_SIZE, frame));
    uint64_t wide = 0;
    (void)zek_TotpChallengeGet(data, size, &wide);
    (void)zek_PairingCodeReplyGet(data, size, &wide);
    (void)zek_AdminSetupReplyGet(data, size, &code);
}

Vexa::EncryptedFrame::Opened open(uint32_t& rx, const Bytes& frame)
{
    try {
        return Vexa::EncryptedFrame::open(session().crypto, rx, frame);
    } catch (const std::exception&) {
        // A ciphertext that does not decrypt; only after its MAC held.
        Vexa::EncryptedFrame::Opened failed;
        failed.error = Vexa::EncryptedFrame::OpenError::MacInvalid;
        return failed;
    }
}

Bytes innerPayload(Fuzz::Input& input)
{
    Bytes inner = input.rest();
    inner.resize(std::min<std::size_t>(inner.size(), Vexa::EncryptedFrame::MaxInnerPayloadSize));
    return inner;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    switch (input.byte() % 4) {
    case Fuzz::RawFrame: {
        const Bytes frame = input.rest();
        readEveryField(frame);
        uint32_t rx = 0;
        const auto opened = open(rx, frame);
        // Nobody but the device peer holds the keys.
        FUZZ_CHECK(!opened.ok() && rx == 0);
        break;
    }
    case Fuzz::SealedFrame: {
        uint32_t rx = input.u32();
        const uint32_t sequence = input.u32();
        const Bytes inner = innerPayload(input);
        const Bytes frame = session().device.encryptedFrame(sequence, inner);
        readEveryField(frame);
        const uint32_t before = rx;
        const auto opened = open(rx, frame);
        FUZZ_CHECK(opened.ok() == (sequence > before));
        if (opened.ok())
            FUZZ_CHECK(opened.payload == inner && rx == sequence);
        else
            FUZZ_CHECK(rx == before);
        break;
    }
    case Fuzz::ChangedFrame: {
        const uint32_t sequence = input.u32() | 1;
        const uint16_t position = input.u16();
        const uint8_t change = input.byte() | 1;
        const bool fixCrc = (position & 0x8000) != 0;
        Bytes frame = session().device.encryptedFrame(sequence, innerPayload(input));
        const std::size_t at = position % frame.size();
        // The version is not authenticated and not judged: leave it alone.
        if (at == 1 || at == 2)
            break;
        frame[at] ^= change;
        if (fixCrc && at < frame.size() - 2) {
            const uint16_t crc = crc16_modbus(frame.data(), frame.size() - 2);
            frame[frame.size() - 2] = static_cast<uint8_t>(crc);
            frame[frame.size() - 1] = static_cast<uint8_t>(crc >> 8);
        }
        readEveryField(frame);
        uint32_t rx = 0;
        FUZZ_CHECK(!open(rx, frame).ok() && rx == 0);
        break;
    }
    default: {
        const uint32_t first = input.u32();
        const uint32_t second = input.u32();
        const Bytes inner = innerPayload(input);
        uint32_t rx = 0;
        const bool firstOpened = open(rx, session().device.encryptedFrame(first, inner)).ok();
        FUZZ_CHECK(firstOpened == (first > 0));
        const uint32_t window = rx;
        const bool secondOpened = open(rx, session().device.encryptedFrame(second, inner)).ok();
        FUZZ_CHECK(secondOpened == (second > window));
        FUZZ_CHECK(rx == std::max(window, second));
        break;
    }
    }
    return 0;
}
