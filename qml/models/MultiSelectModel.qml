import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style

// Makes any list model selectable: each item becomes a checkable button around the owner's
// delegate, one at a time, or several after a long press.
//
//   MultiSelectModel { id: selection; sourceModel: tokens; delegate: Token { name: modelData.name } }
//   ListView { model: selection.model }
//   ... selection.selected.get(0).model.tokenSlot
Item {
    id: base

    property alias model: delegateModel
    property alias selected: selectedGroup
    property alias multiselection: buttons.multiselection
    property bool enableSingleSelection: true
    property bool enableMultiselection: true
    property var sourceModel: null
    property Component delegate: null
    readonly property bool allSelected: sourceModel !== null && sourceModel !== undefined
                                        && delegateModel.count > 0 && selectedGroup.count === delegateModel.count
    readonly property bool noneSelected: selectedGroup.count === 0

    function selectAll() {
        if (!multiselection && enableMultiselection && itemButtons.list.length > 1)
            multiselection = true
        for (const button of itemButtons.list)
            if (button.checkable)
                button.checked = true
    }

    function selectNone() {
        for (const button of itemButtons.list)
            button.deselect()
    }

    // The buttons join the exclusive group only in single selection: a grouped button that
    // becomes checked unchecks the group's checked button even while the group is not exclusive.
    ButtonGroup {
        id: buttons
        property bool multiselection: false
    }

    QtObject {
        id: itemButtons
        property var list: []
    }

    DelegateModel {
        id: delegateModel

        model: base.sourceModel
        groups: [
            DelegateModelGroup { id: selectedGroup; name: "selected" }
        ]

        delegate: AbstractButton {
            id: selectable

            required property var model
            required property int index
            readonly property bool isSelected: hovered || pressed || checked
            property Item content: null

            // Unchecks the item also while the group is exclusive.
            function deselect() {
                ButtonGroup.group = null
                checked = false
                ButtonGroup.group = Qt.binding(function() { return base.multiselection ? null : buttons })
            }

            objectName: "selectableItem_" + index
            width: GridView.view ? GridView.view.cellWidth
                 : ListView.view ? ListView.view.width
                 : AppStyle.defaultListItemWidth
            height: GridView.view ? GridView.view.cellHeight
                  : content && content.implicitHeight > 0 ? content.implicitHeight
                  : AppStyle.standardButtonHeight
            checkable: true
            ButtonGroup.group: base.multiselection ? null : buttons
            z: checked ? 10 : 1
            hoverEnabled: true
            background: null
            contentItem: null

            // The owner's delegate is a direct child, so that it reads parent.checked; the margin
            // at the right and bottom separates neighbours.
            Component.onDestruction: itemButtons.list = itemButtons.list.filter(function(b) { return b !== selectable })
            Component.onCompleted: {
                itemButtons.list.push(selectable)
                if (base.delegate)
                    content = base.delegate.createObject(selectable, { modelData: model })
                if (content) {
                    content.x = 0
                    content.y = 0
                    content.width = Qt.binding(function() { return selectable.width - AppStyle.standardMargin })
                    content.height = Qt.binding(function() { return selectable.height - AppStyle.standardMargin })
                }
            }
            onCheckedChanged: DelegateModel.inSelected = checked
            onPressAndHold: {
                if (!base.enableMultiselection || base.multiselection)
                    return
                // Leaving the group unchecks its checked button: that item stays selected.
                const previous = buttons.checkedButton
                base.multiselection = true
                checked = true
                if (previous)
                    previous.checked = true
            }
            onClicked: {
                if (base.multiselection && base.enableSingleSelection && selectedGroup.count === 0)
                    base.multiselection = false
            }
        }
    }
}
