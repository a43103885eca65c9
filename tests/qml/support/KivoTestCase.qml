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

// Accepts a dialog that hands a secret to its owner (as its button does, or by `accept`,
// e.g. Enter) and checks, as the dialog reports itself accepted, that the secret left it as it
// was handed over: no property of the dialog, and none of the named fields, holds it any more.
// The look is taken in the test's own handler of `accepted`, which runs after the owner's: on a
// starved machine the closing animation may well have ended by the time `accept` returns
// (QtTest processes events after a key press), and a dialog that only cleared its fields as it
// closed would then pass.
    function acceptHandingOver(dialog, secret, fields, accept) {
        const looks = []
        const look = function() { looks.push(letGoFindings(dialog, secret, fields, dialog.contentItem)) }
        dialog.accepted.connect(look)
        try {
            if (accept)
                accept()
            else
                dialog.accept()
        } finally {
            dialog.accepted.disconnect(look)
        }
        compare(looks.length, 1, "not accepted once")
        compare(looks[0], [], "the secret was not let go as it was handed over")
    }

// What still holds a secret handed over, in `item`: a property of it, or one of the named
// fields (found under `within`, else under the item) that is missing, not empty, or could bring
// the secret back by an undo.
    function letGoFindings(item, secret, fields, within) {
        const findings = []
        for (const name in item) {
            if (secret !== "" && item[name] === secret)
                findings.push("property " + name)
        }
        for (const field of fields || []) {
            const found = findChild(within || item, field)
            if (!found)
                findings.push("no " + field)
            else if (found.text !== "")
                findings.push(field + " not empty")
            else if (found.canUndo)
                findings.push(field + " can undo")
        }
        return findings
    }

// Checks that a secret handed over has left `item`: no property of it, and none of the named
// fields (found under `within`, else under the item), holds it any more, nor can an undo in
// them bring it back.
    function verifyLetGo(item, secret, fields, within) {
        compare(letGoFindings(item, secret, fields, within), [], "still holding the secret")
    }

    function compareNear(actual, expected, tolerance, what) {
        verify(Math.abs(actual - expected) <= tolerance,
               (what || "value") + ": " + actual + ", expected " + expected + " +- " + tolerance)
    }

    // Scrolls `view` (a CustomScrollView) until `item` lies wholly inside it and has stood still
    // over a few animation frames, so that a click reaches it; returns the item. Scrolled again
    // on every look: a part that opened or slid in may have moved it since. Stillness is counted
    // in animation frames, not in wall time: on a starved machine no animation step may come
    // within a short wait, and an item half-way through a swipe would look still.
    function scrollIntoView(view, item, timeout) {
        const framesStill = 3
        let last = null
        let stillSince = 0
        frameClock.running = true
        try {
            tryVerify(function() {
                view.ensureVisible(item)
                const at = item.mapToItem(view, 0, 0)
                const end = item.mapToItem(view, item.width, item.height)
                // A scrolled position may land a fraction of a pixel off the edge.
                const inside = at.x >= -1 && end.x <= view.width + 1 && at.y >= -1 && end.y <= view.height + 1
                // Still in the window: a tab or page that slides in carries the view along.
                const inWindow = item.mapToItem(null, 0, 0)
                if (!inside || !last || inWindow.x !== last.x || inWindow.y !== last.y) {
                    last = inWindow
                    stillSince = frameClock.currentFrame
                    return false
                }
                return frameClock.currentFrame - stillSince >= framesStill
            }, timeout || 5000, (item.objectName || "the item") + " never came into view")
        } finally {
            frameClock.running = false
        }
        return item
    }

    // Counts the animation frames for scrollIntoView.
    FrameAnimation { id: frameClock }

    // Fails for every shown text under `item` that its row hides: a row laid out lower than
    // one line of its text (as when a height is set where a layout reads the implicit height)
    // clips it away. Every clipping item around a text up to `item`, and the text itself when
    // it clips, must be at least one of its lines high; a line is the font's own, without the
    // spacing a proportional line height adds. Scrolling views are left out, as their viewport
    // shows a part of taller content by design, and so are hidden and transparent parts
    // (folded sections).
    function verifyTextsReadable(item, what) {
        const hidden = []
        function scrolls(node) { return node.contentY !== undefined && node.flicking !== undefined }
        function name(node) { return node.objectName || String(node).replace(/\(.*$/, "") }
        function visit(node, clippers) {
            if (!node.visible || node.opacity === 0)
                return
            if (node.lineCount !== undefined && typeof node.text === "string" && node.text !== "") {
                const spacing = node.lineHeightMode === Text.ProportionalHeight ? Math.max(1, node.lineHeight) : 1
                // A line, less a pixel of rounding.
                const line = node.contentHeight / Math.max(1, node.lineCount) / spacing - 1
                const lower = (node.clip ? [node] : []).concat(clippers).filter(function(around) { return around.height < line })
                if (lower.length > 0)
                    hidden.push("\"" + node.text + "\" (a line is " + Math.round(line + 1) + " high) in "
                                + lower.map(function(around) { return name(around) + " of " + around.height }).join(", "))
            }
            const inner = node.clip && !scrolls(node) ? clippers.concat([node]) : clippers
            for (let i = 0; i < node.children.length; ++i)
                visit(node.children[i], inner)
        }
        visit(item, [])
        verify(hidden.length === 0, (what || item.objectName || "the item") + " hides texts: " + hidden.join("; "))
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
