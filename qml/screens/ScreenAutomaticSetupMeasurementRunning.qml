import QtQuick
import QtQuick.Layouts
import Kivo.Style
import Kivo.Utils
import Handler.AutoSetup 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Accompanies a running recording: progress up to the shortest recording the evaluation takes
// (never reached while the device read that goes with it is still running), the elapsed time,
// and a name for the recording. Before that the recording can only be cancelled; afterwards it
// can be stopped.
CustomPage {
    id: page

    property string textSoftTitle: ""
    property string wizardText: ""
    property alias customRecordingName: nameField.text
    // Remaining milliseconds of the device read that runs alongside; 0 when none does.
    property int measurementETA: 0
    // A running page leaves the stack when the next step comes.
    readonly property bool isTransient: true
    readonly property alias progress: progress
    readonly property alias progressTimer: progressTimer
    readonly property alias runTimeIndicator: runTime
    readonly property alias nameField: nameField
    readonly property alias actionButton: actionButton

    signal cancelMeasurement()
    signal nextStep()

    function startMeasurement() {
        progress.value = 0
        // The recording started before the page showed: counted from here, the page never
        // calls the data sufficient before the recording is long enough.
        progress.counter = 0
        progressTimer.start()
        runTime.start()
    }

    // One step of the progress timer.
    function tick() {
        progress.counter += 1
        progress.value = Math.trunc(Math.min(progress.counter, progress.targetValue - page.measurementETA / 1000.0))
        if (progress.atTarget)
            progressTimer.stop()
    }

    objectName: "screenAutomaticSetupMeasurementRunning"
    title: ""

    QtObject {
        id: progress
        property int value: 0
        property int counter: 0
        // Ticks of 100 ms.
        readonly property int targetValue: AutoSetupHandler.ShortestRecordingSeconds * 10
        readonly property bool atTarget: value === targetValue
    }

    Timer {
        id: progressTimer
        interval: 100
        repeat: true
        onTriggered: page.tick()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        CustomScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            contentHeight: content.implicitHeight

            Column {
                id: content
                width: scroll.availableWidth
                spacing: AppStyle.paragraphDistance

                TextPrimary {
                    objectName: "measurementRunningSoftTitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: page.textSoftTitle
                }
                TextSecondary {
                    objectName: "measurementRunningWizardText"
                    x: AppStyle.standardIndentSize
                    width: parent.width - x
                    wrapMode: Text.Wrap
                    text: page.wizardText
                }
                Separator {
                    width: parent.width
                }
                TextPrimary {
                    objectName: "measurementRunningNameLabel"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTrId("label_recording_comment")
                }
                CustomTextField {
                    id: nameField
                    objectName: "measurementRunningNameField"
                    width: parent.width
                    placeholderText: qsTrId("placeholder_recording_comment")
                    // The device stores at most 39 bytes of UTF-8.
                    validator: Utf8LengthValidator {
                        min: 0
                        max: 39
                    }
                }
                Separator {
                    width: parent.width
                }
                RunTimeIndicator {
                    id: runTime
                    objectName: "measurementRunTime"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: AppStyle.appSizeMin / 3
                    height: width
                    minSeconds: progress.targetValue / 10
                    barColor: progress.atTarget ? AppStyle.colorGood : AppStyle.colorForeground
                }
            }
        }

        QualityInfo {
            objectName: "measurementRunningQuality"
            Layout.fillWidth: true
            titleText: ""
            infoText: ""
            helpButtonVisible: false
            qualityRating: progress.atTarget ? QualityInfo.QualityRating.Good : QualityInfo.QualityRating.Neutral
            textGood: qsTrId("info_text_enough_recording")
            textNeutral: qsTrId("info_text_keep_recording")
            textBad: ""
        }

        CustomButton {
            id: actionButton
            objectName: "measurementRunningButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            icon.source: progress.atTarget ? "qrc:/img/stop.svg" : "qrc:/img/close.svg"
            text: progress.atTarget ? qsTrId("button_stop_recording") : qsTrId("button_cancel_recording")
            onClicked: {
                if (progress.atTarget) {
                    runTime.stop()
                    page.nextStep()
                } else {
                    // A cancel goes out once; the host removes the page.
                    enabled = false
                    page.cancelMeasurement()
                }
            }
        }
    }
}
