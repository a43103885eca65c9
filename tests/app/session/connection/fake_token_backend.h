#pragma once

// A token in software for the login-callback tests, registered in Vexa::Token::sBackends:
// named TOTP slots over one secret, a PIN with a tries count (which may be set to 0 or below),
// and a user certificate whose key signs challenges. Every call is recorded.

#include "security/token_backend.h"

#include <botan/ecdsa.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ConnectionTest {

class FakeTokenBackend : public Vexa::TokenBackend {
public:
    bool present = true;
    std::vector<std::string> slotNames{"KIVO:tech"};
    std::vector<uint8_t> secret;
    bool pinNeeded = false;
    std::string pin = "0042";
    int tries = 3;
    std::string certificatePem;
    std::shared_ptr<Botan::ECDSA_PrivateKey> signingKey;
    // Drops the first byte of r, as a token that forgot the left padding would.
    bool shortR = false;

    // What the program did with the token.
    int selectedSlot = -1;
    std::vector<std::string> pinsTried;
    int signatures = 0;

    bool init() override { return present; }
    int slotCount() override { return static_cast<int>(slotNames.size()); }
    std::string slotName(int slot) override;
    void selectSlot(int slot) override;
    bool needsLogin(Vexa::TokenUseCase useCase) override;
    bool login(std::string_view typed) override;
    int loginTries() override { return tries; }
    uint32_t getTotpCode(uint64_t time) override;
    bool storeSecret(std::string_view, Vexa::ByteSpan) override { return false; }
    std::string getCertificate() override { return certificatePem; }
    bool sign(Vexa::ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s) override;

private:
    bool m_unlocked = false;
};

// Installs the backend as the only one for the life of the object.
class InstalledToken {
public:
    InstalledToken();
    ~InstalledToken();
    InstalledToken(const InstalledToken&) = delete;
    InstalledToken& operator=(const InstalledToken&) = delete;

    FakeTokenBackend& operator*() { return *backend; }
    FakeTokenBackend* operator->() { return backend.get(); }

    std::shared_ptr<FakeTokenBackend> backend = std::make_shared<FakeTokenBackend>();
};

} // namespace ConnectionTest
