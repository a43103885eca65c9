import QtQuick
import "qrc:/simple_controls"

// The Visualize tab: the choice of the variables to plot. The choice is kept in the list
// model's isSelected roles, so it outlives the plot page. While a recording runs the choice is
// not handed on (the recording keeps the values it started with), and the page says why.
ScreenDataSelection {
    property bool recordingRuns: false

    objectName: "screenPlotDataSelection"
    title: qsTrId("screen_title_visualize_data")
    selectButtonText: qsTrId("button_plot")
    decriptionText: qsTrId("text_select_plot_data")
    blockedText: recordingRuns ? qsTrId("text_plot_selection_while_recording") : ""
}
