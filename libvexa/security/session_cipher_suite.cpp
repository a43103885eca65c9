/*
 * Holds one session's AES-CBC ciphers and HMAC-SHA1 MACs, with send objects for outgoing data and
 * receive objects for incoming data. setKeys must follow select before encrypt, decrypt or either
 * MAC call, because each of those goes through requireKeys first. Every cipher call restarts its
 * mode with the IV it is given.
 */
#include "security/session_cipher_suite.h"

#include <botan/exceptn.h>
#include <botan/mem_ops.h>

namespace Vexa {

SessionCipherSuite::SessionCipherSuite()
{
    // The default is AES-128 with a 16-byte key. Calling select again switches to AES-256 and also
    // drops any keys already set.
    select(Cipher::Aes128);
}

void SessionCipherSuite::select(Cipher cipher)
{
    mCipherName = cipher == Cipher::Aes256 ? "AES-256/CBC/X9.23" : "AES-128/CBC/X9.23";
    // The key length in bytes is 32 for AES-256 and 16 for AES-128, and cipherKeyLength reports
    // it.
    mCipherKeyLength = cipher == Cipher::Aes256 ? 32 : 16;
    mReceiveCipher = Botan::Cipher_Mode::create_or_throw(mCipherName, Botan::DECRYPTION);
    mSendCipher = Botan::Cipher_Mode::create_or_throw(mCipherName, Botan::ENCRYPTION);
    mReceiveMac = Botan::MessageAuthenticationCode::create_or_throw(MacName);
    mSendMac = Botan::MessageAuthenticationCode::create_or_throw(MacName);
    // The new objects carry no key even if keys were set before, so the flag has to drop along
    // with them.
    mKeyed = false;
}

void SessionCipherSuite::setKeys(const SessionKeys& keys)
{
    // Key fresh objects first, so that a rejected key leaves the current ones untouched.
    auto receiveCipher = Botan::Cipher_Mode::create_or_throw(mCipherName, Botan::DECRYPTION);
    auto sendCipher = Botan::Cipher_Mode::create_or_throw(mCipherName, Botan::ENCRYPTION);
    auto receiveMac = Botan::MessageAuthenticationCode::create_or_throw(MacName);
    auto sendMac = Botan::MessageAuthenticationCode::create_or_throw(MacName);
    receiveCipher->set_key(keys.receiveCipher);
    sendCipher->set_key(keys.sendCipher);
    receiveMac->set_key(keys.receiveMac);
    sendMac->set_key(keys.sendMac);

    // The members are replaced only after all four set_key calls have succeeded, and moving a
    // unique_ptr cannot throw.
    mReceiveCipher = std::move(receiveCipher);
    mSendCipher = std::move(sendCipher);
    mReceiveMac = std::move(receiveMac);
    mSendMac = std::move(sendMac);
    mKeyed = true;
}

SecureBytes SessionCipherSuite::encrypt(ByteSpan iv, ByteSpan plaintext)
{
    requireKeys();
    return runCipher(*mSendCipher, iv, plaintext);
}

SecureBytes SessionCipherSuite::decrypt(ByteSpan iv, ByteSpan ciphertext)
{
    requireKeys();
    return runCipher(*mReceiveCipher, iv, ciphertext);
}

SecureBytes SessionCipherSuite::calculateMac(ByteSpan data)
{
    requireKeys();
    mSendMac->update(data.data(), data.size());
    // final also resets the MAC for the next message under the same key, so each call
    // authenticates its data alone.
    return mSendMac->final();
}

bool SessionCipherSuite::validateMac(ByteSpan data, ByteSpan mac)
{
    requireKeys();
    mReceiveMac->update(data.data(), data.size());
    const SecureBytes expected = mReceiveMac->final();
    // This check comes first because constant_time_compare reads expected.size() bytes from both
    // buffers. Only a MAC of the expected length reaches the comparison.
    if (mac.size() != expected.size())
        return false;
    return Botan::constant_time_compare(expected.data(), mac.data(), expected.size());
}

void SessionCipherSuite::requireKeys() const
{
    if (!mKeyed)
        throw Botan::Key_Not_Set(mCipherName + " and " + MacName + " session keys");
}

SecureBytes SessionCipherSuite::runCipher(Botan::Cipher_Mode& mode, ByteSpan iv, ByteSpan input)
{
    // start resets the mode with this IV, so a message never chains from the last block of the
    // message before it.
    mode.start(iv.data(), iv.size());
    SecureBytes buffer(input.begin(), input.end());
    mode.finish(buffer);
    return buffer;
}

} // namespace Vexa
