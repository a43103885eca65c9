#pragma once

#include "link/authenticator.h"
#include "link/certificate_store.h"
#include "link/login_result.h"
#include "link/plix_packet.h"
#include "link/result.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexa {

// Details of the last send or receive of a container-transfer client.
struct ContainerTransferError {
    // The transport failed (a send without acknowledgement, a failed reply request). Cleared
    // at the start of every send and receive.
    bool transfer = false;
    // Code of the most recent error packet from the device (0 to 8) since the current
    // container went out; 0 when the device sent none. Reset when a new container is sent.
    int32_t plixCode = 0;
};

// How the upper layers exchange typed containers with the device. One exchange is
// sendContainer(data, type), receiveReply(type), then replyDataGet(type).
class ContainerTransferClient {
public:
    ContainerTransferClient() = default;
    ContainerTransferClient(const ContainerTransferClient&) = default;
    ContainerTransferClient& operator=(const ContainerTransferClient&) = default;
    virtual ~ContainerTransferClient() = default;

    virtual std::chrono::seconds timeSinceLastCommunication() const = 0;
    virtual ContainerTransferError lastError() const = 0;
    virtual LoginResult login() = 0;
    virtual Authenticator& authentication() = 0;
    virtual CertificateStore& certStore() = 0;
    virtual bool isSecure() const = 0;
    virtual std::string serverId() const = 0;
    virtual Result logout() = 0;
    // Success when every packet of the container was accepted.
    virtual Result sendContainer(const std::vector<uint8_t>& data, plix_container_type_t type) = 0;
    // Fetches the device's complete reply to the last container of that type.
    virtual Result receiveReply(plix_container_type_t type) = 0;
    // The reply of the type; valid after a successful receiveReply of that type.
    virtual const std::vector<uint8_t>& replyDataGet(plix_container_type_t type) const = 0;
};

using ContainerTransferClientPtr = std::shared_ptr<ContainerTransferClient>;

} // namespace Vexa
