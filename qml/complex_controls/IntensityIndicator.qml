import QtQuick
import Kivo.Style

// A column of 22 LEDs that fills from the bottom with value between minimumValue and
// maximumValue: red at the bottom, then yellow, green at the top. LED 0 is the top one.
Item {
    id: indicator

    property real minimumValue: 0
    property real maximumValue: 0
    property real value: 0
    readonly property real percent: (value - minimumValue) / (maximumValue - minimumValue)
    readonly property int ledCount: 22
    readonly property var colors: ["#38fb35", "#e2d412", "#cc1515"]
    readonly property var colorLimits: [12, 16, ledCount]

    Behavior on value { NumberAnimation { duration: 200; easing.type: Easing.Linear } }

    // The colour of LED index for the current share; unlit LEDs take the background colour.
    // An empty range (minimum equal to maximum) has no share: nothing is lit.
    function indexToColor(index) {
        let result = AppStyle.colorBackgroundAlt
        if (!isFinite(percent))
            return result
        for (let band = 0; band < colorLimits.length; ++band) {
            if (colorLimits[band] > index) {
                const x = Math.floor((1 - percent) * ledCount + 0.5)
                if (x <= index)
                    result = colors[band]
                break
            }
        }
        return result
    }

    function valueToLabel(value) {
        if (value === 10)
            return qsTrId("label_minimum")
        if (value === 100)
            return qsTrId("label_good")
        if (value === 240)
            return qsTrId("label_maximum")
        return ""
    }

    Rectangle {
        id: background
        objectName: "ledBackground"
        anchors.centerIn: parent
        height: parent.height
        width: parent.height / indicator.ledCount
        color: AppStyle.colorBackgroundAlt
        border.color: AppStyle.colorPrimary

        Column {
            id: ledColumn
            anchors.fill: parent
            anchors.margins: AppStyle.standardMargin
            spacing: AppStyle.standardMargin

            Repeater {
                id: leds
                objectName: "leds"
                model: indicator.ledCount
                Rectangle {
                    objectName: "led" + index
                    width: ledColumn.width
                    height: (ledColumn.height - indicator.ledCount * ledColumn.spacing) / indicator.ledCount
                    radius: 2
                    color: indicator.indexToColor(index)
                    border.width: AppStyle.standardMargin
                    border.color: Qt.darker(color, 1.1)
                    Behavior on color { ColorAnimation { duration: 200 } }
                }
            }
        }
    }
}
