import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// A demonstration measurement into a live chart: Start runs a generated intensity that rises
// by 70 from 10 s after Start on, as a flame ignition would. Nothing here comes from a device,
// so the chart is titled as demonstration data.
DialogApplyDiscard {
    id: recordFlameOnDialog

    // The clock and the random source of the demonstration, replaceable for tests.
    property var currentTimeMs: function() { return Date.now() }
    property var randomUnit: function() { return Math.random() }
    property int sampleInterval: 100

    readonly property alias chart: chart
    readonly property alias recording: startButton.checked
    readonly property string seriesName: qsTrId("label_intensity")

    // The demonstration value at `now` for a measurement started at `start` (ms since 1970).
    function demonstrationValue(now, start) {
        const t = now - start
        let r = randomUnit() * 20 + 5 * Math.sin(now / 120000) + 30
        if (t > 10000 && t < 12000)
            r += 70 * (t - 10000) / 2000
        else if (t >= 12000)
            r += 70
        return r
    }

    // One sample: appended at the current time, the window kept on the last 60 s.
    function tick() {
        const now = currentTimeMs()
        chart.setTimeRange(new Date(now - 60000), new Date(now))
        chart.addValues(now, [demonstrationValue(now, internal.startTime)])
        chart.updateAxisScale()
    }

    objectName: "dialogRecordIntensity"
    onClosed: startButton.checked = false

    QtObject {
        id: internal
        property real startTime: 0
    }

    Timer {
        id: sampleTimer
        interval: recordFlameOnDialog.sampleInterval
        repeat: true
        running: startButton.checked
        onRunningChanged: if (running) internal.startTime = recordFlameOnDialog.currentTimeMs()
        onTriggered: recordFlameOnDialog.tick()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        TextSecondary {
            objectName: "recordInfo"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: qsTrId("info_text_start_measurement")
        }

        CustomButton {
            id: startButton
            objectName: "recordStartButton"
            Layout.fillWidth: true
            checkable: true
            checked: false
            text: checked ? qsTrId("button_stop") : qsTrId("button_start")
            onCheckedChanged: {
                if (checked) {
                    chart.clearLineSeries(recordFlameOnDialog.seriesName)
                    chart.resetTimeRange()
                }
            }
        }

        TextSecondary {
            objectName: "recordCommentLabel"
            text: qsTrId("label_recording_comment")
        }

        CustomTextField {
            objectName: "recordCommentField"
            Layout.fillWidth: true
            placeholderText: qsTrId("placeholder_recording_comment")
        }

        LiveDataChart {
            id: chart
            objectName: "recordChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentTimeMs: recordFlameOnDialog.currentTimeMs
            title: qsTrId("label_demonstration_data")
            titleColor: AppStyle.colorForeground
            Component.onCompleted: addLineSeries(recordFlameOnDialog.seriesName, 0, AppStyle.colorAccent, Qt.SolidLine, false)
        }
    }
}
