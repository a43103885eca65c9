import QtQuick
import "qrc:/simple_controls"

// The Visualize tab: the choice of the variables to plot.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenPlotDataSelection"
    title: qsTrId("screen_title_visualize_data")

    property var listModel: null

    signal variablesSelected()
}
