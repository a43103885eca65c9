import QtQuick
import QtQuick.Controls
import Kivo.Style

// Hints and footnotes.
Label {
    readonly property color defaultColor: AppStyle.colorForegroundAlt

    color: defaultColor
    opacity: enabled ? 1.0 : 0.3
    font.family: standardFontLight.name
    font.pixelSize: AppStyle.fontSizeTertiaryText
    font.weight: AppStyle.fontWeightTertiaryText
    lineHeight: AppStyle.lineHeightFactor
}
