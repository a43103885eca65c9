import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/complex_controls"
import "../support"

// The setup selectors (FFDT, filter, UV weight), the range tabs, the two-answer choice and the
// number field.
Item {
    id: root

    width: 700
    height: 700

    Component { id: numericField; InputFieldNumeric { width: 200 } }
    Component { id: spy; SignalSpy {} }

    KivoTestCase {
        name: "SetupSelectors"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function test_numericFieldLook() {
            const field = createTemporaryObject(numericField, root)
            compare(field.font.family, monoFont.name)
            compare(field.horizontalAlignment, TextInput.AlignRight)
            verify(field.inputMethodHints & Qt.ImhDigitsOnly)
            compare(field.validator, null)
        }

        // Accepting gives the entry's leading whole number; an entry without one gives nothing,
        // so no NaN reaches a setting.
        function test_numericFieldEntries_data() {
            return [
                { tag: "digits", text: "3800", number: 3800 },
                { tag: "digits then letters", text: "123abc", number: 123 },
                { tag: "largest range maximum", text: "4294967293", number: 4294967293 },
                { tag: "negative", text: "-25", number: -25 },
                { tag: "leading blanks", text: "  42", number: 42 },
                { tag: "decimal", text: "12.7", number: 12 },
                { tag: "empty", text: "", number: null },
                { tag: "letters", text: "abc", number: null },
                { tag: "minus only", text: "-", number: null },
                { tag: "letters then digits", text: "x12", number: null },
            ]
        }

        function test_numericFieldEntries(data) {
            const field = createTemporaryObject(numericField, root)
            const accepted = createTemporaryObject(spy, root, { target: field, signalName: "numberAccepted" })
            field.text = data.text
            if (data.number === null)
                verify(isNaN(field.wholeNumber()))
            else
                compare(field.wholeNumber(), data.number)
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            if (data.number === null) {
                compare(accepted.count, 0)
            } else {
                compare(accepted.count, 1)
                compare(accepted.signalArguments[0][0], data.number)
            }
        }
    }
}
