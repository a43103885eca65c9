import QtQuick
import "qrc:/simple_controls"

// The Visualize tab: the choice of the variables to plot. The choice is kept in the list
// model's isSelected roles, so it outlives the plot page.
ScreenDataSelection {
    objectName: "screenPlotDataSelection"
    title: qsTrId("screen_title_visualize_data")
    selectButtonText: qsTrId("button_plot")
    decriptionText: qsTrId("text_select_plot_data")
}
