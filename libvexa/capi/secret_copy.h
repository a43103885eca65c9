#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vexa::Capi {

// A copy of a secret that a host handed to a login function (password, raw private key,
// PIN), kept for the login callbacks that answer with it. Its bytes never move, and they are
// overwritten with zeros when the copy goes or when wipe() is called; a wiped copy has no
// value any more.
class SecretCopy {
public:
    explicit SecretCopy(std::span<const uint8_t> bytes);
    explicit SecretCopy(const std::string& text);
    ~SecretCopy();
    SecretCopy(const SecretCopy&) = delete;
    SecretCopy& operator=(const SecretCopy&) = delete;

    void wipe();
    bool isWiped() const { return m_wiped; }

    // Empty once wiped.
    std::span<const uint8_t> bytes() const;
    // Nothing once wiped.
    std::optional<std::string> text() const;

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    std::size_t m_size = 0;
    bool m_wiped = false;
};

// The secrets kept for the callbacks of one slot's session. Callbacks hold their copies;
// wipeAll overwrites every copy still alive at once, when the session leaves its slot, even
// where a copy of a callback outlives it.
class SecretKeeper {
public:
    SecretKeeper() = default;
    ~SecretKeeper();
    SecretKeeper(const SecretKeeper&) = delete;
    SecretKeeper& operator=(const SecretKeeper&) = delete;

    std::shared_ptr<const SecretCopy> keep(std::span<const uint8_t> bytes);
    std::shared_ptr<const SecretCopy> keep(const std::string& text);
    void wipeAll();

private:
    std::shared_ptr<const SecretCopy> track(std::shared_ptr<SecretCopy> copy);

    std::vector<std::weak_ptr<SecretCopy>> m_copies;
};

} // namespace Vexa::Capi
