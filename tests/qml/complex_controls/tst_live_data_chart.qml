import QtQuick
import QtCharts
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.DeviceInteraction
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// The live data chart on a clock of the test's own: series and companions, appending and the
// window, the intensity scale, envelopes, category labels and name labels. Then the journey:
// the real hub polls a simulated monitor and the chart, fed as the live plot screen feeds it,
// shows the monitor's samples.
Item {
    id: root

    width: 800
    height: 500

    // 2026-01-01 00:00:00 UTC.
    readonly property real start: 1767225600000

    Component {
        id: chartComponent
        LiveDataChart {
            width: 700
            height: 400
            currentTimeMs: function() { return root.start }
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    Component {
        id: realTimeChart
        LiveDataChart { width: 700; height: 400 }
    }
    Component { id: liveMonitor; LivePlotMonitor {} }
    Component { id: hubComponent; DeviceInteractionHandler {} }

    KivoTestCase {
        name: "LiveDataChart"

        function cleanup() {
            resetLookAndLanguage()
        }

        function createChart() {
            const chart = createTemporaryObject(chartComponent, root)
            chart.resetTimeRange()
            return chart
        }

        function xsOf(series) {
            const xs = []
            for (let i = 0; i < series.count; ++i)
                xs.push(series.at(i).x - root.start)
            return xs
        }

        function test_creationAndAxes() {
            const chart = createChart()
            verify(chart.antialiasing)
            verify(!chart.legend.visible)
            compare(chart.timeMax.getTime(), root.start)
            compare(chart.timeMin.getTime(), root.start - 60000)
            compare(chart.axisList.length, 4)
            compare(chart.axisList[0].objectName, "plotAxisY")
            compare(chart.axisList[3].min, -40)
            compare(chart.axisList[3].max, 150)
            compare(chart.axisList[0].labelsAngle, -90)
            compare(chart.axisList[1].categoriesLabels, ["<H1>Off</H1>", "<H3>On</H3>"])
            compare(chart.axisList[2].categoriesLabels, ["<H1>A</H1>", "<H3>B</H3>", "<H3>C</H3>", "<H3>D</H3>"])
            compareNear(chart.pointsPerSecond, 1000 * chart.plotArea.width / 60000, 1e-9, "points per second")
            verify(chart.plotArea.width > 0)
        }

        // A series with minimum, average and maximum gets its named companions and envelope.
        function test_addLineSeriesWithCompanions() {
            const chart = createChart()
            chart.addLineSeries("intensity", 0, "#ff0000", Qt.DotLine, true, "UV")
            chart.addLineSeries("state", 1, "#00ff00", Qt.SolidLine, false)
            compare(chart.count, 5)
            const series = chart.series("intensity")
            compare(series.width, 2.5)
            compare(series.style, Qt.DotLine)
            compare(chart.axisX(series).objectName, "plotAxisTime")
            compare(chart.axisY(series), chart.axisList[0])
            for (const suffix of ["_min", "_max"]) {
                const companion = chart.series("intensity" + suffix)
                verify(!companion.visible)
                compare(companion.width, 1)
                compareColor(companion.color, "#ff0000", suffix)
                compare(chart.axisY(companion), chart.axisList[0])
            }
            const envelope = chart.series("intensity_env")
            verify(!envelope.visible)
            compare(envelope.borderWidth, 2)
            compare(envelope.lowerSeries, chart.series("intensity_min"))
            compare(envelope.upperSeries, chart.series("intensity_max"))
            compareNear(Qt.color(envelope.color).a, 0.3, 0.01, "envelope alpha")
            compareColor(envelope.borderColor, "#ff0000", "envelope border")
            compare(chart.axisY(chart.series("state")), chart.axisList[1])
            verify(chart.series("state").width !== 2.5)
            verify(findChild(chart, "nameLabel_UV") !== null)
        }

        function test_addValuesFeedsSeriesAndCompanions() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000")
            chart.addLineSeries("b", 3, "#0000ff", Qt.SolidLine, false)
            chart.addValues(new Date(root.start - 1000), [10, 20], [5, 6], [15, 16])
            chart.addValues(new Date(root.start - 500), [11, 21], [4, 7], [17, 18])
            compare(xsOf(chart.series("a")), [-1000, -500])
            compare(chart.series("a").at(1).y, 11)
            compare(chart.series("a_min").at(1).y, 4)
            compare(chart.series("a_max").at(1).y, 17)
            compare(chart.series("b").at(1).y, 21)
            compare(chart.lastValue("a"), 11)
            compare(chart.lastValue("b"), 21)
            compare(chart.lastTimePoint().getTime(), root.start - 500)

            chart.clearLineSeries("a")
            compare(chart.series("a").count, 0)
            compare(chart.series("a_min").count, 0)
            compare(chart.series("a_max").count, 0)
            compare(chart.series("b").count, 2)
            chart.clearLineSeries("nothing")
            compare(chart.lastValue("a"), 0)
            chart.clearAllSeries()
            compare(chart.series("b").count, 0)
        }

        // Too few values: the series without one gets no point at all.
        function test_addValuesWithFewerValuesThanSeries() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000")
            chart.addLineSeries("b", 0, "#00ff00")
            chart.addValues(new Date(root.start - 100), [7], [6], [8])
            compare(chart.series("a").count, 1)
            compare(chart.series("b").count, 0)
            compare(chart.series("b_min").count, 0)
            compare(chart.series("b_max").count, 0)
            // A value without its extremes still plots the line.
            chart.addValues(new Date(root.start - 50), [7, 9])
            compare(chart.series("b").count, 1)
            compare(chart.series("b").at(0).y, 9)
            compare(chart.series("b_min").count, 0)
        }

        function test_removeOldPoints_data() {
            return [
                { tag: "first point at timeMin stays", points: [0, 5], kept: [0, 5] },
                { tag: "1 ms before goes with the rest up to the first inside", points: [-30, -1, 5], kept: [5] },
                { tag: "all before the window stay", points: [-30, -1], kept: [-30, -1] },
                // Inside the window: dropping it would lose a sample that is to be shown.
                { tag: "a point on timeMin after an older one stays", points: [-1, 0, 5], kept: [0, 5] },
            ]
        }

        function test_removeOldPoints(data) {
            const chart = createChart()
            chart.setTimeRange(new Date(root.start - 60000), new Date(root.start + 60000))
            chart.addLineSeries("a", 0, "#ff0000", Qt.SolidLine, false)
            for (const t of data.points)
                chart.series("a").append(root.start + t, 1)
            chart.setTimeRange(new Date(root.start), new Date(root.start + 60000))
            chart.removeOldPointsFrom(chart.series("a"))
            compare(xsOf(chart.series("a")), data.kept)
        }

        // The window moves; the next append drops what fell out of it.
        function test_appendDropsPointsBeforeTheWindow() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000")
            chart.addValues(new Date(root.start - 30000), [1], [0], [2])
            chart.addValues(new Date(root.start - 1), [1], [0], [2])
            chart.setTimeRange(new Date(root.start), new Date(root.start + 60000))
            chart.addValues(new Date(root.start + 10), [1], [0], [2])
            compare(xsOf(chart.series("a")), [10])
            compare(xsOf(chart.series("a_min")), [10])
            compare(xsOf(chart.series("a_max")), [10])
        }

        // A red pixel near a position of the chart.
        function redNear(shot, x, y) {
            for (let dx = -2; dx <= 2; ++dx) {
                for (let dy = -2; dy <= 2; ++dy) {
                    if (shot.red(x + dx, y + dy) > 200 && shot.green(x + dx, y + dy) < 90)
                        return true
                }
            }
            return false
        }

        // Points appended while the window stands still are drawn once the event loop runs;
        // the line does not wait for the next move of the window.
        function test_appendedPointsAreDrawnWithoutAWindowMove() {
            const chart = createChart()
            chart.addLineSeries("a", 3, "#ff0000", Qt.SolidLine, false)
            // Whether the line passes (time before the window's end, temperature); the plot
            // area settles once the axis shows its labels.
            const drawnAt = function(before, value) {
                const area = chart.plotArea
                return redNear(grabImage(chart), Math.round(area.x + area.width * (60000 - before) / 60000),
                               Math.round(area.y + area.height * (150 - value) / 190))
            }
            chart.addValues(new Date(root.start - 50000), [0])
            chart.addValues(new Date(root.start - 30000), [0])
            tryVerify(function() { return drawnAt(40000, 0) }, 3000, "the first segment is not drawn")
            chart.addValues(new Date(root.start - 10000), [100])
            compare(chart.series("a").count, 3)
            tryVerify(function() { return drawnAt(20000, 50) }, 3000, "the appended segment is not drawn")
        }

        // The line on screen follows what the user does: a horizontal red line at 50 degrees
        // from 50 s to 10 s before the window's end, checked at two places along it.
        function test_drawnLineFollowsTheChart_data() {
            return [
                { tag: "shown", act: function(chart) {}, drawnBefore: [40000, 20000], notBefore: [5000] },
                { tag: "hidden", act: function(chart) { chart.toggleLineSeries("a", false) }, drawnBefore: [], notBefore: [40000, 20000] },
                { tag: "hidden and shown again", act: function(chart) { chart.toggleLineSeries("a", false); chart.toggleLineSeries("a", true) },
                  drawnBefore: [40000, 20000], notBefore: [] },
                // The window's end 20 s later: the line now ends 30 s before it.
                { tag: "window moved", act: function(chart) { chart.setTimeRange(new Date(root.start - 40000), new Date(root.start + 20000)) },
                  drawnBefore: [50000, 40000], notBefore: [20000] },
                { tag: "cleared", act: function(chart) { chart.clearLineSeries("a") }, drawnBefore: [], notBefore: [40000, 20000] }
            ]
        }

        function test_drawnLineFollowsTheChart(data) {
            const chart = createChart()
            chart.addLineSeries("a", 3, "#ff0000", Qt.SolidLine, false)
            for (const t of [-50000, -30000, -10000])
                chart.addValues(new Date(root.start + t), [50])
            const drawnAt = function(before) {
                const area = chart.plotArea
                return redNear(grabImage(chart), Math.round(area.x + area.width * (60000 - before) / 60000),
                               Math.round(area.y + area.height * (150 - 50) / 190))
            }
            tryVerify(function() { return drawnAt(30000) }, 3000, "the line is not drawn")
            data.act(chart)
            tryVerify(function() {
                return data.drawnBefore.every(drawnAt) && !data.notBefore.some(drawnAt)
            }, 3000, "the line is not drawn where its points are")
        }

        // A dashed line leaves gaps along its length; a solid one does not.
        function test_dashedLineHasGaps() {
            const chart = createChart()
            chart.addLineSeries("a", 3, "#ff0000", Qt.DashLine)
            for (const t of [-55000, -5000])
                chart.addValues(new Date(root.start + t), [50])
            waitForFrame(chart)
            const gapsAlong = function() {
                const area = chart.plotArea
                const shot = grabImage(chart)
                const y = Math.round(area.y + area.height * (150 - 50) / 190)
                let drawn = 0
                let gaps = 0
                for (let x = Math.round(area.x + area.width * 0.2); x < area.x + area.width * 0.8; ++x) {
                    let red = false
                    for (let dy = -2; dy <= 2; ++dy)
                        red = red || (shot.red(x, y + dy) > 200 && shot.green(x, y + dy) < 90)
                    if (red)
                        ++drawn
                    else
                        ++gaps
                }
                return { drawn: drawn, gaps: gaps }
            }
            tryVerify(function() { const g = gapsAlong(); return g.drawn > 0 && g.gaps > 0 }, 3000, "the dashed line has no gaps")
            chart.series("a").style = Qt.SolidLine
            tryVerify(function() { return gapsAlong().gaps === 0 }, 3000, "the solid line has gaps")
        }

        function test_lastTimePointOfEmptySeries() {
            const chart = createChart()
            compare(chart.lastTimePoint().getTime(), chart.timeMin.getTime())
            chart.addLineSeries("a", 0, "#ff0000")
            compare(chart.lastTimePoint().getTime(), root.start - 60000)
            chart.addValues(new Date(root.start - 70000), [3], [2], [4])
            compare(chart.lastTimePoint().getTime(), root.start - 60000)
        }

        function test_updateAxisScale_data() {
            return [
                { tag: "no series", series: false, values: [], expected: 50 * 1.02 },
                { tag: "all below 50", series: true, values: [10, 49], maxima: [20, 40], expected: 50 * 1.02 },
                { tag: "a value above", series: true, values: [100, 20], maxima: [0, 0], expected: 100 * 1.02 },
                { tag: "the maximum companion counts", series: true, values: [60, 20], maxima: [150, 10], expected: 150 * 1.02 },
                { tag: "other axes do not count", series: true, axis: 3, values: [120], maxima: [130], expected: 50 * 1.02 },
            ]
        }

        function test_updateAxisScale(data) {
            const chart = createChart()
            if (data.series) {
                chart.addLineSeries("a", data.axis || 0, "#ff0000")
                for (let i = 0; i < data.values.length; ++i)
                    chart.addValues(new Date(root.start - 1000 + i), [data.values[i]], [0], [data.maxima[i]])
            }
            chart.updateAxisScale()
            tryCompare(chart.axisList[0], "max", data.expected, 3000)
            compare(chart.axisList[0].min, 0)
        }

        // Points that left the window no longer widen the axis.
        function test_updateAxisScaleFollowsTheWindow() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000")
            chart.addValues(new Date(root.start - 50000), [200], [0], [300])
            chart.addValues(new Date(root.start - 40000), [80], [0], [90])
            chart.updateAxisScale()
            tryCompare(chart.axisList[0], "max", 300 * 1.02, 3000)
            chart.setTimeRange(new Date(root.start - 45000), new Date(root.start + 15000))
            chart.addValues(new Date(root.start), [70], [0], [75])
            chart.updateAxisScale()
            tryCompare(chart.axisList[0], "max", 90 * 1.02, 3000)
        }

        // A change of the scale smaller than a pixel is not seen: the axis keeps its maximum (so
        // no series is redrawn); a larger one still moves it.
        function test_updateAxisScaleIgnoresChangesBelowAPixel() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000")
            chart.addValues(new Date(root.start - 3000), [100], [0], [0])
            chart.updateAxisScale()
            const axis = chart.axisList[0]
            tryCompare(axis, "max", 100 * 1.02, 3000)
            const moves = createTemporaryObject(signalSpy, root, { target: axis, signalName: "maxChanged" })
            const valuePerPixel = axis.max / chart.plotArea.height
            chart.addValues(new Date(root.start - 2000), [100 + valuePerPixel / 4], [0], [0])
            chart.updateAxisScale()
            // An animation would have begun and ended in this time (it takes 500 ms).
            wait(600)
            compare(moves.count, 0)
            compare(axis.max, 100 * 1.02)
            chart.addValues(new Date(root.start - 1000), [100 + 10 * valuePerPixel], [0], [0])
            chart.updateAxisScale()
            tryCompare(axis, "max", (100 + 10 * valuePerPixel) * 1.02, 3000)
        }

        // Whether the envelope's fill (red over the plot area) covers a point (time, temperature).
        function envelopeAt(chart, time, value) {
            const area = chart.plotArea
            const shot = grabImage(chart)
            const x = Math.round(area.x + area.width * (root.start + time - chart.timeMin.getTime()) / 60000)
            const y = Math.round(area.y + area.height * (150 - value) / 190)
            return shot.red(x, y) - shot.green(x, y) > 40 && shot.red(x, y) - shot.blue(x, y) > 40
        }

        // Minimums and maximums that arrive while the envelope is hidden, and moves of the window
        // meanwhile, are drawn once it is shown; hidden again, it is gone.
        function test_envelopeShowsWhatCameWhileHidden() {
            const chart = createChart()
            chart.addLineSeries("a", 3, "#ff0000")
            for (const t of [-50000, -30000, -10000])
                chart.addValues(new Date(root.start + t), [0], [20], [120])
            waitForFrame(chart)
            verify(!envelopeAt(chart, -20000, 90), "a hidden envelope is not drawn")
            chart.setTimeRange(new Date(root.start - 30000), new Date(root.start + 30000))
            chart.togglePlotEnvelope(true)
            tryVerify(function() { return envelopeAt(chart, -20000, 90) }, 3000, "the envelope is not drawn")
            verify(!envelopeAt(chart, 15000, 90), "the envelope is drawn where no points are")
            chart.togglePlotEnvelope(false)
            tryVerify(function() { return !envelopeAt(chart, -20000, 90) }, 3000, "the hidden envelope stays")
            chart.addValues(new Date(root.start + 10000), [0], [20], [120])
            chart.togglePlotEnvelope(true)
            tryVerify(function() { return envelopeAt(chart, 5000, 90) }, 3000, "the new points are not drawn")
        }

        function test_hiddenSeries() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000", Qt.SolidLine, true, "A")
            chart.addLineSeries("b", 0, "#00ff00")
            chart.addValues(new Date(root.start - 1000), [300, 20], [0, 0], [310, 30])
            chart.toggleLineSeries("a", false)
            chart.resetTimeRange()
            tryCompare(chart.axisList[0], "max", 50 * 1.02, 3000)
            verify(!chart.isLineShown("a"))
            verify(chart.isLineShown("b"))
            verify(!findChild(chart, "nameLabel_A").visible)
            chart.togglePlotEnvelope(true)
            verify(!chart.series("a_env").visible, "a hidden series keeps its envelope hidden")
            verify(chart.series("b_env").visible)
            chart.toggleLineSeries("a", true)
            verify(chart.isLineShown("a"))
            verify(chart.series("a_env").visible)
            verify(findChild(chart, "nameLabel_A").visible)
            chart.toggleLineSeries("unknown", false)
            chart.resetTimeRange()
            tryCompare(chart.axisList[0], "max", 310 * 1.02, 3000)
        }

        function test_envelopesDashTheLines() {
            const chart = createChart()
            chart.addLineSeries("a", 0, "#ff0000", Qt.DotLine)
            chart.addLineSeries("b", 0, "#00ff00", Qt.SolidLine)
            chart.addLineSeries("c", 0, "#0000ff", Qt.DotLine, false)
            chart.togglePlotEnvelope(true)
            verify(chart.showPlotEnvelope)
            compare(chart.series("a").style, Qt.DashLine)
            compare(chart.series("b").style, Qt.DashLine)
            compare(chart.series("c").style, Qt.DotLine)
            verify(chart.series("a_env").visible && chart.series("b_env").visible)
            // A series added while envelopes show starts dashed with its envelope shown.
            chart.addLineSeries("d", 0, "#ffff00", Qt.SolidLine)
            compare(chart.series("d").style, Qt.DashLine)
            verify(chart.series("d_env").visible)
            chart.togglePlotEnvelope(false)
            compare(chart.series("a").style, Qt.DotLine)
            compare(chart.series("b").style, Qt.SolidLine)
            compare(chart.series("d").style, Qt.SolidLine)
            verify(!chart.series("a_env").visible && !chart.series("d_env").visible)
        }

        // The later series on the state axis decides which state is drawn large.
        function test_stateAndRangeLabels() {
            const chart = createChart()
            chart.addLineSeries("state1", 1, "#ff0000", Qt.SolidLine, false)
            chart.addLineSeries("state2", 1, "#00ff00", Qt.SolidLine, false)
            chart.addLineSeries("range", 2, "#0000ff", Qt.SolidLine, false)
            chart.addValues(new Date(root.start - 10), [0, 1, 2])
            compare(chart.axisList[1].value, 1)
            compare(chart.axisList[1].categoriesLabels, ["<H3>Off</H3>", "<H1>On</H1>"])
            compare(chart.axisList[2].categoriesLabels, ["<H3>A</H3>", "<H3>B</H3>", "<H1>C</H1>", "<H3>D</H3>"])
            chart.addValues(new Date(root.start - 5), [1, 0, 3])
            compare(chart.axisList[1].categoriesLabels, ["<H1>Off</H1>", "<H3>On</H3>"])
            compare(chart.axisList[2].categoriesLabels, ["<H3>A</H3>", "<H3>B</H3>", "<H3>C</H3>", "<H1>D</H1>"])
        }

        // The right margin makes room for the widest name label and never shrinks.
        function test_nameLabelsAndRightMargin() {
            const chart = createChart()
            compare(chart.margins.right, 0)
            chart.addLineSeries("a", 0, "#ff0000", Qt.SolidLine, true, "UV")
            const label = findChild(chart, "nameLabel_UV")
            const box = findChild(label, "nameLabelBox")
            // The widest label's width, in whole pixels.
            tryVerify(function() { return box.width > 0 && Math.abs(chart.maxNameWidth - box.width) < 1 })
            compare(chart.margins.right, Math.max(0, chart.maxNameWidth - 30))
            chart.addLineSeries("b", 0, "#00ff00", Qt.SolidLine, true, "A much longer flame name")
            const wide = findChild(findChild(chart, "nameLabel_A much longer flame name"), "nameLabelBox")
            tryVerify(function() { return Math.abs(chart.maxNameWidth - wide.width) < 1 })
            verify(wide.width > box.width + 30)
            const grown = chart.margins.right
            compare(grown, chart.maxNameWidth - 30)
            verify(grown > 0)
            chart.toggleLineSeries("b", false)
            compare(chart.margins.right, grown)
            // The label rides on the latest value, at the plot's right edge.
            chart.addValues(new Date(root.start - 10), [25.5, 10], [0, 0], [30, 20])
            chart.updateAxisScale()
            tryCompare(chart.axisList[0], "max", 50 * 1.02, 3000)
            tryCompare(label, "value", 25.5, 3000)
            compareNear(label.x, chart.plotArea.x + chart.plotArea.width, 1e-6, "label x")
            compareNear(label.y, chart.plotArea.y + chart.plotArea.height * (1 - 25.5 / (50 * 1.02)), 1e-6, "label y")
        }

        function test_constants() {
            const chart = createChart()
            chart.addConstant("limit", 30)
            const limit = chart.series("limit")
            compare(limit.count, 2)
            compare(limit.at(0).x, 1)
            compare(limit.at(1).x, 51)
            compare(limit.at(1).y, 30)
            chart.setConstant("limit", 45)
            compare(limit.count, 2)
            compare(limit.at(0).y, 45)
            compare(limit.at(1).y, 45)
        }

        // Mean, minimum and maximum of the samples first..last (inclusive).
        function statisticsOf(samples, first, last) {
            let sum = 0
            let low = Infinity
            let high = -Infinity
            for (let i = first; i <= last; ++i) {
                sum += samples[i].value
                low = Math.min(low, samples[i].value)
                high = Math.max(high, samples[i].value)
            }
            return { mean: sum / (last - first + 1), min: low, max: high }
        }

        function sameStatistics(stats, value, minimum, maximum) {
            return Math.abs(stats.mean - value) <= 1e-9 * Math.abs(value) && stats.min === minimum && stats.max === maximum
        }

        // The live plot screen's way: one series per selected variable with an axis, coloured by
        // the variable's bit, envelopes on axis 0; every 500 ms the data from the last point on.
        // Each point must be the mean, minimum and maximum of the monitor's samples between the
        // previous point (or the request's start) and its own time; a request's last point may
        // run on past its time (the hub's buckets keep their size at the window's end).
        function test_journeyHubPollsTheMonitorIntoTheChart() {
            const monitor = createTemporaryObject(liveMonitor, root)
            const hub = createTemporaryObject(hubComponent, root)
            verify(monitor.connectHub(hub), "the hub did not take a session to the monitor")
            verify(monitor.selectPlotVariables(hub, [1, 4]))
            const tasks = createTemporaryObject(signalSpy, root, { target: hub, signalName: "nextTask" })
            hub.plotVariablesSelected()
            tryVerify(function() { return tasks.count > 0 }, 10000, "the plot screen was not announced")

            const chart = createTemporaryObject(realTimeChart, root)
            const variables = monitor.selectedPlotVariables(hub)
            compare(variables.length, 2)
            for (const variable of variables) {
                if (variable.axis >= 0)
                    chart.addLineSeries(variable.displayName, variable.axis,
                                        AppStyle.chartColors[Math.round(Math.log2(variable.internalId))],
                                        Qt.SolidLine, variable.axis === 0)
            }
            chart.togglePlotEnvelope(false)
            const intensityName = variables[0].displayName
            compareColor(chart.series(intensityName).color, AppStyle.chartColors[0], "intensity colour")
            compareColor(chart.series(variables[1].displayName).color, AppStyle.chartColors[2], "state colour")
            verify(chart.series(intensityName + "_env") !== null, "the intensity has an envelope")
            verify(chart.series(variables[1].displayName + "_env") === null, "the state has none")

            // The test itself paces the requests: each one is issued only after the replies
            // of the one before have been delivered (they are posted, and the wait between two
            // requests delivers them), so every reply belongs to the newest request. A timer
            // could fire again before a loaded event loop delivered them, and the test would
            // file two requests' points under one.
            const requests = []
            let replyOutsideRequest = false
            const keepReply = function(time, values, minimums, maximums) {
                if (requests.length === 0 || requests[requests.length - 1].closed)
                    replyOutsideRequest = true
                else
                    requests[requests.length - 1].points.push({ time: time.getTime(), value: values[0], min: minimums[0], max: maximums[0] })
                chart.addValues(time, values, minimums, maximums)
            }
            hub.replyPlotData.connect(keepReply)
            chart.clearAllSeries()
            chart.resetTimeRange()
            verify(hub.startRecording())
            const pointCount = function() {
                let n = 0
                for (const request of requests)
                    n += request.points.length
                return n
            }
            const deadline = Date.now() + 20000
            while (requests.length < 6 || pointCount() < 20) {
                verify(Date.now() < deadline, "too few plot points arrived")
                wait(500)
                if (requests.length > 0)
                    requests[requests.length - 1].closed = true
                const from = chart.lastTimePoint()
                chart.resetTimeRange()
                requests.push({ from: from.getTime(), points: [], closed: false })
                hub.requestPlotData(from, chart.timeMax, chart.pointsPerSecond / 3)
                wait(0)
            }
            requests[requests.length - 1].closed = true
            wait(0)
            verify(!replyOutsideRequest, "a reply came after its request was closed")
            hub.replyPlotData.disconnect(keepReply)
            hub.stopRecording()

            // The chart holds exactly the points the hub replied, companions included.
            const series = chart.series(intensityName)
            const all = []
            for (const request of requests)
                for (const point of request.points)
                    all.push(point)
            compare(series.count, all.length)
            for (let i = 0; i < all.length; ++i) {
                compare(series.at(i).x, all[i].time)
                compare(series.at(i).y, all[i].value)
                compare(chart.series(intensityName + "_min").at(i).y, all[i].min)
                compare(chart.series(intensityName + "_max").at(i).y, all[i].max)
            }

            const samples = monitor.samples(hub)
            verify(samples.length > 0, "the monitor served no sample the hub plotted")
            // The first sample at or after a time.
            const indexOf = function(time) {
                let low = 0
                let high = samples.length
                while (low < high) {
                    const middle = (low + high) >> 1
                    if (samples[middle].time < time)
                        low = middle + 1
                    else
                        high = middle
                }
                return low
            }
            let checked = 0
            for (const request of requests) {
                let start = indexOf(request.from)
                let bucket = -1
                for (let j = 0; j < request.points.length; ++j) {
                    const point = request.points[j]
                    const end = indexOf(point.time)
                    verify(end <= samples.length, "a point after the monitor's last sample")
                    if (j < request.points.length - 1) {
                        const stats = statisticsOf(samples, start, end - 1)
                        verify(sameStatistics(stats, point.value, point.min, point.max),
                               "point at " + point.time + ": " + JSON.stringify(point) + ", samples give " + JSON.stringify(stats))
                        bucket = end - start
                    } else {
                        // The last point of a request: its bucket ends at its time or runs on.
                        let matched = false
                        const longest = bucket > 0 ? bucket : samples.length
                        for (let last = end - 1; !matched && last < samples.length && last - start < longest; ++last)
                            matched = sameStatistics(statisticsOf(samples, start, last), point.value, point.min, point.max)
                        verify(matched, "last point at " + point.time + ": " + JSON.stringify(point))
                    }
                    start = end
                    ++checked
                }
            }
            verify(checked >= 20)
            verify(monitor.disconnectHub(hub))
        }
    }
}
