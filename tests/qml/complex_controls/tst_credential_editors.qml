import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.UserManagement 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/models"
import "../support"

// The credential editors: the password field's byte limit and eye, the password editor's
// delayed check, checklist and Enter handling against the user-management handler's rules;
// the role list and role editor; the account editor with accounts and tokens the handler read
// from a simulated device; single and multi selection.
Item {
    id: root

    width: 1000
    height: 1400

    Component { id: signalSpy; SignalSpy {} }
    KeyTyping { id: typing }
    Component { id: passwordField; PasswordTextField { width: 300 } }

    // An editor as the user screens place it: rules and answers from the real handler.
    Component {
        id: checkedEditor
        Item {
            property alias editor: editor
            property alias handler: handler
            property int checks: 0
            width: 500
            height: 400
            UserManagementHandler { id: handler }
            PasswordEditor {
                id: editor
                width: 500
                passwordCheck: handler.passwordCheck
                minPasswordLength: handler.passwordMinLength
                onCheckPassword: { ++parent.checks; handler.checkPassword(passwordEntry, passwordRepeated) }
            }
        }
    }

    Component { id: bareEditor; PasswordEditor { width: 500 } }
    Component { id: roleModel; UserRoleModel {} }
    Component { id: roleEditor; RoleEditor { width: 400; model: UserRoleModel {} } }

    // The change-user screen's part: the handler lists tokens and accounts of the simulated
    // device, reads one account for change, and the editor starts from what it announced.
    Component {
        id: accountOwner
        Item {
            id: owner
            property alias device: device
            property alias handler: handler
            property alias editor: editor
            property var task: null
            width: 520
            height: 900
            SimulatedUserDevice { id: device }
            UserManagementHandler {
                id: handler
                onNextTask: (next) => { if (next.slot !== undefined && next.name !== undefined) owner.task = next }
            }
            AccountEditor {
                id: editor
                width: 500
                tokenList: handler.tokenListModel
                passwordCheck: handler.passwordCheck
                onCheckPasswords: (password, repeated) => handler.checkPassword(password, repeated)
            }
            function load(slot, isUser) {
                task = null
                handler.changeAccount(slot, isUser)
            }
            function fill() {
                editor.accountSlot = task.slot
                editor.isUserAccount = task.isUserAccount
                editor.accountName = task.name
                editor.usePassword = task.usePassword
                editor.requirePasswordAndToken = task.requireTwoFactors
                editor.token = task.tokens
                editor.roles = task.roles
                editor.accountIsEnabled = task.isEnabled
                editor.accountIsLocked = task.isLocked
            }
        }
    }

    Component {
        id: selectionList
        Item {
            property alias selection: selection
            property alias view: view
            width: 400
            height: 400
            MultiSelectModel {
                id: selection
                sourceModel: ListModel {
                    ListElement { name: "Boiler 1" }
                    ListElement { name: "Boiler 2" }
                    ListElement { name: "Boiler 3" }
                    ListElement { name: "Boiler 4" }
                }
                delegate: Rectangle {
                    property var modelData
                    implicitHeight: 50
                    color: parent.checked ? AppStyle.colorAccent : AppStyle.colorPrimary
                    Text { text: modelData.name }
                }
            }
            ListView { id: view; anchors.fill: parent; model: selection.model }
        }
    }

    KivoTestCase {
        name: "CredentialEditors"

        function cleanup() {
            resetLookAndLanguage()
        }

        function typeText(text) {
            verify(typing.type(root, text))
        }

        function enter() {
            keyClick(Qt.Key_Return)
        }

        // --- PasswordTextField ---------------------------------------------------------------

        function test_fieldByteLimit_data() {
            return [
                // 256 bytes, then two keys: the 257th byte is taken, the 258th refused.
                { tag: "one-byte characters", start: "a".repeat(256), keys: "bc", expected: "a".repeat(256) + "b" },
                // 128 two-byte characters: the 129th would make 258 bytes.
                { tag: "two-byte characters", start: "ä".repeat(128), keys: "ä", expected: "ä".repeat(128) },
                { tag: "one byte after two-byte characters", start: "ä".repeat(128), keys: "äx", expected: "ä".repeat(128) + "x" },
            ]
        }

        function test_fieldByteLimit(data) {
            const field = createTemporaryObject(passwordField, root)
            field.forceActiveFocus()
            field.text = data.start
            field.cursorPosition = field.text.length
            typeText(data.keys)
            compare(field.text, data.expected)
            verify(field.acceptableInput)
        }

        function test_fieldTyped129TwoByteCharacters() {
            const field = createTemporaryObject(passwordField, root)
            field.forceActiveFocus()
            typeText("ä".repeat(129))
            compare(field.length, 128, "the 129th two-byte character is refused")
        }

        function test_fieldEnterOnEmptyEmitsNothing() {
            const field = createTemporaryObject(passwordField, root)
            const accepted = createTemporaryObject(signalSpy, root, { target: field, signalName: "accepted" })
            field.forceActiveFocus()
            enter()
            keyClick(Qt.Key_Enter)
            compare(accepted.count, 0)
            typeText("x")
            enter()
            compare(accepted.count, 1)
        }

        function test_fieldEyeAndReset() {
            const field = createTemporaryObject(passwordField, root)
            const eye = findChild(field, "passwordEyeButton")
            compare(field.echoMode, TextInput.Password)
            compare(eye.source, "qrc:/img/password_invisible.svg")
            compare(eye.width, field.height)
            compare(eye.x + eye.width, field.width)
            compareColor(eye.color, field.color, "eye in the text colour")
            field.text = "secret"
            mouseClick(eye)
            compare(field.echoMode, TextInput.Normal)
            compare(eye.source, "qrc:/img/password_visible.svg")
            mouseClick(eye)
            compare(field.echoMode, TextInput.Password)
            mouseClick(eye)
            field.reset()
            compare(field.text, "")
            compare(field.echoMode, TextInput.Password)
            compare(eye.source, "qrc:/img/password_invisible.svg")
        }

        // --- PasswordEditor ------------------------------------------------------------------

        function test_editorOneCheckAfterTheLastKey() {
            const owner = createTemporaryObject(checkedEditor, root)
            const editor = owner.editor
            const checks = createTemporaryObject(signalSpy, root, { target: editor, signalName: "checkPassword" })
            verify(findChild(editor, "passwordEntryField").activeFocus, "first field focused at creation")
            const started = Date.now()
            typeText("abc1")
            keyClick(Qt.Key_Tab)
            typeText("abc")
            const lastKey = Date.now()
            // Keys typed this fast come within 200 ms of each other: no check yet.
            if (lastKey - started < 150)
                compare(checks.count, 0, "no check per key")
            checks.wait(2000)
            verify(Date.now() - lastKey >= 190, "checked 200 ms after the last key")
            compare(checks.count, 1)
            compare(owner.handler.passwordCheck, 1 | 2 | 32, "differs, short, sequence abc")
            wait(300)
            compare(checks.count, 1, "one check, not one per key")
        }

        // Flags as the owner writes them -> the five symbols (length, digit, letter, sequence,
        // equal) met or not; null is the state before the first check.
        function test_editorChecklist_data() {
            return [
                { tag: "before the first check", flags: null, met: [false, false, false, true, true], ok: false },
                { tag: "0 passes", flags: 0, met: [true, true, true, true, true], ok: true },
                { tag: "1 differs", flags: 1, met: [true, true, true, true, false], ok: false },
                { tag: "4 too long", flags: 4, met: [true, true, true, true, true], ok: false },
                { tag: "26 empty pair", flags: 26, met: [false, false, false, true, true], ok: false },
                { tag: "32 sequence", flags: 32, met: [true, true, true, false, true], ok: false },
                { tag: "64 invalid UTF-8", flags: 64, met: [true, true, true, true, true], ok: false },
                { tag: "127 everything", flags: 127, met: [false, false, false, false, false], ok: false },
            ]
        }

        function test_editorChecklist(data) {
            const editor = createTemporaryObject(bareEditor, root)
            // 0 is where the owners' bindings start: not yet an answer.
            compare(editor.passwordCheck, 0)
            if (data.flags !== null)
                editor.passwordCheck = data.flags === 0 ? 255 : data.flags
            if (data.flags === 0)
                editor.passwordCheck = 0
            const names = ["length", "digit", "letter", "sequence", "equal"]
            for (let i = 0; i < names.length; ++i) {
                const symbol = findChild(editor, "passwordRuleSymbol_" + names[i])
                compare(symbol.source, data.met[i] ? "qrc:/img/done_mini.svg" : "qrc:/img/close.svg", names[i])
                compareColor(symbol.color, data.met[i] ? AppStyle.colorGood : AppStyle.colorBad, names[i])
                const text = findChild(editor, "passwordRuleText_" + names[i])
                compare(symbol.height, text.height, "symbol one line high")
                compare(symbol.y, text.y, "symbol beside its text")
            }
            compare(editor.passwordIsOk, data.ok)
        }

        // Which of the five rules (length, digit, letter, sequence, equal) the symbols show met.
        function ruleMarks(editor) {
            return ["length", "digit", "letter", "sequence", "equal"].map(function(name) {
                return String(findChild(editor, "passwordRuleSymbol_" + name).source) === "qrc:/img/done_mini.svg"
            })
        }

        // A page asks for its first check on entering, which may come before its owner listens:
        // the owner's starting 0 is no answer, and the empty pair keeps its picture.
        function test_editorUnansweredCheckOfTheEmptyPair() {
            const editor = createTemporaryObject(bareEditor, root)
            editor.start()
            compare(ruleMarks(editor), [false, false, false, true, true])
            verify(!editor.passwordIsOk)
            editor.clearPasswords()
            compare(ruleMarks(editor), [false, false, false, true, true])
            verify(!editor.passwordIsOk)
            // An answer, even a late one, is shown.
            editor.passwordCheck = 2
            compare(ruleMarks(editor), [false, true, true, true, true])
        }

        function test_editorRuleTexts() {
            const editor = createTemporaryObject(bareEditor, root, { minPasswordLength: 12 })
            compare(findChild(editor, "passwordRuleText_length").text, "At least 12 characters")
            compare(findChild(editor, "passwordRuleText_equal").text, "Passwords must be equal")
            Translator.loadTranslation("de_DE")
            compare(findChild(editor, "passwordRuleText_length").text, "Mindestens 12 Zeichen")
            compare(findChild(editor, "passwordNewLabel").text, "Neues Passwort:")
        }

        // The owners' bindings start at 0: the editor must not call a pair ok that no check
        // has seen, nor one typed after the last check.
        function test_editorOkOnlyAfterACheckOfThesePasswords() {
            const owner = createTemporaryObject(checkedEditor, root)
            const editor = owner.editor
            compare(owner.handler.passwordCheck, 0)
            verify(!editor.passwordIsOk, "not ok before any check")
            editor.start()
            compare(owner.checks, 1, "start checks the present pair at once")
            compare(editor.passwordCheck, 2 | 8 | 16)
            verify(!editor.passwordIsOk)
            editor.passwordEntry = "Flame2Watch"
            editor.passwordRepeated = "Flame2Watch"
            tryCompare(editor, "passwordIsOk", true)
            editor.passwordRepeated = "Flame2Watch!"
            verify(!editor.passwordIsOk, "an edit waits for its own check")
            tryCompare(owner, "checks", 3)
            verify(!editor.passwordIsOk, "the check says: differs")
            editor.passwordRepeated = "Flame2Watch"
            tryCompare(editor, "passwordIsOk", true)
            editor.clearPasswords()
            compare(editor.passwordEntry, "")
            compare(editor.passwordRepeated, "")
            verify(!editor.passwordIsOk, "cleared pair checked at once")
            verify(findChild(editor, "passwordEntryField").activeFocus)
        }

        function test_editorEnter() {
            const owner = createTemporaryObject(checkedEditor, root)
            const editor = owner.editor
            const set = createTemporaryObject(signalSpy, root, { target: editor, signalName: "setPassword" })
            const first = findChild(editor, "passwordEntryField")
            const second = findChild(editor, "passwordRepeatedField")
            editor.start()
            enter()
            verify(first.activeFocus, "Enter on an empty first field does nothing")
            typeText("Flame2Watch")
            enter()
            verify(second.activeFocus, "Enter moves on to the empty confirmation")
            compare(set.count, 0)
            typeText("Flame2Watch")
            // At once, before the 200 ms check: the owner has to see the answer for this pair.
            enter()
            compare(set.count, 1)
            verify(editor.passwordIsOk, "checked before setPassword")
            first.reset()
            second.forceActiveFocus()
            enter()
            verify(first.activeFocus, "Enter in the confirmation moves back to an empty first field")
            compare(set.count, 1)
            typeText("Flame")
            enter()
            compare(set.count, 2, "setPassword whatever the check says")
            verify(!editor.passwordIsOk, "and the owner sees that it failed")
        }

        // --- UserRoleModel and RoleEditor ----------------------------------------------------

        function test_roleNames_data() {
            return [
                { tag: "none", roles: 0, names: [] },
                { tag: "interfaces", roles: 896, names: ["Modbus", "Bluetooth", "USB"] },
                { tag: "element order", roles: 2048 | 8 | 1, names: ["Control System", "Manufacturer", "Update specialist"] },
                { tag: "bits beyond the twelve", roles: 4096 | 4, names: ["Technician"] },
            ]
        }

        function test_roleNames(data) {
            const model = createTemporaryObject(roleModel, root)
            compare(model.roleNames(data.roles), data.names)
        }

        function test_roleMasks() {
            const model = createTemporaryObject(roleModel, root)
            compare(model.count, 12)
            for (let i = 0; i < model.count; ++i) {
                compare(model.get(i).bit, 1 << i)
                compare(model.get(i).interfaceControl, i >= 7 && i <= 9)
            }
            compare([model.accessMask, model.accessMaskUser, model.essentialUserMask, model.accessMaskAnonymous,
                     model.accessMaskAnonymousBLE, model.interfaceMask], [119, 103, 16, 71, 3, 896])
            Translator.loadTranslation("de_DE")
            compare(model.roleNames(2048), ["Update-Spezialist"])
        }

        function test_roleEditorOffersOnlyItsBits_data() {
            return [
                { tag: "default", mask: 1151, interfaces: true, shown: [1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024] },
                { tag: "user access", mask: 103, interfaces: false, shown: [1, 2, 4, 32, 64] },
                { tag: "interfaces alone", mask: 0, interfaces: true, shown: [128, 256, 512] },
                { tag: "anonymous Bluetooth", mask: 3, interfaces: false, shown: [1, 2] },
            ]
        }

        function test_roleEditorOffersOnlyItsBits(data) {
            const editor = createTemporaryObject(roleEditor, root, { accessControlMask: data.mask, showInterfaceControl: data.interfaces, roles: 8 | 512 | 2048 | 4 })
            for (let i = 0; i < 12; ++i) {
                const bit = 1 << i
                const box = findChild(editor, "roleCheckBox_" + bit)
                compare(box.visible, data.shown.indexOf(bit) >= 0, "box of bit " + bit)
                compare(box.checked, (editor.roles & bit) !== 0, "box of bit " + bit)
            }
            const first = findChild(editor, "roleCheckBox_" + data.shown[0])
            mouseClick(first)
            compare(editor.roles, (8 | 512 | 2048 | 4) ^ data.shown[0], "only the clicked bit changes")
            compare(editor.topPadding, AppStyle.standardMargin)
        }

        // --- AccountEditor -------------------------------------------------------------------

        function prepareAccounts() {
            const owner = createTemporaryObject(accountOwner, root)
            verify(owner.device.running(), "simulated device reached")
            // Slots 1 and 3: the token rows are not the slots 0 and 1.
            owner.device.setToken(1, "Day shift")
            owner.device.setToken(3, "Night shift")
            owner.device.setUser(0, "alice", 2 | 8 | 16 | 512 | 1024 | 2048, 1 << 3, true, true)
            owner.device.setUser(2, "bob", 1 | 16 | 128, 0, false, false)
            owner.device.setSystemAccount(1, 1 | 2 | 4, 0)
            verify(owner.device.attach(owner.handler))
            owner.handler.listTokens()
            owner.handler.listAccounts()
            tryVerify(function() { return owner.handler.tokenListModel.count() === 2 }, 10000, "tokens listed")
            tryVerify(function() { return owner.handler.accountListModel.count() >= 2 }, 10000, "accounts listed")
            return owner
        }

        function loadAccount(owner, slot, isUser) {
            owner.load(slot, isUser)
            tryVerify(function() { return owner.task !== null }, 10000, "account read")
            owner.fill()
        }

        // A button of a row's tool bar once the bar has placed it.
        // A tool button of the row once its bar has placed it: the bar lays out its buttons a
        // frame after they show, and until then they lie on top of each other.
        function rowTool(row, name) {
            let found = null
            tryVerify(function() {
                found = null
                const bar = findChild(row, "toolBarRow")
                const shown = []
                for (let i = 0; i < bar.children.length; ++i) {
                    if (bar.children[i].visible)
                        shown.push(bar.children[i])
                    if (bar.children[i].objectName === name && bar.children[i].visible)
                        found = bar.children[i]
                }
                const placed = shown.every(function(a) { return shown.every(function(b) { return a === b || a.x !== b.x }) })
                return found !== null && placed
            }, 3000, name + " placed")
            return found
        }

        function openRow(row) {
            mouseClick(rowTool(row, "keyValueToolButton"))
            verify(row.editorIsOpen)
            tryCompare(findChild(row, "keyValueEditorArea"), "opacity", 1)
            // The row clips its content while it grows.
            tryVerify(function() { return row.height === row.implicitHeight }, 3000, "row grown")
        }

        // A box of an open row's editor, once the growing row shows it: its centre lies
        // inside every clipping item up to the window, and the rows below have moved out of
        // the way (the column places them a frame later), so a click reaches it.
        function clickInRow(row, item) {
            tryVerify(function() {
                if (!item.visible)
                    return false
                const column = row.parent
                let below = false
                for (let i = 0; i < column.children.length; ++i) {
                    const sibling = column.children[i]
                    if (sibling === row)
                        below = true
                    else if (below && sibling.visible && sibling.y < row.y + row.height - 0.5)
                        return false
                }
                for (let up = item.parent; up; up = up.parent) {
                    if (!up.clip)
                        continue
                    const centre = item.mapToItem(up, item.width / 2, item.height / 2)
                    if (centre.y < 0 || centre.y > up.height || centre.x < 0 || centre.x > up.width)
                        return false
                }
                return true
            }, 3000, item.objectName + " shown in the row")
            const before = item.checked
            mouseClick(item)
            verify(item.checked !== before, item.objectName + " toggled")
        }

        function closeRow(row, button) {
            mouseClick(rowTool(row, button))
        }

        function rowShown(editor, name) {
            const row = findChild(editor, name)
            return row.visible
        }

        // Which rows show and which react, for a user, a system and a new account.
        function test_accountRows_data() {
            return [
                { tag: "user", slot: 0, isUser: true, isNew: false, shown: [true, true, true, true, true, true, true, true, true, true], nameEditable: true },
                { tag: "system", slot: 1, isUser: false, isNew: false, shown: [true, false, false, true, true, true, true, true, false, false], nameEditable: false },
                { tag: "new", slot: 2, isUser: true, isNew: true, shown: [true, true, true, true, true, true, true, false, false, false], nameEditable: true },
            ]
        }

        function test_accountRows(data) {
            const owner = prepareAccounts()
            loadAccount(owner, data.slot, data.isUser)
            const editor = owner.editor
            editor.accountIsNew = data.isNew
            const rows = ["accountNameRow", "usePasswordRow", "accountPasswordRow", "accountTokenRow", "twoFactorRow",
                          "accountAccessRolesRow", "accountInterfacesRow", "accountStateRow", "accountUnlockRow", "accountDeleteRow"]
            for (let i = 0; i < rows.length; ++i)
                compare(rowShown(editor, rows[i]), data.shown[i], rows[i])
            // Keys shown whole beside their values, the long German ones too.
            Translator.loadTranslation("de_DE")
            for (const name of ["accountNameRow", "accountTokenRow", "accountInterfacesRow"]) {
                const key = findChild(findChild(editor, name), "keyValueKey")
                tryVerify(function() { return !key.truncated }, 2000, name + " key whole: " + key.text)
            }
            Translator.loadTranslation("en_US")
            const nameRow = findChild(editor, "accountNameRow")
            compare(findChild(nameRow, "keyValueValue").text, owner.task.name)
            compare(rowTool(nameRow, "keyValueToolButton").enabled, data.nameEditable)
            mouseClick(nameRow, 20, 20)
            compare(nameRow.editorIsOpen, data.nameEditable, "a click on the row opens the name editor")
            if (data.nameEditable) {
                const field = findChild(editor, "accountNameField")
                verify(field.activeFocus)
                compare(field.text, owner.task.name)
                field.selectAll()
                typeText("carol")
                enter()
                compare(editor.accountName, "carol")
                verify(!nameRow.editorIsOpen)
            }
        }

        function test_accountUserValues() {
            const owner = prepareAccounts()
            loadAccount(owner, 0, true)
            const editor = owner.editor
            compare(editor.accountName, "alice")
            compare(editor.token, 1 << 3)
            verify(editor.usePassword)
            verify(editor.accountIsLocked)
            const value = function(row) { return findChild(findChild(editor, row), "keyValueValue").text }
            compare(value("accountTokenRow"), "Night shift", "the token of slot 3, not of row 1")
            compare(value("accountAccessRolesRow"), "Operator", "access roles within 103")
            compare(value("accountInterfacesRow"), "USB")
            compare(value("accountStateRow"), "enabled")
            compare(value("accountUnlockRow"), "Account Is Locked")
            const unlock = createTemporaryObject(signalSpy, root, { target: editor, signalName: "unlockAccount" })
            const remove = createTemporaryObject(signalSpy, root, { target: editor, signalName: "deleteAccount" })
            mouseClick(rowTool(findChild(editor, "accountUnlockRow"), "keyValueToolButton"))
            mouseClick(rowTool(findChild(editor, "accountDeleteRow"), "keyValueToolButton"))
            compare(unlock.signalArguments[0][0], 0)
            compare(remove.signalArguments[0][0], 0)
            editor.accountIsLocked = false
            compare(value("accountUnlockRow"), "Account Is Unlocked")
            mouseClick(rowTool(findChild(editor, "accountUnlockRow"), "keyValueToolButton"))
            compare(unlock.count, 1, "nothing to unlock")
            mouseClick(rowTool(findChild(editor, "accountStateRow"), "keyValueToolButton"))
            verify(!editor.accountIsEnabled)
            compare(value("accountStateRow"), "disabled")
            Translator.loadTranslation("de_DE")
            compare(value("accountStateRow"), "deaktiviert")
        }

        // The token boxes set the bit of each token's slot; cancel keeps the mask.
        function test_accountTokens() {
            const owner = prepareAccounts()
            loadAccount(owner, 0, true)
            const editor = owner.editor
            const row = findChild(editor, "accountTokenRow")
            openRow(row)
            verify(row.editorIsOpen)
            verify(findChild(row, "tokenCheckBox_3").checked)
            verify(!findChild(row, "tokenCheckBox_1").checked)
            clickInRow(row, findChild(row, "tokenCheckBox_1"))
            closeRow(row, "keyValueCancelButton")
            compare(editor.token, 1 << 3, "cancel keeps the tokens")
            openRow(row)
            verify(!findChild(row, "tokenCheckBox_1").checked, "reopened from the mask")
            clickInRow(row, findChild(row, "tokenCheckBox_1"))
            closeRow(row, "keyValueAcceptButton")
            compare(editor.token, (1 << 1) | (1 << 3))
            compare(findChild(row, "keyValueValue").text, "Day shift<br>Night shift")
        }

        // Accepting a role editor changes only the bits it offers and always keeps Security User.
        function test_accountRoles_data() {
            return [
                { tag: "access: add technician", row: "accountAccessRolesRow", editor: "accountAccessRoleEditor", click: 4, roles: 2 | 4 | 8 | 16 | 512 | 1024 | 2048 },
                { tag: "access: remove operator", row: "accountAccessRolesRow", editor: "accountAccessRoleEditor", click: 2, roles: 8 | 16 | 512 | 1024 | 2048 },
                { tag: "interfaces: remove USB", row: "accountInterfacesRow", editor: "accountInterfaceEditor", click: 512, roles: 2 | 8 | 16 | 1024 | 2048 },
                { tag: "interfaces: add Modbus", row: "accountInterfacesRow", editor: "accountInterfaceEditor", click: 128, roles: 2 | 8 | 16 | 128 | 512 | 1024 | 2048 },
            ]
        }

        function test_accountRoles(data) {
            const owner = prepareAccounts()
            loadAccount(owner, 0, true)
            const editor = owner.editor
            compare(editor.roles, 2 | 8 | 16 | 512 | 1024 | 2048)
            const row = findChild(editor, data.row)
            const roles = findChild(editor, data.editor)
            openRow(row)
            clickInRow(row, findChild(roles, "roleCheckBox_" + data.click))
            closeRow(row, "keyValueAcceptButton")
            compare(editor.roles, data.roles)
        }

        function test_accountRoleCancelKeepsRoles() {
            const owner = prepareAccounts()
            loadAccount(owner, 0, true)
            const editor = owner.editor
            const interfaces = findChild(editor, "accountInterfacesRow")
            openRow(interfaces)
            clickInRow(interfaces, findChild(findChild(editor, "accountInterfaceEditor"), "roleCheckBox_512"))
            closeRow(interfaces, "keyValueCancelButton")
            const access = findChild(editor, "accountAccessRolesRow")
            openRow(access)
            closeRow(access, "keyValueAcceptButton")
            compare(editor.roles, 2 | 8 | 16 | 512 | 1024 | 2048, "interfaces as they were")
        }

        function test_accountSystemRoles() {
            const owner = prepareAccounts()
            loadAccount(owner, 1, false)
            const editor = owner.editor
            compare(editor.roles, 1 | 2 | 4)
            const access = findChild(editor, "accountAccessRolesRow")
            openRow(access)
            const securityUser = findChild(findChild(editor, "accountAccessRoleEditor"), "roleCheckBox_16")
            verify(securityUser.visible, "a system account offers Security User")
            closeRow(access, "keyValueAcceptButton")
            compare(editor.roles, 1 | 2 | 4, "a system account gets Security User only by its box")
            openRow(access)
            clickInRow(access, securityUser)
            closeRow(access, "keyValueAcceptButton")
            compare(editor.roles, 1 | 2 | 4 | 16)
        }

        function test_accountTwoFactors() {
            const owner = prepareAccounts()
            loadAccount(owner, 2, true)
            const editor = owner.editor
            const box = findChild(editor, "twoFactorCheckBox")
            verify(!box.enabled, "no password, no token")
            editor.usePassword = true
            verify(!box.enabled, "no token")
            editor.token = 2
            verify(box.enabled)
            mouseClick(box)
            verify(editor.requirePasswordAndToken)
            editor.token = 0
            verify(!box.enabled)
            verify(editor.requirePasswordAndToken, "keeps its state while disabled")
        }

        // The handler's rules judge the pair; neither Enter nor accept takes a failing one.
        function test_accountPassword() {
            const owner = prepareAccounts()
            loadAccount(owner, 2, true)
            const editor = owner.editor
            const row = findChild(editor, "accountPasswordRow")
            verify(!row.enabled, "no password used")
            mouseClick(row, 20, 20)
            verify(!row.editorIsOpen)
            editor.usePassword = true
            openRow(row)
            verify(row.editorIsOpen)
            verify(findChild(row, "passwordEntryField").activeFocus)
            closeRow(row, "keyValueAcceptButton")
            verify(row.editorIsOpen, "an empty pair is not taken")
            typeText("abc")
            keyClick(Qt.Key_Tab)
            typeText("abc")
            enter()
            verify(row.editorIsOpen, "Enter takes no rule-breaking password")
            verify(!editor.passwordChanged)
            compare(editor.newPassword, "")
            const first = findChild(row, "passwordEntryField")
            const second = findChild(row, "passwordRepeatedField")
            first.forceActiveFocus()
            first.selectAll()
            typeText("Flame7Monitor!")
            second.forceActiveFocus()
            second.selectAll()
            typeText("Flame7Monitor!")
            closeRow(row, "keyValueAcceptButton")
            verify(row.editorIsOpen, "not before the check of these texts")
            tryCompare(findChild(row, "accountPasswordEditor"), "passwordIsOk", true)
            closeRow(row, "keyValueAcceptButton")
            verify(!row.editorIsOpen)
            verify(editor.passwordChanged)
            compare(editor.newPassword, "Flame7Monitor!")
            // Taken out of the row's fields as it was taken over.
            const fields = ["passwordEntryField", "passwordRepeatedField"]
            verifyLetGo(findChild(row, "accountPasswordEditor"), "Flame7Monitor!", fields)
            openRow(row)
            compare(findChild(row, "passwordEntryField").text, "", "opening clears the fields")
            typeText("Other7Monitor!")
            closeRow(row, "keyValueCancelButton")
            verify(!row.editorIsOpen, "not cancelled")
            verify(editor.passwordChanged, "stays true")
            verifyLetGo(findChild(row, "accountPasswordEditor"), "Other7Monitor!", fields)
            compare(editor.newPassword, "Flame7Monitor!", "a cancelled edit keeps the password taken over")

            // The owner takes it out of the editor, once.
            compare(editor.takeNewPassword(), "Flame7Monitor!")
            verifyLetGo(editor, "Flame7Monitor!", [])
            verify(!editor.passwordChanged)
            compare(editor.takeNewPassword(), "")
        }

        // --- MultiSelectModel ----------------------------------------------------------------

        function test_selection() {
            const list = createTemporaryObject(selectionList, root)
            const selection = list.selection
            const item = function(i) { return list.view.itemAtIndex(i) }
            tryVerify(function() { return item(3) !== null }, 3000, "items laid out")
            verify(selection.noneSelected)
            compare(item(0).width, 400)
            compare(item(0).height, 50)
            mouseClick(item(0))
            mouseClick(item(1))
            compare(selection.selected.count, 1, "single selection")
            compare(selection.selected.get(0).model.name, "Boiler 2")
            mouseClick(item(1))
            verify(item(1).checked, "a checked item stays checked")
            compare(item(1).z, 10)
            compare(item(0).z, 1)
            mousePress(item(2))
            tryVerify(function() { return selection.multiselection }, 3000, "long press")
            mouseRelease(item(2))
            verify(item(2).checked)
            verify(item(1).checked, "the earlier item stays checked")
            mouseClick(item(3))
            compare(selection.selected.count, 3)
            verify(!selection.allSelected)
            mouseClick(item(0))
            verify(selection.allSelected)
            for (const i of [0, 1, 2, 3])
                mouseClick(item(i))
            verify(selection.noneSelected)
            verify(!selection.multiselection, "back to single selection")
            mouseClick(item(2))
            mouseClick(item(3))
            compare(selection.selected.count, 1)
            verify(item(3).checked)
            selection.selectAll()
            verify(selection.allSelected)
            selection.selectNone()
            verify(selection.noneSelected)
        }

        function test_selectionSwitches() {
            const list = createTemporaryObject(selectionList, root)
            const selection = list.selection
            const item = function(i) { return list.view.itemAtIndex(i) }
            tryVerify(function() { return item(3) !== null }, 3000, "items laid out")
            selection.enableMultiselection = false
            mousePress(item(0))
            // Longer than a long press takes; nothing may start meanwhile.
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            mouseRelease(item(0))
            verify(!selection.multiselection, "no multi selection by a long press")
            selection.enableMultiselection = true
            selection.enableSingleSelection = false
            mousePress(item(1))
            tryVerify(function() { return selection.multiselection }, 3000, "long press")
            mouseRelease(item(1))
            mouseClick(item(1))
            verify(selection.noneSelected)
            verify(selection.multiselection, "stays in multi selection")
        }
    }
}
