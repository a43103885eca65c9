#pragma once

// The stand-by backend that Token::init installs when no registered backend works: every
// question fails softly (0, empty, false), except login, which reports success because
// there is no PIN to refuse.

#include "security/token_backend.h"

namespace Vexa {

class NoopTokenBackend final : public TokenBackend {
public:
    bool init() override { return false; }
    int slotCount() override { return 0; }
    std::string slotName(int) override { return {}; }
    void selectSlot(int) override {}
    bool needsLogin(TokenUseCase) override { return false; }
    bool login(std::string_view) override { return true; }
    int loginTries() override { return 0; }
    uint32_t getTotpCode(uint64_t) override { return 0; }
    bool storeSecret(std::string_view, ByteSpan) override { return false; }
};

} // namespace Vexa
