import QtQuick
import Kivo.Models

// The sort and filter bar of the audit log (AuditLogListModel): event classes as filters;
// newest, oldest, A - Z and Z - A by event name as sort choices.
SortFilterBar {
    id: variant

    filterIcon: "qrc:/img/filter.svg"
    filterText: qsTrId("tool_button_filter")
    filterItem: FilterChoiceColumn {
        bar: variant
        choices: [
            { textId: QT_TRID_NOOP("label_critical_events"), role: AuditLogListModel.IsCritical },
            { textId: QT_TRID_NOOP("label_relevant_events"), role: AuditLogListModel.IsRelevant },
            { textId: QT_TRID_NOOP("label_non_critical_events"), role: AuditLogListModel.IsNonCritical },
        ]
    }
    sortItem: SortChoiceColumn {
        bar: variant
        choices: [
            { icon: "qrc:/img/sort_time-asc.svg", textId: QT_TRID_NOOP("label_sort_new_to_old"), order: SortFilterModel.Descending, role: AuditLogListModel.TimeStamp },
            { icon: "qrc:/img/sort_time-desc.svg", textId: QT_TRID_NOOP("label_sort_old_to_new"), order: SortFilterModel.Ascending, role: AuditLogListModel.TimeStamp },
            { icon: "qrc:/img/sort_a-z.svg", textId: QT_TRID_NOOP("label_sort_alphabetical"), order: SortFilterModel.Ascending, role: AuditLogListModel.EventName },
            { icon: "qrc:/img/sort_z-a.svg", textId: QT_TRID_NOOP("label_sort_alphabetical_inverse"), order: SortFilterModel.Descending, role: AuditLogListModel.EventName },
        ]
    }

    onFilterRemoved: (filterId) => filterItem.removeFilter(filterId)
}
