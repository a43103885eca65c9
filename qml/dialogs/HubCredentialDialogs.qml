import QtQuick
import "qrc:/dialogs"

// The device-interaction hub's credential dialogs: those of every login handler, plus the
// recovery of the administrator password (from the password dialog's "Forgot your password?",
// where the hub allows it) and the first administrator's set-up on adminSetupRequested.
//
//   HubCredentialDialogs { handler: hub.handler }
ConnectionCredentialDialogs {
    id: owner

    readonly property alias recoveryLogin: recoveryDialog
    readonly property alias adminSetup: adminSetupDialog

    recoveryAllowed: function(userName) { return owner.handler.userCanDoRecovery(userName) }

    Connections {
        target: owner.passwordLogin
        function onRequestRecoveryLogin() { recoveryDialog.open() }
    }
    Connections {
        target: owner.handler
        function onAdminSetupRequested() { adminSetupDialog.open() }
    }

    DialogRecoveryLogin {
        id: recoveryDialog
        passwordCheck: owner.handler ? owner.handler.userPasswordError : 0
        passwordMinLength: owner.handler ? owner.handler.userMinPasswordLength : 10
        onCheckPassword: function(password, passwordRepeated) { owner.handler.checkUserPassword(password, passwordRepeated) }
        onAccepted: owner.handler.recoverAdminLogin(recoveryPassword, newAdminPassword)
    }

    DialogAdminSetup {
        id: adminSetupDialog
        defaultAccountName: owner.handler && !owner.handler.isSecurityCertified ? "Admin" : ""
        passwordCheck: owner.handler ? owner.handler.userPasswordError : 0
        passwordMinLength: owner.handler ? owner.handler.userMinPasswordLength : 10
        onCheckPassword: function(password, passwordRepeated) { owner.handler.checkUserPassword(password, passwordRepeated) }
        onAccepted: owner.handler.setupAdminAccount(accountName, password)
    }
}
