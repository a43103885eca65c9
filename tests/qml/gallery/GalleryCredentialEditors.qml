import QtQuick
import QtQuick.Controls
import Kivo.Style
import Handler.UserManagement 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the password editor with a pair that breaks two rules and its text shown, and the
// rows of a system account with Modbus and USB allowed.
CustomPage {
    id: page

    width: 500
    height: 800

    UserManagementHandler { id: handler }

    // The form rows grow to their values with an animation.
    function screenshotReady() {
        for (let i = 0; i < account.children.length; ++i) {
            const row = account.children[i]
            if (row.visible && row.height !== row.implicitHeight)
                return false
        }
        return true
    }

    Column {
        anchors.fill: parent
        anchors.margins: 6
        spacing: AppStyle.standardMargin

        PasswordEditor {
            id: passwordEditor
            width: parent.width
            minPasswordLength: 12
            Component.onCompleted: {
                passwordEntry = "abc12345"
                passwordRepeated = "abc1234"
                passwordCheck = 1 | 2 | 32
                // The first field shows its text, as after a click on its eye.
                for (let i = 0; i < children.length; ++i)
                    if (children[i].objectName === "passwordEntryField")
                        children[i].echoMode = TextInput.Normal
            }
        }

        AccountEditor {
            id: account
            width: parent.width
            isUserAccount: false
            accountName: "Service"
            roles: 1 | 2 | 4 | 16 | 128 | 512
            tokenList: handler.tokenListModel
        }
    }
}
