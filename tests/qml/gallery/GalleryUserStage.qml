import QtQuick
import Kivo.Style
import "qrc:/screens"

// Gallery: the start page of user management above the wizard's password page, whose rule
// marks show a password that is long enough but has no digit; both scaled to share the window.
Rectangle {
    width: 500
    height: 800
    color: AppStyle.colorBackground

    function prepareScreenshot() {
        passwordPage.password = "Flamemonitor"
        passwordPage.passwordRepeated = "Flamemonitor"
        passwordPage.passwordCheck = 8
    }

    Item {
        readonly property real pageScale: 0.85
        anchors.fill: parent

        ScreenUserManagement {
            width: 500 / parent.pageScale
            height: 400 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
        }

        ScreenUserSetPassword {
            id: passwordPage
            y: 400
            width: 500 / parent.pageScale
            height: 400 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
            passwordMinLength: 10
        }
    }
}
