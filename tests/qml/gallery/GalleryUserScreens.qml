import QtQuick
import Kivo.Style
import "qrc:/screens"
import "qrc:/scripts/translation.js" as Translation

// Gallery: the user profile of a user account with its password status shown, above the
// access page of a device without user management whose Technician has a password; both
// scaled to share the window.
Rectangle {
    width: 500
    height: 800
    color: AppStyle.colorBackground

    function prepareScreenshot() {
        profile.showPasswordChangeMessage()
    }

    Item {
        readonly property real pageScale: 0.85
        anchors.fill: parent

        ScreenUserProfile {
            id: profile
            width: 500 / parent.pageScale
            height: 400 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
            isUserAccount: true
            userName: "Jörg Meier"
            passwordExpiry: 7776000
            hasPassword: true
            roles: 4 | 512
            passwordHasBeenChanged: true
            passwordChangeMessage: Translation.translatePasswordSetStatus(1)
        }

        ScreenUserManagementNonSecure {
            y: 400
            width: 500 / parent.pageScale
            height: 400 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
            hasBluetooth: true
            bluetoothIsEnabled: true
            technicianHasPassword: true
            protectTechnician: false
            protectSafetyExpert: false
        }
    }
}
