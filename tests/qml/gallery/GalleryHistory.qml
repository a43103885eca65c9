import QtQuick
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/screens"

// Gallery: the history screens with made-up entries: one device's entry list (a recording, an
// auto-learn data set and a parameter set, newest first) above the plot of a stored recording
// (intensity, a per-filter group drawn solid and dashed, the flame state on its right axis).
// The suite runs with TZ=UTC so dates and time labels stay put.
Item {
    id: page

    // 2024-03-01 10:00:00 UTC
    readonly property real start: 1709287200000

    width: 500
    height: 800

    // Filled as its stage fills it: once the page is complete.
    function prepareScreenshot() {
        plot.addPlot("Intensity", 0, AppStyle.chartColors[0], [], [])
        plot.addPlot("Filters", 0, AppStyle.intensityChartColors[1], ["UV #1", "IR #1"], ["SolidLine", "DashLine"])
        plot.addPlot("Flame state", 1, AppStyle.chartColors[2], [], [])
        plot.setTimeRange(new Date(page.start), new Date(page.start + 60000))
        for (let i = 0; i <= 60; ++i) {
            const wave = Math.sin(i / 6)
            plot.addValues(new Date(page.start + 1000 * i),
                           [120 + 40 * wave, 80 + 20 * wave, 60 - 15 * wave, i >= 10 ? 1 : 0])
        }
        plot.updateAxisScale()
    }
    function screenshotReady() {
        return Math.abs(plot.axisList[0].max - 1.02 * 160) < 1
    }

    DeviceHistoyListModel {
        id: entries
        Component.onCompleted: {
            addRecording("6a2b3c4d-0000-4000-8000-000000000001", "Zündung Brenner 2", new Date(page.start))
            addAutoLearnSet("7a2b3c4d-0000-4000-8000-000000000001", "Lernlauf Frühjahr", new Date(page.start + 86400000))
            addParameterSet("8a2b3c4d-0000-4000-8000-000000000001", "Werkseinstellung", new Date(page.start + 2 * 86400000))
        }
    }

    ScreenHistorySelectEntry {
        id: entryList
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 300
        model: entries
    }

    ScreenHistoryViewPlot {
        id: plot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: entryList.bottom
        anchors.bottom: parent.bottom

    }
}
