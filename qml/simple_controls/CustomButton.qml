import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's push button: a raised face with a shadow that sinks when pressed, the
// label tinted by state, an optional done mark and an optional pulse (blink).
Button {
    id: control

    property bool withShadow: true
    property bool showDoneIcon: false
    property alias blink: pulse.active
    readonly property color textColor: textColorFor(enabled, hovered, pressed, checked)

    // The state colours; the first rule that applies wins: disabled, hovered and not pressed,
    // pressed or checked, rest. The face has no hover colour. Keyboard focus goes before all
    // rules for the border, also on a disabled button.
    function textColorFor(isEnabled, isHovered, isPressed, isChecked) {
        if (!isEnabled)
            return AppStyle.colorForegroundDisabled
        if (isHovered && !isPressed)
            return AppStyle.colorAccent
        if (isPressed || isChecked)
            return AppStyle.colorPrimary
        return AppStyle.colorForeground
    }
    function faceColorFor(isEnabled, isPressed, isChecked) {
        if (!isEnabled)
            return AppStyle.colorBackgroundDisabled
        return isPressed || isChecked ? AppStyle.colorForeground : AppStyle.colorButton
    }
    function borderColorFor(hasVisualFocus, isEnabled, isPressed, isChecked) {
        if (hasVisualFocus)
            return AppStyle.colorAccent
        if (!isEnabled)
            return AppStyle.colorBackgroundDisabled
        return isPressed || isChecked ? AppStyle.colorForeground : AppStyle.colorButtonBorder
    }

    implicitWidth: AppStyle.appSizeMin
    implicitHeight: AppStyle.standardButtonHeight
    font.family: standardFontMedium.name
    font.pixelSize: AppStyle.fontSizeButton
    font.weight: AppStyle.fontWeightButton
    icon.color: textColor
    palette.text: textColor
    palette.windowText: textColor
    palette.buttonText: textColor
    palette.brightText: textColor

    background: Item {
        implicitWidth: control.implicitWidth
        implicitHeight: control.implicitHeight

        // The shadow: a translucent copy of the face, offset downwards at rest and right
        // under the face while pressed or checked.
        Rectangle {
            objectName: "buttonShadow"
            x: face.x
            y: face.y + ((control.pressed || control.checked) ? 0 : AppStyle.standardMargin)
            // The face may go first while the button is torn down.
            width: face ? face.width : 0
            height: face ? face.height : 0
            radius: face ? face.radius : 0
            color: "black"
            opacity: 0.2
            visible: control.enabled && control.withShadow
        }

        Rectangle {
            id: face
            objectName: "buttonFace"
            x: control.withShadow ? AppStyle.standardMargin : 0
            y: control.withShadow ? AppStyle.standardMargin : 0
            width: parent ? parent.width - (control.withShadow ? 2 * AppStyle.standardMargin : 0) : 0
            height: parent ? parent.height - (control.withShadow ? 3 * AppStyle.standardMargin : 0) : 0
            radius: AppStyle.standardRadius
            border.width: 1
            color: control.faceColorFor(control.enabled, control.pressed, control.checked)
            border.color: control.borderColorFor(control.visualFocus, control.enabled, control.pressed, control.checked)
        }
    }

    // The done mark: a square of half the button's height in its top-right corner.
    Item {
        objectName: "doneMark"
        anchors.top: parent.top
        anchors.right: parent.right
        width: control.height / 2
        height: width
        visible: control.showDoneIcon

        ColoredImage {
            anchors.fill: parent
            anchors.margins: AppStyle.standardMargin
            source: "qrc:/img/done_mini.svg"
            color: AppStyle.colorGood
        }
    }

    ContentPulse {
        id: pulse
        target: control.contentItem
    }
}
