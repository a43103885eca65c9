import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.UserManagement 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// The credential editors: the password field's byte limit and eye, the password editor's
// delayed check, checklist and Enter handling against the user-management handler's rules.
Item {
    id: root

    width: 1000
    height: 900

    Component { id: signalSpy; SignalSpy {} }
    KeyTyping { id: typing }
    Component { id: passwordField; PasswordTextField { width: 300 } }

    // An editor as the user screens place it: rules and answers from the real handler.
    Component {
        id: checkedEditor
        Item {
            property alias editor: editor
            property alias handler: handler
            property int checks: 0
            width: 500
            height: 400
            UserManagementHandler { id: handler }
            PasswordEditor {
                id: editor
                width: 500
                passwordCheck: handler.passwordCheck
                minPasswordLength: handler.passwordMinLength
                onCheckPassword: { ++parent.checks; handler.checkPassword(passwordEntry, passwordRepeated) }
            }
        }
    }

    Component { id: bareEditor; PasswordEditor { width: 500 } }

    KivoTestCase {
        name: "CredentialEditors"

        function cleanup() {
            resetLookAndLanguage()
        }

        function typeText(text) {
            verify(typing.type(root, text))
        }

        function enter() {
            keyClick(Qt.Key_Return)
        }

        // --- PasswordTextField ---------------------------------------------------------------

        function test_fieldByteLimit_data() {
            return [
                // 256 bytes, then two keys: the 257th byte is taken, the 258th refused.
                { tag: "one-byte characters", start: "a".repeat(256), keys: "bc", expected: "a".repeat(256) + "b" },
                // 128 two-byte characters: the 129th would make 258 bytes.
                { tag: "two-byte characters", start: "ä".repeat(128), keys: "ä", expected: "ä".repeat(128) },
                { tag: "one byte after two-byte characters", start: "ä".repeat(128), keys: "äx", expected: "ä".repeat(128) + "x" },
            ]
        }

        function test_fieldByteLimit(data) {
            const field = createTemporaryObject(passwordField, root)
            field.forceActiveFocus()
            field.text = data.start
            field.cursorPosition = field.text.length
            typeText(data.keys)
            compare(field.text, data.expected)
            verify(field.acceptableInput)
        }

        function test_fieldTyped129TwoByteCharacters() {
            const field = createTemporaryObject(passwordField, root)
            field.forceActiveFocus()
            typeText("ä".repeat(129))
            compare(field.length, 128, "the 129th two-byte character is refused")
        }

        function test_fieldEnterOnEmptyEmitsNothing() {
            const field = createTemporaryObject(passwordField, root)
            const accepted = createTemporaryObject(signalSpy, root, { target: field, signalName: "accepted" })
            field.forceActiveFocus()
            enter()
            keyClick(Qt.Key_Enter)
            compare(accepted.count, 0)
            typeText("x")
            enter()
            compare(accepted.count, 1)
        }

        function test_fieldEyeAndReset() {
            const field = createTemporaryObject(passwordField, root)
            const eye = findChild(field, "passwordEyeButton")
            compare(field.echoMode, TextInput.Password)
            compare(eye.source, "qrc:/img/password_invisible.svg")
            compare(eye.width, field.height)
            compare(eye.x + eye.width, field.width)
            compareColor(eye.color, field.color, "eye in the text colour")
            field.text = "secret"
            mouseClick(eye)
            compare(field.echoMode, TextInput.Normal)
            compare(eye.source, "qrc:/img/password_visible.svg")
            mouseClick(eye)
            compare(field.echoMode, TextInput.Password)
            mouseClick(eye)
            field.reset()
            compare(field.text, "")
            compare(field.echoMode, TextInput.Password)
            compare(eye.source, "qrc:/img/password_invisible.svg")
        }

        // --- PasswordEditor ------------------------------------------------------------------

        function test_editorOneCheckAfterTheLastKey() {
            const owner = createTemporaryObject(checkedEditor, root)
            const editor = owner.editor
            const checks = createTemporaryObject(signalSpy, root, { target: editor, signalName: "checkPassword" })
            verify(findChild(editor, "passwordEntryField").activeFocus, "first field focused at creation")
            const started = Date.now()
            typeText("abc1")
            keyClick(Qt.Key_Tab)
            typeText("abc")
            const lastKey = Date.now()
            // Keys typed this fast come within 200 ms of each other: no check yet.
            if (lastKey - started < 150)
                compare(checks.count, 0, "no check per key")
            checks.wait(2000)
            verify(Date.now() - lastKey >= 190, "checked 200 ms after the last key")
            compare(checks.count, 1)
            compare(owner.handler.passwordCheck, 1 | 2 | 32, "differs, short, sequence abc")
            wait(300)
            compare(checks.count, 1, "one check, not one per key")
        }

        // Flags as the owner writes them -> the five symbols (length, digit, letter, sequence,
        // equal) met or not; null is the state before the first check.
        function test_editorChecklist_data() {
            return [
                { tag: "before the first check", flags: null, met: [false, false, false, true, true], ok: false },
                { tag: "0 passes", flags: 0, met: [true, true, true, true, true], ok: true },
                { tag: "1 differs", flags: 1, met: [true, true, true, true, false], ok: false },
                { tag: "4 too long", flags: 4, met: [true, true, true, true, true], ok: false },
                { tag: "26 empty pair", flags: 26, met: [false, false, false, true, true], ok: false },
                { tag: "32 sequence", flags: 32, met: [true, true, true, false, true], ok: false },
                { tag: "64 invalid UTF-8", flags: 64, met: [true, true, true, true, true], ok: false },
                { tag: "127 everything", flags: 127, met: [false, false, false, false, false], ok: false },
            ]
        }

        function test_editorChecklist(data) {
            const editor = createTemporaryObject(bareEditor, root)
            // 0 is where the owners' bindings start: not yet an answer.
            compare(editor.passwordCheck, 0)
            if (data.flags !== null)
                editor.passwordCheck = data.flags === 0 ? 255 : data.flags
            if (data.flags === 0)
                editor.passwordCheck = 0
            const names = ["length", "digit", "letter", "sequence", "equal"]
            for (let i = 0; i < names.length; ++i) {
                const symbol = findChild(editor, "passwordRuleSymbol_" + names[i])
                compare(symbol.source, data.met[i] ? "qrc:/img/done_mini.svg" : "qrc:/img/close.svg", names[i])
                compareColor(symbol.color, data.met[i] ? AppStyle.colorGood : AppStyle.colorBad, names[i])
                const text = findChild(editor, "passwordRuleText_" + names[i])
                compare(symbol.height, text.height, "symbol one line high")
                compare(symbol.y, text.y, "symbol beside its text")
            }
            compare(editor.passwordIsOk, data.ok)
        }

        function test_editorRuleTexts() {
            const editor = createTemporaryObject(bareEditor, root, { minPasswordLength: 12 })
            compare(findChild(editor, "passwordRuleText_length").text, "At least 12 characters")
            compare(findChild(editor, "passwordRuleText_equal").text, "Passwords must be equal")
            Translator.loadTranslation("de_DE")
            compare(findChild(editor, "passwordRuleText_length").text, "Mindestens 12 Zeichen")
            compare(findChild(editor, "passwordNewLabel").text, "Neues Passwort:")
        }

        // The owners' bindings start at 0: the editor must not call a pair ok that no check
        // has seen, nor one typed after the last check.
        function test_editorOkOnlyAfterACheckOfThesePasswords() {
            const owner = createTemporaryObject(checkedEditor, root)
            const editor = owner.editor
            compare(owner.handler.passwordCheck, 0)
            verify(!editor.passwordIsOk, "not ok before any check")
            editor.start()
            compare(owner.checks, 1, "start checks the present pair at once")
            compare(editor.passwordCheck, 2 | 8 | 16)
            verify(!editor.passwordIsOk)
            editor.passwordEntry = "Flame2Watch"
            editor.passwordRepeated = "Flame2Watch"
            tryCompare(editor, "passwordIsOk", true)
            editor.passwordRepeated = "Flame2Watch!"
            verify(!editor.passwordIsOk, "an edit waits for its own check")
            tryCompare(owner, "checks", 3)
            verify(!editor.passwordIsOk, "the check says: differs")
            editor.passwordRepeated = "Flame2Watch"
            tryCompare(editor, "passwordIsOk", true)
            editor.clearPasswords()
            compare(editor.passwordEntry, "")
            compare(editor.passwordRepeated, "")
            verify(!editor.passwordIsOk, "cleared pair checked at once")
            verify(findChild(editor, "passwordEntryField").activeFocus)
        }

        function test_editorEnter() {
            const owner = createTemporaryObject(checkedEditor, root)
            const editor = owner.editor
            const set = createTemporaryObject(signalSpy, root, { target: editor, signalName: "setPassword" })
            const first = findChild(editor, "passwordEntryField")
            const second = findChild(editor, "passwordRepeatedField")
            editor.start()
            enter()
            verify(first.activeFocus, "Enter on an empty first field does nothing")
            typeText("Flame2Watch")
            enter()
            verify(second.activeFocus, "Enter moves on to the empty confirmation")
            compare(set.count, 0)
            typeText("Flame2Watch")
            // At once, before the 200 ms check: the owner has to see the answer for this pair.
            enter()
            compare(set.count, 1)
            verify(editor.passwordIsOk, "checked before setPassword")
            first.reset()
            second.forceActiveFocus()
            enter()
            verify(first.activeFocus, "Enter in the confirmation moves back to an empty first field")
            compare(set.count, 1)
            typeText("Flame")
            enter()
            compare(set.count, 2, "setPassword whatever the check says")
            verify(!editor.passwordIsOk, "and the owner sees that it failed")
        }
    }
}
