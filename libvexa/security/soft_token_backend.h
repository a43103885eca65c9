#pragma once

// A token that keeps TOTP secrets in memory, one per slot, for hosts that pass the secret
// in. Codes follow RFC 6238 with HMAC-SHA1; the device's TOTP factor uses a period of 10
// seconds and 6 digits. There is no PIN and no certificate. The secrets are wiped when the
// backend goes, so that they do not linger in freed memory. They are plain vectors, not the
// cryptographic library's secure vectors: a backend may stay in a process-wide list until
// the process ends, after that library's secure allocator has been torn down.

#include "security/token_backend.h"

#include <vector>

namespace Vexa {

class SoftTokenBackend final : public TokenBackend {
public:
    static constexpr uint64_t Period = 10;
    static constexpr uint8_t Digits = 6;

    // No slots, none selected.
    SoftTokenBackend() = default;
    // One slot with an empty name holding a copy of the secret, selected.
    explicit SoftTokenBackend(ByteSpan secret);
    ~SoftTokenBackend() override;
    SoftTokenBackend(const SoftTokenBackend&) = delete;
    SoftTokenBackend& operator=(const SoftTokenBackend&) = delete;

    bool init() override { return true; }
    int slotCount() override;
    std::string slotName(int slot) override;
    void selectSlot(int slot) override;
    bool needsLogin(TokenUseCase) override { return false; }
    bool login(std::string_view) override { return true; }
    int loginTries() override { return 0; }
    // getTotpCode(time, Period, Digits).
    uint32_t getTotpCode(uint64_t time) override;
    // Appends a new last slot; the selection stays as it is.
    bool storeSecret(std::string_view name, ByteSpan secret) override;

    // RFC 6238 over the selected slot's secret: 0 when no slot is selected or the period is
    // 0; with 9 digits or more the truncated value is returned whole.
    uint32_t getTotpCode(uint64_t time, uint64_t period, uint8_t digits) const;

private:
    bool isValidSlot(int slot) const;

    std::vector<std::string> mSlotNames;
    std::vector<std::vector<uint8_t>> mSecrets;
    int mSelectedSlot = -1;
};

} // namespace Vexa
