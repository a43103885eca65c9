import QtQuick
import "qrc:/simple_controls"

// The Status tab: the device's live state, messages, counters and safety settings.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenDeviceStatus"
    title: qsTrId("screen_title_device_status")

    property bool hasInternalCommunication: false
    property bool isFlameOn: false
    property bool hasError: false
    property bool hasWarning: false
    property bool hasInformation: false
    property string operationMode: ""
    property int operationModeNum: 0
    property string singleChannelCountDown: ""
    property var messageInformation: []
    property var messageWarning: []
    property var messageSimpleError: []
    property var messageCriticalError: []
    property bool showAuditlog: false
    property bool canDoDeviceRepairConfirmation: false
    property bool needsDeviceRepairConfirmation: false
    property string operatingTime: ""
    property string operatingTimeSeconds: ""
    property string timeFlameOn: ""
    property string timeFlameOff: ""
    property int overallHealthIndex: 0
    property real relaisSwitchCycles: 0
    property real deviceTemperature: 0
    property real deviceTemperatureMax: 0
    property bool hasTemperatureHistory: false
    property string deviceName: ""
    property string serialNumber: ""
    property bool showFirmwareUpdate: false
    property bool enableFirmwareUpdate: false
    property int settingsQualityRating: 0
    property int numberOfRanges: 0
    property int activeRange: 0
    property real intensity: 0
    property var settingsLoaded: []
    property var ffdt: []
    property var threshold: []
    property var uiWeight: []
    property var uvFilter: []
    property var irFilter: []
    property bool hasUISensor: false
    property bool hasUVFilter: false
    property bool hasIRFilter: false
    property string dsVersion: ""
    property string bootloaderVersion: ""
    property string fmVersion: ""

    signal readDeviceSettings(int range)
    signal readMessageLog()
    signal readAuditLog()
    signal confirmDeviceRepair()
    signal startFirmwareUpdate()
}
