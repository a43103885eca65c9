#include "security/password_digest.h"

#include "security/crypto.h"

#include <algorithm>

namespace Vexa::PasswordDigest {

std::vector<uint8_t> of(std::string_view password)
{
    // The field holds the password: a wiping buffer, so that it does not linger in freed memory.
    SecureBytes field(FieldLength, 0);
    std::copy_n(password.begin(), std::min(password.size(), FieldLength), field.begin());
    return Crypto::Sha256(ByteSpan(field.data(), field.size()));
}

} // namespace Vexa::PasswordDigest
