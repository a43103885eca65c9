import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Asks for a new name. Every opening starts from oldName; Rename is offered, and Enter in the
// field accepts, only while the new name is not empty. The owner reads newName on accepted.
CustomDialog {
    id: dialog

    property string oldName: ""
    readonly property alias newName: nameField.text

    objectName: "dialogRename"
    dialogTitle: qsTrId("dialog_title_rename")
    acceptButtonText: qsTrId("button_rename")
    acceptButtonIcon: "qrc:/img/rename.svg"
    acceptButtonEnabled: newName !== ""
    rejectButtonText: qsTrId("button_keep")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: nameField.text = oldName
    onOpened: nameField.forceActiveFocus()

    Column {
        width: parent.width * 0.8
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: AppStyle.standardMargin

        TextPrimary {
            objectName: "renameLabel"
            width: parent.width
            text: qsTrId("label_new_name")
        }

        CustomTextField {
            id: nameField
            objectName: "renameField"
            width: parent.width
            onAccepted: {
                if (dialog.acceptButtonEnabled)
                    dialog.accept()
            }
        }
    }
}
