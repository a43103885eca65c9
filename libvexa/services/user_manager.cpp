/*
 * Carries out changes to the device's user database and the scans of its name slots, each as a
 * blocking request to the device. A change is built as a list of fields: functionFields appends
 * the target slot, function code and trigger after the operands, fill turns the fields into
 * data-map objects and checks each operand's size, and runChangeRequest writes them all in one
 * request and then reads the request status. Password changes read their own status object and
 * keep the value in m_lastPasswordRequestStatus. Scans read every name object of a slot range in
 * one read and compare the names in slot order. The objects of a request are held in a
 * RequestObjects, which zeroes its secret objects when it is destroyed.
 */
#include "services/user_manager.h"

#include "services/user_object_values.h"

#include <QDebug>

using namespace UserManagement;
using Vexa::NetworkObject;
using Vexa::NetworkObjectList;

namespace {


// Conversion to an unsigned 16-bit type wraps modulo 65536: slot 3 stays 3, -1 becomes 65535 and
// 65539 becomes 3.
uint16_t slotValue(int slot) { return static_cast<uint16_t>(slot); } // the low 16 bits

} // namespace

// Only the client is set, so m_service stays null and read and write go to the client.
UserManager::UserManager(std::shared_ptr<Vexa::TavoClient> client, std::shared_ptr<Vexa::DataMap> map)
    : m_client(std::move(client))
    , m_dataMap(std::move(map))
{
}

UserManager::UserManager(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> map)
    : m_service(std::move(service))
    , m_dataMap(std::move(map))
{
}

Result UserManager::read(const NetworkObjectList& objects)
{
    // m_service takes precedence; it is non-null only when the request-queue constructor was used.
    return m_service ? m_service->read(objects) : m_client->read(objects);
}

Result UserManager::write(const NetworkObjectList& objects)
{
    return m_service ? m_service->write(objects) : m_client->write(objects);
}

UserManager::RequestObjects::RequestObjects(NetworkObjectList objects)
    : m_objects(std::move(objects))
{
}

// Clearing the source makes sure the moved-from destructor finds no objects, so it cannot zero
// secret objects that this instance now owns and still has to send.
UserManager::RequestObjects::RequestObjects(RequestObjects&& other) noexcept
    : m_objects(std::move(other.m_objects))
{
    other.m_objects.clear();
}

UserManager::RequestObjects::~RequestObjects()
{
    // Each secret object gets a run of zero bytes as long as the object itself, so the credential
    // bytes are overwritten in place.
    for (const auto& object : m_objects)
        if (object && object->isSecret())
            object->setData(std::vector<uint8_t>(object->size(), 0));
}

// Ids are pushed in field order, so objects[i] below is the object of fields[i]; an invalid list
// means the data map lacks at least one id, and nothing is filled.
std::optional<UserManager::RequestObjects> UserManager::fill(const std::vector<Field>& fields,
                                                             const char* operation) const
{
    std::vector<uint16_t> ids;
    ids.reserve(fields.size());
    for (const Field& field : fields)
        ids.push_back(field.id);
    RequestObjects request{NetworkObjectList(ids, m_dataMap)};
    NetworkObjectList& objects = request.list();
    if (!objects.isValid())
        return std::nullopt;

    for (size_t i = 0; i < fields.size(); ++i) {
        NetworkObject& object = *objects[i];
        const FieldValue& value = fields[i].value;
        if (const auto* number = std::get_if<uint16_t>(&value)) {
            ObjectValue::put(object, *number);
        } else if (const auto* mask = std::get_if<uint32_t>(&value)) {
            ObjectValue::put(object, *mask);
        } else {
            // An operand that does not fit would go out as an all-zero object (an empty name or
            // password, a zero key or secret), and a short key or an empty secret would be
            // padded with zeros: refuse the whole request instead.
            const size_t length = std::holds_alternative<std::string_view>(value)
                                      ? std::get<std::string_view>(value).size()
                                      : std::get<std::span<const uint8_t>>(value).size();
            const Fill need = fields[i].fill;
            // Example with a 20-byte object: NotEmpty accepts 1 to 20 bytes, UpToObject also
            // accepts 0, and WholeObject accepts exactly 20; a 15-byte key is refused.
            const bool fits = need == Fill::WholeObject ? length == object.size()
                                                        : length <= object.size() && (need != Fill::NotEmpty || length > 0);
            if (!fits) {
                // Not even the length of a credential is logged.
                auto line = qDebug().nospace();
                line << "UserManager::" << operation << "(): the operand for object " << object.id();
                // Lengths are printed only for objects that are not secret.
                if (!object.isSecret())
                    line << " (" << length << " bytes)";
                if (need == Fill::WholeObject)
                    line << " does not fill its " << object.size() << " bytes; nothing sent";
                else if (length == 0)
                    line << " is empty; nothing sent";
                else
                    line << " does not fit its " << object.size() << " bytes; nothing sent";
                return std::nullopt;
            }
            if (const auto* text = std::get_if<std::string_view>(&value))
                object.from(*text);
            else
                object.from(std::get<std::span<const uint8_t>>(value));
        }
    }
    // The request is moved into the optional, and the move constructor empties the local one, so
    // its destructor zeroes nothing that is about to be sent.
    return std::optional<RequestObjects>(std::move(request));
}

// Example: tokenRemove(3) gives kTargetSlot=3, kFunctionCode=2, kExecuteFunction=1. The trigger is
// always the last field, after everything the function reads.
std::vector<UserManager::Field> UserManager::functionFields(Function code, std::optional<int> slot,
                                                            std::vector<Field> operands)
{
    std::vector<Field> fields = std::move(operands);
    // Without a slot, the target-slot object is not written at all.
    if (slot)
        fields.push_back({ObjectId::kTargetSlot, slotValue(*slot)});
    fields.push_back({ObjectId::kFunctionCode, static_cast<uint16_t>(code)});
    fields.push_back({ObjectId::kExecuteFunction, uint16_t{1}});
    return fields;
}

// Credential objects live until this function returns, after the status read, and are zeroed then.
Result UserManager::runChangeRequest(const std::vector<Field>& fields, const char* operation)
{
    const auto objects = fill(fields, operation);
    if (!objects || !write(*objects).ok())
        return Result::failure();
    // The status must equal StatusDone (1). A status that could not be read is reported as
    // StatusUnread (2), so it counts as a failure here.
    return readChangeStatus() == StatusDone ? Result::success() : Result::failure();
}

uint16_t UserManager::readChangeStatus()
{
    // Returns StatusUnread when the data map lacks the status object or the read fails.
    const NetworkObjectList status({ObjectId::kRequestStatus}, m_dataMap);
    if (!status.isValid() || !read(status).ok())
        return StatusUnread;
    return ObjectValue::u16(status.front());
}

// Tokens

Result UserManager::tokenAdd(int slot, const std::string& name, std::span<const uint8_t> secret)
{
    // The name may be anything up to its object's size, while the secret must have at least one
    // byte.
    return runChangeRequest(functionFields(Function::TokenAdd, slot,
                                           {{ObjectId::kTokenNameArgument, std::string_view(name)},
                                            {ObjectId::kTokenSecretArgument, secret, Fill::NotEmpty}}),
                            "tokenAdd");
}

Result UserManager::tokenRemove(int slot)
{
    return runChangeRequest(functionFields(Function::TokenRemove, slot), "tokenRemove");
}

Result UserManager::tokenRename(int slot, const std::string& name)
{
    return runChangeRequest(
        functionFields(Function::TokenRename, slot, {{ObjectId::kTokenNameArgument, std::string_view(name)}}),
        "tokenRename");
}

Result UserManager::tokenReplace(int slot, std::span<const uint8_t> secret)
{
    return runChangeRequest(functionFields(Function::TokenReplace, slot,
                                           {{ObjectId::kTokenSecretArgument, secret, Fill::NotEmpty}}),
                            "tokenReplace");
}

// System accounts

Result UserManager::systemAccountSetEnabled(int n, bool enabled)
{
    // The flag selects one of two function codes; no operand is sent, and n goes into the target
    // slot.
    return runChangeRequest(
        functionFields(enabled ? Function::SystemAccountEnable : Function::SystemAccountDisable, n),
        "systemAccountSetEnabled");
}

Result UserManager::systemAccountUnlock(int n)
{
    return runChangeRequest(functionFields(Function::SystemAccountUnlock, n), "systemAccountUnlock");
}

Result UserManager::systemAccountSet2FAEnabled(int n, bool enabled)
{
    return runChangeRequest(
        functionFields(enabled ? Function::SystemAccountEnable2FA : Function::SystemAccountDisable2FA, n),
        "systemAccountSet2FAEnabled");
}

Result UserManager::systemAccountChangeRoles(int n, Roles roles)
{
    return runChangeRequest(
        functionFields(Function::SystemAccountChangeRoles, n, {{ObjectId::kRoleMaskArgument, roles.toInt()}}),
        "systemAccountChangeRoles");
}

Result UserManager::systemAccountChangeTokens(int n, int tokens)
{
    // Bit t of tokens selects token slot t; for example, 5 assigns slots 0 and 2. A negative int
    // converts to a mask with its high bits set, so -1 sets every bit.
    return runChangeRequest(functionFields(Function::SystemAccountChangeTokens, n,
                                           {{ObjectId::kTokenMaskArgument, static_cast<uint32_t>(tokens)}}),
                            "systemAccountChangeTokens");
}

// User accounts

Result UserManager::userAccountCreate(int slot, const std::string& name)
{
    return runChangeRequest(
        functionFields(Function::UserAccountCreate, slot, {{ObjectId::kUserNameArgument, std::string_view(name)}}),
        "userAccountCreate");
}

Result UserManager::userAccountDelete(int slot)
{
    return runChangeRequest(functionFields(Function::UserAccountDelete, slot), "userAccountDelete");
}

Result UserManager::userAccountRename(int slot, const std::string& name)
{
    return runChangeRequest(
        functionFields(Function::UserAccountRename, slot, {{ObjectId::kUserNameArgument, std::string_view(name)}}),
        "userAccountRename");
}

Result UserManager::userAccountSetEnabled(int slot, bool enabled)
{
    return runChangeRequest(functionFields(enabled ? Function::UserAccountEnable : Function::UserAccountDisable, slot),
                            "userAccountSetEnabled");
}

Result UserManager::userAccountUnlock(int slot)
{
    return runChangeRequest(functionFields(Function::UserAccountUnlock, slot), "userAccountUnlock");
}

Result UserManager::userAccountSet2FAEnabled(int slot, bool enabled)
{
    return runChangeRequest(
        functionFields(enabled ? Function::UserAccountEnable2FA : Function::UserAccountDisable2FA, slot),
        "userAccountSet2FAEnabled");
}

Result UserManager::userAccountChangeRoles(int slot, Roles roles)
{
    return runChangeRequest(
        functionFields(Function::UserAccountChangeRoles, slot, {{ObjectId::kRoleMaskArgument, roles.toInt()}}),
        "userAccountChangeRoles");
}

Result UserManager::userAccountChangeTokens(int slot, int tokens)
{
    return runChangeRequest(functionFields(Function::UserAccountChangeTokens, slot,
                                           {{ObjectId::kTokenMaskArgument, static_cast<uint32_t>(tokens)}}),
                            "userAccountChangeTokens");
}

Result UserManager::userAccountPasswordChange(int slot, const std::string& password)
{
    // The status is reset first, so that every early failure below leaves NoRequest behind.
    m_lastPasswordRequestStatus = PasswordSetStatus::NoRequest;
    const auto objects = fill(functionFields(Function::UserAccountPasswordChange, slot,
                                             {{ObjectId::kPasswordArgument, std::string_view(password)}}),
                              "userAccountPasswordChange");
    // The status object is resolved before anything is written, so a data map without it fails the
    // call before the password is sent.
    const NetworkObjectList status({ObjectId::kPasswordRequestStatus}, m_dataMap);
    if (!objects || !status.isValid())
        return Result::failure();
    // This path does not use readChangeStatus; the outcome comes only from kPasswordRequestStatus.
    if (!write(*objects).ok() || !read(status).ok())
        return Result::failure();

    // NoRequest (0) means the device changed nothing. Every other value is the device's word
    // and is kept, its own statuses (4 and above) included; only Changed is a success.
    const uint16_t value = ObjectValue::u16(status.front());
    // The cast keeps values that have no enumerator; for example, 5 is stored as it is.
    m_lastPasswordRequestStatus = static_cast<PasswordSetStatus>(value);
    return m_lastPasswordRequestStatus == PasswordSetStatus::Changed ? Result::success() : Result::failure();
}

Result UserManager::userAccountPasswordSetEnabled(int slot, bool enabled)
{
    return runChangeRequest(
        functionFields(enabled ? Function::UserAccountPasswordEnable : Function::UserAccountPasswordDisable, slot),
        "userAccountPasswordSetEnabled");
}

// Scans

std::optional<std::vector<std::string>> UserManager::readNames(uint16_t (*nameId)(int32_t), int32_t slotCount)
{
    // One id per slot, for example userAccountName(2) = 7800 + 49·2 = 7898 and tokenName(2) = 6700
    // + 21·2 = 6742, all read in a single request.
    std::vector<uint16_t> ids;
    for (int32_t slot = 0; slot < slotCount; ++slot)
        ids.push_back(nameId(slot));
    const NetworkObjectList objects(ids, m_dataMap);
    if (!objects.isValid() || !read(objects).ok())
        return std::nullopt;
    std::vector<std::string> names;
    // The names come back in list order, which is slot order, because the ids were pushed for slot
    // 0 upwards.
    for (const auto& object : objects)
        names.push_back(object->to<std::string>());
    return names;
}

std::optional<int> UserManager::scanNames(uint16_t (*nameId)(int32_t), int32_t slotCount,
                                          std::optional<std::string_view> name)
{
    const auto names = readNames(nameId, slotCount);
    if (!names)
        return std::nullopt;
    // No name means the empty name, which is a free slot. Example: with names "Admin", "", "Bob",
    // searching for no name gives 1 and searching for "Bob" gives 2; with duplicate names, only
    // the first slot is returned.
    const std::string_view wanted = name.value_or(std::string_view{});
    for (size_t slot = 0; slot < names->size(); ++slot) {
        if ((*names)[slot] == wanted)
            return static_cast<int>(slot);
    }
    return std::nullopt;
}

std::optional<int> UserManager::findEmptyUserSlot()
{
    return scanNames(&ObjectId::userAccountName, kUserSlotCount, std::nullopt);
}

std::optional<int> UserManager::findEmptyTokenSlot()
{
    return scanNames(&ObjectId::tokenName, kTokenSlotCount, std::nullopt);
}

std::optional<int> UserManager::findUserName(std::string_view name)
{
    // Without this guard, an empty name would match the first free slot instead of no slot.
    if (name.empty())
        return std::nullopt;
    return scanNames(&ObjectId::userAccountName, kUserSlotCount, name);
}

std::optional<int> UserManager::findTokenName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    return scanNames(&ObjectId::tokenName, kTokenSlotCount, name);
}
