import QtQuick
import QtCharts
import QtQuick.Shapes
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// The chart wrappers (the styled chart view and its four axes follow the style's colours), the
// horizontal plot line and its label, and the legend with its selection rules.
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

    Component {
        id: plotLineChart
        CustomChart {
            width: 400
            height: 300
            property alias line: line
            CustomValueAxis { id: lineX; min: 0; max: 100 }
            CustomValueAxis { id: lineY; min: 0; max: 100 }
            HorizontalPlotLine { id: line; name: "threshold"; axisX: lineX; axisY: lineY; value: 40 }
        }
    }

    Component {
        id: plotLineLabel
        HorizontalPlotLineLabel {
            // A plot area 200 px high from y 10, over an axis from 0 to 100.
            chart: ({ plotArea: Qt.rect(20, 10, 300, 200) })
            axis: ({ min: 0, max: 100 })
            label: "Threshold"
        }
    }

    Component {
        id: legendComponent
        CustomChartLegend { width: 560 }
    }

    Component {
        id: signalSpy
        SignalSpy {}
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

        // A new value moves the line: still one line of two points across the axis.
        function test_plotLineMovesItsTwoPoints() {
            const chart = createTemporaryObject(plotLineChart, root)
            const line = chart.line
            compare(line.count, 2)
            line.value = 55
            compare(line.count, 2)
            compare(line.at(0).x, 0)
            compare(line.at(0).y, 55)
            compare(line.at(1).x, 100)
            compare(line.at(1).y, 55)
            line.value = 12.5
            compare(line.count, 2)
            compare(line.at(0).y, 12.5)
            compare(line.at(1).y, 12.5)
        }

        function test_plotLineLabel_data() {
            return [
                { tag: "25", value: 25, lineY: 160, text: "25" },
                { tag: "25.9", value: 25.9, lineY: 210 - 25.9 * 2, text: "25" },
                { tag: "-2.5", value: -2.5, lineY: 215, text: "-3" },
                { tag: "100", value: 100, lineY: 10, text: "100" },
            ]
        }

        function test_plotLineLabel(data) {
            const label = createTemporaryObject(plotLineLabel, root, { value: data.value })
            compareNear(label.lineY, data.lineY, 1e-9, "line")
            const valueText = findChild(label, "plotLineValue")
            const nameText = findChild(label, "plotLineName")
            const h = Math.max(valueText.height, nameText.height)
            verify(h > 0)
            compare(label.height, h)
            compareNear(label.y, data.lineY - h / 1.5, 1e-9, "top")
            compare(valueText.text, data.text)
            compare(nameText.text, "Threshold")
            // Name from 5 % of the plot width, value ending at 95 %, in the chart's coordinates.
            compareNear(label.x + nameText.x, 20 + 300 * 0.05, 1e-9, "name start")
            compareNear(label.x + valueText.x + valueText.width, 20 + 300 * 0.95, 1e-9, "value end")
        }

        // An item of the legend or its popup by object name, through the visual tree (list
        // delegates have no object parent for findChild).
        function legendPart(legend, objectName) {
            const search = function(item) {
                if (!item)
                    return null
                if (item.objectName === objectName)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = search(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            return search(legend) || search(legend.popup.contentItem)
        }

        function openLegendPopup(legend) {
            mouseClick(legendPart(legend, "legendEditIcon"))
            tryCompare(legend.popup, "opened", true)
        }

        function togglesOf(spy) {
            const seen = []
            for (let i = 0; i < spy.count; ++i)
                seen.push(spy.signalArguments[i][0] + "," + spy.signalArguments[i][1])
            return seen
        }

        // Member arrays pair up to the shortest one; a lone entry emits once for itself.
        function test_legendAddSeries() {
            const legend = createTemporaryObject(legendComponent, root)
            compare(legend.implicitHeight, 2 * AppStyle.fontSizeSecondaryText + 10)
            verify(legend.addSeries("Intensity", "#ff0000", [], [], []))
            verify(legend.addSeries("G", "#00ff00", ["g1", "g2"], ["#111111", "#222222", "#333333"], [1, 2]))
            compare(legend.count, 2)
            compare(legend.names, ["Intensity", "G"])
            compare(legend.selected, [true, true])
            compare(legend.groupMap["Intensity"].count, 0)
            const members = legend.groupMap["G"]
            compare(members.count, 2)
            compare(members.get(1).name, "g2")
            compare(members.get(1).style, 2)
            verify(members.get(0).selected && members.get(1).selected)
            verify(legendPart(legend, "legendStripEntry_G") !== null)

            openLegendPopup(legend)
            compare(legendPart(legend, "legendMemberBox_g1").underLineStyle, ShapePath.SolidLine)
            compare(legendPart(legend, "legendMemberBox_g2").underLineStyle, ShapePath.DashLine)
            verify(legendPart(legend, "legendMemberBox_g1").showUnderLine)
            compare(legendPart(legend, "legendMembers_Intensity").count, 0)

            const spy = createTemporaryObject(signalSpy, root, { target: legend, signalName: "togglePlotLine" })
            mouseClick(legendPart(legend, "legendEntryBox_Intensity"))
            compare(togglesOf(spy), ["Intensity,false"])
            compare(legend.selected, [false, true])
        }

        // A name used twice would make two entries share one group: the second is refused.
        function test_legendRefusesADuplicateName() {
            const legend = createTemporaryObject(legendComponent, root)
            legend.addSeries("G", "#00ff00", ["g1"], ["#111111"], [1])
            const first = legend.groupMap["G"]
            verify(!legend.addSeries("G", "#0000ff", ["h1", "h2"], ["#111111", "#222222"], [1, 1]))
            compare(legend.count, 1)
            compare(legend.names, ["G"])
            verify(legend.groupMap["G"] === first)
            compare(legend.groupMap["G"].count, 1)
            compare(legend.colors.length, 1)
        }

        function test_legendGroupRules() {
            const legend = createTemporaryObject(legendComponent, root)
            legend.addSeries("G", "#00ff00", ["g1", "g2"], ["#111111", "#222222"], [1, 2])
            openLegendPopup(legend)
            const spy = createTemporaryObject(signalSpy, root, { target: legend, signalName: "togglePlotLine" })
            const group = legendPart(legend, "legendEntryBox_G")

            mouseClick(legendPart(legend, "legendMemberBox_g1"))
            compare(togglesOf(spy), ["g1,false"])
            compare(group.checkState, Qt.PartiallyChecked)

            mouseClick(legendPart(legend, "legendMemberBox_g2"))
            compare(togglesOf(spy), ["g1,false", "g2,false", "G,false", "g1,false", "g2,false"])
            compare(group.checkState, Qt.Unchecked)
            compare(legend.selected, [false])

            // Checking the group checks every member; the strip and popup rebuilt by a new entry
            // keep the stored selections.
            spy.clear()
            mouseClick(group)
            compare(togglesOf(spy), ["G,true", "g1,true", "g2,true"])
            mouseClick(legendPart(legend, "legendMemberBox_g2"))
            legend.addSeries("H", "#0000ff", [], [], [])
            tryVerify(function() { return legendPart(legend, "legendEntryBox_H") !== null })
            // The rebuilt popup's old boxes go at the next turn of the event loop.
            wait(0)
            compare(legendPart(legend, "legendEntryBox_G").checkState, Qt.PartiallyChecked)
            verify(legendPart(legend, "legendMemberBox_g1").checked)
            verify(!legendPart(legend, "legendMemberBox_g2").checked)

            // From partially checked a click checks the whole group.
            spy.clear()
            mouseClick(legendPart(legend, "legendEntryBox_G"))
            compare(togglesOf(spy), ["G,true", "g1,true", "g2,true"])
            verify(legendPart(legend, "legendMemberBox_g2").checked)
        }

        function test_legendEnvelopeButton() {
            const legend = createTemporaryObject(legendComponent, root)
            legend.addSeries("Intensity", "#ff0000", [], [], [])
            openLegendPopup(legend)
            const button = legendPart(legend, "legendEnvelopeButton")
            const spy = createTemporaryObject(signalSpy, root, { target: legend, signalName: "showEnvelopeChanged" })
            verify(legend.showEnvelope)
            compare(String(button.icon.source), "qrc:/img/chart_envelope.svg")
            mouseClick(button)
            verify(!legend.showEnvelope)
            compare(String(button.icon.source), "qrc:/img/chart_line.svg")
            mouseClick(button)
            verify(legend.showEnvelope)
            compare(String(button.icon.source), "qrc:/img/chart_envelope.svg")
            compare(spy.count, 2)
            mouseClick(legendPart(legend, "legendCloseButton"))
            tryCompare(legend.popup, "visible", false)
        }

        // Many members scroll inside the height limit; many entries scroll sideways within
        // the legend's width.
        function test_legendPopupLimits() {
            const legend = createTemporaryObject(legendComponent, root, { width: 400 })
            const names = [], colours = [], styles = []
            for (let i = 0; i < 30; ++i) {
                names.push("member " + i)
                colours.push("#123456")
                styles.push(1)
            }
            legend.addSeries("Filters", "#00ff00", names, colours, styles)
            for (let i = 0; i < 8; ++i)
                legend.addSeries("Line " + i, "#ff0000", [], [], [])
            openLegendPopup(legend)
            const popup = legend.popup
            verify(popup.height <= legend.maxPopupHeight + 10 + 1, "popup height " + popup.height)
            const members = legendPart(legend, "legendMembers_Filters")
            verify(members.contentHeight > members.height, "the members scroll")
            verify(members.height > 0)
            const view = legendPart(legend, "legendEntriesView")
            compare(popup.contentItem.implicitWidth, legend.width - popup.leftPadding - popup.rightPadding)
            verify(view.contentWidth > view.width, "the entries scroll sideways")
            // A member scrolled into view still toggles its line.
            members.positionViewAtEnd()
            const spy = createTemporaryObject(signalSpy, root, { target: legend, signalName: "togglePlotLine" })
            const last = legendPart(legend, "legendMemberBox_member 29")
            tryVerify(function() { return last.mapToItem(members, 0, 0).y >= 0 })
            mouseClick(last)
            compare(togglesOf(spy), ["member 29,false"])
        }
    }
}
