/*
 * Builds YKOATH APDUs as byte vectors and reads the LIST and CALCULATE answers through TlvReader.
 * Builders whose data would not fit one-byte lengths return nothing rather than an APDU.
 */
#include "security/yubikey_oath.h"

#include "security/tlv_reader.h"

#include <algorithm>

namespace Vexa::YubiKeyOath {
namespace {

constexpr std::size_t kMaxShortLength = 255;

std::vector<uint8_t> header(uint8_t ins, uint8_t p1 = 0x00)
{
    // P2 is always 0.
    return {0x00, ins, p1, 0x00};
}

void appendTlv(std::vector<uint8_t>& data, uint8_t tag, ByteSpan value)
{
    data.push_back(tag);
    // One length byte; callers keep each value at most 255 bytes.
    data.push_back(static_cast<uint8_t>(value.size()));
    data.insert(data.end(), value.begin(), value.end());
}

ByteSpan bytesOf(std::string_view text)
{
    return ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Header, Lc and data; empty when the data is longer than Lc can say.
std::optional<std::vector<uint8_t>> command(uint8_t ins, const std::vector<uint8_t>& data)
{
    // A 200-byte name plus the 8-byte challenge makes 2 + 200 + 2 + 8 = 212 bytes and fits; a
    // 250-byte name makes 262 and gives nothing.
    if (data.size() > kMaxShortLength)
        return std::nullopt;
    std::vector<uint8_t> apdu = header(ins);
    apdu.push_back(static_cast<uint8_t>(data.size()));
    apdu.insert(apdu.end(), data.begin(), data.end());
    return apdu;
}

} // namespace

std::vector<uint8_t> selectCommand()
{
    std::vector<uint8_t> apdu = header(Ins::Select, 0x04);
    apdu.push_back(static_cast<uint8_t>(ApplicationId.size()));
    apdu.insert(apdu.end(), ApplicationId.begin(), ApplicationId.end());
    return apdu;
}

std::vector<uint8_t> listCommand()
{
    std::vector<uint8_t> apdu = header(Ins::List);
    // This trailing 00 is an Lc of zero with no data.
    apdu.push_back(0x00);
    return apdu;
}

std::optional<std::vector<uint8_t>> calculateCommand(std::string_view name, uint64_t counter)
{
    if (name.size() > kMaxShortLength)
        return std::nullopt;
    std::vector<uint8_t> data;
    appendTlv(data, Tag::Name, bytesOf(name));
    appendTlv(data, Tag::Challenge, Totp::counterBytes(counter));
    return command(Ins::Calculate, data);
}

std::optional<std::vector<uint8_t>> putTotpCommand(std::string_view name, ByteSpan key)
{
    // The 2 counts the type and digit bytes placed before the secret, so a secret may have at most
    // 253 bytes.
    if (name.size() > kMaxShortLength || key.size() + 2 > kMaxShortLength)
        return std::nullopt;
    std::vector<uint8_t> keyValue{TotpHmacSha1, PutDigits};
    keyValue.insert(keyValue.end(), key.begin(), key.end());
    std::vector<uint8_t> data;
    appendTlv(data, Tag::Name, bytesOf(name));
    appendTlv(data, Tag::Key, keyValue);
    return command(Ins::Put, data);
}

std::vector<std::string> parseList(ByteSpan answer, std::size_t maxNames, std::size_t maxLength)
{
    std::vector<std::string> names;
    TlvReader reader(answer);
    // Stops at maxNames entries or the first tag that is not a list entry.
    while (names.size() < maxNames && reader.peekTag() == Tag::NameListEntry) {
        const auto entry = reader.next();
        // An entry without even its type byte, or one the reader cannot cut out, ends the run.
        if (!entry || entry->value.empty())
            break;
        const ByteSpan name = entry->value.subspan(1); // after the type byte
        // With maxLength 79, a 100-byte name keeps its first 79 bytes.
        names.emplace_back(reinterpret_cast<const char*>(name.data()), std::min(name.size(), maxLength));
    }
    return names;
}

std::optional<FullResponse> parseCalculate(ByteSpan answer)
{
    TlvReader reader(answer);
    const auto item = reader.next();
    // Only the first TLV is read; it needs at least 21 bytes, the digit count and the HMAC, and
    // any bytes after the 21st are ignored.
    if (!item || item->tag != Tag::FullResponse || item->value.size() <= Totp::HmacSha1Length)
        return std::nullopt;
    FullResponse response;
    response.digits = item->value[0];
    std::copy_n(item->value.begin() + 1, Totp::HmacSha1Length, response.hmac.begin());
    return response;
}

} // namespace Vexa::YubiKeyOath
