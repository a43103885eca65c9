import QtQuick
import QtQuick.Controls
import Kivo.Style

// Labels.
Label {
    readonly property color defaultColor: AppStyle.colorForeground

    color: defaultColor
    opacity: enabled ? 1.0 : 0.3
    font.family: standardFontLight.name
    font.pixelSize: AppStyle.fontSizeSecondaryText
    font.weight: AppStyle.fontWeightSecondaryText
    lineHeight: AppStyle.lineHeightFactor
}
