import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Recovers the administrator login of a device with its PUK and sets a new administrator
// password. The new password is accepted only once the owner's check of exactly the pair now
// typed gave no rule flag: the dialog asks for a check when it opens (the empty pair) and
// again before Enter in the editor accepts, so a stale or skipped check never lets a
// rule-breaking password through.
CustomDialog {
    id: recoveryLoginDialog

    property alias recoveryPassword: pukField.text
    property alias newAdminPassword: editor.passwordEntry
    property alias passwordCheck: editor.passwordCheck
    property alias passwordMinLength: editor.minPasswordLength
    readonly property bool loginEnabled: recoveryPassword !== "" && newAdminPassword !== "" && editor.passwordIsOk

    signal checkPassword(string password, string passwordRepeated)

    // Both passwords for the owner's accepted handler ({ recoveryPassword, newAdminPassword }),
    // taken out of their fields at once: the fields hold them no longer than until they are
    // handed over.
    function takePasswords() {
        const taken = { recoveryPassword: pukField.text, newAdminPassword: editor.takePasswords().password }
        pukField.reset()
        return taken
    }

    objectName: "dialogRecoveryLogin"
    dialogTitle: qsTrId("title_dialog_recovery_login")
    acceptButtonText: qsTrId("button_user_login")
    acceptButtonIcon: "qrc:/img/unlock.svg"
    acceptButtonEnabled: loginEnabled
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: {
        pukField.reset()
        editor.clearPasswords()
    }
    // No password stays in a closed dialog, also when the owner took none (closed comes after
    // accepted or rejected).
    onClosed: {
        pukField.reset()
        editor.forgetPasswords()
    }
    onOpened: pukField.forceActiveFocus()

    ColumnLayout {
        id: content
        // The spacers share what the blocks leave as 1 : 1 : 3.
        readonly property real spare: Math.max(0, height - resetText.implicitHeight - pukBlock.implicitHeight
                                               - editor.implicitHeight - 5 * spacing)
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        TextPrimary {
            id: resetText
            objectName: "resetAdminPasswordText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: qsTrId("text_reset_admin_password")
        }

        Item { Layout.preferredHeight: content.spare * 1 / 5 }

        ColumnLayout {
            id: pukBlock
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(parent.width, AppStyle.defaultListItemWidth)
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "pukLabel"
                text: qsTrId("label_recovery_password")
            }
            PasswordTextField {
                id: pukField
                objectName: "pukField"
                Layout.fillWidth: true
                onAccepted: {
                    if (text !== "")
                        editor.start()
                }
            }
        }

        Item { Layout.preferredHeight: content.spare * 1 / 5 }

        PasswordEditor {
            id: editor
            objectName: "passwordEditor"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(parent.width, AppStyle.defaultListItemWidth)
            onCheckPassword: recoveryLoginDialog.checkPassword(editor.passwordEntry, editor.passwordRepeated)
            // The editor has the present pair checked before it asks.
            onSetPassword: {
                if (recoveryLoginDialog.loginEnabled)
                    recoveryLoginDialog.accept()
            }
        }

        Item { Layout.preferredHeight: content.spare * 3 / 5 }
    }
}
