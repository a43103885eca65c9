import QtQuick
import QtQuick.Controls
import Kivo.Style

// A framed group; the frame starts below the group's title and runs round its content.
GroupBox {
    id: control

    background: Rectangle {
        objectName: "groupBoxFrame"
        y: control.topPadding - control.bottomPadding
        width: parent.width
        height: parent.height - control.topPadding + control.bottomPadding
        color: "transparent"
        border.color: AppStyle.colorForeground
        radius: AppStyle.standardRadius
    }
}
