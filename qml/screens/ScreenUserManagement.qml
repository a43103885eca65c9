import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The start page of user management: what the Security Admin wants to do. The reset of the
// security settings acts on the device at once, so it asks for a confirmation first.
CustomPage {
    id: page

    readonly property alias resetDialog: resetDialog

    signal addUser()
    signal manageAccounts()
    signal listTokens()
    signal changeSecuritySettings()
    signal resetSecuritySettings()

    objectName: "screenUserManagement"
    title: qsTrId("title_user_management")

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin * 3
        spacing: AppStyle.standardMargin * 3

        RowLayout {
            Layout.fillWidth: true
            spacing: AppStyle.standardMargin * 3

            ColoredImage {
                objectName: "userManagementImage"
                Layout.preferredWidth: 2 * AppStyle.customIconHeight
                Layout.preferredHeight: 2 * AppStyle.customIconHeight
                source: "qrc:/img/user_management.svg"
                color: AppStyle.colorForeground
                fillMode: Image.PreserveAspectFit
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: AppStyle.standardMargin

                TextPrimary {
                    objectName: "userManagementGreeting"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("text_greeting_user_management")
                }
                TextPrimary {
                    objectName: "userManagementQuestion"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("question_what_to_do")
                }
            }
        }

        Separator {
            Layout.fillWidth: true
            backgroundColor: AppStyle.colorBackground
        }

        CustomButton {
            objectName: "addUserAccountButton"
            Layout.fillWidth: true
            text: qsTrId("button_add_user_account")
            icon.source: "qrc:/img/plus.svg"
            onClicked: page.addUser()
        }
        CustomButton {
            objectName: "manageAccountsButton"
            Layout.fillWidth: true
            text: qsTrId("button_manage_accounts")
            icon.source: "qrc:/img/user.svg"
            onClicked: page.manageAccounts()
        }
        CustomButton {
            objectName: "manageTokensButton"
            Layout.fillWidth: true
            text: qsTrId("button_manage_tokens")
            icon.source: "qrc:/img/security_token.svg"
            onClicked: page.listTokens()
        }
        CustomButton {
            objectName: "securitySettingsButton"
            Layout.fillWidth: true
            text: qsTrId("button_security_settings")
            icon.source: "qrc:/img/settings.svg"
            onClicked: page.changeSecuritySettings()
        }

        Item {
            Layout.fillHeight: true
        }

        CustomButton {
            objectName: "resetSecuritySettingsButton"
            Layout.fillWidth: true
            text: qsTrId("button_reset_security_settings_and_accounts")
            icon.source: "qrc:/img/settings.svg"
            onClicked: resetDialog.open()
        }
    }

    CustomDialog {
        id: resetDialog
        objectName: "resetSecuritySettingsDialog"
        dialogTitle: qsTrId("button_reset_security_settings_and_accounts")
        acceptButtonText: qsTrId("toolbutton_reset")
        acceptButtonIcon: "qrc:/img/reset.svg"
        acceptButtonEnabled: confirmBox.checked
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true
        heightPercent: 50

        onAboutToShow: confirmBox.checked = false
        onAccepted: page.resetSecuritySettings()

        ColumnLayout {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "resetSecuritySettingsText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("text_reset_security_settings_and_accounts")
            }
            Item {
                Layout.fillHeight: true
            }
            CustomCheckBox {
                id: confirmBox
                objectName: "resetSecuritySettingsConfirmBox"
                text: qsTrId("label_confirm_reset")
            }
        }
    }
}
