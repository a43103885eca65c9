import QtQuick
import Kivo.Style

// A square grip the user drags along one axis (orientation) within dragMinimum..dragMaximum.
// Only a drag reports the new position: a holder that moves the handle from a value hears
// nothing back.
Rectangle {
    id: handle

    property int orientation: Qt.Horizontal
    property real dragMinimum: -10000
    property real dragMaximum: 10000
    readonly property bool horizontal: orientation === Qt.Horizontal
    readonly property alias pressed: dragArea.pressed
    readonly property color markColor: dragArea.pressed || dragArea.containsMouse ? AppStyle.colorAccent
                                                                                   : AppStyle.colorForegroundAlt

    signal positionChanged(int x, int y)

    width: AppStyle.standardButtonHeight
    height: AppStyle.standardButtonHeight
    radius: AppStyle.standardRadius
    color: AppStyle.colorBackgroundAlt
    border.color: markColor

    onXChanged: if (dragArea.pressed) handle.positionChanged(Math.trunc(x), Math.trunc(y))
    onYChanged: if (dragArea.pressed) handle.positionChanged(Math.trunc(x), Math.trunc(y))

    Grid {
        objectName: "dragHandleGrip"
        anchors.centerIn: parent
        spacing: 4
        rows: handle.horizontal ? 1 : 5
        columns: handle.horizontal ? 5 : 1
        Repeater {
            model: 5
            Rectangle {
                width: handle.horizontal ? 2 : 0.6 * handle.width
                height: handle.horizontal ? 0.6 * handle.height : 2
                color: handle.markColor
            }
        }
    }

    MouseArea {
        id: dragArea
        objectName: "dragHandleArea"
        anchors.fill: parent
        hoverEnabled: true
        drag.target: handle
        drag.axis: handle.horizontal ? Drag.XAxis : Drag.YAxis
        // From the first movement on, the grip stays under the pointer.
        drag.threshold: 0
        drag.smoothed: false
        drag.minimumX: handle.horizontal ? handle.dragMinimum : -10000
        drag.maximumX: handle.horizontal ? handle.dragMaximum : 10000
        drag.minimumY: handle.horizontal ? -10000 : handle.dragMinimum
        drag.maximumY: handle.horizontal ? 10000 : handle.dragMaximum
    }
}
