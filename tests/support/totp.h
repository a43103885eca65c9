#pragma once

// TOTP codes as RFC 6238 defines them over RFC 4226: HMAC-SHA1 of the time step, dynamic
// truncation, the last `digits` decimal digits. The device simulator checks codes with it and
// the tests' TOTP callbacks answer with it; the published RFC 6238 vectors pin it down, so a
// misreading cannot cancel out between the two.

#include <cstdint>
#include <vector>

namespace TestSupport {

// The flame monitors' TOTP: a 10-second period and 6 digits over the device's time value.
constexpr uint64_t TotpPeriodSeconds = 10;
constexpr unsigned TotpDigits = 6;

// The code of `secret` at `time` (seconds since 1970). digits from 1 to 9; period above 0.
uint32_t totpCode(const std::vector<uint8_t>& secret, uint64_t time, uint64_t period = TotpPeriodSeconds,
                  unsigned digits = TotpDigits);

} // namespace TestSupport
