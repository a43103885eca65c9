#pragma once

#include "model_watch.h"

#include "shell/models/account_list_model.h"
#include "shell/models/audit_log_list_model.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

// Lists of a simulated device read by the program's own workers, for the journeys through
// sorted and filtered lists (QML element SimulatedRecords of Kivo.Test):
//
//   SimulatedRecords { id: records }
//   verify(records.readAuditLog())          // the audit-log worker fills auditLogModel
//   tryCompare(records.auditLogModel, "count"...)   // rows arrive in the GUI thread
//   verify(records.listAccounts())          // the user-management handler fills accountListModel
//
// The device: a security administrator's session (request queue on its own thread) with an
// audit log of six entries, two of each class (auditEntries()), and a user database with the
// user accounts of userAccountNames() beside its system accounts.
class SimulatedRecords : public QObject {
    Q_OBJECT
    Q_PROPERTY(AuditLogListModel* auditLogModel READ auditLogModel CONSTANT)
    Q_PROPERTY(AccountListModel* accountListModel READ accountListModel CONSTANT)

public:
    SimulatedRecords();
    ~SimulatedRecords() override;

    AuditLogListModel* auditLogModel() const;
    AccountListModel* accountListModel() const;

    // Starts a read of the whole audit log by the audit-log worker in the worker thread.
    Q_INVOKABLE bool readAuditLog();
    // The device's entries: { event, eventClass (0 non-critical, 1 relevant, 2 critical),
    // timeStamp (operating time, s) }.
    Q_INVOKABLE QVariantList auditEntries() const;
    // Starts the user-management handler's reading of every account.
    Q_INVOKABLE bool listAccounts();
    Q_INVOKABLE QVariantList userAccountNames() const;

private:
    struct Device;
    std::unique_ptr<Device> m_device;
};

// Qt's model checker on list models for as long as this object lives (QML element
// ModelChecker of Kivo.Test):
//
//   ModelChecker { id: checker }
//   verify(checker.watch(view))
//   compare(checker.findings(), "")
class ModelChecker : public QObject {
    Q_OBJECT

public:
    // False when the object is no item model.
    Q_INVOKABLE bool watch(QObject* model) { return m_watch.watch(model); }
    // One line per finding; empty while every watched model behaves.
    Q_INVOKABLE QString findings() const { return m_watch.findings(); }

private:
    ModelWatch m_watch;
};

// Registers SimulatedRecords and ModelChecker with Kivo.Test.
void registerSortFilterSupport();
