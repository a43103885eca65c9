import QtQuick
import "qrc:/simple_controls"

// The live plot of the selected variables.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenPlotData"

    property var plotVariables: null
    function addData(time, values, minimums, maximums) {}
    function savingFinished(success) {}

    signal startRecording()
    signal stopRecording()
    signal dataRequested(var from, var to, real pointsPerSecond)
    signal saveData(string name)
    signal exportData(var name)
    signal goBack()
}
