import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's spin box: prefix and suffix around the value ("Filter #3", "80 %"), and a
// step that doubles every second while "+" or "-" is held, so long ranges are crossed
// quickly; the next press steps by 1 again.
SpinBox {
    id: control

    property string prefix: ""
    property string suffix: ""

    textFromValue: function(value, locale) {
        return control.prefix + value + control.suffix
    }

    opacity: enabled ? 1.0 : 0.3

    contentItem: TextInput {
        objectName: "spinBoxText"
        z: 2
        text: control.displayText
        font: control.font
        color: AppStyle.colorForeground
        selectionColor: AppStyle.colorAccent
        selectedTextColor: AppStyle.colorForeground
        horizontalAlignment: Qt.AlignHCenter
        verticalAlignment: Qt.AlignVCenter
        readOnly: !control.editable
        validator: control.validator
        inputMethodHints: Qt.ImhFormattedNumbersOnly
    }

    up.indicator: Rectangle {
        objectName: "spinBoxUp"
        x: control.mirrored ? 0 : parent.width - width
        height: parent.height
        implicitWidth: 40
        implicitHeight: 40
        color: AppStyle.colorPrimary
        border.color: control.up.pressed || control.up.hovered ? AppStyle.colorAccent : AppStyle.colorForeground

        Text {
            anchors.fill: parent
            text: "+"
            font.pixelSize: control.font.pixelSize * 2
            fontSizeMode: Text.Fit
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: parent.border.color
        }
    }

    down.indicator: Rectangle {
        objectName: "spinBoxDown"
        x: control.mirrored ? parent.width - width : 0
        height: parent.height
        implicitWidth: 40
        implicitHeight: 40
        color: AppStyle.colorPrimary
        border.color: control.down.pressed || control.down.hovered ? AppStyle.colorAccent : AppStyle.colorForeground

        Text {
            anchors.fill: parent
            text: "-"
            font.pixelSize: control.font.pixelSize * 2
            fontSizeMode: Text.Fit
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: parent.border.color
        }
    }

    background: Rectangle {
        implicitWidth: 140
        border.color: AppStyle.colorForeground
    }

    // Doubles the step every second while an indicator is held; the control's own
    // auto-repeat does the stepping. The step never exceeds the whole range, so it cannot run
    // out of the integer range however long the indicator is held.
    Timer {
        objectName: "spinBoxAcceleration"
        interval: 1000
        repeat: true
        running: control.up.pressed || control.down.pressed
        onTriggered: control.stepSize = Math.min(control.stepSize * 2, Math.max(1, Math.abs(control.to - control.from)))
        onRunningChanged: if (!running) control.stepSize = 1
    }
}
