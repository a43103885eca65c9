// Fuzz target: the secure client's handshake and login against a device whose answers are
// fuzzed but authentic in form. The simulated device seals each fuzzed answer with the
// session's keys, so that the MAC holds and the payload reaches the client's decoders:
// the init reply's encrypted part (the device's signature and certificates), every answer of
// the login, and the object-access container afterwards.
// With a flag, the device answers the init request with a fuzzed frame of its own instead.
// Invariants: a replaced init secret or init reply never passes the handshake, and only a
// device that passed
// it receives anything encrypted (the server authentication response first); a login succeeds
// only after the device answered with the authentication result "succeeded"; a container
// reply that arrives is exactly what the device sealed.
//
// Input: flags (see fuzz_formats.h), the replacement secret and the replacement init reply
// when flagged, then one record per device answer: the login's first, the object-access
// container's after the login.

#include "fuzz_support.h"
#include "fuzz_formats.h"

#include "security/secure_com_client.h"
#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <deque>
#include <memory>
#include <utility>

namespace {

using Fuzz::Bytes;

const TestPki::Pki& pki()
{
    static const auto instance = std::make_unique<TestPki::Pki>(TestPki::Pki::generate());
    return *instance;
}

struct Answers {
    std::deque<Bytes> records;
    std::vector<Bytes> loginAnswers;
    std::optional<Bytes> lastContainer;

    std::optional<Bytes> next()
    {
        if (records.empty())
            return std::nullopt;
        Bytes record = std::move(records.front());
        records.pop_front();
        return record;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    pki();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const bool secretReplaced = (flags & Fuzz::SecureClient::SecretReplaced) != 0;
    const Bytes secret = secretReplaced ? input.record() : Bytes{};
    const bool initReplyReplaced = (flags & Fuzz::SecureClient::RawInitReply) != 0;
    const Bytes initReply = initReplyReplaced ? input.record() : Bytes{};
    const bool genuineHandshake = !secretReplaced && !initReplyReplaced;
    auto answers = std::make_shared<Answers>();
    while (!input.empty())
        answers->records.push_back(input.record());

    Sim::SecureSessionRig rig(pki(), 251);
    if (secretReplaced)
        rig.server->setInitReplySecretFilter([secret](Bytes) { return secret; });
    if (initReplyReplaced) {
        // The device answers its first frame of the session with the fuzzed frame; later
        // frames reach the session server as usual.
        auto answered = std::make_shared<bool>(false);
        rig.device->setHandler(PLIX_CONTAINER_SECURE_SESSION, [initReply, answered, server = rig.server](uint8_t, const Bytes& frame) {
            if (std::exchange(*answered, true))
                return server->handleFrame(frame);
            return Sim::ContainerReply{initReply, 0};
        });
    }
    rig.server->setLoginHandler([answers](const Bytes&) -> std::optional<Bytes> {
        auto answer = answers->next();
        if (answer)
            answers->loginAnswers.push_back(*answer);
        return answer;
    });
    rig.server->setObjectAccessHandler([answers](uint8_t, const Bytes&) {
        auto answer = answers->next();
        answers->lastContainer = answer;
        return answer ? Sim::ContainerReply{*answer, 0} : Sim::ContainerReply::error(8);
    });
    Fuzz::SecureClient::answerEveryQuestion(rig.plainClient->authentication(), flags,
                                            [](uint64_t challenge) { return static_cast<uint32_t>(challenge % 1000000); });

    auto client = std::make_shared<Vexa::SecureComClient>();
    const bool established = client->init(rig.plainClient).ok();
    const auto received = rig.server->receivedPayloads();
    if (!established) {
        // Nothing travels encrypted to a device that did not prove itself.
        FUZZ_CHECK(received.size() <= (genuineHandshake ? 1u : 0u));
        return 0;
    }
    FUZZ_CHECK(genuineHandshake);
    FUZZ_CHECK(received.size() == 1 && received[0].innerPayload == (Bytes{1, 1}));

    const LoginResult login = client->login();
    if (login == LoginResult::Succeeded) {
        bool deviceSaidYes = false;
        for (const auto& answer : answers->loginAnswers)
            deviceSaidYes = deviceSaidYes || (answer.size() >= 2 && answer[0] == 17 && answer[1] == 1);
        FUZZ_CHECK(deviceSaidYes);
    }

    if (client->sendContainer(Fuzz::SecureClient::readRequest(), PLIX_CONTAINER_OBJECT_ACCESS).ok() &&
        client->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok()) {
        FUZZ_CHECK(answers->lastContainer.has_value());
        FUZZ_CHECK(client->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS) == *answers->lastContainer);
    }
    (void)client->logout();
    return 0;
}
