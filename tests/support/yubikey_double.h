#pragma once

// A YubiKey in software for the token tests: the PC/SC reader list, the OATH application
// answering SELECT, LIST, CALCULATE and PUT as the YKOATH tables lay them out, and the PIV
// application with its PIN counter, the certificate of slot 9C, an ECDSA P-256 key in slot
// 9C and an RSA-2048 key in slot 9A. It is written from the command tables with Botan
// alone (no code of the token), so that a misreading in the token does not cancel out
// against the same misreading here.
//
//   auto key = std::make_shared<TestSupport::YubiKeyDouble>();
//   key->credentials.push_back({"plant-a", secret, 6});
//   Vexa::TokenYubiKey token(key->opener());
//   token.init();
//
// The key's state is public: tests set it up, inject faults and read what the token sent.

#include "security/piv_card.h"
#include "security/token_yubikey.h"

#include <botan/pk_keys.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class YubiKeyDouble : public std::enable_shared_from_this<YubiKeyDouble> {
public:
    static constexpr int PinTries = 3;
    static constexpr uint16_t StatusOk = 0x9000;

    struct Credential {
        std::string name;
        std::vector<uint8_t> secret;
        uint8_t digits = 6;
        uint8_t type = 0x21; // TOTP with HMAC-SHA1
    };

    enum class Applet { None, Piv, Oath };

    // --- What the key and its surroundings hold ---
    bool libraryWorks = true; // false: no PIV library context can be made
    bool present = true;      // false: the key has been pulled out
    std::vector<std::string> readers{"Yubico YubiKey OTP+FIDO+CCID 00 00"};
    bool hasOathApplication = true;
    std::vector<Credential> credentials;
    std::size_t credentialCapacity = 32;
    std::string pin = "123456";
    int pinTriesLeft = PinTries;
    std::shared_ptr<Botan::Private_Key> signatureKey;      // slot 9C, ECDSA P-256
    std::vector<uint8_t> signatureCertificate;              // slot 9C, DER
    std::shared_ptr<Botan::Private_Key> authenticationKey; // slot 9A, RSA-2048

    // --- Faults ---
    std::map<uint8_t, Vexa::PivStatus> failingTransfers; // by INS: the transfer itself fails
    std::optional<std::vector<uint8_t>> listAnswer;      // replaces the LIST data
    std::optional<std::vector<uint8_t>> calculateAnswer; // replaces the CALCULATE data
    std::optional<std::vector<uint8_t>> ecdsaSignature;  // replaces the DER signature of 9C
    std::optional<Vexa::PivStatus> signStatus;           // every signature ends with this code
    std::optional<Vexa::PivStatus> pinRetriesStatus;     // the count query ends with this code

    // --- What happened ---
    std::vector<std::vector<uint8_t>> commands; // every APDU, in order
    std::vector<std::string> verifiedPins;      // PINs the card was asked to check
    int pinRetriesQueries = 0;                  // counts asked without a PIN
    int contextsOpened = 0;
    int contextsOpen = 0;
    int mostContextsOpen = 0;
    Applet selected = Applet::None;
    bool pinVerified = false;

    // A card opener for Vexa::TokenYubiKey; every card it makes shares this key.
    Vexa::TokenYubiKey::CardOpener opener();

    // The commands with this INS, in order.
    std::vector<std::vector<uint8_t>> commandsWith(uint8_t ins) const;

    // Card side, called by the cards of opener().
    bool connect(std::string_view readerNameContains);
    Vexa::PivCard::Reply transmit(Vexa::ByteSpan apdu, std::size_t maxResponseLength);
    Vexa::PivCard::PinVerification verifyPin(std::string_view pin);
    Vexa::PivCard::PinVerification pinRetries();
    Vexa::PivStatus readCertificate(uint8_t keySlot, std::vector<uint8_t>& certificate);
    Vexa::PivStatus sign(Vexa::ByteSpan input, uint8_t algorithm, uint8_t keySlot, std::vector<uint8_t>& signature);

private:
    Vexa::PivCard::Reply answer(uint8_t ins, uint8_t p1, uint8_t p2, const std::vector<uint8_t>& data);
    Vexa::PivCard::Reply select(const std::vector<uint8_t>& aid);
    Vexa::PivCard::Reply list() const;
    Vexa::PivCard::Reply calculate(uint8_t p2, const std::vector<uint8_t>& data) const;
    Vexa::PivCard::Reply put(const std::vector<uint8_t>& data);
    void selectPiv();
};

} // namespace TestSupport
