// One whole handshake and one encrypted container round trip of the secure-session client
// against the simulated device, through the whole stack over the in-process transport. Both
// sides do their real cryptography, so the numbers include the device's half.

#include "security/secure_com_client.h"
#include "sim/secure_session_rig.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

const TestPki::Pki& pki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

// The client logs every step of the handshake; the measurements' output stays readable.
const bool quietDebugStream = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return true;
}();

} // namespace

static void BM_Handshake(benchmark::State& state)
{
    Sim::SecureSessionRig rig(pki());
    for (auto _ : state) {
        auto client = std::make_shared<Vexa::SecureComClient>();
        if (!client->init(rig.plainClient).ok())
            state.SkipWithError("handshake failed");
    }
}
BENCHMARK(BM_Handshake)->Unit(benchmark::kMillisecond);

// A request of the given size, answered with a reply of the same size.
static void BM_EncryptedRoundTrip(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    Sim::SecureSessionRig rig(pki());
    rig.server->setObjectAccessHandler([size](uint8_t, const std::vector<uint8_t>&) {
        return Sim::ContainerReply{std::vector<uint8_t>(size, 0x3C), 0};
    });
    auto client = std::make_shared<Vexa::SecureComClient>();
    if (!client->init(rig.plainClient).ok()) {
        state.SkipWithError("handshake failed");
        return;
    }
    const std::vector<uint8_t> request(size, 0x5A);
    for (auto _ : state) {
        if (!client->sendContainer(request, PLIX_CONTAINER_OBJECT_ACCESS).ok() ||
            !client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok()) {
            state.SkipWithError("round trip failed");
            break;
        }
        benchmark::DoNotOptimize(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS).data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_EncryptedRoundTrip)->Arg(64)->Arg(3086);
