import QtQuick
import "qrc:/simple_controls"

// The saved settings to transmit.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenTransmissionDataSelection"

    property string selectButtonText: ""
    property var listModel: null

    signal transmitData(string uuid)
}
