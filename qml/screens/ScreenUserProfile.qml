import QtQuick
import "qrc:/simple_controls"

// The logged-in user's profile and password change.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenUserProfile"

    property bool isUserAccount: false
    property int systemAccount: 0
    property string userName: ""
    property real passwordExpiry: 0
    property bool hasPassword: false
    property int passwordCheck: 0
    property int passwordMinLength: 0
    property bool passwordHasBeenChanged: false
    property string passwordChangeMessage: ""
    property real roles: 0
    function showPasswordChangeMessage() {}

    signal checkPassword(string password, string passwordRepeated)
    signal newPassword(string password, string passwordRepeated)
}
