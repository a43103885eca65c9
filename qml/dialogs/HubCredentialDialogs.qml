import QtQuick
import "qrc:/dialogs"
import "qrc:/simple_controls"

// The device-interaction hub's credential dialogs: those of every login handler, plus the
// recovery of the administrator password (from the password dialog's "Forgot your password?",
// where the hub allows it), the first administrator's set-up on adminSetupRequested, and the
// word on a login that failed: that it failed and who is logged in now (the hub's
// loginNotice), until the user closes it.
//
//   HubCredentialDialogs { handler: hub.handler }
ConnectionCredentialDialogs {
    id: owner

    readonly property alias recoveryLogin: recoveryDialog
    readonly property alias adminSetup: adminSetupDialog
    readonly property alias loginFailed: loginFailedDialog

    recoveryAllowed: function(userName) { return owner.handler.userCanDoRecovery(userName) }

    Connections {
        target: owner.passwordLogin
        function onRequestRecoveryLogin() { recoveryDialog.open() }
    }
    Connections {
        target: owner.handler
        function onAdminSetupRequested() { adminSetupDialog.open() }
        function onLoginNoticeChanged() {
            if (owner.handler.loginNotice !== "")
                loginFailedDialog.open()
            else
                loginFailedDialog.close()
        }
    }

    DialogRecoveryLogin {
        id: recoveryDialog
        passwordCheck: owner.handler ? owner.handler.userPasswordError : 0
        passwordMinLength: owner.handler ? owner.handler.userMinPasswordLength : 10
        onCheckPassword: function(password, passwordRepeated) { owner.handler.checkUserPassword(password, passwordRepeated) }
        onAccepted: {
            const taken = takePasswords()
            owner.handler.recoverAdminLogin(taken.recoveryPassword, taken.newAdminPassword)
        }
    }

    DialogAdminSetup {
        id: adminSetupDialog
        defaultAccountName: owner.handler && !owner.handler.isSecurityCertified ? "Admin" : ""
        passwordCheck: owner.handler ? owner.handler.userPasswordError : 0
        passwordMinLength: owner.handler ? owner.handler.userMinPasswordLength : 10
        onCheckPassword: function(password, passwordRepeated) { owner.handler.checkUserPassword(password, passwordRepeated) }
        onAccepted: owner.handler.setupAdminAccount(accountName, takePassword())
    }

    CustomDialog {
        id: loginFailedDialog

        objectName: "loginFailedDialog"
        dialogTitle: qsTrId("dialog_title_login_failed")
        heightPercent: 40
        onAccepted: owner.handler.confirmLoginNotice()

        TextPrimary {
            objectName: "loginFailedText"
            width: loginFailedDialog.availableWidth
            wrapMode: Text.WordWrap
            text: owner.handler ? owner.handler.loginNotice : ""
        }
    }
}
