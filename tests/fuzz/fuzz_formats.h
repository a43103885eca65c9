#pragma once

// What the fuzz targets and the seed writer agree on: the choices that an input's leading
// bytes select. Each target's own file describes its input's layout.

#include "link/authenticator.h"
#include "link/crc16.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Fuzz {

// fuzz_plix_reply: the packet sizes its first byte chooses from.
inline constexpr std::array<int32_t, 6> PlixPacketSizes{21, 22, 59, 64, 251, 494};
// Its flags.
inline constexpr uint8_t PlixReplyOnAcknowledgement = 0x01; // bits 1 and 2: container type

// fuzz_object_reply: the operation in the low two bits of its first byte, and the objects of
// the compiled-in table that the other bits choose (several sizes, one id twice).
enum ObjectOperation : uint8_t { ObjectRead = 0, ObjectWrite = 1, ObjectIdentify = 2 };
inline const std::array<std::vector<uint16_t>, 6> ObjectSets{{
    {20},
    {20, 24, 129},
    {129, 128},
    {521, 522, 553},
    {2052, 20},
    {129, 129},
}};
inline uint8_t objectOperation(ObjectOperation operation, uint8_t set)
{
    return static_cast<uint8_t>(operation | (set << 2));
}

// fuzz_session_frame: its modes.
enum SessionFrameMode : uint8_t { RawFrame = 0, SealedFrame = 1, ChangedFrame = 2, TwoFrames = 3 };

// fuzz_secure_client: its flags, and the host's side of the login.
namespace SecureClient {

inline constexpr uint8_t SecretReplaced = 0x01;  // a record replaces the init reply's secret
inline constexpr uint8_t RawInitReply = 0x08;    // a record is the whole init reply frame
// Bits 1 and 2 choose the account the login names.
inline Vexa::Authenticator::AccountId accountOf(uint8_t flags)
{
    switch ((flags >> 1) % 3) {
    case 1: return Vexa::Authenticator::Recovery;
    case 2: return Vexa::Authenticator::TokenAccount1;
    default: return std::string("admin");
    }
}
inline uint8_t accountFlags(int choice)
{
    return static_cast<uint8_t>(choice << 1);
}

inline const std::string Password = "admin-pw";

// The container the client sends after the login: a read request of object 20.
inline std::vector<uint8_t> readRequest()
{
    std::vector<uint8_t> frame{3, 0x02, 0x01, 4, 0, 1, 0, 20, 0};
    const uint16_t crc = crc16_modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}
inline constexpr uint64_t PairingCode = 123456789;

// Answers every question of the login; the TOTP code comes from `totp`, so that the seed
// writer can give the right one and the fuzz target any.
template <typename Totp>
void answerEveryQuestion(Vexa::Authenticator& host, uint8_t flags, Totp totp)
{
    host.onAccountRequested([flags] { return std::optional<Vexa::Authenticator::AccountId>(accountOf(flags)); });
    host.onPasswordRequested([] { return std::optional<std::string>(Password); });
    host.onTotpCodeRequested([totp](uint64_t challenge) { return std::optional<uint32_t>(totp(challenge)); });
    host.onCertificateRequested([] {
        return std::optional<Vexa::Authenticator::CertificateChain>(Vexa::Authenticator::CertificateChain{"", ""});
    });
    host.onCertificateResponseRequested([](const std::array<uint8_t, 32>&) {
        return std::optional<Vexa::Authenticator::Signature>(Vexa::Authenticator::Signature{});
    });
    host.onPairingCodeRequested([](std::string) {
        return Vexa::Authenticator::Response<uint64_t>{PairingCode, Vexa::Authenticator::Response<uint64_t>::Ok};
    });
    host.onStorePairingCode([](std::string, uint64_t) { return Result::success(); });
}

} // namespace SecureClient

// fuzz_intensity_reader: each step is the data-set number the device shows (16 bits), then a
// 16-bit control word: bit 15 restarts the reader before the read, bits 0 to 14 the time that
// passes before it, in units of 2 ms (up to 65.5 s).
namespace ReaderSteps {
inline constexpr uint16_t Restart = 0x8000;
inline constexpr uint16_t PauseMask = 0x7FFF;
inline constexpr int64_t pauseMs(uint16_t control) { return 2 * static_cast<int64_t>(control & PauseMask); }
inline constexpr uint16_t pause(int64_t ms) { return static_cast<uint16_t>((ms / 2) & PauseMask); }
} // namespace ReaderSteps
} // namespace Fuzz
