/*
 * Tests Vexa::Crypto and its helpers with GoogleTest: session keys are checked against an
 * independent device peer, followed by the connection certificate, device-certificate signatures,
 * loading of the fixed signing key, certificate chain validation and the static helpers.
 * CryptoWithPki builds one test PKI per suite and shares it with its TEST_F cases through a static
 * pointer. The frame offsets used throughout are: a 5-byte header, the 20-byte MAC at offset 5,
 * and the body from offset 25, which starts with the 16-byte IV, followed by four more bytes and
 * then the ciphertext at offset 45; a 2-byte CRC closes the frame.
 */
#include "link/crc16.h"
#include "security/crypto.h"
#include "security/ec_key_agreement.h"
#include "security/fixed_signing_key.h"
#include "support/device_session_peer.h"
#include "support/test_pki.h"

#include <botan/auto_rng.h>
#include <botan/data_src.h>
#include <botan/exceptn.h>
#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/pubkey.h>
#include <botan/x509self.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

using Vexa::Crypto;
using Result = Vexa::Crypto::CertificateValidationResult;

namespace {

// Copies SecureBytes into a plain vector, so EXPECT_EQ can compare decrypted output with expected
// bytes.
std::vector<uint8_t> bytes(const Vexa::SecureBytes& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Any fixed message serves; the tests sign, encrypt and hash it but never depend on its content.
const std::vector<uint8_t> kMessage = bytes(std::string("connection certificate stand-in"));

// Throws when the bytes are not a DER certificate.
Botan::X509_Certificate parse(const std::vector<uint8_t>& der)
{
    Botan::DataSource_Memory source(der);
    return Botan::X509_Certificate(source);
}

// Verifies a raw r|s signature with Botan directly, against a known key.
bool botanVerifies(const Botan::Public_Key& key, const std::vector<uint8_t>& message, const std::vector<uint8_t>& r,
                   const std::vector<uint8_t>& s)
{
    // The raw form is r followed by s, in the same IEEE 1363 layout that Crypto::sign returns as
    // two halves.
    std::vector<uint8_t> signature = r;
    signature.insert(signature.end(), s.begin(), s.end());
    Botan::PK_Verifier verifier(key, "EMSA1(SHA-256)", Botan::IEEE_1363);
    return verifier.verify_message(message, signature);
}

class CryptoWithPki : public ::testing::Test {
protected:
    // One PKI is generated for the whole suite and freed in TearDownTestSuite, so each TEST_F case
    // sees the same certificates.
    static void SetUpTestSuite() { pki = new TestPki::Pki(TestPki::Pki::generate()); }
    static void TearDownTestSuite()
    {
        delete pki;
        pki = nullptr;
    }
    static TestPki::Pki* pki;
};
TestPki::Pki* CryptoWithPki::pki = nullptr;

} // namespace

// --- Session keys -----------------------------------------------------------------------

struct KeyCase {
    // aes256 selects switchToAES256 before the derivation; keyLength is the key size the device
    // peer derives (16 for AES-128, 32 for AES-256), and the two must agree.
    bool aes256;
    std::size_t keyLength;
};

class SessionKeyAgreement : public ::testing::TestWithParam<KeyCase> {};

// The library and an independent device side agree on all four keys in both directions.
TEST_P(SessionKeyAgreement, LibraryAndDeviceShareTheFourKeys)
{
    const auto [aes256, keyLength] = GetParam();
    Crypto crypto;
    if (aes256)
        crypto.switchToAES256();
    TestSupport::DeviceSessionPeer device;
    // The library takes the device's public point, while the device derives its keys from the
    // library's connection certificate, so both sides come out with the same keys only when the
    // certificate's key is the one used in the derivation.
    crypto.deriveSessionKeys(device.pointX(), device.pointY());
    device.deriveKeys(crypto.getConnectionCertData(), keyLength);
    EXPECT_EQ(device.deviceToLibraryCipherKey().size(), keyLength);

    // Device to library: the device's frame opens with the library's receive key and MAC.
    const std::vector<uint8_t> inner{3, 0x10, 0x20, 0x30};
    const auto frame = device.encryptedFrame(7, inner);
    // The MAC covers the body from offset 25 up to, but not including, the 2-byte CRC; the MAC
    // itself sits at offsets 5 through 24.
    const std::span<const uint8_t> authenticated(frame.data() + 25, frame.size() - 25 - 2);
    EXPECT_TRUE(crypto.validateMac(authenticated, std::span(frame.data() + 5, 20)));
    const std::span<const uint8_t> iv(frame.data() + 25, 16);
    // The ciphertext starts at 45, after the 16-byte IV and four more bytes, and stops before the
    // CRC, hence the size of the frame minus 47.
    EXPECT_EQ(bytes(crypto.decrypt(iv, std::span(frame.data() + 45, frame.size() - 47))), inner);

    // Library to device, assembled by hand around the library's send primitives.
    const auto sendIv = crypto.makeIV();
    const auto ciphertext = crypto.encrypt(sendIv, inner);
    std::vector<uint8_t> body(sendIv.begin(), sendIv.end());
    // The four bytes between IV and ciphertext keep the ciphertext at offset 45, the same layout
    // the device's frames use.
    body.insert(body.end(), {1, 0, 0, 0});
    body.insert(body.end(), ciphertext.begin(), ciphertext.end());
    const auto mac = crypto.calculateMac(body);
    // The length byte counts the body plus the 20 MAC bytes and is truncated to 8 bits by the
    // cast.
    std::vector<uint8_t> out{4, 0x03, 0x01, static_cast<uint8_t>(body.size() + 20), 0};
    out.insert(out.end(), mac.begin(), mac.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers header, MAC and body, and is appended low byte first.
    const uint16_t crc = crc16_modbus(out.data(), out.size());
    out.push_back(static_cast<uint8_t>(crc));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    const auto opened = device.openLibraryFrame(out);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->innerPayload, inner);
}

INSTANTIATE_TEST_SUITE_P(Ciphers, SessionKeyAgreement,
                         ::testing::Values(KeyCase{false, 16}, KeyCase{true, 32}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // Names the two instances Aes128 and Aes256 in the test output.
                             return info.param.aes256 ? std::string("Aes256") : std::string("Aes128");
                         });

TEST(SessionKeys, KeyLengthFollowsTheSwitchBeforeTheDerivation)
{
    // A device that expects AES-256 keys cannot talk to a library left on AES-128.
    Crypto crypto;
    TestSupport::DeviceSessionPeer device;
    crypto.deriveSessionKeys(device.pointX(), device.pointY());
    // The device derives 32-byte keys while the library stays at its default of AES-128, so the
    // library's MAC check has to fail.
    device.deriveKeys(crypto.getConnectionCertData(), 32);
    const auto frame = device.encryptedFrame(1, {3});
    EXPECT_FALSE(crypto.validateMac(std::span(frame.data() + 25, frame.size() - 27), std::span(frame.data() + 5, 20)));
}

TEST(SessionKeys, APointOffTheCurveThrowsAndKeepsTheKeys)
{
    Crypto crypto;
    crypto.switchToAES256();
    TestSupport::DeviceSessionPeer device;
    crypto.deriveSessionKeys(device.pointX(), device.pointY());
    device.deriveKeys(crypto.getConnectionCertData(), 32);

    auto wrongY = device.pointY();
    // Flipping the low bit of y's last byte takes the point off the curve, which makes the second
    // derivation throw.
    wrongY[31] ^= 0x01;
    try {
        crypto.deriveSessionKeys(device.pointX(), wrongY);
        // Reached only if the derivation did not throw.
        FAIL() << "no exception";
    } catch (const Botan::Decoding_Error& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid x/y coordinates for elliptic curve point"), std::string::npos);
    }

    // The keys from the first derivation must still open the device's frame after the failed
    // attempt.
    const auto frame = device.encryptedFrame(1, {3, 9});
    EXPECT_TRUE(crypto.validateMac(std::span(frame.data() + 25, frame.size() - 27), std::span(frame.data() + 5, 20)));
    EXPECT_EQ(bytes(crypto.decrypt(std::span(frame.data() + 25, 16), std::span(frame.data() + 45, frame.size() - 47))),
              (std::vector<uint8_t>{3, 9}));
}

TEST(SessionKeys, CoordinatesMustBeCanonicalAndThirtyTwoBytes)
{
    const auto& p = Vexa::EcKeyAgreement::curve().get_p();
    // The modulus itself is out of range as a coordinate, short31 is one byte too short, gxPlusP
    // is 33 bytes, and the all-zero pair is not on the curve; only the base point's own 32-byte
    // encoding is accepted.
    const auto pBytes = Botan::BigInt::encode_1363(p, 32);
    const std::vector<uint8_t> one(32, 0);
    std::vector<uint8_t> short31(31, 1);
    const auto& g = Vexa::EcKeyAgreement::curve().get_base_point();
    const auto gx = Botan::BigInt::encode_1363(g.get_affine_x(), 32);
    const auto gy = Botan::BigInt::encode_1363(g.get_affine_y(), 32);
    // x + p names the same residue but is not a valid encoding.
    const auto gxPlusP = Botan::BigInt::encode_1363(g.get_affine_x() + p, 33);

    EXPECT_NO_THROW(Vexa::EcKeyAgreement::pointFromAffine(gx, gy));
    EXPECT_THROW(Vexa::EcKeyAgreement::pointFromAffine(pBytes, gy), Botan::Decoding_Error);
    EXPECT_THROW(Vexa::EcKeyAgreement::pointFromAffine(short31, gy), Botan::Decoding_Error);
    EXPECT_THROW(Vexa::EcKeyAgreement::pointFromAffine(gxPlusP, gy), Botan::Decoding_Error);
    EXPECT_THROW(Vexa::EcKeyAgreement::pointFromAffine(one, one), Botan::Decoding_Error);
}

TEST(SessionKeys, OlderScheduleUsesOneKeyForBothDirections)
{
    // With the older schedule the same key both encrypts and decrypts, and a MAC it calculates
    // validates itself, for both ciphers.
    for (const bool aes256 : {false, true}) {
        Crypto crypto;
        if (aes256)
            crypto.switchToAES256();
        TestSupport::DeviceSessionPeer device;
        crypto.deriveSessionKeysOld(device.pointX(), device.pointY());
        const auto iv = crypto.makeIV();
        const std::vector<uint8_t> data{1, 2, 3};
        EXPECT_EQ(bytes(crypto.decrypt(iv, crypto.encrypt(iv, data))), data) << aes256;
        EXPECT_TRUE(crypto.validateMac(data, crypto.calculateMac(data))) << aes256;
    }
}

TEST(SessionKeys, NothingWorksBeforeADerivation)
{
    Crypto crypto;
    // makeIV needs no keys and returns 16 fresh random bytes on each call, whereas encrypt and
    // calculateMac throw Key_Not_Set until a derivation has run.
    const auto iv = crypto.makeIV();
    EXPECT_EQ(iv.size(), 16u);
    EXPECT_NE(bytes(iv), bytes(crypto.makeIV()));
    EXPECT_THROW(crypto.encrypt(iv, kMessage), Botan::Key_Not_Set);
    EXPECT_THROW(crypto.calculateMac(kMessage), Botan::Key_Not_Set);
}

// --- Connection certificate --------------------------------------------------------------

TEST(ConnectionCertificate, SelfSignedBrainpoolWithTheConnectionKey)
{
    Crypto crypto;
    const auto der = crypto.getConnectionCertData();
    const Botan::X509_Certificate certificate = parse(der);
    EXPECT_TRUE(certificate.is_self_signed());
    EXPECT_EQ(certificate.subject_dn().get_first_attribute("CN"), "PAR_CON");
    // The validity must be exactly 365 days, which is 8760 hours.
    const auto lifetime = certificate.not_after().to_std_timepoint() - certificate.not_before().to_std_timepoint();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(lifetime).count(), 365 * 24);

    // The PEM text and the DER bytes must hold the same certificate.
    Botan::DataSource_Memory pem(crypto.getConnectionCertificate());
    EXPECT_EQ(Botan::X509_Certificate(pem).BER_encode(), der);

    // The private key text is the scalar behind the certificate's public point.
    const std::string privateKey = crypto.getConnectionPrivateKey();
    // The key text is hex with a "0x" prefix and no lowercase digits, which Botan::BigInt parses
    // as a hexadecimal number.
    ASSERT_EQ(privateKey.rfind("0x", 0), 0u);
    EXPECT_EQ(privateKey.find_first_of("abcdef"), std::string::npos);
    const Botan::BigInt scalar(privateKey);
    const auto key = certificate.load_subject_public_key();
    const auto& ecKey = dynamic_cast<const Botan::EC_PublicKey&>(*key);
    EXPECT_EQ(ecKey.domain(), Vexa::EcKeyAgreement::curve());
    // Base point times the scalar must equal the certificate's public point, proving the key text
    // and the certificate belong together.
    EXPECT_EQ(Vexa::EcKeyAgreement::curve().get_base_point() * scalar, ecKey.public_point());
}

TEST(ConnectionCertificate, RenewalChangesKeyAndCertificate)
{
    Crypto crypto;
    const auto firstCertificate = crypto.getConnectionCertData();
    const auto firstKey = crypto.getConnectionPrivateKey();
    crypto.makeNewConnectionCertificate();
    EXPECT_NE(crypto.getConnectionCertData(), firstCertificate);
    EXPECT_NE(crypto.getConnectionPrivateKey(), firstKey);

    // The renewed key is the one later derivations use.
    TestSupport::DeviceSessionPeer device;
    crypto.deriveSessionKeys(device.pointX(), device.pointY());
    device.deriveKeys(crypto.getConnectionCertData(), 16);
    const auto frame = device.encryptedFrame(1, {3});
    EXPECT_TRUE(crypto.validateMac(std::span(frame.data() + 25, frame.size() - 27), std::span(frame.data() + 5, 20)));
}

// --- Device certificate, signatures --------------------------------------------------------

TEST_F(CryptoWithPki, ServerIdIsSerialThenSubjectDigestInLowerHex)
{
    // The serial bytes 01 02 show up as "0102" at the front of the ID.
    const auto device = TestPki::issue(pki->sm, {.commonName = "serial test", .serial = std::vector<uint8_t>{0x01, 0x02}});
    Crypto crypto;
    // Empty until a device certificate is set.
    EXPECT_EQ(crypto.serverID(), "");
    crypto.setServerCertificate(device.der());

    // Expected: the serial's hex, then the 64 lowercase hex digits of SHA-256 over the raw subject
    // DN, which makes 4 + 64 = 68 characters.
    const auto digest = Botan::HashFunction::create_or_throw("SHA-256")->process(device.certificate->raw_subject_dn());
    const std::string expected = "0102" + Botan::hex_encode(digest, false);
    EXPECT_EQ(crypto.serverID(), expected);
    EXPECT_EQ(crypto.serverID().size(), 4u + 64u);

    Crypto fromPem;
    fromPem.setServerCertificate(device.pem());
    EXPECT_EQ(fromPem.serverID(), expected);
}

TEST_F(CryptoWithPki, VerifiesRawAndDerSignaturesOfTheDeviceKey)
{
    Crypto crypto;
    crypto.setServerCertificate(pki->device.der());
    Botan::AutoSeeded_RNG rng;

    Botan::PK_Signer raw(*pki->device.key, rng, "EMSA1(SHA-256)", Botan::IEEE_1363);
    const auto signature = raw.sign_message(kMessage, rng);
    // The raw signature is split into 32-byte r and s halves for the two-part verify overload.
    const std::vector<uint8_t> r(signature.begin(), signature.begin() + 32);
    const std::vector<uint8_t> s(signature.begin() + 32, signature.end());
    EXPECT_TRUE(crypto.verify(r, s, kMessage));
    auto tampered = kMessage;
    tampered[0] ^= 1;
    EXPECT_FALSE(crypto.verify(r, s, tampered));
    // A 31-byte r and swapped halves must both fail.
    EXPECT_FALSE(crypto.verify(std::span(r.data() + 1, 31), s, kMessage));
    EXPECT_FALSE(crypto.verify(s, r, kMessage));

    Botan::PK_Signer der(*pki->device.key, rng, "EMSA1(SHA-256)", Botan::DER_SEQUENCE);
    const auto derSignature = der.sign_message(kMessage, rng);
    EXPECT_TRUE(crypto.verify(derSignature, kMessage));
    EXPECT_FALSE(crypto.verify(derSignature, tampered));
    // The DER overload must not accept the raw r|s bytes.
    EXPECT_FALSE(crypto.verify(signature, kMessage)) << "raw r|s is not a DER signature";

    // Another device's certificate does not verify this device's signature.
    crypto.setServerCertificate(pki->eecKivoPd.der());
    EXPECT_FALSE(crypto.verify(r, s, kMessage));
}

TEST_F(CryptoWithPki, SignsWithARawKeyAsTheHandshakeDoes)
{
    Crypto crypto;
    std::vector<uint8_t> r, s;
    // sign accepts either the raw private key bytes or the BigInt scalar; both must give 32-byte r
    // and s that Botan verifies with the matching public key.
    ASSERT_TRUE(crypto.sign(pki->eecKivoPd.rawPrivateKey(), kMessage, r, s));
    ASSERT_EQ(r.size(), 32u);
    ASSERT_EQ(s.size(), 32u);
    EXPECT_TRUE(botanVerifies(*pki->eecKivoPd.key, kMessage, r, s));

    const auto& scalar = pki->eecKivoPd.key->private_value();
    ASSERT_TRUE(crypto.sign(scalar, kMessage, r, s));
    EXPECT_TRUE(botanVerifies(*pki->eecKivoPd.key, kMessage, r, s));
}

TEST(Signatures, AMissingKeyIsAnErrorNotARandomKey)
{
    Crypto crypto;
    std::vector<uint8_t> r, s;
    // Empty bytes, 32 zero bytes and a zero scalar each throw Invalid_Argument, and r and s stay
    // empty.
    EXPECT_THROW(crypto.sign(std::vector<uint8_t>{}, kMessage, r, s), Botan::Invalid_Argument);
    EXPECT_THROW(crypto.sign(std::vector<uint8_t>(32, 0), kMessage, r, s), Botan::Invalid_Argument);
    EXPECT_THROW(crypto.sign(Botan::BigInt(0), kMessage, r, s), Botan::Invalid_Argument);
    EXPECT_TRUE(r.empty() && s.empty());
}

TEST(Signatures, VerifyNeedsADeviceCertificate)
{
    Crypto crypto;
    const std::vector<uint8_t> half(32, 1);
    // verify without setServerCertificate throws Invalid_State instead of returning false.
    EXPECT_THROW(crypto.verify(half, half, kMessage), Botan::Invalid_State);
}

TEST(Signatures, FixedKeySignsWithOneKeyPerProcess)
{
    Crypto first;
    Crypto second;
    std::vector<uint8_t> r1, s1, r2, s2;
    // The signing overload without a key uses FixedSigningKey::process, so two separate Crypto
    // objects sign with the same key.
    ASSERT_TRUE(first.sign(kMessage, r1, s1));
    ASSERT_TRUE(second.sign(kMessage, r2, s2));
    const auto key = Vexa::FixedSigningKey::process();
    EXPECT_TRUE(botanVerifies(*key, kMessage, r1, s1));
    EXPECT_TRUE(botanVerifies(*key, kMessage, r2, s2));
}

TEST(Signatures, DeviceCertificateMustCarryABrainpoolKey)
{
    Botan::AutoSeeded_RNG rng;
    // A certificate on secp256r1 is refused with Decoding_Error, text that is no certificate also
    // throws, and serverID stays empty afterwards.
    const Botan::ECDSA_PrivateKey p256(rng, Botan::EC_Group("secp256r1"));
    const auto certificate =
        Botan::X509::create_self_signed_cert(Botan::X509_Cert_Options("other curve"), p256, "SHA-256", rng);
    Crypto crypto;
    EXPECT_THROW(crypto.setServerCertificate(certificate.BER_encode()), Botan::Decoding_Error);
    EXPECT_ANY_THROW(crypto.setServerCertificate(std::string("not a certificate")));
    EXPECT_EQ(crypto.serverID(), "") << "a refused certificate changes nothing";
}

// --- Fixed signing key setting -------------------------------------------------------------

class FixedKeyFile : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& content)
    {
        // Files go into the fixture's QTemporaryDir, which removes them when the fixture is
        // destroyed.
        const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                    static_cast<std::streamsize>(content.size()));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FixedKeyFile, LoadsTheScalarOfTheFile)
{
    const auto identity = TestPki::makeRoot("fixed key");
    // The file holds the key's raw scalar, so the loaded key must have the same private value.
    const auto key = Vexa::FixedSigningKey::load(write("key", identity.rawPrivateKey()));
    EXPECT_EQ(key->private_value(), identity.key->private_value());
}

TEST_F(FixedKeyFile, WithoutASettingEachLoadDrawsAFreshKey)
{
    // Without a path, each load generates a new random key.
    EXPECT_NE(Vexa::FixedSigningKey::load(std::nullopt)->private_value(),
              Vexa::FixedSigningKey::load(std::nullopt)->private_value());
}

TEST_F(FixedKeyFile, RefusesFilesThatHoldNoUsableScalar)
{
    // Wrong lengths (31 and 33 bytes), zero and the group order itself are all refused; each error
    // message must name both the file path and SettingName.
    const auto order = Botan::BigInt::encode_1363(Vexa::EcKeyAgreement::curve().get_order(), 32);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases{
        {"short", std::vector<uint8_t>(31, 7)},
        {"long", std::vector<uint8_t>(33, 7)},
        {"zero", std::vector<uint8_t>(32, 0)},
        {"order", std::vector<uint8_t>(order.begin(), order.end())},
    };
    for (const auto& [name, content] : cases) {
        const auto path = write(name, content);
        try {
            Vexa::FixedSigningKey::load(path);
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(Vexa::FixedSigningKey::SettingName), std::string::npos);
        }
    }
    // A missing file throws as well.
    EXPECT_THROW(Vexa::FixedSigningKey::load(std::filesystem::path(dir.path().toStdString()) / "missing"),
                 std::runtime_error);
}

// --- Certificate chains --------------------------------------------------------------------

TEST_F(CryptoWithPki, ChainsOfTheTestPkiValidate)
{
    // Arguments are intermediate, end entity and root, in that order; DER and PEM forms are both
    // accepted.
    EXPECT_EQ(Crypto::checkCertificate(pki->sm.der(), pki->device.der(), pki->root.der()), Result::Valid);
    EXPECT_EQ(Crypto::checkCertificate(pki->kivoPd.der(), pki->eecKivoPd.der(), pki->root.der()), Result::Valid);
    // PEM text is accepted as well as DER.
    EXPECT_EQ(Crypto::checkCertificate(bytes(pki->sm.pem()), bytes(pki->device.pem()), bytes(pki->root.pem())),
              Result::Valid);
}

TEST_F(CryptoWithPki, ExpiredAndNotYetValidEndEntities)
{
    const auto expired = TestPki::issue(pki->sm, {.commonName = "expired", .validity = TestPki::Validity::expired()});
    EXPECT_EQ(Crypto::checkCertificate(pki->sm.der(), expired.der(), pki->root.der()), Result::Expired);
    const auto early = TestPki::issue(pki->sm, {.commonName = "early", .validity = TestPki::Validity::notYetValid()});
    EXPECT_EQ(Crypto::checkCertificate(pki->sm.der(), early.der(), pki->root.der()), Result::NotYetValid);
}

TEST_F(CryptoWithPki, ExpiredAnchorCountsAsExpired)
{
    const auto oldRoot = TestPki::makeRoot("old root", TestPki::Validity::expired());
    const auto ca = TestPki::issue(oldRoot, {.commonName = "ca", .role = TestPki::Role::Authority});
    const auto leaf = TestPki::issue(ca, {.commonName = "leaf"});
    // An expired root gives Expired rather than Invalid, even though the CA and leaf themselves
    // are within their validity.
    EXPECT_EQ(Crypto::checkCertificate(ca.der(), leaf.der(), oldRoot.der()), Result::Expired);
}

TEST_F(CryptoWithPki, ForeignAnchorsAndBrokenPathsAreInvalid)
{
    const auto foreign = TestPki::makeRoot("foreign root");
    // A root that did not issue the chain leads to Invalid.
    EXPECT_EQ(Crypto::checkCertificate(pki->sm.der(), pki->device.der(), foreign.der()), Result::Invalid);
    // An intermediate of another branch cannot stand in for the device's own.
    EXPECT_EQ(Crypto::checkCertificate(pki->kivoPd.der(), pki->device.der(), pki->root.der()), Result::Invalid);
    // The device certificate with the root as its own intermediate: no path.
    EXPECT_EQ(Crypto::checkCertificate(pki->root.der(), pki->device.der(), pki->root.der()), Result::Invalid);
}

TEST_F(CryptoWithPki, UnparsableCertificatesThrow)
{
    const std::vector<uint8_t> garbage{0x30, 0x03, 0x01, 0x02, 0x03};
    // Five bytes that do not form a certificate, and an empty end entity, both throw instead of
    // returning a result.
    EXPECT_ANY_THROW(Crypto::checkCertificate(garbage, pki->device.der(), pki->root.der()));
    EXPECT_ANY_THROW(Crypto::checkCertificate(pki->sm.der(), {}, pki->root.der()));
}

TEST(CertificateValidation, StatusCodesMapToTheFiveResults)
{
    // Each code listed in a row must map to that row's result.
    const std::vector<std::pair<Result, std::vector<int>>> table{
        {Result::Valid, {0}},
        {Result::NotYetValid, {505, 2000}},
        {Result::Expired, {504, 2001}},
        {Result::RevocationProblem,
         {1, 2, 3, 4, 502, 503, 1002, 1003, 1004, 2002, 2003, 2004, 2005, 2006, 4005, 4006, 4007, 4501, 4502, 4503,
          4504, 5000, 5001}},
        {Result::Invalid, {500, 501, 1000, 1001, 3000, 3001, 3002, 3003, 3004, 4000, 4001, 4002, 4003, 4004, 4008,
                           4505, 5002, 5003, 5004, 5005, 9999}},
    };
    for (const auto& [expected, codes] : table)
        for (int code : codes)
            EXPECT_EQ(Crypto::validationResultOf(code), expected) << code;
}

// --- Static helpers --------------------------------------------------------------------------

TEST(StaticHelpers, Sha256OfTextEqualsSha256OfItsBytes)
{
    // The string overload hashes every byte, including an embedded NUL, so the 3-byte "a\0b"
    // hashes like {'a', 0, 'b'}.
    EXPECT_EQ(Crypto::Sha256(std::string("abc")), Crypto::Sha256(std::vector<uint8_t>{0x61, 0x62, 0x63}));
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(Crypto::Sha256(withNul), Crypto::Sha256(std::vector<uint8_t>{'a', 0, 'b'}));
}

TEST(StaticHelpers, DecryptRefusesUnknownCiphers)
{
    const std::vector<uint8_t> block(16, 0);
    // An unknown cipher name throws Lookup_Error, and shortening the third argument to 15 bytes
    // also makes the call throw.
    EXPECT_THROW(Crypto::Decrypt("NoSuchCipher/CBC/X9.23", block, block, block), Botan::Lookup_Error);
    EXPECT_ANY_THROW(Crypto::Decrypt("AES-128/CBC/X9.23", block, std::vector<uint8_t>(15, 0), block));
}

TEST(StaticHelpers, KeyFromPasswordIsDeterministicAndPerPassword)
{
    // The key is always 32 bytes, is the same for the same password, changes when one character
    // changes, and is still 32 bytes for an empty password.
    const auto key = Crypto::MakeKeyFromPasword("correct horse");
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(Crypto::MakeKeyFromPasword("correct horse"), key);
    EXPECT_NE(Crypto::MakeKeyFromPasword("correct horsf"), key);
    EXPECT_EQ(Crypto::MakeKeyFromPasword("").size(), 32u);
}
