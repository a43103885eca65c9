// Certificates, the six login functions and the soft token of the flat interface, against
// simulated flame monitors behind the USB stand-in.

#include "capi_rig.h"

#include "capi/built_in_key.h"
#include "support/log_capture.h"

#include <botan/hex.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using CapiRig::Rig;

// TOTP secret that the table's accounts hold and that the tests put in the soft token; login steps
// pass only when the code the token makes from it matches the simulated account.
const std::vector<uint8_t> LoginTotpSecret{0x4b, 0x69, 0x76, 0x6f, 0x2d, 0x74, 0x6f, 0x74, 0x70, 0x2d,
                                           0x73, 0x65, 0x63, 0x72, 0x65, 0x74, 0x2d, 0x30, 0x30, 0x31};
// A second secret that no simulated account holds; storing it first puts it in slot 0, so the
// account's secret lands in slot 1 and the slot argument decides which secret answers.
const std::vector<uint8_t> OtherTotpSecret{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a};
constexpr const char* OperatorPassword = "op-pass-17";

// The user certificate of the system-account logins, under an authority of the run's PKI.
struct LoginCertificates {
    TestPki::Identity issuer;
    TestPki::Identity user;
    std::string userPem;
    std::string issuerPem;
    std::vector<uint8_t> key;
};

// Built once on first use through a function-local static and shared by every later call, so all
// tests use the same issuer, user certificate and raw key. The issuer is an authority under the
// run's root, and the user certificate is issued by that authority.
const LoginCertificates& loginCertificates()
{
    static const LoginCertificates certificates = [] {
        LoginCertificates c;
        c.issuer = TestPki::issue(CapiRig::pki().root, {.commonName = "user tokens", .role = TestPki::Role::Authority});
        c.user = TestPki::issue(c.issuer, {.commonName = "service token"});
        c.userPem = c.user.pem();
        c.issuerPem = c.issuer.pem();
        c.key = c.user.rawPrivateKey();
        return c;
    }();
    return certificates;
}

// Always uses slot 0 and the shared user certificate; only the account, the issuer chain and the
// key vary. Each length is narrowed to uint16_t, so every buffer passed here must stay under 65536
// bytes.
uint8_t loginSystem(int32_t account, const std::string& issuerPem, const std::vector<uint8_t>& key)
{
    const std::string& user = loginCertificates().userPem;
    return vexa_login_system(0, account, user.data(), static_cast<uint16_t>(user.size()), issuerPem.data(),
                             static_cast<uint16_t>(issuerPem.size()), key.data(), static_cast<uint16_t>(key.size()));
}

// Returns the soft-token slot the secret was stored in, or -1 when nothing was stored, as the
// slot-numbering test shows.
int32_t storeSecret(const std::vector<uint8_t>& secret)
{
    return vexa_storeTokenSecret(secret.data(), secret.size());
}

struct LoginStep {
    std::function<uint8_t()> call;
    uint8_t result;
    // A step that only stores a secret must leave this unchanged, because the test checks it after
    // every step.
    unsigned failedAttempts; // the device's count of failed attempts in a row afterwards (0 once locked)
};

// One scenario: the name labels failures, accounts are added to the simulated monitor after
// connecting, and the steps run in order against that one device.
struct LoginRow {
    const char* name;
    std::function<void(Sim::LoginServer&)> accounts;
    std::vector<LoginStep> steps;
};

std::vector<LoginRow> loginRows()
{
    using Sim::Account;
    namespace Roles = Sim::RoleBits;
    const auto passwordAndTotp = [](Sim::LoginServer& device) {
        device.addAccount(Account::user("op", Roles::Operator).withPassword(OperatorPassword).withTotpSecret(LoginTotpSecret));
    };
    const auto totpOnly = [](Sim::LoginServer& device) {
        device.addAccount(Account::user("totp", Roles::Operator).withTotpSecret(LoginTotpSecret));
    };
    const auto tokenAccount = [](Sim::LoginServer& device) {
        device.addAccount(Account::system(2, Roles::Manufacturer).withTokenCertificate(loginCertificates().user.der()));
    };
    const auto tokenAccountWithTotp = [](Sim::LoginServer& device) {
        device.addAccount(Account::system(3, Roles::Manufacturer)
                              .withTokenCertificate(loginCertificates().user.der())
                              .withTotpSecret(LoginTotpSecret));
    };
    // The matching set for account 2: the run's user certificate, its real issuer and its raw key.
    // It is used both alone and after a failed attempt on the same slot.
    const auto right = [] { return loginSystem(2, loginCertificates().issuerPem, loginCertificates().key); };
    // Flipping one bit of byte 31 needs a key of at least 32 bytes; the login must fail with
    // result 0 and count one failed attempt.
    std::vector<uint8_t> corruptedKey = loginCertificates().key;
    corruptedKey[31] ^= 0x01;
    // Results are compared as uint8_t, so the slot numbers from storeSecret (0, 1) are cast to
    // match. In the wrong-password row the third failure returns 2 and the count drops to 0, and
    // the right password then also gets 2. In the slot row, slots 5 and -1 name no secret and
    // leave the count at 0. Slot 0 holds the other secret, so its code is sent and fails, giving a
    // count of 1. Slot 1 succeeds and brings the count back to 0.
    return {
        {"password", [](Sim::LoginServer&) {},
         {{[] { return vexa_login(0, "tech", Rig::TechPassword); }, 1, 0}}},
        {"wrong passwords, the third locks the interface", [](Sim::LoginServer&) {},
         {{[] { return vexa_login(0, "tech", "wrong"); }, 0, 1},
          {[] { return vexa_login(0, "tech", "wrong"); }, 0, 2},
          {[] { return vexa_login(0, "tech", "wrong"); }, 2, 0},
          {[] { return vexa_login(0, "tech", Rig::TechPassword); }, 2, 0}}},
        {"password and TOTP code", passwordAndTotp,
         {{[] { return static_cast<uint8_t>(storeSecret(LoginTotpSecret)); }, 0, 0},
          {[] { return vexa_login_pw_token(0, "op", OperatorPassword, 0); }, 1, 0}}},
        {"TOTP code of the only secret, whatever the token slot", totpOnly,
         {{[] { return static_cast<uint8_t>(storeSecret(LoginTotpSecret)); }, 0, 0},
          {[] { return vexa_login_token(0, "totp", 7); }, 1, 0}}},
        {"a token slot naming no secret sends no code and costs no attempt", totpOnly,
         {{[] { return static_cast<uint8_t>(storeSecret(OtherTotpSecret)); }, 0, 0},
          {[] { return static_cast<uint8_t>(storeSecret(LoginTotpSecret)); }, 1, 0},
          {[] { return vexa_login_token(0, "totp", 5); }, 0, 0},
          {[] { return vexa_login_token(0, "totp", -1); }, 0, 0},
          {[] { return vexa_login_token(0, "totp", 0); }, 0, 1},
          {[] { return vexa_login_token(0, "totp", 1); }, 1, 0}}},
        {"the password of vexa_login still answers vexa_login_token", passwordAndTotp,
         {{[] { return static_cast<uint8_t>(storeSecret(LoginTotpSecret)); }, 0, 0},
          {[] { return vexa_login(0, "op", OperatorPassword); }, 0, 0},
          {[] { return vexa_login_token(0, "op", 0); }, 1, 0}}},
        {"system account with certificate, issuer and raw key", tokenAccount, {{right, 1, 0}}},
        {"system account with a corrupted key", tokenAccount,
         {{[corruptedKey] { return loginSystem(2, loginCertificates().issuerPem, corruptedKey); }, 0, 1}}},
        {"a wrong chain, then the right set on the same slot", tokenAccount,
         {{[] { return loginSystem(2, CapiRig::pki().sm.pem(), loginCertificates().key); }, 0, 1},
          {right, 1, 0}}},
        {"system account with certificate and TOTP code", tokenAccountWithTotp,
         {{[] { return static_cast<uint8_t>(storeSecret(LoginTotpSecret)); }, 0, 0},
          {[] {
               // Account 3 needs the certificate and a TOTP code, so both factors go in one call;
               // the trailing 0 picks the only stored secret.
               const LoginCertificates& c = loginCertificates();
               return vexa_login_system_token(0, 3, c.userPem.data(), static_cast<uint16_t>(c.userPem.size()),
                                              c.issuerPem.data(), static_cast<uint16_t>(c.issuerPem.size()),
                                              c.key.data(), static_cast<uint16_t>(c.key.size()), 0);
           },
           1, 0}}},
    };
}

} // namespace

TEST(CapiLogin, LoginsAsOneTable)
{
    for (const LoginRow& row : loginRows()) {
        SCOPED_TRACE(row.name);
        // A fresh rig for each row, so soft-token slots and failed-attempt counts from one row
        // cannot reach the next.
        Rig rig;
        const auto plugged = rig.plugAndConnect();
        ASSERT_TRUE(plugged.monitor);
        row.accounts(*plugged.monitor->loginServer);
        int step = 0;
        for (const LoginStep& s : row.steps) {
            SCOPED_TRACE(step++);
            EXPECT_EQ(s.call(), s.result);
            // Checked after every step, including the steps that only store a secret, which proves
            // that storing never touches the device's count.
            EXPECT_EQ(plugged.monitor->loginServer->failedAttempts(), s.failedAttempts);
        }
    }
}

// Slots are numbered in the order secrets are stored. An empty secret, with either an empty vector
// or null and a length of 0, still takes a slot (2 and 3). Null with a nonzero length returns -1
// and takes none.
TEST(CapiLogin, StoreTokenSecretNumbersTheSoftTokenSlots)
{
    Rig rig;
    const std::vector<uint8_t> empty;
    EXPECT_EQ(storeSecret(LoginTotpSecret), 0);
    EXPECT_EQ(storeSecret(OtherTotpSecret), 1);
    EXPECT_EQ(vexa_storeTokenSecret(empty.data(), 0), 2);
    EXPECT_EQ(vexa_storeTokenSecret(nullptr, 0), 3);
    EXPECT_EQ(vexa_storeTokenSecret(nullptr, 4), -1);
    // Longer than any vector may be: the library's exception stays inside, nothing is stored.
    const size_t tooLong = static_cast<size_t>(std::numeric_limits<std::ptrdiff_t>::max()) + 1;
    // A rejected store must not use up a number: the next store gets 4 and the count is 5, not 6.
    EXPECT_EQ(vexa_storeTokenSecret(LoginTotpSecret.data(), tooLong), -1);
    EXPECT_EQ(storeSecret(LoginTotpSecret), 4);
    EXPECT_EQ(Vexa::Capi::SessionState::process().softToken()->slotCount(), 5);
}

TEST(CapiLogin, ALoginOnABadSlotInstallsNothing)
{
    Rig rig;
    ASSERT_TRUE(rig.plugAndConnect().monitor);
    // Slot 25 and slot 1 have no connected session here, so neither call is attempted.
    EXPECT_EQ(vexa_login(25, "tech", Rig::TechPassword), VEXA_LOGIN_NOT_ATTEMPTED);
    EXPECT_EQ(vexa_login(1, "tech", Rig::TechPassword), VEXA_LOGIN_NOT_ATTEMPTED);
    // The authenticator of the connected session on slot 0 must still hold no account and no
    // password after both failed calls.
    Vexa::Authenticator installed = *Vexa::Capi::SessionState::process().session(0)->client().authentication();
    EXPECT_FALSE(installed.requestAccount().has_value());
    EXPECT_FALSE(installed.requestPassword().has_value());
}

TEST(CapiLogin, SecretsAreWipedWhenTheSessionLeavesItsSlot)
{
    // Disconnect, a connect that replaces the session, and the release at unload.
    const std::vector<std::function<void()>> leave{
        [] { vexa_disconnect(0); },
        [] { ASSERT_EQ(vexa_connect(0, 0), 1); },
        [] { Vexa::Capi::SessionState::process().releaseAll(); },
    };
    // Each way of leaving gets its own rig and its own fresh login, so one wipe cannot hide
    // another.
    for (size_t way = 0; way < leave.size(); ++way) {
        SCOPED_TRACE(way);
        Rig rig;
        const auto plugged = rig.plugAndConnect();
        ASSERT_TRUE(plugged.monitor);
        plugged.monitor->loginServer->addAccount(
            Sim::Account::system(2, Sim::RoleBits::Manufacturer).withTokenCertificate(loginCertificates().user.der()));
        ASSERT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
        ASSERT_EQ(loginSystem(2, loginCertificates().issuerPem, loginCertificates().key), VEXA_LOGIN_SUCCEEDED);
        // A copy of the installed answers, as the secure session keeps one.
        const Vexa::Authenticator kept = *Vexa::Capi::SessionState::process().session(0)->client().authentication();
        // A 32-byte challenge whose first three bytes are set and the rest zero; any value works
        // as long as the certificate answer exists before leaving.
        const std::array<uint8_t, 32> challenge{1, 2, 3};
        ASSERT_EQ(kept.requestPassword(), std::optional<std::string>(Rig::TechPassword));
        // Before leaving, both answers must be present, so the checks after leaving show a wipe
        // and not a secret that was never installed.
        ASSERT_TRUE(kept.requestCertificateResponse(challenge).has_value());

        leave[way]();
        EXPECT_FALSE(kept.requestPassword().has_value());
        EXPECT_FALSE(kept.requestCertificateResponse(challenge).has_value());
    }
}

// Each kind of secret that goes through the flat interface is used once, and all three outputs are
// searched: stdout, stderr and the captured log.
TEST(CapiLogin, NoSecretReachesAnyLogLine)
{
    Rig rig;
    const auto plugged = rig.plugAndConnect();
    ASSERT_TRUE(plugged.monitor);
    plugged.monitor->loginServer->addAccount(
        Sim::Account::system(2, Sim::RoleBits::Manufacturer).withTokenCertificate(loginCertificates().user.der()));
    LogCapture log;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(vexa_login(0, "tech", "secret-but-wrong"), VEXA_LOGIN_FAILED);
    EXPECT_EQ(vexa_login(0, "tech", Rig::TechPassword), VEXA_LOGIN_SUCCEEDED);
    EXPECT_EQ(loginSystem(2, loginCertificates().issuerPem, loginCertificates().key), VEXA_LOGIN_SUCCEEDED);
    // 4711471 has seven digits, so it passes the six-to-eight-digit check and is actually tried,
    // which gives it a chance to appear in logging.
    EXPECT_EQ(vexa_login_system_certs_from_token(0, 2, 4711471), VEXA_LOGIN_FAILED);
    const std::string written = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr() +
                                log.text().toStdString();
    // If nothing had been written at all, the searches below would pass without proving anything.
    ASSERT_FALSE(written.empty());
    // The key is searched in both hex cases, because hex_encode gives upper case by default and
    // lower case with false.
    for (const std::string& secret :
         {std::string("secret-but-wrong"), std::string(Rig::TechPassword), std::string("4711471"),
          Botan::hex_encode(loginCertificates().key), Botan::hex_encode(loginCertificates().key, false)}) {
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    }
}

TEST(CapiLogin, APinThatIsNotSixToEightDigitsNeverReachesTheToken)
{
    Rig rig;
    const auto plugged = rig.plugAndConnect();
    ASSERT_TRUE(plugged.monitor);
    // Too short (0, 12345, 99999), negative, nine digits (100000000) and both int32 extremes; each
    // must be rejected before any bus traffic.
    for (const int32_t pin : {0, 12345, 99999, -123456, 100000000, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(pin);
        const uint64_t calls = Rig::busCalls();
        EXPECT_EQ(vexa_login_system_certs_from_token(0, 2, pin), VEXA_LOGIN_NOT_ATTEMPTED);
        // An unchanged bus-call counter shows the PIN was rejected locally, not sent and refused
        // by the device.
        EXPECT_EQ(Rig::busCalls(), calls);
        Vexa::Authenticator installed = *Vexa::Capi::SessionState::process().session(0)->client().authentication();
        EXPECT_FALSE(installed.requestAccount().has_value());
    }
    // A PIN of the right form is tried; without a YubiKey here nothing answers the factor.
    EXPECT_EQ(vexa_login_system_certs_from_token(0, 2, 123456), VEXA_LOGIN_FAILED);
    // A token factor that fails here does not count as a failed attempt on the device.
    EXPECT_EQ(plugged.monitor->loginServer->failedAttempts(), 0u);
    // 99999999 is the largest eight-digit PIN, so the upper bound is included and the call is
    // tried.
    EXPECT_EQ(vexa_login_system_certs_from_token(0, 2, 99999999), VEXA_LOGIN_FAILED);
}

TEST(CapiCertificates, TheLoadersReadTheFoldersAndShipNoKey)
{
    Rig rig;
    ASSERT_TRUE(rig.plugAndConnect().monitor);
    CertificateStore& store = Vexa::Capi::SessionState::process().session(0)->client().certStore();
    // A recognisable 32-byte host key is set first, so any replacement by a loader would show up
    // as a change.
    const std::vector<uint8_t> hostKey(32, 0x5a);
    store.setKey(CertificateStore::Key::EecKivoPd, hostKey);

    // A folder with the certificates but without a key file: the certificates load, and no
    // key of the library's own replaces the host's.
    const std::filesystem::path certificatesOnly = rig.folder() + "/certificates-only";
    CapiRig::pki().writeCertificateFolder(certificatesOnly);
    // Without this key file the folder has only certificates; loading must succeed but must not
    // replace the host's key.
    std::filesystem::remove(certificatesOnly / "eec.kivo-pd.orvan.iacs.key");
    EXPECT_EQ(vexa_loadCertficatesFromPath(0, certificatesOnly.c_str()), 1);
    EXPECT_EQ(std::vector<uint8_t>(store.getKey(CertificateStore::Key::EecKivoPd).begin(),
                                   store.getKey(CertificateStore::Key::EecKivoPd).end()),
              hostKey);
    // The same folder gives 0 from the key loader because there is no key file to read.
    EXPECT_EQ(vexa_loadPrivateKeyFromPath(0, certificatesOnly.c_str()), 0);

    const std::string empty = rig.folder() + "/empty";
    std::filesystem::create_directories(empty);
    // An empty folder, a null path and slots without a session (1, 20) all return 0.
    EXPECT_EQ(vexa_loadCertficatesFromPath(0, empty.c_str()), 0);
    EXPECT_EQ(vexa_loadCertficatesFromPath(0, nullptr), 0);
    EXPECT_EQ(vexa_loadPrivateKeyFromPath(0, nullptr), 0);
    EXPECT_EQ(vexa_loadCertficatesFromPath(1, rig.toolFolder().c_str()), 0);
    EXPECT_EQ(vexa_loadPrivateKeyFromPath(20, rig.toolFolder().c_str()), 0);

    // This build carries no certificate set, so the library carries no key.
    constexpr bool builtIn = KIVO_CERTIFICATE_SETS_BUILT_IN;
    // A built-in key file exists exactly when the build carries certificate sets.
    EXPECT_EQ(Vexa::Capi::builtInKeyFile().has_value(), builtIn);
    if (!builtIn) {
        // Besides the loader, the resource path itself must be absent from a build without
        // certificate sets.
        EXPECT_FALSE(QFile::exists(QStringLiteral(":/certs/ProductionPKI/eec.kivo-pd.orvan.iacs.key")));
    }
}

// A file that is missing or has zero bytes returns false and keeps the earlier key. A file with
// bytes returns true and installs exactly those bytes.
TEST(CapiCertificates, AKeyFileIsInstalledOnlyWhenItHasBytes)
{
    Rig rig;
    CertificateStore store;
    const std::vector<uint8_t> earlier(32, 0x11);
    store.setKey(CertificateStore::Key::EecKivoPd, earlier);
    const auto keyOf = [&store] {
        const auto key = store.getKey(CertificateStore::Key::EecKivoPd);
        return std::vector<uint8_t>(key.begin(), key.end());
    };
    const QString missing = QString::fromStdString(rig.folder() + "/missing.key");
    EXPECT_FALSE(Vexa::Capi::installKeyFile(store, missing));
    const std::string emptyFile = rig.folder() + "/empty.key";
    // Creates a zero-byte file, so the empty case is tested separately from the missing one.
    std::ofstream(emptyFile).close();
    EXPECT_FALSE(Vexa::Capi::installKeyFile(store, QString::fromStdString(emptyFile)));
    EXPECT_EQ(keyOf(), earlier);

    const std::string keyFile = rig.folder() + "/good.key";
    // Real key bytes from the run's PKI are written in binary mode, so they reach the file
    // unchanged.
    const std::vector<uint8_t> bytes = CapiRig::pki().eecKivoPd.rawPrivateKey();
    std::ofstream(keyFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(Vexa::Capi::installKeyFile(store, QString::fromStdString(keyFile)));
    EXPECT_EQ(keyOf(), bytes);
}
