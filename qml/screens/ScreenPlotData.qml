import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQml.Models
import Kivo.Style
import Kivo.Helper
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The live plot of the chosen variables: records from the moment it is shown, draws the last
// 60 s, asks for a name when the recording stops and exports the last recording as CSV. A
// recording that is stopped and not yet saved or discarded is never dropped without asking:
// neither by starting a new one nor by leaving after a failed save.
CustomPage {
    id: screen

    enum RecordingState {
        RecordingStarted,
        RecordingStopped,
        RecordingStoppedForLeaving,
        RecordingSaved,
        WaitForRecordingSaved,
        WaitForRecordingSavedAndLeave
    }

    property QtObject plotVariables: null
    property int recordingState: ScreenPlotData.RecordingState.RecordingSaved
    // The pace of the live update; tests may shorten it.
    property int tickInterval: 500
    readonly property alias isRecording: startStopButton.checked
    readonly property alias chart: liveChart
    readonly property alias legend: chartLegend
    readonly property alias saveDialog: saveDialog
    readonly property alias exportDialog: exportDialog
    // The stopped recording is neither saved nor discarded yet.
    readonly property alias hasUnsavedRecording: internal.hasUnsavedRecording

    signal startRecording()
    signal stopRecording()
    signal dataRequested(var from, var to, real pointsPerSecond)
    signal saveData(string name)
    signal exportData(string name)
    signal goBack()

    // One reduced point for every line, in the chart's line order.
    function addData(time, values, minimums, maximums) {
        liveChart.addValues(time, values, minimums, maximums)
    }

    function savingFinished(success) {
        if (!success) {
            internal.startAfterQuestion = false
            recordingState = ScreenPlotData.RecordingState.RecordingStopped
            return
        }
        internal.hasUnsavedRecording = false
        const leaving = recordingState === ScreenPlotData.RecordingState.WaitForRecordingSavedAndLeave
        recordingState = ScreenPlotData.RecordingState.RecordingSaved
        if (leaving) {
            leavePage()
        } else if (internal.startAfterQuestion) {
            internal.startAfterQuestion = false
            restartRecording()
        }
    }

    // The recording starts once the push is done: the stage wires the page's signals to its
    // handler right after pushing it.
    function onEntered() {
        wakeLock.acquire()
        Qt.callLater(startOnEntry)
    }

    function startOnEntry() {
        if (!startStopButton.checked && !internal.hasUnsavedRecording)
            startStopButton.checked = true
    }

    function beforeLeave() {
        if (internal.leaveAllowed)
            return true
        if (recordingState === ScreenPlotData.RecordingState.RecordingStarted) {
            startStopButton.checked = false
            recordingState = ScreenPlotData.RecordingState.RecordingStoppedForLeaving
            return false
        }
        // After a failed save the recording is still there: ask again rather than lose it.
        if (recordingState === ScreenPlotData.RecordingState.RecordingStopped && internal.hasUnsavedRecording) {
            recordingState = ScreenPlotData.RecordingState.RecordingStoppedForLeaving
            openSaveDialog()
            return false
        }
        return true
    }

    function onLeave() {
        internal.leaveAllowed = false
        wakeLock.release()
        goBack()
    }

    function restartRecording() {
        startStopButton.checked = true
    }

    function leavePage() {
        internal.leaveAllowed = true
        if (stackView)
            stackView.goBackward()
    }

    function openSaveDialog() {
        nameField.text = ""
        saveDialog.open()
    }

    // The toggle asks to start while a stopped recording waits for its answer: it stays off
    // and the question comes first.
    function toggleChanged() {
        if (internal.reverting)
            return
        if (startStopButton.checked) {
            if (internal.hasUnsavedRecording) {
                internal.reverting = true
                startStopButton.checked = false
                internal.reverting = false
                internal.startAfterQuestion = true
                openSaveDialog()
                return
            }
            liveChart.clearAllSeries()
            liveChart.resetTimeRange()
            startRecording()
            recordingState = ScreenPlotData.RecordingState.RecordingStarted
        } else {
            stopRecording()
            internal.hasUnsavedRecording = true
            if (recordingState === ScreenPlotData.RecordingState.RecordingStarted)
                recordingState = ScreenPlotData.RecordingState.RecordingStopped
            openSaveDialog()
        }
    }

    function saveAccepted() {
        const name = nameField.text
        if (recordingState === ScreenPlotData.RecordingState.RecordingStoppedForLeaving) {
            recordingState = ScreenPlotData.RecordingState.WaitForRecordingSavedAndLeave
            saveData(name)
        } else if (recordingState === ScreenPlotData.RecordingState.RecordingStopped) {
            recordingState = ScreenPlotData.RecordingState.WaitForRecordingSaved
            saveData(name)
        }
    }

    function saveRejected() {
        internal.hasUnsavedRecording = false
        if (recordingState === ScreenPlotData.RecordingState.RecordingStoppedForLeaving) {
            leavePage()
        } else if (internal.startAfterQuestion) {
            internal.startAfterQuestion = false
            restartRecording()
        }
    }

    // The series of the chosen variables, once: model order, group members in their order.
    function setUpChart() {
        const rows = variableRows.items
        for (let i = 0; i < rows.count; ++i) {
            const variable = rows.get(i).model
            if (variable.isSelected !== true || variable.axis < 0)
                continue
            const index = Math.round(Math.log2(variable.internalId))
            const name = variable.displayName
            const withEnvelope = variable.axis === 0
            const entries = variable.groupEntries || []
            if (entries.length === 0) {
                const color = AppStyle.chartColors[index]
                liveChart.addLineSeries(name, variable.axis, color, Qt.SolidLine, withEnvelope)
                chartLegend.addSeries(name, color, [], [], [])
                continue
            }
            const colors = []
            const styles = []
            for (let j = 0; j < entries.length; ++j) {
                const color = AppStyle.intensityChartColors[j]
                const style = variable.styles[j] === "SolidLine" ? Qt.SolidLine : Qt.DashLine
                liveChart.addLineSeries(entries[j], variable.axis, color, style, withEnvelope, variable.shortNames[j] || "")
                colors.push(color)
                styles.push(style)
            }
            chartLegend.addSeries(name, colors[0], entries, colors, styles)
        }
        liveChart.togglePlotEnvelope(chartLegend.showEnvelope)
    }

    objectName: "screenPlotData"
    title: qsTrId("screen_title_data_plot")

    QtObject {
        id: internal
        property bool hasUnsavedRecording: false
        property bool startAfterQuestion: false
        property bool leaveAllowed: false
        property bool reverting: false
    }

    WakeLock { id: wakeLock }

    // Reads the variables' roles without drawing them.
    DelegateModel {
        id: variableRows
        model: screen.plotVariables
        delegate: Item {}
    }

    Timer {
        id: updateTimer
        objectName: "plotUpdateTimer"
        interval: screen.tickInterval
        repeat: true
        running: startStopButton.checked
        onTriggered: {
            const from = liveChart.lastTimePoint()
            liveChart.resetTimeRange()
            screen.dataRequested(from, liveChart.timeMax, liveChart.pointsPerSecond / 3)
        }
    }

    header: Rectangle {
        objectName: "plotHeader"
        height: AppStyle.standardButtonHeight
        color: AppStyle.colorPrimary

        CustomToolBar {
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    id: startStopButton
                    objectName: "plotStartStopButton"
                    checkable: true
                    icon.source: checked ? "qrc:/img/stop.svg" : "qrc:/img/record.svg"
                    text: checked ? qsTrId("button_stop") : qsTrId("button_start")
                    onCheckedChanged: screen.toggleChanged()
                }
                CustomToolButton {
                    objectName: "plotExportButton"
                    icon.source: "qrc:/img/setup_export.svg"
                    text: qsTrId("toolbutton_export")
                    enabled: !startStopButton.checked
                    onClicked: exportDialog.open()
                }
            }
        }
    }

    CustomChartLegend {
        id: chartLegend
        objectName: "plotLegend"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        maxPopupHeight: screen.height / 2
        showEnvelope: false
        onTogglePlotLine: function(name, show) { liveChart.toggleLineSeries(name, show) }
        onShowEnvelopeChanged: liveChart.togglePlotEnvelope(showEnvelope)
    }

    LiveDataChart {
        id: liveChart
        objectName: "plotChart"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: chartLegend.bottom
        anchors.bottom: parent.bottom
        Component.onCompleted: screen.setUpChart()
    }

    CustomDialog {
        id: saveDialog
        objectName: "plotSaveDialog"
        parent: Overlay.overlay
        modal: true
        closePolicy: Popup.NoAutoClose
        dialogTitle: qsTrId("dialog_title_save_plot")
        acceptButtonText: qsTrId("button_save")
        acceptButtonIcon: "qrc:/img/save.svg"
        acceptButtonEnabled: nameField.text !== ""
        rejectButtonText: qsTrId("button_discard")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true
        onAccepted: screen.saveAccepted()
        onRejected: screen.saveRejected()

        Column {
            width: parent.width * 0.8
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "plotSaveQuestion"
                width: parent.width
                wrapMode: Text.WordWrap
                visible: screen.recordingState === ScreenPlotData.RecordingState.RecordingStopped
                text: qsTrId("text_save_recording_first")
            }
            TextPrimary {
                objectName: "plotSaveCaption"
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTrId("label_recording_comment")
            }
            CustomTextField {
                id: nameField
                objectName: "plotSaveName"
                width: parent.width
                placeholderText: qsTrId("placeholder_recording_comment")
                onAccepted: {
                    if (saveDialog.acceptButtonEnabled)
                        saveDialog.accept()
                }
            }
        }
    }

    FileDialog {
        id: exportDialog
        objectName: "plotExportDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["CSV (*.csv)"]
        defaultSuffix: "csv"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: screen.exportData(selectedFile.toString())
    }
}
