import QtQuick
import "qrc:/simple_controls"

// Writing settings to the device and reading them back.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenUnlockAndWrite"

    property int writeProgress: 0
    property bool showWriteProgress: false
    property int readProgress: 0
    property bool showReadProgress: false
    property string checkSumWritten: ""
    property string checkSumRead: ""
    function showErrorMessage() {}

    signal canceled()
    signal finished()
}
