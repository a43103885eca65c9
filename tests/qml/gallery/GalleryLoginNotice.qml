import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"

// Gallery: the word on a login that failed, as the hub's credential dialogs show it over a
// stand-in hub whose Technician login was refused: the user is left on the User role.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        hubDouble.failed = true
    }
    function screenshotReady() {
        return dialogs.loginFailed.opened
    }

    // What the credential dialogs read of a DeviceInteractionHandler whose login failed.
    QtObject {
        id: hubDouble
        property bool failed: false
        property string loginNotice: failed
            ? qsTrId("text_login_outcome_now_as").arg(qsTrId("text_login_failed")).arg(qsTrId("label_user")) : ""
        property int userPasswordError: 0
        property int userMinPasswordLength: 10
        property bool isSecurityCertified: false
        signal userNameAndPasswordRequested()
        signal passwordRequested(string userName)
        signal pinCodeRequested(bool isFirstTry, int triesRemaining)
        signal adminSetupRequested()
        function confirmLoginNotice() { failed = false }
        function userCanDoRecovery(userName) { return false }
    }

    HubCredentialDialogs {
        id: dialogs
        handler: hubDouble
    }
}
