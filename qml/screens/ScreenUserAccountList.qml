import QtQuick
import QtQuick.Controls
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The device's listed system accounts and its user accounts as a grid that the bar above
// narrows and sorts; "Select" on a row opens that account for change. The handler refills the
// model while the page shows it.
CustomPage {
    id: page

    property var model: null
    readonly property alias sortFilterModel: sortFilter

    signal changeAccount(int slot, bool isUserAccount)

    objectName: "screenUserAccountList"
    title: qsTrId("title_user_accounts")

    SortFilterModel {
        id: sortFilter
        objectName: "accountListSortFilter"
        sourceModel: page.model
        sortOrder: SortFilterModel.Ascending
        sortRole: AccountListModel.DisplayName
        filterRole: AccountListModel.DisplayName
    }

    header: AccountListSortFilterBar {
        id: bar
        objectName: "accountListSortFilterBar"
        sortOrder: SortFilterModel.Ascending
        sortRole: AccountListModel.DisplayName
    }

    // Beside the bar's own handler, which unchecks the box of a removed chip.
    Connections {
        target: bar
        function onFilterAdded(filterId) { sortFilter.addBoolFilterRole(filterId) }
        function onFilterRemoved(filterId) { sortFilter.removeBoolFilterRole(filterId) }
        function onSortFilterChanged() {
            sortFilter.filterText = bar.filterPattern
            sortFilter.sortRole = bar.sortRole
            sortFilter.sortOrder = bar.sortOrder
        }
    }

    // A changed name or state can move a row; the grid builds every cell anew so none keeps
    // the old values.
    Connections {
        target: sortFilter
        function onDataChanged() {
            grid.model = null
            grid.model = sortFilter
        }
    }

    AdjustingGridView {
        id: grid
        objectName: "accountGrid"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        model: sortFilter
        ScrollBar.vertical: CustomScrollBar {}

        delegate: Item {
            id: cell

            required property string name
            required property int accountSlot
            required property bool isUserAccount
            required property bool isEnabled

            objectName: "accountCell_" + (isUserAccount ? "user_" : "system_") + accountSlot
            width: grid.cellWidth
            height: grid.cellHeight

            Account {
                objectName: "accountRow"
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                clickEnabled: false
                name: cell.name
                isEnabled: cell.isEnabled
                isUserAccount: cell.isUserAccount
                index: cell.accountSlot
                onSelect: page.changeAccount(cell.accountSlot, cell.isUserAccount)
            }
        }
    }
}
