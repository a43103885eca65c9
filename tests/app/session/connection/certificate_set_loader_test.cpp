// The certificate set from the resources or from the "Certificates" folder, and the folder's
// ownership and permission checks.

#include "session/connection/certificate_set_loader.h"

#include "link/certificate_store.h"

#include "support/test_pki.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace CertificateSetLoaderTest {

namespace fs = std::filesystem;

// Each test gets a fresh temporary Certificates/Field folder holding the test PKI's files, with
// owner-only modes, so it starts from permissions the loader accepts.
class CertificateFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        root = temporary.path() + QStringLiteral("/Certificates/");
        ::chmod(QFile::encodeName(temporary.path()).constData(), 0700);
        // The test PKI writes six files here; the fromFolder counts below rely on that number.
        pki.writeCertificateFolder(fs::path(root.toStdString()) / "Field");
        ::chmod(QFile::encodeName(root).constData(), 0700);
        ::chmod(QFile::encodeName(root + "Field").constData(), 0700);
        // Each file gets 0600, so a test that loosens one mode changes only that file.
        for (const auto& entry : fs::directory_iterator(fs::path(root.toStdString()) / "Field"))
            ::chmod(entry.path().c_str(), 0600);
    }

    // The default resource root is expected to supply nothing, so every file must come from the
    // folder.
    CertificateSetLoader::Report load(const QString& setName, const QString& resourceRoot = QStringLiteral(":/none/"))
    {
        return CertificateSetLoader(setName, resourceRoot, root).loadInto(store);
    }

    // The PKI is generated once and shared by all tests of the fixture.
    static const inline TestPki::Pki pki = TestPki::Pki::generate();
    QTemporaryDir temporary;
    QString root;
    CertificateStore store;
};

// All six files are read from the folder, and the stored key equals the PKI's raw private key byte
// for byte.
TEST_F(CertificateFolder, PrivateFolderIsLoadedWhole)
{
    const auto report = load(QStringLiteral("Field"));
    EXPECT_EQ(report.fromFolder, 6);
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(store.getCertificate(CertificateStore::Certificate::Root), pki.root.pem());
    EXPECT_EQ(store.getCertificate(CertificateStore::Certificate::ZekFw), pki.zekFw.pem());
    const auto key = store.getKey(CertificateStore::Key::EecKivoPd);
    EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), pki.eecKivoPd.rawPrivateKey());
}

// A file or folder that others may write is refused, so nothing planted there is trusted.
TEST_F(CertificateFolder, WritableByOthersIsRefused)
{
    struct Row {
        QString path;
        mode_t mode;
        int refused;
    };
    // A group- or world-writable file refuses just that file. A writable Field folder, or a
    // writable Certificates root (the empty path), refuses all six.
    const Row rows[] = {
        {QStringLiteral("Field/orvan.iacs.crt"), 0620, 1},
        {QStringLiteral("Field/eec.kivo-pd.orvan.iacs.key"), 0602, 1},
        {QStringLiteral("Field"), 0770, 6},
        {QString(), 0707, 6},
    };
    for (const Row& row : rows) {
        // Each row starts with an empty store so that earlier loads do not hide missing slots.
        store = CertificateStore();
        const QByteArray path = QFile::encodeName(root + row.path);
        // The mode is saved before the change and restored after the load, so the next row sees
        // the fixture's modes again.
        struct stat before {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);
        ::chmod(path.constData(), row.mode);
        const auto report = load(QStringLiteral("Field"));
        EXPECT_EQ(report.refused, row.refused) << row.path.toStdString();
        EXPECT_EQ(report.fromFolder, 6 - row.refused) << row.path.toStdString();
        ::chmod(path.constData(), before.st_mode & 07777);
    }
    // The refused root certificate left its slot empty.
    store = CertificateStore();
    ::chmod(QFile::encodeName(root + "Field/orvan.iacs.crt").constData(), 0666);
    // Only the root certificate is refused here; the Sm slot still loads from the same folder.
    load(QStringLiteral("Field"));
    EXPECT_TRUE(store.getCertificate(CertificateStore::Certificate::Root).empty());
    EXPECT_FALSE(store.getCertificate(CertificateStore::Certificate::Sm).empty());
}

TEST_F(CertificateFolder, FileOfAnotherUserIsRefused)
{
    // Only root may give a file to another owner; uid and gid 4242 stand for a user other than the
    // one loading.
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    const QByteArray path = QFile::encodeName(root + "Field/sm.orvan.iacs.crt");
    ASSERT_EQ(::chown(path.constData(), 4242, 4242), 0);
    const auto report = load(QStringLiteral("Field"));
    EXPECT_EQ(report.refused, 1);
    EXPECT_TRUE(store.getCertificate(CertificateStore::Certificate::Sm).empty());
}

// A set name that is not a plain name reaches no file at all.
TEST_F(CertificateFolder, SetNameStaysInsideTheFolder)
{
    // A parent reference, a trailing slash and an empty name must each yield zero files found,
    // loaded or missing.
    for (const QString& name : {QStringLiteral("../Certificates/Field"), QStringLiteral("Field/"), QString()}) {
        const auto report = load(name);
        EXPECT_EQ(report.fromFolder + report.fromResources + report.missing, 0) << name.toStdString();
    }
}

// A file present in the resources is taken from there; the folder serves the files missing there.
TEST_F(CertificateFolder, ResourcesComeFirst)
{
    QTemporaryDir resources;
    const QString set = resources.path() + QStringLiteral("/Field/");
    QDir().mkpath(set);
    // The resource copy of the root certificate's file deliberately holds the Sm certificate's
    // PEM.
    QFile file(set + QStringLiteral("orvan.iacs.crt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pki.sm.pem().c_str());
    file.close();
    const auto report = load(QStringLiteral("Field"), resources.path() + QLatin1Char('/'));
    EXPECT_EQ(report.fromResources, 1);
    EXPECT_EQ(report.fromFolder, 5);
    // The Root slot holding the Sm PEM shows that the resource file won over the folder's genuine
    // root certificate.
    EXPECT_EQ(store.getCertificate(CertificateStore::Certificate::Root), pki.sm.pem());
}

} // namespace CertificateSetLoaderTest
