import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import Handler.Connection 1.0
import Handler.DeviceInteraction 1.0
import "qrc:/complex_controls"
import "../support"

// The intensity bar (scale, cover, threshold mark, the dots of the last samples) and the LED
// column; the bar also bound to the real hub's live intensity and threshold of a simulated
// monitor.
Item {
    id: root

    width: 600
    height: 600

    // stripWidth 400 with the standard margin of 3.
    Component { id: bar; IntensityIndicatorBar { width: 406; height: 30 } }
    Component { id: leds; IntensityIndicator { width: 40; height: 440 } }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: stateObjects; MonitorStateObjects {} }
    Component { id: connectionHandler; ConnectionHandler {} }
    Component { id: hubHandler; DeviceInteractionHandler {} }

    KivoTestCase {
        name: "Intensity"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // A bar whose timer is stopped: the test gives every tick itself.
        function stillBar(properties) {
            const made = createTemporaryObject(bar, root, properties)
            part(made, "intensitySampleTimer").running = false
            return made
        }

        function test_coverWidth_data() {
            return [
                { tag: "intensity 0", intensity: 0, threshold: 1000, cover: 400 },
                { tag: "at the threshold", intensity: 1000, threshold: 1000, cover: 300 },
                { tag: "half the scale", intensity: 2000, threshold: 1000, cover: 200 },
                { tag: "4 x threshold", intensity: 4000, threshold: 1000, cover: 0 },
                { tag: "beyond the scale", intensity: 9000, threshold: 1000, cover: 0 },
                { tag: "no threshold, positive intensity", intensity: 5, threshold: 0, cover: 0 },
                // 0/0 would be no number: no intensity covers the whole scale.
                { tag: "no threshold, intensity 0", intensity: 0, threshold: 0, cover: 400 },
            ]
        }

        function test_coverWidth(data) {
            const made = stillBar({ intensity: data.intensity, threshold: data.threshold })
            const cover = part(made, "intensityCover")
            compare(made.stripWidth, 400)
            verify(!isNaN(cover.width), "cover width is no number")
            compare(cover.width, data.cover)
            // The scale shows up to the cover's left edge; at the threshold that is the mark.
            const mark = part(made, "intensityThresholdMark")
            compare(mark.x, 3 + 100)
            if (data.tag === "at the threshold")
                compare(cover.mapToItem(made, 0, 0).x, mark.x)
        }

        function test_coverFollowsTheIntensityAnimated() {
            const made = stillBar({ intensity: 0, threshold: 1000 })
            const cover = part(made, "intensityCover")
            made.intensity = 2000
            tryCompare(cover, "width", 200, 2000)
            made.intensity = 0
            tryCompare(cover, "width", 400, 2000)
        }

        // The dots take the lowest and the highest of the samples so far, not of ten slots
        // that start at 0; once ten are held the oldest drop out.
        function test_minimumAndMaximumOfTheSamples_data() {
            return [
                { tag: "1 sample", samples: [2000], low: 2000, high: 2000 },
                { tag: "3 samples", samples: [2000, 1000, 3000], low: 1000, high: 3000 },
                { tag: "9 samples", samples: [1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000], low: 1200, high: 2000 },
                { tag: "12 samples, the first two gone",
                  samples: [400, 3600, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900], low: 1000, high: 1900 },
            ]
        }

        function test_minimumAndMaximumOfTheSamples(data) {
            const made = stillBar({ threshold: 1000 })
            const low = part(made, "intensityMinimumDot")
            const high = part(made, "intensityMaximumDot")
            compare(low.offset, 3)
            compare(high.offset, 3)
            for (let i = 0; i < data.samples.length; ++i) {
                made.intensity = data.samples[i]
                made.takeSample()
            }
            // 4000 is the scale's end, 400 px.
            tryVerify(function() { return Math.abs(low.offset - (3 + data.low / 10)) < 0.01 }, 2000, "minimum dot at " + low.offset)
            tryVerify(function() { return Math.abs(high.offset - (3 + data.high / 10)) < 0.01 }, 2000, "maximum dot at " + high.offset)
            // Centred on the offset, a margin from the bottom and the top edge.
            compare(low.x + low.width / 2, low.offset)
            compare(low.y + low.height / 2, made.height - 3)
            compare(high.y + high.height / 2, 3)
        }

        function test_dotOpacity_data() {
            return [
                { tag: "0.8 of the scale", sample: 3200, threshold: 1000, opacity: 1, offset: 323 },
                { tag: "0.9 of the scale", sample: 3600, threshold: 1000, opacity: 0.5, offset: 363 },
                { tag: "the scale's end", sample: 4000, threshold: 1000, opacity: 0, offset: 403 },
                { tag: "beyond, stops at the end", sample: 8000, threshold: 1000, opacity: 0, offset: 403 },
                { tag: "no threshold, positive", sample: 10, threshold: 0, opacity: 0, offset: 403 },
                { tag: "no threshold, nothing", sample: 0, threshold: 0, opacity: 1, offset: 3 },
            ]
        }

        function test_dotOpacity(data) {
            const made = stillBar({ intensity: data.sample, threshold: data.threshold })
            made.takeSample()
            for (const name of ["intensityMinimumDot", "intensityMaximumDot"]) {
                const dot = part(made, name)
                verify(!isNaN(dot.opacity) && !isNaN(dot.offset), name + " is no number")
                compareNear(dot.opacity, data.opacity, 1e-9, name + " opacity")
                tryVerify(function() { return Math.abs(dot.offset - data.offset) < 0.01 }, 2000, name + " at " + dot.offset)
            }
        }

        function test_disabledShowsFrameAndMarkOnly() {
            const made = stillBar({ intensity: 2000, threshold: 1000 })
            made.takeSample()
            verify(part(made, "intensityScale").visible)
            verify(part(made, "intensityMinimumDot").visible)
            made.enabled = false
            compare(made.opacity, 0.3)
            verify(part(made, "intensityFrame").visible)
            verify(part(made, "intensityThresholdMark").visible)
            verify(!part(made, "intensityScale").visible, "the scale shows while disabled")
            verify(!part(made, "intensityCover").visible, "the cover shows while disabled")
            verify(!part(made, "intensityMinimumDot").visible)
            verify(!part(made, "intensityMaximumDot").visible)
            made.enabled = true
            verify(part(made, "intensityScale").visible)
        }

        function test_colours() {
            for (const dark of [false, true]) {
                AppStyle.darkModeEnabled = dark
                const made = stillBar({ intensity: 2000, threshold: 1000 })
                compareColor(part(made, "intensityFrame").color, AppStyle.colorBackground, "frame")
                compareColor(part(made, "intensityFrame").border.color, AppStyle.colorForeground, "frame border")
                compareColor(part(made, "intensityCover").color, AppStyle.colorBackground, "cover")
                made.backgroundColor = AppStyle.colorPrimary
                compareColor(part(made, "intensityCover").color, AppStyle.colorPrimary, "cover")
                compareColor(part(made, "intensityFrame").color, AppStyle.colorPrimary, "frame")
                compareColor(part(made, "intensityThresholdMark").color, AppStyle.colorForeground, "mark")
            }
        }

        // The sampling timer runs by itself from creation, every 250 ms.
        function test_timerSamplesTheIntensity() {
            const made = createTemporaryObject(bar, root, { intensity: 2000, threshold: 1000 })
            const timer = part(made, "intensitySampleTimer")
            compare(timer.interval, 250)
            verify(timer.running && timer.repeat)
            tryVerify(function() { return Math.abs(part(made, "intensityMaximumDot").offset - 203) < 0.01 }, 3000)
        }

        // LED 0 is the top one; x = round((1 - share) x 22), LEDs from x down are lit.
        function test_ledTable_data() {
            return [
                { tag: "share 0.5", value: 50, lit: 11 },
                { tag: "share 1", value: 100, lit: 0 },
                { tag: "above the range", value: 150, lit: 0 },
                { tag: "share 0", value: 0, lit: 22 },
                { tag: "below the range", value: -10, lit: 22 },
                { tag: "share 0.25 (x 16.5 rounds up)", value: 25, lit: 17 },
                // An empty range has no share: nothing is lit.
                { tag: "minimum equal to maximum", value: 50, lit: 22, empty: true },
                { tag: "empty range at its value", value: 0, lit: 22, empty: true },
            ]
        }

        function test_ledTable(data) {
            const made = createTemporaryObject(leds, root, { minimumValue: 0, maximumValue: data.empty ? 0 : 100 })
            made.value = data.value
            tryCompare(made, "value", data.value, 2000)
            const bands = ["#38fb35", "#38fb35", "#38fb35", "#38fb35", "#38fb35", "#38fb35", "#38fb35", "#38fb35",
                           "#38fb35", "#38fb35", "#38fb35", "#38fb35", "#e2d412", "#e2d412", "#e2d412", "#e2d412",
                           "#cc1515", "#cc1515", "#cc1515", "#cc1515", "#cc1515", "#cc1515"]
            for (let i = 0; i < 22; ++i) {
                const expected = i >= data.lit ? bands[i] : AppStyle.colorBackgroundAlt
                compareColor(made.indexToColor(i), expected, "LED " + i)
                const led = part(made, "led" + i)
                tryVerify(function() { return Qt.colorEqual(led.color, expected) }, 2000, "LED " + i + " shows " + led.color)
            }
        }

        function test_ledLabels() {
            const made = createTemporaryObject(leds, root)
            compare(made.ledCount, 22)
            compare(made.valueToLabel(10), "Min")
            compare(made.valueToLabel(100), "Good")
            compare(made.valueToLabel(240), "Max")
            compare(made.valueToLabel(11), "")
            Translator.loadTranslation("de_DE")
            compare(made.valueToLabel(100), "Gut")
        }

        // The bar as the status screen binds it: the real hub's live intensity and the active
        // range's threshold, polled from the simulated monitor.
        function test_followsTheSimulatedMonitorThroughTheHub() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const objects = createTemporaryObject(stateObjects, root)
            verify(objects.attach(monitor))
            verify(objects.setActiveRange(1))
            verify(objects.setThreshold(1000))
            verify(objects.setIntensity(2000))
            const connection = createTemporaryObject(connectionHandler, root)
            verify(monitor.serve(connection))
            let connectTask = null
            let hubTask = null
            const keepTasks = function(task) {
                if (task.type === Task.CONNECT_TO_DEVICE)
                    connectTask = task
                if (task.type === Task.DEVICE_INTERACTION)
                    hubTask = task
            }
            connection.nextTask.connect(keepTasks)
            connection.usbSelected()
            tryVerify(function() { return connection.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
            connection.scanStop()
            tryVerify(function() { return !connection.isScanning }, 5000)
            connection.connectionSelected(0, false)
            tryVerify(function() { return connectTask !== null }, 5000, "no connection task")
            connection.startConnecting(connectTask)
            tryVerify(function() { return !connection.isConnecting }, 20000, "the connection never ended")
            verify(connection.isConnected, connection.loginMessage)
            connection.confirmConnected()
            tryVerify(function() { return hubTask !== null }, 5000, "no task for the hub")
            connection.nextTask.disconnect(keepTasks)

            const hub = createTemporaryObject(hubHandler, root)
            verify(monitor.prepareHub(hub))
            hub.init(hubTask)
            verify(hub.isInitialized)
            const shown = createTemporaryObject(bar, root, {
                intensity: Qt.binding(function() { return hub.currentIntensity }),
                threshold: Qt.binding(function() {
                    const value = Number(hub.safetySettings.intensityThresholds[hub.activeRange])
                    return isNaN(value) ? 0 : value
                })
            })
            const cover = part(shown, "intensityCover")
            hub.pollStatesStart()
            tryCompare(hub, "activeRange", 1, 10000)
            tryCompare(shown, "threshold", 1000, 10000)
            tryCompare(shown, "intensity", 2000, 10000)
            tryCompare(cover, "width", 200, 3000)
            tryVerify(function() { return Math.abs(part(shown, "intensityMaximumDot").offset - 203) < 0.01 }, 3000)

            // The flame weakens to the threshold; then the range's threshold is raised.
            verify(objects.setIntensity(1000))
            tryCompare(cover, "width", 300, 10000)
            verify(objects.setThreshold(2000))
            tryCompare(shown, "threshold", 2000, 10000)
            tryCompare(cover, "width", 350, 3000)

            hub.pollStatesStop()
            verify(hub.disconnect())
            tryVerify(function() { return !hub.isConnected }, 10000)
        }
    }
}
