import QtQuick
import Kivo.Style

// Progress through a fixed number of steps: a start marker and stepCount segments, each
// ending in a marker. When a step is reached its segment fills from left to right in 300 ms
// and then its end marker pops up in the active colour.
Item {
    id: bar

    property int stepCount: 3
    property int currentStep: 0
    property color activeColor: AppStyle.colorGood
    property color inactiveColor: AppStyle.colorPrimary
    property int stepHeight: 14

    height: stepHeight

    Row {
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width
        height: bar.stepHeight
        spacing: 0

        Rectangle {
            objectName: "stepStartMarker"
            width: bar.stepHeight
            height: width
            radius: width / 2
            color: bar.activeColor
        }

        Repeater {
            model: Math.max(0, bar.stepCount)

            Item {
                id: segment

                required property int index
                readonly property bool reached: index < bar.currentStep

                objectName: "stepSegment" + index
                width: (bar.width - bar.stepHeight) / bar.stepCount
                height: bar.stepHeight

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 3
                    color: bar.inactiveColor
                }

                Rectangle {
                    // The share of the segment filled: reaching a step animates it, while a
                    // resized bar keeps its filled segments whole at once.
                    property real fraction: segment.reached ? 1 : 0

                    objectName: "stepFill"
                    anchors.verticalCenter: parent.verticalCenter
                    width: segment.width * fraction
                    height: 3
                    color: bar.activeColor

                    Behavior on fraction {
                        NumberAnimation { duration: 300; easing.type: Easing.Linear }
                    }
                }

                Rectangle {
                    objectName: "stepEndMarker"
                    x: segment.width - width
                    anchors.verticalCenter: parent.verticalCenter
                    width: bar.stepHeight
                    height: width
                    radius: width / 2
                    color: bar.inactiveColor

                    Rectangle {
                        objectName: "stepDot"
                        anchors.centerIn: parent
                        width: segment.reached ? bar.stepHeight : 0
                        height: width
                        radius: width / 2
                        color: bar.activeColor

                        Behavior on width {
                            SequentialAnimation {
                                PauseAnimation { duration: 300 }
                                NumberAnimation { duration: 300; easing.type: Easing.OutBack }
                            }
                        }
                    }
                }
            }
        }
    }
}
