#pragma once

// Commands of the YubiKey's OATH application (YKOATH) and the reading of its answers. Every
// command is a short ISO 7816-4 APDU: CLA 00, INS, P1, P2, Lc and TLV data with one-byte
// tags and lengths.

#include "security/crypto_bytes.h"
#include "security/totp.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa::YubiKeyOath {

inline constexpr std::array<uint8_t, 7> ApplicationId{0xA0, 0x00, 0x00, 0x05, 0x27, 0x21, 0x01};
inline constexpr uint16_t StatusOk = 0x9000;

namespace Ins {
inline constexpr uint8_t Put = 0x01;
inline constexpr uint8_t List = 0xA1;
inline constexpr uint8_t Calculate = 0xA2;
inline constexpr uint8_t Select = 0xA4;
} // namespace Ins

namespace Tag {
inline constexpr uint8_t Name = 0x71;
inline constexpr uint8_t NameListEntry = 0x72;
inline constexpr uint8_t Key = 0x73;
inline constexpr uint8_t Challenge = 0x74;
inline constexpr uint8_t FullResponse = 0x75;
} // namespace Tag

// Credential type TOTP (0x20) with HMAC-SHA1 (0x01).
inline constexpr uint8_t TotpHmacSha1 = 0x21;
inline constexpr uint8_t PutDigits = 6;

std::vector<uint8_t> selectCommand();
std::vector<uint8_t> listCommand();
// The full (not truncated) response for one credential and an 8-byte big-endian counter.
// Empty when the name does not fit a short APDU.
std::optional<std::vector<uint8_t>> calculateCommand(std::string_view name, uint64_t counter);
// A TOTP credential with HMAC-SHA1 and 6 digits. Empty when name and key do not fit.
std::optional<std::vector<uint8_t>> putTotpCommand(std::string_view name, ByteSpan key);

// Names of the entries (tag 72: type byte, then the name) at the start of a LIST answer; the
// run ends at the first other tag or a cut entry. At most maxNames, each cut to maxLength.
std::vector<std::string> parseList(ByteSpan answer, std::size_t maxNames, std::size_t maxLength);

struct FullResponse {
    uint8_t digits = 0;
    std::array<uint8_t, Totp::HmacSha1Length> hmac{};
};
// A CALCULATE answer: tag 75, a length above 20, the digit count and the 20-byte HMAC.
std::optional<FullResponse> parseCalculate(ByteSpan answer);

} // namespace Vexa::YubiKeyOath
