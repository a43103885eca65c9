import QtQuick
import "qrc:/dialogs"

// The connection stage's part around DialogConnectDevice: opens it on a connection task and
// starts the attempt, feeds it from the connection handler, accepts 500 ms after the handler
// reports the connection, confirms on accept, and on Cancel asks the handler to stop and
// closes once the attempt has ended. The half second starts only when the dialog, open, sees
// the handler turn to connected: a connected flag that was already set counts for nothing,
// so no attempt is accepted before it has ended.
Item {
    id: owner

    // A ConnectionHandler.
    property var handler: null
    readonly property alias dialog: connectDialog

    function connectTo(task) {
        connectDialog.open()
        handler.startConnecting(task)
    }

    DialogConnectDevice {
        id: connectDialog

        customDeviceName: owner.handler ? owner.handler.deviceName : ""
        isConnecting: owner.handler ? owner.handler.isConnecting : false
        isConnected: owner.handler ? owner.handler.isConnected : false
        isLocked: owner.handler ? owner.handler.isLocked : false
        loginMessage: owner.handler ? owner.handler.loginMessage : ""

        onAccepted: {
            owner.handler.confirmConnected()
            close()
        }
        onRejected: {
            if (!owner.handler.isConnected) {
                isCanceling = true
                owner.handler.cancelConnecting()
            }
        }
        onIsConnectingChanged: {
            if (isCanceling)
                close()
        }
        onIsConnectedChanged: {
            if (isConnected && visible)
                acceptTimer.restart()
            else
                acceptTimer.stop()
        }
        onClosed: acceptTimer.stop()

        Timer {
            id: acceptTimer
            objectName: "connectAcceptTimer"
            interval: 500
            onTriggered: {
                if (connectDialog.visible && connectDialog.isConnected)
                    connectDialog.accept()
            }
        }
    }
}
