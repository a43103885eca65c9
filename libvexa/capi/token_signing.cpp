/*
 * Signs a message with a YubiKey's RSA-2048 key for the flat interface and returns one of the
 * VEXA_SIGN_ codes. The PIN is checked and turned into text first; then the token is made,
 * initialised and unlocked with that text. The signature reaches the caller's buffer only on
 * success. The static_asserts tie three of the codes to SignatureResult values, so a failed result
 * is returned as its numeric value.
 */
#include "capi/token_signing.h"

#include "capi/login_answers.h"
#include "capi/vexa.h"

#include <botan/mem_ops.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Vexa::Capi {

static_assert(VEXA_SIGN_PIN_REFUSED == static_cast<int>(SignatureResult::NotAuthenticated));
static_assert(VEXA_SIGN_FAILED == static_cast<int>(SignatureResult::Failed));
static_assert(VEXA_SIGN_NO_ROOM == static_cast<int>(SignatureResult::BadData));

YubiKeyMaker pcscYubiKey()
{
    // Each call makes a new TokenYubiKey.
    return [] { return std::make_unique<TokenYubiKey>(); };
}

uint8_t signWithYubiKey(const YubiKeyMaker& makeToken, const uint8_t* data, uint16_t len, uint32_t pin, uint8_t* dst,
                        uint16_t* inOutLen)
{
    // Data that is null with a nonzero length, or a null dst or inOutLen, is refused before a
    // token is touched.
    if ((data == nullptr && len != 0) || dst == nullptr || inOutLen == nullptr)
        return VEXA_SIGN_NO_ROOM;
    // Each wrong PIN costs one of the token's few tries: a number that cannot be a PIN never
    // reaches it.
    auto pinDigits = pin <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                         ? pinText(static_cast<int32_t>(pin))
                         : std::nullopt;
    // For example, pin 3000000000 exceeds the int32_t maximum and is refused without a wrapping
    // cast, and 12345 is refused for having 5 digits.
    if (!pinDigits)
        return VEXA_SIGN_PIN_REFUSED;

    const std::unique_ptr<TokenYubiKey> token = makeToken();
    if (!token || !token->init()) {
        // The PIN text is scrubbed on each path after it was made, including this early return.
        Botan::secure_scrub_memory(pinDigits->data(), pinDigits->size());
        return VEXA_SIGN_NO_TOKEN;
    }
    const bool unlocked = token->login(*pinDigits);
    Botan::secure_scrub_memory(pinDigits->data(), pinDigits->size());
    if (!unlocked)
        return VEXA_SIGN_PIN_REFUSED;

    // The buffer is sized to the caller's room, *inOutLen, and signRSA2048 may change its size.
    std::vector<uint8_t> signature(*inOutLen, 0);
    const ByteSpan message = len == 0 ? ByteSpan() : ByteSpan(data, len);
    const SignatureResult result = token->signRSA2048(message, signature);
    // A result other than Signed is returned as its numeric value, and *inOutLen is left
    // unchanged.
    if (result != SignatureResult::Signed)
        return static_cast<uint8_t>(result);
    // A token that answers more than the room it was given is malformed.
    if (signature.size() > *inOutLen)
        return VEXA_SIGN_NO_ROOM;
    if (!signature.empty())
        std::memcpy(dst, signature.data(), signature.size());
    *inOutLen = static_cast<uint16_t>(signature.size());
    return VEXA_SIGN_DONE;
}

} // namespace Vexa::Capi
