import QtQuick
import QtTest
import Kivo.Style
import Kivo.Models
import Kivo.Test
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The account list, the account editor page and the token list: over the program's own list
// models, and as a Security Admin's journey through the hub on a simulated monitor whose user
// database holds every change.
Item {
    id: root

    width: 500
    height: 800

    readonly property int roleOperator: 2
    readonly property int roleTechnician: 4
    readonly property int roleManufacturer: 8
    readonly property int roleSecurityUser: 16
    readonly property int roleSecurityAdmin: 32
    readonly property int roleUsb: 512
    // Function codes of the device's user management.
    readonly property int functionUserAccountChangeRoles: 20
    readonly property int functionTokenRename: 3
    readonly property int statusInvalidArgument: 4
    // The role object of user slot 2 (user accounts from 7800, 49 objects each, roles at 47).
    readonly property int objectUserSlot2Roles: 7800 + 2 * 49 + 47
    readonly property int objectTokenSlot0Name: 6700

    Component { id: accountListModel; AccountListModel {} }
    Component { id: tokenListModel; TokenListModel {} }
    Component { id: accountListPage; ScreenUserAccountList { anchors.fill: parent } }
    Component { id: changePage; ScreenUserChange { anchors.fill: parent } }
    Component { id: tokenListPage; ScreenUserTokenList { anchors.fill: parent } }
    Component { id: usersRig; UserDatabaseRig {} }
    Component { id: credentialRig; CredentialRig {} }
    Component { id: modelChecker; ModelChecker {} }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: stageJourney; StageJourney {} }
    Component { id: signalSpy; SignalSpy {} }
    KeyTyping { id: typing }

    KivoTestCase {
        id: testCase
        name: "UserAccounts"

        function init() {
            TestSupport.storeSetting("Agreements/agreedToEULAVersion", 1)
        }

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }
        function acceptButton(dialog) { return part(dialog.footer, "dialogAcceptButton") }
        function rejectButton(dialog) { return part(dialog.footer, "dialogRejectButton") }
        function waitOpened(popup) { tryCompare(popup, "opened", true, HubJourney.kEventMs, popup.objectName + " did not open") }
        function waitClosed(popup) { tryCompare(popup, "visible", false, HubJourney.kEventMs) }
        function spyOn(target, signalName) {
            return createTemporaryObject(signalSpy, root, { target: target, signalName: signalName })
        }
        function toolButton(row) { return part(row, "keyValueToolButton") }

        // Token slots 0 and 2 used, slot 1 free, as the worker lists them.
        function tokensWithAGap() {
            const rig = createTemporaryObject(usersRig, root)
            const model = createTemporaryObject(tokenListModel, root)
            verify(rig.fillTokens(model, [{ slot: 0, name: "Key A" }, { slot: 2, name: "Key C" }]))
            tryVerify(function() { return model.count() === 2 }, HubJourney.kEventMs)
            return model
        }

        // The change page as the stage fills it.
        function openChangePage(values) {
            const tokens = tokensWithAGap()
            const page = createTemporaryObject(changePage, root, Object.assign({
                accountSlot: 3, isUserAccount: true, accountName: "anna", token: 0, roles: 914,
                usePassword: true, requirePasswordAndToken: false, accountIsEnabled: true,
                accountIsLocked: false, tokenList: tokens
            }, values || {}))
            verify(page)
            page.storeInitState()
            waitForFrame(page)
            return page
        }

        // The editor row of that name, scrolled into the page's view.
        function shownRow(page, rowName) {
            return scrollIntoView(part(page, "userChangeScroller"), part(page.editor, rowName))
        }

        // Opens a row's editor, lets edit() work in it and accepts it with its ✓ button.
        function editRow(page, rowName, edit) {
            const row = shownRow(page, rowName)
            mouseClick(toolButton(row))
            tryVerify(function() { return row.editorIsOpen }, HubJourney.kEventMs, rowName + " did not open")
            tryCompare(part(row, "keyValueEditorArea"), "opacity", 1, HubJourney.kEventMs)
            tryVerify(function() { return row.height === row.implicitHeight }, HubJourney.kEventMs, rowName + " never grew")
            shownRow(page, rowName)
            edit(row)
            const accept = part(row, "keyValueAcceptButton")
            HubJourney.waitClickable(testCase, accept)
            mouseClick(accept)
            tryVerify(function() { return !row.editorIsOpen }, HubJourney.kEventMs, rowName + " did not close")
        }

        function toggleRoleBox(row, bit) {
            const box = part(row, "roleCheckBox_" + bit)
            HubJourney.waitClickable(testCase, box, "the box for role " + bit)
            mouseClick(box)
        }

        // The change map holds "isUserAccount" and only the keys whose value changed.
        function test_changeMap_data() {
            return [
                { tag: "nothing changed", edit: function(page) {}, expected: { isUserAccount: true } },
                { tag: "name", edit: function(page) {
                    editRow(page, "accountNameRow", function(row) {
                        const field = part(row, "accountNameField")
                        field.text = "anna-maria"
                    })
                }, expected: { isUserAccount: true, accountName: "anna-maria" } },
                { tag: "USB unchecked", edit: function(page) {
                    editRow(page, "accountInterfacesRow", function(row) { toggleRoleBox(row, root.roleUsb) })
                }, expected: { isUserAccount: true, roles: 402 } },
                { tag: "state toggled", edit: function(page) {
                    mouseClick(toolButton(part(page.editor, "accountStateRow")))
                }, expected: { isUserAccount: true, accountIsEnabled: false } },
                { tag: "state toggled back", edit: function(page) {
                    mouseClick(toolButton(part(page.editor, "accountStateRow")))
                    mouseClick(toolButton(part(page.editor, "accountStateRow")))
                }, expected: { isUserAccount: true } },
                { tag: "password use off", edit: function(page) {
                    mouseClick(part(page.editor, "usePasswordCheckBox"))
                }, expected: { isUserAccount: true, usePassword: false } },
                { tag: "token of slot 2", edit: function(page) {
                    editRow(page, "accountTokenRow", function(row) { mouseClick(part(row, "tokenCheckBox_2")) })
                }, expected: { isUserAccount: true, token: 4 } },
                { tag: "new password", edit: function(page) {
                    editRow(page, "accountPasswordRow", function(row) {
                        for (const name of ["passwordEntryField", "passwordRepeatedField"]) {
                            const field = part(row, name)
                            field.forceActiveFocus()
                            verify(typing.type(field, "Flame7Monitor!"))
                        }
                        // Nobody answers the check here: the rules' result stays "no failure".
                        const editor = part(row, "accountPasswordEditor")
                        tryVerify(function() { return editor.passwordIsOk }, HubJourney.kEventMs, "the pair was never checked")
                    })
                }, expected: { isUserAccount: true, password: "Flame7Monitor!" } },
            ]
        }

        function test_changeMap(data) {
            const page = openChangePage()
            const saved = spyOn(page, "saveChanges")
            data.edit(page)
            mouseClick(part(page, "userChangeSaveButton"))
            compare(saved.count, 1)
            compare(JSON.stringify(saved.signalArguments[0][0]), JSON.stringify(data.expected))
        }

        // A new password leaves the row's fields when it is taken over and the page with Save:
        // the change map carries it, the page keeps none of it, and a second Save sends none.
        function test_passwordLeavesThePageWithSave() {
            const page = openChangePage()
            const saved = spyOn(page, "saveChanges")
            const secret = "Flame7Monitor!"
            const fields = ["passwordEntryField", "passwordRepeatedField"]
            editRow(page, "accountPasswordRow", function(row) {
                for (const name of fields) {
                    const field = part(row, name)
                    field.forceActiveFocus()
                    verify(typing.type(field, secret))
                }
                const editor = part(row, "accountPasswordEditor")
                tryVerify(function() { return editor.passwordIsOk }, HubJourney.kEventMs, "the pair was never checked")
            })
            verifyLetGo(part(page.editor, "accountPasswordEditor"), secret, fields)
            verify(page.passwordChanged)

            const save = part(page, "userChangeSaveButton")
            mouseClick(save)
            compare(saved.count, 1)
            compare(saved.signalArguments[0][0].password, secret)
            verifyLetGo(page, secret, [])
            verifyLetGo(page.editor, secret, [])
            verify(!page.passwordChanged)
            compare(part(page.editor, "accountPasswordRow").value, "***")

            mouseClick(save)
            compare(saved.count, 2)
            compare(JSON.stringify(saved.signalArguments[1][0]), JSON.stringify({ isUserAccount: true }))
        }

        // Accepting a role row keeps the roles its editor does not show; Security User is added
        // to user accounts only.
        function test_roleRowsKeepUnshownRoles_data() {
            const manufacturer = root.roleManufacturer | 1 | root.roleTechnician | root.roleUsb
            return [
                { tag: "user account, USB off", isUserAccount: true, roles: 914, row: "accountInterfacesRow",
                  bit: root.roleUsb, expected: 402 },
                { tag: "user account, Technician on", isUserAccount: true, roles: 914, row: "accountAccessRolesRow",
                  bit: root.roleTechnician, expected: 918 },
                { tag: "user account with Manufacturer and Developer", isUserAccount: true,
                  roles: root.roleOperator | root.roleManufacturer | 1024 | 2048, row: "accountAccessRolesRow",
                  bit: 0, expected: root.roleOperator | root.roleManufacturer | 1024 | 2048 | root.roleSecurityUser },
                { tag: "Manufacturer account unchanged", isUserAccount: false, roles: manufacturer,
                  row: "accountAccessRolesRow", bit: 0, expected: manufacturer },
                { tag: "Manufacturer account, interfaces", isUserAccount: false, roles: manufacturer,
                  row: "accountInterfacesRow", bit: root.roleUsb, expected: manufacturer & ~root.roleUsb },
                { tag: "system account, Security User by its box", isUserAccount: false, roles: 1,
                  row: "accountAccessRolesRow", bit: root.roleSecurityUser, expected: 1 | root.roleSecurityUser },
            ]
        }

        function test_roleRowsKeepUnshownRoles(data) {
            const page = openChangePage({ isUserAccount: data.isUserAccount, accountSlot: 0, roles: data.roles })
            editRow(page, data.row, function(row) {
                if (data.bit !== 0)
                    toggleRoleBox(row, data.bit)
            })
            compare(page.roles, data.expected)
        }

        // A system account has no password, unlock or delete rows, and its name row opens no
        // editor (the device keeps a system account's name); a user account has them all.
        function test_rowsByAccountKind_data() {
            return [
                { tag: "user account", isUserAccount: true, shown: true },
                { tag: "system account", isUserAccount: false, shown: false },
            ]
        }

        function test_rowsByAccountKind(data) {
            const page = openChangePage({ isUserAccount: data.isUserAccount, accountSlot: 1, accountName: "Service",
                                          accountIsLocked: true })
            for (const name of ["usePasswordRow", "accountPasswordRow", "accountUnlockRow", "accountDeleteRow"])
                compare(part(page.editor, name).visible, data.shown, name)
            for (const name of ["accountNameRow", "accountTokenRow", "twoFactorRow", "accountAccessRolesRow",
                                "accountInterfacesRow", "accountStateRow"])
                verify(part(page.editor, name).visible, name)
            verifyTextsReadable(page)
            const nameRow = part(page.editor, "accountNameRow")
            compare(toolButton(nameRow).enabled, data.shown)
            mouseClick(nameRow)
            wait(0)
            compare(nameRow.editorIsOpen, data.shown)
        }

        // Token slots 0 and 2 used: mask 4 names the token of slot 2, and its box sets bit 2.
        function test_tokenRowCountsBySlot() {
            const page = openChangePage({ token: 4 })
            const row = part(page.editor, "accountTokenRow")
            compare(row.value, "Key C")
            editRow(page, "accountTokenRow", function(r) {
                const second = part(r, "tokenCheckBox_2")
                compare(second.text, "Key C")
                verify(second.checked)
                verify(!part(r, "tokenCheckBox_0").checked)
                mouseClick(part(r, "tokenCheckBox_0"))
            })
            compare(page.token, 5)
            compare(row.value, "Key A<br>Key C")
        }

        // Unlock passes on at once while the account is locked; delete asks first.
        function test_unlockAndDeleteConfirmation() {
            const page = openChangePage({ accountIsLocked: true })
            const unlocked = spyOn(page, "unlockAccount")
            const deleted = spyOn(page, "deleteAccount")
            mouseClick(toolButton(part(page.editor, "accountUnlockRow")))
            compare(unlocked.count, 1)

            mouseClick(toolButton(part(page.editor, "accountDeleteRow")))
            const dialog = page.deleteDialog
            waitOpened(dialog)
            compare(part(dialog.contentItem, "confirmDeleteText").text, "Should the account be deleted permanently?")
            const shown = part(dialog.contentItem, "deletedAccountRow")
            compare(shown.name, "anna")
            verify(!shown.toolbarEnabled)
            mouseClick(rejectButton(dialog))
            waitClosed(dialog)
            compare(deleted.count, 0)

            mouseClick(toolButton(part(page.editor, "accountDeleteRow")))
            waitOpened(dialog)
            mouseClick(acceptButton(dialog))
            waitClosed(dialog)
            compare(deleted.count, 1)
        }

        function accountListOf(entries) {
            const rig = createTemporaryObject(usersRig, root)
            const model = createTemporaryObject(accountListModel, root)
            verify(rig.fillAccounts(model, entries))
            tryVerify(function() { return model.count() === entries.length }, HubJourney.kEventMs)
            const page = createTemporaryObject(accountListPage, root, { model: model })
            const checker = createTemporaryObject(modelChecker, root)
            verify(checker.watch(page.sortFilterModel))
            return { page: page, checker: checker }
        }

        function shownNames(page) {
            const model = page.sortFilterModel
            const names = []
            for (let row = 0; row < model.rowCount(); ++row)
                names.push(model.data(model.index(row, 0), AccountListModel.DisplayName))
            return names
        }

        readonly property var listedAccounts: [
            { name: "Manufacturer", slot: 0, isUserAccount: false, roles: 8, enabled: false },
            { name: "Service", slot: 1, isUserAccount: false, roles: 119, enabled: true },
            { name: "Bert", slot: 0, isUserAccount: true, roles: 914, enabled: true },
            { name: "Anna", slot: 3, isUserAccount: true, roles: 914, enabled: false },
        ]

        // Boolean filters act at once and must all hold; text and sort follow 500 ms later.
        function test_accountListFilters_data() {
            return [
                { tag: "none", filters: [], expected: ["Anna", "Bert", "Manufacturer", "Service"] },
                { tag: "user accounts", filters: [AccountListModel.IsUserAccount], expected: ["Anna", "Bert"] },
                { tag: "system accounts", filters: [AccountListModel.IsSystemAccount], expected: ["Manufacturer", "Service"] },
                { tag: "enabled", filters: [AccountListModel.IsEnabled], expected: ["Bert", "Service"] },
                { tag: "user and system", filters: [AccountListModel.IsUserAccount, AccountListModel.IsSystemAccount],
                  expected: [] },
                { tag: "user and enabled", filters: [AccountListModel.IsUserAccount, AccountListModel.IsEnabled],
                  expected: ["Bert"] },
            ]
        }

        function test_accountListFilters(data) {
            const list = accountListOf(listedAccounts)
            const page = list.page
            const bar = part(page, "accountListSortFilterBar")
            mouseClick(part(bar, "filterButton"))
            for (const role of data.filters)
                mouseClick(part(bar.filterItem, "filterChoice_" + role))
            compare(shownNames(page), data.expected)
            for (const role of data.filters)
                verify(part(bar, "filterChip_" + role).visible)
            tryCompare(part(part(page, "accountGrid"), "emptyListPlaceholder"), "visible", data.expected.length === 0, HubJourney.kEventMs)
            compare(list.checker.findings(), "")
        }

        function test_accountListTextAndSortAfterAPause() {
            const list = accountListOf(listedAccounts)
            const page = list.page
            const bar = part(page, "accountListSortFilterBar")
            part(bar, "filterField").text = "E"
            compare(shownNames(page).length, 4, "filtered before the pause")
            tryVerify(function() { return shownNames(page).length === 3 }, HubJourney.kEventMs, "the name filter never applied")
            compare(shownNames(page), ["Bert", "Manufacturer", "Service"])
            mouseClick(part(bar, "sortButton"))
            mouseClick(part(bar.sortItem, "sortChoice_1"))
            compare(shownNames(page), ["Bert", "Manufacturer", "Service"], "sorted before the pause")
            tryCompare(page.sortFilterModel, "sortOrder", Qt.DescendingOrder, HubJourney.kEventMs)
            compare(shownNames(page), ["Service", "Manufacturer", "Bert"])
            compare(list.checker.findings(), "")
            waitForFrame(page)
            verifyTextsReadable(page)
        }

        // Select names the row's slot and kind; the rest of the row takes no click.
        function test_accountListSelect() {
            const list = accountListOf(listedAccounts)
            const page = list.page
            const chosen = spyOn(page, "changeAccount")
            const grid = part(page, "accountGrid")
            tryVerify(function() { return findChild(grid, "accountCell_user_3") !== null }, HubJourney.kEventMs)
            const cell = part(grid, "accountCell_user_3")
            mouseClick(part(cell, "accountName"))
            compare(chosen.count, 0)
            mouseClick(part(cell, "accountSelectButton"))
            compare(chosen.count, 1)
            compare(chosen.signalArguments[0][0], 3)
            compare(chosen.signalArguments[0][1], true)
            mouseClick(part(accountCell(page, "accountCell_system_1"), "accountSelectButton"))
            compare(chosen.signalArguments[1][0], 1)
            compare(chosen.signalArguments[1][1], false)
        }

        function openTokenList() {
            const tokens = tokensWithAGap()
            const page = createTemporaryObject(tokenListPage, root, { tokenListModel: tokens })
            tryVerify(function() { return findChild(page, "tokenRow_1") !== null }, HubJourney.kEventMs)
            return page
        }

        // The second row is the token of slot 2 (slot 1 is free): rename and delete name slot 2.
        function test_tokenRowsActOnTheirSlot() {
            const page = openTokenList()
            const renamed = spyOn(page, "renameToken")
            const removed = spyOn(page, "removeToken")
            const second = part(page, "tokenRow_1")
            compare(part(second, "tokenName").text, "Key C")
            const rename = part(second, "renameTokenButton")
            verify(rename.visible)
            mouseClick(rename)
            const renameDialog = page.renameDialog
            waitOpened(renameDialog)
            const field = part(renameDialog.contentItem, "renameField")
            compare(field.text, "Key C")
            field.text = ""
            verify(!acceptButton(renameDialog).enabled)
            field.text = "Spare key"
            mouseClick(acceptButton(renameDialog))
            waitClosed(renameDialog)
            compare(renamed.count, 1)
            compare(renamed.signalArguments[0][0], 2)
            compare(renamed.signalArguments[0][1], "Spare key")
            compare(page.chosenSlot, -1)

            // Delete waits behind the row's overflow button.
            const more = part(second, "toolBarMoreButton")
            verify(more.visible)
            mouseClick(more)
            const remove = part(second, "deleteTokenButton")
            HubJourney.waitClickable(testCase, remove)
            mouseClick(remove)
            const deleteDialog = page.deleteDialog
            waitOpened(deleteDialog)
            compare(part(deleteDialog.contentItem, "confirmDeleteText").text, "Permanently delete this security token?")
            mouseClick(rejectButton(deleteDialog))
            waitClosed(deleteDialog)
            compare(removed.count, 0)
            compare(page.chosenSlot, -1)
            page.openDelete(2, "Key C")
            waitOpened(deleteDialog)
            mouseClick(acceptButton(deleteDialog))
            waitClosed(deleteDialog)
            compare(removed.count, 1)
            compare(removed.signalArguments[0][0], 2)
        }

        // Add asks for a fresh secret before the dialog shows; accept hands over the name.
        function test_addTokenAsksForASecretFirst() {
            const page = openTokenList()
            const added = spyOn(page, "addToken")
            let dialogOpenWhenAsked = true
            page.requestTokenSecret.connect(function() {
                dialogOpenWhenAsked = page.addDialog.visible
                page.tokenSecret = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"
            })
            mouseClick(part(page, "addTokenButton"))
            waitOpened(page.addDialog)
            verify(!dialogOpenWhenAsked)
            compare(page.addDialog.tokenSecret, page.tokenSecret)
            page.addDialog.name = "Phone"
            page.tokenIsPresent = true
            mouseClick(acceptButton(page.addDialog))
            waitClosed(page.addDialog)
            compare(added.count, 1)
            compare(added.signalArguments[0][0], "Phone")
        }
        // The journey's device: the Security Admin "admin" who logs in, two user accounts, the
        // Manufacturer account with its own role, and tokens in slots 0 and 2.
        function journeyDevice() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const credentials = createTemporaryObject(credentialRig, root)
            verify(credentials.addAccount(monitor, "admin", root.roleSecurityAdmin | root.roleSecurityUser
                                          | root.roleTechnician | root.roleOperator | root.roleUsb, "Admin-pw-2024"))
            const users = createTemporaryObject(usersRig, root)
            verify(users.attach(monitor))
            users.setUser(2, "anna", 914, "Anna-pw-2024", true)
            users.setUser(4, "carl", 914 | root.roleTechnician, "", true)
            verify(users.setSystemAccount(0, false, root.roleManufacturer | root.roleUsb))
            users.setToken(0, "Key A")
            users.setToken(2, "Key C")
            return { monitor: monitor, users: users }
        }

        // Maintenance -> User management through the hub; returns the user-management stage.
        function openUserManagement(monitor) {
            const journey = createTemporaryObject(stageJourney, root, { monitor: monitor })
            const hub = HubJourney.connectAndLogIn(testCase, journey.main, monitor, true,
                                                   { name: "admin", password: "Admin-pw-2024" })
            const maintenance = part(hub, "tabButtonMaintenance")
            tryVerify(function() {
                if (hub.currentTab !== 3 && !hub.handler.isBusy)
                    mouseClick(maintenance)
                return hub.currentTab === 3
            }, HubJourney.kEventMs, "the Maintenance tab never showed")
            const entry = part(hub, "maintenanceUserManagement")
            tryVerify(function() { return entry.visible }, HubJourney.kEventMs, "no user management entry")
            // The tab slides in first, and a press on a sliding page only stops the slide; the
            // row then asks the hub for the Security Admin role.
            scrollIntoView(part(hub, "maintenanceScrollView"), entry)
            mouseClick(entry)
            tryVerify(function() {
                return hub.stack.currentItem && hub.stack.currentItem.objectName === "stageUserManagement"
            }, HubJourney.kEventMs, "the user management stage never opened")
            const stage = hub.stack.currentItem
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, HubJourney.kEventMs)
            return stage
        }

        function currentPage(stage) { return stage.stack.currentItem }

        // Waits until the stage shows that page and its handler is idle (the stack takes no
        // clicks while it is busy).
        function waitForPage(stage, name) {
            tryVerify(function() {
                return currentPage(stage) && currentPage(stage).objectName === name && !stage.handler.isBusy
            }, HubJourney.kEventMs, name + " never showed; now " + (currentPage(stage) ? currentPage(stage).objectName : "none"))
            tryCompare(findChild(stage.stack, "navigationStackView"), "busy", false, HubJourney.kEventMs)
            return currentPage(stage)
        }

        function accountCell(page, cellName) {
            const grid = part(page, "accountGrid")
            tryVerify(function() { return findChild(grid, cellName) !== null }, HubJourney.kEventMs, "no " + cellName)
            return findChild(grid, cellName)
        }

        // Clicks what find() gives once the handler is idle (the stack takes no clicks while it
        // is busy, and a list being refilled may drop the row), until done() holds; a click
        // the handler has not started on yet is not repeated for a second.
        function clickUntil(stage, find, done, what) {
            let last = 0
            tryVerify(function() {
                if (done())
                    return true
                const item = find()
                if (item && item.visible && !stage.handler.isBusy && Date.now() - last > 1000) {
                    mouseClick(item)
                    last = Date.now()
                }
                return done()
            }, HubJourney.kEventMs, what)
        }

        // A button of the start page, clicked as the user does.
        function startPageButton(stage, buttonName, pageName) {
            const start = waitForPage(stage, "screenUserManagement")
            clickUntil(stage, function() { return part(start, buttonName) }, function() {
                return currentPage(stage) && currentPage(stage).objectName === pageName
            }, buttonName + " did not lead to " + pageName)
        }

        // Opens one editor, also when the test clicked again while the account was read.
        function openAccount(stage, cellName) {
            const depth = stage.stack.depth
            clickUntil(stage, function() {
                const list = currentPage(stage)
                if (!list || list.objectName !== "screenUserAccountList")
                    return null
                const cell = findChild(part(list, "accountGrid"), cellName)
                return cell ? findChild(cell, "accountSelectButton") : null
            }, function() {
                return currentPage(stage) && currentPage(stage).objectName === "screenUserChange"
            }, "the account " + cellName + " never opened")
            const page = waitForPage(stage, "screenUserChange")
            compare(stage.stack.depth, depth + 1, "more than one editor opened")
            return page
        }

        function listedName(stage, cellName) {
            const list = currentPage(stage)
            const cell = list && list.objectName === "screenUserAccountList" ? findChild(part(list, "accountGrid"), cellName) : null
            return cell ? findChild(cell, "accountName").text : ""
        }

        function save(stage, page) {
            mouseClick(part(page, "userChangeSaveButton"))
            tryVerify(function() { return !stage.handler.isBusy }, HubJourney.kEventMs)
        }

        // After the first role change: a refused change, a rename the list shows at once, the
        // Manufacturer keeping its own role and a confirmed deletion.
        function changeMoreAccounts(stage, users) {
            const handler = stage.handler
            let page = null
            let list = null
            // Refused by the device: reported, nothing changed.
            users.refuseFunction(root.functionUserAccountChangeRoles, root.statusInvalidArgument)
            page = openAccount(stage, "accountCell_user_2")
            editRow(page, "accountAccessRolesRow", function(row) { toggleRoleBox(row, root.roleTechnician) })
            save(stage, page)
            tryVerify(function() { return handler.failedSteps.indexOf("user_step_change_roles") >= 0 }, HubJourney.kEventMs,
                      "the refused change was not reported")
            compare(users.user(2).roles, 402)
            users.clearRefusals()
            // The stage shows the failure and keeps the editor, so the user may try again.
            waitOpened(stage.failureDialog)
            tryVerify(function() { return !handler.isBusy }, HubJourney.kEventMs)
            compare(currentPage(stage), page)
            mouseClick(acceptButton(stage.failureDialog))
            waitClosed(stage.failureDialog)
            stage.navigateBack()
            waitForPage(stage, "screenUserAccountList")

            // A new name reaches the list as soon as the page is left.
            page = openAccount(stage, "accountCell_user_2")
            editRow(page, "accountNameRow", function(row) { part(row, "accountNameField").text = "anna-maria" })
            save(stage, page)
            waitForPage(stage, "screenUserAccountList")
            compare(users.user(2).name, "anna-maria")
            tryVerify(function() { return listedName(stage, "accountCell_user_2") === "anna-maria" }, HubJourney.kEventMs,
                      "the list kept the old name")

            // The Manufacturer account keeps its own role; its name cannot be edited.
            page = openAccount(stage, "accountCell_system_0")
            verify(!part(page.editor, "accountPasswordRow").visible)
            mouseClick(shownRow(page, "accountNameRow"))
            verify(!part(page.editor, "accountNameRow").editorIsOpen)
            editRow(page, "accountAccessRolesRow", function(row) { toggleRoleBox(row, root.roleTechnician) })
            save(stage, page)
            waitForPage(stage, "screenUserAccountList")
            compare(users.systemAccountRoles(0), root.roleManufacturer | root.roleUsb | root.roleTechnician)

            // Deleting asks first; the account leaves the device and the list.
            page = openAccount(stage, "accountCell_user_4")
            mouseClick(toolButton(shownRow(page, "accountDeleteRow")))
            waitOpened(page.deleteDialog)
            mouseClick(acceptButton(page.deleteDialog))
            list = waitForPage(stage, "screenUserAccountList")
            tryVerify(function() { return !users.user(4).exists }, HubJourney.kEventMs, "carl is still on the device")
            tryVerify(function() { return findChild(part(list, "accountGrid"), "accountCell_user_4") === null }, HubJourney.kEventMs,
                      "carl is still listed")

            unreadableAccountIsReported(stage, users)
        }

        // An account the device does not let the tool read is not silently missing from the
        // list: the stage reports the failed read like every other failure.
        function unreadableAccountIsReported(stage, users) {
            const handler = stage.handler
            verify(users.refuseReads(root.objectUserSlot2Roles, true))
            stage.navigateBack()
            startPageButton(stage, "manageAccountsButton", "screenUserAccountList")
            waitOpened(stage.failureDialog)
            tryVerify(function() { return !handler.isBusy }, HubJourney.kEventMs)
            compare(Array.from(handler.failedSteps), ["user_step_read_accounts"])
            verify(part(stage.failureDialog.contentItem, "errorMessageExplanation").text.indexOf("Read the accounts") >= 0)
            verify(users.refuseReads(root.objectUserSlot2Roles, false))
            mouseClick(acceptButton(stage.failureDialog))
            waitClosed(stage.failureDialog)
            waitForPage(stage, "screenUserManagement")
            startPageButton(stage, "manageAccountsButton", "screenUserAccountList")
        }

        // A refused rename of the token in slot 0, then the deletion of the one in slot 2.
        function refuseAndDeleteToken(stage, users, tokens) {
            const handler = stage.handler
            users.refuseFunction(root.functionTokenRename, root.statusInvalidArgument)
            waitForPage(stage, "screenUserTokenList")
            tokens.openRename(0, "Key A")
            waitOpened(tokens.renameDialog)
            part(tokens.renameDialog.contentItem, "renameField").text = "Lost key"
            mouseClick(acceptButton(tokens.renameDialog))
            tryVerify(function() { return handler.failedSteps.indexOf("user_step_rename_token") >= 0 }, HubJourney.kEventMs,
                      "the refused rename was not reported")
            compare(users.tokenName(0), "Key A")
            users.clearRefusals()
            // The stage shows the failure and goes back to its start page.
            waitOpened(stage.failureDialog)
            tryVerify(function() { return !handler.isBusy }, HubJourney.kEventMs)
            mouseClick(acceptButton(stage.failureDialog))
            waitClosed(stage.failureDialog)
            startPageButton(stage, "manageTokensButton", "screenUserTokenList")

            const list2 = waitForPage(stage, "screenUserTokenList")
            tryVerify(function() { return findChild(list2, "tokenRow_1") !== null && !handler.isBusy }, HubJourney.kEventMs)
            const row = part(list2, "tokenRow_1")
            clickUntil(stage, function() { return findChild(row, "toolBarMoreButton") },
                       function() { return findChild(row, "deleteTokenButton").visible }, "the row's other buttons never showed")
            mouseClick(part(row, "deleteTokenButton"))
            waitOpened(list2.deleteDialog)
            mouseClick(acceptButton(list2.deleteDialog))
            waitClosed(list2.deleteDialog)
            tryVerify(function() { return users.tokenName(2) === "" }, HubJourney.kEventMs, "the token is still on the device")
            tryVerify(function() { return findChild(list2, "tokenRow_1") === null }, HubJourney.kEventMs, "the token is still listed")
            compare(users.tokenName(0), "Key A")

            unreadableTokenIsReported(stage, users)
        }

        // A token the device does not let the tool read is not silently missing from the list:
        // the stage reports the failed read and leaves the short list; read again, all show.
        function unreadableTokenIsReported(stage, users) {
            const handler = stage.handler
            users.setToken(3, "Key D")
            verify(users.refuseReads(root.objectTokenSlot0Name, true))
            stage.navigateBack()
            startPageButton(stage, "manageTokensButton", "screenUserTokenList")
            waitOpened(stage.failureDialog)
            tryVerify(function() { return !handler.isBusy }, HubJourney.kEventMs)
            compare(Array.from(handler.failedSteps), ["user_step_read_tokens"])
            verify(part(stage.failureDialog.contentItem, "errorMessageExplanation").text.indexOf("Read the tokens") >= 0)
            tryVerify(function() { return currentPage(stage).objectName === "screenUserManagement" }, HubJourney.kEventMs,
                      "the short token list stayed")
            verify(users.refuseReads(root.objectTokenSlot0Name, false))
            mouseClick(acceptButton(stage.failureDialog))
            waitClosed(stage.failureDialog)
            startPageButton(stage, "manageTokensButton", "screenUserTokenList")
            const list = waitForPage(stage, "screenUserTokenList")
            tryVerify(function() { return findChild(list, "tokenRow_1") !== null }, HubJourney.kEventMs, "the tokens were not listed")
            compare(part(part(list, "tokenRow_0"), "tokenName").text, "Key A")
            compare(part(part(list, "tokenRow_1"), "tokenName").text, "Key D")
            verify(!stage.failureDialog.opened)
        }

        function test_journeyAsSecurityAdmin_data() {
            return [
                { tag: "en", language: "en_US", full: true, listTitle: "User accounts", changeTitle: "Change user",
                  tokenTitle: "Security token" },
                // In German the pages' main paths only: a role change and a token's new name.
                { tag: "de", language: "de_DE", full: false, listTitle: "Benutzerkonten", changeTitle: "Benutzer ändern",
                  tokenTitle: "Sicherheitstoken" },
            ]
        }

        // Accounts: a role change, a refused change, a rename the list shows at once, the
        // Manufacturer keeping its own role, a confirmed deletion. Tokens: rename and delete of
        // the token in slot 2, a refused rename, an unreadable token reported. The device holds
        // each change.
        function test_journeyAsSecurityAdmin(data) {
            Translator.loadTranslation(data.language)
            const device = journeyDevice()
            const users = device.users
            const stage = openUserManagement(device.monitor)
            const handler = stage.handler

            startPageButton(stage, "manageAccountsButton", "screenUserAccountList")
            let list = waitForPage(stage, "screenUserAccountList")
            compare(list.title, data.listTitle)
            let page = openAccount(stage, "accountCell_user_2")
            compare(page.title, data.changeTitle)
            compare(page.accountName, "anna")
            compare(page.roles, 914)
            editRow(page, "accountInterfacesRow", function(row) { toggleRoleBox(row, root.roleUsb) })
            save(stage, page)
            waitForPage(stage, "screenUserAccountList")
            compare(users.user(2).roles, 402)

            if (data.full)
                changeMoreAccounts(stage, users)

            // Tokens: the second row is slot 2.
            stage.navigateBack()
            startPageButton(stage, "manageTokensButton", "screenUserTokenList")
            const tokens = waitForPage(stage, "screenUserTokenList")
            compare(tokens.title, data.tokenTitle)
            tryVerify(function() { return findChild(tokens, "tokenRow_1") !== null && !handler.isBusy }, HubJourney.kEventMs,
                      "the tokens were not listed")
            compare(part(part(tokens, "tokenRow_1"), "tokenName").text, "Key C")
            clickUntil(stage, function() {
                const row = findChild(tokens, "tokenRow_1")
                return row ? findChild(row, "renameTokenButton") : null
            }, function() { return tokens.renameDialog.opened }, "the rename dialog never opened")
            compare(tokens.chosenSlot, 2)
            part(tokens.renameDialog.contentItem, "renameField").text = "Spare key"
            mouseClick(acceptButton(tokens.renameDialog))
            waitClosed(tokens.renameDialog)
            tryVerify(function() { return users.tokenName(2) === "Spare key" }, HubJourney.kEventMs, "the device kept the old name")
            tryVerify(function() {
                const row = findChild(tokens, "tokenRow_1")
                return row && findChild(row, "tokenName").text === "Spare key"
            }, HubJourney.kEventMs, "the row kept the old name")
            compare(users.tokenName(0), "Key A")

            if (data.full)
                refuseAndDeleteToken(stage, users, tokens)
        }
    }
}
