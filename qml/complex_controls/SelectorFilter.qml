import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// The digital filter of one channel: a radio button per filter of the model beside the
// auto-learn figures of that filter, each name level with its bars. preSelectedFilter is the
// device's filter and the starting choice; userSelectedFilter the user's.
Column {
    id: selector

    required property var filterModel
    property bool showUV: false
    property int preSelectedFilter: 0
    property int userSelectedFilter: 0
    property string selectedFilterName: ""

    spacing: AppStyle.standardMargin

    // The name of the chosen row; a row the model does not have leaves the name as it was.
    function refreshName() {
        if (!filterModel)
            return
        if (userSelectedFilter < 0 || userSelectedFilter >= filterModel.rowCount())
            return
        const row = filterModel.get(userSelectedFilter)
        if (row && row.displayName !== undefined)
            selectedFilterName = row.displayName
    }

    onPreSelectedFilterChanged: userSelectedFilter = preSelectedFilter
    onUserSelectedFilterChanged: refreshName()
    onFilterModelChanged: refreshName()
    onShowUVChanged: refreshName()
    Component.onCompleted: refreshName()

    Connections {
        target: selector.filterModel || null
        ignoreUnknownSignals: true
        function onDataChanged() { selector.refreshName() }
        function onModelReset() { selector.refreshName() }
    }

    ButtonGroup { id: filterButtons; exclusive: true }

    Row {
        width: parent.width
        spacing: AppStyle.standardMargin

        Column {
            id: buttonColumn
            spacing: AppStyle.standardMargin

            Repeater {
                objectName: "selectorFilterButtons"
                model: selector.filterModel

                CustomRadioButton {
                    required property int index
                    required property var model

                    objectName: "selectorFilterButton" + index
                    height: AppStyle.standardButtonHeight
                    text: model.displayName
                    ButtonGroup.group: filterButtons
                    checked: index === selector.userSelectedFilter
                    onToggled: {
                        if (checked)
                            selector.userSelectedFilter = index
                    }
                }
            }
        }

        FilterDetailsGraph {
            objectName: "selectorFilterGraph"
            width: parent.width - buttonColumn.width - parent.spacing
            filterModel: selector.filterModel
            showUV: selector.showUV
        }
    }
}
