#include "security/crypto.h"
#include "security/ec_key_agreement.h"
#include "security/encrypted_frame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<uint8_t> coordinate(const Botan::BigInt& value)
{
    const auto bytes = Botan::BigInt::encode_1363(value, 32);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

const Botan::PointGFp& peer()
{
    return Vexa::EcKeyAgreement::curve().get_base_point();
}

} // namespace

// ECDH on brainpool256r1 plus the four HKDF expansions: the cost of one handshake's keys.
static void BM_DeriveSessionKeys(benchmark::State& state)
{
    Vexa::Crypto crypto;
    crypto.switchToAES256();
    const auto x = coordinate(peer().get_affine_x());
    const auto y = coordinate(peer().get_affine_y());
    for (auto _ : state)
        crypto.deriveSessionKeys(x, y);
}
BENCHMARK(BM_DeriveSessionKeys);

// Seal and open one container of the given size. The older key schedule uses one key for
// both directions, so a single object can open what it sealed.
static void BM_SealAndOpen(benchmark::State& state)
{
    Vexa::Crypto crypto;
    crypto.switchToAES256();
    crypto.deriveSessionKeysOld(coordinate(peer().get_affine_x()), coordinate(peer().get_affine_y()));
    std::vector<uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
    payload[0] = 3;
    uint32_t tx = 1;
    uint32_t rx = 0;
    for (auto _ : state) {
        const auto sealed = Vexa::EncryptedFrame::seal(crypto, tx, payload);
        auto opened = Vexa::EncryptedFrame::open(crypto, rx, sealed.frame);
        if (!opened.ok())
            state.SkipWithError("frame did not open");
        benchmark::DoNotOptimize(opened.payload.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SealAndOpen)->Arg(64)->Arg(3087);
