import QtQuick
import QtCharts
import Kivo.Style
import "qrc:/simple_controls"

// The per-filter figures of an auto-learn measurement as horizontal bars, the first filter at
// the top: minimum flame and maximum background intensity of the channels the flags name.
// The flags take effect at the next rebuild, which a new model or a change of its data starts.
Item {
    id: graph

    property var filterModel
    property bool hasDataFlameIR: false
    property bool hasDataBacklightIR: false
    property bool hasDataFlameUV: false
    property bool hasDataBacklightUV: false
    // Held for the holder.
    property var modelDataIR
    property var modelDataUV

    readonly property alias chart: chart
    readonly property alias valueAxis: valueAxis
    readonly property alias categoryAxis: categoryAxis
    readonly property alias series: series

    function update() {
        if (!filterModel)
            return
        series.clear()
        categoryAxis.clear()
        const kinds = [
            { flag: hasDataFlameIR, name: "Flame IR", color: "#FF0135", role: "minFlameIR" },
            { flag: hasDataBacklightIR, name: "Backlight IR", color: "#FFAAC2", role: "maxBacklightIR" },
            { flag: hasDataFlameUV, name: "Flame UV", color: "#C100FA", role: "minFlameUV" },
            { flag: hasDataBacklightUV, name: "Backlight UV", color: "#E6A8FA", role: "maxBacklightUV" },
        ].filter(function(kind) { return kind.flag })
        const values = kinds.map(function() { return [] })
        const categories = []
        let max = 1
        for (let row = filterModel.rowCount() - 1; row >= 0; --row) {
            const entry = filterModel.get(row)
            categories.push(entry.displayName === "" ? "-" : entry.displayName)
            for (let k = 0; k < kinds.length; ++k) {
                const value = Number(entry[kinds[k].role])
                values[k].push(value)
                max = Math.max(max, value)
            }
        }
        categoryAxis.categories = categories
        for (let k = 0; k < kinds.length; ++k)
            series.append(kinds[k].name, values[k]).color = kinds[k].color
        valueAxis.min = 0
        valueAxis.max = max
        valueAxis.applyNiceNumbers()
    }

    onFilterModelChanged: update()

    Connections {
        target: graph.filterModel || null
        ignoreUnknownSignals: true
        function onDataChanged() { graph.update() }
    }

    CustomChart {
        id: chart
        objectName: "measurementChart"
        anchors.fill: parent

        HorizontalBarSeries {
            id: series
            objectName: "measurementSeries"
            axisX: CustomValueAxis { id: valueAxis; objectName: "measurementValueAxis" }
            axisY: CustomBarCategoryAxis { id: categoryAxis; objectName: "measurementCategoryAxis" }
        }
    }
}
