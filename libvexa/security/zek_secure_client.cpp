// The zek_* C functions: thin calls into the process-wide Crypto and Token. This file is
// the C boundary: every exception (the cryptographic library's, a refused argument, an
// allocation failure) is caught here, written to the debug output and turned into the
// function's failure value, because an exception crossing into a C host aborts it. Texts
// written here never contain key material, PINs, secrets or codes.

#include "extern/secure_client/zek_secure_client.h"

#include "extern/secure_client/zek_frame.h"
#include "security/password_digest.h"
#include "security/zek_process_state.h"

#include <botan/bigint.h>

#include <QDebug>

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Vexa::ByteSpan;

// Fixed lengths for buffers the C callers pass without a size: each input is read, and each output
// written, at exactly this many bytes.
constexpr std::size_t kIvLength = 16;
constexpr std::size_t kMacLength = 20;
constexpr std::size_t kCoordinateLength = 32;
constexpr std::size_t kSignatureHalfLength = 32;

// Writes "name(): failed: reason" unquoted and unspaced to the debug output, so the function name
// and the exception text appear as plain words.
void logFailure(const char* function, const char* what)
{
    qDebug().nospace().noquote() << function << "(): failed: " << what;
}

// Runs the body and returns its result, or the failure value when anything is thrown.
template <typename Result, typename Body>
Result guarded(const char* function, Result failure, Body&& body)
{
    // std::exception is caught first so its message can be logged; the catch-all still turns any
    // other thrown value into the failure result.
    try {
        return body();
    } catch (const std::exception& e) {
        logFailure(function, e.what());
    } catch (...) {
        logFailure(function, "unknown exception");
    }
    return failure;
}

// For the functions without a result: onFailure clears what the body may have left behind.
template <typename Body, typename OnFailure>
void guardedVoid(const char* function, Body&& body, OnFailure&& onFailure)
{
    // The lambda returns true only after body finishes, so any throw inside body leaves done false
    // and runs onFailure.
    const bool done = guarded(function, false, [&] {
        body();
        return true;
    });
    if (!done)
        onFailure();
}

// Bytes to read: a null pointer is refused unless nothing is to be read.
ByteSpan input(const void* data, std::size_t length, const char* name)
{
    // A null pointer with length 0 gives an empty span, so for example zek_encrypt(nullptr, 0,
    // ...) encrypts an empty plaintext rather than failing.
    if (data == nullptr && length > 0)
        throw std::invalid_argument(std::string("no ") + name + " bytes (null pointer)");
    return ByteSpan(static_cast<const uint8_t*>(data), length);
}

uint8_t* output(uint8_t* data, const char* name)
{
    // Only null is refused here; the room behind the pointer cannot be checked, so callers must
    // supply the fixed length each function writes.
    if (data == nullptr)
        throw std::invalid_argument(std::string("no room for ") + name + " (null pointer)");
    return data;
}

template <typename Bytes>
void copyFixed(const Bytes& bytes, std::size_t length, uint8_t* destination)
{
    // A result of any other size throws before anything is copied, so a fixed-size buffer is never
    // overrun or half written; the throw then reaches guardedVoid, whose onFailure zeroes it.
    if (bytes.size() != length)
        throw std::length_error("unexpected result length");
    std::memcpy(destination, bytes.data(), length);
}

void zeroFill(uint8_t* destination, std::size_t length)
{
    // Null is skipped so onFailure can still run when the null output pointer was itself the
    // reason for the failure.
    if (destination != nullptr)
        std::memset(destination, 0, length);
}

// Copies when the result fits the caller's room; 0 otherwise.
template <typename Bytes>
std::size_t copyIfFits(const Bytes& bytes, uint8_t* destination, std::size_t room)
{
    // A too-large result writes nothing and returns 0, the same value as a failure: a 48-byte
    // ciphertext with 32 bytes of room gives 0.
    if (bytes.size() > room)
        return 0;
    // An empty result writes nothing and never checks destination, so a null destination with an
    // empty result returns 0 without throwing.
    if (!bytes.empty())
        std::memcpy(output(destination, "the result"), bytes.data(), bytes.size());
    return bytes.size();
}

// The first call constructs the process-wide Session, and with it the Crypto used by every zek_*
// function below.
Vexa::Crypto& crypto()
{
    return Vexa::ZekProcessState::session().crypto;
}

} // namespace

extern "C" {

uint16_t zek_calculateCRC(const uint8_t* data, int length)
{
    // Lengths below 2, negative ones included, return 0xFFFF without calling zek_CrcCalculate, so
    // the cast to uint32_t only sees values of 2 or more; this call is outside guarded.
    if (length < 2)
        return 0xFFFF;
    return zek_CrcCalculate(data, static_cast<uint32_t>(length));
}

void zek_calclulateHMAC(const uint8_t* data, size_t length, uint8_t* mac)
{
    guardedVoid(
        "zek_calclulateHMAC",
        [&] {
            // Both pointers are checked before calculateMac runs, so a null input or null MAC
            // throws without touching the Crypto state.
            const ByteSpan bytes = input(data, length, "data");
            output(mac, "the MAC");
            copyFixed(crypto().calculateMac(bytes), kMacLength, mac);
        },
        [&] { zeroFill(mac, kMacLength); });
}

bool zek_verifyHMAC(const uint8_t* data, size_t length, const uint8_t* mac)
{
    return guarded("zek_verifyHMAC", false, [&] {
        // A null MAC throws and yields false, the same answer as a MAC that does not match.
        return crypto().validateMac(input(data, length, "data"), input(mac, kMacLength, "MAC"));
    });
}

size_t zek_encrypt(const uint8_t* data, size_t length, uint8_t* dst, size_t dstLength, const uint8_t* iv)
{
    return guarded("zek_encrypt", std::size_t{0}, [&] {
        // The IV is always read at kIvLength bytes from iv, whatever the data length.
        const Vexa::SecureBytes ciphertext =
            crypto().encrypt(input(iv, kIvLength, "IV"), input(data, length, "plaintext"));
        // 0 covers both a thrown failure and a dst smaller than the result.
        return copyIfFits(ciphertext, dst, dstLength);
    });
}

size_t zek_decrypt(const uint8_t* data, size_t length, uint8_t* dst, size_t dstLength, const uint8_t* iv)
{
    return guarded("zek_decrypt", std::size_t{0}, [&] {
        const Vexa::SecureBytes plaintext =
            crypto().decrypt(input(iv, kIvLength, "IV"), input(data, length, "ciphertext"));
        return copyIfFits(plaintext, dst, dstLength);
    });
}

void zek_deriveKeyFrom(const uint8_t* x, const uint8_t* y)
{
    guardedVoid(
        "zek_deriveKeyFrom",
        [&] {
            // Both coordinates are checked before the cipher is switched, so a null coordinate
            // leaves Crypto untouched; if deriveSessionKeys throws, the switch has already
            // happened and the empty onFailure does not undo it.
            const ByteSpan pointX = input(x, kCoordinateLength, "x");
            const ByteSpan pointY = input(y, kCoordinateLength, "y");
            crypto().switchToAES256();
            crypto().deriveSessionKeys(pointX, pointY);
        },
        [] {});
}

size_t zek_createSelfSignedCertificate(uint8_t* dst, size_t dstLength)
{
    return guarded("zek_createSelfSignedCertificate", std::size_t{0}, [&] {
        // A new certificate is made on every call and stays in Crypto even when dst is too small
        // and 0 is returned.
        crypto().makeNewConnectionCertificate();
        return copyIfFits(crypto().getConnectionCertData(), dst, dstLength);
    });
}

void zek_useServerCertificate(const uint8_t* certificate, size_t length)
{
    guardedVoid(
        "zek_useServerCertificate",
        [&] {
            auto& session = Vexa::ZekProcessState::session();
            // Cleared before setServerCertificate and set only after it returns, so a refused
            // certificate leaves the flag false and zek_verifySignature then returns false.
            session.hasServerCertificate = false;
            session.crypto.setServerCertificate(input(certificate, length, "certificate"));
            session.hasServerCertificate = true;
        },
        [] {});
}

bool zek_checkCertificates(const uint8_t* extra, size_t extraLength, const uint8_t* certificate,
                           size_t certificateLength, const uint8_t* anchor, size_t anchorLength)
{
    return guarded("zek_checkCertificates", false, [&] {
        // A static check that uses no session state; only Valid maps to true, every other
        // validation result gives false.
        return Vexa::Crypto::checkCertificate(input(extra, extraLength, "extra certificate"),
                                              input(certificate, certificateLength, "certificate"),
                                              input(anchor, anchorLength, "anchor certificate")) ==
               Vexa::Crypto::CertificateValidationResult::Valid;
    });
}

bool zek_verifySignature(const uint8_t* message, size_t length, const uint8_t* r, const uint8_t* s)
{
    return guarded("zek_verifySignature", false, [&] {
        auto& session = Vexa::ZekProcessState::session();
        // Without an accepted device certificate the call logs and returns false instead of
        // verifying.
        if (!session.hasServerCertificate)
            throw std::logic_error("no device certificate in place");
        // r and s are each read at kSignatureHalfLength bytes.
        return session.crypto.verify(input(r, kSignatureHalfLength, "r"), input(s, kSignatureHalfLength, "s"),
                                     input(message, length, "message"));
    });
}

void zek_signMessage(const uint8_t* message, size_t length, uint8_t* r, uint8_t* s)
{
    guardedVoid(
        "zek_signMessage",
        [&] {
            const ByteSpan bytes = input(message, length, "message");
            output(r, "r");
            output(s, "s");
            std::vector<uint8_t> rHalf, sHalf;
            crypto().sign(bytes, rHalf, sHalf);
            // r is copied before s is checked; if s has the wrong length, r is already written and
            // onFailure then zeroes both.
            copyFixed(rHalf, kSignatureHalfLength, r);
            copyFixed(sHalf, kSignatureHalfLength, s);
        },
        [&] {
            zeroFill(r, kSignatureHalfLength);
            zeroFill(s, kSignatureHalfLength);
        });
}

void zek_signMessageWithKey(const uint8_t* key, size_t keyLength, const uint8_t* message, size_t length, uint8_t* r,
                            uint8_t* s)
{
    guardedVoid(
        "zek_signMessageWithKey",
        [&] {
            const ByteSpan scalar = input(key, keyLength, "key");
            const ByteSpan bytes = input(message, length, "message");
            output(r, "r");
            output(s, "s");
            std::vector<uint8_t> rHalf, sHalf;
            // The key goes to sign as raw bytes, unlike zek_getCertResponse, which first turns it
            // into a BigInt.
            crypto().sign(scalar, bytes, rHalf, sHalf);
            copyFixed(rHalf, kSignatureHalfLength, r);
            copyFixed(sHalf, kSignatureHalfLength, s);
        },
        [&] {
            zeroFill(r, kSignatureHalfLength);
            zeroFill(s, kSignatureHalfLength);
        });
}

bool zek_getCertResponse(const uint8_t* key, size_t keyLength, const uint8_t* message, size_t length, uint8_t* r,
                         uint8_t* s)
{
    return guarded("zek_getCertResponse", false, [&] {
        const ByteSpan scalarBytes = input(key, keyLength, "key");
        const ByteSpan bytes = input(message, length, "message");
        output(r, "r");
        output(s, "s");
        // Botan decodes these bytes as a big-endian unsigned integer.
        const Botan::BigInt scalar(scalarBytes.data(), scalarBytes.size());
        std::vector<uint8_t> rHalf, sHalf;
        // A false from sign returns false without a log line and leaves r and s unwritten; guarded
        // has no clearing step.
        if (!crypto().sign(scalar, bytes, rHalf, sHalf))
            return false;
        // Both lengths are checked before either copy, so a wrong length leaves r and s both
        // unwritten.
        if (rHalf.size() != kSignatureHalfLength || sHalf.size() != kSignatureHalfLength)
            throw std::length_error("unexpected signature length");
        std::memcpy(r, rHalf.data(), kSignatureHalfLength);
        std::memcpy(s, sHalf.data(), kSignatureHalfLength);
        return true;
    });
}

void zek_hashPassword(const char* password, size_t length, uint8_t* digest)
{
    guardedVoid(
        "zek_hashPassword",
        [&] {
            const ByteSpan bytes = input(password, length, "password");
            output(digest, "the digest");
            // The view uses the given length, so the password needs no terminating zero and may
            // contain zero bytes.
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            // The digest buffer must hold exactly DigestLength bytes; it is zeroed when anything
            // fails.
            copyFixed(Vexa::PasswordDigest::of(text), Vexa::PasswordDigest::DigestLength, digest);
        },
        [&] { zeroFill(digest, Vexa::PasswordDigest::DigestLength); });
}

uint32_t zek_calculateTokenResponse(uint64_t time, const uint8_t* secret, size_t secretLength)
{
    return guarded("zek_calculateTokenResponse", uint32_t{0}, [&] {
        // A static calculation from the caller's secret; it does not use the process token.
        return Vexa::Token::calculateTotpCode(time, input(secret, secretLength, "secret"));
    });
}

bool zek_findToken(void)
{
    // The first call also registers the YubiKey backend before init runs; init's answer is
    // returned.
    return guarded("zek_findToken", false, [] { return Vexa::ZekProcessState::token().init(); });
}

uint32_t zek_getTokenResponse(const void* /*unused*/, uint64_t challenge)
{
    // The first argument is ignored; the challenge goes straight to the process token.
    return guarded("zek_getTokenResponse", uint32_t{0},
                   [&] { return Vexa::ZekProcessState::token().getTotpCode(challenge); });
}

// Does nothing: the process token is never released and is kept until the process ends.
void zek_releaseToken(void)
{
}

} // extern "C"
