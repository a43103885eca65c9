import QtQuick
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The devices of the local history, one row each; a row or its Select button opens the
// device's stored entries.
CustomPage {
    id: screen

    property alias model: grid.model

    signal showEntry(string uuid)

    objectName: "screenHistorySelectDevice"
    title: qsTrId("screen_title_history_select_device")

    AdjustingGridView {
        id: grid
        objectName: "historyDeviceGrid"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        currentIndex: -1

        delegate: Item {
            id: cell

            required property int index
            required property var model

            width: grid.cellWidth
            height: grid.cellHeight

            ListItem {
                id: row
                objectName: "historyDeviceRow" + cell.index
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                toolbarEnabled: true
                toolbarMaxButtons: 1
                toolbarButtonModel: ObjectModel {
                    CustomToolButton {
                        objectName: "historyDeviceSelect" + cell.index
                        icon.source: "qrc:/img/arrow_right.svg"
                        text: qsTrId("tool_button_select")
                        onClicked: screen.showEntry(cell.model.uuid)
                    }
                }
                onClicked: screen.showEntry(cell.model.uuid)

                SavedDevice {
                    selected: row.hovered
                    date: cell.model.dateOfUsage.toLocaleString(Qt.locale(), "yyyy-MM-dd")
                    time: cell.model.dateOfUsage.toLocaleString(Qt.locale(), "hh:mm")
                    displayName: cell.model.displayName
                    deviceName: cell.model.deviceName
                    deviceType: cell.model.deviceType
                    deviceSN: cell.model.serialNumber
                    safetyTag: String(cell.model.safetyTag)
                }
            }
        }
    }
}
