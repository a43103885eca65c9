import QtQuick
import Kivo.Style

// A button whose text wraps at word boundaries onto centred lines, for choices and menu
// entries that may need more than one line. No icon.
CustomButton {
    id: control

    icon.source: ""

    contentItem: Text {
        objectName: "textButtonText"
        text: control.text
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: standardFontMedium.name
        font.pixelSize: AppStyle.fontSizeButton
        font.weight: AppStyle.fontWeightButton
        lineHeight: AppStyle.lineHeightFactorButton
        color: control.textColor
        opacity: control.enabled ? 1.0 : 0.3
    }
}
