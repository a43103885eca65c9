import QtQuick
import QtCharts
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// The chart wrappers: the styled chart view and its four axes follow the style's colours.
Item {
    id: root

    width: 600
    height: 500

    Component {
        id: chartWithAxes
        CustomChart {
            id: chart
            width: 400
            height: 300
            property alias valueAxis: valueAxis
            property alias categoryAxis: categoryAxis
            property alias barAxis: barAxis
            property alias dateAxis: dateAxis
            CustomValueAxis { id: valueAxis; min: 0; max: 100 }
            CustomCategoryAxis { id: categoryAxis; min: 0; max: 1 }
            CustomBarCategoryAxis { id: barAxis; categories: ["a", "b"] }
            CustomDateTimeAxis { id: dateAxis }
            LineSeries { name: "values"; axisX: dateAxis; axisY: valueAxis }
            CustomValueAxis { id: categoryXAxis; min: 0; max: 10 }
            LineSeries { name: "categories"; axisX: categoryXAxis; axisY: categoryAxis }
            BarSeries { axisX: barAxis; BarSet { label: "bars"; values: [1, 2] } }
        }
    }

    KivoTestCase {
        name: "Charts"

        function cleanup() {
            resetLookAndLanguage()
        }

        function test_chartAndAxesFollowTheStyle_data() {
            return [ { tag: "light", dark: false }, { tag: "dark", dark: true } ]
        }

        function test_chartAndAxesFollowTheStyle(data) {
            const chart = createTemporaryObject(chartWithAxes, root)
            AppStyle.darkModeEnabled = data.dark
            compare(chart.margins.left, 0)
            compare(chart.margins.right, 0)
            compare(chart.margins.top, 0)
            compare(chart.margins.bottom, 0)
            compareColor(chart.backgroundColor, "transparent", "background")
            compareColor(chart.plotAreaColor, AppStyle.colorPrimary, "plot area")
            compareColor(chart.legend.borderColor, AppStyle.colorPrimary, "legend border")
            compareColor(chart.legend.color, AppStyle.colorForegroundAlt, "legend")
            compare(chart.titleFont.family, standardFont.name)
            compare(chart.titleFont.pixelSize, AppStyle.fontSizePrimaryText)
            compare(chart.legend.font.pixelSize, AppStyle.fontSizePrimaryText)
            verify(chart.legend.visible, "the built-in legend stays unless a chart hides it")
            for (const axis of [chart.valueAxis, chart.categoryAxis, chart.barAxis, chart.dateAxis]) {
                compareColor(axis.color, AppStyle.colorForegroundAlt, "axis line")
                compareColor(axis.labelsColor, AppStyle.colorForegroundAlt, "axis labels")
                compareColor(axis.gridLineColor, AppStyle.colorBackground, "grid")
                compareColor(axis.minorGridLineColor, AppStyle.colorBackgroundAlt, "minor grid")
            }
            compare(chart.dateAxis.format, "hh:mm:ss")
            // The chart maps values through its axes: a styled axis still works as an axis.
            const series = chart.series("values")
            verify(series !== null)
            compare(series.axisY, chart.valueAxis)
        }
    }
}
