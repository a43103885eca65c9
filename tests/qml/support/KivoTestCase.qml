import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test

// The test case of the interface's suites: Quick Test's TestCase, started once the window is
// shown, with the checks the suites share.
//
//   KivoTestCase {
//       name: "Buttons"
//       function test_rest() { compareColor(button.textColor, AppStyle.colorForeground, "text") }
//   }
TestCase {
    id: testCase

    when: windowShown

    // Colours match when their 8-bit channels (alpha included) do.
    function compareColor(actual, expected, what) {
        const a = Qt.color(actual)
        const b = Qt.color(expected)
        const same = Qt.colorEqual(a, b) || (a.toString() === b.toString() && Math.round(a.a * 255) === Math.round(b.a * 255))
        verify(same, (what || "colour") + ": " + actual + ", expected " + expected)
    }

    // Grabs the item and compares it with the committed reference of that name (see
    // test_support.h); excluded items (animations) are painted over first.
    function compareScreenshot(item, name, excludedItems) {
        const shot = TestSupport.checkScreenshot(item, name, excludedItems || [])
        verify(shot.ok, shot.message)
    }

    function compareNear(actual, expected, tolerance, what) {
        verify(Math.abs(actual - expected) <= tolerance,
               (what || "value") + ": " + actual + ", expected " + expected + " +- " + tolerance)
    }

    // Puts the style and the language back as every suite expects them at its start.
    function resetLookAndLanguage() {
        AppStyle.darkModeEnabled = false
        Translator.loadTranslation("en_US")
    }
}
