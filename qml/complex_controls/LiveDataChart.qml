import QtQuick
import QtCharts
import Kivo.Style
import Kivo.Helper
import "qrc:/simple_controls"

// The scrolling chart of live values: a 60 s time window, value axes for intensity (0), flame
// state (1), active range (2) and temperature (3), and line series that the holder creates at
// run time. An intensity series may carry "_min"/"_max" companions with the interval extremes,
// a shaded "_env" envelope between them and a name label at the right edge. The holder appends
// values and moves the window; points that fall out of the window are dropped at the next
// append, so the work stays bounded by the window. Points change at once but each series
// redraws once per frame (SeriesUpdateBatch), not once per point. The lines themselves are
// painted by a lean item of their own (LiveLinesItem), not by the chart.
CustomChart {
    id: plotChart

    property alias timeMin: plotAxisTime.min
    property alias timeMax: plotAxisTime.max
    readonly property real pointsPerSecond: {
        const span = timeMax.getTime() - timeMin.getTime()
        return span > 0 ? 1000 * plotArea.width / span : 0
    }
    readonly property var axisList: [plotAxisY, plotAxisYState, plotAxisYActiveRange, plotAxisTemperature]

    // The clock of resetTimeRange, replaceable so that tests and benchmarks run on simulated time.
    property var currentTimeMs: function() { return Date.now() }

    readonly property alias showPlotEnvelope: internal.showPlotEnvelope
    readonly property alias maxNameWidth: internal.maxNameWidth

    antialiasing: true
    legend.visible: false
    margins.right: Math.max(0, internal.maxNameWidth - internal.extraMargin)

    function addLineSeries(name, axisIndex, color, style, showMinAvgMax, indicatorName) {
        const lineStyle = style === undefined ? Qt.SolidLine : style
        const withMinAvgMax = showMinAvgMax === undefined ? true : showMinAvgMax
        const indicatorText = indicatorName === undefined ? "" : indicatorName
        const axis = axisList[axisIndex]

        const series = createSeries(ChartView.SeriesTypeLine, name, plotAxisTime, axis)
        series.color = color
        // The chart keeps the line's points, pen and axes; liveLines draws it and knows whether
        // it is shown. Shown, the chart would draw its own solid line beneath (the software
        // renderer ignores colour and opacity for it), so the series stays hidden; useOpenGL
        // spares the chart its outline.
        series.useOpenGL = true
        series.visible = false
        liveLines.addSeries(series)
        const info = {
            series: series,
            axisIndex: axisIndex,
            nameIndicator: null,
            nonEnvelopeStyle: lineStyle,
            envelope: null,
            envelopeMin: null,
            envelopeMax: null,
            envelopeShown: null,
            // Running maxima of the window (the series and its "_max" companion), so scaling
            // the axis does not walk every point.
            peaks: windowPeaks(),
            peaksMax: windowPeaks()
        }
        if (indicatorText !== "")
            info.nameIndicator = nameLabel.createObject(plotChart, { name: indicatorText })
        series.style = lineStyle

        if (withMinAvgMax) {
            series.width = 2.5
            series.style = internal.showPlotEnvelope ? Qt.DashLine : lineStyle
            // The companions are never drawn themselves (the envelope draws their points), so
            // they sit on the parking axis: while their envelope is hidden, a move of the window
            // does not reach them.
            const minSeries = createSeries(ChartView.SeriesTypeLine, name + "_min", parkingAxis, axis)
            const maxSeries = createSeries(ChartView.SeriesTypeLine, name + "_max", parkingAxis, axis)
            for (const companion of [minSeries, maxSeries]) {
                companion.width = 1
                companion.visible = false
                companion.color = color
            }
            const envelope = createSeries(ChartView.SeriesTypeArea, name + "_env", plotAxisTime, axis)
            envelope.useOpenGL = true
            envelope.borderWidth = 2
            envelope.lowerSeries = minSeries
            envelope.upperSeries = maxSeries
            const fill = Qt.color(color)
            envelope.color = Qt.rgba(fill.r, fill.g, fill.b, 0.3)
            envelope.borderColor = color
            info.envelope = envelope
            info.envelopeMin = minSeries
            info.envelopeMax = maxSeries
            placeEnvelope(info, internal.showPlotEnvelope)
        }
        internal.seriesInfo.push(info)
    }

    // Appends one point in time to every plain series, in the chart's series order. A series
    // without a value (a short array) gets nothing rather than an undefined point.
    function addValues(time, values, minimums, maximums) {
        const x = time instanceof Date ? time.getTime() : Number(time)
        const start = timeMin.getTime()
        const plain = plainSeries()
        for (let k = 0; k < plain.length; ++k) {
            const series = plain[k].series
            const info = plain[k].info
            const v = values ? values[k] : undefined
            if (isNumber(v)) {
                seriesBatch.append(series, x, v)
                seriesBatch.removeBefore(series, start)
                if (info) {
                    info.peaks.add(x, v)
                    info.peaks.dropBefore(series.at(0).x)
                    const low = minimums ? minimums[k] : undefined
                    if (info.envelopeMin && isNumber(low)) {
                        seriesBatch.append(info.envelopeMin, x, low)
                        seriesBatch.removeBefore(info.envelopeMin, start)
                    }
                    const high = maximums ? maximums[k] : undefined
                    if (info.envelopeMax && isNumber(high)) {
                        seriesBatch.append(info.envelopeMax, x, high)
                        seriesBatch.removeBefore(info.envelopeMax, start)
                        info.peaksMax.add(x, high)
                        info.peaksMax.dropBefore(info.envelopeMax.at(0).x)
                    }
                    if (info.nameIndicator)
                        info.nameIndicator.value = v
                    if (info.axisIndex === 2)
                        plotAxisYActiveRange.value = v
                    else if (info.axisIndex === 1)
                        plotAxisYState.value = v
                }
            }
        }
    }

    // The plain series (no companions) in the chart's order with their attributes, kept until
    // the series change, so an append neither walks the companions nor searches attributes.
    function plainSeries() {
        if (internal.plainSeriesCount !== count) {
            const plain = []
            for (let i = 0; i < count; ++i) {
                const series = plotChart.series(i)
                if (series && !isCompanionName(series.name))
                    plain.push({ series: series, info: infoOf(series) })
            }
            internal.plainSeries = plain
            internal.plainSeriesCount = count
        }
        return internal.plainSeries
    }

    // Drops the points before the window up to the first one inside it; a series wholly before
    // the window keeps its points. A point right on timeMin is inside and stays.
    function removeOldPointsFrom(series) {
        seriesBatch.removeBefore(series, timeMin.getTime())
    }

    function updateAxisScale() {
        let max = 50
        for (const info of internal.seriesInfo) {
            if (info.axisIndex !== 0 || !liveLines.isShown(info.series))
                continue
            max = Math.max(max, info.peaks.max(), info.peaksMax.max())
        }
        const wanted = max * 1.02
        // A change of less than a pixel is not seen: it neither redraws every series nor
        // restarts the animation, so the axis follows the data to within a pixel.
        const valuePerPixel = Math.max(wanted, plotAxisY.max) / Math.max(1, plotArea.height)
        const heading = axisMaxAnimation.running ? axisMaxBehavior.targetValue : plotAxisY.max
        if (Math.abs(wanted - heading) < valuePerPixel)
            return
        plotAxisY.max = wanted
    }

    // Whether the series is shown: the lines of addLineSeries are always hidden in the chart.
    function isLineShown(name) {
        const series = plotChart.series(name)
        if (!series)
            return false
        return infoOf(series) ? liveLines.isShown(series) : series.visible
    }

    function lastValue(name) {
        const series = plotChart.series(name)
        return series.count > 0 ? series.at(series.count - 1).y : 0
    }

    function lastTimePoint() {
        let latest = timeMin.getTime()
        for (let i = 0; i < count; ++i) {
            const series = plotChart.series(i)
            if (series.type === AbstractSeries.SeriesTypeArea || series.count === 0)
                continue
            latest = Math.max(latest, series.at(series.count - 1).x)
        }
        return new Date(latest)
    }

    function setConstant(name, value) {
        seriesBatch.flush()
        const series = plotChart.series(name)
        series.removePoints(0, Math.min(2, series.count))
        series.append(plotAxisX.min, value)
        series.append(plotAxisX.max, value)
    }

    function addConstant(name, value) {
        const series = createSeries(ChartView.SeriesTypeLine, name, plotAxisX, plotAxisY)
        series.append(plotAxisX.min, value)
        series.append(plotAxisX.max, value)
    }

    function clearAllSeries() {
        seriesBatch.flush()
        for (let i = 0; i < count; ++i) {
            const series = plotChart.series(i)
            if (series.type === AbstractSeries.SeriesTypeLine)
                series.clear()
        }
        for (const info of internal.seriesInfo) {
            info.peaks.clear()
            info.peaksMax.clear()
        }
    }

    function clearLineSeries(name) {
        const series = plotChart.series(name)
        if (!series)
            return
        seriesBatch.flush()
        series.clear()
        const info = infoOf(series)
        if (!info)
            return
        info.peaks.clear()
        info.peaksMax.clear()
        if (info.envelopeMin)
            info.envelopeMin.clear()
        if (info.envelopeMax)
            info.envelopeMax.clear()
    }

    function toggleLineSeries(name, show) {
        const series = plotChart.series(name)
        if (!series)
            return
        const info = infoOf(series)
        if (!info) {
            series.visible = show
            return
        }
        liveLines.setShown(series, show)
        if (info.nameIndicator)
            info.nameIndicator.visible = show
        if (info.envelope)
            placeEnvelope(info, show && internal.showPlotEnvelope)
    }

    function togglePlotEnvelope(showEnvelope) {
        internal.showPlotEnvelope = showEnvelope
        for (const info of internal.seriesInfo) {
            if (!info.envelope)
                continue
            placeEnvelope(info, showEnvelope && liveLines.isShown(info.series))
            info.series.style = showEnvelope ? Qt.DashLine : info.nonEnvelopeStyle
        }
    }

    // A hidden envelope costs nothing: it waits on the parking axis, where moves of the window
    // do not reach it, and its companions' new points are not drawn. Shown, it takes the time
    // axis again and draws from their current points.
    function placeEnvelope(info, show) {
        if (info.envelopeShown === show)
            return
        info.envelopeShown = show
        for (const companion of [info.envelopeMin, info.envelopeMax]) {
            seriesBatch.setDrawn(companion, show)
            // Their own lines are never shown; without the envelope nothing reads their outline.
            companion.useOpenGL = !show
        }
        info.envelope.axisX = show ? plotAxisTime : parkingAxis
        info.envelope.visible = show
    }

    // Both ends at once: every series redraws once for the move, not once per end.
    function setTimeRange(min, max) {
        seriesBatch.setTimeRange(plotAxisTime, min, max)
    }

    function resetTimeRange() {
        const now = currentTimeMs()
        setTimeRange(new Date(now - 60000), new Date(now))
        updateAxisScale()
    }

    // The attributes addLineSeries keeps for a series (none for constant lines).
    function infoOf(series) {
        for (const info of internal.seriesInfo) {
            if (info.series === series)
                return info
        }
        return null
    }

    function isCompanionName(name) {
        return name.endsWith("_min") || name.endsWith("_max") || name.endsWith("_env")
    }

    function isNumber(value) {
        return typeof value === "number" && !isNaN(value)
    }

    // The maximum of the points appended since the oldest kept one: a deque of candidates whose
    // y values fall from front to back.
    function windowPeaks() {
        return {
            xs: [], ys: [], head: 0,
            add: function(x, y) {
                while (this.ys.length > this.head && this.ys[this.ys.length - 1] <= y) {
                    this.xs.pop()
                    this.ys.pop()
                }
                this.xs.push(x)
                this.ys.push(y)
            },
            dropBefore: function(x) {
                while (this.head < this.xs.length && this.xs[this.head] < x)
                    ++this.head
                if (this.head > 1024) {
                    this.xs = this.xs.slice(this.head)
                    this.ys = this.ys.slice(this.head)
                    this.head = 0
                }
            },
            max: function() { return this.head < this.ys.length ? this.ys[this.head] : -Infinity },
            clear: function() { this.xs = []; this.ys = []; this.head = 0 }
        }
    }

    // Draws the current category of a category axis as a large heading, the others small.
    function markCategory(axis, names, current) {
        const labels = axis.categoriesLabels
        for (let i = 0; i < names.length && i < labels.length; ++i) {
            const wanted = i === current ? "<H1>" + names[i] + "</H1>" : "<H3>" + names[i] + "</H3>"
            if (labels[i] !== wanted)
                axis.replace(labels[i], wanted)
        }
    }

    QtObject {
        id: internal

        property bool showPlotEnvelope: false
        property int extraMargin: 30
        property int maxNameWidth: 0
        property var seriesInfo: []
        property var plainSeries: []
        property int plainSeriesCount: -1
    }

    SeriesUpdateBatch { id: seriesBatch }

    // The lines of addLineSeries, over the chart's own drawing and under the name labels.
    LiveLinesItem {
        id: liveLines
        objectName: "liveLines"
        anchors.fill: parent
    }

    CustomDateTimeAxis {
        id: plotAxisTime
        objectName: "plotAxisTime"
        Component.onCompleted: {
            const now = plotChart.currentTimeMs()
            min = new Date(now - 60000)
            max = new Date(now)
        }
    }

    CustomValueAxis {
        id: plotAxisY
        objectName: "plotAxisY"
        min: 0
        max: 0
        labelsAngle: -90
        Behavior on max {
            id: axisMaxBehavior
            NumberAnimation { id: axisMaxAnimation; duration: 500 }
        }
    }

    CustomCategoryAxis {
        id: plotAxisYState
        objectName: "plotAxisYState"

        property int value: 0
        readonly property var categoryNames: ["Off", "On"]

        min: -0.1
        max: 1.1
        gridVisible: false
        labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
        onValueChanged: plotChart.markCategory(plotAxisYState, categoryNames, value)

        CategoryRange { label: "<H1>Off</H1>"; endValue: 0 }
        CategoryRange { label: "<H3>On</H3>"; endValue: 1 }
    }

    CustomCategoryAxis {
        id: plotAxisYActiveRange
        objectName: "plotAxisYActiveRange"

        property int value: 0
        readonly property var categoryNames: ["A", "B", "C", "D"]

        min: -0.05
        max: 3.05
        gridVisible: false
        labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
        onValueChanged: plotChart.markCategory(plotAxisYActiveRange, categoryNames, value)

        CategoryRange { label: "<H1>A</H1>"; endValue: 0 }
        CategoryRange { label: "<H3>B</H3>"; endValue: 1 }
        CategoryRange { label: "<H3>C</H3>"; endValue: 2 }
        CategoryRange { label: "<H3>D</H3>"; endValue: 3 }
    }

    CustomValueAxis {
        id: plotAxisTemperature
        objectName: "plotAxisTemperature"
        min: -40
        max: 150
    }

    // The still x axis of what is not drawn: companions and hidden envelopes.
    CustomValueAxis {
        id: parkingAxis
        objectName: "parkingAxis"
        min: 0
        max: 1
        visible: false
    }

    CustomValueAxis {
        id: plotAxisX
        objectName: "plotAxisX"
        min: 1
        max: 51
        visible: false
    }

    // The name label of a series: a point at the plot's right edge, at the series' latest value,
    // carrying a rounded box with the name centred on it.
    Component {
        id: nameLabel

        Item {
            id: labelPoint

            property string name
            property real value: -100

            objectName: "nameLabel_" + name
            width: 1
            height: 1
            x: plotChart.plotArea.x + plotChart.plotArea.width
            // An axis without a range yet puts the label on the plot's bottom.
            y: plotChart.plotArea.y + plotChart.plotArea.height
               - (plotAxisY.max > 0 ? value / plotAxisY.max : 0) * plotChart.plotArea.height

            Behavior on value {
                NumberAnimation { duration: 250 }
            }

            Rectangle {
                id: box
                objectName: "nameLabelBox"
                x: 0
                y: -height / 2
                width: nameText.width + 2 * AppStyle.standardRadius
                height: nameText.height
                radius: AppStyle.standardRadius

                onWidthChanged: internal.maxNameWidth = Math.max(internal.maxNameWidth, width)
                Component.onCompleted: internal.maxNameWidth = Math.max(internal.maxNameWidth, width)

                TextValue {
                    id: nameText
                    anchors.centerIn: parent
                    text: labelPoint.name
                }
            }
        }
    }
}
