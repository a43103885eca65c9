import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Creates the first administrator account of a device: its name (fixed by defaultAccountName,
// else typed) and its password. Create needs a name and a password whose pair the owner checked
// without a rule flag: the dialog asks for a check when it opens (the empty pair) and again
// before Enter in the editor accepts, so neither an empty account nor a rule-breaking password
// reaches the device.
CustomDialog {
    id: dialog

    property string defaultAccountName: ""
    property alias accountName: nameField.text
    property alias password: editor.passwordEntry
    property alias passwordCheck: editor.passwordCheck
    property alias passwordMinLength: editor.minPasswordLength
    readonly property bool createEnabled: accountName !== "" && password !== "" && editor.passwordIsOk

    signal checkPassword(string password, string passwordRepeated)

    // The password for the owner's accepted handler, taken out of the editor at once: its
    // fields hold it no longer than until it is handed over.
    function takePassword() {
        return editor.takePasswords().password
    }

    objectName: "dialogAdminSetup"
    dialogTitle: qsTrId("dialog_title_admin_setup")
    acceptButtonText: qsTrId("button_user_create")
    acceptButtonIcon: "qrc:/img/default.svg"
    acceptButtonEnabled: createEnabled
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: {
        nameField.text = defaultAccountName
        editor.clearPasswords()
    }
    // No password stays in a closed dialog, also when the owner took none (closed comes after
    // accepted or rejected).
    onClosed: editor.forgetPasswords()
    onOpened: {
        if (nameBlock.visible)
            nameField.forceActiveFocus()
        else
            editor.start()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        ColumnLayout {
            id: nameBlock
            objectName: "accountNameBlock"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(parent.width, AppStyle.defaultListItemWidth)
            spacing: AppStyle.standardMargin
            visible: dialog.defaultAccountName === ""

            TextPrimary {
                objectName: "emptyLine"
                text: ""
            }
            TextPrimary {
                objectName: "userNameLabel"
                text: qsTrId("label_user_name")
            }
            CustomTextField {
                id: nameField
                objectName: "accountNameField"
                Layout.fillWidth: true
                text: dialog.defaultAccountName
                onAccepted: editor.start()
            }
        }

        PasswordEditor {
            id: editor
            objectName: "passwordEditor"
            Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
            Layout.preferredWidth: Math.min(parent.width, AppStyle.defaultListItemWidth)
            Layout.fillHeight: true
            onCheckPassword: dialog.checkPassword(editor.passwordEntry, editor.passwordRepeated)
            // The editor has the present pair checked before it asks.
            onSetPassword: {
                if (dialog.createEnabled)
                    dialog.accept()
            }
        }
    }
}
