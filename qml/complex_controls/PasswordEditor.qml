import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// A new password and its confirmation, with the device's password rules as a checklist.
// The editor checks nothing itself: 200 ms after the last keystroke it asks its owner
// (checkPassword) and shows the rule flags the owner writes to passwordCheck:
//
//   PasswordEditor {
//       passwordCheck: handler.passwordCheck
//       minPasswordLength: handler.passwordMinLength
//       onCheckPassword: handler.checkPassword(passwordEntry, passwordRepeated)
//       onSetPassword: if (passwordIsOk) accept()
//   }
//
// Owners answer a check while handling checkPassword (the handlers check at once). A pair
// counts as ok only once a check of exactly these texts gave 0: a default or stale 0 of the
// owner's binding must never let a rule-breaking or empty password through.
Column {
    id: editor

    property alias passwordEntry: passwordField.text
    property alias passwordRepeated: repeatedField.text
    property int minPasswordLength: 10
    property int passwordCheck: 0
    // A check of the present texts has answered.
    readonly property bool pairChecked: checkState.pairChecked
    readonly property bool passwordIsOk: checkState.pairChecked && passwordCheck === 0

    signal checkPassword()
    signal setPassword()

    function start() {
        passwordField.forceActiveFocus()
        checkNow()
    }

    // Empties both fields and starts over with the empty pair.
    function clearPasswords() {
        forgetPasswords()
        passwordField.forceActiveFocus()
        checkNow()
    }
    // Empties both fields and nothing else (for a dialog that hands the pair over or closes).
    function forgetPasswords() {
        passwordField.reset()
        repeatedField.reset()
    }
    // The pair for its owner ({ password, passwordRepeated }), taken out of the fields at once:
    // they hold it no longer than until it is handed over.
    function takePasswords() {
        const taken = { password: passwordEntry, passwordRepeated: passwordRepeated }
        forgetPasswords()
        return taken
    }

    // Asks the owner for the check of the present texts at once, without waiting for the timer.
    // Owners answer while handling the signal, so afterwards the flags describe these texts:
    // changed, or the same answer again. For an empty pair an unchanged value may also be an
    // owner not listening yet (a stage connects to a page after pushing it, and the page asks
    // on entering), whose starting 0 would tick every rule; the empty pair keeps its own
    // picture until an answer comes. It is never acceptable anyway.
    function checkNow() {
        checkTimer.stop()
        checkState.pairChecked = false
        checkState.answered = false
        checkPassword()
        if (checkState.answered || passwordEntry !== "" || passwordRepeated !== "") {
            checkState.pairChecked = true
            checkState.pictureFollowsCheck = true
        }
    }

    function enterPressed(field, other) {
        if (other.text === "") {
            other.forceActiveFocus()
            return
        }
        // The owner looks at passwordIsOk: it has to describe these texts, not the ones of
        // 200 ms ago.
        if (checkTimer.running || !checkState.pairChecked)
            checkNow()
        setPassword()
    }

    function textEdited() {
        checkState.pairChecked = false
        checkTimer.restart()
    }

    // Bit i of the flags clear means rule i is met; before the first check the checklist shows
    // the picture of an empty pair (too short, no digit, no letter).
    function ruleMet(bit) {
        const flags = checkState.pictureFollowsCheck ? passwordCheck : 26
        return (flags & (1 << bit)) === 0
    }

    spacing: AppStyle.standardMargin

    onPasswordCheckChanged: {
        checkState.answered = true
        checkState.pictureFollowsCheck = true
        // An owner answering later than its signal handler: the answer counts once no
        // keystroke is waiting for its own check.
        if (!checkTimer.running)
            checkState.pairChecked = true
    }

    QtObject {
        id: checkState
        property bool pairChecked: false
        property bool pictureFollowsCheck: false
        // The flags changed since the last check was asked for.
        property bool answered: false
    }

    Timer {
        id: checkTimer
        interval: 200
        onTriggered: editor.checkNow()
    }

    TextSecondary {
        objectName: "passwordNewLabel"
        text: qsTrId("label_password_new")
    }
    PasswordTextField {
        id: passwordField
        objectName: "passwordEntryField"
        width: parent.width
        focus: true
        onTextChanged: editor.textEdited()
        onAccepted: editor.enterPressed(passwordField, repeatedField)
    }
    TextSecondary {
        objectName: "passwordRepeatedLabel"
        text: qsTrId("label_password_repeated")
    }
    PasswordTextField {
        id: repeatedField
        objectName: "passwordRepeatedField"
        width: parent.width
        onTextChanged: editor.textEdited()
        onAccepted: editor.enterPressed(repeatedField, passwordField)
    }

    Item {
        width: parent.width
        height: AppStyle.standardMargin
    }

    Row {
        objectName: "passwordChecklist"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10

        Column {
            Repeater {
                model: checklistRules
                ColoredImage {
                    objectName: "passwordRuleSymbol_" + modelData.name
                    readonly property bool met: editor.ruleMet(modelData.bit)
                    width: lineProbe.height
                    height: lineProbe.height
                    source: met ? "qrc:/img/done_mini.svg" : "qrc:/img/close.svg"
                    color: met ? AppStyle.colorGood : AppStyle.colorBad
                }
            }
        }
        Column {
            Repeater {
                model: checklistRules
                TextPrimary {
                    objectName: "passwordRuleText_" + modelData.name
                    text: editor.ruleText(modelData.name)
                }
            }
        }
    }

    // One text line, the height of the symbols.
    TextPrimary {
        id: lineProbe
        text: " "
        visible: false
    }

    // The rules the checklist shows, top to bottom, by their bit in the check flags.
    readonly property var checklistRules: [
        { name: "length", bit: 1 },
        { name: "digit", bit: 3 },
        { name: "letter", bit: 4 },
        { name: "sequence", bit: 5 },
        { name: "equal", bit: 0 }
    ]

    function ruleText(name) {
        switch (name) {
        case "length": return qsTrId("label_password_is_longer_than_n", minPasswordLength)
        case "digit": return qsTrId("label_password_has_digit")
        case "letter": return qsTrId("label_password_has_letter")
        case "sequence": return qsTrId("label_password_has_no_sequence")
        default: return qsTrId("label_passwords_are_equal")
        }
    }
}
