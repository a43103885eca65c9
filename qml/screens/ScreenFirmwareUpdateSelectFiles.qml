import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The choice of the firmware file to install: the file's part, its current and new version,
// and the start of the update. Every choice replaces the one before.
CustomPage {
    id: screen

    property bool firmwareHasUpdateDS: false
    property string firmwareFileDS: ""
    property string firmwareVersionUpdateDS: ""
    property string firmwareVersionNowDS: ""
    property bool firmwareHasUpdateFM: false
    property string firmwareFileFM: ""
    property string firmwareVersionUpdateFM: ""
    property string firmwareVersionNowFM: ""
    readonly property alias fileDialog: fileDialog

    signal startUpdate()
    signal selectFiles(var files)
    signal goBack()

    function onLeave() {
        goBack()
    }

    objectName: "screenFirmwareUpdateSelectFiles"
    title: qsTrId("text_fixed_firmware_update")

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        CustomButton {
            objectName: "selectUpdateFilesButton"
            width: parent.width
            text: qsTrId("button_select_update_files")
            onClicked: fileDialog.open()
        }

        FirmwareUpdateDetails {
            objectName: "firmwareDetailsDS"
            width: parent.width
            height: childrenRect.height
            visible: screen.firmwareHasUpdateDS
            title: qsTrId("label_communication_firmware")
            fileName: screen.firmwareFileDS
            versionFrom: screen.firmwareVersionNowDS
            versionTo: screen.firmwareVersionUpdateDS
        }

        FirmwareUpdateDetails {
            objectName: "firmwareDetailsFM"
            width: parent.width
            height: childrenRect.height
            visible: screen.firmwareHasUpdateFM
            title: qsTrId("label_safety_firmware")
            fileName: screen.firmwareFileFM
            versionFrom: screen.firmwareVersionNowFM
            versionTo: screen.firmwareVersionUpdateFM
        }
    }

    CustomButton {
        id: startButton
        objectName: "startFirmwareUpdateButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppStyle.standardMargin
        text: qsTrId("button_start_firmware_update")
        enabled: screen.firmwareHasUpdateDS || screen.firmwareHasUpdateFM
        onClicked: screen.startUpdate()
    }

    FileDialog {
        id: fileDialog
        objectName: "firmwareFileDialog"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Firmware update files (*.zip)", "All files (*)"]
        onAccepted: screen.selectFiles([selectedFile])
    }
}
