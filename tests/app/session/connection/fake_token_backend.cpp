/*
 * Implements the software token's slot, PIN, TOTP and signing calls over its public test fields.
 * It also puts one backend in the token backend list as its only entry while an InstalledToken
 * lives. TOTP codes and signatures are refused while a needed PIN has not been accepted.
 */
#include "fake_token_backend.h"

#include "security/token.h"

#include <botan/auto_rng.h>
#include <botan/pubkey.h>

namespace ConnectionTest {

std::string FakeTokenBackend::slotName(int slot)
{
    return slot >= 0 && slot < slotCount() ? slotNames[static_cast<size_t>(slot)] : std::string();
}

void FakeTokenBackend::selectSlot(int slot) { selectedSlot = slot >= 0 && slot < slotCount() ? slot : -1; }

bool FakeTokenBackend::needsLogin(Vexa::TokenUseCase) { return pinNeeded && !m_unlocked; }

bool FakeTokenBackend::login(std::string_view typed)
{
    // Every typed PIN is recorded, even once tries are used up, when it is refused without
    // comparing.
    pinsTried.emplace_back(typed);
    if (tries <= 0)
        return false;
    if (typed == pin) {
        m_unlocked = true;
        // A correct PIN resets the count to 3.
        tries = 3;
        return true;
    }
    --tries;
    return false;
}

uint32_t FakeTokenBackend::getTotpCode(uint64_t time)
{
    if (selectedSlot < 0 || needsLogin(Vexa::TokenUseCase::Totp))
        return 0;
    return Vexa::Token::calculateTotpCode(time, secret);
}

bool FakeTokenBackend::sign(Vexa::ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    if (!signingKey || needsLogin(Vexa::TokenUseCase::Sign))
        return false;
    ++signatures;
    Botan::AutoSeeded_RNG rng;
    Botan::PK_Signer signer(*signingKey, rng, "EMSA1(SHA-256)", Botan::IEEE_1363);
    const std::vector<uint8_t> signature = signer.sign_message(data.data(), data.size(), rng);
    // The IEEE 1363 signature is r then s, each half its length. With shortR set, a 64-byte
    // signature gives a 31-byte r and a 32-byte s.
    const size_t half = signature.size() / 2;
    r.assign(signature.begin() + (shortR ? 1 : 0), signature.begin() + static_cast<std::ptrdiff_t>(half));
    s.assign(signature.begin() + static_cast<std::ptrdiff_t>(half), signature.end());
    return true;
}

InstalledToken::InstalledToken()
{
    // Clearing first leaves this backend as the only entry.
    Vexa::Token::clearBackendList();
    Vexa::Token::sBackends.push_back(backend);
}

InstalledToken::~InstalledToken() { Vexa::Token::clearBackendList(); }

} // namespace ConnectionTest
