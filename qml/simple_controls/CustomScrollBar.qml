import QtQuick
import QtQuick.Controls
import Kivo.Style

// A thin scroll bar: 6 px while in use (or always on), 2 px while the content does not fit,
// and gone (0) when it fits.
ScrollBar {
    id: bar

    readonly property real targetThickness: {
        if (policy === ScrollBar.AlwaysOn || (active && size < 1.0))
            return 6
        return size < 1.0 ? 2 : 0
    }
    property real thickness: targetThickness

    Behavior on thickness {
        NumberAnimation {}
    }

    implicitWidth: horizontal ? 100 : thickness
    implicitHeight: horizontal ? thickness : 100
    padding: 0

    contentItem: Rectangle {
        objectName: "scrollBarHandle"
        implicitWidth: bar.thickness
        implicitHeight: bar.thickness
        radius: bar.thickness / 2
        color: AppStyle.colorForeground
    }

    background: Rectangle {
        objectName: "scrollBarGroove"
        implicitWidth: bar.thickness
        implicitHeight: bar.thickness
        radius: bar.thickness / 2
        color: AppStyle.colorBackgroundAlt
    }
}
