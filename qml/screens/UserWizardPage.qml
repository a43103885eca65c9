import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The frame of every page of the account wizard: its title and a footer of two equal buttons,
// Cancel on the left and the step's own forward button on the right.
CustomPage {
    id: page

    property string forwardText: ""
    property url forwardIcon: ""
    property bool forwardEnabled: true
    readonly property alias cancelButton: cancelButton
    readonly property alias forwardButton: forwardButton

    signal cancel()
    signal forward()

    title: qsTrId("title_create_user_account")

    footer: Row {
        objectName: "wizardFooter"
        width: page.width

        CustomButton {
            id: cancelButton
            objectName: "wizardCancelButton"
            width: parent.width / 2
            text: qsTrId("button_cancel")
            icon.source: "qrc:/img/close.svg"
            onClicked: page.cancel()
        }
        CustomButton {
            id: forwardButton
            objectName: "wizardForwardButton"
            width: parent.width / 2
            text: page.forwardText
            icon.source: page.forwardIcon
            enabled: page.forwardEnabled
            onClicked: page.forward()
        }
    }
}
