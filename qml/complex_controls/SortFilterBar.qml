import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The bar above a narrowable list: a name filter field, a popup of on/off filters shown as
// removable chips and a popup of sort choices. It only collects the user's choices; the owner
// applies them to its SortFilterModel:
//
//   SortFilterBar {
//       filterItem: Column { ... }   // without it: no filter button
//       sortItem: Column { ... }     // without it: no sort button
//       onFilterAdded: (filterId) => sortFilter.addBoolFilterRole(filterId)
//       onFilterRemoved: (filterId) => sortFilter.removeBoolFilterRole(filterId)
//       onSortFilterChanged: { sortFilter.filterText = filterPattern; ... }
//   }
//
// sortFilterChanged comes once, 500 ms after the last change, so that a burst of keystrokes or
// clicks filters the list once. While a chip is active the model filters by the boolean roles
// alone; the name field is disabled then and says so, instead of ignoring the text silently.
Item {
    id: filterBar

    property Item filterItem: null
    property Item sortItem: null
    property alias filterPattern: filterField.text
    property string filterText: ""
    property string filterIcon: ""
    property string sortText: ""
    property string sortIcon: ""
    property int sortOrder: 0
    property int sortRole: 0
    readonly property bool hasActiveFilters: chips.count > 0

    signal filterAdded(int filterId)
    signal filterRemoved(int filterId)
    signal sortFilterChanged()

    // The variants add each id at most once (a check box adds on checking, removes on
    // unchecking), so no search for an existing chip.
    function addFilter(id, name) {
        chips.append({ filterId: id, text: name })
        filterAdded(id)
        debounce.restart()
    }

    function removeFilter(id) {
        for (let i = 0; i < chips.count; ++i) {
            if (chips.get(i).filterId === id) {
                chips.remove(i)
                filterRemoved(id)
                debounce.restart()
                return
            }
        }
    }

    function activeFilters() {
        const ids = []
        for (let i = 0; i < chips.count; ++i)
            ids.push(chips.get(i).filterId)
        return ids
    }

    function sortBy(order, role) {
        sortOrder = order
        sortRole = role
        debounce.restart()
    }

    function placeInPopup(item, popup) {
        if (!item)
            return
        item.parent = popup.contentItem
        item.x = 0
        item.y = 0
    }

    implicitWidth: AppStyle.defaultListItemWidth
    implicitHeight: controlRow.height + chipRow.height

    onFilterItemChanged: placeInPopup(filterItem, filterPopup)
    onSortItemChanged: placeInPopup(sortItem, sortPopup)
    Component.onCompleted: {
        placeInPopup(filterItem, filterPopup)
        placeInPopup(sortItem, sortPopup)
    }

    ListModel {
        id: chips
    }

    Timer {
        id: debounce
        objectName: "sortFilterDebounce"
        interval: 500
        onTriggered: filterBar.sortFilterChanged()
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.colorPrimary
    }

    RowLayout {
        id: controlRow
        objectName: "controlRow"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: AppStyle.standardButtonHeight
        spacing: AppStyle.standardMargin

        CustomToolButton {
            id: filterButton
            objectName: "filterButton"
            visible: filterBar.filterItem !== null
            icon.source: filterBar.filterIcon
            text: filterBar.filterText
            onClicked: filterPopup.opened ? filterPopup.close() : filterPopup.open()
        }
        Item {
            objectName: "filterButtonPlaceholder"
            visible: !filterButton.visible
            implicitWidth: 1
            implicitHeight: 1
        }

        CustomTextField {
            id: filterField
            objectName: "filterField"
            Layout.fillWidth: true
            enabled: !filterBar.hasActiveFilters
            // While paused, the hint beside it says why; the invitation to type would contradict it.
            placeholderText: enabled ? qsTrId("placeholder_filter_list_by_name") : ""
            rightPadding: enabled ? 0 : pausedHint.width + 2 * AppStyle.standardMargin
            onTextChanged: debounce.restart()
        }

        CustomToolButton {
            id: sortButton
            objectName: "sortButton"
            visible: filterBar.sortItem !== null
            icon.source: filterBar.sortIcon
            text: filterBar.sortText
            onClicked: sortPopup.opened ? sortPopup.close() : sortPopup.open()
        }
        Item {
            objectName: "sortButtonPlaceholder"
            visible: !sortButton.visible
            implicitWidth: 1
            implicitHeight: 1
        }
    }

    // Beside the field's dimmed text, at full strength: why typing does nothing now.
    TextTertiary {
        id: pausedHint
        objectName: "filterPausedHint"
        x: controlRow.x + filterField.x + filterField.width - width - AppStyle.standardMargin
        y: controlRow.y + filterField.y + (filterField.height - height) / 2
        width: Math.min(implicitWidth, filterField.width * 0.6)
        elide: Text.ElideRight
        visible: !filterField.enabled
        text: qsTrId("info_name_filter_paused")
    }

    Row {
        id: chipRow
        objectName: "chipRow"
        anchors.left: parent.left
        anchors.top: controlRow.bottom
        height: chips.count > 0 ? 28 : 0
        spacing: 5

        Repeater {
            model: chips
            delegate: Rectangle {
                id: chip
                objectName: "filterChip_" + model.filterId
                required property var model
                width: chipText.implicitWidth + 10 + 20 + 3
                height: 24
                color: AppStyle.colorBackgroundAlt
                border.width: 1
                border.color: AppStyle.colorForeground
                radius: AppStyle.standardRadius

                TextSecondary {
                    id: chipText
                    objectName: "chipText"
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.model.text
                }
                CustomButton {
                    objectName: "chipRemoveButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 3
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    implicitWidth: 20
                    implicitHeight: 20
                    padding: 0
                    withShadow: false
                    text: "X"
                    font.pixelSize: AppStyle.fontSizeTertiaryText
                    onClicked: filterBar.removeFilter(chip.model.filterId)
                }
            }
        }
    }

    // Pressing the bar's own buttons must reach them with the popup still open, so that a
    // second press closes it instead of reopening it.
    CustomPopup {
        id: filterPopup
        objectName: "filterPopup"
        x: 0
        y: controlRow.y + filterButton.y + filterButton.height
        width: (filterBar.filterItem ? filterBar.filterItem.width : 0) + 10
        height: (filterBar.filterItem ? filterBar.filterItem.height : 0) + 10
        padding: 5
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    }

    CustomPopup {
        id: sortPopup
        objectName: "sortPopup"
        x: filterBar.width - width
        y: controlRow.y + sortButton.y + sortButton.height
        width: (filterBar.sortItem ? filterBar.sortItem.width : 0) + 10
        height: (filterBar.sortItem ? filterBar.sortItem.height : 0) + 10
        padding: 5
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    }
}
