import QtQuick
import "qrc:/simple_controls"

// The service area: temperature log, message counters and switch cycles.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenOrvanService"

    property bool isManufacturer: false
    property var lowTempDurations: []
    property var highTempDurations: []
    property real maximumTemperature: 0
    property real minimumTemperature: 0
    property var messageCountModel: null

    signal resetTemperatureLog()
    signal resetMessageCounter()
    signal resetSwitchCycles()
}
