/*
 * Serves a simulated device's object store over its framed request protocol: a container handed in
 * by the container-transfer device is either dropped by a loss fault or parsed and answered with
 * an identify, read, write or exception reply. Access is decided by role bitmasks, chosen per
 * channel and interface, against each object's read or write mask. Tests steer it through faults,
 * a busy flag and per-object hooks, checks and actions, which run in fixed passes so a refused
 * request changes nothing before its refusal. One mutex guards the store, counters and settings
 * that the public setters and readers share.
 */
#include "object_server.h"

#include "object_wire.h"
#include "role_objects.h"

#include "link/crc16.h"

#include <algorithm>
#include <cstddef>

namespace Sim {

using namespace ObjectWire;

namespace {

// Outcome of checking one object of a request: 0, or the exception code to answer.
uint8_t checkAccess(const ObjectDefinition* definition, uint32_t mask, uint32_t roles, uint8_t noneMayCode)
{
    // The order sets which code wins: an unknown id beats an object nobody may access, which beats
    // a role mismatch. With mask 0b0110 and roles 0b0001 the result is AccessDenied.
    if (definition == nullptr)
        return UnknownId;
    if (mask == 0)
        return noneMayCode;
    if ((mask & roles) == 0)
        return AccessDenied;
    return ObjectWire::NoError;
}

// Returns the frame with its CRC replaced by a two-byte value equal to the CRC over the body
// followed by those two bytes, then a two-byte trailer; the caller ensures the frame is longer
// than two bytes, since body.back() needs a non-empty body.
std::vector<uint8_t> withTrailerBehindMatchingCrc(const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> body(frame.begin(), frame.end() - 2);
    // When no 16-bit value fits, the last body byte is changed and the search repeats, so the
    // returned body may differ from the original in that byte; after all 256 variants fail the
    // frame comes back unchanged.
    for (int variant = 0; variant < 256; ++variant) {
        body.back() = static_cast<uint8_t>(variant);
        const uint16_t bodyCrc = crc16_modbus(body.data(), body.size());
        for (uint32_t value = 0; value <= 0xFFFF; ++value) {
            const uint8_t le[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
            if (crc16_modbus_update(bodyCrc, le, 2) != value)
                continue;
            body.insert(body.end(), {le[0], le[1], 0xAB, 0xCD});
            return body;
        }
    }
    return frame;
}

} // namespace

ObjectServer::ObjectServer(DeviceProfile profile)
    : m_profile(std::move(profile))
    , m_anonymousRoles(m_profile.anonymousRoles)
{
    // at() throws when the profile gives no initial value for one of its objects.
    const auto values = m_profile.initialValues();
    for (const auto& definition : m_profile.objects)
        m_store[definition.id] = StoredObject{definition, values.at(definition.id)};
    // Runs after every profile object is stored.
    serveRoleObjects(*this);
}

void ObjectServer::attachTo(ContainerTransferDevice& device)
{
    // shared_from_this requires the server to be owned by a shared_ptr; the captured pointer keeps
    // it alive as long as the device holds the handler. The handler's first argument is ignored
    // and every container is served on the plain channel.
    device.setHandler(0, [server = shared_from_this()](uint8_t, const std::vector<uint8_t>& container) {
        return server->handleContainer(container, Channel::Plain);
    });
}

ContainerReply ObjectServer::handleContainer(const std::vector<uint8_t>& request, Channel channel)
{
    std::lock_guard lock(m_mutex);
    if (loseLocked(request)) {
        ++m_containersLost;
        return ContainerReply::lostOnTheLine();
    }
    return ContainerReply{handleFrame(request, channel), 0};
}

// Called with the mutex held. Only a parsable write request naming the fault's id is lost, and
// each loss uses up one of the fault's count, so with count 2 the next two such writes vanish and
// later ones are served.
bool ObjectServer::loseLocked(const std::vector<uint8_t>& request)
{
    auto& loss = m_faults.loseWrites;
    if (!loss || loss->count == 0)
        return false;
    const auto frame = parseFrame(request);
    if (!frame || frame->command != CmdWriteRequest)
        return false;
    const auto entries = parseEntries(frame->body);
    if (!entries || std::none_of(entries->begin(), entries->end(), [&](const Entry& e) { return e.id == loss->id; }))
        return false;
    --loss->count;
    return true;
}

std::vector<uint8_t> ObjectServer::handleFrame(const std::vector<uint8_t>& request, Channel channel)
{
    std::lock_guard lock(m_mutex);
    // Counted and recorded before serving, so requests answered with an exception count too.
    ++m_framesHandled;
    m_lastRequest = request;
    return serve(request, channel);
}

std::vector<uint8_t> ObjectServer::serve(const std::vector<uint8_t>& request, Channel channel)
{
    // An injected exception overrides everything, even a busy device or a request that would not
    // parse.
    if (m_faults.exception)
        return reply(CmdException, {*m_faults.exception});
    if (m_busy)
        return reply(CmdException, {DeviceBusy});

    const auto frame = parseFrame(request);
    if (!frame)
        return reply(CmdException, {IllegalRequest});
    if (!frame->crcValid)
        return reply(CmdException, {CrcError});
    // Only the major part, the high byte, of the version must match.
    if ((frame->version >> 8) != VersionMajor)
        return reply(CmdException, {VersionError});
    switch (frame->command) {
    case CmdIdentifyRequest:
        return frame->body.empty() ? serveIdentify() : reply(CmdException, {IllegalRequest});
    case CmdReadRequest:
        return serveRead(frame->body, effectiveRoles(channel));
    case CmdWriteRequest:
        return serveWrite(frame->body, effectiveRoles(channel));
    default:
        return reply(CmdException, {UnknownCommand});
    }
}

std::vector<uint8_t> ObjectServer::serveIdentify()
{
    std::vector<Entry> entries;
    for (const uint16_t id : m_profile.identifyIds) {
        const auto it = m_store.find(id);
        if (it != m_store.end())
            entries.push_back({id, it->second.bytes});
    }
    return reply(CmdIdentifyReply, encodeEntries(entries));
}

std::vector<uint8_t> ObjectServer::serveRead(const std::vector<uint8_t>& body, uint32_t roles)
{
    const auto ids = parseIds(body);
    if (!ids || ids->empty())
        return reply(CmdException, {IllegalRequest});
    // Recorded before any check, so a refused read still updates the roles that servingRoles
    // reports.
    m_servingRoles = roles;
    size_t replyLength = 2;
    std::vector<Entry> entries;
    // First pass checks access for every id, so one refused id refuses the whole read before any
    // read hook runs.
    for (const uint16_t id : *ids) {
        const auto it = m_store.find(id);
        const ObjectDefinition* definition = it == m_store.end() ? nullptr : &it->second.definition;
        const uint8_t code = checkAccess(definition, definition ? definition->readRoles : 0, roles, NotReadable);
        if (code != ObjectWire::NoError)
            return reply(CmdException, {code});
    }
    for (const uint16_t id : *ids) {
        const auto hook = m_readHooks.find(id);
        const uint8_t code = hook != m_readHooks.end() && hook->second ? hook->second(id) : uint8_t{ObjectWire::NoError};
        if (code != ObjectWire::NoError)
            return reply(CmdException, {code});
    }
    // at() cannot throw here, as the first pass found every id. Each entry adds 4 bytes plus its
    // data to the 2 counted already: objects of 4 and 2 bytes give 2 + 8 + 6 = 16.
    for (const uint16_t id : *ids) {
        const auto& bytes = m_store.at(id).bytes;
        entries.push_back({id, bytes});
        replyLength += 4 + bytes.size();
    }
    if (replyLength > 0xFFFF)
        return reply(CmdException, {IllegalRequest});

    // Faults are applied after the length check and only to the reply, never to the store.
    if (m_faults.reverseEntries)
        std::reverse(entries.begin(), entries.end());
    if (m_faults.relabel && m_faults.relabel->entry < entries.size())
        entries[m_faults.relabel->entry].id = m_faults.relabel->id;
    // Moves the first byte of entry k+1 onto the end of entry k: with k 0, entries [a b] and [c d]
    // become [a b c] and [d].
    if (const auto k = m_faults.shiftEntryByte; k && *k + 1 < entries.size() && !entries[*k + 1].data.empty()) {
        auto& next = entries[*k + 1].data;
        entries[*k].data.push_back(next.front());
        next.erase(next.begin());
    }
    return reply(CmdReadReply, encodeEntries(entries));
}

std::vector<uint8_t> ObjectServer::serveWrite(const std::vector<uint8_t>& body, uint32_t roles)
{
    const auto entries = parseEntries(body);
    if (!entries || entries->empty())
        return reply(CmdException, {IllegalRequest});
    // Validation pass: besides access, the data must have the object's exact size, and a function
    // object accepts only the two bytes 1, 0.
    for (const auto& entry : *entries) {
        const auto it = m_store.find(entry.id);
        const ObjectDefinition* definition = it == m_store.end() ? nullptr : &it->second.definition;
        uint8_t code = checkAccess(definition, definition ? definition->writeRoles : 0, roles, NotWritable);
        if (code == ObjectWire::NoError && entry.data.size() != definition->size)
            code = IllegalValue;
        if (code == ObjectWire::NoError && definition->function && entry.data != std::vector<uint8_t>{1, 0})
            code = IllegalValue;
        if (code != ObjectWire::NoError)
            return reply(CmdException, {code});
    }
    // Write checks run only once every entry has passed validation, and all of them run before
    // anything is stored.
    for (const auto& entry : *entries) {
        const auto check = m_writeChecks.find(entry.id);
        const uint8_t code = check != m_writeChecks.end() && check->second ? check->second(entry.id, entry.data) : uint8_t{ObjectWire::NoError};
        if (code != ObjectWire::NoError)
            return reply(CmdException, {code});
    }

    std::vector<uint16_t> confirmed;
    for (const auto& entry : *entries) {
        StoredObject& object = m_store.at(entry.id);
        confirmed.push_back(entry.id);
        // Plain objects are stored and then their write hook sees the new bytes.
        if (!object.definition.function) {
            object.bytes = entry.data;
            const auto hook = m_writeHooks.find(entry.id);
            if (hook != m_writeHooks.end() && hook->second)
                hook->second(entry.id, entry.data);
            continue;
        }
        const auto action = m_actions.find(entry.id);
        const uint8_t code = action != m_actions.end() && action->second ? action->second() : uint8_t{ObjectWire::NoError};
        // A failing action answers with its code, yet entries earlier in the request stay written
        // or executed, and only successful actions are counted.
        if (code != ObjectWire::NoError)
            return reply(CmdException, {code});
        ++m_executions[entry.id];
    }
    if (m_faults.reverseEntries)
        std::reverse(confirmed.begin(), confirmed.end());
    if (m_faults.relabel && m_faults.relabel->entry < confirmed.size())
        confirmed[m_faults.relabel->entry] = m_faults.relabel->id;
    return reply(CmdWriteReply, encodeIds(confirmed));
}

std::vector<uint8_t> ObjectServer::reply(uint8_t command, std::vector<uint8_t> body) const
{
    // Reply command and version faults replace the real ones in the encoded frame.
    auto frame = encodeFrame(m_faults.replyCommand.value_or(command), body, m_faults.replyVersion.value_or(ObjectWire::Version));
    if (m_faults.badCrc)
        frame.back() ^= 0x5A;
    // The cut is clamped to the frame size, so a large value leaves an empty frame.
    if (m_faults.truncateBy) {
        // Cut from the end with erase: a resize to the shorter size has an append path that
        // GCC cannot rule out at some optimisation levels, and warns about.
        const auto cut = static_cast<std::ptrdiff_t>(std::min(*m_faults.truncateBy, frame.size()));
        frame.erase(frame.end() - cut, frame.end());
    }
    // Applied after any cut, and only when the frame still holds more than its two CRC bytes.
    if (m_faults.trailerBehindMatchingCrc && frame.size() > 2)
        frame = withTrailerBehindMatchingCrc(frame);
    return frame;
}

uint32_t ObjectServer::effectiveRoles(Channel channel) const
{
    // Session roles apply only on the session channel and only once set; otherwise the current
    // interface's anonymous roles apply, and an interface without any gets 0, which fails every
    // object with a non-zero mask.
    if (channel == Channel::Session && m_sessionRoles)
        return *m_sessionRoles;
    const auto it = m_anonymousRoles.find(m_interface);
    return it == m_anonymousRoles.end() ? 0 : it->second;
}

void ObjectServer::setInterface(Interface interface)
{
    std::lock_guard lock(m_mutex);
    m_interface = interface;
}

void ObjectServer::setAnonymousRoles(Interface interface, uint32_t roles)
{
    std::lock_guard lock(m_mutex);
    m_anonymousRoles[interface] = roles;
}

uint32_t ObjectServer::anonymousRoles(Interface interface) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_anonymousRoles.find(interface);
    return it == m_anonymousRoles.end() ? 0 : it->second;
}

uint32_t ObjectServer::servingRoles() const
{
    std::lock_guard lock(m_mutex);
    return m_servingRoles;
}

void ObjectServer::setSessionRoles(std::optional<uint32_t> roles)
{
    std::lock_guard lock(m_mutex);
    m_sessionRoles = roles;
}

void ObjectServer::setBusy(bool busy)
{
    std::lock_guard lock(m_mutex);
    m_busy = busy;
}

void ObjectServer::setFaults(ObjectServerFaults faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

void ObjectServer::setFunctionAction(uint16_t id, FunctionAction action)
{
    std::lock_guard lock(m_mutex);
    m_actions[id] = std::move(action);
}

void ObjectServer::setWriteCheck(uint16_t id, WriteCheck check)
{
    std::lock_guard lock(m_mutex);
    m_writeChecks[id] = std::move(check);
}

void ObjectServer::setWriteHook(uint16_t id, WriteHook hook)
{
    std::lock_guard lock(m_mutex);
    m_writeHooks[id] = std::move(hook);
}

void ObjectServer::setReadHook(uint16_t id, ReadHook hook)
{
    std::lock_guard lock(m_mutex);
    m_readHooks[id] = std::move(hook);
}

void ObjectServer::define(ObjectDefinition object)
{
    std::lock_guard lock(m_mutex);
    // Replaces any object with the same id, and its value starts as size zero bytes.
    m_store[object.id] = StoredObject{object, std::vector<uint8_t>(object.size, 0)};
}

std::optional<std::vector<uint8_t>> ObjectServer::value(uint16_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_store.find(id);
    if (it == m_store.end())
        return std::nullopt;
    return it->second.bytes;
}

bool ObjectServer::setValue(uint16_t id, std::vector<uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_store.find(id);
    // Refuses unknown ids and a different size; a new value bypasses write checks and hooks.
    if (it == m_store.end() || it->second.bytes.size() != bytes.size())
        return false;
    it->second.bytes = std::move(bytes);
    return true;
}

uint64_t ObjectServer::executions(uint16_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_executions.find(id);
    // An id whose action never succeeded reports 0.
    return it == m_executions.end() ? 0 : it->second;
}

uint64_t ObjectServer::framesHandled() const
{
    std::lock_guard lock(m_mutex);
    return m_framesHandled;
}

uint64_t ObjectServer::containersLost() const
{
    std::lock_guard lock(m_mutex);
    return m_containersLost;
}

std::vector<uint8_t> ObjectServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

} // namespace Sim
