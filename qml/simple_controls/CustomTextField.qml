import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's text field, with an accent line under it while it has the focus and an
// optional unit suffix at its right end, before which typed text stops.
TextField {
    id: control

    property string suffix: ""

    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizeInputText
    font.weight: AppStyle.fontWeightInputText
    color: AppStyle.colorForeground
    placeholderTextColor: AppStyle.colorForegroundAlt
    selectByMouse: true
    opacity: enabled ? 1.0 : 0.3
    palette.base: AppStyle.colorBackgroundAlt
    palette.highlight: AppStyle.colorAccent
    palette.mid: AppStyle.colorPrimary
    rightPadding: suffix !== "" ? suffixLabel.width + 2 * AppStyle.standardMargin : 0

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        color: AppStyle.colorBackground

        Rectangle {
            objectName: "textFieldLine"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2
            color: control.activeFocus ? AppStyle.colorAccent : AppStyle.colorForeground
        }

        TextValue {
            id: suffixLabel
            objectName: "textFieldSuffix"
            anchors.right: parent.right
            anchors.rightMargin: AppStyle.standardMargin
            anchors.verticalCenter: parent.verticalCenter
            text: control.suffix
        }
    }
}
