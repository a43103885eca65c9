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
//
// Whether a recording runs, whether one is left unsaved, and why one did not start or ended on
// its own are the handler's (the stage binds isRecording, hasUnsavedRecording, stopReason and
// valuesStale to it): the page asks for a start or a stop and shows what the handler reports.
// A run that ends on its own (the link stayed lost, the session ended) shows as stopped with its
// reason, and the rows it wrote are offered for saving at once.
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
    // The handler's recording: it runs; a stopped one is neither saved nor discarded yet; why
    // the last one did not start or ended on its own (empty after the user's stop); the running
    // one's values stopped coming.
    property bool isRecording: false
    property bool hasUnsavedRecording: false
    property string stopReason: ""
    property bool valuesStale: false
    readonly property alias chart: liveChart
    readonly property alias legend: chartLegend
    readonly property alias saveDialog: saveDialog
    readonly property alias exportDialog: exportDialog

    signal startRecording()
    signal stopRecording()
    // The user discarded the stopped recording: its part files may go.
    signal discardData()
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
        if (!isRecording && !hasUnsavedRecording)
            requestStart()
    }

    function beforeLeave() {
        const States = ScreenPlotData.RecordingState
        if (internal.leaveAllowed)
            return true
        if (isRecording || recordingState === States.RecordingStarted) {
            recordingState = States.RecordingStoppedForLeaving
            stopRecording()
            openSaveDialog()
            return false
        }
        // A save on its way: the page goes once it succeeded, and stays with the question
        // when it failed.
        if (recordingState === States.WaitForRecordingSaved || recordingState === States.WaitForRecordingSavedAndLeave) {
            recordingState = States.WaitForRecordingSavedAndLeave
            return false
        }
        // After a failed save, or a run that ended on its own, the recording is still there:
        // ask rather than lose it.
        if (hasUnsavedRecording) {
            recordingState = States.RecordingStoppedForLeaving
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
        requestStart()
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

    function toggleClicked() {
        if (isRecording)
            requestStop()
        else
            requestStart()
    }

    // A start asked for while a stopped recording waits for its answer: the question comes
    // first. The handler's isRecording tells whether the run began.
    function requestStart() {
        if (hasUnsavedRecording) {
            internal.startAfterQuestion = true
            openSaveDialog()
            return
        }
        liveChart.clearAllSeries()
        liveChart.resetTimeRange()
        startRecording()
    }

    function requestStop() {
        // Before the handler answers: its isRecording going off is not the run's own end.
        if (recordingState === ScreenPlotData.RecordingState.RecordingStarted)
            recordingState = ScreenPlotData.RecordingState.RecordingStopped
        stopRecording()
        openSaveDialog()
    }

    // The handler's run began, or ended. An end the user did not ask for (a run that did not
    // start, or stopped on its own) shows the page stopped and offers what it recorded.
    function recordingChanged() {
        const States = ScreenPlotData.RecordingState
        if (isRecording) {
            recordingState = States.RecordingStarted
            return
        }
        if (recordingState !== States.RecordingStarted)
            return
        recordingState = States.RecordingStopped
        if (hasUnsavedRecording && !saveDialog.visible)
            openSaveDialog()
    }

    onIsRecordingChanged: recordingChanged()

    function saveAccepted() {
        const name = nameField.text
        if (recordingState === ScreenPlotData.RecordingState.RecordingStoppedForLeaving)
            recordingState = ScreenPlotData.RecordingState.WaitForRecordingSavedAndLeave
        else
            recordingState = ScreenPlotData.RecordingState.WaitForRecordingSaved
        saveData(name)
    }

    function saveRejected() {
        discardData()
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
        property bool startAfterQuestion: false
        property bool leaveAllowed: false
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
        running: screen.isRecording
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
                    // Follows the handler's run; a click asks for the other state.
                    checkable: false
                    checked: screen.isRecording
                    icon.source: checked ? "qrc:/img/stop.svg" : "qrc:/img/record.svg"
                    text: checked ? qsTrId("button_stop") : qsTrId("button_start")
                    onClicked: screen.toggleClicked()
                }
                CustomToolButton {
                    objectName: "plotExportButton"
                    icon.source: "qrc:/img/setup_export.svg"
                    text: qsTrId("toolbutton_export")
                    enabled: !screen.isRecording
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

    // Why the recording is not running, or that its values stopped coming.
    Column {
        id: notes
        objectName: "plotNotes"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: chartLegend.bottom
        // Sideways only: without a note the chart sits right under the legend.
        anchors.leftMargin: AppStyle.standardMargin
        anchors.rightMargin: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        TextSecondary {
            objectName: "plotStopReason"
            width: parent.width
            visible: !screen.isRecording && screen.stopReason !== ""
            color: AppStyle.colorWarning
            wrapMode: Text.Wrap
            text: screen.stopReason
        }
        TextSecondary {
            objectName: "plotStaleNote"
            width: parent.width
            visible: screen.isRecording && screen.valuesStale
            color: AppStyle.colorWarning
            wrapMode: Text.Wrap
            text: qsTrId("text_plot_values_not_current")
        }
    }

    LiveDataChart {
        id: liveChart
        objectName: "plotChart"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: notes.bottom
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
                objectName: "plotSaveReason"
                width: parent.width
                wrapMode: Text.WordWrap
                visible: !screen.isRecording && screen.stopReason !== ""
                color: AppStyle.colorWarning
                text: screen.stopReason
            }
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
