// The setting of the process-wide signing key, read from the environment at first use. Kept
// in an executable of its own: the process key is fixed once loaded.

#include "security/crypto.h"
#include "security/fixed_signing_key.h"
#include "support/test_pki.h"

#include <botan/pubkey.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace {

// Writes the bytes to a file called `name` in the temporary directory and returns its path. The
// stream is a temporary, so the file is closed before the caller uses the path.
std::filesystem::path writeKey(const QTemporaryDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Joins r and s into one IEEE 1363 signature, the two halves back to back, and checks it with
// EMSA1 over SHA-256. r is taken by value so that it can be extended in place.
bool verifies(const Botan::Public_Key& key, const std::vector<uint8_t>& message, std::vector<uint8_t> r,
              const std::vector<uint8_t>& s)
{
    r.insert(r.end(), s.begin(), s.end());
    Botan::PK_Verifier verifier(key, "EMSA1(SHA-256)", Botan::IEEE_1363);
    return verifier.verify_message(message, r);
}

} // namespace

TEST(FixedSigningKeySetting, ConfiguredFileIsUsedAndABadOneIsNeverReplacedByARandomKey)
{
    QTemporaryDir dir;
    const std::vector<uint8_t> message{'s', 'i', 'g', 'n'};
    std::vector<uint8_t> r, s;
    Vexa::Crypto crypto;

    const auto broken = writeKey(dir, "broken.key", std::vector<uint8_t>(16, 1));
    ASSERT_EQ(setenv(Vexa::FixedSigningKey::SettingName, broken.c_str(), 1), 0);
    // A 16-byte file is not a usable key: signing throws, and the second call throws again instead
    // of falling back to another key.
    EXPECT_THROW(crypto.sign(message, r, s), std::runtime_error);
    EXPECT_THROW(crypto.sign(message, r, s), std::runtime_error) << "the error repeats, it is not swallowed";

    const auto configured = TestPki::makeRoot("configured fixed key");
    ASSERT_EQ(setenv(Vexa::FixedSigningKey::SettingName, writeKey(dir, "good.key", configured.rawPrivateKey()).c_str(), 1), 0);
    ASSERT_TRUE(crypto.sign(message, r, s));
    EXPECT_TRUE(verifies(*configured.key, message, r, s));

    // Once loaded, the key stays for the life of the process.
    const auto other = TestPki::makeRoot("later setting");
    ASSERT_EQ(setenv(Vexa::FixedSigningKey::SettingName, writeKey(dir, "other.key", other.rawPrivateKey()).c_str(), 1), 0);
    Vexa::Crypto later;
    // A new Crypto created after the setting changed still signs with the key that was loaded
    // first, and the configured key verifies the signature.
    ASSERT_TRUE(later.sign(message, r, s));
    EXPECT_TRUE(verifies(*configured.key, message, r, s));
}
