// PasswordRules::check runs on every key press in a password field. Both passwords have 64
// code points, the longest the owners allow.

#include "shell/text/password_rules.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void checkPassword(benchmark::State& state, const std::string& password)
{
    PasswordRules rules(10, 64, 3);
    for (auto _ : state) {
        const bool ok = rules.check(password, password);
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel(std::to_string(password.size()) + " bytes");
}

void BM_CheckAscii64(benchmark::State& state)
{
    std::string password;
    for (int i = 0; i < 16; ++i)
        password += "k3Q!";
    checkPassword(state, password);
}

void BM_CheckMixed64(benchmark::State& state)
{
    // ASCII, two-, three- and four-byte code points: a, U+00E4, U+20AC, U+1F511.
    std::string password;
    for (int i = 0; i < 16; ++i)
        password += "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x94\x91";
    password[0] = '7';
    checkPassword(state, password);
}

} // namespace

BENCHMARK(BM_CheckAscii64);
BENCHMARK(BM_CheckMixed64);
