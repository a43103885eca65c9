#pragma once

// The tool's own end-entity certificate and its key are installed with every copy of the
// tool, and its chain reaches the same root as a device's. A device that presents that
// certificate, or any certificate issued by the tool's intermediate (KivoPd), would pass the
// chain check and could sign with a key anybody can read. Such a certificate never
// identifies a device.

#include "link/certificate_store.h"
#include "security/crypto_bytes.h"

namespace Vexa {

// True when the device certificate (PEM or DER) is the store's EecKivoPd certificate or was
// issued by the tool's intermediate, named by the store's KivoPd certificate or by the
// issuer of EecKivoPd. Slots that are empty or do not parse are skipped. A device
// certificate that does not parse throws the cryptographic library's decoding exception.
bool presentsToolIdentity(ByteSpan deviceCertificate, const CertificateStore& store);

} // namespace Vexa
