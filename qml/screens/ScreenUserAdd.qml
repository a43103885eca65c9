import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// First step of the account wizard: the new account's name. The device judges the name when
// the account is created; here it only has to be there.
UserWizardPage {
    id: page

    property alias userName: nameField.text

    signal createUser()

    function addUser() {
        if (userName !== "")
            createUser()
    }

    objectName: "screenUserAdd"
    subTitle: qsTrId("subtitle_select_user_name")
    emblemIcon: "qrc:/img/user.svg"
    forwardText: qsTrId("button_add_user")
    forwardIcon: "qrc:/img/plus.svg"
    forwardEnabled: userName !== ""

    onForward: addUser()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin * 3
        // Below the emblem in the corner.
        anchors.topMargin: 64 + 2 * AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        TextSecondary {
            objectName: "userNameLabel"
            text: qsTrId("label_user_name")
        }
        CustomTextField {
            id: nameField
            objectName: "userNameField"
            Layout.fillWidth: true
            focus: true
            onAccepted: page.addUser()
        }
        Item {
            Layout.fillHeight: true
        }
    }

    function onEntered() { nameField.forceActiveFocus() }
    Component.onCompleted: nameField.forceActiveFocus()
}
