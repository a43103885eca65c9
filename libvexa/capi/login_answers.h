#pragma once

// The answers that the flat interface's login functions install on a session's
// authenticator. Each works on copies taken when the login function was called, never on
// host memory, and answers none (the factor goes unanswered) rather than a factor the device
// would refuse at the cost of a login attempt: no TOTP code when the token slot names no
// secret, no certificate chain without a hardware token. None of them writes a secret to
// the log, and none lets an exception out.

#include "capi/secret_copy.h"

#include "link/authenticator.h"
#include "objects/tavo_client.h"
#include "security/soft_token_backend.h"
#include "security/token_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vexa::Capi {

// The soft token as it is when the device asks.
using SoftTokenSource = std::function<std::shared_ptr<SoftTokenBackend>()>;
// A new hardware-token backend for each question: a YubiKey over PC/SC, unless a test says
// otherwise.
using HardwareTokenSource = std::function<std::shared_ptr<TokenBackend>()>;
HardwareTokenSource yubiKey();

// The PIN as the token takes it: the number's decimal text when it has 6 to 8 digits, else
// nothing (a PIN with leading zeros cannot come as a number).
std::optional<std::string> pinText(int32_t pin);

namespace LoginAnswers {

Authenticator::AccountCallback userName(std::string name);
// `account` reaches the device unchanged as an account type.
Authenticator::AccountCallback systemAccount(int32_t account);
Authenticator::PasswordCallback password(std::shared_ptr<const SecretCopy> password);

// The TOTP code of the soft token's secret in tokenSlot, or of its only secret when it holds
// exactly one; none when tokenSlot names no stored secret.
Authenticator::TotpCallback softTokenCode(SoftTokenSource softToken, int32_t tokenSlot);

// Always the chain {certificate, issuer} as given.
Authenticator::CertificateCallback chain(std::string certificate, std::string issuer);
// ECDSA over the challenge with the raw private scalar; none when signing fails or a half
// is not 32 bytes long.
Authenticator::CertificateResponseCallback signedWithKey(std::shared_ptr<const SecretCopy> key);

// The hardware token's user certificate and its issuer from the session's certificate store
// as it is when the device asks; none without a token or a certificate on it.
Authenticator::CertificateCallback hardwareTokenChain(HardwareTokenSource token, std::weak_ptr<TavoClient> session);
// Signed by the hardware token, unlocked with the PIN text when signing needs it; none
// without a token, with a wrong PIN or a malformed signature.
Authenticator::CertificateResponseCallback signedByHardwareToken(HardwareTokenSource token,
                                                                 std::shared_ptr<const SecretCopy> pin);

} // namespace LoginAnswers

} // namespace Vexa::Capi
