import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// Third step of the account wizard: the device's tokens to assign, any number of them, or a
// new one first (Add token: a fresh secret from the handler, shown by the add-token dialog).
// tokenSlot is the token mask of the selected rows: bit n for the token in slot n.
UserWizardPage {
    id: page

    property var tokenListModel: null
    property int tokenSlot: 0
    property alias tokenIsPresent: addTokenDialog.tokenIsPresent
    property alias tokenSecret: addTokenDialog.tokenSecret
    readonly property alias addTokenDialog: addTokenDialog
    readonly property alias tokenGrid: grid

    signal addToken(string name)
    signal assignToken()
    signal skipToken()
    signal checkTokenPresence()
    signal requestTokenSecret()

    function openAddToken() {
        requestTokenSecret()
        addTokenDialog.open()
    }

    // The selection is kept by token slot, so a refill of the list keeps it.
    function isSelected(slot) { return (selection.mask & (1 << slot)) !== 0 }
    function setSelected(slot, selected) {
        selection.mask = selected ? (selection.mask | (1 << slot)) : (selection.mask & ~(1 << slot))
        updateTokenSlot()
    }
    // The sum of 2^slot over the selected rows that the list holds.
    function updateTokenSlot() {
        let mask = 0
        for (let slot = 0; slot < 31; ++slot) {
            const bit = 1 << slot
            if ((selection.mask & bit) !== 0 && tokenListModel && tokenListModel.names(bit).length > 0)
                mask |= bit
        }
        tokenSlot = mask
    }

    objectName: "screenUserAssignToken"
    subTitle: qsTrId("subtitle_assign_token")
    forwardText: tokenSlot !== 0 ? qsTrId("button_assign_token") : qsTrId("button_skip_token")
    forwardIcon: "qrc:/img/security_token.svg"

    onForward: {
        if (tokenSlot !== 0)
            assignToken()
        else
            skipToken()
    }

    QtObject {
        id: selection
        property int mask: 0
    }

    // Rows come and go while the list fills: the mask follows the rows present.
    Connections {
        target: page.tokenListModel
        ignoreUnknownSignals: true
        function onRowsInserted() { page.updateTokenSlot() }
        function onRowsRemoved() { page.updateTokenSlot() }
        function onModelReset() { page.updateTokenSlot() }
    }

    header: Rectangle {
        objectName: "assignTokenHeaderBar"
        color: AppStyle.colorPrimary
        implicitHeight: AppStyle.standardButtonHeight

        CustomToolBar {
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    objectName: "addTokenToolButton"
                    icon.source: "qrc:/img/plus.svg"
                    text: qsTrId("toolbutton_add_token")
                    onClicked: page.openAddToken()
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        TextPrimary {
            objectName: "tokenAuthenticationText"
            Layout.fillWidth: true
            Layout.topMargin: AppStyle.standardMargin
            wrapMode: Text.Wrap
            text: qsTrId("text_token_authentikation")
        }

        AdjustingGridView {
            id: grid
            objectName: "assignTokenGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: page.tokenListModel

            delegate: Item {
                id: cell

                required property string name
                required property int tokenSlot
                readonly property int slot: tokenSlot

                objectName: "assignTokenCell_" + tokenSlot
                width: grid.cellWidth
                height: grid.cellHeight

                ListItem {
                    id: row
                    objectName: "assignTokenRow_" + cell.tokenSlot
                    width: parent.width - AppStyle.standardMargin
                    height: parent.height - AppStyle.standardMargin
                    selectable: true
                    multiSelectable: true
                    selected: page.isSelected(cell.tokenSlot)
                    // The clicks are taken below: a long press selects and must not toggle.
                    clickEnabled: false

                    Token {
                        name: cell.name
                        index: cell.tokenSlot
                    }
                }

                MouseArea {
                    id: toggleArea
                    objectName: "assignTokenToggle_" + cell.tokenSlot
                    anchors.fill: row
                    onClicked: page.setSelected(cell.tokenSlot, !page.isSelected(cell.tokenSlot))
                    onPressAndHold: page.setSelected(cell.tokenSlot, true)
                }
            }
        }
    }

    DialogAddToken {
        id: addTokenDialog
        objectName: "assignTokenAddDialog"
        onCheckTokenPresence: page.checkTokenPresence()
        onAccepted: page.addToken(name)
        onRejected: name = ""
    }
}
