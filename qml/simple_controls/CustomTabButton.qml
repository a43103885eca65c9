import QtQuick
import QtQuick.Controls
import Kivo.Style

// A tab: icon with its text under it; the text grows by 2 pixels and turns bold while the tab
// is checked.
TabButton {
    id: control

    readonly property bool highlighted: hovered || checked || pressed
    readonly property color frontColor: frontColorFor(enabled, highlighted)
    readonly property color textColor: textColorFor(enabled, highlighted)

    function frontColorFor(isEnabled, isHighlighted) {
        if (!isEnabled)
            return AppStyle.colorBackgroundDisabled
        return isHighlighted ? AppStyle.colorForeground : AppStyle.colorBackgroundUnselected
    }
    function textColorFor(isEnabled, isHighlighted) {
        if (!isEnabled)
            return AppStyle.colorForegroundDisabled
        return isHighlighted ? AppStyle.colorPrimary : AppStyle.colorForegroundUnselected
    }

    implicitHeight: AppStyle.standardButtonHeight + 3 * AppStyle.separatorSize
    height: implicitHeight
    display: AbstractButton.TextUnderIcon
    icon.width: AppStyle.customIconHeight
    icon.height: AppStyle.customIconHeight
    icon.color: textColor
    font.family: standardFont.name
    font.pixelSize: checked ? AppStyle.fontSizeBar + 2 : AppStyle.fontSizeBar
    font.bold: checked
    palette.text: textColor
    palette.windowText: textColor
    palette.buttonText: textColor
    palette.brightText: textColor

    background: Rectangle {
        objectName: "tabButtonFace"
        color: control.frontColor
    }
}
