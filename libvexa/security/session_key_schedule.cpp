/*
 * Turns an ECDH shared secret into the four session keys in one of two ways. The first is HKDF,
 * with one label for each direction and purpose. The second is an older SHA-256 chain that gives
 * one cipher key and one MAC key, each used in both directions.
 */
#include "security/session_key_schedule.h"

#include "extern/secure_client/zek_hkdf_labels.h"
#include "security/hkdf.h"

#include <botan/hash.h>

namespace Vexa::SessionKeySchedule {

SessionKeys derive(ByteSpan sharedSecret, std::size_t keyLength)
{
    const SecureBytes prk = Hkdf::extract({}, sharedSecret);
    return SessionKeys{
        Hkdf::expand(prk, ZekHkdfLabels::DeviceToLibraryCipher, keyLength),
        Hkdf::expand(prk, ZekHkdfLabels::LibraryToDeviceCipher, keyLength),
        Hkdf::expand(prk, ZekHkdfLabels::DeviceToLibraryMac, keyLength),
        Hkdf::expand(prk, ZekHkdfLabels::LibraryToDeviceMac, keyLength),
    };
}

SessionKeys deriveOld(ByteSpan sharedSecret, std::size_t cipherKeyLength, std::size_t macKeyLength)
{
    const auto sha256 = Botan::HashFunction::create_or_throw("SHA-256");
    SecureBytes material = sha256->process(sharedSecret.data(), sharedSecret.size());
    // Each round hashes only the last digest. For example, a 32-byte cipher key plus a 20-byte MAC
    // key need 52 bytes: D gives 32, one round adds SHA-256(D) to reach 64, and the loop stops.
    while (material.size() < cipherKeyLength + macKeyLength) {
        const SecureBytes next = sha256->process(material.data() + material.size() - sha256->output_length(),
                                                 sha256->output_length());
        material.insert(material.end(), next.begin(), next.end());
    }
    // The cipher key is the first cipherKeyLength bytes and the MAC key is the macKeyLength bytes
    // after it. Any bytes past those are discarded.
    const auto macBegin = material.begin() + static_cast<std::ptrdiff_t>(cipherKeyLength);
    const SecureBytes cipherKey(material.begin(), macBegin);
    const SecureBytes macKey(macBegin, macBegin + static_cast<std::ptrdiff_t>(macKeyLength));
    // The same cipher key fills both the receive and send fields, and the MAC key is shared the
    // same way.
    return SessionKeys{cipherKey, cipherKey, macKey, macKey};
}

} // namespace Vexa::SessionKeySchedule
