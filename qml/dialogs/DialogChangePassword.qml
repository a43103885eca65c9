import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// A new password for one account (its name shown above the editor when set), to set or to
// change. The owner answers checkPassword by writing passwordCheck. The accept button and Enter
// both need a pair the owner checked without a rule flag, so a rule-breaking password never
// leaves the dialog; accepting takes the pair out of the editor and hands it over in
// passwordAccepted, so that the dialog keeps none of it.
CustomDialog {
    id: dialog

    property string userName: ""
    property bool changePassword: true
    property alias passwordCheck: editor.passwordCheck
    property alias passwordMinLength: editor.minPasswordLength
    readonly property alias passwordEntry: editor.passwordEntry
    readonly property alias passwordRepeated: editor.passwordRepeated
    readonly property bool passwordIsOk: editor.passwordEntry !== "" && editor.passwordIsOk

    signal checkPassword(string password, string passwordRepeated)
    // On accepted, with the entered pair, which the editor's fields no longer hold.
    signal passwordAccepted(string password, string passwordRepeated)

    objectName: "dialogChangePassword"
    dialogTitle: changePassword ? qsTrId("dialog_title_change_password") : qsTrId("dialog_title_set_password")
    acceptButtonText: changePassword ? qsTrId("button_change_password") : qsTrId("button_set_password")
    acceptButtonIcon: "qrc:/img/save.svg"
    acceptButtonEnabled: passwordIsOk
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onAboutToShow: editor.clearPasswords()
    onOpened: editor.start()
    onAccepted: {
        const taken = editor.takePasswords()
        passwordAccepted(taken.password, taken.passwordRepeated)
    }
    // No typed password stays in a closed dialog, also a rejected one.
    onClosed: editor.forgetPasswords()

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        TextPrimary {
            objectName: "passwordDialogUserName"
            Layout.alignment: Qt.AlignHCenter
            text: dialog.userName
            visible: dialog.userName !== ""
        }

        PasswordEditor {
            id: editor
            objectName: "passwordEditor"
            Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
            Layout.preferredWidth: Math.min(parent.width, AppStyle.defaultListItemWidth)
            Layout.fillHeight: true
            onCheckPassword: dialog.checkPassword(editor.passwordEntry, editor.passwordRepeated)
            // The editor has the present pair checked before it asks.
            onSetPassword: {
                if (dialog.passwordIsOk)
                    dialog.accept()
            }
        }
    }
}
