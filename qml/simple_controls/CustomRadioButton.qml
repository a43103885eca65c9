import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's radio button; lookEnabled as for the check box.
RadioButton {
    id: control

    property bool lookEnabled: false
    readonly property color markColor: down || hovered ? AppStyle.colorAccent : AppStyle.colorForeground
    readonly property real lookOpacity: enabled || lookEnabled ? 1.0 : 0.3

    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizeButton
    font.weight: AppStyle.fontWeightButton

    indicator: Rectangle {
        objectName: "radioIndicator"
        implicitWidth: 26
        implicitHeight: 26
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 13
        color: AppStyle.colorPrimary
        border.color: control.markColor
        opacity: control.lookOpacity

        Rectangle {
            objectName: "radioDot"
            x: 6
            y: 6
            width: 14
            height: 14
            radius: 7
            color: control.markColor
            visible: control.checked
        }
    }

    contentItem: Text {
        objectName: "radioLabel"
        text: control.text
        font: control.font
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.indicator.width + control.spacing
        color: control.markColor
        opacity: control.lookOpacity
    }
}
