/*
 * Gives the key file path fixed at build time, if there is one, and loads a key file's bytes into
 * a certificate store.
 */
#include "capi/built_in_key.h"

#include <QFile>

#include <botan/mem_ops.h>

#include <span>

namespace Vexa::Capi {

std::optional<QString> builtInKeyFile()
{
#ifdef VEXA_BUILT_IN_KEY
    return QStringLiteral(VEXA_BUILT_IN_KEY);
#else
    return std::nullopt;
#endif
}

bool installKeyFile(CertificateStore& store, const QString& file)
{
    QFile key(file);
    if (!key.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = key.readAll();
    // A file that cannot be opened or is empty leaves the store untouched and returns false.
    if (bytes.isEmpty())
        return false;
    store.setKey(CertificateStore::Key::EecKivoPd,
                 std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                          static_cast<size_t>(bytes.size())));
    // Overwrites the read buffer after setKey, before the array is freed.
    Botan::secure_scrub_memory(bytes.data(), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace Vexa::Capi
