import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// Follows a write of safety settings into the device: the write and the read-back progress,
// and the checksums of the sent and of the read-back parameters for the user to compare. The
// user judges the result once the transfer is through; OK counts only when both checksums are
// known and equal, and leads through the functional-validation notice to finished().
CustomPage {
    id: page

    objectName: "screenUnlockAndWrite"
    subTitle: qsTrId("screen_subtitle_save_config")

    property int writeProgress: 0
    property bool showWriteProgress: true
    property int readProgress: 0
    property bool showReadProgress: true
    property string checkSumWritten: "??-??-??-??"
    property string checkSumRead: "??-??-??-??"

    // The write is through, and so is the read-back when it is shown.
    readonly property bool transferDone: writeProgress >= 100 && (readProgress >= 100 || !showReadProgress)
    readonly property bool checkSumsKnown: isKnownCheckSum(checkSumWritten) && isKnownCheckSum(checkSumRead)
    readonly property bool checkSumsMatch: checkSumsKnown && checkSumWritten === checkSumRead
    readonly property bool checkSumsDiffer: checkSumsKnown && checkSumWritten !== checkSumRead
    readonly property alias functionalValidationDialog: validationDialog
    readonly property alias transferErrorDialog: errorDialog

    // Raised by the page's owner right after pushing it when the owner starts the write.
    signal startTransfer()
    signal canceled()
    signal finished()

    // Eight hexadecimal digits in pairs; anything else (the placeholder) is not yet known.
    function isKnownCheckSum(text) {
        return /^[0-9A-F]{2}(-[0-9A-F]{2}){3}$/.test(text)
    }

    // The reason the transfer failed, when its owner knows it; else the general explanation.
    function showErrorMessage(reason) {
        errorDialog.reason = reason || ""
        errorDialog.open()
    }

    CustomScrollView {
        id: scrollView
        objectName: "unlockAndWriteScrollView"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth
        contentHeight: content.height

        Column {
            id: content
            width: scrollView.availableWidth
            spacing: AppStyle.paragraphDistance

            TextPrimary {
                objectName: "writeProgressLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.showWriteProgress
                text: qsTrId("text_writing_progress")
            }
            CustomProgressBar {
                objectName: "writeProgressBar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 3 / 4
                visible: page.showWriteProgress
                from: 0
                to: 100
                value: page.writeProgress
            }
            TextPrimary {
                objectName: "readProgressLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.showReadProgress
                text: qsTrId("text_validating_parameters")
            }
            CustomProgressBar {
                objectName: "readProgressBar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 3 / 4
                visible: page.showReadProgress
                from: 0
                to: 100
                value: page.readProgress
            }
            TextPrimary {
                objectName: "checkSumWrittenLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("label_checksum_parameters_sent")
            }
            CheckSumBox {
                objectName: "checkSumWrittenBox"
                text: page.checkSumWritten
            }
            TextPrimary {
                objectName: "checkSumReadLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("label_checksum_parameters_received")
            }
            CheckSumBox {
                objectName: "checkSumReadBox"
                text: page.checkSumRead
            }
            TextPrimary {
                objectName: "checkSumMismatchText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: page.checkSumsDiffer
                color: AppStyle.colorBad
                text: qsTrId("text_checksums_differ")
            }
            TextPrimary {
                objectName: "compareCheckSumsText"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTrId("info_text_compare_checksums")
            }
        }
    }

    footer: Row {
        objectName: "unlockAndWriteFooter"
        width: page.width
        enabled: page.transferDone

        CustomButton {
            objectName: "notOkButton"
            width: parent.width / 2
            implicitHeight: AppStyle.standardButtonHeight
            text: qsTrId("button_not_ok")
            onClicked: page.canceled()
        }
        CustomButton {
            objectName: "okButton"
            width: parent.width / 2
            implicitHeight: AppStyle.standardButtonHeight
            enabled: page.checkSumsMatch
            text: qsTrId("button_ok")
            onClicked: validationDialog.open()
        }
    }

    // A checksum in a framed box one margin wider than its text on each side; red while the
    // two differ.
    component CheckSumBox: Rectangle {
        property alias text: value.text

        anchors.horizontalCenter: parent.horizontalCenter
        width: value.implicitWidth + 2 * AppStyle.standardMargin
        height: value.implicitHeight + 2 * AppStyle.standardMargin
        color: AppStyle.colorPrimary
        border.color: page.checkSumsDiffer ? AppStyle.colorBad : AppStyle.colorForeground
        border.width: 1

        TextValue {
            id: value
            anchors.centerIn: parent
        }
    }

    CustomDialog {
        id: validationDialog
        objectName: "functionalValidationDialog"
        dialogTitle: qsTrId("dialog_title_functional_validation")
        acceptButtonText: qsTrId("button_accept")
        acceptButtonIcon: "qrc:/img/agree.svg"

        onAccepted: page.finished()

        CustomScrollView {
            id: validationScroll
            anchors.fill: parent
            contentWidth: availableWidth
            contentHeight: validationText.height

            TextPrimary {
                id: validationText
                objectName: "functionalValidationText"
                width: validationScroll.availableWidth
                wrapMode: Text.Wrap
                textFormat: Text.RichText
                text: qsTrId("info_text_functional_validation")
            }
        }
    }

    DialogErrorMessage {
        id: errorDialog
        objectName: "transferErrorDialog"
        qualityRating: QualityInfo.QualityRating.Bad
        property string reason: ""
        message: qsTrId("text_parameter_transfer_failed")
        explanation: reason !== "" ? reason : qsTrId("text_parameter_transfer_failed_explanation")

        onAccepted: page.canceled()
    }
}
