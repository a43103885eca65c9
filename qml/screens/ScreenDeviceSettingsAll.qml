import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The Maintenance tab: the maintenance functions of the connected device in a fixed order,
// each shown, enabled or locked by what the hub binds in (the user's roles, the device's
// certification, what the connection allows). The page decides nothing itself: an entry's
// action or locked action raises one of the page's signals and the hub acts on it.
CustomPage {
    id: maintenancePage

    objectName: "screenDeviceSettingsAll"
    title: qsTrId("screen_title_maintenance")

    property bool canDoSetup: false
    property bool canDoManagement: false
    property bool canDoFirmwareUpdate: false
    property bool enableManagementFunctions: true
    property bool showUserProfile: false
    property bool showAccessManagement: true
    property bool showUserManagement: true
    property bool showAuditlog: true
    property bool showFirmwareUpdate: true
    property bool enableFirmwareUpdate: true
    property bool showDeveloperOptions: false
    property bool showOrvanServiceOptions: false

    // Where the administration is refused by the connection itself, a login would not help:
    // the lock says so instead of naming the role.
    property string managementLockMessage: "label_restricted_access_admin"
    property string firmwareLockMessage: "label_restricted_access_admin"

    signal openLogin(var postLoginOperation)
    signal userProfile()
    signal deviceSettings()
    signal accessManagement()
    signal userManagement()
    signal messageLog()
    signal auditLog()
    signal firmwareUpdate()
    signal orvanService()

    onEnableManagementFunctionsChanged: managementLockMessage = enableManagementFunctions
                                        ? "label_restricted_access_admin" : "label_restricted_access_usb_ble"
    onEnableFirmwareUpdateChanged: firmwareLockMessage = enableFirmwareUpdate
                                   ? "label_restricted_access_admin" : "label_restricted_access_usb_ble"

    readonly property bool managementAllowed: canDoManagement && enableManagementFunctions

    // The entries in their fixed order. The rules are functions, so each row's bindings follow
    // the page's inputs.
    readonly property var entries: [
        {
            name: "maintenanceDeviceSettings", icon: "settings_device", title: "button_device_settings",
            isVisible: function() { return true },
            isEnabled: function() { return maintenancePage.canDoSetup },
            lockMessage: function() { return "label_restricted_access_technician_safety_expert" },
            action: function() { maintenancePage.deviceSettings() },
            lockedAction: function() { maintenancePage.openLogin(function() { maintenancePage.deviceSettings() }) }
        },
        {
            name: "maintenanceDeviceAccess", icon: "device_access", title: "button_device_access",
            isVisible: function() { return maintenancePage.showAccessManagement },
            isEnabled: function() { return maintenancePage.managementAllowed },
            lockMessage: function() { return maintenancePage.managementLockMessage },
            action: function() { maintenancePage.accessManagement() },
            lockedAction: function() {
                if (maintenancePage.enableManagementFunctions)
                    maintenancePage.accessManagement()
            }
        },
        {
            name: "maintenanceUserManagement", icon: "user_management", title: "button_user_management",
            isVisible: function() { return maintenancePage.showUserManagement },
            isEnabled: function() { return maintenancePage.managementAllowed },
            lockMessage: function() { return maintenancePage.managementLockMessage },
            action: function() { maintenancePage.userManagement() },
            lockedAction: function() {
                if (maintenancePage.enableManagementFunctions)
                    maintenancePage.userManagement()
            }
        },
        {
            name: "maintenanceMessageLog", icon: "book", title: "button_message_log",
            isVisible: function() { return true },
            isEnabled: function() { return true },
            lockMessage: function() { return "" },
            action: function() { maintenancePage.messageLog() },
            lockedAction: function() {}
        },
        {
            name: "maintenanceAuditLog", icon: "book", title: "button_audit_log",
            isVisible: function() { return maintenancePage.showAuditlog },
            isEnabled: function() { return maintenancePage.managementAllowed },
            lockMessage: function() { return maintenancePage.managementLockMessage },
            action: function() { maintenancePage.auditLog() },
            lockedAction: function() {
                if (maintenancePage.enableManagementFunctions)
                    maintenancePage.auditLog()
            }
        },
        {
            name: "maintenanceFirmwareUpdate", icon: "upgrade", title: "button_firmware_update",
            isVisible: function() { return maintenancePage.showFirmwareUpdate },
            isEnabled: function() { return maintenancePage.canDoFirmwareUpdate && maintenancePage.enableFirmwareUpdate },
            lockMessage: function() { return maintenancePage.firmwareLockMessage },
            action: function() { maintenancePage.firmwareUpdate() },
            lockedAction: function() {
                if (maintenancePage.enableFirmwareUpdate)
                    maintenancePage.firmwareUpdate()
            }
        },
        {
            name: "maintenanceOrvanService", icon: "system_account_service", title: "button_orvan_service",
            isVisible: function() { return true },
            isEnabled: function() { return maintenancePage.showOrvanServiceOptions },
            lockMessage: function() { return "label_restricted_access_orvan_service" },
            action: function() { maintenancePage.orvanService() },
            lockedAction: function() {}
        }
    ]

    CustomScrollView {
        id: scrollView
        objectName: "maintenanceScrollView"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            objectName: "maintenanceColumn"
            width: scrollView ? scrollView.availableWidth : 0

            Repeater {
                objectName: "maintenanceEntries"
                model: maintenancePage.entries

                LockableListItem {
                    required property var modelData
                    objectName: modelData.name
                    width: parent ? parent.width : 0
                    isVisible: modelData.isVisible
                    isEnabled: modelData.isEnabled
                    icon: modelData.icon
                    title: qsTrId(modelData.title)
                    disabledMessage: modelData.lockMessage() === "" ? "" : qsTrId(modelData.lockMessage())
                    action: modelData.action
                    lockedAction: modelData.lockedAction
                }
            }
        }
    }
}
