/*
 * Checks CertificateStore, which keeps PEM text in five slots plus one private key. It loads them
 * from a folder using the names in CertificateFileNames and KeyFileNames, and finds a
 * certificate's issuer through an index that every load and every setCertificate call appends to.
 * The fixture writes files into a fresh temporary folder. TestSet generates the test PKI once and
 * lists its identities in slot order. Failure messages go to standard output, which the search
 * tests capture and compare exactly.
 */
#include "link/certificate_store.h"

#include "support/test_pki.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using Slot = CertificateStore::Certificate;

// The certificate set in slot order: root, SM, the tool's intermediate, the tool's end-entity
// certificate and the firmware certificate.
struct TestSet {
    // The references below bind to this member, so a copy of TestSet would still point into the
    // original.
    TestPki::Pki pki = TestPki::Pki::generate();
    const TestPki::Identity& root = pki.root;
    const TestPki::Identity& sm = pki.sm;
    const TestPki::Identity& kivoPd = pki.kivoPd;
    const TestPki::Identity& eec = pki.eecKivoPd;
    const TestPki::Identity& firmware = pki.zekFw;

    // Index i matches Slot value i, which the tests rely on when casting.
    std::vector<const TestPki::Identity*> inSlotOrder() const { return {&root, &sm, &kivoPd, &eec, &firmware}; }
};

const TestSet& testSet()
{
    // Built on first use and shared by every test, so key generation runs once per run.
    static const TestSet set;
    return set;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class CertificateStoreTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return dir.path().toStdString(); }

    void writeCertificate(Slot slot, const std::string& text)
    {
        // The slot's numeric value indexes the file-name table.
        writeFile(folder() / CertificateStore::CertificateFileNames[static_cast<size_t>(slot)], text);
    }

    void writeFullSet()
    {
        const auto identities = testSet().inSlotOrder();
        for (size_t i = 0; i < identities.size(); ++i)
            writeCertificate(static_cast<Slot>(i), identities[i]->pem());
        // Key file 0 holds the raw private scalar of the tool's end-entity certificate, checked
        // below to be 32 bytes.
        const auto scalar = testSet().eec.rawPrivateKey();
        writeFile(folder() / CertificateStore::KeyFileNames[0], std::string(scalar.begin(), scalar.end()));
    }

    QTemporaryDir dir;
    CertificateStore store;
};

} // namespace

TEST_F(CertificateStoreTest, AFolderWithOnlyTheRootFillsOnlySlotZero)
{
    writeCertificate(Slot::Root, testSet().root.pem());

    // Fails because four slots are missing, yet the root that was found is stored and indexed
    // once.
    EXPECT_FALSE(store.loadCertsFromDirectory(folder()));
    EXPECT_EQ(store.getCertificate(Slot::Root), testSet().root.pem());
    EXPECT_EQ(store.issuerIndexCount(Slot::Root), 1u);
    for (auto slot : {Slot::Sm, Slot::KivoPd, Slot::EecKivoPd, Slot::ZekFw}) {
        EXPECT_TRUE(store.getCertificate(slot).empty()) << static_cast<int>(slot);
        EXPECT_EQ(store.issuerIndexCount(slot), 0u);
    }
}

TEST_F(CertificateStoreTest, AFullFolderLoadsEveryCertificateAndTheKey)
{
    writeFullSet();
    // Certificates and key both load, so the combined load succeeds.
    EXPECT_TRUE(store.loadFromDirectory(folder()));

    const auto identities = testSet().inSlotOrder();
    for (size_t i = 0; i < identities.size(); ++i)
        EXPECT_EQ(store.getCertificate(static_cast<Slot>(i)), identities[i]->pem()) << i;
    const auto key = store.getKey(CertificateStore::Key::EecKivoPd);
    EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), testSet().eec.rawPrivateKey());
    EXPECT_EQ(key.size(), 32u);
}

TEST_F(CertificateStoreTest, WithoutCertificatesTheKeyFileIsNotTried)
{
    writeFile(folder() / CertificateStore::KeyFileNames[0], std::string(32, '\x11'));
    // With no certificate files, the combined load fails before the key is read: the key stays
    // empty, though loading keys alone then succeeds.
    EXPECT_FALSE(store.loadFromDirectory(folder()));
    EXPECT_TRUE(store.getKey(CertificateStore::Key::EecKivoPd).empty());
    EXPECT_TRUE(store.loadKeysFromDirectory(folder()));
    EXPECT_EQ(store.getKey(CertificateStore::Key::EecKivoPd).size(), 32u);
}

TEST_F(CertificateStoreTest, AnUnreadableFileCountsAsMissingAndTheRestStillLoads)
{
    writeFullSet();
    std::filesystem::remove(folder() / CertificateStore::CertificateFileNames[1]);
    // A folder under the Sm file's name cannot be read as a file. Sm stays empty while the other
    // slots still load.
    std::filesystem::create_directory(folder() / CertificateStore::CertificateFileNames[1]);

    EXPECT_FALSE(store.loadCertsFromDirectory(folder()));
    EXPECT_TRUE(store.getCertificate(Slot::Sm).empty());
    EXPECT_EQ(store.getCertificate(Slot::ZekFw), testSet().firmware.pem());
}

TEST_F(CertificateStoreTest, LoadingTwiceKeepsBothIndexEntriesAndFindsTheFirst)
{
    writeCertificate(Slot::KivoPd, testSet().kivoPd.pem());
    store.loadCertsFromDirectory(folder());
    const std::string_view first = store.findIssuerCert(testSet().eec.pem());
    // Loading again appends a second index entry for the same slot instead of replacing the first.
    store.loadCertsFromDirectory(folder());

    EXPECT_EQ(store.issuerIndexCount(Slot::KivoPd), 2u);
    const std::string_view again = store.findIssuerCert(testSet().eec.pem());
    // Same data pointer: the view points into the store's own first entry, not into a copy.
    EXPECT_EQ(again.data(), first.data());
    EXPECT_EQ(again, testSet().kivoPd.pem());
}

TEST_F(CertificateStoreTest, FindsTheIssuerInPemAndDerForm)
{
    for (size_t i = 0; i < testSet().inSlotOrder().size(); ++i)
        store.setCertificate(static_cast<Slot>(i), testSet().inSlotOrder()[i]->pem());

    const auto eecDer = testSet().eec.der();
    EXPECT_EQ(store.findIssuerCert(testSet().eec.pem()), store.getCertificate(Slot::KivoPd));
    // The issuer is also found when the certificate is given as DER bytes.
    EXPECT_EQ(store.findIssuerCert(std::string(eecDer.begin(), eecDer.end())), store.getCertificate(Slot::KivoPd));
    // The device certificate, which has no slot, is issued by Sm; the firmware certificate is
    // issued by the root.
    EXPECT_EQ(store.findIssuerCert(testSet().pki.device.pem()), store.getCertificate(Slot::Sm));
    EXPECT_EQ(store.findIssuerCert(testSet().firmware.pem()), store.getCertificate(Slot::Root));
    // A self-signed certificate in the store is its own issuer.
    EXPECT_EQ(store.findIssuerCert(testSet().root.pem()), store.getCertificate(Slot::Root));
}

TEST_F(CertificateStoreTest, EntriesOutliveTheirSlot)
{
    store.setCertificate(Slot::KivoPd, testSet().kivoPd.pem());
    // Overwriting the slot text does not remove the old index entry.
    store.setCertificate(Slot::KivoPd, testSet().root.pem());
    EXPECT_EQ(store.getCertificate(Slot::KivoPd), testSet().root.pem());
    // The issuer is still found, and it comes back as the old text.
    EXPECT_EQ(store.findIssuerCert(testSet().eec.pem()), testSet().kivoPd.pem());
}

struct SearchFailure {
    const char* name;
    // When true, unparsable text is put into the root slot before Sm is stored.
    bool garbageInIndex;
    std::string certificate;
    std::string output;
};

// Lets gtest print the row's name instead of its bytes in failure output.
void PrintTo(const SearchFailure& row, std::ostream* os)
{
    *os << row.name;
}

class CertificateStoreSearch : public CertificateStoreTest, public ::testing::WithParamInterface<SearchFailure> {};

TEST_P(CertificateStoreSearch, FailsWithEmptyViewAndItsLines)
{
    const auto& row = GetParam();
    if (row.garbageInIndex)
        store.setCertificate(Slot::Root, "not a certificate");
    store.setCertificate(Slot::Sm, testSet().sm.pem());

    testing::internal::CaptureStdout();
    const std::string_view found = store.findIssuerCert(row.certificate);
    // findIssuerCert reports through standard output, so the exact text is captured for
    // comparison.
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(output, row.output);
}

// Unparsable input prints both crashed and notFound. An unparsable index entry prints skippedRoot,
// slot 0 being the root, followed by notFound when nothing else matches.
const std::string crashed = "CertificateStore::findIssuerCert: Crashed while searching.\n";
const std::string notFound = "CertificateStore::findIssuerCert: Did not find issuer cert.\n";
const std::string skippedRoot = "CertificateStore::findIssuerCert: skipped an unreadable entry of slot 0.\n";

INSTANTIATE_TEST_SUITE_P(Table, CertificateStoreSearch,
                         ::testing::Values(SearchFailure{"garbage", false, "garbage text", crashed + notFound},
                                           SearchFailure{"unknown issuer", false,
                                                         TestPki::makeRoot("Foreign").pem(), notFound},
                                           SearchFailure{"garbage in the index", true, testSet().kivoPd.pem(),
                                                         skippedRoot + notFound}));

// An unreadable entry (a damaged file in the set, say) stops nothing: the issuer stored after
// it is still found.
TEST_F(CertificateStoreTest, AnUnreadableEntryIsSkipped)
{
    store.setCertificate(Slot::Root, "not a certificate");
    store.setCertificate(Slot::Sm, testSet().sm.pem());
    store.setCertificate(Slot::KivoPd, testSet().kivoPd.pem());

    testing::internal::CaptureStdout();
    const std::string_view found = store.findIssuerCert(testSet().eec.pem());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(found, store.getCertificate(Slot::KivoPd));
    EXPECT_EQ(output, skippedRoot);
    // After the skip, further searches still work.
    EXPECT_EQ(store.findIssuerCert(testSet().pki.device.pem()), store.getCertificate(Slot::Sm));
}

TEST_F(CertificateStoreTest, EmptyKeyAndSlotsOutsideTheEnumeration)
{
    // An empty key is stored and read back empty.
    store.setKey(CertificateStore::Key::EecKivoPd, std::vector<uint8_t>{});
    EXPECT_TRUE(store.getKey(CertificateStore::Key::EecKivoPd).empty());

    testing::internal::CaptureStdout();
    // Slot 5 and key 1 lie outside the enumerations. The setters only print a message, and the
    // getters and the count below return empty or zero for them, as for slot -1.
    store.setCertificate(static_cast<Slot>(5), "x");
    store.setKey(static_cast<CertificateStore::Key>(1), std::vector<uint8_t>{1});
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("CertificateStore::setCertificate: no certificate slot 5"), std::string::npos);
    EXPECT_NE(output.find("CertificateStore::setKey: no key slot 1"), std::string::npos);
    EXPECT_TRUE(store.getCertificate(static_cast<Slot>(-1)).empty());
    EXPECT_TRUE(store.getKey(static_cast<CertificateStore::Key>(1)).empty());
    EXPECT_EQ(store.issuerIndexCount(static_cast<Slot>(5)), 0u);
}
