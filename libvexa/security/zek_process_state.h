#pragma once

// The process-wide objects behind the zek_* C functions, each made on its first use (never
// during static initialisation) and kept until the process ends.

#include "security/crypto.h"
#include "security/token.h"

namespace Vexa::ZekProcessState {

struct Session {
    Crypto crypto;
    // False until a device certificate has been accepted, and again after one is refused:
    // a refused certificate must not leave the previous device's key to verify against.
    bool hasServerCertificate = false;
};

Session& session();

// The first call also appends one TokenYubiKey to Token::sBackends, so that zek_findToken
// can find a YubiKey.
Token& token();

} // namespace Vexa::ZekProcessState
