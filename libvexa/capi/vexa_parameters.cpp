// Device objects, security settings and safety parameters: vexa_readParameter,
// vexa_writeParameter, the security-setting pairs, the initial password, the password-expiry
// stubs, vexa_getCurrentUserRoles, the safety functions and the safety-parameter lookups.

#include "capi/vexa.h"

#include "capi/c_entry.h"
#include "capi/session_state.h"
#include "link/data_stream.h"
#include "objects/safety_data_map.h"
#include "services/user_management.h"

#include <botan/mem_ops.h>

#include <cstring>
#include <string>
#include <vector>

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;

namespace {

// Read through the session's data map by vexa_getCurrentUserRoles, which returns the object's
// value as a uint32_t or 0 on any failure.
constexpr uint16_t CurrentUserRolesObject = 6040;
// Both initial-password functions create this object from the data map, so its size is the mapped
// one, and both zero its bytes after the device exchange.
constexpr uint16_t InitialPasswordObject = 6506;

// These asserts stop the build when the public header's limit or role values differ from the
// library's, so VEXA_ROLE_* bits from a host mean the same roles here.
static_assert(VEXA_INITIAL_PASSWORD_MAX == 258);
static_assert(VEXA_ROLE_SECURITY_ADMIN == static_cast<uint32_t>(UserManagement::Role::SecurityAdmin));
static_assert(VEXA_ROLE_UPDATE_SPECIALIST == static_cast<uint32_t>(UserManagement::Role::UpdateSpecialist));

// Null for a slot with no session; each caller in this file checks for null before touching the
// session.
Vexa::Capi::Session* sessionIn(uint32_t slot)
{
    return SessionState::process().session(slot);
}

// A byte range given as pointer and length: usable when it has bytes behind it or none.
bool usableRange(const void* bytes, size_t length)
{
    // A null pointer with length 0 is accepted so empty transfers work; callers then skip memcpy
    // for size 0, since memcpy with a null pointer is undefined even for zero bytes.
    return bytes != nullptr || length == 0;
}

// Reads one object as the session's data map describes it; null when the map does not know
// it or the read fails.
std::shared_ptr<Vexa::NetworkObject> readMapped(Vexa::Capi::Session& session, uint16_t id)
{
    // Creating from the data map gives the object its mapped size; isValid is tested first, so an
    // id the map lacks returns null before any read is sent.
    auto object = Vexa::NetworkObject::Create(id, session.master->dataMap());
    if (!object->isValid() || !session.client().read({object}).ok())
        return nullptr;
    return object;
}

// Reads a mapped security setting and decodes it as Value; *value is written only on success and
// left untouched on any 0 return. Example: kAuthRetryCount as uint16_t needs at least 2 data
// bytes.
template <typename Value>
uint8_t getSetting(uint32_t slot, uint16_t id, Value* value)
{
    Vexa::Capi::Session* session = sessionIn(slot);
    if (!session || value == nullptr)
        return 0;
    const auto object = readMapped(*session, id);
    // The size guard keeps to<Value> from decoding a short answer; an answer longer than
    // sizeof(Value) is accepted.
    if (!object || object->data().size() < sizeof(Value))
        return 0;
    *value = object->to<Value>();
    return 1;
}

// Encodes value into exactly sizeof(Value) bytes and writes it; the map's size for id must equal
// that width, so a uint32_t value for a 2-byte object returns 0 before anything is sent.
template <typename Value>
uint8_t setSetting(uint32_t slot, uint16_t id, Value value)
{
    Vexa::Capi::Session* session = sessionIn(slot);
    if (!session)
        return 0;
    const auto object = Vexa::NetworkObject::Create(id, session->master->dataMap());
    if (!object->isValid() || object->size() != sizeof(Value))
        return 0;
    std::vector<uint8_t> bytes(sizeof(Value), 0);
    DataStream stream(bytes);
    stream << value;
    if (!stream.isWriteOk() || !object->setData(bytes))
        return 0;
    return session->client().write({object}).ok() ? 1 : 0;
}

// The safety-parameter address arithmetic on a map made for the call.
SafetyParameter::Id safetyId(uint16_t param, uint8_t section, uint8_t range)
{
    // A map made on the spot, so these lookups need no session and depend only on their arguments;
    // section and range are cast straight from the host's bytes to the map's enums.
    SafetyDataMap map;
    map.setRange(static_cast<FlameMonitor::Range>(range));
    map.setSection(static_cast<SafetyDataMap::Section>(section));
    return map.id(static_cast<SafetyParamId>(param));
}

} // namespace

extern "C" {

// Reads any object id at a size the host chooses and returns 1 only when exactly size bytes came
// back, which are then copied into dst; size 0 with a null dst copies nothing.
uint8_t vexa_readParameter(uint32_t slot, uint16_t objectId, void* dst, uint16_t size)
{
    return guarded("vexa_readParameter", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session || !usableRange(dst, size))
            return 0;
        // Any id: the data map is not asked.
        const auto object = Vexa::NetworkObject::Create(objectId, size);
        // A shorter or longer answer returns 0 and leaves dst as it was, so the host never
        // receives partial data.
        if (!session->client().read({object}).ok() || object->data().size() != size)
            return 0;
        if (size != 0)
            std::memcpy(dst, object->data().data(), size);
        return 1;
    });
}

// The size comes from the host, not from the data map; size 0 sends an empty object.
uint8_t vexa_writeParameter(uint32_t slot, uint16_t objectId, const void* src, uint16_t size)
{
    return guarded("vexa_writeParameter", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session || !usableRange(src, size))
            return 0;
        const auto object = Vexa::NetworkObject::Create(objectId, size);
        const auto* bytes = static_cast<const uint8_t*>(src);
        // The empty vector for size 0 avoids building a range from a possibly null src.
        if (!object->setData(size == 0 ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + size)))
            return 0;
        return session->client().write({object}).ok() ? 1 : 0;
    });
}

// The pairs below differ only in object id and width: retry count and minimum password length are
// uint16_t, retry time frame and inactivity timeout uint32_t.
uint8_t vexa_getAuthRetryCount(uint32_t slot, uint16_t* value)
{
    return guarded("vexa_getAuthRetryCount", uint8_t{0},
                   [&] { return getSetting(slot, UserManagement::ObjectId::kAuthRetryCount, value); });
}

uint8_t vexa_setAuthRetryCount(uint32_t slot, uint16_t value)
{
    return guarded("vexa_setAuthRetryCount", uint8_t{0},
                   [&] { return setSetting(slot, UserManagement::ObjectId::kAuthRetryCount, value); });
}

uint8_t vexa_getAuthRetryTimeFrame(uint32_t slot, uint32_t* value)
{
    return guarded("vexa_getAuthRetryTimeFrame", uint8_t{0},
                   [&] { return getSetting(slot, UserManagement::ObjectId::kAuthRetryTimeFrame, value); });
}

uint8_t vexa_setAuthRetryTimeFrame(uint32_t slot, uint32_t value)
{
    return guarded("vexa_setAuthRetryTimeFrame", uint8_t{0},
                   [&] { return setSetting(slot, UserManagement::ObjectId::kAuthRetryTimeFrame, value); });
}

uint8_t vexa_getPasswordLength(uint32_t slot, uint16_t* value)
{
    return guarded("vexa_getPasswordLength", uint8_t{0},
                   [&] { return getSetting(slot, UserManagement::ObjectId::kMinimumPasswordLength, value); });
}

uint8_t vexa_setPasswordLength(uint32_t slot, uint16_t value)
{
    return guarded("vexa_setPasswordLength", uint8_t{0},
                   [&] { return setSetting(slot, UserManagement::ObjectId::kMinimumPasswordLength, value); });
}

uint8_t vexa_getSessionTimeout(uint32_t slot, uint32_t* value)
{
    return guarded("vexa_getSessionTimeout", uint8_t{0},
                   [&] { return getSetting(slot, UserManagement::ObjectId::kSessionInactivityTimeout, value); });
}

uint8_t vexa_setSessionTimeout(uint32_t slot, uint32_t value)
{
    return guarded("vexa_setSessionTimeout", uint8_t{0},
                   [&] { return setSetting(slot, UserManagement::ObjectId::kSessionInactivityTimeout, value); });
}

// *inOutLen is the capacity of dst on entry and the text length on success; when the text does not
// fit, 0 is returned with dst and *inOutLen unchanged. No terminator is written. Example: capacity
// 8 and a 5-byte text copy 5 bytes, set *inOutLen to 5 and return 1.
uint8_t vexa_getInitialPassword(uint32_t slot, char* dst, uint16_t* inOutLen)
{
    return guarded("vexa_getInitialPassword", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session || dst == nullptr || inOutLen == nullptr)
            return 0;
        const auto object = readMapped(*session, InitialPasswordObject);
        if (!object)
            return 0;
        std::string text = object->to<std::string>();
        const bool fits = text.size() <= *inOutLen;
        if (fits) {
            if (!text.empty())
                std::memcpy(dst, text.data(), text.size());
            *inOutLen = static_cast<uint16_t>(text.size());
        }
        // The local copy is scrubbed on both the fitting and the too-long path.
        Botan::secure_scrub_memory(text.data(), text.size());
        // The object's copy too: it is the device's recovery secret.
        object->setData(std::vector<uint8_t>(object->size(), 0));
        return fits ? 1 : 0;
    });
}

// len above VEXA_INITIAL_PASSWORD_MAX (258 by the assert) is refused before any traffic; for len 0
// a literal replaces text, so a null pointer is never read.
uint8_t vexa_setInitialPassword(uint32_t slot, const char* text, uint16_t len)
{
    return guarded("vexa_setInitialPassword", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session || !usableRange(text, len) || len > VEXA_INITIAL_PASSWORD_MAX)
            return 0;
        const auto object = Vexa::NetworkObject::Create(InitialPasswordObject, session->master->dataMap());
        // A false return from from() ends the call before any write.
        if (!object->isValid() || !object->from(std::string_view(len == 0 ? "" : text, len)))
            return 0;
        const bool written = session->client().write({object}).ok();
        // Zeroed whether or not the write succeeded, so the object no longer holds the password
        // once the call ends.
        object->setData(std::vector<uint8_t>(object->size(), 0));
        return written ? 1 : 0;
    });
}

uint8_t vexa_getPasswordExpiry(uint32_t, uint32_t*)
{
    return 0;
}

uint8_t vexa_setPasswordExpiry(uint32_t, uint32_t)
{
    return 0;
}

// 0 covers no session and a failed read as well as an empty role mask.
uint32_t vexa_getCurrentUserRoles(uint32_t slot)
{
    return guarded("vexa_getCurrentUserRoles", uint32_t{0}, [&]() -> uint32_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session)
            return 0;
        const auto object = readMapped(*session, CurrentUserRolesObject);
        return object ? object->to<uint32_t>() : 0;
    });
}

// Initialises the session's safety master with subId 0 and the host's tag; the safety read and
// write functions below use that same master.
uint8_t vexa_safetyInit(uint32_t slot, uint32_t safetyTag)
{
    return guarded("vexa_safetyInit", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session)
            return 0;
        safecom_id_t id{};
        id.subId = 0;
        id.safetyTag = safetyTag;
        return session->master->init(id).ok() ? 1 : 0;
    });
}

// Takes a raw address and size rather than a parameter number; vexa_getSafetyParameterId and
// vexa_getSafetyParameterSize return these fields. Returns 1 only when exactly size bytes came
// back.
uint8_t vexa_readSafetyParameter(uint32_t slot, uint16_t address, void* dst, uint8_t size)
{
    return guarded("vexa_readSafetyParameter", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session || !usableRange(dst, size))
            return 0;
        SafetyParameter parameter(SafetyParameter::Id{address, size});
        if (!session->master->read(parameter).ok() || parameter.data().size() != size)
            return 0;
        if (size != 0)
            std::memcpy(dst, parameter.data().data(), size);
        return 1;
    });
}

// Builds the parameter from the host's address and size and writes it through the master; size 0
// writes an empty parameter.
uint8_t vexa_writeSafetyParameter(uint32_t slot, uint16_t address, const void* src, uint8_t size)
{
    return guarded("vexa_writeSafetyParameter", uint8_t{0}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = sessionIn(slot);
        if (!session || !usableRange(src, size))
            return 0;
        SafetyParameter parameter(SafetyParameter::Id{address, size});
        const auto* bytes = static_cast<const uint8_t*>(src);
        if (!parameter.setData(size == 0 ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + size)))
            return 0;
        return session->master->write(parameter).ok() ? 1 : 0;
    });
}

// Range 0, so this equals vexa_getSafetyParameterIdForRange with range 0.
uint16_t vexa_getSafetyParameterId(uint16_t param, uint8_t section)
{
    return guarded("vexa_getSafetyParameterId", uint16_t{0}, [&] { return safetyId(param, section, 0).address; });
}

uint16_t vexa_getSafetyParameterIdForRange(uint16_t param, uint8_t section, uint8_t range)
{
    return guarded("vexa_getSafetyParameterIdForRange", uint16_t{0},
                   [&] { return safetyId(param, section, range).address; });
}

// Looked up with section 1 and range 0, so it is the size the map gives there.
uint8_t vexa_getSafetyParameterSize(uint16_t param)
{
    return guarded("vexa_getSafetyParameterSize", uint8_t{0}, [&] { return safetyId(param, 1, 0).size; });
}

} // extern "C"
