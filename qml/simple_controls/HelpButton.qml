import QtQuick
import Kivo.Style

// The help button; whoever places it opens its own help from clicked.
CustomToolButton {
    implicitWidth: AppStyle.standardButtonHeight
    implicitHeight: AppStyle.standardButtonHeight
    icon.source: "qrc:img/question.svg"
    text: qsTrId("tool_button_help")
}
