// The zek_* C functions over the process-wide session context and token: each through its
// main path against an independent peer (the device's side of the session, Botan, the
// published TOTP codes), and through its failure path, where an exception of the
// cryptographic library must end as the failure value instead of leaving the C function.

#include "extern/secure_client/zek_frame.h"
#include "extern/secure_client/zek_secure_client.h"
#include "security/fixed_signing_key.h"
#include "security/soft_token_backend.h"
#include "security/token.h"
#include "security/zek_process_state.h"
#include "support/device_session_peer.h"
#include "support/log_capture.h"
#include "support/test_pki.h"

#include <botan/data_src.h>
#include <botan/exceptn.h>
#include <botan/hash.h>
#include <botan/pubkey.h>
#include <botan/system_rng.h>
#include <botan/x509cert.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using Bytes = std::vector<uint8_t>;

namespace {

// Twenty ASCII bytes used as the TOTP secret both by zek_calculateTokenResponse and by the soft
// token backend, so both paths are checked against the same expected code.
const Bytes kRfcSecret{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
constexpr uint32_t kRfcCodeAt59 = 254676; // RFC 4226 appendix D, counter 5 = 59 / 10
// Its content does not matter to the signature tests; it only has to differ from the "other
// message" that must fail verification.
const Bytes kMessage{'c', 'h', 'a', 'l', 'l', 'e', 'n', 'g', 'e'};

// Copies the characters without a terminator, so bytesOf("123456789") has 9 bytes.
Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Joins the two 32-byte halves, as the C functions write them, into the 64-byte r-then-s form that
// Botan's IEEE 1363 verifier reads, so a signature is checked by Botan alone and not by the code
// under test.
bool verifies(const Botan::Public_Key& key, const Bytes& message, const uint8_t* r, const uint8_t* s)
{
    Bytes signature(r, r + 32);
    signature.insert(signature.end(), s, s + 32);
    Botan::PK_Verifier verifier(key, "EMSA1(SHA-256)", Botan::IEEE_1363);
    return verifier.verify_message(message, signature);
}

// Signs the way the device does, with Botan alone.
std::pair<Bytes, Bytes> deviceSignature(const Botan::Private_Key& key, const Bytes& message)
{
    Botan::System_RNG rng;
    Botan::PK_Signer signer(key, rng, "EMSA1(SHA-256)", Botan::IEEE_1363);
    const Bytes raw = signer.sign_message(message, rng);
    // The IEEE 1363 form is r followed by s, 32 bytes each here, so splitting at 32 gives the two
    // halves that zek_verifySignature takes separately.
    return {Bytes(raw.begin(), raw.begin() + 32), Bytes(raw.begin() + 32, raw.end())};
}

Bytes sha256(const Bytes& data)
{
    // create_or_throw makes an unavailable hash an exception rather than a null pointer; the
    // result is the reference digest the password tests compare against.
    const auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    const auto digest = hash->process(data);
    return Bytes(digest.begin(), digest.end());
}

Bytes newConnectionCertificate()
{
    // zek_createSelfSignedCertificate returns the length it wrote, or 0 when it wrote nothing, so
    // the buffer is cut to that length and an empty result means failure.
    Bytes buffer(4096);
    const std::size_t length = zek_createSelfSignedCertificate(buffer.data(), buffer.size());
    buffer.resize(length);
    return buffer;
}

// Session keys shared with an independent device side.
TestSupport::DeviceSessionPeer establishedPeer()
{
    // Order matters: the peer derives its keys from the library's fresh certificate first, and
    // only then does the library derive from the peer's point, so both sides hold matching session
    // keys before any MAC or cipher call.
    TestSupport::DeviceSessionPeer peer;
    peer.deriveKeys(newConnectionCertificate(), 32);
    zek_deriveKeyFrom(peer.pointX().data(), peer.pointY().data());
    return peer;
}

// A point whose y does not belong to its x.
void deriveFromPointOffTheCurve()
{
    // Only the last byte of each coordinate is set, giving a fixed pair that the tests rely on
    // being rejected, so zek_deriveKeyFrom fails and logs.
    std::array<uint8_t, 32> x{}, y{};
    x[31] = 1;
    y[31] = 2;
    zek_deriveKeyFrom(x.data(), y.data());
}

class ZekSecureClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first token use registers the process's YubiKey backend; the tests choose
        // their own backends instead, so that no real key is ever touched, and start from a
        // process token without a backend.
        Vexa::ZekProcessState::token() = Vexa::Token();
        // Clearing after the token reset leaves sBackends empty, so a test that needs a backend
        // pushes its own before calling zek_findToken.
        Vexa::Token::clearBackendList();
    }
    void TearDown() override
    {
        // Repeating the reset here keeps a backend a test added, or one registered by a token use,
        // from reaching the next test in the same process.
        Vexa::ZekProcessState::token() = Vexa::Token();
        Vexa::Token::clearBackendList();
    }
};

class ZekSecureClientWithPki : public ZekSecureClient {
protected:
    // The PKI is generated once per suite and shared, since its tests only read certificates and
    // keys from it.
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }
    static std::unique_ptr<TestPki::Pki> sPki;
};
std::unique_ptr<TestPki::Pki> ZekSecureClientWithPki::sPki;

} // namespace

// --- CRC ---------------------------------------------------------------------------------

TEST_F(ZekSecureClient, CalculateCrcIsCrc16Modbus)
{
    // "123456789" is the usual CRC check input, and 0x4B37 is the CRC-16/MODBUS check value for
    // it.
    const Bytes check = bytesOf("123456789");
    EXPECT_EQ(zek_calculateCRC(check.data(), static_cast<int>(check.size())), 0x4B37);
}

TEST_F(ZekSecureClient, CalculateCrcOfFewerThanTwoBytesIsFFFF)
{
    // A single byte, a zero or negative length and a null pointer all give 0xFFFF, so the result
    // alone does not tell these cases apart.
    const uint8_t one = 0x42;
    EXPECT_EQ(zek_calculateCRC(&one, 1), 0xFFFF);
    EXPECT_EQ(zek_calculateCRC(&one, 0), 0xFFFF);
    EXPECT_EQ(zek_calculateCRC(&one, -5), 0xFFFF) << "a negative length reads nothing";
    EXPECT_EQ(zek_calculateCRC(nullptr, 8), 0xFFFF);
}

// --- Session keys, MAC, encryption ------------------------------------------------------

TEST_F(ZekSecureClient, AFrameFromTheDeviceIsAuthenticatedAndDecrypted)
{
    TestSupport::DeviceSessionPeer peer = establishedPeer();
    const Bytes inner = bytesOf("inner payload from the device");
    Bytes frame = peer.encryptedFrame(7, inner);
    uint8_t* payload = nullptr;
    uint16_t payloadSize = 0;
    // Both getters parse the same frame; the payload is then sliced by the ZEK_ENCRYPTED_*
    // offsets, with the MAC at its start, followed by IV, sequence number and ciphertext.
    ASSERT_TRUE(zek_PayloadGet(frame.data(), static_cast<uint32_t>(frame.size()), &payload));
    ASSERT_TRUE(zek_PayloadSizeGet(frame.data(), static_cast<uint32_t>(frame.size()), &payloadSize));

    // The MAC covers IV, sequence number and ciphertext.
    uint8_t* covered = payload + ZEK_ENCRYPTED_IV_OFFSET;
    // Everything from the IV to the end of the payload, ciphertext included.
    const std::size_t coveredLength = payloadSize - ZEK_ENCRYPTED_IV_OFFSET;
    EXPECT_TRUE(zek_verifyHMAC(covered, coveredLength, payload));

    Bytes plain(256);
    // The ciphertext runs from its offset to the end of the payload and the IV is read in place
    // from the frame; a result of 0 would mean failure and the resize would leave plain empty.
    const std::size_t length = zek_decrypt(payload + ZEK_ENCRYPTED_CIPHERTEXT_OFFSET,
                                           payloadSize - ZEK_ENCRYPTED_CIPHERTEXT_OFFSET, plain.data(), plain.size(),
                                           payload + ZEK_ENCRYPTED_IV_OFFSET);
    plain.resize(length);
    EXPECT_EQ(plain, inner);

    // Flipping the last ciphertext bit must break verification, showing that the MAC reaches the
    // final byte.
    covered[coveredLength - 1] ^= 0x01;
    EXPECT_FALSE(zek_verifyHMAC(covered, coveredLength, payload));
}

TEST_F(ZekSecureClient, AFrameBuiltWithTheFunctionsOpensOnTheDevice)
{
    TestSupport::DeviceSessionPeer peer = establishedPeer();
    const Bytes inner = bytesOf("inner payload to the device");
    const std::array<uint8_t, 16> iv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    Bytes frame(ZEK_FRAME_BUFFER_SIZE);
    const auto size = static_cast<uint32_t>(frame.size());
    uint8_t* payload = nullptr;
    uint16_t room = 0;
    // Gives the payload pointer inside frame and the room left in it; every later write goes at a
    // ZEK_ENCRYPTED_* offset from that pointer.
    ASSERT_TRUE(zek_EncryptedMessageCreate(frame.data(), size, &payload, &room));
    const std::size_t ciphertext = zek_encrypt(inner.data(), inner.size(), payload + ZEK_ENCRYPTED_CIPHERTEXT_OFFSET,
                                               room - ZEK_ENCRYPTED_CIPHERTEXT_OFFSET, iv.data());
    // The inner text has 27 bytes, which pad to two 16-byte blocks, so 32 bytes of ciphertext.
    ASSERT_EQ(ciphertext, 32u);
    std::copy(iv.begin(), iv.end(), payload + ZEK_ENCRYPTED_IV_OFFSET);
    uint32_t counter = 1;
    ASSERT_TRUE(zek_SequenceNumberSet(frame.data(), size, &counter));
    // The MAC is computed only after the IV and sequence number are in place, because it covers
    // them; the length is the header between the IV and ciphertext offsets plus the 32 ciphertext
    // bytes.
    zek_calclulateHMAC(payload + ZEK_ENCRYPTED_IV_OFFSET, ZEK_ENCRYPTED_CIPHERTEXT_OFFSET - ZEK_ENCRYPTED_IV_OFFSET + ciphertext,
                       payload);
    const auto payloadSize = static_cast<uint16_t>(ZEK_ENCRYPTED_CIPHERTEXT_OFFSET + ciphertext);
    ASSERT_TRUE(zek_MessageFinalize(frame.data(), size, payloadSize));
    // Cut to the payload plus ZEK_FRAME_OVERHEAD, the length the peer reads as one frame.
    frame.resize(payloadSize + ZEK_FRAME_OVERHEAD);

    const auto opened = peer.openLibraryFrame(frame);
    ASSERT_TRUE(opened.has_value()) << "the device refused the frame";
    EXPECT_EQ(opened->sequence, 1u);
    EXPECT_EQ(opened->innerPayload, inner);
}

TEST_F(ZekSecureClient, EncryptCopiesOnlyWhenTheResultFits)
{
    establishedPeer();
    // Sixteen plaintext bytes encrypt to 32, a whole extra block of padding, so 31 bytes of room
    // is one short: the result is 0 and the buffer keeps its 0xEE fill.
    const Bytes plain(16, 0x5A);
    const std::array<uint8_t, 16> iv{};
    Bytes small(31, 0xEE);
    EXPECT_EQ(zek_encrypt(plain.data(), plain.size(), small.data(), small.size(), iv.data()), 0u);
    EXPECT_EQ(small, Bytes(31, 0xEE)) << "nothing is written";

    Bytes exact(32);
    ASSERT_EQ(zek_encrypt(plain.data(), plain.size(), exact.data(), exact.size(), iv.data()), 32u);
    Bytes tooSmallForPlain(15, 0xEE);
    // Those 32 bytes decrypt back to 16, so 15 bytes of room is too small; again 0 and nothing
    // written.
    EXPECT_EQ(zek_decrypt(exact.data(), exact.size(), tooSmallForPlain.data(), tooSmallForPlain.size(), iv.data()), 0u);
    EXPECT_EQ(tooSmallForPlain, Bytes(15, 0xEE));
}

TEST_F(ZekSecureClient, WithoutSessionKeysTheFunctionsFailInsteadOfThrowing)
{
    // Keys are set up first so the test shows that a failed derivation drops them, not merely that
    // none were ever made.
    establishedPeer();
    LogCapture log;
    deriveFromPointOffTheCurve(); // the cipher switch has already dropped the earlier keys
    EXPECT_TRUE(log.containsText("zek_deriveKeyFrom(): failed: "));

    const Bytes data(16, 0x5A);
    const std::array<uint8_t, 16> iv{};
    std::array<uint8_t, 20> mac{};
    mac.fill(0xEE);
    // The MAC here is 20 bytes; on failure it is zeroed, and the zeroed value must then not
    // verify.
    zek_calclulateHMAC(data.data(), data.size(), mac.data());
    EXPECT_EQ(mac, (std::array<uint8_t, 20>{})) << "a MAC that could not be made is all zeros";
    EXPECT_FALSE(zek_verifyHMAC(data.data(), data.size(), mac.data()));
    Bytes out(64, 0xEE);
    EXPECT_EQ(zek_encrypt(data.data(), data.size(), out.data(), out.size(), iv.data()), 0u);
    EXPECT_EQ(zek_decrypt(data.data(), data.size(), out.data(), out.size(), iv.data()), 0u);
    EXPECT_EQ(out, Bytes(64, 0xEE));
    EXPECT_TRUE(log.containsText("zek_calclulateHMAC(): failed: "));
    EXPECT_TRUE(log.containsText("zek_encrypt(): failed: "));
}

TEST_F(ZekSecureClient, ACiphertextThatIsNotWholeBlocksIsRefused)
{
    establishedPeer();
    // Fifteen bytes is not a multiple of the 16-byte block, so decryption fails inside the cipher;
    // the failure is logged and 0 returned instead of the exception leaving the C function.
    const Bytes ciphertext(15, 0x11);
    const std::array<uint8_t, 16> iv{};
    Bytes out(64);
    LogCapture log;
    EXPECT_EQ(zek_decrypt(ciphertext.data(), ciphertext.size(), out.data(), out.size(), iv.data()), 0u);
    EXPECT_TRUE(log.containsText("zek_decrypt(): failed: "));
}

TEST_F(ZekSecureClient, NullPointersAreRefused)
{
    establishedPeer();
    const Bytes data(16, 0x5A);
    // Each null input gives the failure value; the last two calls return nothing and only have to
    // return without crashing.
    EXPECT_FALSE(zek_verifyHMAC(nullptr, 16, data.data()));
    EXPECT_FALSE(zek_verifyHMAC(data.data(), data.size(), nullptr));
    EXPECT_EQ(zek_encrypt(data.data(), data.size(), nullptr, 64, data.data()), 0u);
    Bytes out(64, 0xEE);
    EXPECT_EQ(zek_encrypt(data.data(), data.size(), out.data(), out.size(), nullptr), 0u);
    EXPECT_EQ(out, Bytes(64, 0xEE));
    zek_calclulateHMAC(data.data(), data.size(), nullptr);
    zek_deriveKeyFrom(nullptr, data.data());
}

// --- Connection certificate --------------------------------------------------------------

TEST_F(ZekSecureClient, ANewConnectionCertificateIsHandedOut)
{
    // The returned bytes must parse with Botan as a certificate with the expected common name, and
    // a second call must give different bytes, since each call makes a new key.
    const Bytes first = newConnectionCertificate();
    ASSERT_FALSE(first.empty());
    Botan::DataSource_Memory source(first);
    const Botan::X509_Certificate certificate(source);
    EXPECT_EQ(certificate.subject_info("X520.CommonName"), std::vector<std::string>{"PAR_CON"});
    EXPECT_NE(newConnectionCertificate(), first);
}

TEST_F(ZekSecureClient, ACertificateThatDoesNotFitIsNotCopiedButStillReplacesTheKey)
{
    // A buffer too small is left untouched and 0 returned, yet the key is still replaced, so the
    // next certificate differs from the one before.
    const Bytes before = newConnectionCertificate();
    Bytes small(10, 0xEE);
    EXPECT_EQ(zek_createSelfSignedCertificate(small.data(), small.size()), 0u);
    EXPECT_EQ(small, Bytes(10, 0xEE));
    const Bytes after = newConnectionCertificate();
    EXPECT_NE(after, before);
    EXPECT_EQ(zek_createSelfSignedCertificate(nullptr, 4096), 0u);
}

// --- Certificate chains and device signatures -------------------------------------------

TEST_F(ZekSecureClientWithPki, CheckCertificatesAcceptsAValidChain)
{
    // Arguments go in the order sm, device, root, each as DER with its length.
    const Bytes sm = sPki->sm.der();
    const Bytes device = sPki->device.der();
    const Bytes root = sPki->root.der();
    EXPECT_TRUE(zek_checkCertificates(sm.data(), sm.size(), device.data(), device.size(), root.data(), root.size()));
}

TEST_F(ZekSecureClientWithPki, CheckCertificatesRefusesAnExpiredOrUnreadableCertificate)
{
    const Bytes sm = sPki->sm.der();
    const Bytes root = sPki->root.der();
    const Bytes expired =
        TestPki::issue(sPki->sm, {.commonName = "device", .validity = TestPki::Validity::expired()}).der();
    EXPECT_FALSE(zek_checkCertificates(sm.data(), sm.size(), expired.data(), expired.size(), root.data(), root.size()));

    // Bytes that do not parse as a certificate make the parser throw; the function logs that and
    // returns false.
    const Bytes garbage(100, 0x30);
    LogCapture log;
    EXPECT_FALSE(zek_checkCertificates(sm.data(), sm.size(), garbage.data(), garbage.size(), root.data(), root.size()));
    EXPECT_TRUE(log.containsText("zek_checkCertificates(): failed: "));
}

TEST_F(ZekSecureClientWithPki, TheDevicesSignatureVerifiesAgainstItsCertificate)
{
    const Bytes device = sPki->device.der();
    // zek_useServerCertificate returns nothing, so whether it took the certificate is seen only
    // through zek_verifySignature.
    zek_useServerCertificate(device.data(), device.size());
    const auto [r, s] = deviceSignature(*sPki->device.key, kMessage);
    EXPECT_TRUE(zek_verifySignature(kMessage.data(), kMessage.size(), r.data(), s.data()));
    const Bytes other = bytesOf("other message");
    EXPECT_FALSE(zek_verifySignature(other.data(), other.size(), r.data(), s.data()));

    const std::string pem = sPki->device.pem();
    zek_useServerCertificate(reinterpret_cast<const uint8_t*>(pem.data()), pem.size());
    EXPECT_TRUE(zek_verifySignature(kMessage.data(), kMessage.size(), r.data(), s.data())) << "PEM works too";
}

TEST_F(ZekSecureClientWithPki, ARefusedCertificateLeavesNoEarlierDeviceToVerifyAgainst)
{
    const Bytes device = sPki->device.der();
    zek_useServerCertificate(device.data(), device.size());
    const auto [r, s] = deviceSignature(*sPki->device.key, kMessage);
    ASSERT_TRUE(zek_verifySignature(kMessage.data(), kMessage.size(), r.data(), s.data()));

    LogCapture log;
    const Bytes garbage(64, 0x42);
    // A refused certificate clears the earlier one, so a signature that verified a moment ago now
    // fails until the certificate is loaded again.
    zek_useServerCertificate(garbage.data(), garbage.size());
    EXPECT_TRUE(log.containsText("zek_useServerCertificate(): failed: "));
    EXPECT_FALSE(zek_verifySignature(kMessage.data(), kMessage.size(), r.data(), s.data()));

    zek_useServerCertificate(device.data(), device.size());
    EXPECT_TRUE(zek_verifySignature(kMessage.data(), kMessage.size(), r.data(), s.data()));
    // A null r gives false rather than an exception.
    EXPECT_FALSE(zek_verifySignature(kMessage.data(), kMessage.size(), nullptr, s.data()));
}

// --- Signatures ------------------------------------------------------------------------

TEST_F(ZekSecureClient, SignMessageUsesTheFixedKey)
{
    std::array<uint8_t, 32> r{}, s{};
    zek_signMessage(kMessage.data(), kMessage.size(), r.data(), s.data());
    // FixedSigningKey::process() is the key zek_signMessage signs with, so Botan can check the
    // result with it independently.
    EXPECT_TRUE(verifies(*Vexa::FixedSigningKey::process(), kMessage, r.data(), s.data()));
}

TEST_F(ZekSecureClient, SignMessageWithoutRoomForRWritesNothingToR)
{
    std::array<uint8_t, 32> s{};
    s.fill(0xEE);
    LogCapture log;
    // With r null, s is still zeroed and the failure logged: a failed signing writes zeros to each
    // half it has.
    zek_signMessage(kMessage.data(), kMessage.size(), nullptr, s.data());
    EXPECT_EQ(s, (std::array<uint8_t, 32>{}));
    EXPECT_TRUE(log.containsText("zek_signMessage(): failed: "));
}

TEST_F(ZekSecureClientWithPki, SignMessageWithKeySignsWithTheGivenScalar)
{
    // rawPrivateKey gives the scalar as bytes, passed to the function together with its length.
    const Bytes key = sPki->eecKivoPd.rawPrivateKey();
    std::array<uint8_t, 32> r{}, s{};
    zek_signMessageWithKey(key.data(), key.size(), kMessage.data(), kMessage.size(), r.data(), s.data());
    EXPECT_TRUE(verifies(*sPki->eecKivoPd.key, kMessage, r.data(), s.data()));
}

TEST_F(ZekSecureClient, SignMessageWithAZeroKeyGivesZeroHalves)
{
    const Bytes zeroKey(32, 0x00);
    std::array<uint8_t, 32> r{}, s{};
    // Both halves are preset to 0xEE so the test sees they are overwritten with zeros on failure.
    r.fill(0xEE);
    s.fill(0xEE);
    LogCapture log;
    zek_signMessageWithKey(zeroKey.data(), zeroKey.size(), kMessage.data(), kMessage.size(), r.data(), s.data());
    EXPECT_EQ(r, (std::array<uint8_t, 32>{}));
    EXPECT_EQ(s, (std::array<uint8_t, 32>{}));
    EXPECT_TRUE(log.containsText("zek_signMessageWithKey(): failed: "));
}

TEST_F(ZekSecureClientWithPki, GetCertResponseSignsTheChallenge)
{
    const Bytes key = sPki->eecKivoPd.rawPrivateKey();
    std::array<uint8_t, 32> r{}, s{};
    ASSERT_TRUE(zek_getCertResponse(key.data(), key.size(), kMessage.data(), kMessage.size(), r.data(), s.data()));
    EXPECT_TRUE(verifies(*sPki->eecKivoPd.key, kMessage, r.data(), s.data()));
}

TEST_F(ZekSecureClient, GetCertResponseWithoutAKeyCopiesNothing)
{
    std::array<uint8_t, 32> r{}, s{};
    r.fill(0xEE);
    s.fill(0xEE);
    const uint8_t unused = 0;
    // A key length of 0 gives false and leaves r and s as they were, unlike
    // zek_signMessageWithKey, which zeroes them; one byte of each half is sampled.
    EXPECT_FALSE(zek_getCertResponse(&unused, 0, kMessage.data(), kMessage.size(), r.data(), s.data()));
    EXPECT_EQ(r[0], 0xEE);
    EXPECT_EQ(s[31], 0xEE);
}

// --- Password digest ----------------------------------------------------------------------

TEST_F(ZekSecureClient, HashPasswordDigestsAZeroFilled258ByteField)
{
    std::string longPassword(300, 'p');
    // The 'L' sits at index 257, the last byte inside the 258-byte field, so a field cut one byte
    // short would change the digest.
    longPassword[257] = 'L';
    longPassword[258] = 'X'; // beyond the field: must not count
    std::array<uint8_t, 32> digest{};
    zek_hashPassword(longPassword.data(), longPassword.size(), digest.data());
    Bytes field(longPassword.begin(), longPassword.begin() + 258);
    EXPECT_EQ(Bytes(digest.begin(), digest.end()), sha256(field));

    // A short password is zero-padded: "abc" followed by 255 zero bytes, 258 in all.
    zek_hashPassword("abc", 3, digest.data());
    field = Bytes{'a', 'b', 'c'};
    field.resize(258, 0x00);
    EXPECT_EQ(Bytes(digest.begin(), digest.end()), sha256(field));
}

TEST_F(ZekSecureClient, HashPasswordWithoutThePasswordGivesAZeroDigest)
{
    std::array<uint8_t, 32> digest{};
    digest.fill(0xEE);
    // A null password with a nonzero length gives an all-zero digest instead of reading from the
    // pointer.
    zek_hashPassword(nullptr, 8, digest.data());
    EXPECT_EQ(digest, (std::array<uint8_t, 32>{}));
}

// --- TOTP and the process-wide token -------------------------------------------------

TEST_F(ZekSecureClient, CalculateTokenResponseIsTheDevicesTotp)
{
    EXPECT_EQ(zek_calculateTokenResponse(59, kRfcSecret.data(), kRfcSecret.size()), kRfcCodeAt59);
}

TEST_F(ZekSecureClient, CalculateTokenResponseWithoutTheSecretIsZero)
{
    LogCapture log;
    EXPECT_EQ(zek_calculateTokenResponse(59, nullptr, 20), 0u);
    EXPECT_TRUE(log.containsText("zek_calculateTokenResponse(): failed: "));
}

TEST_F(ZekSecureClient, FindTokenPicksARegisteredBackendForGetTokenResponse)
{
    // A soft backend with the same secret, so the code from the token must equal the one
    // zek_calculateTokenResponse gives for time 59.
    Vexa::Token::sBackends.push_back(std::make_shared<Vexa::SoftTokenBackend>(kRfcSecret));
    ASSERT_TRUE(zek_findToken());
    EXPECT_EQ(zek_getTokenResponse(nullptr, 59), kRfcCodeAt59);

    // Releasing keeps the chosen backend, so the next response still comes from it.
    zek_releaseToken();
    EXPECT_EQ(zek_getTokenResponse(nullptr, 59), kRfcCodeAt59) << "releasing changes nothing";
}

TEST_F(ZekSecureClient, WithoutAUsableTokenFindTokenFailsAndTheResponseIsZero)
{
    // SetUp left sBackends empty, so there is nothing to choose and the response is 0.
    ASSERT_FALSE(zek_findToken());
    EXPECT_EQ(zek_getTokenResponse(nullptr, 59), 0u);
}

namespace {

// A backend whose every answer is an exception of the cryptographic library.
class ThrowingBackend final : public Vexa::TokenBackend {
public:
    // initThrows picks where the exception comes from: init, reached by zek_findToken, or
    // getTotpCode, reached by zek_getTokenResponse.
    explicit ThrowingBackend(bool initThrows)
        : mInitThrows(initThrows)
    {
    }
    bool init() override
    {
        if (mInitThrows)
            throw Botan::Invalid_State("backend broke during init");
        return true;
    }
    // The remaining overrides return fixed answers: one slot, no login needed, so only init and
    // getTotpCode decide the outcome.
    int slotCount() override { return 1; }
    std::string slotName(int) override { return {}; }
    void selectSlot(int) override {}
    bool needsLogin(Vexa::TokenUseCase) override { return false; }
    bool login(std::string_view) override { return true; }
    int loginTries() override { return 0; }
    uint32_t getTotpCode(uint64_t) override { throw Botan::Lookup_Error("no HMAC today"); }
    bool storeSecret(std::string_view, Vexa::ByteSpan) override { return false; }

private:
    bool mInitThrows;
};

} // namespace

TEST_F(ZekSecureClient, ExceptionsFromATokenBackendEndAsFailureValues)
{
    LogCapture log;
    // Assignment replaces the whole list, so only this backend is tried.
    Vexa::Token::sBackends = {std::make_shared<ThrowingBackend>(true)};
    EXPECT_FALSE(zek_findToken());
    EXPECT_TRUE(log.containsText("zek_findToken(): failed: "));

    // With init succeeding, zek_findToken chooses the backend; the exception then comes from
    // getTotpCode and must end as a response of 0.
    Vexa::Token::sBackends = {std::make_shared<ThrowingBackend>(false)};
    ASSERT_TRUE(zek_findToken());
    EXPECT_EQ(zek_getTokenResponse(nullptr, 59), 0u);
    EXPECT_TRUE(log.containsText("zek_getTokenResponse(): failed: "));
}
