// A firmware image sent by the YModem sender over a real serial line (a socat pseudo-terminal
// pair) to lrzsz `rb`, as the bootloaders take it: time per upload, and the payload against
// the bytes the sender wrote, next to what the protocol allows at best (1024 data bytes in a
// block of 1029: start byte, block number and its complement, the data, CRC-16). The header
// block, the end of file and the closing empty header are the rest of the overhead. Each
// upload starts a fresh rb; setting up the line is not timed. rb paces itself: about a second
// passes before its first 'C', and it pauses again around the end of the batch, so each upload
// carries some three seconds of rb's own waiting; the small image shows that fixed part, the
// difference to the large one the line's rate.

#include "app/session/firmware/rb_starting_port.h"
#include "session/ymodem_sender.h"
#include "sim/rb_bootloader.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

namespace {

constexpr double YModemRbIdealPayloadPerBlock = 1024.0 / 1029.0;

// The port the sender writes through, counting what goes on the line.
class YModemRbCountingPort : public RbStartingPort {
public:
    YModemRbCountingPort(Sim::RbBootloader& rb, uint64_t& written)
        : RbStartingPort({&rb})
        , m_written(written)
    {
    }
    qint64 write(const QByteArray& data) override
    {
        const qint64 done = RbStartingPort::write(data);
        if (done > 0)
            m_written += static_cast<uint64_t>(done);
        return done;
    }

private:
    uint64_t& m_written;
};

void BM_YModemToRb(benchmark::State& state)
{
    if (PtyPair::tool("socat").isEmpty() || PtyPair::tool("rb").isEmpty()) {
        state.SkipWithError("socat or rb is missing");
        return;
    }
    const auto size = static_cast<qsizetype>(state.range(0));
    QByteArray image(size, '\0');
    std::iota(image.begin(), image.end(), char{0});

    uint64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rb = std::make_unique<Sim::RbBootloader>(QStringLiteral("bench"));
        if (!rb->waitUntilReady()) {
            state.SkipWithError("the serial line did not come up");
            break;
        }
        YModem::Sender sender(std::make_unique<YModemRbCountingPort>(*rb, written));
        if (!sender.openPort(rb->location())) {
            state.SkipWithError("the port did not open");
            break;
        }
        state.ResumeTiming();

        const bool sent = sender.sendFile(image, QStringLiteral("update.sfb"));

        state.PauseTiming();
        sender.closePort();
        if (!sent || rb->exitStatus() != 0 || QFileInfo(rb->receivedPath()).size() != size) {
            state.SkipWithError("rb did not receive the image");
            break;
        }
        rb.reset();
        state.ResumeTiming();
    }
    const auto uploads = static_cast<double>(state.iterations());
    const double wire = uploads > 0 ? static_cast<double>(written) / uploads : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["payload_bytes"] = static_cast<double>(size);
    state.counters["wire_bytes"] = wire;
    state.counters["payload_per_wire"] = wire > 0 ? static_cast<double>(size) / wire : 0;
    state.counters["ideal_per_block"] = YModemRbIdealPayloadPerBlock;
}
BENCHMARK(BM_YModemToRb)->Arg(40000)->Arg(512 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
