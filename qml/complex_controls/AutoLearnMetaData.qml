import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// One auto-learn data set as a list row shows it: a line for the flame and one for the
// background measurement (each with its range, name and time), or the placeholder's text.
// The item declares no height of its own; its container gives it room.
Item {
    id: item

    property string commentFlame
    property string commentBacklight
    property int rangeFlame: 0
    property int rangeBacklight: 0
    property alias dateFlame: flameTime.wallClockTime
    property alias opTimeFlame: flameTime.operatingTime
    property alias dateBacklight: backlightTime.wallClockTime
    property alias opTimeBacklight: backlightTime.operatingTime
    property bool hasFlameData: false
    property bool hasBacklightData: false
    property bool isDummyEntry: false

    // Ranges A to D; a range the program does not know (a stored set may carry any number)
    // gets no icon rather than a picture that does not exist.
    function rangeIcon(range) {
        const icons = ["qrc:/img/range_a.svg", "qrc:/img/range_b.svg", "qrc:/img/range_c.svg", "qrc:/img/range_d.svg"]
        return range >= 0 && range < icons.length ? icons[range] : ""
    }

    readonly property int iconSize: AppStyle.fontSizeSecondaryText

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        Row {
            id: flameLine
            objectName: "autoLearnFlameLine"
            width: parent.width
            spacing: AppStyle.standardMargin
            visible: item.hasFlameData && !item.isDummyEntry

            Image {
                width: item.iconSize
                height: item.iconSize
                sourceSize.width: width
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                source: "qrc:/img/flame_on.svg"
            }
            ColoredImage {
                objectName: "autoLearnFlameRangeIcon"
                width: item.iconSize
                height: item.iconSize
                color: AppStyle.colorForeground
                source: item.rangeIcon(item.rangeFlame)
            }
            TextSecondary {
                id: flameComment
                objectName: "autoLearnFlameComment"
                width: Math.min(implicitWidth, flameLine.width / 2)
                elide: Text.ElideRight
                text: item.commentFlame !== "" ? item.commentFlame : "no name"
            }
            TimeStamp {
                id: flameTime
                objectName: "autoLearnFlameTime"
                anchors.verticalCenter: flameComment.verticalCenter
                width: Math.max(0, flameLine.width - 2 * item.iconSize - flameComment.width - 3 * flameLine.spacing)
            }
        }

        Row {
            id: backlightLine
            objectName: "autoLearnBacklightLine"
            width: parent.width
            spacing: AppStyle.standardMargin
            visible: item.hasBacklightData && !item.isDummyEntry

            Image {
                width: item.iconSize
                height: item.iconSize
                sourceSize.width: width
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                source: "qrc:/img/flame_off.svg"
            }
            ColoredImage {
                objectName: "autoLearnBacklightRangeIcon"
                width: item.iconSize
                height: item.iconSize
                color: AppStyle.colorForeground
                source: item.rangeIcon(item.rangeBacklight)
            }
            TextSecondary {
                id: backlightComment
                objectName: "autoLearnBacklightComment"
                width: Math.min(implicitWidth, backlightLine.width / 2)
                elide: Text.ElideRight
                text: item.commentBacklight !== "" ? item.commentBacklight : "no name"
            }
            TimeStamp {
                id: backlightTime
                objectName: "autoLearnBacklightTime"
                anchors.verticalCenter: backlightComment.verticalCenter
                width: Math.max(0, backlightLine.width - 2 * item.iconSize - backlightComment.width - 3 * backlightLine.spacing)
            }
        }

        Row {
            objectName: "autoLearnPlaceholderLine"
            width: parent.width
            spacing: AppStyle.standardMargin
            visible: item.isDummyEntry

            Item {
                width: item.iconSize
                height: item.iconSize
            }
            TextSecondary {
                objectName: "autoLearnPlaceholderText"
                width: parent.width - item.iconSize - parent.spacing
                elide: Text.ElideRight
                text: item.commentFlame
            }
        }
    }
}
