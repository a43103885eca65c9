/*
 * Builds a simulated device holding a session, an audit log and a user database, and runs the
 * program's own audit-log worker and user-management handler against it for QML list tests. Device
 * fills six audit entries and two users, hands the worker to a host handler, and gives the handler
 * a UserManager over the same session. readAuditLog queues readAll on the worker's thread and
 * listAccounts starts the handler's read, so rows reach the models later. auditEntries and
 * userAccountNames return the same constant tables the device was filled from, as expected values
 * for the tests.
 */
#include "sort_filter_support.h"

#include "session/users/audit_log_worker.h"
#include "session/users/user_management_handler.h"
#include "shell/framework/base_handler.h"
#include "shell/framework/worker_thread.h"
#include "shell/models/account_list_model.h"
#include "shell/models/audit_log_list_model.h"

#include "services/user_manager.h"

#include "services/log_session.h"
#include "sim/audit_log_device.h"
#include "sim/user_database.h"

#include <QMetaObject>
#include <QtQml>

#include <array>
#include <chrono>

namespace {

struct LoggedEvent {
    uint16_t event;
    uint16_t category;
    uint16_t type;
    uint32_t operatingTime;
};

// Two of each class, in several categories; events with distinct names.
constexpr std::array<LoggedEvent, 6> kAuditEntries{{
    {21, 0, 2, 100}, // Restart
    {28, 1, 0, 150}, // Service login
    {27, 1, 1, 200}, // User login
    {46, 3, 0, 250}, // Parameter changed
    {33, 1, 2, 300}, // Invalid authentication
    {2, 2, 1, 400},  // Update complete
}};

struct UserEntry {
    int slot;
    const char* name;
    uint32_t roles;
    uint16_t settings;
};

constexpr std::array<UserEntry, 2> kUsers{{
    {0, "Technician", Sim::RoleBits::Technician, Sim::UserDatabase::Enabled},
    {3, "Operator", Sim::RoleBits::Technician, 0},
}};

// Hosts the audit-log worker as the hub does: attached with addWorker, released in the worker
// thread.
class AuditLogHost : public BaseHandler {
public:
    using BaseHandler::addWorker;
};

} // namespace

struct SimulatedRecords::Device {
    Device()
    {
        for (const auto& entry : kAuditEntries) {
            // utcTime is a fixed base plus the operating time, so the first entry's 100 gives
            // 1'700'000'100. Every entry has state 1.
            auditLog->add({.event = entry.event, .category = entry.category, .type = entry.type, .state = 1,
                           .operatingTime = entry.operatingTime, .utcTime = 1'700'000'000 + entry.operatingTime,
                           .data = {}});
        }
        // The user database sits on the same object server as the session's rig, where the
        // UserManager below reads.
        users->attachTo(session.rig.objectServer);
        for (const auto& user : kUsers)
            users->setUser(user.slot, Sim::UserDatabase::User::named(user.name, user.roles, user.settings));

        // The model is set before the host takes the worker. The raw pointer is kept for
        // readAuditLog and the destructor.
        auditWorker = new AuditLogWorker(session.service, session.client->dataMap(), std::chrono::milliseconds(1));
        auditWorker->setModel(&auditModel);
        auditHost->addWorker(auditWorker);

        // Both pauses are set to 1 ms before init starts the handler's work.
        userHandler->setWorkerPauses({std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
        userHandler->init(std::make_shared<UserManager>(session.service, session.client->dataMap()));
    }

    ~Device()
    {
        // Detaching the model first keeps the worker from writing into it while it is released.
        // The handlers are reset before finishPostedWork, so their release work is already queued
        // when it waits up to 10 s for the worker thread.
        auditWorker->setModel(nullptr);
        auditHost.reset();
        userHandler.reset();
        WorkerThread::finishPostedWork(10000);
    }

    // Declared first, so the audit log and user database built on its object server are destroyed
    // before it.
    LogSession session{LogSession::SecurityAdmin | LogSession::Technician | Sim::RoleBits::SecurityUser};
    std::shared_ptr<Sim::AuditLogDevice> auditLog = std::make_shared<Sim::AuditLogDevice>(session.rig.objectServer);
    std::shared_ptr<Sim::UserDatabase> users = std::make_shared<Sim::UserDatabase>();
    // Models before the handlers that fill them, so that they go after them.
    AuditLogListModel auditModel;
    std::unique_ptr<AuditLogHost> auditHost = std::make_unique<AuditLogHost>();
    AuditLogWorker* auditWorker = nullptr; // owned by the host
    std::unique_ptr<UserManagementHandler> userHandler = std::make_unique<UserManagementHandler>();
};

SimulatedRecords::SimulatedRecords()
    : m_device(std::make_unique<Device>())
{
}

SimulatedRecords::~SimulatedRecords() = default;

AuditLogListModel* SimulatedRecords::auditLogModel() const
{
    return &m_device->auditModel;
}

AccountListModel* SimulatedRecords::accountListModel() const
{
    return m_device->userHandler->accountListModel();
}

bool SimulatedRecords::readAuditLog()
{
    // Queued so readAll runs in the worker's thread; returns false only when the call cannot be
    // queued.
    return QMetaObject::invokeMethod(m_device->auditWorker, &AuditLogWorker::readAll, Qt::QueuedConnection);
}

// Built from the table the device was filled from, with type renamed eventClass and operatingTime
// renamed timeStamp.
QVariantList SimulatedRecords::auditEntries() const
{
    QVariantList entries;
    for (const auto& entry : kAuditEntries) {
        entries.append(QVariantMap{{QStringLiteral("event"), entry.event},
                                   {QStringLiteral("eventClass"), entry.type},
                                   {QStringLiteral("timeStamp"), entry.operatingTime}});
    }
    return entries;
}

bool SimulatedRecords::listAccounts()
{
    // Always returns true; the accounts arrive in the model later.
    m_device->userHandler->listAccounts();
    return true;
}

QVariantList SimulatedRecords::userAccountNames() const
{
    QVariantList names;
    for (const auto& user : kUsers)
        names.append(QString::fromLatin1(user.name));
    return names;
}

void registerSortFilterSupport()
{
    qmlRegisterType<SimulatedRecords>("Kivo.Test", 1, 0, "SimulatedRecords");
    qmlRegisterType<ModelChecker>("Kivo.Test", 1, 0, "ModelChecker");
}
