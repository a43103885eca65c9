#pragma once

// The few smart-card operations the YubiKey token needs, one library context with its
// PC/SC connection per object. YkpivCard implements them with libykpiv; tests put a card
// of their own in its place. Everything the token decides (which APDUs, how answers are
// read, how a signature block is built) stays in the token, not here.
//
// Codes are the PIV library's return codes, named here so that callers and card doubles
// do not need the library's header; a card passes codes it does not know through as
// they are.

#include "security/crypto_bytes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vexa {

enum class PivStatus : int {
    Ok = 0,
    MemoryError = -1,
    PcscError = -2,
    SizeError = -3, // a buffer is too small or an input has the wrong size
    AppletError = -4,
    AuthenticationError = -5, // the PIN has not been verified
    RandomnessError = -6,
    GenericError = -7,
    KeyError = -8,
    ParseError = -9, // the card's answer could not be parsed
    WrongPin = -10,
    InvalidObject = -11,
    AlgorithmError = -12,
    PinLocked = -13,
    ArgumentError = -14,
    RangeError = -15,
    NotSupported = -16
};

// PIV key references and algorithm identifiers (NIST SP 800-78).
namespace PivKey {
inline constexpr uint8_t Authentication = 0x9A; // the RSA key
inline constexpr uint8_t Signature = 0x9C;      // the user certificate and its ECDSA key
} // namespace PivKey

namespace PivAlgorithm {
inline constexpr uint8_t Rsa2048 = 0x07;
inline constexpr uint8_t EccP256 = 0x11;
} // namespace PivAlgorithm

class PivCard {
public:
    struct Reply {
        PivStatus status = PivStatus::GenericError; // Ok when the transfer worked
        std::vector<uint8_t> data;                   // the response without the status word
        uint16_t statusWord = 0;
    };

    struct PinVerification {
        PivStatus status = PivStatus::GenericError;
        int triesLeft = 0; // as the library reports it; 0 when it reports nothing
    };

    virtual ~PivCard() = default;

    // Connects to the first PC/SC reader whose name contains the text.
    virtual bool connect(std::string_view readerNameContains) = 0;
    // One short command APDU: CLA INS P1 P2, then Lc and the data when there is data. A
    // response longer than maxResponseLength fails the transfer with SizeError.
    virtual Reply transmit(ByteSpan commandApdu, std::size_t maxResponseLength) = 0;
    // Selects the PIV application, then verifies the PIN.
    virtual PinVerification verifyPin(std::string_view pin) = 0;
    // Selects the PIV application and asks how many PIN tries are left, without sending a
    // PIN. Reselecting drops an earlier verification: ask only before verifying.
    virtual PinVerification pinRetries() = 0;
    // The certificate of a PIV key slot, unwrapped from its data object. The vector's size on
    // entry is the room offered; on Ok it is resized to the certificate.
    virtual PivStatus readCertificate(uint8_t keySlot, std::vector<uint8_t>& certificate) = 0;
    // Signs the input raw with the key of a slot: a digest for ECC, a whole padded block for
    // RSA. The vector's size on entry is the room offered; on Ok it is resized to the
    // signature (DER for ECC, the modulus length for RSA).
    virtual PivStatus sign(ByteSpan input, uint8_t algorithm, uint8_t keySlot, std::vector<uint8_t>& signature) = 0;
};

} // namespace Vexa
