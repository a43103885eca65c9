import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Asks for the password of a named account of a device without full security. Where the
// owner allows recovery, "Forgot your password?" asks for the recovery dialog first and then
// declines the password question.
CustomDialog {
    id: userLoginDialog

    property string userName: "User"
    property alias password: passwordField.text
    property bool canDoRecovery: false

    signal requestRecoveryLogin()

    // The password for the owner's accepted handler, taken out of its field at once: the field
    // holds it no longer than until it is handed over.
    function takePassword() {
        const taken = passwordField.text
        passwordField.reset()
        return taken
    }

    objectName: "dialogUserLoginNonSecure"
    dialogTitle: userName + " " + qsTrId("title_dialog_login")
    acceptButtonText: qsTrId("button_user_login")
    acceptButtonIcon: "qrc:/img/unlock.svg"
    acceptButtonEnabled: password !== ""
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: passwordField.reset()
    // Dialogs live as long as their stage: no password stays in a closed one, also when the
    // owner took none (closed comes after accepted or rejected).
    onClosed: passwordField.reset()
    onOpened: passwordField.forceActiveFocus()

    ColumnLayout {
        id: content
        // Qt 6.4's layouts have no stretch factors: the spacers share what the blocks leave
        // as 1 : 1 : 2 : 1.
        readonly property real spare: Math.max(0, height - enterText.implicitHeight - passwordBlock.implicitHeight
                                               - (passwordLostButton.visible ? passwordLostButton.implicitHeight : 0)
                                               - 6 * spacing)
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        Item { Layout.preferredHeight: content.spare * 1 / 5 }

        TextPrimary {
            id: enterText
            objectName: "enterPasswordText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("text_enter_password_for_access")
        }

        Item { Layout.preferredHeight: content.spare * 1 / 5 }

        ColumnLayout {
            id: passwordBlock
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(parent.width, AppStyle.defaultListItemWidth)
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "passwordLabel"
                text: qsTrId("label_password")
            }
            PasswordTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                onAccepted: {
                    if (userLoginDialog.acceptButtonEnabled)
                        userLoginDialog.accept()
                }
            }
        }

        Item { Layout.preferredHeight: content.spare * 2 / 5 }

        CustomButton {
            id: passwordLostButton
            objectName: "passwordLostButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: userLoginDialog.availableWidth * 3 / 4
            visible: userLoginDialog.canDoRecovery
            text: qsTrId("button_password_lost")
            onClicked: {
                userLoginDialog.requestRecoveryLogin()
                userLoginDialog.reject()
            }
        }

        Item { Layout.preferredHeight: content.spare * 1 / 5 }
    }
}
