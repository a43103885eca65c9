import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// The sliders: the jog strip under a slider, the warped sliders on the base-3 scales the setup
// screens pass, and the re-centring wide-range slider.
Item {
    id: root

    width: 600
    height: 400

    // The scales the setup screens and the output configuration pass.
    function logWarp(x) { return Math.log(x + 1) / Math.log(3) }
    function logWarpBack(y) { return Math.ceil(Math.pow(3, y) - 1) }
    function signedWarp(x) { return (x < 0 ? -1 : 1) * Math.log(Math.abs(x) + 1) / Math.log(3) }
    function signedWarpBack(y) { return (y < 0 ? -1 : 1) * Math.ceil(Math.pow(3, Math.abs(y)) - 1) }

    Component {
        id: jogPair
        Column {
            property alias slider: slider
            property alias strip: strip
            width: 300
            CustomSlider { id: slider; objectName: "slider"; width: parent.width }
            RelativeSlider { id: strip; objectName: "strip"; width: parent.width; slider: slider }
        }
    }
    Component { id: warpedSlider; WarpedSlider { width: 400 } }
    Component { id: warpedRangeSlider; WarpedRangeSlider { width: 400 } }
    Component { id: wideRangeSlider; WideRangeSlider { width: 400; y: 100 } }

    KivoTestCase {
        name: "Sliders"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function makeJog(from, to, stepSize, value) {
            const pair = createTemporaryObject(jogPair, root)
            pair.slider.from = from
            pair.slider.to = to
            pair.slider.stepSize = stepSize
            pair.slider.value = value
            return pair
        }

        // Drags the strip with the mouse: the first move only starts the drag, as it does for a
        // user; the strip may run on in a flick after the release.
        function dragStrip(strip, dx) {
            const flick = part(strip, "relativeSliderFlick")
            const y = strip.height / 2
            const x = strip.width / 2
            mousePress(strip, x, y)
            for (let i = 1; i <= 10; ++i)
                mouseMove(strip, x + dx * i / 10, y, 20)
            mouseRelease(strip, x + dx, y)
            tryVerify(function() { return !flick.moving }, 5000, "the strip comes to rest")
        }

        // The value the strip's content position stands for: one step per 10 px.
        function valueOfStrip(pair) {
            const flick = part(pair.strip, "relativeSliderFlick")
            const steps = Math.floor((flick.contentWidth - flick.width - flick.contentX) / 10)
            return Math.max(pair.slider.from, Math.min(pair.slider.from + steps * pair.slider.stepSize, pair.slider.to))
        }

        function test_jogStripLook() {
            const pair = makeJog(0, 100, 1, 50)
            const strip = part(pair.strip, "relativeSliderStrip")
            compare(pair.strip.implicitHeight, AppStyle.standardButtonHeight / 2)
            compare(strip.height, AppStyle.standardButtonHeight / 2)
            verify(strip.clip)
            compareColor(strip.color, AppStyle.colorPrimary, "strip")
            compareColor(strip.border.color, AppStyle.colorForeground, "strip border")
            const left0 = part(pair.strip, "relativeSliderLeftArrow0")
            const left4 = part(pair.strip, "relativeSliderLeftArrow4")
            const right0 = part(pair.strip, "relativeSliderRightArrow0")
            compare(String(left0.source), "qrc:/img/arrow_left.svg")
            compare(String(right0.source), "qrc:/img/arrow_right.svg")
            compare(left0.width, strip.height - 2 * AppStyle.standardMargin)
            // Arrow 0 of each side is next to the centre, with 20 px between the two.
            const l0 = left0.mapToItem(strip, 0, 0).x
            const l4 = left4.mapToItem(strip, 0, 0).x
            const r0 = right0.mapToItem(strip, 0, 0).x
            verify(l4 < l0, "left arrows run outwards from the centre")
            compare(r0 - (l0 + left0.width), 20)
            compareNear(l0 + left0.width + 10, strip.width / 2, 0.51, "centre of the gap")
            for (let i = 0; i < 5; ++i) {
                compareColor(part(pair.strip, "relativeSliderLeftArrow" + i).color, AppStyle.colorBackground, "left " + i + " at rest")
                compareColor(part(pair.strip, "relativeSliderRightArrow" + i).color, AppStyle.colorBackground, "right " + i + " at rest")
            }
        }

        // The content position moved as a drag moves it: 10 px a step, right raises the value.
        function test_jogStripSteps_data() {
            return [
                { tag: "50 px to the right", value: 100, dx: 50, expected: 105 },
                { tag: "30 px to the left", value: 105, dx: -30, expected: 102 },
                { tag: "9 px to the right", value: 100, dx: 9, expected: 100 },
                { tag: "past the end", value: 9998, dx: 100, expected: 10000 },
                { tag: "past the start", value: 3, dx: -100, expected: 1 },
            ]
        }

        function test_jogStripSteps(data) {
            const pair = makeJog(1, 10000, 1, data.value)
            const flick = part(pair.strip, "relativeSliderFlick")
            compare(flick.contentWidth, 10 * 9999 + pair.strip.width)
            flick.contentX -= data.dx
            compare(pair.slider.value, data.expected)
            // The strip springs back from beyond its ends; the value stays at the end.
            flick.returnToBounds()
            tryVerify(function() { return !flick.moving }, 5000, "the strip comes to rest")
            compare(pair.slider.value, data.expected)
            verify(flick.contentX >= 0 && flick.contentX <= flick.contentWidth - flick.width)
        }

        // A real drag: right raises the value, left lowers it, and at rest the value is the one
        // the strip's position stands for.
        function test_jogStripDrag() {
            const pair = makeJog(1, 10000, 1, 100)
            dragStrip(pair.strip, 60)
            verify(pair.slider.value > 100, "dragged right: " + pair.slider.value)
            compare(pair.slider.value, valueOfStrip(pair))
            const before = pair.slider.value
            dragStrip(pair.strip, -60)
            verify(pair.slider.value < before, "dragged left: " + pair.slider.value)
            compare(pair.slider.value, valueOfStrip(pair))
            pair.slider.value = 9998
            dragStrip(pair.strip, 100)
            compare(pair.slider.value, 10000, "stops at the end")
            compare(part(pair.strip, "relativeSliderFlick").contentX, 0, "the strip springs back to the end")
        }

        function test_velocitySteps_data() {
            return [
                { tag: "20 px/s", velocity: 20, steps: 1 },
                { tag: "100 px/s", velocity: 100, steps: 2 },
                { tag: "1000 px/s", velocity: 1000, steps: 5 },
                { tag: "-300 px/s", velocity: -300, steps: -3 },
                { tag: "at rest", velocity: 0, steps: 0 },
                { tag: "4 px/s", velocity: 4, steps: 0 },
            ]
        }

        function test_velocitySteps(data) {
            const pair = makeJog(0, 100, 1, 50)
            compare(part(pair.strip, "relativeSliderFlick").velocityStepsFor(data.velocity), data.steps)
        }

        // A flick that lowers the value lights the left arrows from the centre outwards, as
        // many as velocitySteps; they go dark from the outside in as it slows.
        function test_flickLightsArrows() {
            const pair = makeJog(1, 10000, 1, 9000)
            const flick = part(pair.strip, "relativeSliderFlick")
            flick.flick(-4000, 0)
            tryVerify(function() { return pair.strip.velocitySteps >= 5 }, 2000, "a fast flick")
            let seen = []
            tryVerify(function() {
                const steps = pair.strip.velocitySteps
                for (let i = 0; i < 5; ++i) {
                    const lit = Qt.colorEqual(part(pair.strip, "relativeSliderLeftArrow" + i).color, AppStyle.colorAccent)
                    if (lit !== (i < steps))
                        return false
                    if (Qt.colorEqual(part(pair.strip, "relativeSliderRightArrow" + i).color, AppStyle.colorAccent))
                        return false
                }
                if (seen.indexOf(steps) < 0)
                    seen.push(steps)
                return !flick.moving
            }, 10000, "the arrows follow the speed until the strip stops")
            verify(seen.length >= 3, "the lights went dark step by step: " + seen)
            verify(pair.slider.value < 9000, "the flick lowered the value: " + pair.slider.value)
        }

        function test_stepTwoSitsInTheMiddle() {
            const pair = makeJog(0, 100, 2, 50)
            const flick = part(pair.strip, "relativeSliderFlick")
            compare(flick.contentWidth, 500 + pair.strip.width)
            compare(flick.contentX, 250)
            compare(pair.slider.value, 50)
            pair.slider.value = 60
            compare(flick.contentX, 200)
            compare(pair.slider.value, 60)
        }

        // While the slider itself is pressed, the strip stays; at the release it jumps to match.
        function test_stripFollowsTheSliderOnRelease() {
            const pair = makeJog(0, 100, 1, 50)
            const flick = part(pair.strip, "relativeSliderFlick")
            compare(flick.contentX, 500)
            const handle = pair.slider.handle
            const y = pair.slider.height / 2
            const x = handle.x + handle.width / 2
            mousePress(pair.slider, x, y)
            mouseMove(pair.slider, x + 30, y)
            mouseMove(pair.slider, x + 60, y)
            verify(pair.slider.pressed)
            verify(pair.slider.value > 50)
            compare(flick.contentX, 500, "the strip waits while the slider is pressed")
            mouseRelease(pair.slider, x + 60, y)
            compare(flick.contentX, 1000 - pair.slider.value * 10)
        }

        // A slider whose handle stands at position p.
        function pressAt(slider, position) {
            const handle = slider.handle
            return slider.leftPadding + handle.width / 2 + position * (slider.availableWidth - handle.width)
        }

        function test_warpedSliderBaseThree() {
            const slider = createTemporaryObject(warpedSlider, root, { from: 0, to: 10000, warp: logWarp, warpBack: logWarpBack })
            const inner = part(slider, "warpedSliderInner")
            compare(inner.from, 0)
            compareNear(inner.to, 8.3837, 1e-4, "inner end")
            verify(!slider.pressed)
            mousePress(inner, pressAt(inner, 0.5), inner.height / 2)
            verify(slider.pressed)
            mouseRelease(inner, pressAt(inner, 0.5), inner.height / 2)
            compare(slider.value, 100, "the middle of the track")
            compareNear(inner.value, logWarp(100), 1e-9, "the handle snaps to the value")
            mouseClick(inner, pressAt(inner, 0.1), inner.height / 2)
            compare(slider.value, 2, "the first tenth holds 0 to 2")
        }

        function test_warpedSliderSigned() {
            const slider = createTemporaryObject(warpedSlider, root, { from: -10000, to: 100, value: 0, warp: signedWarp, warpBack: signedWarpBack })
            const inner = part(slider, "warpedSliderInner")
            compareNear(inner.from, -8.3837, 1e-4, "inner start")
            compareNear(inner.to, 4.2009, 1e-4, "inner end")
            compareNear(inner.position, 2 / 3, 0.01, "0 at two thirds")
            mouseClick(inner, pressAt(inner, 0), inner.height / 2)
            compare(slider.value, -10000)
        }

        // The first whole number whose trip through the base-3 scale comes back one higher.
        function numberShiftedByTheScale() {
            for (let n = 1; n < 1000000; ++n) {
                if (logWarpBack(logWarp(n)) !== n)
                    return n
            }
            fail("no shifted number")
        }

        // Values written from outside (read from a device) stay as written; only drags warp.
        function test_writtenValuesStayExact_data() {
            return [
                { tag: "shifted by the scale", value: numberShiftedByTheScale() },
                { tag: "largest range maximum", value: 4294967293 },
                { tag: "zero", value: 0 },
                { tag: "beyond the end", value: 5000000000, kept: 4294967293 },
            ]
        }

        function test_writtenValuesStayExact(data) {
            const expected = data.kept !== undefined ? data.kept : data.value
            if (data.tag === "shifted by the scale")
                verify(logWarpBack(logWarp(data.value)) === data.value + 1, "the scale shifts " + data.value)
            const slider = createTemporaryObject(warpedSlider, root, { from: 0, to: 4294967293, warp: logWarp, warpBack: logWarpBack })
            slider.value = data.value
            compare(slider.value, expected, "slider")
            compareNear(part(slider, "warpedSliderInner").value, logWarp(expected), 1e-9, "slider handle")
            const range = createTemporaryObject(warpedRangeSlider, root, {
                from: 0, to: 4294967293, warp: logWarp, warpBack: logWarpBack, showFirstHandle: false })
            range.secondValue = data.value
            compare(range.secondValue, expected, "range slider")
            compare(range.firstValue, 0)
            compareNear(part(range, "warpedRangeSliderInner").second.value, logWarp(expected), 1e-9, "range handle")
        }

        function test_warpedRangeSlider() {
            const range = createTemporaryObject(warpedRangeSlider, root, { from: 0, to: 10000, warp: logWarp, warpBack: logWarpBack })
            const inner = part(range, "warpedRangeSliderInner")
            compare(range.firstValue, 0, "follows from")
            compare(range.secondValue, 10000, "follows to")
            compare(inner.snapMode, RangeSlider.SnapAlways)
            verify(inner.first.handle.visible)
            range.to = 20000
            compare(range.secondValue, 20000, "still follows to")
            range.showFirstHandle = false
            verify(!inner.first.handle.visible)
            verify(inner.second.handle.visible)
            range.secondValue = 500
            compareNear(inner.second.value, logWarp(500), 1e-9, "writing moves the handle")
            // Dragging the second handle gives warped whole numbers.
            const handle = inner.second.handle
            const y = handle.y + handle.height / 2
            const x = handle.x + handle.width / 2
            mousePress(inner, x, y)
            mouseMove(inner, x + 20, y)
            mouseMove(inner, x + 40, y)
            mouseRelease(inner, x + 40, y)
            verify(range.secondValue > 500, "dragged up: " + range.secondValue)
            compare(range.secondValue, Math.round(range.secondValue))
            compareNear(inner.second.value, logWarp(range.secondValue), 1e-9, "the handle snaps to the value")
            compare(range.firstValue, 0)
        }

        function test_wideRangeSliderStart() {
            const slider = createTemporaryObject(wideRangeSlider, root)
            const inner = part(slider, "wideRangeSliderInner")
            compareNear(inner.from, -6.9078, 1e-4, "inner start")
            compareNear(inner.to, 9.2103, 1e-4, "inner end")
            compareNear(inner.stepSize, 0.03224, 1e-5, "inner step")
            compare(slider.value, 0)
            compareNear(slider.inverseTransformation(inner.stepSize), 0.0645, 1e-4, "one step at the centre")
            compareNear(slider.inverseTransformation(slider.transformation(200)), 200, 1e-9, "the pair is inverse")
        }

        // A drag to 200 and the release: the value stays and the scale is centred on it.
        // (The inner slider steps, so the drag ends on the step nearest 200.)
        function test_wideRangeSliderRecentres() {
            const slider = createTemporaryObject(wideRangeSlider, root)
            const inner = part(slider, "wideRangeSliderInner")
            const handle = part(slider, "wideRangeSliderHandle")
            const bubble = part(slider, "wideRangeSliderBubble")
            verify(!bubble.visible)
            const y = handle.y + handle.height / 2
            const x = handle.x + handle.width / 2
            const target = (slider.transformation(200) - inner.from) / (inner.to - inner.from)
            const targetX = inner.leftPadding + handle.width / 2 + target * (inner.availableWidth - handle.width)
            mousePress(inner, x, y)
            mouseMove(inner, (x + targetX) / 2, y)
            mouseMove(inner, targetX, y)
            verify(bubble.visible)
            compareColor(handle.color, AppStyle.colorAccent, "handle while pressed")
            // Near 200 one inner step is worth about 6.5.
            compareNear(slider.value, 200, 7, "dragged to 200")
            compare(part(slider, "wideRangeSliderBubbleText").text, slider.value.toFixed(2))
            const dragged = slider.value
            mouseRelease(inner, targetX, y)
            const released = slider.value
            const atRelease = inner.value
            compare(released, dragged, "the value stays")
            verify(!bubble.visible)
            compareColor(handle.color, AppStyle.colorForeground, "handle at rest")
            compare(inner.dragStartValue, atRelease)
            compareNear(inner.from, slider.transformation(-1000 - released) + atRelease, 1e-9, "new start")
            compareNear(inner.to, slider.transformation(10000 - released) + atRelease, 1e-9, "new end")
            compareNear(inner.stepSize, (inner.to - inner.from) / 500, 1e-12, "500 steps")
            // One step near the new centre is small again.
            inner.value = atRelease + inner.stepSize
            compareNear(slider.value - released, 2 * inner.stepSize, 1e-3, "fine around the value")
        }
    }
}
