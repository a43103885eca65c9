import QtQuick
import "qrc:/simple_controls"

// The base of the setting dialogs: Apply and Discard. The owner puts its content inside.
CustomDialog {
    objectName: "dialogApplyDiscard"
    dialogTitle: "<no Title set>"
    acceptButtonText: qsTrId("button_apply")
    acceptButtonIcon: "qrc:/img/agree.svg"
    rejectButtonText: qsTrId("button_discard")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true
}
