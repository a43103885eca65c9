/*
 * Forwards each token operation to one backend chosen by init. That backend is the one given at
 * construction if it initializes, otherwise the first entry of the static sBackends list that
 * initializes, otherwise a NoopTokenBackend. Until a backend is set, each forwarder logs and
 * returns 0, an empty string or false. The user's certificate subject is parsed from the
 * certificate text the backend exports.
 */
#include "security/token.h"

#include "link/certificate_parser.h"
#include "security/noop_token_backend.h"
#include "security/soft_token_backend.h"

#include <botan/pkix_types.h>
#include <botan/x509cert.h>

#include <QDebug>

namespace Vexa {
namespace {

std::string textAttribute(const Botan::X509_DN& subject, const char* oid)
{
    return subject.get_first_attribute(Botan::OID(oid)).value();
}

// Read like std::stoi: leading blanks and a sign allowed, trailing characters ignored.
int numberAttribute(const Botan::X509_DN& subject, const char* oid)
{
    const std::string text = textAttribute(subject, oid);
    // An empty attribute gives 0. Text that does not start with a number makes std::stoi throw
    // std::invalid_argument, and a number out of int range makes it throw std::out_of_range.
    return text.empty() ? 0 : std::stoi(text);
}

} // namespace

std::vector<std::shared_ptr<TokenBackend>> Token::sBackends;

Token::Token(std::shared_ptr<TokenBackend> backend)
    : mBackend(std::move(backend))
{
}

bool Token::init()
{
    // A given backend that fails to initialize is dropped, so the shared list is searched instead.
    if (mBackend && !mBackend->init())
        mBackend.reset();
    if (mBackend)
        return true;
    // The order of sBackends decides priority. The first entry to initialize wins, and it is
    // shared with the list rather than copied.
    for (const auto& candidate : sBackends) {
        if (candidate && candidate->init()) {
            mBackend = candidate;
            return true;
        }
    }
    // After falling back to the no-op backend, later calls stop logging, but init still returns
    // false.
    mBackend = std::make_shared<NoopTokenBackend>();
    return false;
}

TokenBackend* Token::backend(const char* operation) const
{
    // This happens only before init on a Token constructed with no backend, since init always
    // leaves one set.
    if (!mBackend)
        qDebug().nospace() << "Token::" << operation << "(): no token backend; init was not called.";
    return mBackend.get();
}

int Token::slotCount()
{
    auto* b = backend("slotCount");
    return b ? b->slotCount() : 0;
}

std::string Token::slotName(int slot)
{
    auto* b = backend("slotName");
    return b ? b->slotName(slot) : std::string();
}

void Token::selectSlot(int slot)
{
    if (auto* b = backend("selectSlot"))
        b->selectSlot(slot);
}

bool Token::needsLogin(TokenUseCase useCase)
{
    auto* b = backend("needsLogin");
    return b ? b->needsLogin(useCase) : false;
}

bool Token::login(std::string_view pin)
{
    auto* b = backend("login");
    return b ? b->login(pin) : false;
}

int Token::loginTries()
{
    auto* b = backend("loginTries");
    return b ? b->loginTries() : 0;
}

uint32_t Token::getTotpCode(uint64_t time)
{
    auto* b = backend("getTotpCode");
    return b ? b->getTotpCode(time) : 0;
}

bool Token::storeSecret(std::string_view name, ByteSpan secret)
{
    auto* b = backend("storeSecret");
    return b ? b->storeSecret(name, secret) : false;
}

bool Token::sign(ByteSpan data, std::vector<uint8_t>& r, std::vector<uint8_t>& s)
{
    auto* b = backend("sign");
    return b ? b->sign(data, r, s) : false;
}

std::string Token::exportUserCertificate()
{
    auto* b = backend("exportUserCertificate");
    return b ? b->getCertificate() : std::string();
}

CertificateSubject Token::getUserCertSubject()
{
    const std::string text = exportUserCertificate();
    const Botan::X509_Certificate certificate = parseCertificate(text);
    const Botan::X509_DN& subject = certificate.subject_dn();

    CertificateSubject result;
    result.commonName = textAttribute(subject, "2.5.4.3");
    result.title = textAttribute(subject, "2.5.4.12");
    result.givenName = textAttribute(subject, "2.5.4.42");
    // The organizational unit and generation qualifier are read as numbers, so a certificate whose
    // text there is not numeric makes this call throw.
    result.organizationalUnit = numberAttribute(subject, "2.5.4.11");
    result.generationQualifier = numberAttribute(subject, "2.5.4.44");
    return result;
}

bool Token::importCertificate(ByteSpan, ByteSpan)
{
    // Always refuses without consulting any backend.
    return false;
}

uint32_t Token::calculateTotpCode(uint64_t time, ByteSpan secret)
{
    // A temporary backend holds only this secret, selected in slot 0, and uses the 10-second,
    // 6-digit settings. Its copy of the secret is wiped when the temporary is destroyed.
    return SoftTokenBackend(secret).getTotpCode(time, SoftTokenBackend::Period, SoftTokenBackend::Digits);
}

void Token::clearBackendList()
{
    // Clearing the list releases only its shared ownership, so a Token that has already picked a
    // backend keeps that backend alive.
    sBackends.clear();
}

} // namespace Vexa
