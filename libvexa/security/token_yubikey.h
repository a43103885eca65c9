#pragma once

// The hardware token: a YubiKey reached over PC/SC. Its OATH application holds the TOTP
// credentials (one slot per credential) and computes their HMACs; its PIV application holds
// the user certificate with an ECDSA P-256 key in slot 9C and an RSA-2048 key in slot 9A,
// both guarded by the PIN. login must have verified the PIN on the current connection
// before sign or signRSA2048.
//
// The card is reached through a PivCard made by the card opener: YkpivCard (libykpiv) by
// default, a double in tests. Each init opens a new card context and connects again; the
// previous one is released first. A key that has been removed makes the next operation
// fail until init runs again. Every operation reports failure through its result and never
// writes a PIN, secret or code to the log.

#include "security/piv_card.h"
#include "security/token_backend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vexa {

class TokenYubiKey final : public TokenBackend {
public:
    // Makes a new card context; empty when the PIV library cannot create one.
    using CardOpener = std::function<std::unique_ptr<PivCard>()>;

    static constexpr const char* ReaderFilter = "Yubico";
    static constexpr uint64_t TotpPeriod = 10;
    static constexpr std::size_t MaxSlotNames = 25;
    static constexpr std::size_t MaxSlotNameLength = 79;
    static constexpr std::size_t OathResponseLength = 255;
    static constexpr std::size_t CertificateLength = 1024;
    static constexpr std::size_t SignatureRoom = 1024;

    // Over libykpiv.
    TokenYubiKey();
    explicit TokenYubiKey(CardOpener openCard);
    ~TokenYubiKey() override;

    // Opens the card, connects to the first reader whose name contains "Yubico", selects the
    // OATH application and lists its credentials. A failed listing keeps the earlier names.
    bool init() override;
    int slotCount() override;
    std::string slotName(int slot) override;
    void selectSlot(int slot) override;
    // Only signing needs the PIN.
    bool needsLogin(TokenUseCase useCase) override;
    // PIV PIN verification (the PIV application is selected first).
    bool login(std::string_view pin) override;
    // PIN attempts left as the card reported them at the last verification. Before the first
    // verification the card is asked (without a PIN); 0 when it cannot tell or there is no card.
    int loginTries() override;
    // The key computes the HMAC over time / 10 for the selected credential; the host
    // truncates. 0 on any failure.
    uint32_t getTotpCode(uint64_t time) override;
    // PUT of a TOTP credential (HMAC-SHA1, 6 digits); true only when the key accepted it.
    bool storeSecret(std::string_view name, ByteSpan secret) override;
    // PEM of the certificate in PIV slot 9C, its Base64 on one line; empty on failure.
    std::string getCertificate() override;
    // ECDSA P-256 over SHA-256 of the data with the key in slot 9C; r and s of 32 bytes.
    bool sign(ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s) override;

    // SHA-256 of the data in an EMSA-PKCS1-v1_5 block, signed raw by the RSA-2048 key in
    // slot 9A. The signature vector's size on entry is the room offered (256 bytes are
    // needed); on Signed it is resized to the signature.
    SignatureResult signRSA2048(ByteSpan data, std::vector<uint8_t>& signature);

private:
    bool isValidSlot(int slot) const;
    PivCard::Reply transmitOath(const std::vector<uint8_t>& command);
    void recordTries(const PivCard::PinVerification& answer);

    CardOpener mOpenCard;
    std::unique_ptr<PivCard> mCard;
    std::vector<std::string> mSlotNames;
    int mSelectedSlot = -1;
    // Empty until the card has reported a count on the current connection.
    std::optional<int> mLoginTries;
};

} // namespace Vexa
