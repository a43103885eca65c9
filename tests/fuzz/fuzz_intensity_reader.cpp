// Fuzz target: the live intensity reader over whatever the device's data-set number does
// between reads (steps, wraps, repeats, numbers past the counter's range) and whatever time
// passes, with restarts of the reader among them (a link that came back). Invariants: a read
// with a new segment gives ten samples of consecutive indices in rising time order, each 10 ms
// after the one before; and no sample is ever dated at or before one given out earlier, so
// that the samples of a polling run can always be stored as one recording that loads again.
//
// Input: steps as fuzz_formats.h describes them (ReaderSteps). The device is the simulated
// object server behind an object-access client; its data-set number is the input's.

#include "answering_link.h"
#include "fuzz_formats.h"
#include "fuzz_support.h"

#include "shell/live/intensity_reader.h"
#include "shell/values/time.h"

#include "objects/plot_variables.h"
#include "objects/tavo_service.h"

#include "sim/object_server.h"

#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr uint16_t kDataSetNumber = 2374;
constexpr uint32_t kEveryRole = 0xFFFFFFFFu;

// One device and its request queue for the whole process; each input gets a new reader.
struct Device {
    Device()
    {
        server->setSessionRoles(0xFFFFFFFFu);
        // The segment objects alone, without a clock behind them: the input sets the number.
        server->define({2372, 2, kEveryRole, kEveryRole});
        server->define({2373, 2, kEveryRole, kEveryRole});
        server->define({kDataSetNumber, 2, kEveryRole, 0});
        for (uint16_t id = 2375; id <= 2393; id = static_cast<uint16_t>(id + 2))
            server->define({id, 4, kEveryRole, 0});
        client->init(std::make_shared<Fuzz::AnsweringLink>([server = server](const Fuzz::Bytes& request) {
            return server->handleFrame(request, Sim::ObjectServer::Channel::Session);
        }));
        service = std::make_shared<Vexa::TavoService>(client, client->dataMap());
        thread = std::thread([s = service] { s->exec(); });
        // A request handed in before the loop runs would be cancelled.
        while (service->state() == Vexa::TavoService::ConnectionState::NotRunning)
            std::this_thread::yield();
    }
    ~Device()
    {
        service->stop();
        thread.join();
    }

    std::shared_ptr<Sim::ObjectServer> server = std::make_shared<Sim::ObjectServer>();
    std::shared_ptr<Vexa::TavoClient> client = std::make_shared<Vexa::TavoClient>();
    std::shared_ptr<Vexa::TavoService> service;
    std::thread thread;
};

Device& device()
{
    static Device instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    (void)device();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Device& d = device();
    Fuzz::Input input(data, size);
    int64_t nowMs = 1'709'279'999'000; // 2024-03-01 07:59:59 UTC
    IntensityReader reader(d.service, d.client->dataMap());
    reader.setClock([&nowMs] { return Time::Point{std::chrono::milliseconds(nowMs)}; });
    FUZZ_CHECK(reader.selectValues(Parameter::Plot::Intensity));
    FUZZ_CHECK(reader.start());

    std::vector<IntensityReader::Sample> samples;
    IntensityReader::DiagnosisRecord diagnosis;
    std::optional<int64_t> last;
    for (size_t step = 0; !input.empty() && step < 256; ++step) {
        const uint16_t number = input.u16();
        const uint16_t control = input.u16();
        if (control & Fuzz::ReaderSteps::Restart)
            FUZZ_CHECK(reader.start());
        nowMs += Fuzz::ReaderSteps::pauseMs(control);
        FUZZ_CHECK(d.server->setValue(kDataSetNumber, {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8)}));
        if (!reader.readValues(samples, diagnosis).ok())
            continue;
        FUZZ_CHECK(samples.size() == 10);
        for (size_t k = 0; k < samples.size(); ++k) {
            FUZZ_CHECK(samples[k].index == samples[0].index + k);
            FUZZ_CHECK(samples[k].time == samples[0].time + static_cast<int64_t>(10 * k));
        }
        FUZZ_CHECK(!last || samples.front().time > *last);
        last = samples.back().time;
    }
    return 0;
}
