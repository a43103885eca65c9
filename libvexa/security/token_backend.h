#pragma once

// The interface every kind of token implements: TOTP secrets in numbered slots and, on a
// hardware token, a user certificate whose private key signs the device's challenge. Slots
// are numbered from 0 in the order of slotName; no slot is selected (-1) until selectSlot
// picks a valid one. Every operation reports failure through its result and throws nothing
// of its own.

#include "security/crypto_bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa {

// The purpose for which needsLogin is asked.
enum class TokenUseCase : int32_t {
    Totp = 0, // computing a TOTP code
    Sign = 1  // signing with the token's private key (certificate factor)
};

// Outcome of an RSA signature on a hardware token. Values 1 and 4 are not produced.
enum class SignatureResult {
    Signed = 0,
    NotAuthenticated = 2, // the token refused because the PIN was not verified
    Failed = 3,           // any other failure
    BadData = 5           // the token or its library rejected the sizes or the exchange
};

class TokenBackend {
public:
    virtual ~TokenBackend() = default;

    // True when the token is usable; may be called again at any time.
    virtual bool init() = 0;
    virtual int slotCount() = 0;
    // Empty for a slot outside 0 to slotCount() - 1.
    virtual std::string slotName(int slot) = 0;
    // Selects a valid slot; any other value leaves no slot selected.
    virtual void selectSlot(int slot) = 0;
    virtual bool needsLogin(TokenUseCase useCase) = 0;
    virtual bool login(std::string_view pin) = 0;
    // PIN attempts left as the token last reported them.
    virtual int loginTries() = 0;
    // TOTP code of the selected slot for the device's 64-bit time value (seconds); 0 on any
    // failure, which a caller cannot tell from the code 000000.
    virtual uint32_t getTotpCode(uint64_t time) = 0;
    virtual bool storeSecret(std::string_view name, ByteSpan secret) = 0;
    // The user certificate as PEM text; empty when the token holds none.
    virtual std::string getCertificate() { return {}; }
    // ECDSA signature over the data with the user certificate's key; r and s 32 bytes each.
    virtual bool sign(ByteSpan /*data*/, std::vector<uint8_t>& /*r*/, std::vector<uint8_t>& /*s*/) { return false; }
};

} // namespace Vexa
