// A firmware image sent by the update client to the simulated device's firmware-update
// receiver over the in-process transport with USB-sized packets (59 bytes): time per update,
// and how many bytes go to the device per byte of image, next to what the link's packets
// allow at best (56 data bytes of a 59-byte transfer packet). Wire bytes are the
// container-transfer packets sent to the device, header container included; packets of a
// container this large carry a wider packet number, so they hold fewer data bytes.

#include "link/plix_client.h"
#include "services/orvan_update_client.h"
#include "sim/firmware_update_receiver.h"
#include "sim/in_process_transport.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

constexpr uint64_t UsbPacketSize = 59;
constexpr double UsbDataPerPacket = 56;

} // namespace

static void BM_FirmwareUpdate(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    auto device = std::make_shared<Sim::ContainerTransferDevice>(UsbPacketSize);
    auto receiver = std::make_shared<Sim::FirmwareUpdateReceiver>(size);
    receiver->attachTo(*device);
    auto transport = std::make_shared<Sim::InProcessTransport>(device);
    auto client = std::make_shared<Vexa::PlixClient>();
    if (!transport->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim")).ok() ||
        !client->init(transport).ok()) {
        state.SkipWithError("link did not come up");
        return;
    }
    std::vector<uint8_t> image(size);
    std::iota(image.begin(), image.end(), uint8_t{0});
    OrvanUpdateClient update(client);
    update.setUpdateData(image);

    const uint64_t before = transport->bytesToDevice();
    for (auto _ : state) {
        if (!update.sendUpdate().ok()) {
            state.SkipWithError("update refused");
            break;
        }
        transport->clearRecords();
    }
    const auto updates = static_cast<double>(state.iterations());
    const double wire = static_cast<double>(transport->bytesToDevice() - before) / updates;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["payload_bytes"] = static_cast<double>(size);
    state.counters["wire_bytes"] = wire;
    state.counters["payload_per_wire"] = static_cast<double>(size) / wire;
    state.counters["link_limit"] = UsbDataPerPacket / static_cast<double>(UsbPacketSize);
}
BENCHMARK(BM_FirmwareUpdate)->Arg(512 * 1024)->Unit(benchmark::kMillisecond);
