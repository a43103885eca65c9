import QtQuick
import "qrc:/simple_controls"

// The device's message log.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenMessageLog"

    property var messageLogModel: null

    signal updateMessageLog()
    signal exportMessageLog(var url)
}
