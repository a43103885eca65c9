import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// The device's security tokens: add one with a fresh secret, rename or delete one. Rows are
// named by their token slot, which is what the device counts; a row's place in the list is not
// its slot once a slot in between is free.
CustomPage {
    id: page

    property var tokenListModel: null
    property bool tokenIsPresent: false
    property string tokenSecret: ""
    readonly property alias addDialog: addTokenDialog
    readonly property alias renameDialog: renameDialog
    readonly property alias deleteDialog: deleteDialog
    // The token slot the open rename or delete dialog acts on; -1 while none.
    property int chosenSlot: -1
    property string chosenName: ""

    signal addToken(string name)
    signal renameToken(int index, string newName)
    signal removeToken(int index)
    signal checkTokenPresence()
    signal requestTokenSecret()

    function openAddToken() {
        requestTokenSecret()
        addTokenDialog.open()
    }

    function openRename(slot, name) {
        chosenSlot = slot
        chosenName = name
        renameDialog.oldName = name
        renameDialog.open()
    }

    function openDelete(slot, name) {
        chosenSlot = slot
        chosenName = name
        deleteDialog.open()
    }

    function forgetChoice() {
        chosenSlot = -1
        chosenName = ""
    }

    objectName: "screenUserTokenList"
    title: qsTrId("title_list_token")

    header: CustomToolBar {
        objectName: "tokenListToolBar"
        buttonModel: ObjectModel {
            CustomToolButton {
                objectName: "addTokenButton"
                icon.source: "qrc:/img/plus.svg"
                text: qsTrId("tool_button_add_token")
                onClicked: page.openAddToken()
            }
        }
    }

    AdjustingGridView {
        id: grid
        objectName: "tokenGrid"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        model: page.tokenListModel
        ScrollBar.vertical: CustomScrollBar {}

        delegate: Item {
            id: cell

            required property int index
            required property string name
            required property int tokenSlot

            objectName: "tokenCell_" + index
            width: grid.cellWidth
            height: grid.cellHeight

            ListItem {
                objectName: "tokenRow_" + cell.index
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                clickEnabled: false
                toolbarEnabled: true
                toolbarMaxButtons: 1
                toolbarButtonModel: ObjectModel {
                    CustomToolButton {
                        objectName: "renameTokenButton"
                        icon.source: "qrc:/img/rename.svg"
                        text: qsTrId("tool_button_rename")
                        onClicked: page.openRename(cell.tokenSlot, cell.name)
                    }
                    CustomToolButton {
                        objectName: "deleteTokenButton"
                        icon.source: "qrc:/img/minus.svg"
                        iconColor: AppStyle.colorError
                        text: qsTrId("tool_button_delete")
                        onClicked: page.openDelete(cell.tokenSlot, cell.name)
                    }
                }

                Token {
                    objectName: "tokenContent"
                    name: cell.name
                    index: cell.tokenSlot
                }
            }
        }
    }

    DialogAddToken {
        id: addTokenDialog
        objectName: "addTokenDialog"
        tokenIsPresent: page.tokenIsPresent
        tokenSecret: page.tokenSecret
        onCheckTokenPresence: page.checkTokenPresence()
        onAccepted: page.addToken(name)
        onRejected: name = ""
    }

    DialogRename {
        id: renameDialog
        objectName: "renameTokenDialog"
        onAccepted: {
            const slot = page.chosenSlot
            page.forgetChoice()
            page.renameToken(slot, newName)
        }
        onRejected: page.forgetChoice()
    }

    DialogConfirmDelete {
        id: deleteDialog
        objectName: "deleteTokenDialog"
        deleteText: qsTrId("question_permanently_delete_token")
        deletedItemsModel: [{ name: page.chosenName, slot: page.chosenSlot }]
        deletedItemsDelegate: ListItem {
            required property var modelData
            objectName: "deletedTokenRow"
            width: ListView.view ? ListView.view.width : 0
            clickEnabled: false
            Token {
                name: modelData.name
                index: modelData.slot
            }
        }
        onAccepted: {
            const slot = page.chosenSlot
            page.forgetChoice()
            page.removeToken(slot)
        }
        onRejected: page.forgetChoice()
    }
}
