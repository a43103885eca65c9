#pragma once

// Signing with the RSA key of a hardware token, as vexa_yubikey_sign_data does it: the
// buffers and the PIN are checked before the token is asked, the token is opened, unlocked
// and asked for the signature, which is copied out only when it fits.

#include "security/token_yubikey.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vexa::Capi {

// A new token for the call: a YubiKey over PC/SC, unless a test hands in another card.
using YubiKeyMaker = std::function<std::unique_ptr<TokenYubiKey>()>;
YubiKeyMaker pcscYubiKey();

// The codes of vexa_yubikey_sign_data.
uint8_t signWithYubiKey(const YubiKeyMaker& makeToken, const uint8_t* data, uint16_t len, uint32_t pin, uint8_t* dst,
                        uint16_t* inOutLen);

} // namespace Vexa::Capi
