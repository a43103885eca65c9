/*
 * Reads the logged-in user's own account record and sets their own password. Each operation builds
 * network objects from the shared data map and passes them to the service, which blocks until the
 * requests are done.
 */
#include "services/current_user.h"

#include "services/user_object_values.h"

using namespace UserManagement;
using Vexa::NetworkObjectList;

CurrentUser::CurrentUser(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> map)
    : m_service(std::move(service))
    , m_dataMap(std::move(map))
{
}

Result CurrentUser::readInfos()
{
    // The three objects go in one read request, so roles, status and expiry come from one answer.
    // The indexes below follow the order of this list.
    const NetworkObjectList objects({ObjectId::kOwnRoles, ObjectId::kOwnAuthStatus, ObjectId::kOwnPasswordExpiry},
                                    m_dataMap);
    if (!objects.isValid() || !m_service->read(objects).ok())
        return Result::failure();
    m_user.roles = Roles(ObjectValue::u32(objects[0]));
    m_user.authStatus = ObjectValue::u16(objects[1]);
    m_user.passwordExpiry = ObjectValue::u32(objects[2]);
    return Result::success();
}

PasswordSetStatus CurrentUser::setPassword(const std::string& password)
{
    const NetworkObjectList newPassword({ObjectId::kOwnNewPassword}, m_dataMap);
    const NetworkObjectList status({ObjectId::kOwnPasswordSetStatus}, m_dataMap);
    if (!newPassword.isValid() || !status.isValid())
        return PasswordSetStatus::NoRequest;
    // A password that does not fit is refused here rather than sent as an empty one.
    if (!newPassword.front()->from(password))
        return PasswordSetStatus::NoRequest;
    // The new password must be written before the set command runs. The status is read only after
    // it, so it reflects that command.
    if (!m_service->write(newPassword).ok() || !m_service->execute(ObjectId::kSetOwnPassword).ok() ||
        !m_service->read(status).ok())
        return PasswordSetStatus::NoRequest;
    return static_cast<PasswordSetStatus>(ObjectValue::u16(status.front()));
}
