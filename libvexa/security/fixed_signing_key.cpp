/*
 * Supplies the process-wide brainpool256r1 ECDSA signing key. It comes from a file of exactly 32
 * raw big-endian bytes named by an environment variable, or it is a random key when the variable
 * is unset or empty. process caches the first key that loads, under a mutex; a failed load throws
 * and leaves the cache empty, so every later call tries again.
 */
#include "security/fixed_signing_key.h"

#include "security/crypto_bytes.h"
#include "security/ec_key_agreement.h"

#include <botan/system_rng.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace Vexa::FixedSigningKey {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason)
{
    throw std::runtime_error(std::string("FixedSigningKey: the key file ") + file.string() + " named by " +
                             SettingName + " " + reason);
}

Botan::BigInt readScalar(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail(file, "cannot be opened");
    // The whole file is read in binary; 31 or 33 bytes both fail the length check below.
    SecureBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        fail(file, "cannot be read");
    if (bytes.size() != ScalarLength)
        fail(file, "holds " + std::to_string(bytes.size()) + " bytes instead of a 32-byte scalar");
    Botan::BigInt scalar(bytes.data(), bytes.size());
    // Zero would make Botan draw a random key instead, and the scalar must stay below the group
    // order n.
    if (scalar.is_zero() || scalar >= EcKeyAgreement::curve().get_order())
        fail(file, "holds a scalar outside 1 .. n-1 of brainpool256r1");
    return scalar;
}

} // namespace

std::shared_ptr<const Botan::ECDSA_PrivateKey> load(const std::optional<std::filesystem::path>& keyFile)
{
    Botan::System_RNG rng;
    // A zero scalar makes Botan draw a random key.
    const Botan::BigInt scalar = keyFile ? readScalar(*keyFile) : Botan::BigInt(0);
    return std::make_shared<const Botan::ECDSA_PrivateKey>(rng, EcKeyAgreement::curve(), scalar);
}

std::shared_ptr<const Botan::ECDSA_PrivateKey> process()
{
    static std::mutex mutex;
    static std::shared_ptr<const Botan::ECDSA_PrivateKey> key;
    const std::lock_guard lock(mutex);
    // Only a successful load fills key, so a misconfigured file is reported again on each call.
    if (!key) {
        const char* setting = std::getenv(SettingName);
        std::optional<std::filesystem::path> file;
        if (setting != nullptr && *setting != '\0')
            file = std::filesystem::path(setting);
        key = load(file);
    }
    return key;
}

} // namespace Vexa::FixedSigningKey
