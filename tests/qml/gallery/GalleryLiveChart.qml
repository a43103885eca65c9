import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the live data chart with two intensities (envelopes shown) and the flame state, a
// minute of made-up values on a clock that stands still, under its legend with the popup open
// (one entry a group of two lines).
CustomPage {
    id: page

    // 2026-01-01 12:00:00 UTC; the suite runs with TZ=UTC so the time labels stay put.
    readonly property real now: 1767268800000

    function prepareScreenshot() {
        legend.popup.open()
    }
    // The value axis grows to its top (2 % above the highest point) in a short animation; on a
    // busy machine its frames come late, and a picture taken before it ended shows another axis.
    function screenshotReady() {
        return legend.popup.opened && Math.abs(chart.axisList[0].max - axisTop) < 0.1
    }
    property real axisTop: 0

    width: 500
    height: 800

    CustomChartLegend {
        id: legend
        objectName: "galleryLegend"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        maxPopupHeight: 200
        onShowEnvelopeChanged: chart.togglePlotEnvelope(showEnvelope)
        onTogglePlotLine: function(name, show) { chart.toggleLineSeries(name, show) }
    }

    LiveDataChart {
        id: chart
        objectName: "galleryLiveChart"
        anchors.top: legend.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        currentTimeMs: function() { return page.now }

        Component.onCompleted: {
            resetTimeRange()
            addLineSeries("Intensity", 0, AppStyle.chartColors[0], Qt.SolidLine, true, "Intensity")
            addLineSeries("UV", 0, AppStyle.chartColors[1], Qt.SolidLine, true, "UV")
            addLineSeries("Flame state", 1, AppStyle.chartColors[2], Qt.SolidLine, false)
            legend.addSeries("Intensity", AppStyle.chartColors[0], [], [], [])
            legend.addSeries("UV", AppStyle.chartColors[1], [], [], [])
            legend.addSeries("Flame state", AppStyle.chartColors[2], [], [], [])
            // A group entry as the per-filter intensities give it: solid UV, dashed IR.
            legend.addSeries("Filters", AppStyle.chartColors[3], ["UV 1", "IR 1"],
                             [AppStyle.intensityChartColors[0], AppStyle.intensityChartColors[1]], [1, 2])
            let highest = 50
            for (let i = 0; i <= 60; ++i) {
                const t = page.now - 60000 + i * 1000
                const intensity = 60 + 25 * Math.sin(i / 6)
                const uv = 35 + 15 * Math.cos(i / 9)
                addValues(new Date(t), [intensity, uv, i > 10 ? 1 : 0],
                          [intensity - 8, uv - 5, 0], [intensity + 8, uv + 5, 0])
                highest = Math.max(highest, intensity + 8, uv + 5)
            }
            page.axisTop = 1.02 * highest
            togglePlotEnvelope(true)
            updateAxisScale()
        }
    }
}
