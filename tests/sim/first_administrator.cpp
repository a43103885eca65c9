/*
 * Puts a simulated secure flame monitor into the "no administrator yet" state and answers its
 * admin setup requests. Setup progress is a 2-byte little-endian object value, and both the
 * handler and hasAdministrator go only by its AdministratorConfigured bit. The handler refuses
 * with an admin setup reply (22 and a code) when the bit is set, the name is empty or the account
 * cannot be added. Otherwise it adds the account, logs the session in, sets the bit and answers 17
 * 01.
 */
#include "first_administrator.h"

#include "sim/little_endian.h"
#include "sim/secure_flame_monitor.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Sim {

namespace {

constexpr uint8_t kAuthResultPayload = 17;
constexpr uint8_t kAdminSetupReplyPayload = 22;

uint16_t readSetupProgress(const ObjectServer& objects)
{
    const std::optional<std::vector<uint8_t>> bytes = objects.value(FirstAdministrator::SetupProgressId);
    // A missing value or one shorter than 2 bytes reads as 0, meaning no progress bits are set.
    if (!bytes || bytes->size() < 2)
        return 0;
    return static_cast<uint16_t>(readLittleEndian(*bytes, 0, 2));
}

void writeSetupProgress(ObjectServer& objects, uint16_t progress)
{
    objects.setValue(FirstAdministrator::SetupProgressId, toLittleEndian(progress, 2));
}

// The text before the first zero byte of a zero-filled field.
std::string fieldText(const std::vector<uint8_t>& field)
{
    // A field with no zero byte gives all of its bytes as text.
    return std::string(field.begin(), std::find(field.begin(), field.end(), uint8_t{0}));
}

} // namespace

void withoutAdministrator(SecureFlameMonitor& monitor)
{
    using FirstAdministrator::AdministratorConfigured;
    using FirstAdministrator::kAdministratorExists;
    using FirstAdministrator::kFirstAdministratorRoles;
    using FirstAdministrator::kNameMissing;
    using FirstAdministrator::kNameTaken;
    // Only the administrator bit is cleared; every other progress bit keeps its value.
    writeSetupProgress(*monitor.objectServer, readSetupProgress(*monitor.objectServer) & ~AdministratorConfigured);
    // The handler runs under the session server's lock; the object and login servers have
    // locks of their own below it.
    const std::weak_ptr<ObjectServer> weakObjects = monitor.objectServer;
    const std::weak_ptr<LoginServer> weakLogins = monitor.loginServer;
    monitor.server->setAdminSetupHandler([weakObjects, weakLogins](const SecureSessionServer::AdminSetupRequest& request) {
        const auto refuse = [](uint8_t code) { return std::vector<uint8_t>{kAdminSetupReplyPayload, code}; };
        const std::shared_ptr<ObjectServer> objects = weakObjects.lock();
        const std::shared_ptr<LoginServer> logins = weakLogins.lock();
        if (!objects || !logins)
            return refuse(kAdministratorExists);
        const uint16_t progress = readSetupProgress(*objects);
        if ((progress & AdministratorConfigured) != 0)
            return refuse(kAdministratorExists);
        const std::string name = fieldText(request.name);
        if (name.empty())
            return refuse(kNameMissing);
        // A false result from addAccountAndLogIn is answered with kNameTaken, and the progress
        // stays unchanged.
        if (!logins->addAccountAndLogIn(Account::user(name, kFirstAdministratorRoles).withPassword(fieldText(request.password))))
            return refuse(kNameTaken);
        // The bit is set only after the account exists, so a refused request leaves the device
        // still without an administrator.
        writeSetupProgress(*objects, progress | AdministratorConfigured);
        return std::vector<uint8_t>{kAuthResultPayload, 1};
    });
}

bool hasAdministrator(const SecureFlameMonitor& monitor)
{
    return (readSetupProgress(*monitor.objectServer) & FirstAdministrator::AdministratorConfigured) != 0;
}

} // namespace Sim
