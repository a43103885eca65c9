import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Asks for the PIN of a hardware token. The PIN stays text (leading zeros count) of at most
// maxPinLength digits. The content takes every key while the dialog is open: digits append,
// Backspace removes the last digit, Enter and Return unlock, Escape cancels, anything else is
// swallowed. With no tries left the dialog says the token is locked and hides the keypad; the
// keyboard and Unlock still work: the token, not this count, has the last word on the PIN.
CustomDialog {
    id: pinUnlock

    property bool pinWasWrongLastTime: false
    property alias pinDesciption: descriptionText.text
    property int retries: 3
    property string pin: ""
    readonly property int maxPinLength: 8
    readonly property bool isLocked: retries <= 0

    function appendDigit(digit) {
        if (pin.length < maxPinLength)
            pin += digit
    }
    // The PIN for the owner's accepted handler, taken out of the dialog at once.
    function takePin() {
        const taken = pin
        pin = ""
        return taken
    }
    function removeLastDigit() {
        if (pin.length > 0)
            pin = pin.slice(0, -1)
    }

    objectName: "dialogPinUnlock"
    dialogTitle: qsTrId("dialog_title_pin_unlock")
    acceptButtonText: qsTrId("button_unlock")
    acceptButtonIcon: "qrc:/img/unlock.svg"
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: pin = ""
    // No PIN stays in a closed dialog, also when the owner took none (closed comes after
    // accepted or rejected).
    onClosed: pin = ""
    onOpened: content.forceActiveFocus()

    ColumnLayout {
        id: content
        objectName: "pinContent"
        anchors.fill: parent
        spacing: AppStyle.standardMargin
        focus: true

        Keys.onPressed: function(event) {
            event.accepted = true
            switch (event.key) {
            case Qt.Key_Enter:
            case Qt.Key_Return:
                pinUnlock.accept()
                break
            case Qt.Key_Escape:
                pinUnlock.reject()
                break
            case Qt.Key_Backspace:
                pinUnlock.removeLastDigit()
                break
            default:
                if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9)
                    pinUnlock.appendDigit(String(event.key - Qt.Key_0))
            }
        }

        TextPrimary {
            id: descriptionText
            objectName: "pinDescription"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            visible: text !== ""
        }

        Rectangle {
            objectName: "pinBox"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(AppStyle.standardButtonHeight, maskText.implicitHeight + 10)
            color: AppStyle.colorPrimary
            border.width: 1
            border.color: "black"

            TextPageTitle {
                id: maskText
                objectName: "pinMask"
                anchors.fill: parent
                anchors.margins: 5
                verticalAlignment: Text.AlignVCenter
                text: "*".repeat(pinUnlock.pin.length)
            }
        }

        TextPrimary {
            objectName: "pinWrongText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: AppStyle.colorBad
            visible: pinUnlock.pinWasWrongLastTime
            text: qsTrId("error_message_wrong_token_pin")
        }

        TextPrimary {
            objectName: "pinLockedText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: AppStyle.colorBad
            visible: pinUnlock.isLocked
            text: qsTrId("error_message_token_locked")
        }

        TextPrimary {
            objectName: "pinRetriesText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            visible: !pinUnlock.isLocked
            text: qsTrId("text_number_of_retries", pinUnlock.retries)
        }

        GridLayout {
            id: keypad
            objectName: "pinKeypad"
            Layout.alignment: Qt.AlignHCenter
            columns: 3
            visible: !pinUnlock.isLocked

            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"]

                CustomButton {
                    required property string modelData
                    objectName: "pinKey" + modelData
                    Layout.preferredWidth: AppStyle.standardButtonHeight
                    Layout.maximumHeight: AppStyle.standardButtonHeight
                    focusPolicy: Qt.NoFocus
                    text: modelData
                    onClicked: pinUnlock.appendDigit(modelData)
                }
            }

            CustomButton {
                objectName: "pinKeyBackspace"
                Layout.columnSpan: 2
                Layout.preferredWidth: 2 * AppStyle.standardButtonHeight + keypad.columnSpacing
                Layout.maximumHeight: AppStyle.standardButtonHeight
                focusPolicy: Qt.NoFocus
                text: "⌫"
                onClicked: pinUnlock.removeLastDigit()
            }
        }

        Item {
            objectName: "pinKeypadSpacer"
            Layout.fillHeight: true
            Layout.fillWidth: true
        }
    }
}
