#pragma once

// A container-transfer client without packets: each container sent is answered at once by a
// function, and that answer is the reply until the next container. The object-access client
// runs over it against a fuzzed reply or straight against the simulated object server.

#include "objects/tavo_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Fuzz {

class AnsweringLink : public Vexa::ContainerTransferClient {
public:
    using Answer = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)>;

    explicit AnsweringLink(Answer answer)
        : m_answer(std::move(answer))
    {
    }

    std::chrono::seconds timeSinceLastCommunication() const override { return std::chrono::seconds(0); }
    Vexa::ContainerTransferError lastError() const override { return {}; }
    LoginResult login() override { return LoginResult::Failed; }
    Vexa::Authenticator& authentication() override { return m_authentication; }
    CertificateStore& certStore() override { return m_certificates; }
    bool isSecure() const override { return false; }
    std::string serverId() const override { return {}; }
    Result logout() override { return Result::failure(); }
    Result sendContainer(const std::vector<uint8_t>& request, plix_container_type_t) override
    {
        m_reply = m_answer(request);
        return Result::success();
    }
    Result receiveReply(plix_container_type_t) override { return Result::success(); }
    const std::vector<uint8_t>& replyDataGet(plix_container_type_t) const override { return m_reply; }

    // The answer to the last container sent.
    const std::vector<uint8_t>& reply() const { return m_reply; }

private:
    Answer m_answer;
    std::vector<uint8_t> m_reply;
    Vexa::Authenticator m_authentication;
    CertificateStore m_certificates;
};

} // namespace Fuzz
