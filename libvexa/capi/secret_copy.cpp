/*
 * Holds a secret in one heap block that is allocated once, so its bytes never move while callbacks
 * read them, and scrubs the block on wipe() and in the destructor. SecretKeeper creates each copy
 * as a shared pointer and keeps only a weak reference to it. The callbacks therefore own the
 * copies, while the keeper can still wipe every copy that is alive.
 */
#include "capi/secret_copy.h"

#include <botan/mem_ops.h>

#include <algorithm>
#include <cstring>

namespace Vexa::Capi {

// At least one byte is allocated, so an empty secret still has a valid block; m_size stays 0, so
// bytes() gives an empty span.
SecretCopy::SecretCopy(std::span<const uint8_t> bytes)
    : m_bytes(std::make_unique<uint8_t[]>(std::max<std::size_t>(bytes.size(), 1)))
    , m_size(bytes.size())
{
    if (!bytes.empty())
        std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
}

SecretCopy::SecretCopy(const std::string& text)
    : SecretCopy(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
{
}

SecretCopy::~SecretCopy()
{
    wipe();
}

void SecretCopy::wipe()
{
    Botan::secure_scrub_memory(m_bytes.get(), m_size);
    m_wiped = true;
}

std::span<const uint8_t> SecretCopy::bytes() const
{
    if (m_wiped)
        return {};
    return {m_bytes.get(), m_size};
}

std::optional<std::string> SecretCopy::text() const
{
    if (m_wiped)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(m_bytes.get()), m_size);
}

SecretKeeper::~SecretKeeper()
{
    wipeAll();
}

std::shared_ptr<const SecretCopy> SecretKeeper::keep(std::span<const uint8_t> bytes)
{
    return track(std::make_shared<SecretCopy>(bytes));
}

std::shared_ptr<const SecretCopy> SecretKeeper::keep(const std::string& text)
{
    return track(std::make_shared<SecretCopy>(text));
}

std::shared_ptr<const SecretCopy> SecretKeeper::track(std::shared_ptr<SecretCopy> copy)
{
    // Copies that no callback holds any more have wiped themselves.
    std::erase_if(m_copies, [](const std::weak_ptr<SecretCopy>& kept) { return kept.expired(); });
    m_copies.push_back(copy);
    return copy;
}

void SecretKeeper::wipeAll()
{
    for (const auto& kept : m_copies) {
        if (const auto copy = kept.lock())
            copy->wipe();
    }
    // After wipeAll the keeper tracks nothing, and the copies it wiped stay wiped even where
    // callbacks still hold them.
    m_copies.clear();
}

} // namespace Vexa::Capi
