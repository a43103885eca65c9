import QtQuick
import QtQuick.Controls
import Kivo.Style

// Body text and values. Like every text role it takes font, size and colour from the style;
// users override color for a state and fall back to defaultColor, and a disabled text is
// drawn at 30 % opacity in its unchanged colour.
Label {
    readonly property color defaultColor: AppStyle.colorForeground

    color: defaultColor
    opacity: enabled ? 1.0 : 0.3
    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizePrimaryText
    font.weight: AppStyle.fontWeightPrimaryText
    lineHeight: AppStyle.lineHeightFactor
}
