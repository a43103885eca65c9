#pragma once

// Sealing and opening the encrypted secure-session frame (id 4): HMAC-SHA1 over IV, sequence
// number and ciphertext; AES-CBC of one inner payload. The session owns the two sequence
// counters and passes them in. Every failure is reported as a step, so that the session can
// log which check refused a frame.
//
// Receiving checks before it commits: the sequence number must be above the last accepted
// one, but it only becomes the last accepted one once the frame's MAC has been verified. A
// forged frame with a high number therefore cannot lock out the genuine frames after it.

#include "security/crypto.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vexa::EncryptedFrame {

// An inner payload padded to whole 16-byte blocks (at least one padding byte) plus the 40
// bytes of MAC, IV and sequence number must fit the 3142-byte payload of a frame.
inline constexpr std::size_t MaxInnerPayloadSize = 3087;

enum class SealError {
    Create,         // the frame could not be started
    PayloadSize,    // the inner payload is too large; no sequence number was used
    SequenceNumber, // the send counter is used up
    Finalize
};

enum class OpenError {
    ReplyInvalid,         // length or CRC wrong
    MessageId,            // no frame id
    UnexpectedMessageId,  // not an encrypted frame; see Opened::messageId and deviceError
    HMac,
    IV,
    SequenceNumber,       // not above the last accepted number
    EncryptedPayload,
    PayloadSize,
    EncryptedPayloadSize, // payload shorter than MAC, IV and sequence number
    MacInvalid
};

struct Sealed {
    std::vector<uint8_t> frame; // the finished frame, L + 7 bytes
    std::optional<SealError> error;
    bool ok() const { return !error; }
};

struct Opened {
    std::vector<uint8_t> payload; // the decrypted inner payload
    std::optional<OpenError> error;
    int messageId = 0;                // the frame id, when it could be read
    std::optional<int> deviceError;   // the code of a device error frame (id 1)
    bool ok() const { return !error; }
};

// Builds the frame for one inner payload with the next number of txSequence. A number
// taken stays used even when a later step fails.
Sealed seal(Crypto& crypto, uint32_t& txSequence, ByteSpan innerPayload);

// Checks and decrypts one received frame. rxSequence changes only when the MAC is valid.
// Decryption errors of the cryptographic library (bad padding) leave as exceptions.
Opened open(Crypto& crypto, uint32_t& rxSequence, std::vector<uint8_t> frame);

} // namespace Vexa::EncryptedFrame
