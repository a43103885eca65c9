import QtQuick
import "qrc:/simple_controls"

// The access settings of a device without user management.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenUserManagementNonSecure"

    property bool technicianHasPassword: false
    property bool safetyExpertHasPassword: false
    property bool protectTechnician: false
    property bool protectSafetyExpert: false
    property bool bluetoothIsEnabled: false
    property bool hasBluetooth: false
    property int passwordCheck: 0
    property int passwordMinLength: 0
    property bool passwordHasBeenChanged: false
    property string passwordChangeMessage: ""
    property string newPasswordTechnician: ""
    property string newPasswordSafetyExpert: ""
    property string newPasswordAdmin: ""

    signal checkPassword(string password, string passwordRepeated)
    signal resetToDefaults()
    signal save()
    signal cancel()
    signal goBack()
}
