#include "security/piv_signature_format.h"

#include "security/tlv_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>

namespace Vexa::PivSignatureFormat {
namespace {

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kLongFormLength = 0x80;

constexpr std::array<uint8_t, 19> kSha256DigestInfo{0x30, 0x31, 0x30, 0x0D, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                                    0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
constexpr std::size_t kSha256Length = 32;

// A P-256 signature is at most 72 bytes, so DER never needs the long length form here; a
// length byte with the high bit set is refused rather than misread.
std::optional<TlvReader::Item> nextShortForm(TlvReader& reader, uint8_t tag)
{
    const auto item = reader.next();
    if (!item || item->tag != tag || item->value.size() >= kLongFormLength)
        return std::nullopt;
    return item;
}

std::optional<std::vector<uint8_t>> fixedHalf(ByteSpan integer)
{
    if (integer.empty())
        return std::nullopt;
    if (integer.size() == EcdsaHalfLength + 1) {
        if (integer[0] != 0x00)
            return std::nullopt;
        integer = integer.subspan(1);
    }
    if (integer.size() > EcdsaHalfLength)
        return std::nullopt;
    std::vector<uint8_t> half(EcdsaHalfLength - integer.size(), 0x00);
    half.insert(half.end(), integer.begin(), integer.end());
    return half;
}

} // namespace

bool ecdsaHalvesFromDer(ByteSpan der, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    TlvReader outer(der);
    const auto sequence = nextShortForm(outer, kSequence);
    if (!sequence)
        return false;
    TlvReader inner(sequence->value);
    const auto rInteger = nextShortForm(inner, kInteger);
    const auto sInteger = rInteger ? nextShortForm(inner, kInteger) : std::nullopt;
    if (!sInteger)
        return false;
    auto rHalf = fixedHalf(rInteger->value);
    auto sHalf = fixedHalf(sInteger->value);
    if (!rHalf || !sHalf)
        return false;
    r = std::move(*rHalf);
    s = std::move(*sHalf);
    return true;
}

std::vector<uint8_t> pkcs1v15Sha256Block(ByteSpan sha256Digest)
{
    if (sha256Digest.size() != kSha256Length)
        throw std::invalid_argument("PivSignatureFormat::pkcs1v15Sha256Block(): the digest must hold 32 bytes");
    const std::size_t padding = Rsa2048BlockLength - 3 - kSha256DigestInfo.size() - kSha256Length;
    // 00 01, the padding of FF, 00, the digest info, the digest; filled in place (appending
    // to a two-byte vector makes GCC 12 at -O3 warn about a copy that cannot overflow).
    std::vector<uint8_t> block(Rsa2048BlockLength, 0xFF);
    block[0] = 0x00;
    block[1] = 0x01;
    auto at = block.begin() + 2 + static_cast<std::ptrdiff_t>(padding);
    *at++ = 0x00;
    at = std::copy(kSha256DigestInfo.begin(), kSha256DigestInfo.end(), at);
    std::copy(sha256Digest.begin(), sha256Digest.end(), at);
    return block;
}

} // namespace Vexa::PivSignatureFormat
