import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The login's token and pairing questions of either login handler (ConnectionHandler,
// DeviceInteractionHandler), in one place for the connection stage and the hub: the pairing
// button (closed when the device saw it pressed), the missing token (looked for every two
// seconds) and the choice of a token slot. Every reject answers the question negatively, so no
// worker waits for its time-out.
//
//   TokenAndPairingDialogs { handler: stage.handler }
Item {
    id: owner

    required property QtObject handler
    readonly property alias pairing: pairingDialog
    readonly property alias insertToken: insertTokenDialog
    readonly property alias tokenSlot: tokenSlotDialog

    anchors.fill: parent

    Connections {
        target: owner.handler
        function onPairingButtonRequested() { pairingDialog.open() }
        function onPairingButtonPressed() { pairingDialog.close() }
        function onTokenRequested() { insertTokenDialog.open() }
        function onTokenSlotRequested(slotNames) {
            tokenSlotDialog.selectedSlot = -1
            tokenSlotDialog.slots = slotModelComponent.createObject(tokenSlotDialog, { names: slotNames })
            tokenSlotDialog.open()
        }
    }

    CustomDialog {
        id: pairingDialog
        objectName: "pairingDialog"
        dialogTitle: qsTrId("dialog_title_press_pairing_button")
        acceptButtonVisible: false
        rejectButtonVisible: true
        rejectButtonEnabled: true
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        onRejected: owner.handler.cancelPairing()

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: AppStyle.standardMargin

            ColoredImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: AppStyle.standardButtonHeight * 1.5
                height: width
                source: "qrc:/img/ble_pairing.svg"
                color: AppStyle.colorForeground
            }
            TextPrimary {
                objectName: "pairingText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("text_press_pairing_button")
            }
        }
    }

    CustomDialog {
        id: insertTokenDialog
        objectName: "insertTokenDialog"

        property bool tokenIsPresent: false

        dialogTitle: qsTrId("dialog_title_insert_token")
        acceptButtonText: qsTrId("button_ok")
        acceptButtonIcon: "qrc:/img/agree.svg"
        acceptButtonEnabled: tokenIsPresent
        rejectButtonVisible: true
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        onAccepted: owner.handler.tokenIsInserted()
        onRejected: owner.handler.dontWaitForMyToken()

        Timer {
            objectName: "tokenPresenceTimer"
            interval: 2000
            repeat: true
            triggeredOnStart: true
            running: insertTokenDialog.visible
            onTriggered: insertTokenDialog.tokenIsPresent = owner.handler.tokenIsPresent()
        }

        Column {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            TextPrimary {
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTrId("text_insert_token")
            }
            TokenPresenceIndicator {
                objectName: "insertTokenPresence"
                anchors.horizontalCenter: parent.horizontalCenter
                isPresent: insertTokenDialog.tokenIsPresent
            }
        }
    }

    Component {
        id: slotModelComponent

        ListModel {
            property var names: []
            Component.onCompleted: {
                for (let i = 0; i < names.length; ++i)
                    append({ name: names[i] })
            }
        }
    }

    CustomDialog {
        id: tokenSlotDialog
        objectName: "tokenSlotDialog"

        property int selectedSlot: -1
        property ListModel slots: null

        dialogTitle: qsTrId("dialog_title_select_token_slot")
        acceptButtonText: qsTrId("button_select")
        acceptButtonIcon: "qrc:/img/arrow_right.svg"
        acceptButtonEnabled: selectedSlot >= 0
        rejectButtonVisible: true
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        onAccepted: {
            owner.handler.selectTokenSlot(selectedSlot)
            selectedSlot = -1
        }
        onRejected: {
            owner.handler.selectNoTokenSlot()
            selectedSlot = -1
        }

        AdjustingGridView {
            objectName: "tokenSlotGrid"
            anchors.fill: parent
            itemHeight: AppStyle.standardButtonHeight
            model: tokenSlotDialog.slots
            delegate: Item {
                id: slotCell
                required property int index
                required property string name
                width: GridView.view.cellWidth
                height: GridView.view.cellHeight

                ListItem {
                    objectName: "tokenSlotRow" + slotCell.index
                    anchors.fill: parent
                    anchors.rightMargin: AppStyle.standardMargin
                    anchors.bottomMargin: AppStyle.standardMargin
                    selectable: true
                    selected: tokenSlotDialog.selectedSlot === slotCell.index
                    onClicked: tokenSlotDialog.selectedSlot = slotCell.index

                    TextPrimary { text: slotCell.name }
                }
            }
        }
    }
}
