#pragma once

// PivCard over libykpiv and PC/SC. One object is one library context; destroying it
// disconnects and releases the context.

#include "security/piv_card.h"

#include <memory>

struct ykpiv_state;

namespace Vexa {

class YkpivCard final : public PivCard {
public:
    // A new library context, or nothing when the library cannot create one.
    static std::unique_ptr<PivCard> open();
    ~YkpivCard() override;

    bool connect(std::string_view readerNameContains) override;
    Reply transmit(ByteSpan commandApdu, std::size_t maxResponseLength) override;
    PinVerification verifyPin(std::string_view pin) override;
    PinVerification pinRetries() override;
    PivStatus readCertificate(uint8_t keySlot, std::vector<uint8_t>& certificate) override;
    PivStatus sign(ByteSpan input, uint8_t algorithm, uint8_t keySlot, std::vector<uint8_t>& signature) override;

private:
    explicit YkpivCard(ykpiv_state* state);

    ykpiv_state* mState;
};

} // namespace Vexa
