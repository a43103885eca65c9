#pragma once

// The bulk protection of one secure session: AES-CBC with ANSI X9.23 padding in each
// direction and HMAC-SHA1 in each direction. Selecting a cipher makes four new, unkeyed
// primitives; setKeys keys all four at once or, when it throws, none of them.

#include "security/crypto_bytes.h"
#include "security/session_key_schedule.h"

#include <botan/cipher_mode.h>
#include <botan/mac.h>

#include <memory>
#include <string>

namespace Vexa {

class SessionCipherSuite {
public:
    enum class Cipher { Aes128, Aes256 };

    static constexpr std::size_t IvLength = 16;
    static constexpr std::size_t MacLength = 20;
    static constexpr std::size_t MacKeyLength = 20;
    static constexpr const char* MacName = "HMAC(SHA-1)";

    SessionCipherSuite();

    void select(Cipher cipher);
    const std::string& cipherName() const { return mCipherName; }
    std::size_t cipherKeyLength() const { return mCipherKeyLength; }
    bool isKeyed() const { return mKeyed; }

    void setKeys(const SessionKeys& keys);

    // Each call is one whole CBC message started with its own IV. Before setKeys they throw
    // Botan::Key_Not_Set.
    SecureBytes encrypt(ByteSpan iv, ByteSpan plaintext);
    SecureBytes decrypt(ByteSpan iv, ByteSpan ciphertext);
    SecureBytes calculateMac(ByteSpan data);
    // Constant-time comparison; a MAC of any length but 20 bytes is false.
    bool validateMac(ByteSpan data, ByteSpan mac);

private:
    void requireKeys() const;
    static SecureBytes runCipher(Botan::Cipher_Mode& mode, ByteSpan iv, ByteSpan input);

    std::string mCipherName;
    std::size_t mCipherKeyLength = 0;
    std::unique_ptr<Botan::Cipher_Mode> mReceiveCipher;
    std::unique_ptr<Botan::Cipher_Mode> mSendCipher;
    std::unique_ptr<Botan::MessageAuthenticationCode> mReceiveMac;
    std::unique_ptr<Botan::MessageAuthenticationCode> mSendMac;
    bool mKeyed = false;
};

} // namespace Vexa
