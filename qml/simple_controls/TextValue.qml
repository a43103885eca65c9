import QtQuick
import QtQuick.Controls
import Kivo.Style

// Numbers and values that must line up (monospaced).
Label {
    readonly property color defaultColor: AppStyle.colorForegroundAlt

    color: defaultColor
    opacity: enabled ? 1.0 : 0.3
    font.family: monoFont.name
    font.pixelSize: AppStyle.fontSizePrimaryText
    font.weight: AppStyle.fontWeightPrimaryText
    lineHeight: AppStyle.lineHeightFactor
}
