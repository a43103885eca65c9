import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: account and token rows, device-history rows (with a safety tag, with a serial
// number only, with neither, one highlighted) and an empty grid.
CustomPage {
    width: 500
    height: 800

    Column {
        anchors.fill: parent
        anchors.margins: 6
        spacing: AppStyle.standardMargin

        Account {
            width: parent.width
            name: "Technician"
        }
        Account {
            width: parent.width
            name: "Night shift (disabled)"
            isEnabled: false
        }
        ListItem {
            width: parent.width
            toolbarEnabled: true
            toolbarButtonModel: ObjectModel {
                CustomToolButton { text: "Rename"; icon.source: "qrc:/img/rename.svg" }
                CustomToolButton { text: "Delete"; icon.source: "qrc:/img/delete.svg" }
            }
            Token { name: "Key of the night shift" }
        }
        ListItem {
            width: parent.width
            height: AppStyle.defaultListItemHeight
            toolbarEnabled: true
            toolbarButtonModel: ObjectModel {
                CustomToolButton { text: qsTrId("tool_button_select"); icon.source: "qrc:/img/arrow_right.svg" }
            }
            SavedDevice {
                deviceName: "Boiler 1"
                deviceType: "FM 29232 UV"
                safetyTag: "4711"
                deviceSN: "A-17"
                date: "2024-03-05"
                time: "14:07"
            }
        }
        ListItem {
            width: parent.width
            height: AppStyle.defaultListItemHeight
            toolbarEnabled: true
            toolbarButtonModel: ObjectModel {
                CustomToolButton { text: qsTrId("tool_button_select"); icon.source: "qrc:/img/arrow_right.svg" }
            }
            SavedDevice {
                selected: true
                deviceName: "Kiln"
                deviceType: "FM 29232 IR"
                deviceSN: "B-2"
                date: "2023-11-30"
                time: "06:45"
            }
        }
        ListItem {
            width: parent.width
            height: AppStyle.defaultListItemHeight
            SavedDevice {
                deviceName: "Dryer with a rather long name that leaves no room"
                deviceType: "FM 29232 IR"
                date: "2022-01-02"
                time: "23:59"
            }
        }
        AdjustingGridView {
            width: parent.width
            height: 150
            model: 0
        }
    }
}
