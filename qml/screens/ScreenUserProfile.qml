import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"
import "../scripts/translation.js" as Translation

// The logged-in account of the session: icon, name, password expiry, the roles it holds and
// the change of its own password. The hub binds every input; the page only shows them and
// emits checkPassword and newPassword.
CustomPage {
    id: page

    objectName: "screenUserProfile"
    title: qsTrId("screen_title_user_profile")

    property bool isUserAccount: true
    property int systemAccount: 0
    property string userName: ""
    property real passwordExpiry: 0
    property bool hasPassword: false
    property int passwordCheck: 0
    property int passwordMinLength: 0
    property bool passwordHasBeenChanged: false
    property string passwordChangeMessage: ""
    property real roles: 0

    // The text and colour the message box shows: the hub's status, or why the page's last
    // password never reached the device.
    readonly property string shownMessage: messageState.notSentText !== "" ? messageState.notSentText
                                                                          : passwordChangeMessage
    readonly property bool shownMessageIsGood: messageState.notSentText === "" && passwordHasBeenChanged
    readonly property alias passwordDialog: passwordDialog

    signal checkPassword(string password, string passwordRepeated)
    signal newPassword(string password, string passwordRepeated)

    function showPasswordChangeMessage() {
        messageState.notSentText = ""
        messageBox.visible = true
    }

    // The hub refused to send the password: the box says so instead of staying silent.
    function passwordNotSent() {
        messageState.notSentText = passwordCheck !== 0 ? Translation.translatePasswordSetStatus(2)
                                                       : Translation.translatePasswordSetStatus(0)
        messageBox.visible = true
    }

    function applyRoles() {
        roleModel.setRoles(roles & roleModel.accessMaskUser)
    }

    onRolesChanged: applyRoles()
    Component.onCompleted: applyRoles()

    QtObject {
        id: messageState
        property string notSentText: ""
    }

    UserRoleListModel {
        id: roleModel
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * AppStyle.standardMargin
        clip: true
        ScrollBar.vertical: CustomScrollBar {}

        ColumnLayout {
            id: column
            objectName: "profileColumn"
            anchors.horizontalCenter: parent.horizontalCenter
            y: AppStyle.standardMargin
            width: Math.min(page.width - 2 * AppStyle.standardMargin, AppStyle.defaultListItemWidth)
            spacing: AppStyle.standardMargin

            AccountIcon {
                objectName: "profileAccountIcon"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 1.5 * AppStyle.standardButtonHeight
                Layout.preferredHeight: 1.5 * AppStyle.standardButtonHeight
                isUserAccount: page.isUserAccount
                systemAccount: page.systemAccount
            }

            TextListItemTitle {
                objectName: "profileUserName"
                Layout.alignment: Qt.AlignHCenter
                text: page.userName
                visible: page.userName !== ""
            }

            Separator {
                Layout.fillWidth: true
            }
            Item {
                Layout.preferredHeight: AppStyle.standardButtonHeight / 2
            }

            TextValueRow {
                objectName: "profilePasswordExpiry"
                Layout.fillWidth: true
                visible: page.hasPassword
                label: qsTrId("label_password_expiry")
                value: Translation.expiryToString(page.passwordExpiry)
            }

            ConfirmableMessage {
                id: messageBox
                objectName: "profileMessageBox"
                Layout.fillWidth: true
                visible: false
                message: page.shownMessage
                messageColor: page.shownMessageIsGood ? AppStyle.colorForeground : AppStyle.colorError
            }

            CustomButton {
                objectName: "profileChangePasswordButton"
                Layout.fillWidth: true
                visible: page.hasPassword
                text: qsTrId("button_change_password")
                onClicked: passwordDialog.open()
            }
            Item {
                Layout.preferredHeight: AppStyle.standardButtonHeight / 2
                visible: page.hasPassword
            }

            TextSecondary {
                objectName: "profileYouAre"
                text: qsTrId("label_you_are")
            }

            Repeater {
                objectName: "profileRoles"
                model: roleModel

                ColumnLayout {
                    objectName: "profileRole_" + model.bit
                    Layout.fillWidth: true
                    Layout.leftMargin: AppStyle.standardIndentSize
                    spacing: 0
                    visible: model.isSet

                    TextSecondary {
                        objectName: "profileRoleName"
                        Layout.fillWidth: true
                        text: model.name
                        wrapMode: Text.Wrap
                    }
                    TextTertiary {
                        objectName: "profileRoleDescription"
                        Layout.fillWidth: true
                        Layout.leftMargin: AppStyle.standardIndentSize
                        text: model.description
                        wrapMode: Text.Wrap
                        visible: text !== ""
                    }
                }
            }
        }
    }

    DialogChangePassword {
        id: passwordDialog
        objectName: "profilePasswordDialog"
        changePassword: true
        passwordCheck: page.passwordCheck
        passwordMinLength: page.passwordMinLength
        onCheckPassword: function(password, passwordRepeated) { page.checkPassword(password, passwordRepeated) }
        onPasswordAccepted: function(password, passwordRepeated) { page.newPassword(password, passwordRepeated) }
    }
}
