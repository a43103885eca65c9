/*
 * Keeps the TOTP secrets and their slot names in two vectors indexed by slot, and computes codes
 * from the selected slot. Slot numbers are checked on each use, so an invalid slot or selection
 * gives an empty name or a zero code rather than an out-of-range access.
 */
#include "security/soft_token_backend.h"

#include "security/totp.h"

#include <botan/mem_ops.h>

#include <QDebug>

namespace Vexa {

SoftTokenBackend::SoftTokenBackend(ByteSpan secret)
{
    // Both vectors start empty, so this becomes slot 0. It is selected explicitly because
    // storeSecret leaves the selection alone.
    storeSecret({}, secret);
    mSelectedSlot = 0;
}

SoftTokenBackend::~SoftTokenBackend()
{
    for (auto& secret : mSecrets)
        Botan::secure_scrub_memory(secret.data(), secret.size());
}

bool SoftTokenBackend::isValidSlot(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < mSecrets.size();
}

int SoftTokenBackend::slotCount()
{
    return static_cast<int>(mSecrets.size());
}

std::string SoftTokenBackend::slotName(int slot)
{
    return isValidSlot(slot) ? mSlotNames[static_cast<std::size_t>(slot)] : std::string();
}

void SoftTokenBackend::selectSlot(int slot)
{
    // An out-of-range slot clears the selection to -1 instead of keeping the old one.
    mSelectedSlot = isValidSlot(slot) ? slot : -1;
}

uint32_t SoftTokenBackend::getTotpCode(uint64_t time)
{
    return getTotpCode(time, Period, Digits);
}

bool SoftTokenBackend::storeSecret(std::string_view name, ByteSpan secret)
{
    // Names and secrets grow together or not at all: a copy that fails (a length no memory
    // can hold) leaves the slots as they were, each name beside its secret.
    mSlotNames.reserve(mSlotNames.size() + 1);
    // Room is reserved in both vectors beforehand, so only constructing the name or the secret
    // copy itself can throw.
    mSecrets.reserve(mSecrets.size() + 1);
    mSecrets.emplace_back(secret.begin(), secret.end());
    try {
        mSlotNames.emplace_back(name);
    } catch (...) {
        // The just-copied secret is wiped before it is removed, just as the destructor would wipe
        // it.
        Botan::secure_scrub_memory(mSecrets.back().data(), mSecrets.back().size());
        mSecrets.pop_back();
        throw;
    }
    return true;
}

uint32_t SoftTokenBackend::getTotpCode(uint64_t time, uint64_t period, uint8_t digits) const
{
    if (!isValidSlot(mSelectedSlot))
        return 0;
    if (period == 0) {
        qDebug() << "SoftTokenBackend::getTotpCode(): the period must not be 0.";
        return 0;
    }
    // The counter is the number of whole periods since time 0. With period 10, time 59 gives
    // counter 5.
    const auto counter = Totp::counterBytes(time / period);
    const std::vector<uint8_t> hmac = Totp::hmacSha1(mSecrets[static_cast<std::size_t>(mSelectedSlot)], counter);
    const uint32_t value = Totp::dynamicTruncate(Totp::HmacSha1(hmac.data(), Totp::HmacSha1Length));
    // Stopping at 9 digits keeps the modulus at 10^8 or less, which fits in uint32_t. For example,
    // 6 digits gives a modulus of 1000000, so a value of 1234567890 becomes 567890.
    if (digits >= 9)
        return value;
    uint32_t modulus = 1;
    for (uint8_t i = 0; i < digits; ++i)
        modulus *= 10;
    return value % modulus;
}

} // namespace Vexa
