import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The device's security audit log: who changed what and when, each event rated. The rating
// filters act at once; name text and sort order reach the list through the bar's delayed
// report, so a burst of typing or clicks re-sorts ten thousand events once.
CustomPage {
    id: page

    required property var auditLogModel
    readonly property alias sortFilterModel: sortFilter
    property string appliedFilterText: ""

    signal updateAuditLog()
    signal goBack()

    function onLeave() { goBack() }

    objectName: "screenAuditLog"
    title: qsTrId("title_audit_log")

    SortFilterModel {
        id: sortFilter
        objectName: "auditLogSortFilter"
        sourceModel: page.auditLogModel
        sortOrder: SortFilterModel.Ascending
        sortRole: AuditLogListModel.TimeStamp
        filterRole: AuditLogListModel.EventName
        booleanFilterMode: SortFilterModel.Disjunctive
    }

    header: Rectangle {
        color: AppStyle.colorPrimary
        implicitHeight: headerColumn.implicitHeight

        ColumnLayout {
            id: headerColumn
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: AppStyle.standardButtonHeight
                spacing: 0

                CustomToolButton {
                    id: barToggle
                    objectName: "auditLogFilterToggle"
                    checkable: true
                    checked: false
                    icon.source: checked ? "qrc:/img/arrow_up.svg" : "qrc:/img/filter.svg"
                    text: checked ? qsTrId("tool_button_hide") : qsTrId("tool_button_filter")
                }
                CustomToolBar {
                    objectName: "auditLogToolBar"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    buttonModel: ObjectModel {
                        CustomToolButton {
                            objectName: "auditLogUpdateButton"
                            icon.source: "qrc:/img/arrow_repeat.svg"
                            text: qsTrId("toolbutton_update")
                            onClicked: page.updateAuditLog()
                        }
                    }
                }
            }

            AuditLogSortFilterBar {
                id: bar
                objectName: "auditLogSortFilterBar"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                visible: barToggle.checked
                onSortFilterChanged: {
                    // The bar reports the text with every sort change; the same text would
                    // only filter ten thousand events again.
                    if (filterPattern !== page.appliedFilterText) {
                        page.appliedFilterText = filterPattern
                        sortFilter.filterText = filterPattern
                    }
                    sortFilter.sortRole = sortRole
                    sortFilter.sortOrder = sortOrder
                }
            }
        }
    }

    // Beside the bar's own handler, which unchecks the box of a removed chip.
    Connections {
        target: bar
        function onFilterAdded(filterId) { sortFilter.addBoolFilterRole(filterId) }
        function onFilterRemoved(filterId) { sortFilter.removeBoolFilterRole(filterId) }
    }

    AdjustingGridView {
        id: grid
        objectName: "auditLogGrid"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        itemHeight: 1.5 * AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin
        model: sortFilter
        // Cells only for what shows: a filter change over thousands of events makes every
        // cell anew, and cells kept ready beyond the view would double that work.
        cacheBuffer: 0
        ScrollBar.vertical: CustomScrollBar {}

        delegate: Item {
            id: cell

            required property int index
            required property string name
            required property string text
            required property bool isCritical
            required property bool isRelevant
            required property bool isNew
            required property string formatedTime

            objectName: "auditLogEvent_" + index
            width: grid.cellWidth
            height: grid.cellHeight

            ListItem {
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                clickEnabled: false
                toolbarEnabled: true
                toolbarButtonModel: ObjectModel {
                    HelpButton { objectName: "auditLogEventHelp" }
                }

                ColumnLayout {
                    spacing: 2

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: AppStyle.standardMargin

                        ColoredImage {
                            objectName: "auditLogEventRating"
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            visible: cell.isCritical || cell.isRelevant
                            source: cell.isCritical ? "qrc:/img/message_warning.svg"
                                  : cell.isRelevant ? "qrc:/img/message_information.svg" : ""
                            color: cell.isCritical ? AppStyle.colorError : AppStyle.colorWarning
                        }
                        TextPrimary {
                            objectName: "auditLogEventName"
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            font.bold: cell.isNew
                            text: cell.name
                        }
                        TextTertiary {
                            objectName: "auditLogEventAge"
                            text: "⏳ " + cell.formatedTime
                        }
                    }
                    TextSecondary {
                        objectName: "auditLogEventText"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        textFormat: Text.StyledText
                        text: cell.text
                    }
                }
            }
        }
    }
}
