import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"

// The dialogs the device-interaction hub keeps for its whole session: the answers to its
// handler's credential questions (with the administrator's set-up and recovery, the token and
// the pairing), the user menu, the overlay while the connection is lost, the naming at the
// first connection and the repair confirmation. The handler decides when to ask; these only show and answer.
//
//   HubSessionDialogs { id: hubSessionDialogs; hub: stage }     // or handler: stage.handler
//   hubSessionDialogs.openUserMenuForSetup(function() { ... }, roleTechnician | roleSafetyExpert)
Item {
    id: sessionDialogs

    // The hub stage it belongs to, and the hub's DeviceInteractionHandler (the stage's unless
    // set).
    property Item hub: null
    property QtObject handler: hub ? hub.handler : null
    readonly property alias credentials: credentialDialogs
    readonly property alias tokenAndPairing: tokenAndPairingDialogs
    readonly property alias userMenu: userMenuOwner.menu
    readonly property alias firstConnect: firstConnectOwner.dialog
    readonly property alias connectionLost: connectionLostOverlay
    readonly property alias repairConfirmation: repairDialog

    // Role bits of the device's accounts the openings grant.
    readonly property int roleTechnician: 4
    readonly property int roleManufacturer: 8
    readonly property int roleSecurityAdmin: 32
    readonly property int roleSafetyExpert: 64

    function openUserMenu() {
        userMenuOwner.openUserMenu()
    }
    // A page that needs a login hands over what to do afterwards and the roles of which the
    // user must hold one before it runs; without them, the roles this opening offers.
    function openUserMenuForSetup(operation, neededRoles) {
        userMenuOwner.openUserMenuForSetup(operation,
            neededRoles || (roleTechnician | roleSafetyExpert | roleManufacturer))
    }
    function openUserMenuForFirmwareUpdate(operation, neededRoles) {
        userMenuOwner.openUserMenuForFirmwareUpdate(operation, neededRoles || (roleSecurityAdmin | roleManufacturer))
    }
    function openRepairConfirmation() {
        repairDialog.open()
    }

    objectName: "hubSessionDialogs"
    anchors.fill: parent

    HubCredentialDialogs {
        id: credentialDialogs
        handler: sessionDialogs.handler
    }

    // A re-login's token and pairing questions, answered as during the connection.
    TokenAndPairingDialogs {
        id: tokenAndPairingDialogs
        handler: sessionDialogs.handler
    }

    UserMenuOwner {
        id: userMenuOwner
        anchors.fill: parent
        handler: sessionDialogs.handler
    }

    FirstConnectOwner {
        id: firstConnectOwner
        anchors.fill: parent
        handler: sessionDialogs.handler
    }

    Connections {
        target: sessionDialogs.handler
        function onConnectionLost() { connectionLostOverlay.open() }
        function onReconnected() { connectionLostOverlay.close() }
        function onIsConnectedChanged() {
            if (!sessionDialogs.handler.isConnected && connectionLostOverlay.closing)
                connectionLostOverlay.close()
        }
    }

    CustomPopup {
        id: connectionLostOverlay

        // Set by the first press of Disconnect: the session is closing and a second press
        // would start a second disconnect.
        property bool disconnecting: false
        // The hub stage closes the session, or waits for the page in front to go first.
        readonly property bool closing: disconnecting
            || (sessionDialogs.hub !== null && sessionDialogs.hub.disconnectRequested === true)

        objectName: "connectionLostOverlay"
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: AppStyle.colorPopupDim }

        onAboutToShow: disconnecting = false

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width
            spacing: 4 * AppStyle.standardMargin

            CustomBusyIndicator {
                objectName: "connectionLostIndicator"
                Layout.alignment: Qt.AlignHCenter
                running: connectionLostOverlay.visible
                showMessage: true
                // A fixed English text of the device screens.
                message: "Connection lost. "
            }

            CustomButton {
                objectName: "connectionLostDisconnectButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: connectionLostOverlay.width * 3 / 4
                display: AbstractButton.TextBesideIcon
                icon.source: "qrc:/img/door.svg"
                text: qsTrId("tool_button_disconnect")
                enabled: !connectionLostOverlay.closing
                // Through the hub stage, whose page in front is asked first: an unsaved
                // recording is offered for saving before the session closes.
                onClicked: {
                    const hub = sessionDialogs.hub
                    if (hub && typeof hub.leave === "function") {
                        hub.leave()
                        return
                    }
                    connectionLostOverlay.disconnecting = true
                    sessionDialogs.handler.disconnect()
                }
            }
        }
    }

    DialogApplyDiscard {
        id: repairDialog

        objectName: "repairConfirmationDialog"
        dialogTitle: qsTrId("dialog_title_confirm_device_repair")
        acceptButtonText: qsTrId("button_confirm")
        rejectButtonText: qsTrId("button_cancel")

        onAccepted: sessionDialogs.handler.confirmDeviceRepair()

        TextPrimary {
            objectName: "repairConfirmationText"
            width: repairDialog.availableWidth
            wrapMode: Text.WordWrap
            textFormat: Text.RichText
            text: qsTrId("text_confirm_device_repair")
        }
    }
}
