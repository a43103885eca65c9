/*
 * Implements PivCard over one libykpiv context: open creates it, the destructor releases it
 * through ykpiv_done, and each call maps to one library function whose ykpiv_rc is cast to
 * PivStatus. Output buffers offer their size on entry as room and are shrunk to the bytes the
 * library wrote.
 */
#include "security/ykpiv_card.h"

#include <ykpiv.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Vexa {
namespace {

// PivStatus names the library's codes; they must stay the same numbers.
static_assert(static_cast<int>(PivStatus::SizeError) == YKPIV_SIZE_ERROR);
static_assert(static_cast<int>(PivStatus::AuthenticationError) == YKPIV_AUTHENTICATION_ERROR);
static_assert(static_cast<int>(PivStatus::GenericError) == YKPIV_GENERIC_ERROR);
static_assert(static_cast<int>(PivStatus::ParseError) == YKPIV_PARSE_ERROR);
static_assert(static_cast<int>(PivStatus::WrongPin) == YKPIV_WRONG_PIN);
static_assert(static_cast<int>(PivStatus::PinLocked) == YKPIV_PIN_LOCKED);
static_assert(static_cast<int>(PivStatus::NotSupported) == YKPIV_NOT_SUPPORTED);
static_assert(PivKey::Authentication == YKPIV_KEY_AUTHENTICATION && PivKey::Signature == YKPIV_KEY_SIGNATURE);
static_assert(PivAlgorithm::Rsa2048 == YKPIV_ALGO_RSA2048 && PivAlgorithm::EccP256 == YKPIV_ALGO_ECCP256);

// Verbosity 1 writes the library's error messages to stderr; higher levels dump every APDU,
// PINs and OATH secrets included, and must not be used.
constexpr int kVerbosity = 1;
// CLA, INS, P1 and P2, which precede Lc.
constexpr std::size_t kHeaderLength = 4;

// A plain cast, correct for the codes the assertions above pin.
PivStatus statusOf(ykpiv_rc rc)
{
    return static_cast<PivStatus>(rc);
}

} // namespace

// The constructor is private, so open is the only way to obtain a context.
std::unique_ptr<PivCard> YkpivCard::open()
{
    ykpiv_state* state = nullptr;
    if (ykpiv_init(&state, kVerbosity) != YKPIV_OK || state == nullptr)
        return nullptr;
    return std::unique_ptr<PivCard>(new YkpivCard(state));
}

YkpivCard::YkpivCard(ykpiv_state* state)
    : mState(state)
{
}

YkpivCard::~YkpivCard()
{
    ykpiv_done(mState);
}

bool YkpivCard::connect(std::string_view readerNameContains)
{
    // The copy gives the library a NUL-terminated string, which a string_view does not promise.
    const std::string wanted(readerNameContains);
    return ykpiv_connect(mState, wanted.c_str()) == YKPIV_OK;
}

PivCard::Reply YkpivCard::transmit(ByteSpan commandApdu, std::size_t maxResponseLength)
{
    Reply reply;
    // The library takes the header and the data apart and writes Lc itself.
    const bool hasLc = commandApdu.size() > kHeaderLength;
    // The select APDU 00 A4 04 00 07 plus seven AID bytes has Lc 7 at index 4 and seven data bytes
    // after it.
    const ByteSpan data = hasLc ? commandApdu.subspan(kHeaderLength + 1) : ByteSpan();
    // Shorter than a header, or an Lc byte that disagrees with the bytes after it, fails without
    // touching the card; the LIST APDU ending in Lc 00 with no data passes.
    if (commandApdu.size() < kHeaderLength || (hasLc && commandApdu[kHeaderLength] != data.size())) {
        reply.status = PivStatus::ArgumentError;
        return reply;
    }
    reply.data.resize(maxResponseLength);
    // In: the room; out: the bytes received.
    unsigned long length = maxResponseLength;
    int statusWord = 0;
    const ykpiv_rc rc = ykpiv_transfer_data(mState, commandApdu.data(), data.data(), static_cast<long>(data.size()),
                                            reply.data.data(), &length, &statusWord);
    reply.status = statusOf(rc);
    reply.statusWord = static_cast<uint16_t>(statusWord);
    // On failure the data is emptied but the status word is still returned.
    reply.data.resize(rc == YKPIV_OK ? std::min<std::size_t>(length, maxResponseLength) : 0);
    return reply;
}

PivCard::PinVerification YkpivCard::verifyPin(std::string_view pin)
{
    int tries = 0;
    // The final true has the library select the PIV application before verifying, so a PIN works
    // after OATH commands.
    const ykpiv_rc rc = ykpiv_verify_select(mState, pin.data(), pin.size(), &tries, true);
    return PinVerification{statusOf(rc), tries};
}

PivCard::PinVerification YkpivCard::pinRetries()
{
    // Any other value on entry asks the library for its cached count instead of the card.
    int tries = 0;
    const ykpiv_rc rc = ykpiv_get_pin_retries(mState, &tries);
    return PinVerification{statusOf(rc), tries};
}

PivStatus YkpivCard::readCertificate(uint8_t keySlot, std::vector<uint8_t>& certificate)
{
    uint8_t* data = nullptr;
    size_t length = 0;
    ykpiv_rc rc = ykpiv_util_read_cert(mState, keySlot, &data, &length);
    if (rc == YKPIV_OK) {
        // With 1024 bytes of room, an 1100-byte certificate gives SizeError and the vector keeps
        // its size of 1024.
        if (length > certificate.size()) {
            rc = YKPIV_SIZE_ERROR;
        } else {
            std::memcpy(certificate.data(), data, length);
            certificate.resize(length);
        }
    }
    // The library's buffer is freed on every path, size error included.
    if (data != nullptr)
        ykpiv_util_free(mState, data);
    return statusOf(rc);
}

PivStatus YkpivCard::sign(ByteSpan input, uint8_t algorithm, uint8_t keySlot, std::vector<uint8_t>& signature)
{
    // In: the room; out: the signature's length. On failure the vector keeps its size.
    size_t length = signature.size();
    const ykpiv_rc rc =
        ykpiv_sign_data(mState, input.data(), input.size(), signature.data(), &length, algorithm, keySlot);
    if (rc == YKPIV_OK)
        signature.resize(std::min(length, signature.size()));
    return statusOf(rc);
}

} // namespace Vexa
