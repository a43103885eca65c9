import QtQuick
import Kivo.Models

// The sort and filter bar of the parameter list (ParameterListModel): changed parameters as
// filter; A - Z and Z - A by name as sort choices.
SortFilterBar {
    id: variant

    filterIcon: "qrc:/img/filter.svg"
    filterText: qsTrId("tool_button_filter")
    filterItem: FilterChoiceColumn {
        bar: variant
        choices: [
            { textId: QT_TRID_NOOP("label_changed_params"), role: ParameterListModel.HasChange },
        ]
    }
    sortItem: SortChoiceColumn {
        bar: variant
        choices: [
            { icon: "qrc:/img/sort_a-z.svg", textId: QT_TRID_NOOP("label_sort_alphabetical"), order: SortFilterModel.Ascending, role: ParameterListModel.DisplayName },
            { icon: "qrc:/img/sort_z-a.svg", textId: QT_TRID_NOOP("label_sort_alphabetical_inverse"), order: SortFilterModel.Descending, role: ParameterListModel.DisplayName },
        ]
    }

    onFilterRemoved: (filterId) => filterItem.removeFilter(filterId)
}
