import QtQuick
import "qrc:/simple_controls"

// The choice of the firmware files to install.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenFirmwareUpdateSelectFiles"

    property bool firmwareHasUpdateDS: false
    property string firmwareFileDS: ""
    property string firmwareVersionUpdateDS: ""
    property string firmwareVersionNowDS: ""
    property bool firmwareHasUpdateFM: false
    property string firmwareFileFM: ""
    property string firmwareVersionUpdateFM: ""
    property string firmwareVersionNowFM: ""

    signal startUpdate()
    signal selectFiles(var files)
    signal goBack()
}
