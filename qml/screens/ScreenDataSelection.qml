import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/models"

// A list of entries to choose from, several at a time, with select-all and select-none and a
// confirm button. An entry's choice is written back into its isSelected role, so it lives in
// the model; entries whose isEnabled is false cannot be chosen.
CustomPage {
    id: screen

    readonly property alias selectModel: selection
    property string selectButtonText: ""
    property string decriptionText: ""
    // Why nothing may be confirmed now: shown in place of the description while not empty.
    property string blockedText: ""
    property alias listSection: list.section
    property var listModel: ListModel {}
    property Component listDelegate: defaultRow

    // Bumped whenever the source model changes, so the counts below are read again.
    property int modelRevision: 0
    readonly property int selectableCount: {
        modelRevision
        selection.model.count
        return countSelectable()
    }
    readonly property int selectedCount: selection.selected.count

    // The source indices of the chosen entries.
    signal variablesSelected(var list)

    function countSelectable() {
        const items = selection.model.items
        let n = 0
        for (let i = 0; i < items.count; ++i) {
            const entry = items.get(i).model
            if (entry.isEnabled === undefined || entry.isEnabled)
                ++n
        }
        return n
    }

    function selectedIndices() {
        const chosen = []
        for (let i = 0; i < selection.selected.count; ++i)
            chosen.push(selection.selected.get(i).itemsIndex)
        return chosen.sort(function(a, b) { return a - b })
    }

    function confirm() {
        variablesSelected(selectedIndices())
    }

    objectName: "screenDataSelection"

    Connections {
        target: screen.listModel && screen.listModel.dataChanged !== undefined ? screen.listModel : null
        ignoreUnknownSignals: true
        function onDataChanged() { ++screen.modelRevision }
        function onModelReset() { ++screen.modelRevision }
        function onRowsInserted() { ++screen.modelRevision }
        function onRowsRemoved() { ++screen.modelRevision }
    }

    MultiSelectModel {
        id: selection
        objectName: "dataSelectionModel"
        sourceModel: screen.listModel
        delegate: screen.listDelegate
        multiselection: true
        enableSingleSelection: false
        // Several entries are always chosen together; nothing switches that off.
        onMultiselectionChanged: {
            if (!multiselection)
                multiselection = true
        }
    }

    header: Rectangle {
        objectName: "dataSelectionHeader"
        height: AppStyle.standardButtonHeight
        color: AppStyle.colorPrimary

        CustomToolBar {
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    objectName: "selectAllButton"
                    icon.source: "qrc:/img/select_all.svg"
                    text: qsTrId("tool_button_select_all")
                    enabled: screen.selectedCount < screen.selectableCount
                    onClicked: selection.selectAll()
                }
                CustomToolButton {
                    objectName: "selectNoneButton"
                    icon.source: "qrc:/img/select_none.svg"
                    text: qsTrId("tool_button_select_none")
                    enabled: screen.selectedCount > 0
                    onClicked: selection.selectNone()
                }
            }
        }
    }

    TextPrimary {
        id: description
        objectName: "dataSelectionDescription"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: AppStyle.standardMargin
        wrapMode: Text.WordWrap
        text: screen.blockedText !== "" ? screen.blockedText : screen.decriptionText
    }

    ListView {
        id: list
        objectName: "dataSelectionList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: description.bottom
        anchors.bottom: confirmButton.top
        anchors.margins: AppStyle.standardMargin
        clip: true
        model: selection.model
        ScrollBar.vertical: CustomScrollBar {}
    }

    CustomButton {
        id: confirmButton
        objectName: "dataSelectionConfirmButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppStyle.standardMargin
        text: screen.selectButtonText
        enabled: screen.selectedCount > 0 && screen.blockedText === ""
        onClicked: screen.confirm()
    }

    // The default row: the entry's name and check mark; an entry the user's role may not
    // choose is dimmed and names the roles that may.
    Component {
        id: defaultRow

        Rectangle {
            id: row

            property var modelData
            readonly property AbstractButton button: parent
            readonly property bool isEnabled: modelData.isEnabled === undefined || modelData.isEnabled === true

            objectName: "dataSelectionRow_" + modelData.index
            radius: AppStyle.standardRadius
            color: button && button.checked ? AppStyle.colorAccent : AppStyle.colorPrimary
            opacity: isEnabled ? 1.0 : 0.5

            Component.onCompleted: {
                button.enabled = isEnabled
                button.checkable = isEnabled
                button.checked = isEnabled && modelData.isSelected === true
            }

            Connections {
                target: row.button
                function onCheckedChanged() {
                    if (row.modelData.isSelected !== row.button.checked)
                        row.modelData.isSelected = row.button.checked
                }
            }

            CustomCheckBox {
                id: mark
                objectName: "dataSelectionCheck"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: AppStyle.standardMargin
                checked: row.button ? row.button.checked : false
                enabled: false
                lookEnabled: row.isEnabled
            }

            TextPrimary {
                objectName: "dataSelectionName"
                anchors.left: mark.right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: AppStyle.standardMargin
                elide: Text.ElideRight
                text: row.modelData.displayName
            }

            TextTertiary {
                objectName: "dataSelectionRoleNote"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 2
                visible: !row.isEnabled
                text: qsTrId("text_plot_variable_roles_only")
            }
        }
    }
}
