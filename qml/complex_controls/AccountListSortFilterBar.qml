import QtQuick
import Kivo.Models

// The sort and filter bar of the account list (AccountListModel): account kinds and enabled
// accounts as filters; A - Z and Z - A by name as sort choices.
SortFilterBar {
    id: variant

    filterIcon: "qrc:/img/filter.svg"
    filterText: qsTrId("tool_button_filter")
    filterItem: FilterChoiceColumn {
        bar: variant
        choices: [
            { textId: QT_TRID_NOOP("label_user_account"), role: AccountListModel.IsUserAccount },
            { textId: QT_TRID_NOOP("label_system_account"), role: AccountListModel.IsSystemAccount },
            { textId: QT_TRID_NOOP("label_enabled_accounts"), role: AccountListModel.IsEnabled },
        ]
    }
    sortItem: SortChoiceColumn {
        bar: variant
        choices: [
            { icon: "qrc:/img/sort_a-z.svg", textId: QT_TRID_NOOP("label_sort_alphabetical"), order: SortFilterModel.Ascending, role: AccountListModel.DisplayName },
            { icon: "qrc:/img/sort_z-a.svg", textId: QT_TRID_NOOP("label_sort_alphabetical_inverse"), order: SortFilterModel.Descending, role: AccountListModel.DisplayName },
        ]
    }

    onFilterRemoved: (filterId) => filterItem.removeFilter(filterId)
}
