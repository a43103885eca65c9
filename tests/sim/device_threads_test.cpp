/*
 * Runs one ContainerTransferDevice against two PlixClients on separate threads, each with its own
 * InProcessTransport and container type, while a third thread keeps setting and clearing a
 * reply-get fault. Each client sends 50 containers and checks that the reply data matches what it
 * sent. The test expects no failures and 100 containers received in total.
 */
#include "sim/container_transfer_device.h"
#include "sim/in_process_transport.h"

#include "link/plix_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Sim;

// One simulated device driven from two threads at once, one container type each, while a
// third thread switches faults that neither exchange uses: every reply must stay whole.
TEST(DeviceThreads, ContainerTypesRunSideBySide)
{
    auto device = std::make_shared<ContainerTransferDevice>(59);
    // Handlers for types 0 and 1 each echo the container back with status 0, so a client can
    // compare the reply byte for byte with what it sent.
    for (uint8_t type = 0; type < 2; ++type)
        device->setHandler(type, [](uint8_t, const std::vector<uint8_t>& c) { return ContainerReply{c, 0}; });

    std::atomic<int> failures{0};
    auto run = [&](plix_container_type_t type) {
        auto transport = std::make_shared<InProcessTransport>(device);
        transport->init(std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "t"));
        Vexa::PlixClient client;
        client.init(transport);
        for (int i = 0; i < 50; ++i) {
            // Sizes run from 100 to 149, and the fill byte is type + i, so each container a thread
            // sends differs from its others.
            const std::vector<uint8_t> container(static_cast<size_t>(100 + i), static_cast<uint8_t>(type + i));
            if (!client.sendContainer(container, type).ok() || !client.receiveReply(type).ok() ||
                client.replyDataGet(type) != container)
                ++failures;
        }
    };
    std::atomic<bool> done{false};
    std::thread toggler([&] {
        while (!done) {
            device->setFaults({.errorOnReplyGet = ContainerTransferFaults::PacketError{99, 8}});
            device->clearFaults();
        }
    });
    std::thread first(run, PLIX_CONTAINER_OBJECT_ACCESS);
    std::thread second(run, PLIX_CONTAINER_SECURE_SESSION);
    first.join();
    second.join();
    // done is set only after both workers have joined, so the toggler keeps switching faults for
    // the whole exchange.
    done = true;
    toggler.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(device->containersReceived(), 100u);
}
