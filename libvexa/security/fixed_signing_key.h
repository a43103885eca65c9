#pragma once

// The process-wide brainpool256r1 key behind Crypto::sign(message, r, s). Its 32-byte
// big-endian scalar is a setting, never part of the library: the environment variable
// VEXA_FIXED_SIGNING_KEY_FILE names a file that holds exactly those 32 raw bytes (the format
// of the certificate folder's key file). Without the setting the process draws a random
// key at first use and keeps it until it ends, so signatures made within one process verify
// against one public key. A setting that names a missing or malformed file is an error,
// reported on every use; it never falls back to a random key.

#include <botan/ecdsa.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace Vexa::FixedSigningKey {

inline constexpr const char* SettingName = "VEXA_FIXED_SIGNING_KEY_FILE";
inline constexpr std::size_t ScalarLength = 32;

// The process key: loaded once from the setting, on the first call that succeeds. Throws
// std::runtime_error naming the setting and the file when the configured file cannot be
// used.
std::shared_ptr<const Botan::ECDSA_PrivateKey> process();

// The key that a setting value selects: the file's scalar, or a random key for no file.
std::shared_ptr<const Botan::ECDSA_PrivateKey> load(const std::optional<std::filesystem::path>& keyFile);

} // namespace Vexa::FixedSigningKey
