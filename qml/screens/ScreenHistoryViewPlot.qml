import QtQuick
import QtQuick.Dialogs
import QtQml.Models
import QtCharts
import QtCore
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// A stored recording as a chart: the series its owner adds (addPlot) over the recording's
// time span, filled with addValues, four value axes and a legend whose entries show and hide
// series. The intensity axis follows the visible intensity series. Export copies the
// recording's sample file to a file the user chooses (exportData).
CustomPage {
    id: screen

    // Pixels per second of the shown span. Before the chart is laid out (the owner reads this
    // right after creating the page) the plot area is estimated from the page width.
    readonly property real pointsPerSecond: {
        const span = timeAxis.max.getTime() - timeAxis.min.getTime()
        const plotWidth = chart.plotArea.width > 0 ? chart.plotArea.width
                                                   : Math.max(0, width - internal.estimatedAxesWidth)
        return span > 0 ? 1000 * plotWidth / span : 0
    }
    readonly property var axisList: [intensityAxis, stateAxis, rangeAxis, temperatureAxis]
    readonly property alias chart: chart
    readonly property alias legend: legend
    readonly property alias exportDialog: exportDialog

    signal exportData(string name)

    // One legend entry `name`; its series: one in `color`, or one per group entry, solid or
    // dashed as its style says.
    function addPlot(name, axisIndex, color, groupEntries, groupStyles) {
        const entries = groupEntries || []
        const styles = groupStyles || []
        if (entries.length === 0) {
            addLineSeries(name, axisIndex, color, Qt.SolidLine)
            legend.addSeries(name, color, [], [], [])
            return
        }
        const penStyles = []
        for (let j = 0; j < entries.length; ++j) {
            const style = styles[j] === "SolidLine" ? Qt.SolidLine : Qt.DashLine
            penStyles.push(style)
            addLineSeries(entries[j], axisIndex, AppStyle.intensityChartColors[j % AppStyle.intensityChartColors.length], style)
        }
        legend.addSeries(name, color, entries, AppStyle.intensityChartColors, penStyles)
    }

    function addLineSeries(name, axisIndex, color, style) {
        const axis = axisList[axisIndex]
        if (!axis) {
            console.warn("ScreenHistoryViewPlot: no value axis", axisIndex, "for", name)
            return null
        }
        axis.visible = true
        const series = chart.createSeries(ChartView.SeriesTypeLine, name, timeAxis, axis)
        series.style = style
        series.width = 2.5
        series.color = color
        internal.plotted.push({ series: series, axisIndex: axisIndex, peak: -Infinity })
        return series
    }

    function setTimeRange(from, to) {
        timeAxis.min = from
        timeAxis.max = to
    }

    // The k-th value goes to the k-th series created; a missing or non-numeric value adds no point.
    function addValues(time, values) {
        const x = time instanceof Date ? time.getTime() : Number(time)
        const plotted = internal.plotted
        const count = Math.min(plotted.length, values ? values.length : 0)
        for (let k = 0; k < count; ++k) {
            const v = values[k]
            if (typeof v !== "number" || isNaN(v))
                continue
            plotted[k].series.append(x, v)
            if (v > plotted[k].peak)
                plotted[k].peak = v
        }
    }

    // 1.02 times the highest visible intensity, and never below 1.02 times 50.
    function updateAxisScale() {
        let max = 50
        for (const info of internal.plotted) {
            if (info.axisIndex === 0 && info.series.visible)
                max = Math.max(max, info.peak)
        }
        intensityAxis.max = 1.02 * max
    }

    function toggleLineSeries(name, show) {
        for (const info of internal.plotted) {
            if (info.series.name === name)
                info.series.visible = show
        }
        updateAxisScale()
    }

    objectName: "screenHistoryViewPlot"
    title: qsTrId("screen_title_saved_plot_data")

    header: CustomToolBar {
        objectName: "historyPlotToolBar"
        width: screen.width
        buttonModel: ObjectModel {
            CustomToolButton {
                objectName: "historyPlotExportButton"
                icon.source: "qrc:/img/setup_export.svg"
                text: qsTrId("toolbutton_export_plot")
                onClicked: exportDialog.open()
            }
        }
    }

    QtObject {
        id: internal
        // Room of the value axes' labels beside the plot area.
        readonly property int estimatedAxesWidth: 120
        // The series addLineSeries made, in the order addValues fills them.
        property var plotted: []
    }

    CustomChartLegend {
        id: legend
        objectName: "historyPlotLegend"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        maxPopupHeight: screen.height / 2
        onTogglePlotLine: (name, show) => screen.toggleLineSeries(name, show)
    }

    CustomChart {
        id: chart
        objectName: "historyPlotChart"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: legend.bottom
        anchors.bottom: parent.bottom
        antialiasing: true
        legend.visible: false

        CustomDateTimeAxis {
            id: timeAxis
            objectName: "historyPlotTimeAxis"
            min: new Date(0)
            max: new Date(0)
        }

        CustomValueAxis {
            id: intensityAxis
            objectName: "historyPlotIntensityAxis"
            min: 0
            max: 51
            labelsAngle: -90
            Behavior on max {
                NumberAnimation { duration: 500 }
            }
        }

        CustomCategoryAxis {
            id: stateAxis
            objectName: "historyPlotStateAxis"
            min: -0.1
            max: 1.1
            visible: false
            gridVisible: false
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue

            CategoryRange { label: "<H3>Off</H3>"; endValue: 0 }
            CategoryRange { label: "<H3>On</H3>"; endValue: 1 }
        }

        CustomCategoryAxis {
            id: rangeAxis
            objectName: "historyPlotRangeAxis"
            min: -0.05
            max: 3.05
            visible: false
            gridVisible: false
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue

            CategoryRange { label: "<H3>A</H3>"; endValue: 0 }
            CategoryRange { label: "<H3>B</H3>"; endValue: 1 }
            CategoryRange { label: "<H3>C</H3>"; endValue: 2 }
            CategoryRange { label: "<H3>D</H3>"; endValue: 3 }
        }

        CustomValueAxis {
            id: temperatureAxis
            objectName: "historyPlotTemperatureAxis"
            min: -40
            max: 150
            visible: false
        }

        // Empty anchors of the axes: the time and intensity axes show also without series,
        // and the flame-state axis takes its place on the right before any series uses it.
        LineSeries {
            objectName: "historyPlotLeftAnchor"
            axisX: timeAxis
            axisY: intensityAxis
        }
        LineSeries {
            objectName: "historyPlotRightAnchor"
            axisX: timeAxis
            axisYRight: stateAxis
        }
    }

    FileDialog {
        id: exportDialog
        objectName: "historyPlotExportDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["CSV (*.csv)"]
        defaultSuffix: "csv"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: screen.exportData(selectedFile.toString())
    }
}
