import QtQuick
import QtQuick.Controls
import Kivo.Style

// Titles of pages and dialogs.
Label {
    readonly property color defaultColor: AppStyle.colorForeground

    color: defaultColor
    opacity: enabled ? 1.0 : 0.3
    font.family: standardFontMedium.name
    font.pixelSize: AppStyle.fontSizePageTitle
    font.weight: AppStyle.fontWeightPageTitle
    // Every line is exactly one font size high, also when the title wraps.
    lineHeightMode: Text.FixedHeight
    lineHeight: AppStyle.fontSizePageTitle
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
