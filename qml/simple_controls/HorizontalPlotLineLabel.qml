import QtQuick
import Kivo.Style

// The name and value of a horizontal plot line, placed so that the line crosses both texts at
// two thirds of their height. A child of the chart: positions are in the chart's coordinates.
Item {
    id: plotLabel

    required property var chart
    required property var axis
    property string label: ""
    property real value: 0
    property real horizontalLabelPosition: 0.05
    property real horizontalValuePosition: 0.95

    readonly property rect plotArea: chart ? chart.plotArea : Qt.rect(0, 0, 0, 0)
    readonly property real axisSpan: axis ? axis.max - axis.min : 0
    // Height of the line in the chart; a degenerate axis puts it on the plot area's bottom.
    readonly property real lineY: plotArea.y + plotArea.height
                                  - (axisSpan !== 0 ? (value - axis.min) * plotArea.height / axisSpan : 0)

    x: plotArea.x
    y: lineY - height / 1.5
    width: plotArea.width
    height: Math.max(nameText.height, valueText.height)

    TextSecondary {
        id: nameText
        objectName: "plotLineName"
        x: plotLabel.width * plotLabel.horizontalLabelPosition
        text: plotLabel.label
    }

    TextValue {
        id: valueText
        objectName: "plotLineValue"
        x: plotLabel.width * plotLabel.horizontalValuePosition - width
        text: Math.floor(plotLabel.value).toString()
    }
}
