#pragma once

// The front end of the user's second factor. A Token picks a working backend from the
// process-wide list sBackends (or keeps the one it was given) and forwards every question
// to it. Backends are shared: every token that picks an entry of the list holds the same
// object, which must be used by one thread at a time.
//
//   Vexa::Token token;
//   if (token.init()) { token.selectSlot(0); code = token.getTotpCode(challenge); }
//
// After init a token always has a backend: when nothing works, the stand-by backend answers
// every question with a failure value (login with success). A token that has not been
// initialised answers every question with a failure value, login included.

#include "security/token_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexa {

// The user certificate's subject, as the program reads it to choose a system account.
struct CertificateSubject {
    std::string commonName;      // 2.5.4.3
    std::string title;           // 2.5.4.12
    std::string givenName;       // 2.5.4.42
    int organizationalUnit = 0;  // 2.5.4.11 as a decimal number: 1 manufacturer, 2 service
    int generationQualifier = 0; // 2.5.4.44 as a decimal number
};

class Token {
public:
    // Registered backends, tried in list order by init. Filled during start-up, before any
    // token is used; appending while another thread runs init is not allowed.
    static std::vector<std::shared_ptr<TokenBackend>> sBackends;

    Token() = default;
    explicit Token(std::shared_ptr<TokenBackend> backend);

    // Keeps the current backend when its init succeeds; otherwise takes the first entry of
    // sBackends whose init succeeds. When none does, installs the stand-by backend and
    // returns false.
    bool init();

    int slotCount();
    std::string slotName(int slot);
    void selectSlot(int slot);
    bool needsLogin(TokenUseCase useCase);
    bool login(std::string_view pin);
    int loginTries();
    uint32_t getTotpCode(uint64_t time);
    bool storeSecret(std::string_view name, ByteSpan secret);
    bool sign(ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s);
    std::string exportUserCertificate();

    // The subject of the backend's certificate. Throws the cryptographic library's decoding
    // exception for a certificate that does not parse (also for none), std::invalid_argument
    // or std::out_of_range for a number attribute that is not an int. A missing attribute
    // gives an empty text or 0.
    CertificateSubject getUserCertSubject();

    // Tokens keep no session: nothing to do.
    void logout() {}
    // Certificates are not written to tokens: always false, nothing is stored.
    bool importCertificate(ByteSpan certificate, ByteSpan privateKey);

    // The code a soft token holding this secret gives: period 10 s, 6 digits.
    static uint32_t calculateTotpCode(uint64_t time, ByteSpan secret);
    // Releases every registered backend.
    static void clearBackendList();

private:
    TokenBackend* backend(const char* operation) const;

    std::shared_ptr<TokenBackend> mBackend;
};

} // namespace Vexa
