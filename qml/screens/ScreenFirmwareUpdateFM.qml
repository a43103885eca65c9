import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The steps of a safety-firmware update: the user resets the device and moves the USB cable
// as each step asks, while the update handler reports the steps. A popup says so while the
// cable sits on the safety processor that is already done, and a notice above Done says when
// the update ended with only the first processor on the new firmware.
CustomPage {
    id: screen

    enum Step { FirstReset, SecondResetAndConnectFM1, UploadFM1, ConnectFM2, UploadFM2, ConnectDS, ThirdReset, Check }

    property string wantedFMVersion: ""
    property string newFMVersion: ""
    property int updateStep: -1
    property int successStep: -1
    property int activeStep: -1
    property real uploadProgress: 0
    property bool wrongFMConnected: false
    // Only the first safety processor took the new image: the two run different versions.
    property bool processorsDiffer: false
    readonly property alias wrongProcessorPopup: wrongProcessorPopup

    signal finished()

    function uploadText(step) {
        return uploadProgress > 0 || successStep >= step ? qsTrId("text_fm_step_uploading") : qsTrId("text_fm_step_preparing_upload")
    }

    objectName: "screenFirmwareUpdateFM"
    title: qsTrId("screen_title_firmware_update")
    subTitle: qsTrId("text_fixed_safety_firmware")

    onWrongFMConnectedChanged: {
        if (wrongFMConnected)
            wrongProcessorPopup.open()
        else
            wrongProcessorPopup.close()
    }
    Component.onCompleted: {
        if (wrongFMConnected)
            wrongProcessorPopup.open()
    }

    header: Item {
        implicitHeight: progressBar.height + 2 * AppStyle.standardMargin

        SteppedProgressBar {
            id: progressBar
            objectName: "firmwareStepsBar"
            anchors.centerIn: parent
            width: parent.width * 0.75
            stepCount: 7
            currentStep: Math.max(0, screen.updateStep)
        }
    }

    CustomScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: processorsDifferNotice.top
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth

        Column {
            width: parent.width
            spacing: AppStyle.standardMargin

            FirmwareStepRow {
                objectName: "stepRowFirstReset"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.FirstReset
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_fm_step_first_reset")
            }
            FirmwareStepRow {
                objectName: "stepRowSecondResetAndConnectFM1"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.SecondResetAndConnectFM1
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_fm_step_connect_fm1")
            }
            FirmwareStepRow {
                objectName: "stepRowUploadFM1"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.UploadFM1
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: screen.uploadText(step)
                showBar: isRunning
                barValue: screen.uploadProgress
            }
            FirmwareStepRow {
                objectName: "stepRowConnectFM2"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.ConnectFM2
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_fm_step_connect_fm2")
            }
            FirmwareStepRow {
                objectName: "stepRowUploadFM2"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.UploadFM2
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: screen.uploadText(step)
                showBar: isRunning
                barValue: screen.uploadProgress
            }
            FirmwareStepRow {
                objectName: "stepRowConnectDS"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.ConnectDS
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_fm_step_connect_ds")
            }
            FirmwareStepRow {
                objectName: "stepRowThirdReset"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.ThirdReset
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                text: qsTrId("text_fm_step_third_reset")
            }
            FirmwareStepRow {
                objectName: "stepRowCheck"
                width: parent.width
                step: ScreenFirmwareUpdateFM.Step.Check
                updateStep: screen.updateStep
                activeStep: screen.activeStep
                successStep: screen.successStep
                isCheck: true
                checkPassed: screen.newFMVersion !== "" && screen.newFMVersion === screen.wantedFMVersion
                text: qsTrId("text_fm_step_check").arg(screen.newFMVersion)
            }
        }
    }

    // Takes no room while hidden, so that the rows keep their place.
    Item {
        id: processorsDifferNotice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: doneButton.top
        anchors.leftMargin: AppStyle.standardMargin
        anchors.rightMargin: AppStyle.standardMargin
        anchors.bottomMargin: processorsDifferNoticeText.visible ? AppStyle.standardMargin : 0
        height: processorsDifferNoticeText.visible ? processorsDifferNoticeText.implicitHeight : 0

        TextPrimary {
            id: processorsDifferNoticeText
            objectName: "firmwareProcessorsDifferText"
            width: parent.width
            visible: screen.processorsDiffer
            wrapMode: Text.WordWrap
            color: AppStyle.colorError
            text: qsTrId("text_fm_processors_differ")
        }
    }

    CustomButton {
        id: doneButton
        objectName: "firmwareFinishButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppStyle.standardMargin
        text: qsTrId("text_fixed_done")
        enabled: screen.updateStep >= ScreenFirmwareUpdateFM.Step.Check
        onClicked: screen.finished()
    }

    CustomPopup {
        id: wrongProcessorPopup
        objectName: "wrongProcessorPopup"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? parent.width * 0.8 : 300
        modal: true
        closePolicy: Popup.NoAutoClose

        contentItem: TextPrimary {
            objectName: "wrongProcessorText"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("text_fm_wrong_processor")
        }
    }
}
