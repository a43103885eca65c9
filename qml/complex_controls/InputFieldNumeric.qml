import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// A right-aligned number entry in the monospaced font. numberAccepted carries the entry's
// whole number (its leading digits, an optional minus sign before them, so "123abc" gives 123)
// and is left out for an entry without a leading digit: an empty or non-digit entry must not
// reach a setting as NaN.
CustomTextField {
    id: control

    signal numberAccepted(real value)

    // The entry's leading whole number, or NaN when it starts with no digit.
    function wholeNumber() {
        const match = /^\s*(-?\d+)/.exec(text)
        return match ? Number(match[1]) : NaN
    }

    font.family: monoFont.name
    inputMethodHints: Qt.ImhDigitsOnly
    horizontalAlignment: TextInput.AlignRight

    onAccepted: {
        const number = wholeNumber()
        if (!isNaN(number))
            numberAccepted(number)
    }
}
