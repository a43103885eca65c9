import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the demonstration chart as the setup screens place it, with the two handles at 20 %
// and 80 % of the plot and the marked span between them.
CustomPage {
    width: 500
    height: 800

    DemoChart {
        id: chart
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        height: 420

        readonly property rect plot: plotArea

        DragHandle {
            id: first
            x: chart.plot.x + 0.2 * chart.plot.width - width / 2
            y: chart.plot.y + (chart.plot.height - height) / 2
            dragMinimum: chart.plot.x - width
            dragMaximum: second.x - width
        }
        DragHandle {
            id: second
            x: chart.plot.x + 0.8 * chart.plot.width - width / 2
            y: chart.plot.y + (chart.plot.height - height) / 2
            dragMinimum: first.x + width
            dragMaximum: chart.plot.x + chart.plot.width
        }
        Rectangle {
            x: first.x + first.width
            y: chart.plot.y
            width: second.x - x
            height: chart.plot.height
            color: AppStyle.colorAccent
            opacity: 0.3
        }
    }
}
