import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Kivo.Style

// The interface's check box: a square mark when checked, a triangle mark when partially
// checked (set by the placing code), an optional underline in the mark colour (the chart
// legend repeats each line's style with it), and lookEnabled for boxes that only display a
// state: such a box is drawn at full opacity but, when disabled, still ignores input.
CheckBox {
    id: control

    property bool lookEnabled: false
    property color checkMarkColor: AppStyle.colorForeground
    property int underLineStyle: ShapePath.SolidLine
    property bool showUnderLine: false
    readonly property color markColor: down || hovered ? AppStyle.colorAccent : checkMarkColor
    readonly property real lookOpacity: enabled || lookEnabled ? 1.0 : 0.3

    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizeButton
    font.weight: AppStyle.fontWeightButton

    indicator: Rectangle {
        objectName: "checkIndicator"
        implicitWidth: 26
        implicitHeight: 26
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 3
        color: AppStyle.colorPrimary
        border.color: control.markColor
        opacity: control.lookOpacity

        Rectangle {
            objectName: "checkedMark"
            x: 6
            y: 6
            width: 14
            height: 14
            radius: 2
            color: control.markColor
            visible: control.checkState === Qt.Checked
        }

        // The lower-right triangle with a rounded corner.
        Shape {
            objectName: "partialMark"
            x: 6
            y: 6
            width: 14
            height: 14
            visible: control.checkState === Qt.PartiallyChecked

            ShapePath {
                fillColor: control.markColor
                strokeColor: control.markColor
                joinStyle: ShapePath.RoundJoin
                fillRule: ShapePath.WindingFill
                startX: 14
                startY: 0
                PathLine { x: 14; y: 12 }
                PathArc { x: 12; y: 14; radiusX: 4; radiusY: 4 }
                PathLine { x: 0; y: 14 }
                PathLine { x: 14; y: 0 }
            }
        }
    }

    contentItem: Text {
        id: label
        objectName: "checkLabel"
        text: control.text
        font: control.font
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.indicator.width + control.spacing
        color: control.down || control.hovered ? AppStyle.colorAccent : AppStyle.colorForeground
        opacity: control.lookOpacity

        Shape {
            objectName: "underLine"
            anchors.fill: parent
            visible: control.showUnderLine

            ShapePath {
                strokeWidth: 2
                strokeColor: control.checkMarkColor
                strokeStyle: control.underLineStyle
                dashPattern: [1, 4]
                capStyle: ShapePath.RoundCap
                fillColor: "transparent"
                startX: label.leftPadding
                startY: label.height
                PathLine { x: label.leftPadding + label.contentWidth; y: label.height }
            }
        }
    }
}
