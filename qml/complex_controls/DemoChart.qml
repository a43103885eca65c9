import QtQuick
import QtCharts
import Kivo.Style
import "qrc:/simple_controls"

// A demonstration recording on which the setup screens let the user mark a time span: a flame
// that burns mostly above the threshold line for 20 s and stays below it afterwards. Its values
// are invented, so the chart says so in its title: nobody takes them for the device's.
CustomChart {
    id: demoChart

    readonly property alias xAxis: xAxis
    readonly property alias yAxis: yAxis
    readonly property alias intensitySeries: intensity
    readonly property alias thresholdSeries: threshold
    readonly property int seed: 20200

    // The same irregular values on every run: a small generator with a fixed seed.
    function demonstrationPoints() {
        let state = seed
        // mulberry32: 32-bit integer steps, exact in JavaScript.
        const next = function() {
            state = (state + 0x6D2B79F5) | 0
            let t = Math.imul(state ^ (state >>> 15), 1 | state)
            t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296
        }
        const points = []
        for (let i = 0; i < 302; ++i) {
            const burning = i <= 100
            points.push({ x: i * 200, y: burning ? 81 + next() * 39 : 50 + next() * 37.9 })
        }
        return points
    }

    title: qsTrId("label_demonstration_data")
    titleColor: AppStyle.colorForeground

    // The series get their points after the axes are attached, which leaves an axis without a
    // range at 0..1: the range is the recording's.
    ValueAxis { id: xAxis; objectName: "demoXAxis"; min: 0; max: 60200 }
    ValueAxis { id: yAxis; objectName: "demoYAxis"; min: 0; max: 150 }

    LineSeries {
        id: intensity
        objectName: "demoIntensity"
        name: "Intensity"
        axisX: xAxis
        axisY: yAxis
    }

    LineSeries {
        id: threshold
        objectName: "demoThreshold"
        name: "Threshold"
        color: "#FF0000"
        axisX: xAxis
        axisY: yAxis
        XYPoint { x: 0; y: 88 }
        XYPoint { x: 60200; y: 88 }
    }

    Component.onCompleted: {
        const points = demonstrationPoints()
        for (let i = 0; i < points.length; ++i)
            intensity.append(points[i].x, points[i].y)
    }
}
