import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Asks before deleting: the question, then the items to delete, each drawn by the owner's
// delegate or, without one, as its text.
CustomDialog {
    id: dialog

    property string deleteText: qsTrId("question_really_delete")
    property alias deletedItemsModel: itemList.model
    property alias deletedItemsDelegate: itemList.delegate

    objectName: "dialogConfirmDelete"
    dialogTitle: qsTrId("dialog_title_confirm_delete")
    acceptButtonText: qsTrId("button_delete")
    acceptButtonIcon: "qrc:/img/delete.svg"
    rejectButtonText: qsTrId("button_keep")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    Column {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        TextPrimary {
            id: question
            objectName: "confirmDeleteText"
            width: parent.width
            wrapMode: Text.Wrap
            text: dialog.deleteText
        }

        ListView {
            id: itemList
            objectName: "confirmDeleteList"
            width: parent.width
            height: parent.height - question.height - parent.spacing
            clip: true
            delegate: TextSecondary {
                required property var modelData
                objectName: "confirmDeleteItem"
                width: ListView.view ? ListView.view.width : 0
                elide: Text.ElideRight
                text: modelData
            }
        }
    }
}
