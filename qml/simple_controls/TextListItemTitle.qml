import QtQuick
import QtQuick.Controls
import Kivo.Style

// Titles of list rows.
Label {
    readonly property color defaultColor: AppStyle.colorForeground

    color: defaultColor
    opacity: enabled ? 1.0 : 0.3
    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizeListItemTitle
    font.weight: AppStyle.fontWeightListItemTitle
    lineHeight: AppStyle.lineHeightFactor
}
