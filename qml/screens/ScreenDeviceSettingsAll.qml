import QtQuick
import "qrc:/simple_controls"

// The Maintenance tab: settings, users, logs, firmware update and service area.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenDeviceSettingsAll"
    title: qsTrId("screen_title_maintenance")

    property bool canDoSetup: false
    property bool canDoManagement: false
    property bool canDoFirmwareUpdate: false
    property bool enableManagementFunctions: false
    property bool showUserProfile: false
    property bool showAccessManagement: false
    property bool showUserManagement: false
    property bool showAuditlog: false
    property bool showFirmwareUpdate: false
    property bool enableFirmwareUpdate: false
    property bool showDeveloperOptions: false
    property bool showOrvanServiceOptions: false

    signal openLogin(var postLoginOperation)
    signal userProfile()
    signal deviceSettings()
    signal accessManagement()
    signal userManagement()
    signal messageLog()
    signal auditLog()
    signal firmwareUpdate()
    signal orvanService()
}
