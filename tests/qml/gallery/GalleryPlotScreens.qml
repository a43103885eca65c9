import QtQuick
import Kivo.Style
import Kivo.Test
import "qrc:/simple_controls"
import "qrc:/screens"

// Gallery: the Visualize tab for an operator (two variables for other roles only, with the
// role note), and a stopped live plot of the intensity and the flame state over a minute.
CustomPage {
    id: page

    width: 500
    height: 800

    // 2026-01-01 12:00:00 UTC; the suite runs with TZ=UTC so the time labels stay put.
    readonly property real now: 1767268800000
    readonly property QtObject choice: fixtures.plotVariables(fixtures.deviceWithFilters, 2)
    readonly property QtObject plotted: plottedVariables()

    function plottedVariables() {
        const model = fixtures.plotVariables(fixtures.deviceWithoutFilters, 4)
        for (let i = 0; i < model.rowCount(); ++i)
            fixtures.setRoleValue(model, i, "isSelected", i === 0 || fixtures.roleValue(model, i, "axis") === 1)
        return model
    }

    PlotFirmwareFixtures { id: fixtures }

    Column {
        anchors.fill: parent

        ScreenPlotDataSelection {
            width: parent.width
            height: 380
            listModel: page.choice
        }

        ScreenPlotData {
            id: plot
            width: parent.width
            height: 420
            plotVariables: page.plotted
        }
    }

    // The top of the value axis once it has grown to the data: 2 % above the highest point.
    property real axisTop: 0

    // The chart has its lines once the page is complete.
    function prepareScreenshot() {
        const chart = plot.chart
        chart.currentTimeMs = function() { return page.now }
        chart.resetTimeRange()
        let highest = 50
        for (let i = 0; i <= 110; ++i) {
            const time = new Date(page.now - 55000 + i * 500)
            const flame = i > 30 && i < 80 ? 1 : 0
            const intensity = flame ? 1800 + 300 * Math.sin(i / 4) : 120 + 40 * Math.sin(i / 3)
            plot.addData(time, [intensity, flame], [intensity - 150, flame], [intensity + 150, flame])
            highest = Math.max(highest, intensity + 150)
        }
        axisTop = 1.02 * highest
        chart.updateAxisScale()
    }
    // The value axis grows to its top in a short animation; on a busy machine its frames come
    // late, and a picture taken before it ended shows the axis of an empty chart.
    function screenshotReady() {
        return Math.abs(plot.chart.axisList[0].max - axisTop) < 1
    }
}
