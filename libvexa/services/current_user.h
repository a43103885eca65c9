#pragma once

#include "link/result.h"
#include "objects/data_map.h"
#include "objects/tavo_service.h"
#include "services/user_management.h"

#include <cstdint>
#include <memory>
#include <string>

// The logged-in user's view of their own account: roles, whether a password is active, when
// it expires, and the change of their own password. Works through the device's request
// queue only; each operation blocks while the queue runs its requests. One thread at a time.
class CurrentUser {
public:
    CurrentUser(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> map);

    // Reads roles, authentication status and password expiry. On failure the previous values
    // stay; a value whose bytes cannot be decoded reads as 0.
    Result readInfos();

    // What the last successful readInfos read: 0, false and "never" before the first.
    UserManagement::Roles roles() const { return m_user.roles; }
    bool passwordIsActive() const { return m_user.hasPassword(); }
    uint32_t passwordExpiry() const { return m_user.passwordExpiry; }

    // The device's answer (also values without an enumerator), or NoRequest when the password
    // does not fit its object (nothing is sent) or a request failed. The record is not
    // touched: readInfos shows the new password state.
    UserManagement::PasswordSetStatus setPassword(const std::string& password);

private:
    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    UserManagement::UserAccount m_user;
};

using CurrentUserPtr = std::shared_ptr<CurrentUser>;
