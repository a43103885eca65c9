import QtQuick
import "qrc:/simple_controls"

// The devices of the local history.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenHistorySelectDevice"

    property var model: null

    signal showEntry(string uuid)
}
