import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/models"

// One user or system account of a device, row by row. The editor holds the edited values
// until its owner reads them; it asks the owner to check passwords, unlock and delete. A new
// password leaves the password row's fields when it is taken over, and the editor when its
// owner takes it (takeNewPassword).
//
//   AccountEditor {
//       tokenList: handler.tokenListModel
//       passwordCheck: handler.passwordCheck
//       onCheckPasswords: (password, repeated) => handler.checkPassword(password, repeated)
//   }
Column {
    id: accountEditor

    property int accountSlot: -1
    property bool isUserAccount: true
    property string accountName
    property string newPassword
    property alias usePassword: usePasswordBox.checked
    property alias requirePasswordAndToken: twoFactorBox.checked
    // Bit n: token slot n, as the device and the token list's names() count them.
    property int token: 0
    property int roles: 0
    property bool accountIsEnabled: true
    property bool accountIsLocked: false
    required property var tokenList
    property bool accountIsNew: false
    readonly property bool passwordChanged: editState.passwordChanged
    property int passwordCheck: 0
    // The device's minimum password length, shown by the password editor.
    property int passwordMinLength: 10

    signal checkPasswords(var password, var passwordRepeated)
    signal unlockAccount(int slot)
    signal deleteAccount(int slot)

    // The roles the access-role editor offers for this kind of account.
    readonly property int offeredAccessRoles: isUserAccount ? roleModel.accessMaskUser : roleModel.accessMask

    // Bits an editor does not offer (Manufacturer, Developer, Update specialist and the other
    // group) stay as they are; every user account keeps Security User, a system account gets
    // it only by its own box.
    function mergeRoles(offered, edited) {
        const merged = (roles & ~offered) | (edited & offered)
        return isUserAccount ? (merged | roleModel.essentialUserMask) : merged
    }

    function roleLines(mask) {
        return roleModel.roleNames(mask).join("<br>")
    }

    // A password is taken over only once the owner's check passed for exactly these texts.
    function takeOverPassword() {
        if (!passwordEditor.passwordIsOk)
            return
        newPassword = passwordEditor.takePasswords().password
        editState.passwordChanged = true
        passwordRow.closeEditor()
    }

    // The password taken over ("" when none was), for the owner to hand on, taken out of the
    // editor at once: afterwards it holds none and passwordChanged is false again.
    function takeNewPassword() {
        const taken = editState.passwordChanged ? newPassword : ""
        newPassword = ""
        editState.passwordChanged = false
        return taken
    }

    QtObject {
        id: editState
        property bool passwordChanged: false
        property int workingTokens: 0
        // Bumped when the token list changes, so the names shown follow it.
        property int tokenListRevision: 0
    }

    UserRoleModel { id: roleModel }

    Connections {
        target: accountEditor.tokenList
        ignoreUnknownSignals: true
        function onRowsInserted() { ++editState.tokenListRevision }
        function onRowsRemoved() { ++editState.tokenListRevision }
        function onModelReset() { ++editState.tokenListRevision }
        function onDataChanged() { ++editState.tokenListRevision }
    }

    KeyValueAction {
        id: nameRow
        objectName: "accountNameRow"
        width: parent.width
        key: qsTrId("label_account_name")
        value: accountEditor.accountName
        toolIcon: "qrc:/img/edit.svg"
        toolEnabled: accountEditor.isUserAccount
        editor: CustomTextField {
            id: nameField
            objectName: "accountNameField"
            horizontalAlignment: TextInput.AlignRight
            onAccepted: nameRow.editorAccepted()
        }
        onTriggered: {
            if (!accountEditor.isUserAccount)
                return
            nameField.text = accountEditor.accountName
            openEditor()
            nameField.forceActiveFocus()
        }
        onEditorAccepted: {
            accountEditor.accountName = nameField.text
            closeEditor()
        }
        onEditorCanceled: closeEditor()
    }

    ListItem {
        objectName: "usePasswordRow"
        width: parent.width
        visible: accountEditor.isUserAccount
        clickEnabled: false
        CustomCheckBox {
            id: usePasswordBox
            objectName: "usePasswordCheckBox"
            text: qsTrId("label_use_password")
        }
    }

    KeyValueAction {
        id: passwordRow
        objectName: "accountPasswordRow"
        width: parent.width
        visible: accountEditor.isUserAccount
        enabled: accountEditor.usePassword
        key: qsTrId("label_account_password")
        value: "***"
        toolIcon: "qrc:/img/edit.svg"
        editor: PasswordEditor {
            id: passwordEditor
            objectName: "accountPasswordEditor"
            passwordCheck: accountEditor.passwordCheck
            minPasswordLength: accountEditor.passwordMinLength
            onCheckPassword: accountEditor.checkPasswords(passwordEntry, passwordRepeated)
            onSetPassword: accountEditor.takeOverPassword()
        }
        onTriggered: {
            openEditor()
            passwordEditor.clearPasswords()
        }
        onEditorAccepted: accountEditor.takeOverPassword()
        onEditorCanceled: {
            passwordEditor.forgetPasswords()
            closeEditor()
        }
    }

    KeyValueAction {
        id: tokenRow
        objectName: "accountTokenRow"
        width: parent.width
        key: qsTrId("label_assigned_token")
        value: accountEditor.tokenList ? (editState.tokenListRevision, accountEditor.tokenList.names(accountEditor.token).join("<br>")) : ""
        toolIcon: "qrc:/img/edit.svg"
        editor: Column {
            objectName: "accountTokenBoxes"
            Repeater {
                model: accountEditor.tokenList
                CustomCheckBox {
                    required property string name
                    required property int tokenSlot
                    readonly property int bit: 1 << tokenSlot
                    objectName: "tokenCheckBox_" + tokenSlot
                    text: name
                    checked: (editState.workingTokens & bit) !== 0
                    onToggled: editState.workingTokens = checked ? (editState.workingTokens | bit) : (editState.workingTokens & ~bit)
                }
            }
        }
        onTriggered: {
            editState.workingTokens = accountEditor.token
            openEditor()
        }
        onEditorAccepted: {
            accountEditor.token = editState.workingTokens
            closeEditor()
        }
        onEditorCanceled: closeEditor()
    }

    ListItem {
        objectName: "twoFactorRow"
        width: parent.width
        clickEnabled: false
        CustomCheckBox {
            id: twoFactorBox
            objectName: "twoFactorCheckBox"
            text: qsTrId("label_require_two_factor_authentication")
            enabled: accountEditor.usePassword && accountEditor.token !== 0
        }
    }

    KeyValueAction {
        id: accessRow
        objectName: "accountAccessRolesRow"
        width: parent.width
        key: qsTrId("label_access_roles")
        value: accountEditor.roleLines(accountEditor.roles & accountEditor.offeredAccessRoles)
        toolIcon: "qrc:/img/edit.svg"
        editor: RoleEditor {
            id: accessEditor
            objectName: "accountAccessRoleEditor"
            model: roleModel
            accessControlMask: accountEditor.offeredAccessRoles
            showInterfaceControl: false
        }
        onTriggered: {
            accessEditor.roles = accountEditor.roles & roleModel.accessMask
            openEditor()
        }
        onEditorAccepted: {
            accountEditor.roles = accountEditor.mergeRoles(accountEditor.offeredAccessRoles, accessEditor.roles)
            closeEditor()
        }
        onEditorCanceled: closeEditor()
    }

    KeyValueAction {
        id: interfaceRow
        objectName: "accountInterfacesRow"
        width: parent.width
        key: qsTrId("label_allowed_interfaces")
        value: accountEditor.roleLines(accountEditor.roles & roleModel.interfaceMask)
        toolIcon: "qrc:/img/edit.svg"
        editor: RoleEditor {
            id: interfaceEditor
            objectName: "accountInterfaceEditor"
            model: roleModel
            accessControlMask: 0
            showInterfaceControl: true
        }
        onTriggered: {
            interfaceEditor.roles = accountEditor.roles & roleModel.interfaceMask
            openEditor()
        }
        onEditorAccepted: {
            accountEditor.roles = accountEditor.mergeRoles(roleModel.interfaceMask, interfaceEditor.roles)
            closeEditor()
        }
        onEditorCanceled: closeEditor()
    }

    KeyValueAction {
        objectName: "accountStateRow"
        width: parent.width
        visible: !accountEditor.accountIsNew
        key: qsTrId("label_account_state")
        value: accountEditor.accountIsEnabled ? qsTrId("label_enabled") : qsTrId("label_disabled")
        toolIcon: accountEditor.accountIsEnabled ? "qrc:/img/toggle_button_on.svg" : "qrc:/img/toggle_button_off.svg"
        onTriggered: accountEditor.accountIsEnabled = !accountEditor.accountIsEnabled
    }

    KeyValueAction {
        objectName: "accountUnlockRow"
        width: parent.width
        visible: accountEditor.isUserAccount && !accountEditor.accountIsNew
        enabled: accountEditor.accountIsLocked
        key: qsTrId("label_unlock_account")
        value: accountEditor.accountIsLocked ? qsTrId("label_account_locked") : qsTrId("label_account_unlocked")
        toolIcon: "qrc:/img/lock.svg"
        onTriggered: accountEditor.unlockAccount(accountEditor.accountSlot)
    }

    KeyValueAction {
        objectName: "accountDeleteRow"
        width: parent.width
        visible: accountEditor.isUserAccount && !accountEditor.accountIsNew
        key: qsTrId("label_delete_account")
        toolIcon: "qrc:/img/minus.svg"
        onTriggered: accountEditor.deleteAccount(accountEditor.accountSlot)
    }
}
