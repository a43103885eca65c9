// FirmwareFile against packages made at test time: outer and inner ZIP archives written with
// libzip, signatures made by the openssl command line with the test PKI's firmware-signing
// key, checked against the firmware-signing certificate in the certificate store.

#include "services/firmware_file.h"

#include "firmware_package.h"
#include "support/log_capture.h"
#include "support/test_pki.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using FirmwarePackage::Member;
using FirmwarePackage::SfbFields;
using FirmwarePackage::sfbImage;
using Bytes = std::vector<uint8_t>;

namespace {

// Copies a span into an owned vector so that EXPECT_EQ can compare it with the expected image.
Bytes bytesOf(std::span<const uint8_t> span)
{
    return Bytes(span.begin(), span.end());
}

// A fixed pattern that is not constant: byte i is first + 7*i modulo 256. For example, first 3
// gives 3, 10, 17, and so on. It is used where contents only need to differ.
Bytes steppedBytes(size_t n, uint8_t first)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}

// One PKI per test suite, because generating keys is costly. Each test gets a fresh temporary
// folder and a certificate store that holds only the firmware-signing certificate of that PKI.
class FirmwareFileTest : public ::testing::Test {
public:
    // Built before the first test and dropped after the last, so pki() is valid only between these
    // two calls.
    static void SetUpTestSuite() { sPki = std::make_unique<TestPki::Pki>(TestPki::Pki::generate()); }
    static void TearDownTestSuite() { sPki.reset(); }

protected:
    static const TestPki::Pki& pki() { return *sPki; }

    FirmwareFileTest()
    {
        // FirmwareFile checks signatures against the ZekFw slot. Tests that need a missing or
        // foreign certificate build their own store instead.
        certificates.setCertificate(CertificateStore::Certificate::ZekFw, pki().zekFw.pem());
    }

    // QTemporaryDir removes the folder, and every package written into it, when the fixture is
    // destroyed.
    std::filesystem::path folder() const { return dir.path().toStdString(); }

    // The folder doubles as scratch space for the key and data files that the openssl command
    // needs.
    Bytes sign(const Bytes& data, const TestPki::Identity& signer) const
    {
        return FirmwarePackage::opensslSign(data, signer, folder());
    }
    // Default signer: the identity whose certificate sits in the store, so signatures made with it
    // verify.
    Bytes sign(const Bytes& data) const { return sign(data, pki().zekFw); }

    // A package whose update member holds `inner` and is signed by the firmware-signing key.
    std::string signedPackage(const std::vector<Member>& inner, const std::string& name = "package.zip") const
    {
        // The update member is itself a ZIP archive of the inner members, and the signature covers
        // exactly these bytes.
        const Bytes ouf = FirmwarePackage::zipBytes(inner);
        return package({{"fw.ouf", ouf}, {"fw.sig", sign(ouf)}}, name);
    }

    // Writes the outer archive exactly as given, with no signing, so tests can build packages
    // whose members are missing, misnamed or broken.
    std::string package(const std::vector<Member>& outer, const std::string& name = "package.zip") const
    {
        const auto path = folder() / name;
        FirmwarePackage::writeZip(path, outer);
        return path.string();
    }

    // A failed open must leave both components empty, which is checked after every failure.
    static void expectEmptyImages(const FirmwareFile& file)
    {
        EXPECT_TRUE(file.updateData(FirmwareFile::Sfb).empty());
        EXPECT_TRUE(file.updateData(FirmwareFile::Hcd).empty());
    }

    QTemporaryDir dir;
    CertificateStore certificates;

private:
    static inline std::unique_ptr<TestPki::Pki> sPki;
};

TEST_F(FirmwareFileTest, GenuineSafetyPackageOpensWithVersionTypeAndImage)
{
    // Type 227 opens as FM, which needs no HCD image.
    const Bytes sfb = sfbImage({.version = 7, .type = 227});
    FirmwareFile file(certificates);
    LogCapture log;
    ASSERT_TRUE(file.openFile(signedPackage({{"app.sfb", sfb}})));
    EXPECT_EQ(file.version(), 7u);
    EXPECT_EQ(file.type(), FirmwareFile::FM);
    EXPECT_EQ(bytesOf(file.updateData(FirmwareFile::Sfb)), sfb);
    EXPECT_TRUE(file.updateData(FirmwareFile::Hcd).empty());
    // A component value other than Sfb or Hcd returns an empty image rather than failing.
    EXPECT_TRUE(file.updateData(static_cast<FirmwareFile::Component>(2)).empty());
    // A successful open logs nothing.
    EXPECT_TRUE(log.lines().isEmpty()) << log.text().toStdString();
}

TEST_F(FirmwareFileTest, CommunicationPackageNeedsItsHcdImage)
{
    // Type 31 opens as DS, which requires an HCD image. The version 0x01020304 has four distinct
    // bytes, so any byte-order mistake shows.
    const Bytes sfb = sfbImage({.version = 0x01020304, .type = 31});
    const Bytes hcd = steppedBytes(500, 3);
    FirmwareFile file(certificates);
    {
        LogCapture log;
        // The same FirmwareFile is reused: the failed open leaves no images, and the good open
        // that follows fills both.
        EXPECT_FALSE(file.openFile(signedPackage({{"app.sfb", sfb}}, "without.zip")));
        EXPECT_TRUE(log.contains("FirmwareFile::openFile: Hcd-file is missing.")) << log.text().toStdString();
        expectEmptyImages(file);
    }
    ASSERT_TRUE(file.openFile(signedPackage({{"app.sfb", sfb}, {"bt.hcd", hcd}}, "with.zip")));
    EXPECT_EQ(file.type(), FirmwareFile::DS);
    EXPECT_EQ(file.version(), 0x01020304u);
    EXPECT_EQ(bytesOf(file.updateData(FirmwareFile::Sfb)), sfb);
    EXPECT_EQ(bytesOf(file.updateData(FirmwareFile::Hcd)), hcd);
}

TEST_F(FirmwareFileTest, SafetyPackageKeepsAnOptionalHcdImage)
{
    const Bytes hcd = steppedBytes(64, 9);
    FirmwareFile file(certificates);
    // The HCD member comes first, which shows that the order of members with different endings
    // does not matter.
    ASSERT_TRUE(file.openFile(signedPackage({{"bt.hcd", hcd}, {"app.sfb", sfbImage({.type = 227})}})));
    EXPECT_EQ(bytesOf(file.updateData(FirmwareFile::Hcd)), hcd);
}

TEST_F(FirmwareFileTest, MemberNamesAndOrder)
{
    const Bytes first = sfbImage({.version = 1});
    const Bytes second = sfbImage({.version = 2, .fill = 0x11});
    // The outer archive's root fw.sig is 70 pattern bytes that cannot verify. The inner archive
    // has a readme between two SFB images. The open succeeds with version 2 only if the later
    // member of each ending is used.
    const Bytes ouf = FirmwarePackage::zipBytes({{"old/app.sfb", first}, {"readme.txt", steppedBytes(10, 0)}, {"new/app.sfb", second}});
    FirmwareFile file(certificates);
    // Folders in a name do not matter; of two members with one ending the later one wins, in
    // both archives.
    ASSERT_TRUE(file.openFile(package({{"fw.sig", steppedBytes(70, 1)}, {"dir/fw.ouf", ouf}, {"dir/fw.sig", sign(ouf)}})));
    EXPECT_EQ(file.version(), 2u);
    EXPECT_EQ(bytesOf(file.updateData(FirmwareFile::Sfb)), second);
}

TEST_F(FirmwareFileTest, ReopeningAfterAFailureLeavesNoImages)
{
    FirmwareFile file(certificates);
    ASSERT_TRUE(file.openFile(signedPackage({{"app.sfb", sfbImage({})}}, "good.zip")));
    ASSERT_FALSE(file.updateData(FirmwareFile::Sfb).empty());
    // The path does not exist, so the open fails, and the images from the earlier good open must
    // not survive it.
    EXPECT_FALSE(file.openFile((folder() / "missing.zip").string()));
    expectEmptyImages(file);
}

// Each broken package fails with these lines, in this order, and leaves no images behind.
TEST_F(FirmwareFileTest, BrokenPackagesFailWithTheirLogLines)
{
    const QString signatureFailed = "FirmwareFile::openFile: File signature could not be validated.";
    const QString invalidSignature = "FirmwareFile::validateUpdateSignature: invalid signature";
    const QString sfbFailed = "FirmwareFile::openFile: Sfb-file could not be read.";
    const Bytes goodSfb = sfbImage({});
    const Bytes ouf = FirmwarePackage::zipBytes({{"app.sfb", goodSfb}});
    const Bytes signature = sign(ouf);
    // Wraps an inner archive in a correctly signed outer archive, so the cases built with it fail
    // only in the SFB stage.
    const auto signedOuf = [this](const std::vector<Member>& inner) {
        const Bytes bytes = FirmwarePackage::zipBytes(inner);
        return std::vector<Member>{{"fw.ouf", bytes}, {"fw.sig", sign(bytes)}};
    };

    // A label for the trace, a maker that writes the package and returns its path, and the log
    // lines that must appear in this order.
    struct Case {
        const char* what;
        std::function<std::string()> make;
        QStringList lines;
    };
    // The size cases use MaxMemberSize itself, which the log reports as 1048576 bytes against a
    // limit of 1048575, so a member must be strictly smaller. The header cases cut the image at 3,
    // 6 and 104 bytes: inside the magic, inside the protocol, and just before the type byte that
    // ends the 105-byte header.
    const std::vector<Case> cases{
        {"no such file", [&] { return (folder() / "nothing.zip").string(); },
         {"FirmwareFile::openFile: Zip-file could not be opened."}},
        {"not a ZIP archive",
         [&] {
             // 300 pattern bytes under a .zip name, which must be rejected at the archive-open
             // stage.
             FirmwarePackage::writeFile(folder() / "text.zip", steppedBytes(300, 0));
             return (folder() / "text.zip").string();
         },
         {"FirmwareFile::openFile: Zip-file could not be opened."}},
        {"signed by another key", [&] { return package({{"fw.ouf", ouf}, {"fw.sig", sign(ouf, pki().sm)}}); },
         {invalidSignature, signatureFailed}},
        {"signature of other bytes", [&] { return package({{"fw.ouf", ouf}, {"fw.sig", sign(steppedBytes(40, 0))}}); },
         {invalidSignature, signatureFailed}},
        {"signature that is no DER", [&] { return package({{"fw.ouf", ouf}, {"fw.sig", steppedBytes(72, 5)}}); },
         {invalidSignature, signatureFailed}},
        {"no signature member", [&] { return package({{"fw.ouf", ouf}}); }, {signatureFailed}},
        {"empty signature member", [&] { return package({{"fw.ouf", ouf}, {"fw.sig", {}}}); }, {signatureFailed}},
        {"no update member", [&] { return package({{"fw.sig", signature}}); }, {signatureFailed}},
        {"update member in upper case", [&] { return package({{"FW.OUF", ouf}, {"fw.sig", signature}}); }, {signatureFailed}},
        {"update member with a further ending", [&] { return package({{"fw.ouf.bak", ouf}, {"fw.sig", signature}}); },
         {signatureFailed}},
        {"signature member of 1 MiB",
         [&] { return package({{"fw.ouf", ouf}, {"fw.sig", Bytes(FirmwareFile::MaxMemberSize, 0x30)}}); },
         {"FirmwareFile::openFile: skipped member \"fw.sig\" of 1048576 bytes, the limit is 1048575", signatureFailed}},
        {"signature member with a CRC error",
         [&] { return package({{"fw.ouf", ouf}, {"fw.sig", signature, true}}); },
         {"FirmwareFile::openFile: member \"fw.sig\" could not be read: CRC error", signatureFailed}},
        {"update member with a CRC error",
         [&] { return package({{"fw.ouf", ouf, true}, {"fw.sig", signature}}); },
         {"FirmwareFile::openFile: member \"fw.ouf\" could not be read: CRC error", signatureFailed}},
        {"update member that is no ZIP archive",
         [&] {
             // Signed correctly, so the signature check passes and only opening the update member
             // as an archive fails.
             const Bytes notZip = steppedBytes(200, 1);
             return package({{"fw.ouf", notZip}, {"fw.sig", sign(notZip)}});
         },
         {"FirmwareFile::openFile: Ouf-file could not be opened."}},
        {"no SFB image", [&] { return package(signedOuf({{"bt.hcd", steppedBytes(30, 0)}})); },
         {"FirmwareFile::readSFBHeader: invalid magic - the image ends after 0 bytes, the header takes 105", sfbFailed}},
        {"SFB image with a CRC error", [&] { return package(signedOuf({{"app.sfb", goodSfb, true}})); },
         {"FirmwareFile::openFile: member \"app.sfb\" could not be read: CRC error", sfbFailed}},
        {"SFB image of 1 MiB", [&] { return package(signedOuf({{"app.sfb", sfbImage({.size = FirmwareFile::MaxMemberSize})}})); },
         {"FirmwareFile::openFile: skipped member \"app.sfb\" of 1048576 bytes, the limit is 1048575", sfbFailed}},
        {"wrong magic", [&] { return package(signedOuf({{"app.sfb", sfbImage({.magic = 0x31554654})}})); },
         {"FirmwareFile::readSFBHeader: invalid magic 827672148", sfbFailed}},
        {"protocol 2", [&] { return package(signedOuf({{"app.sfb", sfbImage({.protocol = 2})}})); },
         {"FirmwareFile::readSFBHeader: invalid protocol 2", sfbFailed}},
        {"unknown device type", [&] { return package(signedOuf({{"app.sfb", sfbImage({.type = 30})}})); },
         {"FirmwareFile::readSFBHeader: invalid type 30", sfbFailed}},
        {"image that ends inside the magic", [&] { return package(signedOuf({{"app.sfb", sfbImage({.size = 3})}})); },
         {"FirmwareFile::readSFBHeader: invalid magic - the image ends after 3 bytes, the header takes 105", sfbFailed}},
        {"image that ends inside the protocol", [&] { return package(signedOuf({{"app.sfb", sfbImage({.size = 6})}})); },
         {"FirmwareFile::readSFBHeader: invalid protocol - the image ends after 6 bytes, the header takes 105", sfbFailed}},
        {"image that ends before the type byte", [&] { return package(signedOuf({{"app.sfb", sfbImage({.size = 104})}})); },
         {"FirmwareFile::readSFBHeader: invalid type - the image ends after 104 bytes, the header takes 105", sfbFailed}},
    };

    // A fresh FirmwareFile and log capture for each case, so log lines and images cannot carry
    // over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        FirmwareFile file(certificates);
        LogCapture log;
        EXPECT_FALSE(file.openFile(path));
        // firstMissingInOrder returns an empty string when all lines appear in order. Otherwise it
        // returns the first one that is missing, and the full log text is printed to explain it.
        EXPECT_EQ(log.firstMissingInOrder(c.lines).toStdString(), "") << log.text().toStdString();
        expectEmptyImages(file);
    }
}

TEST_F(FirmwareFileTest, HeaderOfExactly105BytesIsEnough)
{
    FirmwareFile file(certificates);
    // Size 105 ends right after the type byte at offset 104, the shortest image whose header is
    // complete.
    ASSERT_TRUE(file.openFile(signedPackage({{"app.sfb", sfbImage({.version = 9, .size = 105})}})));
    EXPECT_EQ(file.version(), 9u);
}

TEST_F(FirmwareFileTest, SignatureMemberJustBelowTheLimitIsRead)
{
    const Bytes ouf = FirmwarePackage::zipBytes({{"app.sfb", sfbImage({})}});
    FirmwareFile file(certificates);
    LogCapture log;
    // MaxMemberSize - 1 bytes is the largest member that gets read. Its 0x30 filler is no valid
    // signature, so the package fails in the signature check rather than by being skipped.
    EXPECT_FALSE(file.openFile(package({{"fw.ouf", ouf}, {"fw.sig", Bytes(FirmwareFile::MaxMemberSize - 1, 0x30)}})));
    // Read and checked, not skipped: the check itself refuses it.
    EXPECT_TRUE(log.contains("FirmwareFile::validateUpdateSignature: invalid signature")) << log.text().toStdString();
    EXPECT_FALSE(log.containsText("skipped member"));
}

TEST_F(FirmwareFileTest, WithoutASigningCertificateNothingVerifies)
{
    // A store with no ZekFw certificate, so even a correctly signed package fails the signature
    // check.
    CertificateStore empty;
    FirmwareFile file(empty);
    LogCapture log;
    EXPECT_FALSE(file.openFile(signedPackage({{"app.sfb", sfbImage({})}})));
    EXPECT_EQ(log.firstMissingInOrder(QStringList{"FirmwareFile::validateUpdateSignature: invalid signature",
                                                  "FirmwareFile::openFile: File signature could not be validated."})
                  .toStdString(),
              "");
    expectEmptyImages(file);
}

TEST_F(FirmwareFileTest, SigningCertificateOfAnotherPkiRefusesThePackage)
{
    // A root and a signer from outside the test PKI. The signer's certificate takes the ZekFw
    // slot, so the package signed with the test PKI's key does not verify.
    const auto foreignRoot = TestPki::makeRoot("foreign root");
    const auto foreignSigner = TestPki::issue(foreignRoot, {.commonName = "firmware signing"});
    CertificateStore foreign;
    foreign.setCertificate(CertificateStore::Certificate::ZekFw, foreignSigner.pem());
    FirmwareFile file(foreign);
    EXPECT_FALSE(file.openFile(signedPackage({{"app.sfb", sfbImage({})}})));
}

} // namespace
