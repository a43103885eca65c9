import QtQuick
import QtQuick.Controls
import Kivo.Style

// A turning list of values with a unit suffix; entries fade with their distance from the
// centre, where two short marks bracket the current value.
Tumbler {
    id: control

    property string suffix: ""

    // Shows a stored value: the view is turned first, so that view and index agree at once.
    function setCurrentIndex(index) {
        positionViewAtIndex(index, Tumbler.Center)
        currentIndex = index
    }

    delegate: TextPrimary {
        required property var modelData
        required property int index

        objectName: "tumblerEntry" + index
        text: modelData + control.suffix
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (control.visibleItemCount / 2)
    }

    background: Item {
        Rectangle {
            objectName: "tumblerTopLine"
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: AppStyle.colorForeground
            opacity: control.enabled ? 0.3 : 0.1
        }
        Rectangle {
            objectName: "tumblerBottomLine"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppStyle.colorForeground
            opacity: control.enabled ? 0.3 : 0.1
        }
    }

    Rectangle {
        objectName: "tumblerUpperMark"
        anchors.horizontalCenter: parent.horizontalCenter
        y: control.height * 0.4
        width: 40
        height: 1
        color: AppStyle.colorForeground
    }
    Rectangle {
        objectName: "tumblerLowerMark"
        anchors.horizontalCenter: parent.horizontalCenter
        y: control.height * 0.6
        width: 40
        height: 1
        color: AppStyle.colorForeground
    }
}
