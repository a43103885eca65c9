#pragma once

// The device side's own reading of the secure-session frame tables: frame header and CRC,
// the init request and the init reply. Written apart from the library's zek_* codec, so that
// a misreading of the tables on one side shows up as a failing test. Encrypted frames (id 4)
// are built and opened by TestSupport::DeviceSessionPeer.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Sim::SessionWire {

enum FrameId : uint8_t { ErrorFrame = 1, InitRequest = 2, InitReply = 3, Encrypted = 4 };

// Inner payload ids. The session server acts on the session's own (1 to 3, 19, 21, 22); the
// login's (4 to 18) go to its login handler.
enum PayloadId : uint8_t {
    ServerAuthResponse = 1,
    ClientAuthResponse = 2,
    Container = 3,
    SystemAccount = 4,
    UserName = 5,
    Password = 6,
    TotpInit = 7,
    TotpChallenge = 8,
    TotpResponse = 9,
    CertificateInit = 10,
    CertificateChallenge = 11,
    CertificateResponse = 12,
    PairingRequest = 13,
    PairingReply = 14,
    PairingCodeRequest = 15,
    PairingCodeReply = 16,
    AuthResult = 17,
    FactorRequest = 18,
    Close = 19,
    AdminSetupRequest = 21,
    AdminSetupReply = 22,
};

// The result byte of inner payload 17.
enum AuthResultCode : uint8_t { AuthFailed = 0, AuthSucceeded = 1, AuthLocked = 2 };

constexpr uint16_t DeviceVersion = 0x0103;
constexpr std::size_t AdminNameSize = 82;
constexpr std::size_t AdminPasswordSize = 258;
constexpr std::size_t UserNameSize = 82;
constexpr std::size_t PasswordDigestSize = 32;
constexpr std::size_t ChallengeSize = 32;

struct Frame {
    uint8_t id = 0;
    uint16_t version = 0;
    std::vector<uint8_t> payload;
};

// Header, payload and CRC-16/MODBUS, all integers little-endian.
std::vector<uint8_t> encodeFrame(uint8_t id, uint16_t version, const std::vector<uint8_t>& payload);
// Nothing when the frame is shorter than its header and announced payload, or its CRC is wrong.
// Bytes after the CRC are ignored.
std::optional<Frame> decodeFrame(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> errorFrame(uint8_t code);

// The tool's init request: its signature over the connection certificate and three
// certificates (intermediate, end entity, connection certificate).
struct ToolHello {
    std::array<uint8_t, 32> r{};
    std::array<uint8_t, 32> s{};
    std::vector<uint8_t> intermediate;
    std::vector<uint8_t> certificate;
    std::vector<uint8_t> connectionCertificate;
};
// Nothing when the lengths do not fit the payload.
std::optional<ToolHello> parseInitRequest(const std::vector<uint8_t>& payload);
// The init request's payload, for the simulator's own tests that play the tool.
std::vector<uint8_t> initRequestPayload(const ToolHello& hello);

// The plaintext of the init reply's encrypted part: r, s, then two certificates, each after
// its 16-bit length.
std::vector<uint8_t> initReplySecret(const std::vector<uint8_t>& signatureRs, const std::vector<uint8_t>& first,
                                     const std::vector<uint8_t>& second);
// The init reply's payload: Rx, Ry, HMAC, IV, ciphertext.
std::vector<uint8_t> initReplyPayload(const std::array<uint8_t, 32>& rx, const std::array<uint8_t, 32>& ry,
                                      const std::vector<uint8_t>& mac, const std::vector<uint8_t>& iv,
                                      const std::vector<uint8_t>& ciphertext);

// The init reply taken apart again, for the simulator's own tests that play the tool.
struct InitReplyParts {
    std::array<uint8_t, 32> rx{};
    std::array<uint8_t, 32> ry{};
    std::vector<uint8_t> mac;
    std::vector<uint8_t> iv;
    std::vector<uint8_t> ciphertext;
};
// Nothing when the payload is shorter than its fixed fields.
std::optional<InitReplyParts> parseInitReplyPayload(const std::vector<uint8_t>& payload);

struct InitReplySecretParts {
    std::vector<uint8_t> signatureRs; // r and s, 32 bytes each
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
};
// Nothing when the lengths do not fit the plaintext.
std::optional<InitReplySecretParts> parseInitReplySecret(const std::vector<uint8_t>& plaintext);

} // namespace Sim::SessionWire
