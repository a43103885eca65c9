// Fuzz target: object-access replies from the device, through TavoClient. The client reads,
// writes or identifies over a transfer client that answers every request with the fuzzed
// reply. Invariants: a rejected read leaves every object as it was; an accepted read is a
// frame with a matching CRC whose entries gave each object exactly its bytes; an accepted
// write is a write reply confirming as many ids as were written; identification gives either
// nothing or objects of their own sizes from a frame with a matching CRC; exactly an exception
// reply calls the exception callback, once, and names its code.
//
// Input: the operation (low two bits: read, write, identify; the rest picks the objects), then
// the reply.

#include "answering_link.h"
#include "fuzz_formats.h"
#include "fuzz_support.h"

#include "link/crc16.h"
#include "objects/tavo_client.h"

namespace {

using Fuzz::Bytes;
using ObjectPtr = std::shared_ptr<Vexa::NetworkObject>;

uint16_t u16At(const Bytes& frame, std::size_t offset)
{
    return static_cast<uint16_t>(frame.at(offset) | (frame.at(offset + 1) << 8));
}

bool crcMatches(const Bytes& frame)
{
    return frame.size() >= 2 && u16At(frame, frame.size() - 2) == crc16_modbus(frame.data(), frame.size() - 2);
}

// The entries of an accepted read reply, in reply order.
std::vector<std::pair<uint16_t, Bytes>> entriesOf(const Bytes& frame)
{
    std::vector<std::pair<uint16_t, Bytes>> entries;
    const uint16_t count = u16At(frame, 5);
    std::size_t offset = 7;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = u16At(frame, offset);
        const uint16_t size = u16At(frame, offset + 2);
        FUZZ_CHECK(offset + 4 + size <= frame.size() - 2);
        entries.emplace_back(id, Bytes(frame.begin() + static_cast<std::ptrdiff_t>(offset + 4),
                                       frame.begin() + static_cast<std::ptrdiff_t>(offset + 4 + size)));
        offset += 4 + size;
    }
    FUZZ_CHECK(offset == frame.size() - 2);
    return entries;
}

void fuzzRead(Vexa::TavoClient& client, const std::vector<ObjectPtr>& objects, const Bytes& reply)
{
    for (const auto& object : objects)
        object->setData(Bytes(object->size(), 0xEE));
    if (!client.read(objects).ok()) {
        for (const auto& object : objects)
            FUZZ_CHECK(object->data() == Bytes(object->size(), 0xEE));
        return;
    }
    FUZZ_CHECK(reply.at(0) == 4 && crcMatches(reply));
    // Each object took the first entry of its id that no object before it took.
    const auto entries = entriesOf(reply);
    FUZZ_CHECK(entries.size() == objects.size());
    std::vector<bool> used(entries.size(), false);
    for (const auto& object : objects) {
        std::size_t i = 0;
        while (i < entries.size() && (used[i] || entries[i].first != object->id()))
            ++i;
        FUZZ_CHECK(i < entries.size());
        used[i] = true;
        FUZZ_CHECK(object->data() == entries[i].second);
    }
}

void fuzzWrite(Vexa::TavoClient& client, const std::vector<ObjectPtr>& objects, const Bytes& reply)
{
    for (const auto& object : objects)
        object->setData(Bytes(object->size(), 0x01));
    if (client.write(objects).ok())
        FUZZ_CHECK(reply.at(0) == 2 && u16At(reply, 5) == objects.size());
}

void fuzzIdentify(Vexa::TavoClient& client, const Bytes& reply)
{
    const auto identity = client.identifyDevice();
    if (identity.empty())
        return;
    FUZZ_CHECK(reply.at(0) == 6 && crcMatches(reply));
    for (const auto& object : identity)
        FUZZ_CHECK(object->data().size() == object->size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const uint8_t operation = input.byte();
    const Bytes reply = input.rest();

    Vexa::TavoClient client;
    // Every container is answered with the same reply.
    FUZZ_CHECK(client.init(std::make_shared<Fuzz::AnsweringLink>([&reply](const Bytes&) { return reply; })).ok());
    int exceptions = 0;
    client.onException([&](Vexa::TavoClient::Error) { ++exceptions; });

    std::vector<ObjectPtr> objects;
    for (const uint16_t id : Fuzz::ObjectSets[(operation >> 2) % Fuzz::ObjectSets.size()])
        objects.push_back(Vexa::NetworkObject::Create(id, client.dataMap()));
    switch (operation & 3) {
    case Fuzz::ObjectRead: fuzzRead(client, objects, reply); break;
    case Fuzz::ObjectWrite: fuzzWrite(client, objects, reply); break;
    default: fuzzIdentify(client, reply); break;
    }

    // A header that reads, command 0, major version 1.
    const bool exceptionReply = reply.size() >= 5 && reply[0] == 0 && reply[2] == 0x01;
    FUZZ_CHECK(exceptions == (exceptionReply ? 1 : 0));
    if (exceptionReply)
        FUZZ_CHECK(client.lastError().tavoCode == (reply.size() > 5 ? reply[5] : 0));
    return 0;
}
