#pragma once

#include "link/certificate_store.h"

#include <QString>

#include <optional>

namespace Vexa::Capi {

// The end-entity key of the production certificate set, when one was built into the library
// at configure time; nothing otherwise. The sources carry no key.
std::optional<QString> builtInKeyFile();

// Installs the bytes of a key file (a resource or a path) as key 0 of the store, when it
// opens and is not empty; true then. Otherwise key 0 stays as it was.
bool installKeyFile(CertificateStore& store, const QString& file);

} // namespace Vexa::Capi
