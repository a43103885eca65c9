import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Asks which account logs in: the anonymous account, a user with a password or a token, or the
// system account whose certificate is on the plugged-in hardware token. While a token page is
// shown (the User tab with the token factor, the System Account tab) it asks its owner every
// tokenPollInterval ms, first at once, whether a token is present; on the System Account tab
// the owner also reports the token's certificate. A certificate counts only while its token
// stays present: it is forgotten on opening and when the token goes, so Login there needs a
// token whose certificate was read.
CustomDialog {
    id: userLoginDialog

    property bool certificatedAccountIsService: true
    property string certificateAccountName: ""
    readonly property bool loginAsUser: tabBar.currentIndex === 1
    property alias userName: userNameField.text
    property alias password: passwordField.text
    property alias hasPassword: passwordRadio.checked
    readonly property int systemAccount: tabBar.currentIndex === 2 ? (certificatedAccountIsService ? 3 : 2) : 1
    property bool tokenIsPresent: false
    // A present token's certificate was read since the dialog opened.
    readonly property bool certificateIsKnown: certificateState.read
    readonly property bool loginEnabled: {
        switch (tabBar.currentIndex) {
        case 1:
            return userName !== "" && (!hasPassword || password !== "")
        case 2:
            return tokenIsPresent && certificateIsKnown
        default:
            return true
        }
    }
    readonly property int tokenPollInterval: 2000
    readonly property bool tokenPageShown: tabBar.currentIndex === 2 || (tabBar.currentIndex === 1 && !hasPassword)

    signal checkTokenPresence(bool checkCertificate)

    function forgetCertificate() {
        certificateState.read = false
        certificatedAccountIsService = true
        certificateAccountName = ""
    }
    // The owner answers before the signal returns (the handlers look at the token at once).
    function pollToken() {
        const withCertificate = tabBar.currentIndex === 2
        checkTokenPresence(withCertificate)
        if (withCertificate && tokenIsPresent)
            certificateState.read = true
    }
    // The password for the owner's accepted handler, taken out of its field at once: the field
    // holds it no longer than until it is handed over.
    function takePassword() {
        const taken = passwordField.text
        passwordField.reset()
        return taken
    }
    function acceptIfEnabled() {
        if (loginEnabled)
            accept()
    }

    objectName: "dialogUserLogin"
    dialogTitle: qsTrId("title_dialog_user_login")
    acceptButtonText: qsTrId("button_user_login")
    acceptButtonIcon: "qrc:/img/unlock.svg"
    acceptButtonEnabled: loginEnabled
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: {
        userNameField.text = ""
        passwordField.text = ""
        tokenIsPresent = false
        forgetCertificate()
    }
    // Dialogs live as long as their stage: no password stays in a closed one, also when the
    // owner took none (closed comes after accepted or rejected).
    onClosed: passwordField.reset()
    onOpened: {
        if (loginAsUser)
            userNameField.forceActiveFocus()
    }
    onTokenIsPresentChanged: {
        if (!tokenIsPresent)
            forgetCertificate()
    }

    QtObject {
        id: certificateState
        property bool read: false
    }

    Timer {
        id: tokenPoll
        objectName: "tokenPoll"
        interval: userLoginDialog.tokenPollInterval
        repeat: true
        triggeredOnStart: true
        running: userLoginDialog.visible && userLoginDialog.tokenPageShown
        onTriggered: userLoginDialog.pollToken()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        CustomTabBar {
            id: tabBar
            objectName: "loginTabBar"
            Layout.fillWidth: true
            currentIndex: swipeView.currentIndex
            // A method call, not an assignment: the two bindings between bar and pages stay.
            Component.onCompleted: setCurrentIndex(1)
            // Moving between the token pages asks again at once, with the page's own question.
            onCurrentIndexChanged: {
                if (tokenPoll.running)
                    tokenPoll.restart()
            }

            CustomTabButton {
                objectName: "tabAnonymous"
                text: qsTrId("tab_button_login_anonymous")
                icon.source: "qrc:/img/anonymous_account.svg"
            }
            CustomTabButton {
                objectName: "tabUser"
                text: qsTrId("tab_button_login_user")
                icon.source: "qrc:/img/user.svg"
            }
            CustomTabButton {
                objectName: "tabSystemAccount"
                text: qsTrId("tab_button_login_system_account")
                icon.source: "qrc:/img/certificate.svg"
            }
        }

        SwipeView {
            id: swipeView
            objectName: "loginPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: tabBar.currentIndex

            Item {
                objectName: "pageAnonymous"
            }

            Item {
                objectName: "pageUser"

                ColumnLayout {
                    width: Math.min(parent.width, AppStyle.defaultListItemWidth)
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: AppStyle.standardMargin

                    TextPrimary {
                        objectName: "userNameLabel"
                        text: qsTrId("label_user_name")
                    }
                    CustomTextField {
                        id: userNameField
                        objectName: "userNameField"
                        Layout.fillWidth: true
                        onAccepted: {
                            if (userLoginDialog.hasPassword && passwordField.text === "")
                                passwordField.forceActiveFocus()
                            else
                                userLoginDialog.acceptIfEnabled()
                        }
                    }
                    CustomRadioButton {
                        id: passwordRadio
                        objectName: "passwordRadio"
                        text: qsTrId("label_password")
                        checked: true
                    }
                    PasswordTextField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        visible: passwordRadio.checked
                        enabled: passwordRadio.checked
                        onAccepted: {
                            if (text !== "")
                                userLoginDialog.acceptIfEnabled()
                        }
                    }
                    CustomRadioButton {
                        id: tokenRadio
                        objectName: "tokenRadio"
                        text: qsTrId("label_Token")
                    }
                    TokenPresenceIndicator {
                        objectName: "userTokenIndicator"
                        Layout.fillWidth: true
                        visible: tokenRadio.checked
                        isPresent: userLoginDialog.tokenIsPresent
                    }
                }
            }

            Item {
                objectName: "pageSystemAccount"

                ColumnLayout {
                    width: parent.width
                    spacing: AppStyle.standardMargin

                    TokenPresenceIndicator {
                        objectName: "systemTokenIndicator"
                        Layout.fillWidth: true
                        isPresent: userLoginDialog.tokenIsPresent
                    }
                    TextPrimary {
                        objectName: "certificateAccountLabel"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        visible: userLoginDialog.tokenIsPresent
                        text: userLoginDialog.certificatedAccountIsService ? qsTrId("label_service") : qsTrId("label_manufacturer")
                    }
                    TextPrimary {
                        objectName: "certificateAccountName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        visible: userLoginDialog.tokenIsPresent
                        text: userLoginDialog.certificateAccountName
                    }
                }
            }
        }
    }
}
