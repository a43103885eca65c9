#pragma once

// Which buffers the holders of secrets (SecretUtf8) let go of, and whether each was all zeros
// then, recorded through SecretUtf8's wipe observer from any thread. One recorder at a time:
// it observes for as long as it lives.
//
//   SecretWipes wipes;
//   auto secret = std::make_shared<SecretUtf8>(QStringLiteral("Secret-12345"));
//   const char* buffer = secret->text().data();
//   ... hand it over, let the job run or be dropped ...
//   EXPECT_TRUE(wipes.zeroed(buffer));

#include "shell/text/secret_text.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

class SecretWipes {
public:
    SecretWipes()
    {
        clear();
        SecretUtf8::setWipeObserver(&observe);
    }
    ~SecretWipes()
    {
        SecretUtf8::setWipeObserver(nullptr);
        clear();
    }
    SecretWipes(const SecretWipes&) = delete;
    SecretWipes& operator=(const SecretWipes&) = delete;

    // A holder let go of this buffer, overwritten with zeros.
    bool zeroed(const char* buffer) const
    {
        std::lock_guard lock(s_mutex);
        return std::any_of(s_seen.begin(), s_seen.end(),
                           [buffer](const auto& wipe) { return wipe.first == buffer && wipe.second; });
    }

    void clear()
    {
        std::lock_guard lock(s_mutex);
        s_seen.clear();
    }

private:
    static void observe(const char* buffer, std::size_t size)
    {
        const bool zeros = size > 0 && std::all_of(buffer, buffer + size, [](char c) { return c == '\0'; });
        std::lock_guard lock(s_mutex);
        s_seen.emplace_back(buffer, zeros);
    }

    static inline std::mutex s_mutex;
    static inline std::vector<std::pair<const char*, bool>> s_seen;
};
