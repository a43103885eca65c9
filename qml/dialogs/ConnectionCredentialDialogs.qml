import QtQuick
import "qrc:/dialogs"

// The credential dialogs a login handler's questions open, wired to that handler as its stage
// wires them: the account question (DialogUserLogin), the password of a named account
// (DialogUserLoginNonSecure) and the token PIN (DialogPinUnlock). Every reject answers the
// question negatively, so no worker waits for its time-out. Works with either login handler
// (ConnectionHandler, DeviceInteractionHandler); HubCredentialDialogs adds the hub's own.
//
//   ConnectionCredentialDialogs { handler: stage.handler }
Item {
    id: owner

    required property QtObject handler
    readonly property alias userLogin: userLoginDialog
    readonly property alias passwordLogin: passwordDialog
    readonly property alias pinUnlock: pinDialog
    // Whether the password dialog offers recovery for this account name (the hub's rule).
    property var recoveryAllowed: function(userName) { return false }

    anchors.fill: parent

    Connections {
        target: owner.handler
        function onUserNameAndPasswordRequested() { userLoginDialog.open() }
        function onPasswordRequested(userName) {
            passwordDialog.userName = userName
            passwordDialog.canDoRecovery = owner.recoveryAllowed(userName)
            passwordDialog.open()
        }
        function onPinCodeRequested(isFirstTry, triesRemaining) {
            pinDialog.pinWasWrongLastTime = !isFirstTry
            pinDialog.retries = triesRemaining
            pinDialog.open()
        }
    }

    DialogUserLogin {
        id: userLoginDialog
        onAccepted: {
            // Out of the field before it goes anywhere, also when no password is used.
            const password = takePassword()
            if (!loginAsUser)
                owner.handler.setSystemAccount(systemAccount)
            else if (hasPassword)
                owner.handler.setUserNameAndPassword(userName, password)
            else
                owner.handler.setUserName(userName)
        }
        onRejected: owner.handler.setNoUserNameAndPassword()
        onCheckTokenPresence: function(checkCertificate) {
            if (!checkCertificate) {
                tokenIsPresent = owner.handler.tokenIsPresent()
                return
            }
            const token = owner.handler.checkTokenCertificate()
            tokenIsPresent = token.tokenIsPresent === true
            if (tokenIsPresent) {
                certificatedAccountIsService = token.isServiceAccount === true
                certificateAccountName = token.givenName || ""
            }
        }
    }

    DialogUserLoginNonSecure {
        id: passwordDialog
        onAccepted: owner.handler.setPassword(takePassword())
        onRejected: owner.handler.setNoUserNameAndPassword()
    }

    DialogPinUnlock {
        id: pinDialog
        // The PIN goes on as typed, leading zeros included.
        onAccepted: {
            const pin = takePin()
            if (pin !== "")
                owner.handler.setPinCode(pin)
            else
                owner.handler.setNoPinCode()
        }
        onRejected: owner.handler.setNoPinCode()
    }
}
