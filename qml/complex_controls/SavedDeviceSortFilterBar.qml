import QtQuick
import Kivo.Models

// The sort and filter bar of the saved devices (DeviceHistoyListModel): stored data sets as
// filters; newest, oldest, A - Z and Z - A as sort choices. Screens that only pick a device
// hide the filter button (showFilterButton: false).
SortFilterBar {
    id: variant

    property bool showFilterButton: true

    // A fresh filter column each time the button comes back, none while it is hidden.
    function renewFilterColumn() {
        const old = filterItem
        filterItem = showFilterButton ? filterColumn.createObject(variant) : null
        if (old)
            old.destroy()
    }

    filterIcon: "qrc:/img/filter.svg"
    filterText: qsTrId("tool_button_filter")
    sortItem: SortChoiceColumn {
        bar: variant
        choices: [
            { icon: "qrc:/img/sort_time-asc.svg", textId: QT_TRID_NOOP("label_sort_new_to_old"), order: SortFilterModel.Descending, role: DeviceHistoyListModel.DateOfUsage },
            { icon: "qrc:/img/sort_time-desc.svg", textId: QT_TRID_NOOP("label_sort_old_to_new"), order: SortFilterModel.Ascending, role: DeviceHistoyListModel.DateOfUsage },
            { icon: "qrc:/img/sort_a-z.svg", textId: QT_TRID_NOOP("label_sort_alphabetical"), order: SortFilterModel.Ascending, role: DeviceHistoyListModel.DisplayName },
            { icon: "qrc:/img/sort_z-a.svg", textId: QT_TRID_NOOP("label_sort_alphabetical_inverse"), order: SortFilterModel.Descending, role: DeviceHistoyListModel.DisplayName },
        ]
    }

    onShowFilterButtonChanged: renewFilterColumn()
    onFilterRemoved: (filterId) => {
        if (filterItem)
            filterItem.removeFilter(filterId)
    }
    Component.onCompleted: renewFilterColumn()

    Component {
        id: filterColumn
        FilterChoiceColumn {
            bar: variant
            choices: [
                { textId: QT_TRID_NOOP("label_with_parameter_list"), role: DeviceHistoyListModel.HasParameter },
                { textId: QT_TRID_NOOP("label_with_measurement"), role: DeviceHistoyListModel.HasRecording },
                { textId: QT_TRID_NOOP("label_with_training_data"), role: DeviceHistoyListModel.HasAutoLearn },
            ]
        }
    }
}
