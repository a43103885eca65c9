import QtQuick
import "qrc:/dialogs"

// The device-interaction stage's part around DialogFirstConnect: opens it when the hub has
// initialised a session with a device met for the first time, showing the hub's current
// name; Apply stores the name on the device, Cancel abandons the connection.
Item {
    id: owner

    // A DeviceInteractionHandler.
    property var handler: null
    readonly property alias dialog: firstConnectDialog

    function openIfFirstConnection() {
        if (handler && handler.isInitialized && handler.firstConnection) {
            firstConnectDialog.customDeviceName = handler.customName
            firstConnectDialog.open()
        }
    }

    Connections {
        target: owner.handler
        function onIsInitializedChanged() { owner.openIfFirstConnection() }
    }

    DialogFirstConnect {
        id: firstConnectDialog
        onAccepted: owner.handler.setCustomName(customDeviceName)
        onRejected: owner.handler.cancelConnection()
    }
}
