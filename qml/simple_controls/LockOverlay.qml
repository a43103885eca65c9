import QtQuick
import Kivo.Style

// Fills its parent and, while locked, shows a round lock badge at the parent's right edge.
Item {
    id: overlay

    property bool locked: false

    anchors.fill: parent
    anchors.margins: 0

    Rectangle {
        objectName: "lockBadge"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 2 * AppStyle.standardMargin
        width: overlay.height / 2
        height: width
        radius: width / 2
        visible: overlay.locked
        color: AppStyle.colorPrimary
        border.color: AppStyle.colorForeground

        ColoredImage {
            objectName: "lockBadgeIcon"
            anchors.centerIn: parent
            width: parent.width * 0.75
            height: width
            source: "qrc:/img/lock.svg"
            color: AppStyle.colorAccent
        }
    }
}
