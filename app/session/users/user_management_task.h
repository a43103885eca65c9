/*
 * Carries a user-management step to the interface as a value, built in one piece and read through
 * CONSTANT properties. UserManagementTask keeps an account's name, slot, role and token masks and
 * its flags in a Fields struct that is moved in once and read through one getter per field.
 * NonSecureUserManagementTask carries five access flags and always gets the type
 * USER_MANAGEMENT_NON_SECURE when it is built with them. Both are registered as metatypes so that
 * they can travel in a QVariant.
 */
#pragma once

#include "shell/framework/base_task.h"

#include <QMetaType>
#include <QString>

class UserManager;
// Lets UserManager* be used as a property type of the gadget below while UserManager is only
// forward-declared here.
Q_DECLARE_OPAQUE_POINTER(UserManager*)

// A step of the user-management stage with the account it concerns: the wizard's role and
// finishing steps and opening an account for change. The password of the wizard never
// travels in it (the handler keeps it); password() is always empty in the tasks the handler
// builds.
class UserManagementTask : public BaseTask {
    // Q_GADGET gives the class properties that QML can read without making it a QObject, so a task
    // is copied like any other value and has no signals; every property it declares is CONSTANT.
    Q_GADGET
    Q_PROPERTY(UserManager* userManager READ userManager CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(int slot READ slot CONSTANT)
    Q_PROPERTY(bool isUserAccount READ isUserAccount CONSTANT)
    Q_PROPERTY(int roles READ roles CONSTANT)
    Q_PROPERTY(int tokens READ tokens CONSTANT)
    Q_PROPERTY(bool usePassword READ usePassword CONSTANT)
    Q_PROPERTY(bool useToken READ useToken CONSTANT)
    Q_PROPERTY(bool requireTwoFactors READ requireTwoFactors CONSTANT)
    Q_PROPERTY(bool isEnabled READ isEnabled CONSTANT)
    Q_PROPERTY(bool isLocked READ isLocked CONSTANT)

public:
    // Fields is filled first and then moved into the task as a whole; its defaults describe an
    // unassigned user account: slot -1, password use on, no roles and no tokens, enabled and
    // unlocked.
    struct Fields {
        QString name;
        int slot = -1;
        bool isUserAccount = true;
        int roles = 0;
        int tokens = 0;
        bool usePassword = true;
        bool useToken = false;
        bool requireTwoFactors = false;
        bool isEnabled = true;
        bool isLocked = false;
    };

    // Q_DECLARE_METATYPE needs a default constructor to make an empty task; such a task holds the
    // Fields defaults.
    UserManagementTask() = default;
    UserManagementTask(TaskEnum::Task type, Fields fields) : BaseTask(type), m_fields(std::move(fields)) {}

    // No manager is stored, so the userManager property always reads null.
    UserManager* userManager() const { return nullptr; }
    QString name() const { return m_fields.name; }
    QString password() const { return {}; }
    int slot() const { return m_fields.slot; }
    bool isUserAccount() const { return m_fields.isUserAccount; }
    int roles() const { return m_fields.roles; }
    int tokens() const { return m_fields.tokens; }
    bool usePassword() const { return m_fields.usePassword; }
    bool useToken() const { return m_fields.useToken; }
    bool requireTwoFactors() const { return m_fields.requireTwoFactors; }
    bool isEnabled() const { return m_fields.isEnabled; }
    bool isLocked() const { return m_fields.isLocked; }

private:
    Fields m_fields;
};

// The access settings of a device without secure user management, as the hub announces them
// (USER_MANAGEMENT_NON_SECURE).
class NonSecureUserManagementTask : public BaseTask {
    Q_GADGET
    Q_PROPERTY(bool technicianIsProtected READ technicianIsProtected CONSTANT)
    Q_PROPERTY(bool technicianHasPassword READ technicianHasPassword CONSTANT)
    Q_PROPERTY(bool safetyExpertIsProtected READ safetyExpertIsProtected CONSTANT)
    Q_PROPERTY(bool safetyExpertHasPassword READ safetyExpertHasPassword CONSTANT)
    Q_PROPERTY(bool bluetoothIsEnabled READ bluetoothIsEnabled CONSTANT)

public:
    NonSecureUserManagementTask() = default;
    // Only this constructor sets the task type; the default constructor leaves all five flags
    // false.
    NonSecureUserManagementTask(bool technicianIsProtected, bool technicianHasPassword, bool safetyExpertIsProtected,
                                bool safetyExpertHasPassword, bool bluetoothIsEnabled)
        : BaseTask(TaskEnum::USER_MANAGEMENT_NON_SECURE)
        , m_technicianIsProtected(technicianIsProtected)
        , m_technicianHasPassword(technicianHasPassword)
        , m_safetyExpertIsProtected(safetyExpertIsProtected)
        , m_safetyExpertHasPassword(safetyExpertHasPassword)
        , m_bluetoothIsEnabled(bluetoothIsEnabled)
    {
    }

    bool technicianIsProtected() const { return m_technicianIsProtected; }
    bool technicianHasPassword() const { return m_technicianHasPassword; }
    bool safetyExpertIsProtected() const { return m_safetyExpertIsProtected; }
    bool safetyExpertHasPassword() const { return m_safetyExpertHasPassword; }
    bool bluetoothIsEnabled() const { return m_bluetoothIsEnabled; }

private:
    bool m_technicianIsProtected = false;
    bool m_technicianHasPassword = false;
    bool m_safetyExpertIsProtected = false;
    bool m_safetyExpertHasPassword = false;
    bool m_bluetoothIsEnabled = false;
};

// Registers both gadgets with the meta-type system, so they can be stored in a QVariant and taken
// out again by type.
Q_DECLARE_METATYPE(UserManagementTask)
Q_DECLARE_METATYPE(NonSecureUserManagementTask)
