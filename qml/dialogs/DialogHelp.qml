import QtQuick
import "qrc:/simple_controls"

// A frame for a help text that the owner places inside; it only closes.
CustomDialog {
    objectName: "dialogHelp"
    dialogTitle: qsTrId("dialog_title_help")
}
