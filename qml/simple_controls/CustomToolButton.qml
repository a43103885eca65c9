import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's tool button: an icon with its text under it, at least square
// (standardButtonHeight), growing with a long text. The tool bar moves these buttons between
// its row and its overflow popup with moveToRow and moveToColumn.
ToolButton {
    id: control

    property alias blink: pulse.active
    property color iconColor: AppStyle.colorForeground
    readonly property color frontColor: frontColorFor(enabled, hovered, pressed, checked)

    // Text and icon by state; the first rule that applies wins. iconColor applies at rest only.
    function frontColorFor(isEnabled, isHovered, isPressed, isChecked) {
        if (!isEnabled)
            return AppStyle.colorForegroundDisabled
        if (isHovered && !isPressed)
            return AppStyle.colorAccent
        if (isPressed || isChecked)
            return AppStyle.colorPrimary
        return iconColor
    }
    function faceColorFor(isPressed, isChecked) {
        return isPressed || isChecked ? AppStyle.colorForeground : AppStyle.colorButton
    }
    function borderColorFor(isPressed, isChecked) {
        return isPressed || isChecked ? AppStyle.colorForeground : AppStyle.colorButtonBorder
    }

    function moveToRow(row) {
        anchors.horizontalCenter = undefined
        parent = row
        anchors.verticalCenter = row.verticalCenter
    }
    function moveToColumn(column) {
        anchors.verticalCenter = undefined
        parent = column
        anchors.horizontalCenter = column.horizontalCenter
    }

    implicitWidth: Math.max(leftPadding + implicitContentWidth + rightPadding, AppStyle.standardButtonHeight)
    implicitHeight: AppStyle.standardButtonHeight
    height: AppStyle.standardButtonHeight
    padding: AppStyle.standardMargin
    spacing: 0
    display: AbstractButton.TextUnderIcon
    icon.source: "qrc:img/question.svg"
    icon.width: AppStyle.customIconHeight
    icon.height: AppStyle.customIconHeight
    icon.color: frontColor
    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizeBar
    palette.text: frontColor
    palette.windowText: frontColor
    palette.buttonText: frontColor
    palette.brightText: frontColor

    background: Rectangle {
        objectName: "toolButtonFace"
        implicitWidth: AppStyle.standardButtonHeight
        implicitHeight: AppStyle.standardButtonHeight
        radius: AppStyle.standardRadius
        border.width: 1
        color: control.faceColorFor(control.pressed, control.checked)
        border.color: control.borderColorFor(control.pressed, control.checked)
        opacity: control.enabled ? 1.0 : 0.3
    }

    ContentPulse {
        id: pulse
        target: control.contentItem
    }
}
