import QtQuick
import Kivo.Style

// A square grip the user drags freely within its x and y limits; the holder follows x and y.
Rectangle {
    id: handle

    property real dragMinimumX: -10000
    property real dragMaximumX: 10000
    property real dragMinimumY: -10000
    property real dragMaximumY: 10000
    readonly property alias pressed: dragArea.pressed
    readonly property color markColor: dragArea.pressed || dragArea.containsMouse ? AppStyle.colorAccent
                                                                                   : AppStyle.colorForegroundAlt

    width: AppStyle.standardButtonHeight
    height: AppStyle.standardButtonHeight
    radius: AppStyle.standardRadius
    color: AppStyle.colorBackgroundAlt
    border.color: markColor

    Grid {
        objectName: "dragHandleGrip"
        anchors.centerIn: parent
        spacing: 4
        rows: 5
        columns: 5
        Repeater {
            model: 25
            Rectangle { width: 2; height: 2; color: handle.markColor }
        }
    }

    MouseArea {
        id: dragArea
        objectName: "dragHandleArea"
        anchors.fill: parent
        hoverEnabled: true
        drag.target: handle
        drag.axis: Drag.XAndYAxis
        // From the first movement on, the grip stays under the pointer.
        drag.threshold: 0
        drag.smoothed: false
        drag.minimumX: handle.dragMinimumX
        drag.maximumX: handle.dragMaximumX
        drag.minimumY: handle.dragMinimumY
        drag.maximumY: handle.dragMaximumY
    }
}
