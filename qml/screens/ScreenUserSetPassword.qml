import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Second step of the account wizard: the password, checked against the device's rules by the
// handler (the marks show which rules fail), or no password at all. Only a pair the handler's
// check passed goes on (setPassword), and its owner takes it out of the fields (takePasswords);
// one the rules refuse stays to be corrected.
UserWizardPage {
    id: page

    property int passwordCheck: 0
    property int passwordMinLength: 0
    property alias password: editor.passwordEntry
    property alias passwordRepeated: editor.passwordRepeated
    readonly property alias usePassword: useBox.checked

    signal checkPassword()
    signal setPassword()
    signal skipPassword()

    // The pair for the owner's setPassword handler ({ password, passwordRepeated }), taken
    // out of the fields at once.
    function takePasswords() {
        return editor.takePasswords()
    }

    function goOn() {
        if (!forwardEnabled)
            return
        if (!usePassword) {
            // Nothing typed stays behind on a page left without a password.
            editor.forgetPasswords()
            skipPassword()
            return
        }
        // A keystroke may still wait for its check: the pair goes on as checked now.
        if (!editor.passwordIsOk)
            editor.checkNow()
        if (editor.passwordIsOk)
            setPassword()
    }

    objectName: "screenUserSetPassword"
    subTitle: qsTrId("subtitle_select_password")
    emblemText: "[***| ]"
    forwardText: usePassword ? qsTrId("button_set_password") : qsTrId("button_skip_password")
    forwardIcon: "qrc:/img/default.svg"
    forwardEnabled: !usePassword || (password !== "" && passwordRepeated !== "")

    onForward: goOn()

    function onEntered() {
        if (usePassword)
            editor.start()
    }

    Flickable {
        objectName: "setPasswordFlickable"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * AppStyle.standardMargin
        clip: true

        ColumnLayout {
            id: column
            x: 3 * AppStyle.standardMargin
            y: 64 + 2 * AppStyle.standardMargin
            width: parent.width - 6 * AppStyle.standardMargin
            spacing: AppStyle.standardMargin

            CustomCheckBox {
                id: useBox
                objectName: "usePasswordCheckBox"
                Layout.fillWidth: true
                text: qsTrId("label_use_password")
                checked: true
            }
            PasswordEditor {
                id: editor
                objectName: "setPasswordEditor"
                Layout.fillWidth: true
                enabled: useBox.checked
                passwordCheck: page.passwordCheck
                minPasswordLength: page.passwordMinLength
                onCheckPassword: page.checkPassword()
                onSetPassword: page.goOn()
            }
        }
    }
}
