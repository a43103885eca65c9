import QtQuick
import "qrc:/simple_controls"

// The saved parameter sets of one device.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenHistorySelectEntry"

    property var model: null

    signal showParameterEntry(string uuid)
}
