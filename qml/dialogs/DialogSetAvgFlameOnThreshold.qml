import QtQuick
import QtQuick.Layouts
import QtCharts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The flame-on threshold against a recorded flame start: the flame-on line lies the slider's
// percentage above (or below) the flame-off line. The recording is generated, not measured, so
// the chart is titled as demonstration data. Nothing reads the dialog's values; Apply and
// Discard only close it.
DialogApplyDiscard {
    id: flameOnDialog

    readonly property alias chart: chart
    readonly property alias intensitySeries: intensity
    readonly property alias flameOffLine: flameOffLine
    readonly property alias flameOnLine: flameOnLine
    readonly property alias speedSlider: speedSlider

    // A background level, a rise of about 23.4 per step with a scatter of +-150, and a burning
    // flame, the same irregular values on every run (a small generator with a fixed seed).
    function demonstrationPoints() {
        let state = 1412
        const next = function() {
            state = (state + 0x6D2B79F5) | 0
            let t = Math.imul(state ^ (state >>> 15), 1 | state)
            t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296
        }
        const points = []
        for (let x = 0; x <= 1412; ++x) {
            let y
            if (x < 510)
                y = 1200 + next() * 300
            else if (x < 830)
                y = 1500 + (x - 510) * 23.4 + (next() - 0.5) * 300
            else
                y = 9000 + next() * 300
            points.push(y)
        }
        return points
    }

    function updateFlameOn() {
        flameOnLine.value = Math.trunc(flameOffLine.value + flameOffLine.value / 100 * speedSlider.value)
    }

    objectName: "dialogSetAvgFlameOnThreshold"
    dialogTitle: qsTrId("dialog_title_thresholds")

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        CustomChart {
            id: chart
            objectName: "flameOnChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            antialiasing: true
            title: qsTrId("label_demonstration_data")
            titleColor: AppStyle.colorForeground

            CustomValueAxis { id: xAxis; objectName: "flameOnXAxis"; min: 0; max: 1412 }
            CustomValueAxis { id: yAxis; objectName: "flameOnYAxis"; min: 0; max: 10000 }

            LineSeries {
                id: intensity
                objectName: "flameOnIntensity"
                name: "Intensity"
                axisX: xAxis
                axisY: yAxis
            }

            HorizontalPlotLine {
                id: flameOffLine
                objectName: "flameOffLine"
                name: "Threshold Flame-off"
                axisX: xAxis
                axisY: yAxis
                color: "#660000"
                style: Qt.DashLine
                value: 10
                onValueChanged: flameOnDialog.updateFlameOn()
            }

            HorizontalPlotLine {
                id: flameOnLine
                objectName: "flameOnLine"
                name: "Threshold Flame-on"
                axisX: xAxis
                axisY: yAxis
                color: "#FF0000"
                value: 10
            }

            Component.onCompleted: {
                const points = flameOnDialog.demonstrationPoints()
                for (let x = 0; x < points.length; ++x)
                    intensity.append(x, points[x])
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: AppStyle.standardMargin

            TextSecondary { text: "fast" }

            CustomSlider {
                id: speedSlider
                objectName: "flameOnSpeedSlider"
                Layout.fillWidth: true
                from: -100
                to: 100
                stepSize: 1
                value: 10
                onValueChanged: flameOnDialog.updateFlameOn()
                Component.onCompleted: flameOnDialog.updateFlameOn()
            }

            TextSecondary { text: "slow" }
        }

        QualityInfo {
            objectName: "flameOnQuality"
            Layout.fillWidth: true
            qualityRating: QualityInfo.QualityRating.Bad
            titleText: ""
            infoText: ""
            helpButtonVisible: false
            textBad: "The threshold be above the maximum backlight intensity."
        }

        InputFieldNumeric {
            id: flameOffField
            objectName: "flameOffField"
            visible: false
            text: "3800"
            validator: IntValidator { bottom: 10; top: 10000000 }
            onAccepted: flameOffLine.value = parseInt(text)
            Component.onCompleted: flameOffLine.value = parseInt(text)
        }
    }
}
