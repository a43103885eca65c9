import QtQuick
import QtQml.Models
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The stored entries of one device: recordings, auto-learn data sets and parameter sets,
// newest first, narrowed by name. A row's icon and action follow its kind.
CustomPage {
    id: screen

    property alias model: sortFilter.sourceModel
    readonly property alias sortFilterModel: sortFilter

    signal showPlotEntry(string uuid)
    signal showParameterEntry(string uuid)
    signal showAutoLearnEntry(string uuid)

    function iconOf(row) {
        if (row.hasRecording)
            return "qrc:/img/chart.svg"
        if (row.hasAutoLearnData)
            return "qrc:/img/training_data.svg"
        return "qrc:/img/parameter_list.svg"
    }

    function open(row) {
        if (row.hasRecording)
            showPlotEntry(row.uuid)
        else if (row.hasAutoLearnData)
            showAutoLearnEntry(row.uuid)
        else
            showParameterEntry(row.uuid)
    }

    objectName: "screenHistorySelectEntry"
    title: qsTrId("screen_title_history_select_entry")

    header: SortFilterBar {
        id: bar
        objectName: "historyEntryBar"
        width: screen.width
        sortItem: SortChoiceColumn {
            bar: bar
            choices: [
                { icon: "qrc:/img/sort_time-asc.svg", textId: QT_TRID_NOOP("label_sort_new_to_old"), order: SortFilterModel.Descending, role: DeviceHistoyListModel.DateOfUsage },
                { icon: "qrc:/img/sort_time-desc.svg", textId: QT_TRID_NOOP("label_sort_old_to_new"), order: SortFilterModel.Ascending, role: DeviceHistoyListModel.DateOfUsage },
            ]
        }
        onSortFilterChanged: {
            sortFilter.filterText = filterPattern
            sortFilter.sortRole = sortRole
            sortFilter.sortOrder = sortOrder
        }
    }

    // Opens newest first, as the bar's first choice says, without waiting for the bar's pause.
    SortFilterModel {
        id: sortFilter
        filterRole: DeviceHistoyListModel.DisplayName
        sortRole: DeviceHistoyListModel.DateOfUsage
        sortOrder: SortFilterModel.Descending
    }

    AdjustingGridView {
        id: grid
        objectName: "historyEntryGrid"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        currentIndex: -1
        model: sortFilter

        delegate: Item {
            id: cell

            required property int index
            required property var model

            width: grid.cellWidth
            height: grid.cellHeight

            ListItem {
                id: row
                objectName: "historyEntryRow" + cell.index
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                toolbarEnabled: true
                toolbarMaxButtons: 1
                toolbarButtonModel: ObjectModel {
                    CustomToolButton {
                        objectName: "historyEntrySelect" + cell.index
                        icon.source: "qrc:/img/arrow_right.svg"
                        text: qsTrId("tool_button_select")
                        onClicked: screen.open(cell.model)
                    }
                }
                onClicked: screen.open(cell.model)

                Item {
                    ColoredImage {
                        id: kindIcon
                        objectName: "historyEntryIcon"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: AppStyle.standardButtonHeight * 0.75
                        height: width
                        source: screen.iconOf(cell.model)
                        color: AppStyle.colorForeground
                        opacity: row.enabled ? 1 : 0.3
                    }
                    Column {
                        anchors.left: kindIcon.right
                        anchors.leftMargin: AppStyle.standardMargin
                        anchors.right: dateText.left
                        anchors.rightMargin: AppStyle.standardMargin
                        anchors.verticalCenter: parent.verticalCenter

                        TextPrimary {
                            objectName: "historyEntryDeviceName"
                            width: parent.width
                            elide: Text.ElideRight
                            visible: text !== ""
                            text: cell.model.deviceName
                        }
                        TextSecondary {
                            objectName: "historyEntryName"
                            width: parent.width
                            elide: Text.ElideRight
                            text: cell.model.displayName
                        }
                    }
                    TextTertiary {
                        id: dateText
                        objectName: "historyEntryDate"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: cell.model.dateOfUsage.toLocaleString(Qt.locale(), "yyyy-MM-dd hh:mm")
                    }
                }
            }
        }
    }
}
