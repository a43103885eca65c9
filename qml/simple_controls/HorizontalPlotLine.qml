import QtQuick
import QtCharts

// A horizontal line at value across the x range its axis had when the line was created. The
// series always holds exactly its two end points: a new value moves both instead of adding.
LineSeries {
    id: line

    property real value: 0

    // The end points as they are in the series; replace() finds points by their coordinates.
    property real leftX: 0
    property real rightX: 0
    property real pointsY: 0
    property bool placed: false

    onValueChanged: {
        if (!placed)
            return
        replace(leftX, pointsY, leftX, value)
        replace(rightX, pointsY, rightX, value)
        pointsY = value
    }

    Component.onCompleted: {
        leftX = axisX ? axisX.min : 0
        rightX = axisX ? axisX.max : 1
        pointsY = value
        clear()
        append(leftX, pointsY)
        append(rightX, pointsY)
        placed = true
    }
}
