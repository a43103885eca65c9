import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Second step of the account wizard: the password, checked against the device's rules by the
// handler (the marks show which rules fail), or no password at all.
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

    function goOn() {
        if (!forwardEnabled)
            return
        if (usePassword)
            setPassword()
        else
            skipPassword()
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
