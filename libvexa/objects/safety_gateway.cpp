/*
 * Carries safety frames through a gateway's device objects, using a service when one is given and
 * a client otherwise. init draws a nonzero 16-bit sequence number, and inputWrite checks the input
 * state and writes the request block tagged with that number. outputRead checks the output state,
 * names that number as the wanted reply, reads the output frame and accepts it only when the
 * echoed number matches. The waitFor helpers poll the state objects with a clock and pause that
 * Timing may replace. In legacy mode the same frame bytes travel as two-byte word objects.
 */
#include "safety_gateway.h"

#include "objects/data_map_legacy_gateway.h"

#include <random>
#include <span>
#include <thread>

using Vexa::NetworkObject;

namespace {

using ObjectPtr = std::shared_ptr<NetworkObject>;

} // namespace

std::string SafetyGateway::toString(CommunicationResult result)
{
    switch (result) {
    case CommunicationResult::Success:
        return "Success";
    case CommunicationResult::Failure:
        return "Failure";
    case CommunicationResult::Busy:
        return "Busy";
    }
    return "Invalid";
}

// A transfer error always ends waitFor's polling; otherwise only the listed codes do.
bool SafetyGateway::isFatalClientError(const Vexa::TavoClient::Error& error)
{
    if (error.transfer)
        return true;
    switch (error.tavoCode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 13:
        return true;
    default:
        return false;
    }
}

SafetyGateway::SafetyGateway(std::shared_ptr<Vexa::TavoClient> client, std::shared_ptr<Vexa::DataMap> dataMap,
                             Timing timing)
    : m_client(std::move(client))
    , m_dataMap(std::move(dataMap))
    , m_timing(std::move(timing))
    , m_input(NetworkObject::Create(InputId, m_dataMap))
    , m_output(NetworkObject::Create(OutputId, m_dataMap))
{
}

// The service's client becomes m_client so waitFor can still see its last error, while reads and
// writes go through the service.
SafetyGateway::SafetyGateway(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap,
                             Timing timing)
    : SafetyGateway(service ? service->tavoClient() : nullptr, std::move(dataMap), std::move(timing))
{
    m_service = std::move(service);
}

std::chrono::system_clock::time_point SafetyGateway::now() const
{
    return m_timing.now ? m_timing.now() : std::chrono::system_clock::now();
}

void SafetyGateway::pause(std::chrono::milliseconds duration) const
{
    if (m_timing.pause)
        m_timing.pause(duration);
    else
        std::this_thread::sleep_for(duration);
}

// The service takes precedence over the client; with neither, every read fails.
Result SafetyGateway::readObjects(const std::vector<ObjectPtr>& objects)
{
    if (m_service)
        return m_service->read(objects);
    if (m_client)
        return m_client->read(objects);
    return Result::failure();
}

Result SafetyGateway::writeObjects(const std::vector<ObjectPtr>& objects)
{
    if (m_service)
        return m_service->write(objects);
    if (m_client)
        return m_client->write(objects);
    return Result::failure();
}

// Creates a fresh object on each call; the communication state is read as 32 bits and every other
// state as 16 bits. Returns null when the id is not in the data map or the read fails.
std::optional<uint32_t> SafetyGateway::readState(uint16_t id)
{
    const auto object = NetworkObject::Create(id, m_dataMap);
    if (!object->isValid() || !readObjects({object}).ok())
        return std::nullopt;
    if (id == CommunicationStateId)
        return object->to<uint32_t>();
    return object->to<uint16_t>();
}

Result SafetyGateway::init(bool waitForInactive)
{
    if (waitForInactive && waitForCommunicationInactive(InactiveWait) != WaitResult::Reached)
        return Result::failure();
    std::random_device source;
    std::mt19937 engine(source());
    // The range starts at 1, so the sequence number is never 0; a new engine is seeded from the
    // random device on each call.
    std::uniform_int_distribution<uint32_t> distribution(1, 0xFFFF);
    m_sequence = static_cast<uint16_t>(distribution(engine));
    return Result::success();
}

bool SafetyGateway::isCommunicationActive()
{
    const auto state = readState(CommunicationStateId);
    return state && *state == 1;
}

SafetyGateway::CommunicationResult SafetyGateway::inputWrite(const uint8_t* block)
{
    const auto state = readState(InputStateId);
    if (!state)
        return CommunicationResult::Failure;
    // Busy is kept apart from Failure so the caller can retry the same block; any state other than
    // ready fails.
    if (*state == InputBusy)
        return CommunicationResult::Busy;
    if (*state != InputReady || block == nullptr)
        return CommunicationResult::Failure;

    GatewayInputFrame input{};
    input.sequence = m_sequence;
    // block must hold a full 36-byte frame buffer.
    std::copy(block, block + SAFECOM_FRAME_BUFFER_SIZE, input.request);
    std::array<uint8_t, SAFECOM_GATEWAY_INPUT_SIZE> frame{};
    if (safecom_GatewayInputEncode(&input, frame.data(), static_cast<uint32_t>(frame.size())) != 1)
        return CommunicationResult::Failure;

    if (m_legacyInput.empty()) {
        if (!m_input->from(std::span<const uint8_t>(frame)))
            return CommunicationResult::Failure;
        return writeObjects({m_input}).ok() ? CommunicationResult::Success : CommunicationResult::Failure;
    }
    // Word i carries frame bytes 2i and 2i+1, low then high, so word 18 takes bytes 36 and 37.
    // Words that are not two bytes long, and words past the frame, keep their data but are still
    // written.
    for (size_t i = 0; i < m_legacyInput.size(); ++i) {
        const auto& word = m_legacyInput[i];
        if (word->size() == 2 && 2 * i + 1 < frame.size())
            word->setData({frame[2 * i], frame[2 * i + 1]});
    }
    return writeObjects(m_legacyInput).ok() ? CommunicationResult::Success : CommunicationResult::Failure;
}

std::optional<std::array<uint8_t, SAFECOM_GATEWAY_OUTPUT_SIZE>> SafetyGateway::readOutputFrame()
{
    std::array<uint8_t, SAFECOM_GATEWAY_OUTPUT_SIZE> frame{};
    // A longer output object is allowed; only its first 77 bytes are taken.
    if (m_legacyOutput.empty()) {
        if (!readObjects({m_output}).ok() || m_output->data().size() < frame.size())
            return std::nullopt;
        std::copy_n(m_output->data().begin(), frame.size(), frame.begin());
        return frame;
    }
    // 77 bytes need 39 words. Byte i comes from word i/2 at position i%2, so byte 76 is the low
    // byte of word 38, and any word used that is not two bytes long fails the read.
    if (!readObjects(m_legacyOutput).ok() || 2 * m_legacyOutput.size() < frame.size())
        return std::nullopt;
    for (size_t i = 0; i < frame.size(); ++i) {
        const auto& bytes = m_legacyOutput[i / 2]->data();
        if (bytes.size() != 2)
            return std::nullopt;
        frame[i] = bytes[i % 2];
    }
    return frame;
}

SafetyGateway::CommunicationResult SafetyGateway::outputRead(OutputData& data)
{
    const auto state = readState(OutputStateId);
    // Both ready states are accepted, as in waitForReplyReady.
    if (!state || (*state != OutputReady && *state != OutputReadyAfterPause))
        return CommunicationResult::Failure;

    // Tells the device which reply is wanted; a reference that did not arrive shows as a
    // sequence mismatch below.
    const auto reference = NetworkObject::Create(OutputReferenceId, m_dataMap);
    if (reference->isValid() && reference->size() == 2) {
        reference->setData({static_cast<uint8_t>(m_sequence & 0xFF), static_cast<uint8_t>(m_sequence >> 8)});
        writeObjects({reference});
    }

    const auto frame = readOutputFrame();
    if (!frame)
        return CommunicationResult::Failure;
    GatewayOutputFrame decoded{};
    // A decode result of 2, for a clamped error code or state, also counts as failure here, as
    // does a reply carrying another sequence number.
    if (safecom_GatewayOutputDecode(frame->data(), static_cast<uint32_t>(frame->size()), &decoded) != 1 ||
        decoded.sequence != m_sequence)
        return CommunicationResult::Failure;
    std::copy(std::begin(decoded.reply1), std::end(decoded.reply1), data.reply1.begin());
    std::copy(std::begin(decoded.reply2), std::end(decoded.reply2), data.reply2.begin());
    data.error1 = decoded.error1;
    data.error2 = decoded.error2;
    data.state = decoded.state;
    return CommunicationResult::Success;
}

// Reads once before looking at the clock, so a state already reached returns at once even with a
// zero time. Example: if waitForWriteReady sees InputNotReady, it returns Alternative without
// waiting.
SafetyGateway::WaitResult SafetyGateway::waitFor(uint16_t id, uint32_t wanted, std::optional<uint32_t> alternative,
                                                 std::chrono::milliseconds time)
{
    const auto start = now();
    auto isWanted = [&](const std::optional<uint32_t>& value) {
        return value && (*value == wanted || (alternative && *value == *alternative));
    };
    auto value = readState(id);
    while (!isWanted(value) && now() - start < time) {
        // Stops early on a fatal client error; the last value read still decides the result.
        if (m_client && isFatalClientError(m_client->lastError()))
            break;
        pause(PollInterval);
        value = readState(id);
    }
    if (!isWanted(value))
        return WaitResult::NotReached;
    return *value == wanted ? WaitResult::Reached : WaitResult::Alternative;
}

SafetyGateway::WaitResult SafetyGateway::waitForCommunicationInactive(std::chrono::milliseconds time)
{
    return waitFor(CommunicationStateId, 0, std::nullopt, time);
}

SafetyGateway::WaitResult SafetyGateway::waitForWriteReady(std::chrono::milliseconds time)
{
    return waitFor(InputStateId, InputReady, InputNotReady, time);
}

SafetyGateway::WaitResult SafetyGateway::waitForReplyReady(std::chrono::milliseconds time)
{
    return waitFor(OutputStateId, OutputReady, OutputReadyAfterPause, time);
}

void SafetyGateway::setLegacyMode(bool legacy)
{
    m_legacyInput.clear();
    m_legacyOutput.clear();
    if (!legacy)
        return;
    // Every legacy word is created from one new legacy data map, shared by both lists.
    const auto map = std::make_shared<DataMapLegacyGateway>();
    auto fill = [&map](Vexa::NetworkObjectList& list, uint16_t first, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            auto word = NetworkObject::Create(static_cast<uint16_t>(first + i), std::static_pointer_cast<Vexa::DataMap>(map));
            // Stops at the first id the map does not know, so a list can be shorter than asked; a
            // short output list makes readOutputFrame fail.
            if (!word->isValid())
                break;
            list.push_back(std::move(word));
        }
    };
    fill(m_legacyInput, InputId, LegacyInputWords);
    fill(m_legacyOutput, OutputId, LegacyOutputWords);
}
