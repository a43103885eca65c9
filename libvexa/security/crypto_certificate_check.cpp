// Crypto::checkCertificate and its result mapping: X.509 path validation of a device's
// certificate chain against one trust anchor.

#include "security/crypto.h"

#include "link/certificate_parser.h"

#include <botan/certstor.h>
#include <botan/x509path.h>

#include <QDebug>
#include <QString>

#include <chrono>

namespace Vexa {
namespace {

bool isRevocationStatus(int code)
{
    // The library's OCSP and CRL outcomes, named by their status codes.
    return (code >= 1 && code <= 4) || code == 502 || code == 503 || (code >= 1002 && code <= 1004) ||
           (code >= 2002 && code <= 2006) || (code >= 4005 && code <= 4007) || (code >= 4501 && code <= 4504) ||
           code == 5000 || code == 5001;
}

} // namespace

Crypto::CertificateValidationResult Crypto::validationResultOf(int statusCode)
{
    // 504 and 505 are the newer codes for an expired or not yet valid trust anchor; Botan 2
    // reports those as 2001 and 2000, which map to the same results.
    switch (statusCode) {
    case 0:
        return CertificateValidationResult::Valid;
    case 505:
    case 2000:
        return CertificateValidationResult::NotYetValid;
    case 504:
    case 2001:
        return CertificateValidationResult::Expired;
    default:
        return isRevocationStatus(statusCode) ? CertificateValidationResult::RevocationProblem
                                              : CertificateValidationResult::Invalid;
    }
}

Crypto::CertificateValidationResult Crypto::checkCertificate(ByteSpan extra, ByteSpan certificate, ByteSpan anchor)
{
    const Botan::X509_Certificate intermediate = parseCertificate(extra);
    const Botan::X509_Certificate endEntity = parseCertificate(certificate);
    Botan::Certificate_Store_In_Memory trustStore;
    trustStore.add_certificate(parseCertificate(anchor));

    const Botan::Path_Validation_Restrictions restrictions(false, 110); // no revocation data required
    const Botan::Path_Validation_Result result = Botan::x509_path_validate(
        std::vector<Botan::X509_Certificate>{endEntity, intermediate}, restrictions, trustStore, "",
        Botan::Usage_Type::UNSPECIFIED, std::chrono::system_clock::now(), std::chrono::milliseconds(0));

    qDebug().noquote() << "Crypto::checkCertificate(): status:" << QString::fromStdString(result.result_string())
                       << "warnings:" << QString::fromStdString(result.warnings_string());
    return validationResultOf(static_cast<int>(result.result()));
}

} // namespace Vexa
