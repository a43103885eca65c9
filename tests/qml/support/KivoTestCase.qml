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

    // A wall-clock stopwatch for animation timings: look() gives the ms since the start.
    // Qt's animation clock advances by whole ticks and credits an animation started between two
    // ticks with the whole next one, so on a starved machine an animation runs ahead of the
    // wall clock by up to the longest gap between two looks; lower bounds allow slack().
    function animationStopwatch() {
        const watch = { start: Date.now(), last: Date.now(), longestGap: 0 }
        watch.look = function() {
            const now = Date.now()
            watch.longestGap = Math.max(watch.longestGap, now - watch.last)
            watch.last = now
            return now - watch.start
        }
        watch.slack = function() { return Math.max(20, watch.longestGap) }
        return watch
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

    // waitForRendering without its idle wait: Quick Test's own form waits for whatever frame the
    // window draws next, and so for its whole timeout when nothing in it has changed; this one
    // asks the window for a frame, which then is the next. (A suite whose later steps lean on
    // that idle wait as a settle time keeps waitForRendering.)
    function waitForFrame(item, timeout) {
        if (!qtest_verifyItem(item, "waitForFrame"))
            return false
        if (item.Window.window)
            item.Window.window.update()
        return qtest_results.waitForRendering(item, timeout === undefined ? 5000 : timeout)
    }
}
