import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/complex_controls"
import "../support"

// The drag handles, the two graphs of an auto-learn measurement (fed by the real automatic
// setup against a simulated monitor) and the demonstration chart.
Item {
    id: root

    width: 800
    height: 700

    Item {
        id: area
        x: 50
        y: 50
        width: 600
        height: 600
    }

    Component { id: handle1D; DragHandle {} }
    Component { id: handle2D; DragHandle2D {} }
    Component { id: spy; SignalSpy {} }
    Component { id: autoLearnRun; SimulatedAutoLearn {} }
    Component { id: measurementGraph; MeasurementDataGraph { width: 500; height: 500 } }
    Component { id: detailsGraph; FilterDetailsGraph { width: 400; filterModel: null } }
    Component { id: demoChart; DemoChart { width: 600; height: 400 } }

    // Rows as a filter list model gives them, for the cases the simulated burner cannot give.
    ListModel {
        id: namedRows
        ListElement { displayName: "Filter 1"; minFlameIR: 0; maxBacklightIR: 0; minFlameUV: 300; maxBacklightUV: 40 }
        ListElement { displayName: ""; minFlameUV: 700; minFlameIR: 0; maxBacklightIR: 0; maxBacklightUV: 90 }
        ListElement { displayName: "Filter 3"; minFlameUV: 0.5; minFlameIR: 0; maxBacklightIR: 0; maxBacklightUV: 0.2 }
    }

    // A flame measurement without background, and the IR channel's figures below 1.
    ListModel {
        id: flameOnlyRows

        property bool hasFlameData: true
        property bool hasBacklightData: false
        function rows() { return count }

        ListElement { displayName: "Filter 1"; hasFlameData: true; hasBacklightData: false; minFlameUV: 400; maxBacklightUV: 0; flameBacklightRatioUV: 0; qualityUV: 2; minFlameIR: 0.6; maxBacklightIR: 0; flameBacklightRatioIR: 0.3; qualityIR: 0 }
        ListElement { displayName: "Filter 2"; hasFlameData: true; hasBacklightData: false; minFlameUV: 100; maxBacklightUV: 0; flameBacklightRatioUV: 0; qualityUV: 1; minFlameIR: 0.2; maxBacklightIR: 0; flameBacklightRatioIR: 0.1; qualityIR: 1 }
    }

    KivoTestCase {
        name: "ChartHandles"

        // One evaluated run for the suite: the measurement takes a while.
        property var autoLearn: null

        function cleanup() {
            resetLookAndLanguage()
        }

        function cleanupTestCase() {
            if (autoLearn)
                autoLearn.destroy()
        }

        function evaluatedModel() {
            if (!autoLearn) {
                autoLearn = autoLearnRun.createObject(root)
                verify(autoLearn.start())
            }
            tryVerify(function() { return autoLearn.evaluated }, 60000, "the automatic setup never reached its result")
            const model = autoLearn.filterModel
            verify(model.rowCount() > 0)
            return model
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // Presses the handle at its centre and moves the mouse by the steps, in the area's
        // coordinates; the moves go to the area, as the pointer leaves the handle's old place.
        // The first movement only starts the drag, as it does for a user.
        function drag(handle, steps) {
            const start = handle.mapToItem(area, handle.width / 2, handle.height / 2)
            mousePress(area, start.x, start.y)
            mouseMove(area, start.x + steps[0][0], start.y + steps[0][1])
            for (const step of steps)
                mouseMove(area, start.x + step[0], start.y + step[1])
            mouseRelease(area, start.x + steps[steps.length - 1][0], start.y + steps[steps.length - 1][1])
        }

        function test_handleMovedByCodeEmitsNothing() {
            const handle = createTemporaryObject(handle1D, area, { x: 10, y: 20 })
            const moves = createTemporaryObject(spy, root, { target: handle, signalName: "positionChanged" })
            handle.x = 120.5
            handle.y = 40
            compare(moves.count, 0)
        }

        function test_dragEmitsWholeNumbers_data() {
            return [
                { tag: "horizontal", orientation: Qt.Horizontal, steps: [[10, 0], [25, 0], [40, 0]],
                  emitted: [[20, 30], [35, 30], [50, 30]] },
                { tag: "vertical", orientation: Qt.Vertical, steps: [[0, 10], [0, 33]],
                  emitted: [[10, 40], [10, 63]] },
            ]
        }

        // The handle starts at a fraction: every step reports it with the fraction dropped.
        function test_dragEmitsWholeNumbers(data) {
            const handle = createTemporaryObject(handle1D, area, { x: 10.7, y: 30.4, orientation: data.orientation })
            const moves = createTemporaryObject(spy, root, { target: handle, signalName: "positionChanged" })
            drag(handle, data.steps)
            compare(moves.count, data.emitted.length)
            for (let i = 0; i < data.emitted.length; ++i) {
                compare(moves.signalArguments[i][0], data.emitted[i][0], "x of step " + i)
                compare(moves.signalArguments[i][1], data.emitted[i][1], "y of step " + i)
            }
        }

        function test_handleIgnoresTheOtherAxis_data() {
            return [
                { tag: "vertical, moved sideways", orientation: Qt.Vertical, steps: [[30, 0], [60, 0]] },
                { tag: "horizontal, moved up and down", orientation: Qt.Horizontal, steps: [[0, 30], [0, -20]] },
            ]
        }

        function test_handleIgnoresTheOtherAxis(data) {
            const handle = createTemporaryObject(handle1D, area, { x: 100, y: 100, orientation: data.orientation })
            const moves = createTemporaryObject(spy, root, { target: handle, signalName: "positionChanged" })
            drag(handle, data.steps)
            compare(handle.x, 100)
            compare(handle.y, 100)
            compare(moves.count, 0)
        }

        function test_handleStaysWithinItsLimits() {
            const handle = createTemporaryObject(handle1D, area, { x: 100, y: 100, dragMinimum: 80, dragMaximum: 150 })
            const moves = createTemporaryObject(spy, root, { target: handle, signalName: "positionChanged" })
            drag(handle, [[-50, 0]])
            compare(handle.x, 80)
            drag(handle, [[200, 0]])
            compare(handle.x, 150)
            compare(moves.signalArguments[moves.count - 1][0], 150)
        }

        function test_handle2DMovesBothWaysWithinItsLimits() {
            const handle = createTemporaryObject(handle2D, area, {
                x: 100, y: 100, dragMinimumX: 50, dragMaximumX: 300, dragMinimumY: 90, dragMaximumY: 200 })
            drag(handle, [[40, 30]])
            compare(handle.x, 140)
            compare(handle.y, 130)
            drag(handle, [[-300, -300]])
            compare(handle.x, 50)
            compare(handle.y, 90)
        }

        function test_handleLook() {
            for (const make of [handle1D, handle2D]) {
                const handle = createTemporaryObject(make, area)
                compare(handle.width, AppStyle.standardButtonHeight)
                compare(handle.height, AppStyle.standardButtonHeight)
                compare(handle.radius, AppStyle.standardRadius)
                compareColor(handle.color, AppStyle.colorBackgroundAlt, "fill")
                compareColor(handle.border.color, AppStyle.colorForegroundAlt, "border at rest")
                mousePress(handle, 5, 5)
                compareColor(handle.border.color, AppStyle.colorAccent, "border while pressed")
                mouseRelease(handle, 5, 5)
                compare(part(handle, "dragHandleGrip").children.length - 1, make === handle1D ? 5 : 25)
            }
        }

        // The bar chart of the real automatic setup's filter list: the first filter at the top,
        // each bar the row's figure, on a value axis widened to nice numbers.
        function test_measurementGraphOfTheAutomaticSetup() {
            const model = evaluatedModel()
            const graph = createTemporaryObject(measurementGraph, root, { hasDataFlameUV: true, hasDataBacklightUV: true })
            graph.filterModel = model
            const rows = model.rowCount()
            const categories = graph.categoryAxis.categories
            compare(categories.length, rows)
            compare(categories[rows - 1], model.get(0).displayName, "the first filter is at the top")
            compare(categories[0], model.get(rows - 1).displayName)
            compare(graph.series.count, 2)
            const flame = graph.series.at(0)
            const background = graph.series.at(1)
            compare(flame.label, "Flame UV")
            compare(background.label, "Backlight UV")
            compareColor(flame.color, "#C100FA", "flame bars")
            compareColor(background.color, "#E6A8FA", "background bars")
            let largest = 1
            for (let row = 0; row < rows; ++row) {
                const entry = model.get(row)
                compareNear(flame.at(rows - 1 - row), entry.minFlameUV, 1e-3, "flame of row " + row)
                compareNear(background.at(rows - 1 - row), entry.maxBacklightUV, 1e-3, "background of row " + row)
                largest = Math.max(largest, entry.minFlameUV, entry.maxBacklightUV)
            }
            verify(largest > 1000, "the burner's flame is missing: " + largest)
            compare(graph.valueAxis.min, 0)
            verify(graph.valueAxis.max >= largest, "axis ends at " + graph.valueAxis.max + " below " + largest)
            // Nice numbers: the tick step is 1, 2 or 5 times a power of ten, the end a multiple of it.
            const step = graph.valueAxis.max / (graph.valueAxis.tickCount - 1)
            const mantissa = step / Math.pow(10, Math.floor(Math.log10(step)))
            verify([1, 2, 5, 10].some(function(m) { return Math.abs(mantissa - m) < 1e-6 }), "step " + step)
            verify(graph.valueAxis.max < largest + 2 * step, "axis widened too far: " + graph.valueAxis.max)

            // The flags act at the next rebuild only.
            graph.hasDataFlameUV = false
            compare(graph.series.count, 2)
            graph.update()
            compare(graph.series.count, 1)
            compare(graph.series.at(0).label, "Backlight UV")
        }

        function test_measurementGraphNamesAndEmptyFlags() {
            const graph = createTemporaryObject(measurementGraph, root, {
                hasDataFlameIR: true, hasDataBacklightIR: true, hasDataFlameUV: true, hasDataBacklightUV: true })
            graph.filterModel = namedRows
            compare(graph.categoryAxis.categories, ["Filter 3", "-", "Filter 1"])
            compare(graph.series.count, 4)
            const names = []
            for (let i = 0; i < 4; ++i)
                names.push(graph.series.at(i).label)
            compare(names, ["Flame IR", "Backlight IR", "Flame UV", "Backlight UV"])
            compareColor(graph.series.at(0).color, "#FF0135", "Flame IR")
            compareColor(graph.series.at(1).color, "#FFAAC2", "Backlight IR")
            verify(graph.valueAxis.max >= 700)

            graph.hasDataFlameIR = false
            graph.hasDataBacklightIR = false
            graph.hasDataFlameUV = false
            graph.hasDataBacklightUV = false
            graph.update()
            compare(graph.series.count, 0)
            compare(graph.categoryAxis.categories, ["Filter 3", "-", "Filter 1"])
            compare(graph.valueAxis.min, 0)
            compare(graph.valueAxis.max, 1)
        }

        // Both channels' bars of the real filter list: ratio and intensity against the largest
        // of all filters; ratios below 1 scale against 1.
        function test_filterDetailsOfTheAutomaticSetup() {
            const model = evaluatedModel()
            const graph = createTemporaryObject(detailsGraph, root, { filterModel: model, showUV: true })
            const rows = model.rowCount()
            const span = graph.width - 2 * AppStyle.standardMargin
            let maxRatio = 1
            let maxIntensity = 1
            for (let row = 0; row < rows; ++row) {
                maxRatio = Math.max(maxRatio, model.get(row).flameBacklightRatioUV)
                maxIntensity = Math.max(maxIntensity, model.get(row).minFlameUV)
            }
            compareNear(graph.maxRatio, maxRatio, 1e-3, "largest ratio")
            compareNear(graph.maxIntensity, maxIntensity, 1e-3, "largest intensity")
            verify(model.hasFlameData && model.hasBacklightData)
            for (let row = 0; row < rows; ++row) {
                const entry = model.get(row)
                const block = part(graph, "filterDetailsBlock" + row)
                const ratioBar = part(block, "ratioBar")
                const intensityBar = part(block, "intensityBar")
                verify(ratioBar.visible, "row " + row + " has both kinds of data")
                compareNear(ratioBar.width, 1 + span * entry.flameBacklightRatioUV / maxRatio, 1e-3, "ratio bar " + row)
                compareNear(intensityBar.width, 1 + span * entry.minFlameUV / maxIntensity, 1e-3, "intensity bar " + row)
                const quality = [AppStyle.colorGood, AppStyle.colorNeutral, AppStyle.colorBad][entry.qualityUV]
                compareColor(ratioBar.color, quality, "ratio bar colour " + row)
                compareColor(intensityBar.color, AppStyle.colorBackground, "intensity bar colour " + row)
                verify(part(block, "ratioText").text.endsWith(entry.flameBacklightRatioUV.toFixed(2)))
                verify(part(block, "intensityText").text.endsWith(entry.minFlameUV.toFixed(0)))
            }
            // The labels are padded to one length, so the numbers start in one column.
            const ratioText = part(part(graph, "filterDetailsBlock0"), "ratioText").text
            const intensityText = part(part(graph, "filterDetailsBlock0"), "intensityText").text
            compare(ratioText.lastIndexOf(" ") === intensityText.lastIndexOf(" "), true)
            verify(ratioText.startsWith("Flame light / background radiation:"))
            verify(intensityText.startsWith("Flame light intensity:"))

            // Every ratio edited below 1: the scale stays at 1, the bars short.
            const ratioRole = 259
            for (let row = 0; row < rows; ++row)
                verify(model.setData(model.index(row, 0), 0.5, ratioRole))
            compare(graph.maxRatio, 1)
            compareNear(part(part(graph, "filterDetailsBlock0"), "ratioBar").width, 1 + span * 0.5, 1e-3, "short ratio bar")

            graph.enabled = false
            compare(part(part(graph, "filterDetailsBlock0"), "ratioBar").opacity, 0.3)
        }

        // Flame data only: no ratio bar, the intensity bar in the quality colour; the IR
        // channel's figures below 1 scale against 1, so the bars stay short.
        function test_filterDetailsOfAFlameOnlyMeasurement() {
            const graph = createTemporaryObject(detailsGraph, root, { filterModel: flameOnlyRows, showUV: true })
            const span = graph.width - 2 * AppStyle.standardMargin
            compare(graph.maxIntensity, 400)
            const block = part(graph, "filterDetailsBlock1")
            verify(!part(block, "ratioBar").visible)
            compareNear(part(block, "intensityBar").width, 1 + span * 100 / 400, 1e-6, "intensity bar")
            compareColor(part(block, "intensityBar").color, AppStyle.colorNeutral, "flame only")
            compare(part(block, "intensityText").text, "Flame light intensity:" + " ".repeat(14) + "100")

            graph.showUV = false
            compare(graph.maxRatio, 1)
            compare(graph.maxIntensity, 1)
            compareNear(part(block, "intensityBar").width, 1 + span * 0.2, 1e-6, "IR intensity bar")
            compareColor(part(block, "intensityBar").color, AppStyle.colorNeutral, "IR quality")
            compareColor(part(part(graph, "filterDetailsBlock0"), "intensityBar").color, AppStyle.colorGood, "IR quality")
        }

        // The demonstration recording: its bands, its threshold line, the same on every run,
        // and a title that says it is a demonstration.
        function test_demoChart() {
            const chart = createTemporaryObject(demoChart, root)
            const intensity = chart.intensitySeries
            const threshold = chart.thresholdSeries
            compare(intensity.count, 302)
            let burning = 0
            let after = 0
            for (let i = 0; i < 302; ++i) {
                const point = intensity.at(i)
                compare(point.x, i * 200)
                if (point.x <= 20000) {
                    verify(point.y >= 81 && point.y <= 120, "burning point " + i + ": " + point.y)
                    burning += point.y
                } else {
                    verify(point.y >= 50 && point.y < 88, "point " + i + " after the flame went out: " + point.y)
                    after += point.y
                }
            }
            compareNear(burning / 101, 100, 5, "mean while burning")
            compareNear(after / 201, 68, 5, "mean afterwards")
            compare(threshold.count, 2)
            compare(threshold.at(0).x, 0)
            compare(threshold.at(0).y, 88)
            compare(threshold.at(1).x, 60200)
            compare(threshold.at(1).y, 88)
            compareColor(threshold.color, "#FF0000", "threshold")
            compare(intensity.name, "Intensity")
            compare(threshold.name, "Threshold")
            compare(chart.yAxis.min, 0)
            compare(chart.yAxis.max, 150)
            compare(chart.xAxis.min, 0)
            compare(chart.xAxis.max, 60200)
            verify(chart.legend.visible)
            compare(chart.title, "Demonstration: invented values, not from the device")

            const again = createTemporaryObject(demoChart, root)
            for (let i = 0; i < 302; ++i)
                compare(again.intensitySeries.at(i).y, intensity.at(i).y)
            Translator.loadTranslation("de_DE")
            compare(chart.title, "Vorführung: erfundene Werte, nicht vom Gerät")
        }
    }
}
