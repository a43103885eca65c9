import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// One step of a multi-step process in a frame: its description at the left, at the right a
// spinner while the step runs, then a success or a failure mark.
Item {
    id: item

    property alias content: holder.contentItem
    readonly property int contentHeight: holder.contentItem ? holder.height : 0
    property bool isActive: false
    property bool isSuccessFull: false

    implicitHeight: Math.max(contentHeight, busyIndicator.height)

    Rectangle {
        objectName: "progressStepFrame"
        anchors.fill: parent
        radius: AppStyle.standardRadius
        color: AppStyle.colorPrimary
        border.width: 1
        border.color: AppStyle.colorButtonBorder
    }

    Row {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        Control {
            id: holder
            objectName: "progressStepContent"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - busyIndicator.width - parent.spacing
            padding: 0
        }

        CustomBusyIndicator {
            id: busyIndicator
            objectName: "progressStepBusy"
            anchors.verticalCenter: parent.verticalCenter
            size: AppStyle.standardButtonHeight
            alwaysVisible: true
            running: item.isActive
            showSuccess: !item.isActive
            isSuccessFull: item.isSuccessFull
        }
    }
}
