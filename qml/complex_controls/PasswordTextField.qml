import QtQuick
import Kivo.Style
import Kivo.Utils
import "qrc:/simple_controls"

// A password field: hidden text, 1 to 257 UTF-8 bytes (the device's limit counts bytes, not
// characters), and an eye at its right end that shows or hides the text. An empty field is
// incomplete, so Enter on it emits no accepted.
CustomTextField {
    id: control

    readonly property bool textShown: echoMode === TextInput.Normal

    // Empties the field and hides its text again. Set through text, which also drops the undo
    // steps of the typing (clear() would keep the removed characters as one).
    function reset() {
        text = ""
        echoMode = TextInput.Password
    }

    echoMode: TextInput.Password
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    rightPadding: height + AppStyle.standardMargin
    validator: Utf8LengthValidator {
        min: 1
        max: 257
    }

    ColoredImage {
        objectName: "passwordEyeButton"
        anchors.right: parent.right
        anchors.top: parent.top
        width: control.height
        height: control.height
        source: control.textShown ? "qrc:/img/password_visible.svg" : "qrc:/img/password_invisible.svg"
        color: control.color

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: control.echoMode = control.textShown ? TextInput.Password : TextInput.Normal
        }
    }
}
