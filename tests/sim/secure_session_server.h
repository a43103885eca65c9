#pragma once

// The device side of the secure session: the handler of container type 1. It answers the
// tool's init request (checks the tool's chain and signature, agrees the session keys, sends
// its own certificates and signature encrypted), waits for the server authentication
// response, acknowledges the tool, and from then on opens every encrypted frame, checks its
// MAC and sequence number and answers it encrypted. Every frame is encoded and parsed here
// (SessionWire, DeviceSessionPeer) from the protocol tables with Botan, never with the
// library's zek_* codec or Vexa::Crypto.
//
// Plugging in:
//   auto server = std::make_shared<Sim::SecureSessionServer>(Sim::DeviceIdentity::genuine(pki), pki.root.der());
//   server->attachTo(*device);                     // container type 1
//   server->setObjectAccessHandler(objectServer);  // what would be container type 0
// Object-access containers travel inside encrypted frames (inner payload 3): the server
// decrypts the request, hands the plain container to the object-access handler with
// container type 0, and encrypts that handler's reply. A handler reply with an error code
// becomes a container-transfer error packet, as if the type-0 handler had refused the
// container itself; one that says the container was lost loses the encrypted one. The login factors (inner payloads 4 to 18) go to the login handler.
//
// Behaviour that the protocol tables leave open, as this simulated device shows it:
// - A frame that the device refuses is answered with an error frame (id 1) whose code is one
//   of ErrorCode below; the session state stays as it was, except where said.
// - The device checks the tool: the second certificate of the init request must chain to the
//   trust anchor through the first, and its key must have signed the third (the connection
//   certificate). Otherwise: ToolNotTrusted, and no session.
// - An init request at any time starts a new session: new ephemeral key, counters back to 1
//   (the device's next number to send) and 0 (the tool's last accepted number).
// - Session keys are 32 bytes when the reply version is 1.2 or later within major version 1,
//   otherwise 16; the reply carries the version set with setReplyVersion (default 1.3).
// - Before the server authentication response 01 01 no other inner payload is accepted
//   (UnexpectedFrame, and the session is dropped). The device acknowledges with 02 02.
// - An encrypted frame must carry a valid MAC and a sequence number above the tool's last
//   accepted one (FrameRefused otherwise); the number is taken only after the MAC check.
// - The close message (19) ends the session; the device answers it with an empty reply,
//   which the tool does not fetch. Encrypted frames after it: UnexpectedFrame.
// - The admin setup request (21, 341 bytes) is recorded and answered with the inner payload
//   set by setAdminSetupAnswer, by default 17 01 (account created, user logged in). A request
//   of another length: MalformedFrame.
// - Inner payloads without a handler here: UnsupportedPayload.
// - Whatever a login proved belongs to its session: the session reset handler hears of every
//   end of a session (close message, a new init request, a session dropped for a wrong
//   first frame, an expired session), so that a login handler can forget it.
// - An expired session (expireSession: the device's session time-out ran out, or it
//   restarted) is forgotten: every encrypted frame from then on is refused below the session
//   layer, with the container-transfer error ReceiverError (8), as a device that no longer
//   holds the keys cannot even read the frame. A new init request starts a session as usual.
// - The admin setup request may be answered by a handler (setAdminSetupHandler), which then
//   decides instead of the fixed answer.

#include "sim/container_transfer_device.h"
#include "sim/device_identity.h"
#include "support/device_session_peer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

// Misbehaviour on demand. A switch stays on until the faults are replaced or cleared. The
// switches on encrypted replies also hit the acknowledgement of the handshake (step 4).
struct SecureSessionFaults {
    // The init request is answered with an error frame of this code.
    std::optional<uint8_t> initErrorCode{};
    // The init reply's MAC does not match.
    bool initReplyBadMac = false;
    // The init reply's Rx, Ry name no point of the curve.
    bool initReplyPointOffCurve = false;
    // The init reply's ciphertext is one byte short of whole blocks, under a matching MAC.
    bool initReplyTruncatedCiphertext = false;
    // The server authentication response is answered with 02 and this byte instead of 02 02.
    std::optional<uint8_t> clientAuthAcknowledgement{};
    // Encrypted requests are answered with an error frame of this code.
    std::optional<uint8_t> errorCode{};
    // Encrypted replies carry a MAC that does not match.
    bool badMac = false;
    // Encrypted replies carry the number of the previous reply again.
    bool repeatSequenceNumber = false;
    // Encrypted replies carry this number, as a frame slipped in by a third party would; the
    // device's own counter does not move.
    std::optional<uint32_t> shownSequenceNumber{};
    // Encrypted replies are one byte short of whole blocks, under a matching MAC.
    bool truncatedCiphertext = false;
};

class SecureSessionServer : public std::enable_shared_from_this<SecureSessionServer> {
public:
    enum class State { Idle, AwaitingServerAuthentication, Established, Closed };

    // Codes of the device's error frames.
    enum ErrorCode : uint8_t {
        MalformedFrame = 1,     // CRC, length or layout wrong
        UnexpectedFrame = 2,    // a frame that does not fit the session's state
        ToolNotTrusted = 3,     // the tool's chain or signature does not check out
        FrameRefused = 4,       // an encrypted frame with a wrong MAC or an old sequence number
        UnsupportedPayload = 5, // an inner payload that nothing here answers
        InternalError = 6,      // the device failed itself
    };

    struct ReceivedPayload {
        uint32_t sequence = 0;
        std::vector<uint8_t> innerPayload; // decrypted
    };

    struct AdminSetupRequest {
        std::vector<uint8_t> name;     // 82 bytes as received
        std::vector<uint8_t> password; // 258 bytes as received
    };

    // The container-transfer error with which an expired session's frames are refused.
    static constexpr uint8_t ReceiverError = 8;

    // Answers one decrypted inner payload of the login with the inner payload to send back,
    // or with nothing to refuse it (UnsupportedPayload).
    using PayloadHandler = std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>&)>;

    // trustAnchor: the DER certificate that the tool's chain must reach.
    SecureSessionServer(DeviceIdentity identity, std::vector<uint8_t> trustAnchor);

    // Registers this server as the device's handler of container type 1; the device keeps it
    // alive.
    void attachTo(ContainerTransferDevice& device);
    // One complete container of type 1, as the device hands it over.
    ContainerReply handleFrame(const std::vector<uint8_t>& container);

    void setObjectAccessHandler(ContainerHandler handler);
    void setLoginHandler(PayloadHandler handler);
    // Called, under the server's lock, whenever a session ends or a new one begins.
    void setSessionResetHandler(std::function<void()> handler);
    // What the next init reply presents.
    void setIdentity(DeviceIdentity identity);
    void setReplyVersion(uint16_t version);
    void setAdminSetupAnswer(std::vector<uint8_t> innerPayload);
    // Answers each admin setup request (name and password fields as received) with the inner
    // payload to send back; runs under the server's lock. Empty: the fixed answer.
    using AdminSetupHandler = std::function<std::vector<uint8_t>(const AdminSetupRequest&)>;
    void setAdminSetupHandler(AdminSetupHandler handler);
    // Runs whenever an init request arrives, on the thread that brought it and before the
    // server takes its lock or answers: a test holds the tool in its handshake for as long as
    // it needs (a device that is slow to start a session). Empty: none.
    void setInitRequestHook(std::function<void()> hook);
    // Forgets the current session, as the device's session time-out does; see above.
    void expireSession();
    bool isSessionExpired() const;
    // Hands the plaintext of each init reply's encrypted part (the device's signature and its
    // two certificates) to `filter` and sends what it returns instead, under a MAC that
    // matches: a device whose handshake answer is wrong in content but authentic in form.
    // An empty function sends the genuine part again.
    using SecretFilter = std::function<std::vector<uint8_t>(std::vector<uint8_t>)>;
    void setInitReplySecretFilter(SecretFilter filter);
    void setFaults(SecureSessionFaults faults);
    void clearFaults() { setFaults({}); }

    State state() const;
    // Every inner payload that the device accepted, in order, with its sequence number.
    std::vector<ReceivedPayload> receivedPayloads() const;
    std::vector<AdminSetupRequest> adminSetupRequests() const;
    // The sequence numbers of the encrypted replies sent so far in this session.
    std::vector<uint32_t> sentSequenceNumbers() const;
    // The connection certificate of the last trusted init request.
    std::vector<uint8_t> toolConnectionCertificate() const;
    // 16 or 32 once a session has keys, 0 before.
    std::size_t sessionKeyLength() const;

private:
    ContainerReply handleInitRequest(const std::vector<uint8_t>& payload);
    ContainerReply handleEncrypted(const std::vector<uint8_t>& frame);
    ContainerReply handleInnerPayload(const std::vector<uint8_t>& payload);
    ContainerReply encryptedReply(const std::vector<uint8_t>& innerPayload);
    void resetSession(State state);
    static ContainerReply errorReply(uint8_t code);
    bool trustsTool(const std::vector<uint8_t>& intermediate, const std::vector<uint8_t>& certificate,
                    const std::vector<uint8_t>& connectionCertificate, const std::array<uint8_t, 32>& r,
                    const std::array<uint8_t, 32>& s) const;
    std::vector<uint8_t> signConnectionCertificate(const std::vector<uint8_t>& connectionCertificate) const;

    mutable std::mutex mMutex;
    DeviceIdentity mIdentity;
    const std::vector<uint8_t> mTrustAnchor;
    ContainerHandler mObjectAccessHandler;
    PayloadHandler mLoginHandler;
    std::function<void()> mSessionResetHandler;
    uint16_t mReplyVersion = 0x0103;
    std::vector<uint8_t> mAdminSetupAnswer{17, 1};
    AdminSetupHandler mAdminSetupHandler;
    std::function<void()> mInitRequestHook;
    bool mExpired = false;
    SecretFilter mSecretFilter;
    SecureSessionFaults mFaults;

    State mState = State::Idle;
    std::unique_ptr<TestSupport::DeviceSessionPeer> mPeer;
    std::size_t mKeyLength = 0;
    uint32_t mNextSequence = 1;     // the device's next number to send
    uint32_t mLastToolSequence = 0; // the tool's last accepted number
    std::vector<uint8_t> mToolConnectionCertificate;
    std::vector<ReceivedPayload> mReceived;
    std::vector<uint32_t> mSentSequences;
    std::vector<AdminSetupRequest> mAdminSetupRequests;
};

} // namespace Sim
