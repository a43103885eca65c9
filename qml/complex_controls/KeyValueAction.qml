import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// A form row: key, value and one action button, with an editor that opens inside the row.
// The row never opens or closes the editor itself; the placing screen does:
//
//   KeyValueAction {
//       key: "Name"; value: name; toolText: "Edit"; toolIcon: "qrc:/img/edit.svg"
//       editor: CustomTextField { id: field }
//       onTriggered: { field.text = name; openEditor() }
//       onEditorAccepted: { name = field.text; closeEditor() }
//       onEditorCanceled: closeEditor()
//   }
//
// While the editor is open the row takes no clicks and the tool bar holds only accept and
// cancel; closing brings back the tool button, text and icon that were there before.
ListItem {
    id: row

    property string key
    property string value
    property string toolText
    property string toolIcon
    property bool toolEnabled: true
    readonly property bool editorIsOpen: toolState.editorIsOpen
    property Item editor: null
    // What openEditor saved and closeEditor puts back, and whether the editor is open.
    readonly property QtObject toolState: QtObject {
        property string savedToolText
        property string savedToolIcon
        property ObjectModel savedToolbarModel: null
        property bool editorIsOpen: false
    }
    property ObjectModel editorButtonModel: ObjectModel {
        CustomToolButton {
            objectName: "keyValueAcceptButton"
            width: AppStyle.standardButtonHeight
            implicitWidth: AppStyle.standardButtonHeight
            icon.source: "qrc:/img/done_checklist.svg"
            text: ""
            visible: row.editorIsOpen
            onClicked: row.editorAccepted()
        }
        CustomToolButton {
            objectName: "keyValueCancelButton"
            width: AppStyle.standardButtonHeight
            implicitWidth: AppStyle.standardButtonHeight
            icon.source: "qrc:/img/close.svg"
            text: ""
            visible: row.editorIsOpen
            onClicked: row.editorCanceled()
        }
    }

    signal editorAccepted()
    signal editorCanceled()
    signal triggered()

    function openEditor() {
        toolState.savedToolText = toolText
        toolState.savedToolIcon = toolIcon
        toolState.savedToolbarModel = toolbarButtonModel
        takeOutOfToolBar(toolbarButtonModel)
        toolbarButtonModel = editorButtonModel
        toolState.editorIsOpen = true
    }

    function closeEditor() {
        toolState.editorIsOpen = false
        toolText = toolState.savedToolText
        toolIcon = toolState.savedToolIcon
        takeOutOfToolBar(editorButtonModel)
        toolbarButtonModel = toolState.savedToolbarModel
    }

    // The tool bar places only the buttons of its current model; those of the model it gives
    // up would stay in it, so they leave first (a placing code's own buttons included).
    function takeOutOfToolBar(model) {
        if (!model)
            return
        for (let i = 0; i < model.count; ++i)
            model.get(i).parent = null
    }

    function adoptEditor() {
        if (!editor || editor.parent === editorArea)
            return
        editor.parent = editorArea
        editor.anchors.left = editorArea.left
        editor.anchors.right = editorArea.right
        editor.anchors.top = editorArea.top
    }

    toolbarEnabled: true
    toolbarAlignTop: true
    clickEnabled: !editorIsOpen
    toolbarButtonModel: ObjectModel {
        CustomToolButton {
            objectName: "keyValueToolButton"
            width: AppStyle.standardButtonHeight
            implicitWidth: AppStyle.standardButtonHeight
            icon.source: row.toolIcon
            text: row.toolText
            enabled: row.toolEnabled
            visible: !row.editorIsOpen
            onClicked: row.triggered()
        }
    }

    height: implicitHeight
    Behavior on height {
        NumberAnimation { duration: 150 }
    }

    onClicked: triggered()
    onEditorChanged: adoptEditor()
    Component.onCompleted: adoptEditor()

    Item {
        objectName: "keyValueContent"
        implicitHeight: Math.max(AppStyle.standardButtonHeight, keyValueLine.height + editorArea.height)

        RowLayout {
            id: keyValueLine
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Math.max(AppStyle.standardButtonHeight, implicitHeight)
            spacing: AppStyle.standardMargin

            TextSecondary {
                objectName: "keyValueKey"
                text: row.key
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                // The layout shares free width between the key and the spacer; the key takes
                // all it needs first and is elided only when key and value do not fit.
                Layout.minimumWidth: Math.max(0, Math.min(implicitWidth, keyValueLine.width - valueText.implicitWidth - 2 * keyValueLine.spacing))
            }
            Item {
                Layout.fillWidth: true
            }
            TextValue {
                id: valueText
                objectName: "keyValueValue"
                text: row.value
                textFormat: Text.RichText
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                visible: !row.editorIsOpen
            }
        }

        // Present only while it shows at all, so closing fades it out before the row shrinks.
        Item {
            id: editorArea
            objectName: "keyValueEditorArea"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: keyValueLine.bottom
            height: visible && row.editor ? row.editor.height : 0
            clip: true
            visible: opacity > 0
            opacity: row.editorIsOpen ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }
        }
    }
}
