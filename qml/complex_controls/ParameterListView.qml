import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"

// A sectioned, scrollable list of a ParameterListModel with an editor for new values:
//
//   ParameterListView {
//       parameterListModel: hub.parameterListModel()
//       isEditable: true
//       showSortFilterBar: true
//       onLoadParameter: function(index) { hub.loadParameter(parameterListModel, index, range) }
//   }
//
// Rows are grouped by category and sorted and filtered by name through the view's own
// SortFilterModel. A row's edit, unlock or run button opens the editor below the list; Enter
// writes the text as the row's new value, Cancel (or Escape) closes it and writes nothing.
// The editor remembers the row by its place in the parameter list model, so sorting,
// filtering or a reload while it is open cannot redirect the value to another row.
Rectangle {
    id: paramList

    property alias showSortFilterBar: barLoader.active
    property alias parameterListModel: sortFilterModel.sourceModel
    property bool isEditable: false
    readonly property alias sortFilterModel: sortFilterModel
    // The edited row's index in the parameter list model; -1 while the editor is closed.
    readonly property int editedIndex: editState.index
    readonly property bool isEditing: editState.index >= 0

    signal loadParameter(int index)

    color: AppStyle.colorBackground

    onParameterListModelChanged: closeEditor()

    // What the sort and filter bar reports, applied to the view's model.
    function addFilter(filterId) {
        sortFilterModel.addBoolFilterRole(filterId)
    }
    function removeFilter(filterId) {
        sortFilterModel.removeBoolFilterRole(filterId)
    }
    function applySortFilter(text, order, role) {
        sortFilterModel.filterText = text
        // The order sorts by the role set before it.
        sortFilterModel.sortRole = role
        sortFilterModel.sortOrder = order
    }

    function startEdit(sourceIndex) {
        const model = parameterListModel
        if (!model || sourceIndex < 0 || sourceIndex >= model.rowCount())
            return
        editState.index = sourceIndex
        editorField.text = model.data(model.index(sourceIndex, 0), ParameterListModel.NewValue)
        editorField.forceActiveFocus()
    }
    function submitEdit() {
        if (!isEditing)
            return
        const model = parameterListModel
        if (model)
            model.setData(model.index(editState.index, 0), editorField.text, ParameterListModel.NewValue)
        closeEditor()
    }
    function cancelEdit() {
        closeEditor()
    }
    function closeEditor() {
        editorField.text = ""
        editState.index = -1
    }

    QtObject {
        id: editState
        property int index: -1
    }

    SortFilterModel {
        id: sortFilterModel
        filterRole: ParameterListModel.DisplayName
        sortRole: ParameterListModel.DisplayName
        sectionRole: ParameterListModel.Category
    }

    // A new row set (another model above, or the rows replaced) leaves nothing to edit.
    Connections {
        target: paramList.parameterListModel
        function onModelReset() { paramList.closeEditor() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        // The bar exists only while shown: its first sort choice reaches the list half a
        // second after it is made, and a list without a bar keeps the model's order.
        Loader {
            id: barLoader
            objectName: "parameterSortFilterBar"
            Layout.fillWidth: true
            active: false
            visible: active
            source: "qrc:/complex_controls/ParameterListSortFilterBar.qml"
        }
        Connections {
            target: barLoader.item
            function onFilterAdded(filterId) { paramList.addFilter(filterId) }
            function onFilterRemoved(filterId) { paramList.removeFilter(filterId) }
            function onSortFilterChanged() {
                const bar = barLoader.item
                paramList.applySortFilter(bar.filterPattern, bar.sortOrder, bar.sortRole)
            }
        }

        ListView {
            id: listView
            objectName: "parameterListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            enabled: !paramList.isEditing
            model: sortFilterModel
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: AppStyle.standardMargin
            ScrollBar.vertical: CustomScrollBar { objectName: "parameterListScrollBar" }

            section.property: "category"
            section.criteria: ViewSection.FullString
            section.delegate: Rectangle {
                id: sectionBand
                objectName: "parameterSection"
                required property string section
                width: ListView.view.width
                height: sectionColumn.implicitHeight + AppStyle.standardMargin
                color: AppStyle.colorPrimary

                Column {
                    id: sectionColumn
                    anchors.centerIn: parent
                    width: parent.width
                    TextSecondary {
                        objectName: "parameterSectionName"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: sectionBand.section
                    }
                    Separator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width * 0.8
                    }
                }
            }

            delegate: ParameterRow {
                id: row
                // The model's index role (it hides the view's own row number): the row's place
                // in the parameter list model, whatever the sorting and filtering.
                required property int index
                required displayName
                required property string oldValue
                required property string newValue
                required property int accessRights

                objectName: "parameterRow"
                width: ListView.view.width
                displayValueOld: oldValue
                displayValueNew: newValue
                isEnabled: paramList.isEditable
                isReadable: (accessRights & ParameterListModel.IsReadable) !== 0
                isWriteable: (accessRights & ParameterListModel.IsWritable) !== 0
                isWriteProtected: (accessRights & ParameterListModel.IsWriteProtected) !== 0
                isFunction: (accessRights & ParameterListModel.IsFunction) !== 0
                onEditTriggered: paramList.startEdit(index)
                onReloadTriggered: paramList.loadParameter(index)
            }
        }

        RowLayout {
            id: editorRow
            objectName: "parameterEditorRow"
            Layout.fillWidth: true
            visible: paramList.isEditing
            spacing: AppStyle.standardMargin

            CustomTextField {
                id: editorField
                objectName: "parameterEditorField"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                onAccepted: paramList.submitEdit()
                Keys.onEscapePressed: paramList.cancelEdit()
            }
            CustomToolButton {
                objectName: "parameterEditorEnterButton"
                icon.source: "qrc:/img/done_checklist.svg"
                text: qsTrId("tool_button_enter")
                onClicked: paramList.submitEdit()
            }
            CustomToolButton {
                objectName: "parameterEditorCancelButton"
                icon.source: "qrc:/img/close.svg"
                text: qsTrId("button_cancel")
                onClicked: paramList.cancelEdit()
            }
        }
    }
}
