/*
 * Implements the YubiKey backend over a PivCard made by the card opener. init opens and connects
 * the card, selects the OATH application and fills mSlotNames; selectSlot stores an index into
 * that list, and getTotpCode sends CALCULATE for that name and truncates the HMAC on the host.
 * login and loginTries keep the PIN count in mLoginTries, which each init clears. getCertificate,
 * sign and signRSA2048 go through the card's PIV calls. Every operation that needs the card
 * returns its failure value while mCard is null, which is the state before init and after a failed
 * init.
 */
#include "security/token_yubikey.h"

#include "security/crypto.h"
#include "security/piv_signature_format.h"
#include "security/totp.h"
#include "security/ykpiv_card.h"
#include "security/yubikey_oath.h"

#include <botan/base64.h>

#include <QDebug>

namespace Vexa {

// The default opener makes a libykpiv context.
TokenYubiKey::TokenYubiKey()
    : TokenYubiKey(&YkpivCard::open)
{
}

TokenYubiKey::TokenYubiKey(CardOpener openCard)
    : mOpenCard(std::move(openCard))
{
}

TokenYubiKey::~TokenYubiKey() = default;

// mLoginTries is cleared with the card because the count belongs to one connection. When opening
// or connecting fails, mCard stays null, so every later card operation fails until another init
// succeeds.
bool TokenYubiKey::init()
{
    // One PC/SC connection at a time: the earlier context goes before a new one is opened.
    mCard.reset();
    mLoginTries.reset();

    std::unique_ptr<PivCard> card = mOpenCard ? mOpenCard() : nullptr;
    if (!card) {
        qDebug() << "TokenYubiKey::init(): failed to init.";
        return false;
    }
    if (!card->connect(ReaderFilter)) {
        qDebug() << "TokenYubiKey::init(): failed to connect.";
        return false;
    }
    // mCard must be set before transmitOath, which dereferences it.
    mCard = std::move(card);
    if (transmitOath(YubiKeyOath::selectCommand()).status != PivStatus::Ok) {
        qDebug() << "TokenYubiKey::init(): failed to select application.";
        // A card whose OATH application cannot be selected is dropped, not kept half-ready.
        mCard.reset();
        return false;
    }
    const PivCard::Reply list = transmitOath(YubiKeyOath::listCommand());
    // A failed LIST still returns true with the names of an earlier init; mSelectedSlot is not
    // reset and keeps indexing whatever list is current.
    if (list.status == PivStatus::Ok)
        mSlotNames = YubiKeyOath::parseList(list.data, MaxSlotNames, MaxSlotNameLength);
    else
        qDebug() << "TokenYubiKey::init(): listing the credentials failed; keeping" << mSlotNames.size() << "names.";
    return true;
}

// Precondition: mCard is not null. Every answer is capped at OathResponseLength (255) bytes.
PivCard::Reply TokenYubiKey::transmitOath(const std::vector<uint8_t>& command)
{
    return mCard->transmit(command, OathResponseLength);
}

// With three names, 0 to 2 are valid and -1 and 3 are not; with no names nothing is valid.
bool TokenYubiKey::isValidSlot(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < mSlotNames.size();
}

int TokenYubiKey::slotCount()
{
    return static_cast<int>(mSlotNames.size());
}

std::string TokenYubiKey::slotName(int slot)
{
    return isValidSlot(slot) ? mSlotNames[static_cast<std::size_t>(slot)] : std::string();
}

void TokenYubiKey::selectSlot(int slot)
{
    mSelectedSlot = isValidSlot(slot) ? slot : -1;
}

bool TokenYubiKey::needsLogin(TokenUseCase useCase)
{
    // TOTP codes are computed without the PIN.
    return useCase == TokenUseCase::Sign;
}

bool TokenYubiKey::login(std::string_view pin)
{
    if (!mCard)
        return false;
    const PivCard::PinVerification result = mCard->verifyPin(pin);
    // The count is recorded before the status is tested, so a wrong PIN still updates what
    // loginTries reports.
    recordTries(result);
    if (result.status != PivStatus::Ok)
        qDebug() << "TokenYubiKey::login(): PIN not accepted, code" << static_cast<int>(result.status)
                 << "tries left" << mLoginTries.value_or(0);
    return result.status == PivStatus::Ok;
}

void TokenYubiKey::recordTries(const PivCard::PinVerification& answer)
{
    // Ok, WrongPin and PinLocked are the answers in which the card gave a count; WrongPin with
    // triesLeft 2 makes loginTries return 2.
    switch (answer.status) {
    case PivStatus::Ok:
    case PivStatus::WrongPin:
    case PivStatus::PinLocked:
        mLoginTries = answer.triesLeft;
        break;
    default:
        // No verdict on the PIN (a transfer or size error): the count stays as it was.
        break;
    }
}

int TokenYubiKey::loginTries()
{
    // Callers decide on this count whether to ask for the PIN at all, so an untouched card
    // must report its real count, not 0, which reads as blocked. Once known it is kept: asking
    // again would reselect the application and undo a verification before signing.
    if (!mLoginTries && mCard) {
        // Asks the card for its count without sending a PIN.
        const PivCard::PinVerification answer = mCard->pinRetries();
        recordTries(answer);
        if (!mLoginTries)
            qDebug() << "TokenYubiKey::loginTries(): the key did not report its PIN tries, code"
                     << static_cast<int>(answer.status);
    }
    // 0 when no count is known: no card, or the card did not answer with one.
    return mLoginTries.value_or(0);
}

uint32_t TokenYubiKey::getTotpCode(uint64_t time)
{
    if (!isValidSlot(mSelectedSlot) || !mCard)
        return 0;
    // Another application may have been selected since init; its answer does not matter here,
    // the CALCULATE that follows tells.
    transmitOath(YubiKeyOath::selectCommand());
    const std::string& name = mSlotNames[static_cast<std::size_t>(mSelectedSlot)];
    // The counter is the time divided by the 10-second period: 1234567 gives counter 123456.
    const auto command = YubiKeyOath::calculateCommand(name, time / TotpPeriod);
    // Empty when the name does not fit a short APDU.
    if (!command)
        return 0;
    const PivCard::Reply reply = transmitOath(*command);
    // Both the transfer and the key's status word 9000 must succeed before the answer is read.
    const auto response = reply.status == PivStatus::Ok && reply.statusWord == YubiKeyOath::StatusOk
                              ? YubiKeyOath::parseCalculate(reply.data)
                              : std::nullopt;
    if (!response) {
        qDebug() << "TokenYubiKey::getTotpCode(): calculation failed, code" << static_cast<int>(reply.status)
                 << "status word" << Qt::hex << reply.statusWord;
        return 0;
    }
    // The 20-byte array converts to the fixed-size span dynamicTruncate takes.
    const uint32_t value = Totp::dynamicTruncate(response->hmac);
    // A truncated value of 123456789 gives 456789 for 6 digits and 23456789 for 8; other digit
    // counts give 0.
    switch (response->digits) {
    case 6:
        return value % 1000000;
    case 8:
        return value % 100000000;
    default:
        qDebug() << "TokenYubiKey::getTotpCode(): unsupported digit count" << response->digits;
        return 0;
    }
}

bool TokenYubiKey::storeSecret(std::string_view name, ByteSpan secret)
{
    if (!mCard)
        return false;
    // As in getTotpCode, the select's answer is ignored; the PUT's status word decides.
    transmitOath(YubiKeyOath::selectCommand());
    // Empty when the name exceeds 255 bytes, the secret 253, or both together the 255 bytes Lc can
    // say.
    const auto command = YubiKeyOath::putTotpCommand(name, secret);
    if (!command) {
        qDebug() << "TokenYubiKey::storeSecret(): name and secret are too long for one command.";
        return false;
    }
    const PivCard::Reply reply = transmitOath(*command);
    // A transfer that worked may still carry the key's refusal (no space, wrong data).
    if (reply.status != PivStatus::Ok || reply.statusWord != YubiKeyOath::StatusOk) {
        qDebug() << "TokenYubiKey::storeSecret(): the key did not store the credential, code"
                 << static_cast<int>(reply.status) << "status word" << Qt::hex << reply.statusWord;
        return false;
    }
    return true;
}

std::string TokenYubiKey::getCertificate()
{
    if (!mCard)
        return {};
    // The vector's size is the room offered; readCertificate shrinks it to the certificate's
    // length or reports a size error for a longer one.
    std::vector<uint8_t> der(CertificateLength);
    const PivStatus status = mCard->readCertificate(PivKey::Signature, der);
    if (status != PivStatus::Ok || der.empty()) {
        qDebug() << "TokenYubiKey::getCertificate(): no certificate read, code" << static_cast<int>(status);
        return {};
    }
    return "-----BEGIN CERTIFICATE-----\n" + Botan::base64_encode(der.data(), der.size()) +
           "\n-----END CERTIFICATE-----";
}

bool TokenYubiKey::sign(ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    if (!mCard)
        return false;
    // The host hashes; the card signs only the 32-byte digest with the P-256 key in slot 9C.
    const std::vector<uint8_t> digest = Crypto::Sha256(data);
    // Room for the DER signature; the card's sign shrinks it to what was written.
    std::vector<uint8_t> der(SignatureRoom);
    const PivStatus status = mCard->sign(digest, PivAlgorithm::EccP256, PivKey::Signature, der);
    if (status != PivStatus::Ok) {
        qDebug() << "TokenYubiKey::sign(): the key did not sign, code" << static_cast<int>(status);
        return false;
    }
    if (!PivSignatureFormat::ecdsaHalvesFromDer(der, r, s)) {
        qDebug() << "TokenYubiKey::sign(): the key's signature is not a DER sequence of two integers.";
        return false;
    }
    return true;
}

SignatureResult TokenYubiKey::signRSA2048(ByteSpan data, std::vector<uint8_t>& signature)
{
    if (!mCard)
        return SignatureResult::Failed;
    // The card applies the raw RSA operation, so the padded block is built here around the SHA-256
    // digest.
    const std::vector<uint8_t> block = PivSignatureFormat::pkcs1v15Sha256Block(Crypto::Sha256(data));
    const PivStatus status = mCard->sign(block, PivAlgorithm::Rsa2048, PivKey::Authentication, signature);
    // AuthenticationError means the PIN was not verified on this connection; size and parse errors
    // become BadData; WrongPin and every other code become Failed.
    switch (status) {
    case PivStatus::Ok:
        return SignatureResult::Signed;
    case PivStatus::AuthenticationError:
        return SignatureResult::NotAuthenticated;
    case PivStatus::SizeError:
    case PivStatus::ParseError:
        return SignatureResult::BadData;
    default:
        return SignatureResult::Failed;
    }
}

} // namespace Vexa
