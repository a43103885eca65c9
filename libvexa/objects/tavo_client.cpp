/*
 * Builds TAVO request frames (a header of command, version and body length, then the body, then a
 * CRC over everything before it), sends each as an object-access container over the client's
 * current link and checks the reply before any object is changed. The link is a plain PlixClient
 * after a connection init, or a SecureComClient once login or admin setup has wrapped it; it is
 * swapped only under m_linkMutex and released outside it. Read, write, login and logout run under
 * the recursive m_requestMutex and hold an in-flight token, which each init renews. m_lastError is
 * reset at the start of each exchange, and reports go to the result callback and standard output.
 */
#include "tavo_client.h"

#include "link/data_stream.h"
#include "link/plix_client.h"
#include "link/string_from.h"
#include "link/version.h"
#include "objects/tavo_frame.h"
#include "security/secure_com_client.h"

#include <QDebug>
#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

namespace Vexa {

namespace {

using ObjectPtr = std::shared_ptr<NetworkObject>;

// Writes a frame field by field and remembers whether every write succeeded.
class FrameWriter {
public:
    explicit FrameWriter(std::vector<uint8_t>& frame)
        : m_stream(frame)
    {
    }

    template <typename T>
    FrameWriter& operator<<(const T& value)
    {
        m_stream << value;
        // Once one write fails, ok() stays false for the rest of the frame, so builders check once
        // after the last field.
        m_ok = m_ok && m_stream.isWriteOk();
        return *this;
    }
    bool ok() const { return m_ok; }

private:
    DataStream m_stream;
    bool m_ok = true;
};

// Reads fields and remembers whether every read succeeded; a field beyond the end reads as 0.
class FrameReader {
public:
    explicit FrameReader(const std::vector<uint8_t>& frame)
        : m_stream(frame)
    {
    }

    template <typename T>
    T get()
    {
        T value{};
        m_stream >> value;
        m_ok = m_ok && m_stream.isReadOk();
        return value;
    }
    std::vector<uint8_t> bytes(uint16_t n)
    {
        // A zero length gives no bytes without asking the stream, so an empty entry leaves the
        // read state untouched.
        if (n == 0)
            return {};
        auto data = m_stream.read(n);
        m_ok = m_ok && m_stream.isReadOk();
        return data;
    }
    bool ok() const { return m_ok; }
    // How far the reader has got; crcMatches compares it with the reply's size to find bytes no
    // CRC covers.
    uint32_t offset() const { return m_stream.readOffset(); }

private:
    DataStream m_stream;
    bool m_ok = true;
};

struct Header {
    uint8_t command = 0;
    uint16_t version = 0;
    uint16_t length = 0;
};

// Reads the fields in frame order: command, version, then body length; a reply too short for them
// leaves zeros and ok() false.
Header readHeader(FrameReader& reader)
{
    Header header;
    header.command = reader.get<uint8_t>();
    header.version = reader.get<uint16_t>();
    header.length = reader.get<uint16_t>();
    return header;
}

// Appends the CRC of everything written so far; the frame was sized to hold it.
bool finishFrame(std::vector<uint8_t>& frame, FrameWriter& writer)
{
    // The CRC goes into the frame's last TAVO_CRC_SIZE bytes; it lands exactly there only because
    // the builders size the frame from the same length sum they write.
    const uint16_t crc = tavo_CrcCalculate(frame.data(), static_cast<uint32_t>(frame.size() - TAVO_CRC_SIZE));
    writer << crc;
    return writer.ok();
}

bool hasNull(const std::vector<ObjectPtr>& objects)
{
    // One null object fails the whole request before anything is built.
    return std::any_of(objects.begin(), objects.end(), [](const ObjectPtr& o) { return !o; });
}

std::optional<std::vector<uint8_t>> buildReadRequest(const std::vector<ObjectPtr>& objects)
{
    if (hasNull(objects))
        return std::nullopt;
    // The body is the 16-bit object count and two bytes per id: three objects give 2 + 6 = 8.
    const auto length = static_cast<uint16_t>(2 + 2 * objects.size());
    // Header and CRC sizes are added so that finishFrame finds the CRC's place at the very end.
    std::vector<uint8_t> frame(length + TAVO_HEADER_SIZE + TAVO_CRC_SIZE);
    FrameWriter writer(frame);
    writer << uint8_t{TAVO_CMD_READ_REQUEST} << uint16_t{TAVO_VERSION} << length
           << static_cast<uint16_t>(objects.size());
    for (const auto& object : objects)
        writer << object->id();
    if (!finishFrame(frame, writer))
        return std::nullopt;
    return frame;
}

std::optional<std::vector<uint8_t>> buildWriteRequest(const std::vector<ObjectPtr>& objects)
{
    if (hasNull(objects))
        return std::nullopt;
    // Summed in 64 bits so that many large objects cannot wrap before the check: objects of 2 and
    // 4 bytes give 2 + (4 + 2) + (4 + 4) = 16.
    uint64_t length = 2;
    for (const auto& object : objects)
        length += 4 + object->data().size();
    // The header's length field holds 16 bits; a longer body is refused rather than cut.
    if (length > 0xFFFF)
        return std::nullopt;
    std::vector<uint8_t> frame(length + TAVO_HEADER_SIZE + TAVO_CRC_SIZE);
    FrameWriter writer(frame);
    writer << uint8_t{TAVO_CMD_WRITE_REQUEST} << uint16_t{TAVO_VERSION} << static_cast<uint16_t>(length)
           << static_cast<uint16_t>(objects.size());
    for (const auto& object : objects) {
        // The size field tells the device how many bytes follow, so it is the data's length.
        writer << object->id() << static_cast<uint16_t>(object->data().size());
        // An empty object writes its id and a zero size only.
        if (!object->data().empty())
            writer << object->data();
    }
    if (!finishFrame(frame, writer))
        return std::nullopt;
    return frame;
}

// The CRC check of read and identify replies: the value after the last entry must be the
// reply's last two bytes and the CRC of every byte before them. Bytes after it would be data
// no CRC covers.
bool crcMatches(const std::vector<uint8_t>& reply, FrameReader& reader)
{
    const auto crc = reader.get<uint16_t>();
    return reader.ok() && reader.offset() == reply.size() &&
           crc == tavo_CrcCalculate(reply.data(), static_cast<uint32_t>(reply.size() - TAVO_CRC_SIZE));
}

} // namespace

TavoClient::TavoClient()
    : m_dataMap(DataMap::create())
{
}

TavoClient::~TavoClient()
{
    // The session ends with the client: a holder of its authenticator may keep the secure
    // session object alive for a while, and the device must not keep the login meanwhile.
    // Its own release later sends nothing more (one close message per login).
    if (const auto transfer = link(); transfer && transfer->isSecure())
        transfer->logout();
}

Result TavoClient::init(std::shared_ptr<Connection> connection)
{
    // The transport is chosen for the connection here; a null one is reported by the overload it
    // goes to.
    auto transport = ProtocolBase::create(connection);
    return init(std::move(connection), std::move(transport));
}

Result TavoClient::init(std::shared_ptr<Connection> connection, std::shared_ptr<ProtocolBase> transport)
{
    {
        std::lock_guard lock(m_linkMutex);
        // A fresh token: an exchange still holding the old one no longer counts as in flight on
        // the new link.
        m_inFlight = std::make_shared<int>(0);
        // Link and token are cleared before the transport opens, so any failure below leaves the
        // client with no link.
        m_transferClient.reset();
    }
    if (!transport) {
        report("TavoClient::init: no transport for this connection");
        return Result::failure();
    }
    Result opened = transport->init(std::move(connection));
    if (!opened.ok()) {
        report("TavoClient::init: transport init failed");
        return opened;
    }
    auto plain = std::make_shared<PlixClient>();
    Result result = plain->init(std::move(transport));
    // Only a plain client whose own init succeeded becomes the link.
    if (result.ok())
        setLink(std::move(plain));
    return result;
}

Result TavoClient::init(std::shared_ptr<ContainerTransferClient> transferClient)
{
    const bool given = transferClient != nullptr;
    {
        std::lock_guard lock(m_linkMutex);
        m_inFlight = std::make_shared<int>(0);
        // A null client is stored too, so the failure also leaves the client without a link.
        m_transferClient = std::move(transferClient);
    }
    if (!given) {
        report("TavoClient::init: no container-transfer client");
        return Result::failure();
    }
    return Result::success();
}

std::shared_ptr<ContainerTransferClient> TavoClient::link() const
{
    std::lock_guard lock(m_linkMutex);
    // A copy, so the caller keeps its link alive even while another thread swaps the member.
    return m_transferClient;
}

void TavoClient::setLink(std::shared_ptr<ContainerTransferClient> link)
{
    std::shared_ptr<ContainerTransferClient> previous;
    {
        std::lock_guard lock(m_linkMutex);
        previous = std::exchange(m_transferClient, std::move(link));
    }
    // A secure client that goes here closes its session in its destructor: outside the lock.
    previous.reset();
}

std::shared_ptr<int> TavoClient::inFlightToken() const
{
    std::lock_guard lock(m_linkMutex);
    return m_inFlight;
}

void TavoClient::report(const std::string& text)
{
    std::function<void(std::string)> callback;
    {
        std::lock_guard lock(m_requestMutex);
        // The callback is copied under the lock and called outside it; the text reaches standard
        // output even when no callback is set.
        callback = m_resultCallback;
    }
    if (callback)
        callback(text);
    std::cout << text + "\n" << std::flush;
}

bool TavoClient::enterExchange(std::unique_lock<std::recursive_mutex>& lock, std::shared_ptr<int>& token)
{
    lock = std::unique_lock(m_requestMutex);
    token = inFlightToken();
    // The recursive mutex lets the exchanging thread, for instance from a callback, come back
    // here; its copy is then the third owner (the member, the running exchange, this one) and the
    // nested exchange is refused without a report. Alone the count is two.
    if (token.use_count() > 2) {
        token.reset();
        lock.unlock();
        return false;
    }
    return true;
}

void TavoClient::copyTransferError(const ContainerTransferClient& link)
{
    const ContainerTransferError error = link.lastError();
    // Only the transfer flag and the PLIX code are taken; the TAVO code stays as exchange reset
    // it.
    m_lastError.transfer = error.transfer;
    m_lastError.plixCode = error.plixCode;
}

bool TavoClient::exchange(ContainerTransferClient& link, const std::vector<uint8_t>& request, const char* operation)
{
    const std::string name(operation);
    // The last error describes this request from here on, not an earlier one.
    m_lastError = Error{};
    if (!link.sendContainer(request, PLIX_CONTAINER_OBJECT_ACCESS).ok()) {
        copyTransferError(link);
        report(name + ": plixSendContainer failed plix error " + std::to_string(m_lastError.plixCode));
        return false;
    }
    if (!link.receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok()) {
        copyTransferError(link);
        report(name + ": plixReceiveReply failed");
        return false;
    }
    return true;
}

Result TavoClient::read(const std::vector<ObjectPtr>& objects)
{
    // An empty list asks the device nothing and succeeds even without a link.
    if (objects.empty()) {
        std::lock_guard lock(m_requestMutex);
        m_lastError = Error{};
        return Result::success();
    }
    // Refused before the lock, so m_lastError still describes the previous request.
    if (objects.size() > MaxObjectsPerRequest) {
        report("TavoClient::read: too many parameters: " + std::to_string(objects.size()) + " > " +
               std::to_string(MaxObjectsPerRequest));
        return Result::failure();
    }
    // The frame is built before the lock is taken; a null object ends the read here.
    const auto request = buildReadRequest(objects);
    if (!request) {
        report("TavoClient::read: buildReadRequest failed");
        return Result::failure();
    }

    std::unique_lock<std::recursive_mutex> lock;
    std::shared_ptr<int> token;
    // Fails without a report while a nested exchange is under way.
    if (!enterExchange(lock, token))
        return Result::failure();
    const auto transfer = link();
    if (!transfer) {
        // No exchange took place, but the last error is still set so that it does not describe an
        // earlier request.
        m_lastError = Error{true, 0, 0};
        report("TavoClient::read: not initialised");
        return Result::failure();
    }
    if (!exchange(*transfer, *request, "TavoClient::read"))
        return Result::failure();
    // extractReadReply changes the objects only when the whole reply checks out.
    if (!extractReadReply(transfer->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objects)) {
        report("TavoClient::read: plixExtractReadReply failed");
        return Result::failure();
    }
    m_lastError = Error{};
    return Result::success();
}

Result TavoClient::write(const std::vector<ObjectPtr>& objects)
{
    if (objects.empty()) {
        std::lock_guard lock(m_requestMutex);
        m_lastError = Error{};
        return Result::success();
    }
    if (objects.size() > MaxObjectsPerRequest) {
        report("TavoClient::write: too many parameters: " + std::to_string(objects.size()) + " > " +
               std::to_string(MaxObjectsPerRequest));
        return Result::failure();
    }
    // buildWriteRequest also refuses a body longer than its 16-bit length field can state.
    const auto request = buildWriteRequest(objects);
    if (!request) {
        report("TavoClient::write: buildWriteRequest failed");
        return Result::failure();
    }

    std::unique_lock<std::recursive_mutex> lock;
    std::shared_ptr<int> token;
    if (!enterExchange(lock, token))
        return Result::failure();
    const auto transfer = link();
    if (!transfer) {
        m_lastError = Error{true, 0, 0};
        report("TavoClient::write: not initialised");
        return Result::failure();
    }
    if (!exchange(*transfer, *request, "TavoClient::write"))
        return Result::failure();
    // The reply must confirm exactly the requested ids, in any order.
    if (!checkWriteReply(transfer->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objects)) {
        report("TavoClient::write: checkWriteReply failed");
        return Result::failure();
    }
    m_lastError = Error{};
    return Result::success();
}

Result TavoClient::execute(uint16_t id, std::shared_ptr<DataMap> map)
{
    // The object comes from the map; one the map does not know as a valid function sends nothing.
    auto object = NetworkObject::Create(id, map);
    if (!object->isValid() || !object->isFunction())
        return Result::failure();
    // Other sizes are written with the data the object was created with.
    if (object->size() == 2)
        object->setData({1, 0});
    return write({object});
}

NetworkObjectList TavoClient::identifyDevice()
{
    const auto transfer = link();
    if (!transfer) {
        report("TavoClient::identifyDevice: not initialised");
        return {};
    }
    // An identify request has no body: only the header and CRC, both filled in by
    // tavo_IdentifyRequestCreate.
    std::vector<uint8_t> request(TAVO_HEADER_SIZE + TAVO_CRC_SIZE);
    tavo_request_t builder{};
    // A builder failure gives the empty list with no report.
    if (!tavo_IdentifyRequestCreate(&builder, request.data(), static_cast<uint32_t>(request.size())))
        return {};
    // A scan identifies every candidate link, most of which answer nothing: a link failure is
    // reported as the empty list alone, with a debug line, never through the result callback.
    if (!transfer->sendContainer(request, PLIX_CONTAINER_OBJECT_ACCESS).ok()) {
        qDebug() << "TavoClient::identifyDevice: plixSendContainer failed";
        return {};
    }
    if (!transfer->receiveReply(PLIX_CONTAINER_OBJECT_ACCESS).ok()) {
        qDebug() << "TavoClient::identifyDevice: plixReceiveReply failed";
        return {};
    }
    NetworkObjectList objects;
    // The list comes back filled only from a reply whose CRC matches.
    if (!extractDeviceIdReply(transfer->replyDataGet(PLIX_CONTAINER_OBJECT_ACCESS), objects))
        return {};
    return objects;
}

std::shared_ptr<SecureComClient> TavoClient::secureTheLink(std::shared_ptr<ContainerTransferClient> plain,
                                                           const char* operation)
{
    auto secure = std::make_shared<SecureComClient>();
    // On failure the half-made secure client is dropped here and the caller keeps the plain one.
    if (!secure->init(std::move(plain)).ok()) {
        report(std::string(operation) + ": secure session could not be established");
        return nullptr;
    }
    return secure;
}

LoginResult TavoClient::login()
{
    std::unique_lock<std::recursive_mutex> lock;
    std::shared_ptr<int> token;
    // The request lock is held through the handshake and the login, so no read or write of this
    // client goes out while the link is swapped.
    if (!enterExchange(lock, token))
        return LoginResult::Failed;
    auto transfer = link();
    if (!transfer) {
        report("TavoClient::login: not initialised");
        return LoginResult::Failed;
    }
    if (!transfer->isSecure()) {
        // A failed handshake keeps the plain client: its keys were agreed with a device that
        // did not prove itself.
        auto secure = secureTheLink(transfer, "TavoClient::login");
        if (!secure)
            return LoginResult::Failed;
        transfer = secure;
        // The secure client becomes the link before login is tried, so it stays even when the
        // login fails.
        setLink(std::move(secure));
    }
    return transfer->login();
}

Result TavoClient::logout()
{
    std::unique_lock<std::recursive_mutex> lock;
    std::shared_ptr<int> token;
    if (!enterExchange(lock, token))
        return Result::failure();
    const auto transfer = link();
    if (!transfer) {
        report("TavoClient::logout: not initialised");
        return Result::failure();
    }
    const Result result = transfer->logout();
    // The secure client's inner client becomes the link again whatever logout returned; a plain
    // link stays as it is.
    if (const auto secure = std::dynamic_pointer_cast<SecureComClient>(transfer))
        setLink(secure->innerClient());
    return result;
}

Result TavoClient::setupAdminAccount(const std::string& name, const std::string& password, AdminSetupError& error)
{
    // Starts as not answered, so every early return below leaves that value.
    error = AdminSetupNotAnswered;
    const auto transfer = link();
    if (!transfer) {
        report("TavoClient::setupAdminAccount: not initialised");
        return Result::failure();
    }
    // A link that is already a SecureComClient is used as it is, with no new handshake.
    if (const auto secure = std::dynamic_pointer_cast<SecureComClient>(transfer))
        return secure->setupAdminAccount(name, password, error);
    // Another kind of secure link cannot be wrapped a second time.
    if (transfer->isSecure()) {
        report("TavoClient::setupAdminAccount: the link's secure session cannot set up accounts");
        return Result::failure();
    }
    // Only a handshake that succeeded makes the secure client the link; after a failed one
    // the plain client stays, as it does for a login.
    auto secure = secureTheLink(transfer, "TavoClient::setupAdminAccount");
    if (!secure)
        return Result::failure();
    // The new secure client becomes the link before the account request, as in login.
    setLink(secure);
    return secure->setupAdminAccount(name, password, error);
}

bool TavoClient::isCommunicating()
{
    // A try-lock, so asking never waits; another thread holding the request lock is in an
    // exchange.
    std::unique_lock lock(m_requestMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return true;
    const auto token = inFlightToken();
    // This copy is one more reference than the client's own.
    return !token || token.use_count() != 2;
}

TavoClient::Error TavoClient::lastError() const
{
    std::lock_guard lock(m_requestMutex);
    return m_lastError;
}

bool TavoClient::isSecure() const
{
    const auto transfer = link();
    return transfer && transfer->isSecure();
}

std::string TavoClient::serverId() const
{
    const auto transfer = link();
    return transfer ? transfer->serverId() : std::string{};
}

std::chrono::seconds TavoClient::timeSinceLastCommunication() const
{
    const auto transfer = link();
    // A link that never existed reports the largest duration.
    return transfer ? transfer->timeSinceLastCommunication() : std::chrono::seconds::max();
}

std::shared_ptr<Authenticator> TavoClient::authentication()
{
    if (auto transfer = link()) {
        Authenticator& callbacks = transfer->authentication();
        // An aliasing pointer: it points at the link's authenticator but owns the link, so the
        // authenticator stays valid after a later link swap for as long as the caller holds it.
        return std::shared_ptr<Authenticator>(std::move(transfer), &callbacks);
    }
    qDebug() << "TavoClient::authentication(): no link; callbacks registered now reach no device";
    // Every call without a link gets the same detached authenticator.
    return m_detachedAuthentication;
}

CertificateStore& TavoClient::certStore()
{
    // The store belongs to the link at the moment of the call; without one, the detached member is
    // returned.
    if (const auto transfer = link())
        return transfer->certStore();
    qDebug() << "TavoClient::certStore(): no link; certificates stored now reach no device";
    return m_detachedCertStore;
}

std::shared_ptr<ContainerTransferClient> TavoClient::containerTransferClient() const
{
    return link();
}

void TavoClient::onProgress(std::function<void(float)> callback)
{
    std::lock_guard lock(m_requestMutex);
    // Setters take the request lock, so a callback is not replaced while report copies it.
    m_progressCallback = std::move(callback);
}

void TavoClient::onException(std::function<void(Error)> callback)
{
    std::lock_guard lock(m_requestMutex);
    m_exceptionCallback = std::move(callback);
}

void TavoClient::onResult(std::function<void(std::string)> callback)
{
    std::lock_guard lock(m_requestMutex);
    m_resultCallback = std::move(callback);
}

bool TavoClient::checkReplyHeader(const std::vector<uint8_t>& reply, Check check)
{
    const char* prefix = nullptr;
    uint8_t expected = 0;
    // Each check reports under the name of its public function and expects its own reply command.
    switch (check) {
    case Check::Write:
        prefix = "TavoClient::checkWriteReply";
        expected = TAVO_CMD_WRITE_REPLY;
        break;
    case Check::Read:
        prefix = "TavoClient::extractReadReply";
        expected = TAVO_CMD_READ_REPLY;
        break;
    case Check::Identify:
        prefix = "TavoClient::extractDeviceIdReply";
        expected = TAVO_CMD_IDENTIFY_REPLY;
        break;
    }
    const std::string name(prefix);

    FrameReader reader(reply);
    const Header header = readHeader(reader);
    // A reply too short for the header fails before version or command are looked at.
    if (!reader.ok()) {
        report(name + ": illformed reply");
        return false;
    }
    // The version is checked before the command, so an incompatible exception reply is reported as
    // a version mismatch only.
    if (!Version(header.version).isCompatibleWith(Version(uint16_t{TAVO_VERSION}))) {
        report(name + ": version mismatch");
        return false;
    }
    if (header.command == expected)
        return true;

    // Read and identify checks name the unexpected command before an exception's own text;
    // the write check reports the exception alone.
    if (check != Check::Write || header.command != TAVO_CMD_EXCEPTION)
        report(name + ": unexpected command code");
    if (header.command == TAVO_CMD_EXCEPTION) {
        // The exception code follows the header; a reply cut there reads code 0.
        const auto code = reader.get<uint8_t>();
        report(name + ": TAVO ExceptionCode " + std::to_string(code) + " " + String::From::TavoException(code));
        // Only the TAVO code is set; the transfer fields stay as exchange left them.
        m_lastError.tavoCode = code;
        // A copy: the callback may replace itself while it runs.
        const auto callback = m_exceptionCallback;
        if (callback)
            callback(m_lastError);
    }
    return false;
}

bool TavoClient::checkWriteReply(const std::vector<uint8_t>& reply, const std::vector<ObjectPtr>& objects)
{
    if (!checkReplyHeader(reply, Check::Write))
        return false;
    FrameReader reader(reply);
    // A fresh reader starts at the first byte again; reading the header skips it.
    readHeader(reader);
    const auto count = reader.get<uint16_t>();
    // The count must match before any id is read, so the vector below has the requested length.
    if (count != objects.size()) {
        report("TavoClient::checkWriteReply: unexpected object count: " + std::to_string(count) + " expected " +
               std::to_string(objects.size()));
        return false;
    }
    std::vector<uint16_t> confirmed(count);
    for (auto& id : confirmed)
        id = reader.get<uint16_t>();
    std::vector<uint16_t> requested;
    requested.reserve(objects.size());
    for (const auto& object : objects)
        requested.push_back(object->id());
    std::sort(confirmed.begin(), confirmed.end());
    // Sorting both makes the comparison ignore order but not duplicates: ids {5, 5, 7} match a
    // reply {7, 5, 5} but not {5, 7, 7}.
    std::sort(requested.begin(), requested.end());
    // A reply cut inside its ids reads zeros and fails through reader.ok().
    if (!reader.ok() || confirmed != requested) {
        report("TavoClient::checkWriteReply: wrong list of NOs in reply");
        return false;
    }
    return true;
}

bool TavoClient::extractReadReply(const std::vector<uint8_t>& reply, const std::vector<ObjectPtr>& objects)
{
    if (!checkReplyHeader(reply, Check::Read))
        return false;
    FrameReader reader(reply);
    const Header header = readHeader(reader);

    // Each entry is an id, a size and its bytes (4 + size) after the 2-byte count: objects of 4
    // and 2 bytes give 8 + 2 + 6 = 16.
    uint64_t expectedLength = 4 * objects.size() + 2;
    for (const auto& object : objects)
        expectedLength += object->size();
    // Taken modulo 65536, as the header's field holds only 16 bits.
    expectedLength %= 65536;
    if (header.length != expectedLength) {
        report("TavoClient::checkReadReply: unexpected payload size: " + std::to_string(header.length) +
               " expected " + std::to_string(expectedLength));
        return false;
    }
    const auto count = reader.get<uint16_t>();
    if (count != objects.size()) {
        report("TavoClient::checkReadReply: unexpected object count: " + std::to_string(count) + " expected " +
               std::to_string(objects.size()));
        return false;
    }

    // Every entry fills one requested object; an id asked for twice fills its objects in
    // order, so no object of the request can be left without data on success.
    std::vector<std::vector<uint8_t>> received(objects.size());
    std::vector<bool> filled(objects.size(), false);
    bool listMatches = true;
    // The loop stops at a short read; a mismatched entry is still read past and fails the reply
    // once all are read.
    for (uint16_t i = 0; i < count && reader.ok(); ++i) {
        const auto id = reader.get<uint16_t>();
        const auto size = reader.get<uint16_t>();
        auto data = reader.bytes(size);
        size_t slot = 0;
        // The first unfilled object with this id takes the entry, so an id requested twice fills
        // its objects in request order.
        while (slot < objects.size() && (filled[slot] || objects[slot]->id() != id))
            ++slot;
        // An id not requested, one already used up, or a size other than the object's marks the
        // list as wrong.
        if (!reader.ok() || slot == objects.size() || objects[slot]->size() != size) {
            listMatches = false;
            continue;
        }
        filled[slot] = true;
        received[slot] = std::move(data);
    }
    if (!listMatches || !reader.ok()) {
        report("TavoClient::checkReadReply: wrong list of NOs in reply");
        return false;
    }
    // The CRC is checked only after every entry, since it follows the last one.
    if (!crcMatches(reply, reader)) {
        report("TavoClient::checkReadReply: crc mismatch");
        return false;
    }
    // Only now does any object change. setData refuses bytes of another size; the entry check
    // has excluded them, so a refusal means the objects changed under the read: the ones
    // already set get their bytes back and the read fails.
    std::vector<std::vector<uint8_t>> previous;
    previous.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        previous.push_back(objects[i]->data());
        if (!objects[i]->setData(received[i])) {
            // Restored in reverse, down to the first object.
            for (size_t j = i; j-- > 0;)
                objects[j]->setData(previous[j]);
            report("TavoClient::checkReadReply: wrong list of NOs in reply");
            return false;
        }
    }
    return true;
}

bool TavoClient::extractDeviceIdReply(const std::vector<uint8_t>& reply, NetworkObjectList& objects)
{
    if (!checkReplyHeader(reply, Check::Identify))
        return false;
    FrameReader reader(reply);
    readHeader(reader);
    const auto count = reader.get<uint16_t>();
    NetworkObjectList found;
    // The count comes from the reply alone; the loop ends early at a short read.
    for (uint16_t i = 0; i < count && reader.ok(); ++i) {
        const auto id = reader.get<uint16_t>();
        const auto size = reader.get<uint16_t>();
        const auto data = reader.bytes(size);
        // Each entry gets a new object from the client's own map.
        auto object = NetworkObject::Create(id, m_dataMap);
        // An entry whose size differs from the map's leaves the object's zero bytes.
        object->setData(data);
        found.push_back(std::move(object));
    }
    // A reply cut short inside its entries has no CRC where one belongs.
    if (!reader.ok() || !crcMatches(reply, reader)) {
        report("TavoClient::extractDeviceIdReply: crc mismatch");
        return false;
    }
    // The caller's list changes only after the CRC check.
    objects = std::move(found);
    return true;
}

} // namespace Vexa
