/*
 * Decides whether Bluetooth LE can be used. That needs a Qt application object, a granted
 * Bluetooth permission and an adapter that is valid and not powered off. The permission check maps
 * Qt's status onto a local three-way result and, when undetermined, starts a request and answers
 * no for now.
 */
#include "interface_availability.h"

#include "link/ble_stack.h"

#include <QCoreApplication>
#include <QDebug>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QPermissions>
#endif

namespace InterfaceAvailability {

namespace {

enum class Permission { Granted, Denied, Undetermined };

Permission bluetoothPermission(QCoreApplication& application)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QBluetoothPermission permission;
    permission.setCommunicationModes(QBluetoothPermission::Access);
    // Any status other than Granted or Undetermined falls through to Denied.
    switch (application.checkPermission(permission)) {
    case Qt::PermissionStatus::Granted:
        return Permission::Granted;
    case Qt::PermissionStatus::Undetermined:
        // Asked now; the answer counts at the next check.
        application.requestPermission(permission, &application, [](const QPermission&) {});
        return Permission::Undetermined;
    case Qt::PermissionStatus::Denied:
        break;
    }
    return Permission::Denied;
#else
    Q_UNUSED(application)
    return Permission::Granted; // no Bluetooth permission before Qt 6.5
#endif
}

} // namespace

bool checkBLE()
{
    return checkBLE(*Vexa::BleStack::system());
}

bool checkBLE(Vexa::BleStack& stack)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is nothing to check or request a permission on.
    if (application == nullptr) {
        qDebug() << "InterfaceAvailability::checkBLE(): no application object to ask for Bluetooth";
        return false;
    }
    // Undetermined counts as not granted, so the check that triggers the request returns false.
    if (bluetoothPermission(*application) != Permission::Granted)
        return false;
    // The first usable adapter decides; an empty adapter list gives false.
    for (const Vexa::BleAdapterState& adapter : stack.localAdapters()) {
        if (adapter.valid && !adapter.poweredOff)
            return true;
    }
    return false;
}

} // namespace InterfaceAvailability
