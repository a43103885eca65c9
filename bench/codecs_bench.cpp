/*
 * Micro-benchmarks of the link codecs without any device: the Modbus CRC-16 over a filled buffer,
 * building one read request of 40 object ids, and splitting a container into fixed-size PLIX
 * packets. Buffers are made before each loop, so only the encoding is timed.
 */
#include "link/crc16.h"
#include "link/plix_packet.h"
#include "objects/tavo_frame.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_Crc16Modbus(benchmark::State& state)
{
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc16_modbus(data.data(), data.size()));
    // Iterations times buffer size gives the bytes hashed, for example 1000 passes at 4096 bytes
    // is 4,096,000 bytes. This lets the report show throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16Modbus)->Arg(64)->Arg(4096);

static void BM_ReadRequest40(benchmark::State& state)
{
    std::vector<uint8_t> buffer(89);
    for (auto _ : state) {
        tavo_request_t r{};
        // The request is initialised anew each pass into the same 89-byte buffer, then ids 0 to 39
        // are added.
        tavo_RequestInit(&r, buffer.data(), static_cast<uint32_t>(buffer.size()), TAVO_CMD_READ_REQUEST);
        for (uint16_t id = 0; id < 40; ++id)
            tavo_RequestIdAdd(&r, id);
        benchmark::DoNotOptimize(tavo_RequestFinalize(&r));
    }
}
BENCHMARK(BM_ReadRequest40);

static void BM_SplitContainer(benchmark::State& state)
{
    const uint64_t size = static_cast<uint64_t>(state.range(0));
    std::vector<uint8_t> container(size, 1);
    std::vector<uint8_t> packet(59);
    for (auto _ : state) {
        const plix_header_t header{PLIX_VERSION, size};
        const uint64_t n = plix_PacketCountGet(size, packet.size());
        // Packet indices start at 1, and only the first packet is a START packet. Each packet
        // carries the slice at its split offset with its split length.
        for (uint64_t i = 1; i <= n; ++i) {
            const plix_id_t id{0, i};
            const uint64_t len = plix_SplitSizeGet(i, size, packet.size());
            plix_PacketCreate(packet.data(), packet.size(), i == 1 ? PLIX_PACKET_START : PLIX_PACKET_TRANSFER, &header,
                              &id, container.data() + plix_SplitOffsetGet(i, size, packet.size()), len);
        }
        // No packet is read back, so this keeps the writes from being treated as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SplitContainer)->Arg(200)->Arg(65536);

BENCHMARK_MAIN();
