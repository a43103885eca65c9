import QtQuick
import "qrc:/simple_controls"

// The device's interface and output settings.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenDeviceSettings"

    property bool hasBluetooth: false
    property string currentDeviceName: ""
    property string newDeviceName: ""
    property int sensorType: 0
    property int currentModbusAddress: 0
    property int currentModbusComSettings: 0
    property int currentModbusTermination: 0
    property var currentTypeCode: []
    property var currentSignalRangeMin: []
    property var currentSignalRangeMax: []
    property var currentErrorCurrent: []
    property var currentErrorCurrentEnabled: []
    property int currentCurrentRange: 0
    property int numberOfOutputs: 0
    property bool isInitialized: false
    property int selectedModbusAddress: currentModbusAddress
    property int selectedModbusComSettings: currentModbusComSettings
    property int selectedModbusTermination: currentModbusTermination
    property int selectedCurrentRange: currentCurrentRange
    function resetToDefaults(task) {}

    signal bleRemovePairing()
    signal requestDefaultValues()
    signal variableTypeCodeChanged(int index, int typeCode)
    signal signalRangeChanged(int index, real rangeMin, real rangeMax)
    signal errorCurrentChanged(int index, int errorCurrent)
    signal errorCurrentEnabledChanged(int index, bool enabled)
    signal saveDeviceSettings()
    signal close()
}
