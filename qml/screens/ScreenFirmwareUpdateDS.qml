import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The steps of a communication-firmware update as the update handler reports them; Finish
// once the new version has been read, whether it matches the file's or not. When a safety
// update was to follow and this one failed, a notice above Finish says it will not start.
CustomPage {
    id: screen

    enum Step { BLEUpload, Connect, Upload, Reboot, Check }

    property bool hasBLE: false
    property string wantedDSVersion: ""
    property string newDSVersion: ""
    property int updateStep: -1
    property int successStep: -1
    property int activeStep: -1
    property real uploadProgress: 0
    // A safety update was to follow, and is not started since this update failed.
    property bool safetyUpdateWithheld: false
    // The reboot bar: one tick per 100 ms while the reboot runs, full after 30 s.
    property int rebootTicks: 0
    property int rebootTickInterval: 100
    readonly property int rebootTicksFull: 300

    signal finished()

    objectName: "screenFirmwareUpdateDS"
    title: qsTrId("screen_title_firmware_update")
    subTitle: qsTrId("text_fixed_communication_firmware")

    Timer {
        objectName: "rebootTimer"
        interval: screen.rebootTickInterval
        repeat: true
        running: screen.activeStep === ScreenFirmwareUpdateDS.Step.Reboot && screen.rebootTicks < screen.rebootTicksFull
        onTriggered: screen.rebootTicks = Math.min(screen.rebootTicks + 1, screen.rebootTicksFull)
    }

    header: Item {
        implicitHeight: progressBar.height + 2 * AppStyle.standardMargin

        SteppedProgressBar {
            id: progressBar
            objectName: "firmwareStepsBar"
            anchors.centerIn: parent
            width: parent.width * 0.75
            stepCount: 4
            currentStep: Math.max(0, screen.updateStep)
        }
    }

    CustomScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: safetyWithheldNotice.top
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth

        Column {
            width: parent.width
            spacing: AppStyle.standardMargin

            FirmwareStepRow {
                objectName: "stepRowBLEUpload"
                width: parent.width
                step: ScreenFirmwareUpdateDS.Step.BLEUpload
                updateStep: screen.hasBLE ? screen.updateStep : -1
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_upload_bt_firmware")
            }
            FirmwareStepRow {
                objectName: "stepRowConnect"
                width: parent.width
                step: ScreenFirmwareUpdateDS.Step.Connect
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_wait_ds_update_ready")
            }
            FirmwareStepRow {
                objectName: "stepRowUpload"
                width: parent.width
                step: ScreenFirmwareUpdateDS.Step.Upload
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: screen.uploadProgress > 0 || successStep >= step
                      ? qsTrId("text_upload_ds_firmware") : qsTrId("text_prepare_ds_firmware_upload")
                showBar: isRunning && screen.uploadProgress > 0
                barValue: screen.uploadProgress
            }
            FirmwareStepRow {
                objectName: "stepRowReboot"
                width: parent.width
                step: ScreenFirmwareUpdateDS.Step.Reboot
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_update_wait_ds_reboot")
                showBar: isRunning
                barTo: screen.rebootTicksFull
                barValue: screen.rebootTicks
            }
            FirmwareStepRow {
                objectName: "stepRowCheck"
                width: parent.width
                step: ScreenFirmwareUpdateDS.Step.Check
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                isCheck: true
                checkPassed: screen.newDSVersion !== "" && screen.newDSVersion === screen.wantedDSVersion
                text: qsTrId("text_ds_firmware_version") + ": " + screen.newDSVersion
            }
        }
    }

    // Takes no room while hidden, so that the rows keep their place.
    Item {
        id: safetyWithheldNotice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: finishButton.top
        anchors.leftMargin: AppStyle.standardMargin
        anchors.rightMargin: AppStyle.standardMargin
        anchors.bottomMargin: safetyWithheldNoticeText.visible ? AppStyle.standardMargin : 0
        height: safetyWithheldNoticeText.visible ? safetyWithheldNoticeText.implicitHeight : 0

        TextPrimary {
            id: safetyWithheldNoticeText
            objectName: "firmwareSafetyWithheldText"
            width: parent.width
            visible: screen.safetyUpdateWithheld
            wrapMode: Text.WordWrap
            color: AppStyle.colorError
            text: qsTrId("text_ds_failed_safety_not_started")
        }
    }

    CustomButton {
        id: finishButton
        objectName: "firmwareFinishButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppStyle.standardMargin
        text: qsTrId("button_finish")
        enabled: screen.updateStep >= ScreenFirmwareUpdateDS.Step.Check
        onClicked: screen.finished()
    }
}
