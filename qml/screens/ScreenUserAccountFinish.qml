import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Last step of the account wizard: the new account as it will be created, each value open to
// one more change. The wizard's password stays in the handler: usePassword says that one is
// waiting there, and a password entered here replaces it.
UserWizardPage {
    id: page

    property string userName: ""
    property string password: ""
    property bool usePassword: false
    property int token: 0
    property bool requireTwoFactors: false
    property int roles: 0
    property var tokenList: null
    property int passwordCheck: 0
    property int passwordMinLength: 10
    readonly property alias editor: accountEditor
    // Password use on, but no password to use: the device would refuse it.
    readonly property bool passwordMissing: accountEditor.usePassword && !usePassword && !accountEditor.passwordChanged

    signal finish()
    signal checkPasswords(var password, var passwordRepeated)

    // The map the handler creates the account from. Two factors need both: a password and a
    // token. A password entered here is taken out of the editor, also when it goes unused.
    function takeUserInfo() {
        const withPassword = accountEditor.usePassword
        const password = accountEditor.takeNewPassword()
        return {
            name: accountEditor.accountName,
            password: withPassword ? password : "",
            usePassword: withPassword,
            roles: accountEditor.roles,
            tokens: accountEditor.token,
            with2FA: accountEditor.requirePasswordAndToken && withPassword && accountEditor.token !== 0
        }
    }

    objectName: "screenUserAccountFinish"
    subTitle: qsTrId("subtitle_finish_account_creation")
    forwardText: qsTrId("button_finish")
    forwardIcon: "qrc:/img/finish.svg"
    forwardEnabled: accountEditor.accountName !== "" && !passwordMissing

    onForward: finish()

    CustomScrollView {
        id: scrollView
        objectName: "accountFinishScrollView"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            width: scrollView.availableWidth

            TextPrimary {
                text: ""
            }
            AccountEditor {
                id: accountEditor
                objectName: "accountFinishEditor"
                width: parent.width
                isUserAccount: true
                accountIsNew: true
                accountName: page.userName
                newPassword: page.password
                usePassword: page.usePassword
                requirePasswordAndToken: page.requireTwoFactors
                token: page.token
                roles: page.roles
                tokenList: page.tokenList
                passwordCheck: page.passwordCheck
                passwordMinLength: page.passwordMinLength
                onCheckPasswords: function(password, passwordRepeated) { page.checkPasswords(password, passwordRepeated) }
            }
        }
    }
}
