/*
 * Builds the callbacks that a session's authenticator calls to answer each login factor. Each
 * factory captures its inputs by value or by shared pointer, so the callback can run long after
 * the login function returned. The callbacks that touch a token or do cryptography run their work
 * through answerOrNone, which turns a thrown exception into an empty answer and a debug line
 * naming the callback. Signatures from the raw key and from the hardware token both pass through
 * signatureOf. A Token is built anew on each call from the captured source, so no token object
 * carries over between questions.
 */
#include "capi/login_answers.h"

#include "security/crypto.h"
#include "security/token.h"
#include "security/token_yubikey.h"

#include <botan/mem_ops.h>

#include <QDebug>

#include <algorithm>
#include <exception>
#include <span>
#include <vector>

namespace Vexa::Capi {

namespace {

// These bounds are numbers: 100000 is the smallest 6-digit value and 99999999 the largest 8-digit
// one. So 12345 (5 digits) and 100000000 (9 digits) both give no PIN text.
constexpr int32_t SmallestPin = 100000;   // 6 digits
constexpr int32_t LargestPin = 99999999;  // 8 digits
// Each of r and s must have exactly this many bytes; signatureOf refuses any other length.
constexpr size_t SignatureHalf = 32;

// Runs a callback's work; an exception means no answer.
template <typename Answer, typename Work>
std::optional<Answer> answerOrNone(const char* callback, Work&& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        // Only exceptions are caught here; an empty answer that the work returns itself passes
        // through unchanged and is not logged.
        qDebug().nospace() << "LoginAnswers::" << callback << "(): no answer: " << e.what();
    } catch (...) {
        qDebug().nospace() << "LoginAnswers::" << callback << "(): no answer";
    }
    return std::nullopt;
}

// A half of any other length, for example 31 or 33 bytes, gives nullopt instead of a signature.
std::optional<Authenticator::Signature> signatureOf(const std::vector<uint8_t>& r, const std::vector<uint8_t>& s)
{
    if (r.size() != SignatureHalf || s.size() != SignatureHalf)
        return std::nullopt;
    Authenticator::Signature signature;
    std::copy(r.begin(), r.end(), signature.r.begin());
    std::copy(s.begin(), s.end(), signature.s.begin());
    return signature;
}

} // namespace

HardwareTokenSource yubiKey()
{
    // Each call of the returned source makes a new TokenYubiKey backend.
    return [] { return std::make_shared<TokenYubiKey>(); };
}

std::optional<std::string> pinText(int32_t pin)
{
    // Negative numbers and zero fall below the range too. In range, std::to_string gives the plain
    // decimal text, for example 1234567 gives "1234567".
    if (pin < SmallestPin || pin > LargestPin)
        return std::nullopt;
    return std::to_string(pin);
}

namespace LoginAnswers {

Authenticator::AccountCallback userName(std::string name)
{
    // The name is moved into the callback once; each call returns a copy of it as the account id.
    return [name = std::move(name)]() -> std::optional<Authenticator::AccountId> { return name; };
}

Authenticator::AccountCallback systemAccount(int32_t account)
{
    return [account]() -> std::optional<Authenticator::AccountId> {
        // The integer is cast without a range check, so any value is passed on.
        return static_cast<Authenticator::AccountType>(account);
    };
}

Authenticator::PasswordCallback password(std::shared_ptr<const SecretCopy> password)
{
    // Each call builds a new string from the copy, or nullopt once the keeper has wiped it.
    return [password = std::move(password)] { return password->text(); };
}

Authenticator::TotpCallback softTokenCode(SoftTokenSource softToken, int32_t tokenSlot)
{
    // softToken is called when the device asks, so the code comes from the soft token as it is
    // then, not as it was at login setup.
    return [softToken = std::move(softToken), tokenSlot](uint64_t challenge) {
        return answerOrNone<uint32_t>("softTokenCode", [&]() -> std::optional<uint32_t> {
            Token token(softToken());
            if (!token.init())
                return std::nullopt;
            const int secrets = token.slotCount();
            // With exactly one secret, slot 0 is used whatever tokenSlot says; for example,
            // tokenSlot -1 still gets a code.
            if (secrets == 1) {
                token.selectSlot(0);
            } else {
                // A code of no secret would be a wrong factor, and cost a login attempt.
                if (tokenSlot < 0 || tokenSlot >= secrets) {
                    qDebug() << "LoginAnswers::softTokenCode(): the token slot holds no secret";
                    return std::nullopt;
                }
                token.selectSlot(tokenSlot);
            }
            return token.getTotpCode(challenge);
        });
    };
}

Authenticator::CertificateCallback chain(std::string certificate, std::string issuer)
{
    return [certificate = std::move(certificate), issuer = std::move(issuer)] {
        // Nothing is checked: the strings, even empty ones, are answered as given.
        return std::optional<Authenticator::CertificateChain>(Authenticator::CertificateChain{certificate, issuer});
    };
}

Authenticator::CertificateResponseCallback signedWithKey(std::shared_ptr<const SecretCopy> key)
{
    return [key = std::move(key)](const std::array<uint8_t, 32>& challenge) {
        return answerOrNone<Authenticator::Signature>("signedWithKey", [&]() -> std::optional<Authenticator::Signature> {
            std::vector<uint8_t> r;
            std::vector<uint8_t> s;
            Crypto crypto;
            // After the keeper wipes the key, key->bytes() is an empty span.
            if (!crypto.sign(key->bytes(), challenge, r, s))
                return std::nullopt;
            return signatureOf(r, s);
        });
    };
}

Authenticator::CertificateCallback hardwareTokenChain(HardwareTokenSource token, std::weak_ptr<TavoClient> session)
{
    return [token = std::move(token), session = std::move(session)] {
        return answerOrNone<Authenticator::CertificateChain>(
            "hardwareTokenChain", [&]() -> std::optional<Authenticator::CertificateChain> {
                // A new backend is made for each question, so a token plugged in after login setup
                // is still found.
                Token hardware(token());
                // Two empty texts would only be refused by the device, at the cost of an attempt.
                if (!hardware.init()) {
                    qDebug() << "LoginAnswers::hardwareTokenChain(): no hardware token";
                    return std::nullopt;
                }
                std::string certificate = hardware.exportUserCertificate();
                // The session is held weakly, so the callback does not keep the client alive; once
                // the session is gone, the callback answers none.
                const auto client = session.lock();
                // A missing certificate and a session that is gone both log the same line.
                if (certificate.empty() || !client) {
                    qDebug() << "LoginAnswers::hardwareTokenChain(): no certificate on the token";
                    return std::nullopt;
                }
                // The issuer is looked up in the live session's certificate store when the device
                // asks.
                std::string issuer(client->certStore().findIssuerCert(certificate));
                return Authenticator::CertificateChain{std::move(certificate), std::move(issuer)};
            });
    };
}

Authenticator::CertificateResponseCallback signedByHardwareToken(HardwareTokenSource token,
                                                                 std::shared_ptr<const SecretCopy> pin)
{
    return [token = std::move(token), pin = std::move(pin)](const std::array<uint8_t, 32>& challenge) {
        return answerOrNone<Authenticator::Signature>(
            "signedByHardwareToken", [&]() -> std::optional<Authenticator::Signature> {
                Token hardware(token());
                if (!hardware.init())
                    return std::nullopt;
                // The PIN is used only when the token says signing needs a login; otherwise it is
                // never read.
                if (hardware.needsLogin(TokenUseCase::Sign)) {
                    auto text = pin->text();
                    // A wiped PIN copy gives no text, so no login is tried and the callback
                    // answers none.
                    const bool unlocked = text && hardware.login(*text);
                    if (text)
                        Botan::secure_scrub_memory(text->data(), text->size());
                    if (!unlocked)
                        return std::nullopt;
                }
                std::vector<uint8_t> r;
                std::vector<uint8_t> s;
                // On success, the token fills r and s, and signatureOf then checks their lengths.
                if (!hardware.sign(challenge, r, s))
                    return std::nullopt;
                return signatureOf(r, s);
            });
    };
}

} // namespace LoginAnswers

} // namespace Vexa::Capi
