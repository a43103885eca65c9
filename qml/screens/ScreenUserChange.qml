import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// One account of the device in the account editor. The stage fills the values and then calls
// storeInitState(); Save hands over only what differs from that start state, so an untouched
// value is never written back, and a new password only once: Save takes it out of the page.
CustomPage {
    id: page

    property alias accountSlot: editor.accountSlot
    property alias isUserAccount: editor.isUserAccount
    property alias accountName: editor.accountName
    property alias newPassword: editor.newPassword
    property alias usePassword: editor.usePassword
    property alias passwordCheck: editor.passwordCheck
    property alias passwordMinLength: editor.passwordMinLength
    property alias requirePasswordAndToken: editor.requirePasswordAndToken
    property alias token: editor.token
    property alias roles: editor.roles
    property alias accountIsEnabled: editor.accountIsEnabled
    property alias accountIsLocked: editor.accountIsLocked
    property var tokenList: null
    readonly property alias passwordChanged: editor.passwordChanged
    readonly property alias editor: editor
    readonly property alias deleteDialog: deleteDialog

    // The values as the device had them when the page was filled.
    readonly property QtObject initState: QtObject {
        property string accountName
        property int token
        property int roles
        property bool usePassword
        property bool requirePasswordAndToken
        property bool accountIsEnabled
        property bool accountIsLocked
    }

    readonly property var comparedKeys: ["accountName", "token", "roles", "usePassword",
                                         "requirePasswordAndToken", "accountIsEnabled", "accountIsLocked"]

    signal saveChanges(var changes)
    signal cancel()
    signal checkPasswords(var password, var passwordRepeated)
    signal unlockAccount()
    signal deleteAccount()

    function storeInitState() {
        for (const key of comparedKeys)
            initState[key] = page[key]
    }

    // "isUserAccount" always; every other key only when its value changed, the password only
    // when a new one was taken over, and then taken out of the editor.
    function takeChanges() {
        const changes = { isUserAccount: isUserAccount }
        for (const key of comparedKeys) {
            if (page[key] !== initState[key])
                changes[key] = page[key]
        }
        const password = editor.takeNewPassword()
        if (password !== "")
            changes.password = password
        return changes
    }

    objectName: "screenUserChange"
    title: qsTrId("title_change_user")

    CustomScrollView {
        id: scroller
        objectName: "userChangeScroller"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            width: scroller.availableWidth
            padding: AppStyle.standardMargin
            spacing: AppStyle.standardMargin

            TextPrimary {
                text: " "
            }

            AccountEditor {
                id: editor
                objectName: "accountEditor"
                width: parent.width - 2 * parent.padding
                spacing: AppStyle.standardMargin
                tokenList: page.tokenList
                onCheckPasswords: (password, passwordRepeated) => page.checkPasswords(password, passwordRepeated)
                onUnlockAccount: page.unlockAccount()
                onDeleteAccount: deleteDialog.open()
            }
        }
    }

    footer: Row {
        objectName: "userChangeFooter"
        width: page.width

        CustomButton {
            objectName: "userChangeCancelButton"
            width: parent.width / 2
            implicitHeight: AppStyle.standardButtonHeight
            text: qsTrId("button_cancel")
            icon.source: "qrc:/img/close.svg"
            onClicked: page.cancel()
        }
        CustomButton {
            objectName: "userChangeSaveButton"
            width: parent.width / 2
            implicitHeight: AppStyle.standardButtonHeight
            text: qsTrId("button_save")
            icon.source: "qrc:/img/save.svg"
            onClicked: page.saveChanges(page.takeChanges())
        }
    }

    DialogConfirmDelete {
        id: deleteDialog
        objectName: "deleteAccountDialog"
        deleteText: qsTrId("question_premanently_delete_account")
        deletedItemsModel: [{ name: page.accountName, isUserAccount: page.isUserAccount,
                              isEnabled: page.accountIsEnabled }]
        deletedItemsDelegate: Account {
            required property var modelData
            objectName: "deletedAccountRow"
            width: ListView.view ? ListView.view.width : 0
            clickEnabled: false
            toolbarEnabled: false
            name: modelData.name
            isUserAccount: modelData.isUserAccount
            isEnabled: modelData.isEnabled
            index: page.accountSlot
        }
        onAccepted: page.deleteAccount()
    }
}
