import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Kivo.Models 1.0
import Handler.Task 1.0
import "qrc:/stages"
import "qrc:/screens"
import "../support"
import "../support/hub_journey.js" as HubJourney
import "../support/user_tasks.js" as UserTasks

// The user-management stage's start page and account wizard: the wizard pages over the real
// models, the failures the stage shows and where it goes after them, and the journey through
// the real hub and handler to the simulated monitor's user database.
Item {
    id: root

    width: 500
    height: 650

    readonly property int adminRoles: 32 | 16 | 4 | 2 | 512
    readonly property string goodPassword: "Flame7Monitor"
    readonly property int objectMinimumPasswordLength: 6505

    Component { id: stageComponent; StageUserManagement { anchors.fill: parent } }
    Component { id: rolesPage; ScreenUserAssignRoles { width: 500; height: 650 } }
    Component { id: tokenPage; ScreenUserAssignToken { width: 500; height: 650 } }
    Component { id: namePage; ScreenUserAdd { width: 500; height: 650 } }
    Component { id: finishPage; ScreenUserAccountFinish { width: 500; height: 650 } }
    Component { id: tokenList; TokenListModel {} }
    Component { id: journeyComponent; StageJourney {} }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: credentialRig; CredentialRig {} }
    Component { id: userDatabaseRig; UserDatabaseRig {} }
    Component { id: spyComponent; SignalSpy {} }

    // Stands for the handler where only its failure report and what the pages hand over matter.
    Component {
        id: handlerDouble
        QtObject {
            signal nextTask(var task)
            signal taskFailed()
            signal securitySettingsChanged()
            signal securitySettingsWritten()
            property var failedSteps: []
            property var completedSteps: []
            property bool isBusy: false
            property int progress: 0
            property bool hasProgress: false
            property int passwordCheck: 0
            property int passwordMinLength: 10
            property var tokenListModel: TokenListModel {}
            property var accountListModel: AccountListModel {}
            // The wizard's calls that carry what the pages hand over, in order.
            property var handedOver: []
            property int cancels: 0
            function fail(failed, completed) {
                failedSteps = failed
                completedSteps = completed || []
                taskFailed()
            }
            function checkPassword(password, passwordRepeated) { return passwordCheck === 0 }
            function setPassword(password, passwordRepeated) {
                handedOver = handedOver.concat([{ password: password, passwordRepeated: passwordRepeated }])
            }
            function skipPassword() { handedOver = handedOver.concat([{ skipped: true }]) }
            function finishAccountCreation(userInfo) { handedOver = handedOver.concat([userInfo]) }
            function cancelAccountCreation() { ++cancels }
            function anonymousAccountRoles(slot) { return 0 }
            function anonymousAccountIsEnabled(slot) { return false }
            function bleEnabled() { return false }
            function contolElementsLocked() { return false }
            function authRetryCount() { return 3 }
            function authRetryTimeFrame() { return 600 }
            function minPasswordLength() { return 10 }
            function sessionInactivityTimeout() { return 300 }
            function pairingExpiry() { return 2592000 }
            function auditWarningLevelUncritical() { return 100 }
            function auditWarningLevelRelevant() { return 0 }
            function auditWarningLevelCritical() { return 70 }
        }
    }

    KeyTyping { id: typing }

    KivoTestCase {
        id: testCase
        name: "UserWizard"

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

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        // The stage's stack at rest: no transition running, the handler idle.
        function settle(stage) {
            const view = part(stage.stack, "navigationStackView")
            tryVerify(function() { return !view.busy && !stage.handler.isBusy }, 20000, "the stage never came to rest")
        }

        function currentPage(stage, name) {
            tryVerify(function() { return stage.stack.currentItem && stage.stack.currentItem.objectName === name }, 20000,
                      "never reached " + name + ", at " + (stage.stack.currentItem ? stage.stack.currentItem.objectName : "none"))
            settle(stage)
            return stage.stack.currentItem
        }

        function typeInto(field, text) {
            field.forceActiveFocus()
            tryVerify(function() { return field.activeFocus }, 2000)
            verify(typing.type(field, text))
        }

        // ---- pages over the real models ----

        function test_rolesPage_data() {
            return [
                { tag: "unchanged", roles: 914, access: [], interfaces: [], expected: 914 },
                { tag: "without Bluetooth", roles: 914, access: [], interfaces: [256], expected: 658 },
                { tag: "with Technician", roles: 914, access: [4], interfaces: [], expected: 918 },
                { tag: "both", roles: 914, access: [4], interfaces: [256], expected: 662 },
                { tag: "operator off, USB off", roles: 914, access: [2], interfaces: [512], expected: 400 },
                // Bits neither editor offers come through.
                { tag: "developer kept", roles: 914 | 1024 | 8, access: [64], interfaces: [128], expected: 914 + 1024 + 8 + 64 - 128 },
            ]
        }

        function test_rolesPage(data) {
            const page = createTemporaryObject(rolesPage, root, { roles: data.roles })
            const assigned = spy(page, "assignRoles")
            compare(page.newRoles, data.roles)
            const accessEditor = part(page, "assignAccessRoleEditor")
            const interfaceEditor = part(page, "assignInterfaceEditor")
            verify(!part(accessEditor, "roleCheckBox_16").visible, "Security User is not offered")
            verify(!part(interfaceEditor, "roleCheckBox_2").visible, "the interface editor offers no roles")
            for (const bit of [128, 256, 512])
                verify(part(interfaceEditor, "roleCheckBox_" + bit).checked, "interface " + bit + " starts checked")
            for (const bit of data.access)
                mouseClick(part(accessEditor, "roleCheckBox_" + bit))
            for (const bit of data.interfaces)
                mouseClick(part(interfaceEditor, "roleCheckBox_" + bit))
            compare(page.forwardButton.text, "Assign User Roles")
            mouseClick(page.forwardButton)
            compare(assigned.count, 1)
            compare(assigned.signalArguments[0][0], data.expected)
        }

        function test_tokenGridMask_data() {
            return [
                { tag: "nothing selected", clicks: [], holds: [], mask: 0, forward: "Skip Token", signal: "skipToken" },
                { tag: "slot 2 only", clicks: [2], holds: [], mask: 4, forward: "Assign Token", signal: "assignToken" },
                { tag: "both", clicks: [0, 2], holds: [], mask: 5, forward: "Assign Token", signal: "assignToken" },
                { tag: "slot 2 twice", clicks: [2, 2], holds: [], mask: 0, forward: "Skip Token", signal: "skipToken" },
                { tag: "held selects, never toggles off", clicks: [], holds: [2, 2], mask: 4, forward: "Assign Token", signal: "assignToken" },
            ]
        }

        // Token slots 0 and 2 used, slot 1 free: the second row stands for slot 2, bit 2.
        function test_tokenGridMask(data) {
            const model = createTemporaryObject(tokenList, root)
            const rig = createTemporaryObject(userDatabaseRig, root)
            verify(rig.fillTokens(model, [{ name: "Phone", slot: 0 }, { name: "Key", slot: 2 }]))
            tryVerify(function() { return model.rowCount() === 2 }, 3000)
            const page = createTemporaryObject(tokenPage, root, { tokenListModel: model })
            const grid = part(page, "assignTokenGrid")
            tryCompare(grid, "count", 2)
            waitForFrame(grid)
            const signalSpy = spy(page, data.signal)
            for (const slot of data.clicks)
                mouseClick(part(grid, "assignTokenToggle_" + slot))
            for (const slot of data.holds) {
                const area = part(grid, "assignTokenToggle_" + slot)
                const held = spy(area, "pressAndHold")
                mousePress(area)
                tryCompare(held, "count", 1, 3000)
                mouseRelease(area)
                verify(page.isSelected(slot), "a long press did not select")
            }
            compare(page.tokenSlot, data.mask)
            compare(part(grid, "assignTokenRow_2").selected, (data.mask & 4) !== 0)
            compare(part(grid, "assignTokenRow_0").selected, (data.mask & 1) !== 0)
            compare(page.forwardButton.text, data.forward)
            mouseClick(page.forwardButton)
            compare(signalSpy.count, 1)
        }

        function test_enterInTheNameField() {
            const page = createTemporaryObject(namePage, root)
            const created = spy(page, "createUser")
            const field = part(page, "userNameField")
            tryVerify(function() { return field.activeFocus }, 2000, "the name field has the focus")
            verify(!page.forwardButton.enabled)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(created.count, 0, "Enter in an empty field went on")
            typeInto(field, "anna")
            verify(page.forwardButton.enabled)
            keyClick(Qt.Key_Return)
            compare(created.count, 1)
            compare(page.userName, "anna")
        }

        function test_finishPageMap_data() {
            return [
                { tag: "as the wizard left it", waiting: true, tokens: 1, uncheck: false, check: false,
                  enabled: true, usePassword: true, with2FA: true },
                { tag: "password use switched off", waiting: true, tokens: 1, uncheck: true, check: false,
                  enabled: true, usePassword: false, with2FA: false },
                { tag: "no token, no two factors", waiting: true, tokens: 0, uncheck: false, check: false,
                  enabled: true, usePassword: true, with2FA: false },
                { tag: "password use without a password", waiting: false, tokens: 0, uncheck: false, check: true,
                  enabled: false, usePassword: true, with2FA: false },
            ]
        }

        // The map Finish hands over: the editor's values; the wizard's password is never in
        // it, only whether to use it.
        function test_finishPageMap(data) {
            const model = createTemporaryObject(tokenList, root)
            const rig = createTemporaryObject(userDatabaseRig, root)
            verify(rig.fillTokens(model, [{ name: "Phone", slot: 0 }]))
            const page = createTemporaryObject(finishPage, root, {
                userName: "anna", usePassword: data.waiting, token: data.tokens, roles: 914, tokenList: model,
                requireTwoFactors: data.waiting && data.tokens !== 0 })
            const box = part(page.editor, "usePasswordCheckBox")
            compare(box.checked, data.waiting)
            if (data.uncheck || data.check) {
                waitForFrame(page)
                mouseClick(box, 10, box.height / 2)
                compare(box.checked, !data.waiting)
            }
            compare(page.forwardButton.enabled, data.enabled)
            const info = page.takeUserInfo()
            compare(info.name, "anna")
            compare(info.password, "")
            compare(info.usePassword, data.usePassword)
            compare(info.roles, 914)
            compare(info.tokens, data.tokens)
            compare(info.with2FA, data.with2FA)
        }

        // ---- the stage ----

        function wizardTasks() {
            const roles = UserTasks.userManagementTask(Task.USER_ASSIGN_ROLES, { roles: 914 })
            const finish = UserTasks.userManagementTask(Task.FINISH_ACCOUNT_CREATION,
                                                        { name: "anna", usePassword: true, tokens: 0, roles: 914 })
            return [{ type: Task.USER_CREATE_ACCOUNT }, { type: Task.USER_SET_PASSWORD }, { type: Task.USER_ASSIGN_TOKEN }, roles, finish]
        }

        function test_cancelOnEveryWizardPage_data() {
            return [
                { tag: "name", steps: 1, page: "screenUserAdd" },
                { tag: "password", steps: 2, page: "screenUserSetPassword" },
                { tag: "token", steps: 3, page: "screenUserAssignToken" },
                { tag: "roles", steps: 4, page: "screenUserAssignRoles" },
                { tag: "finish", steps: 5, page: "screenUserAccountFinish" },
            ]
        }

        // Cancel returns to the start page and discards the wizard: no way forward, and the
        // handler drops what it keeps for it.
        function test_cancelOnEveryWizardPage(data) {
            const stage = createTemporaryObject(stageComponent, root)
            const handler = createTemporaryObject(handlerDouble, root)
            stage.handler = handler
            const tasks = wizardTasks()
            for (let i = 0; i < data.steps; ++i)
                stage.handleTask(tasks[i])
            const page = currentPage(stage, data.page)
            compare(page.title, "Create user account")
            compare(page.cancelButton.text, "Cancel")
            mouseClick(page.cancelButton)
            currentPage(stage, "screenUserManagement")
            compare(stage.stack.depth, 1)
            verify(!stage.stack.canGoForward, "the wizard can still be reached forward")
            compare(handler.cancels, 1)
        }

        function test_passwordPageHandsOverACheckedPair_data() {
            return [
                { tag: "checked pair", check: 0, useIt: true,
                  handed: [{ password: root.goodPassword, passwordRepeated: root.goodPassword }] },
                { tag: "refused by the rules", check: 2, useIt: true, handed: [] },
                { tag: "without a password", check: 0, useIt: false, handed: [{ skipped: true }] },
            ]
        }

        // Only a pair the handler's check passed goes on, taken out of the fields as it is
        // handed over; one the rules refuse stays in them to be corrected; a page left without
        // a password keeps nothing typed either.
        function test_passwordPageHandsOverACheckedPair(data) {
            const stage = createTemporaryObject(stageComponent, root)
            const handler = createTemporaryObject(handlerDouble, root, { passwordCheck: data.check })
            stage.handler = handler
            stage.handleTask({ type: Task.USER_CREATE_ACCOUNT })
            stage.handleTask({ type: Task.USER_SET_PASSWORD })
            const page = currentPage(stage, "screenUserSetPassword")
            const fields = ["passwordEntryField", "passwordRepeatedField"]
            for (const field of fields)
                typeInto(part(page, field), root.goodPassword)
            if (!data.useIt)
                mouseClick(part(page, "usePasswordCheckBox"))
            mouseClick(page.forwardButton)
            compare(JSON.stringify(handler.handedOver), JSON.stringify(data.handed))
            if (data.handed.length > 0) {
                verifyLetGo(page, root.goodPassword, fields)
                verifyLetGo(part(page, "setPasswordEditor"), root.goodPassword, [])
            } else {
                for (const field of fields)
                    compare(part(page, field).text, root.goodPassword, field + " lost the typing")
            }
        }

        // A password typed into the finish page's own password row leaves the row as it is
        // taken over, goes out in the finish's map and leaves the page with it.
        function test_finishPageHandsItsPasswordOver() {
            const stage = createTemporaryObject(stageComponent, root)
            const handler = createTemporaryObject(handlerDouble, root)
            stage.handler = handler
            for (const task of wizardTasks())
                stage.handleTask(task)
            const page = currentPage(stage, "screenUserAccountFinish")
            const scroller = part(page, "accountFinishScrollView")
            const row = part(page.editor, "accountPasswordRow")
            scrollIntoView(scroller, row)
            mouseClick(part(row, "keyValueToolButton"))
            tryVerify(function() { return row.editorIsOpen && row.height === row.implicitHeight }, 3000,
                      "the password row never opened")
            scrollIntoView(scroller, row)
            const fields = ["passwordEntryField", "passwordRepeatedField"]
            for (const field of fields)
                typeInto(part(row, field), root.goodPassword)
            // Enter in the second field takes the checked pair over.
            keyClick(Qt.Key_Return)
            tryVerify(function() { return !row.editorIsOpen }, 3000, "the pair was not taken over")
            verifyLetGo(part(row, "accountPasswordEditor"), root.goodPassword, fields)
            verify(page.editor.passwordChanged)

            mouseClick(page.forwardButton)
            compare(handler.handedOver.length, 1)
            compare(handler.handedOver[0].password, root.goodPassword)
            compare(handler.handedOver[0].usePassword, true)
            verifyLetGo(page, root.goodPassword, [])
            verifyLetGo(page.editor, root.goodPassword, [])
        }

        function test_failureIsShownAndDecidesThePage_data() {
            const change = UserTasks.userManagementTask(Task.USER_CHANGE, {
                name: "bob", slot: 1, isUserAccount: true, roles: 914, tokens: 0, usePassword: true,
                requireTwoFactors: false, isEnabled: true, isLocked: false })
            const list = { type: Task.LIST_ACCOUNTS }
            const settings = { type: Task.SECURITY_SETTINGS }
            const wizard = wizardTasks()
            return [
                { tag: "account save keeps the editor", tasks: [list, change], failed: ["user_step_change_roles"],
                  completed: ["user_step_rename_account"], stays: "screenUserChange",
                  text: "Change the roles", done: "Rename the account" },
                { tag: "refused password keeps the editor", tasks: [list, change], failed: ["user_step_change_password"],
                  completed: [], stays: "screenUserChange", text: "Set the password" },
                { tag: "settings write keeps the page", tasks: [settings], failed: ["user_step_write_security_settings"],
                  completed: [], stays: "screenUserSecuritySettings", text: "Write the security settings" },
                { tag: "settings out of range keep the page", tasks: [settings],
                  failed: ["user_step_invalid_setting_auth_retry_count"], completed: [], stays: "screenUserSecuritySettings" },
                { tag: "settings read returns", tasks: [settings], failed: ["user_step_read_security_settings"],
                  completed: [], stays: "", text: "Read the security settings" },
                { tag: "refused token keeps the wizard", tasks: wizard.slice(0, 3), failed: ["user_step_no_free_token_slot"],
                  completed: [], stays: "screenUserAssignToken", text: "No free token slot on the device" },
                { tag: "account creation returns", tasks: wizard, failed: ["user_step_enable_account"],
                  completed: ["user_step_create_account", "user_step_password_use"], stays: "",
                  text: "Enable the account", done: "Create the account" },
                { tag: "account list returns", tasks: [list], failed: ["user_step_read_accounts"], completed: [], stays: "" },
                { tag: "reset on the start page", tasks: [], failed: ["user_step_reset_security_settings"], completed: [],
                  stays: "screenUserManagement", text: "Reset the security settings" },
            ]
        }

        // Every failure shows its steps; a failed save or a refused token keeps its page, the
        // rest return to the start page.
        function test_failureIsShownAndDecidesThePage(data) {
            const stage = createTemporaryObject(stageComponent, root)
            const handler = createTemporaryObject(handlerDouble, root)
            stage.handler = handler
            for (const task of data.tasks)
                stage.handleTask(task)
            settle(stage)
            const depth = stage.stack.depth
            handler.fail(data.failed, data.completed)
            const dialog = stage.failureDialog
            tryCompare(dialog, "opened", true, 3000)
            compare(part(dialog.contentItem, "errorMessageQuality").textBad, "The device did not carry out the request.")
            const explanation = part(dialog.contentItem, "errorMessageExplanation").text
            if (data.text)
                verify(explanation.indexOf(data.text) >= 0, explanation)
            if (data.done)
                verify(explanation.indexOf("Done before:") >= 0 && explanation.indexOf(data.done) >= 0, explanation)
            else
                verify(explanation.indexOf("Done before:") < 0, explanation)
            if (data.stays !== "") {
                compare(stage.stack.currentItem.objectName, data.stays)
                compare(stage.stack.depth, depth)
            } else {
                currentPage(stage, "screenUserManagement")
                compare(stage.stack.depth, 1)
                verify(!stage.stack.canGoForward)
            }
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
        }

        // The reset asks first: Reset only once confirmed; Cancel sends nothing.
        function test_resetAsksForConfirmation() {
            const stage = createTemporaryObject(stageComponent, root)
            const page = currentPage(stage, "screenUserManagement")
            const resets = spy(page, "resetSecuritySettings")
            const button = part(page, "resetSecuritySettingsButton")
            compare(button.text, "Reset security settings and accounts")
            mouseClick(button)
            const dialog = page.resetDialog
            tryCompare(dialog, "opened", true, 3000)
            const accept = part(dialog.footer, "dialogAcceptButton")
            verify(!accept.enabled, "Reset without the confirmation")
            mouseClick(part(dialog.footer, "dialogRejectButton"))
            tryCompare(dialog, "visible", false, 3000)
            compare(resets.count, 0)

            mouseClick(button)
            tryCompare(dialog, "opened", true, 3000)
            const box = part(dialog.contentItem, "resetSecuritySettingsConfirmBox")
            verify(!box.checked, "the confirmation of the last opening stayed")
            mouseClick(box)
            verify(accept.enabled)
            mouseClick(accept)
            tryCompare(dialog, "visible", false, 3000)
            compare(resets.count, 1)
            compare(stage.stack.currentItem, page, "the page stays")
        }

        function test_germanTexts() {
            Translator.loadTranslation("de_DE")
            const stage = createTemporaryObject(stageComponent, root)
            const page = currentPage(stage, "screenUserManagement")
            compare(page.title, "Benutzerverwaltung")
            compare(part(page, "resetSecuritySettingsButton").text, "Sicherheitseinstellungen und Konten zurücksetzen")
            compare(part(page, "userManagementGreeting").text, "Willkommen in der Benutzerverwaltung!")
            stage.handleTask({ type: Task.USER_CREATE_ACCOUNT })
            const add = currentPage(stage, "screenUserAdd")
            compare(add.title, "Benutzerkonto anlegen")
            compare(add.forwardButton.text, "Benutzer hinzufügen")
        }

        // ---- through the real hub and handler to the simulated monitor ----

        // Connected as a Security Admin; Maintenance, then User management: the stage's start page.
        function openUserManagement(monitor) {
            const journey = createTemporaryObject(journeyComponent, root, { monitor: monitor })
            const credentials = createTemporaryObject(credentialRig, root)
            verify(credentials.addAccount(monitor, "admin", root.adminRoles, "Admin-pw-2024"))
            const hub = HubJourney.connectAndLogIn(testCase, journey.main, monitor, true, { name: "admin", password: "Admin-pw-2024" })
            tryVerify(function() { return !hub.handler.isBusy }, 10000)
            part(hub, "hubTabSwipe").setCurrentIndex(3)
            const entry = part(part(hub, "screenDeviceSettingsAll"), "maintenanceUserManagement")
            tryVerify(function() { return !hub.handler.isBusy && entry.visible && entry.width > 0 && entry.mapToItem(hub, 0, 0).x === 0 },
                      10000, "the Maintenance tab never showed")
            mouseClick(entry)
            tryVerify(function() { return hub.stack.currentItem.objectName === "stageUserManagement" }, 10000,
                      "user management never opened")
            const stage = hub.stack.currentItem
            const hubView = part(hub.stack, "navigationStackView")
            tryVerify(function() { return !hubView.busy }, 10000, "the stage never slid in")
            currentPage(stage, "screenUserManagement")
            return { journey: journey, hub: hub, stage: stage, credentials: credentials }
        }

        function readQrCode(rig, image) {
            const file = rig.temporaryFile("wizard_qr.png")
            let grabbed = false
            verify(image.grabToImage(function(result) { grabbed = result.saveToFile(file) }))
            tryVerify(function() { return grabbed }, 3000, "the QR code was not grabbed")
            return rig.readQrCode(file)
        }

        // An account with password, a new soft token and the default roles, from the start
        // page to the device; no debug line of the token's enrolment holds its secret.
        function test_journeyAddsAnAccount() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const users = createTemporaryObject(userDatabaseRig, root)
            verify(users.attach(monitor))
            verify(users.setSettingValue(root.objectMinimumPasswordLength, 10))
            const session = openUserManagement(monitor)
            const stage = session.stage
            const handler = stage.handler
            let topProgress = -1
            const watchProgress = function() { if (handler.hasProgress) topProgress = Math.max(topProgress, handler.progress) }
            handler.progressChanged.connect(watchProgress)

            mouseClick(part(stage.stack.currentItem, "addUserAccountButton"))
            const add = currentPage(stage, "screenUserAdd")
            typeInto(part(add, "userNameField"), "anna")
            keyClick(Qt.Key_Return)

            // Nine characters fail the device's minimum length of 10, and the page stays.
            let page = currentPage(stage, "screenUserSetPassword")
            tryCompare(page, "passwordMinLength", 10, 5000)
            compare(page.forwardButton.text, "Set password")
            // Both fields empty: too short, no digit, no letter; no sequence, and the two agree.
            compare(["length", "digit", "letter", "sequence", "equal"].map(function(rule) {
                return part(page, "passwordRuleSymbol_" + rule).met
            }), [false, false, false, true, true], "the rule marks of the empty pair")
            typeInto(part(page, "passwordEntryField"), "Flame7abc")
            typeInto(part(page, "passwordRepeatedField"), "Flame7abc")
            const lengthMark = part(page, "passwordRuleSymbol_length")
            tryVerify(function() { return !lengthMark.met }, 3000, "the length mark shows no failure")
            compare(part(page, "passwordRuleText_length").text.indexOf("10") >= 0, true)
            HubJourney.waitClickable(testCase, page.forwardButton)
            mouseClick(page.forwardButton)
            settle(stage)
            compare(stage.stack.currentItem, page, "a too short password went on")
            verify(!lengthMark.met)

            part(page, "setPasswordEditor").clearPasswords()
            typeInto(part(page, "passwordEntryField"), root.goodPassword)
            typeInto(part(page, "passwordRepeatedField"), root.goodPassword)
            tryVerify(function() { return lengthMark.met && part(page, "passwordRuleSymbol_equal").met }, 3000)
            mouseClick(page.forwardButton)
            verifyLetGo(page, root.goodPassword, ["passwordEntryField", "passwordRepeatedField"])

            // A new soft token: its secret shown as link and QR code, stored on accept.
            page = currentPage(stage, "screenUserAssignToken")
            session.credentials.startLogCapture()
            console.log("token enrolment starts")
            mouseClick(part(page, "addTokenToolButton"))
            const dialog = page.addTokenDialog
            tryCompare(dialog, "opened", true, 3000)
            const secret = dialog.tokenSecret
            verify(/^[A-Z2-7]{64}$/.test(secret), secret)
            typeInto(part(dialog.contentItem, "tokenNameField"), "Phone")
            mouseClick(part(dialog.contentItem, "qrTabButton"))
            const pages = part(dialog.contentItem, "addTokenPages")
            tryCompare(pages, "currentIndex", 2)
            const image = part(dialog.contentItem, "qrCodeImage")
            tryCompare(image, "status", Image.Ready, 5000)
            verify(String(image.source).indexOf(secret) < 0, "the secret is in the image address")
            tryVerify(function() { return Math.abs(pages.itemAt(2).mapToItem(pages, 0, 0).x) < 0.5 }, 3000)
            compare(readQrCode(session.credentials, image), "otpauth://totp/Phone?period=10&secret=" + secret)
            compare(dialog.enrolmentLink, "otpauth://totp/Phone?period=10&secret=" + secret)
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
            const grid = part(page, "assignTokenGrid")
            tryCompare(grid, "count", 1, 10000)
            settle(stage)
            compare(users.tokenName(0), "Phone")
            const log = session.credentials.capturedLog()
            verify(log.indexOf("token enrolment starts") >= 0, "the capture caught nothing")
            verify(log.indexOf(secret) < 0, "a debug line holds the token secret")
            compare(page.tokenSlot, 0, "a new token starts unselected")
            mouseClick(part(grid, "assignTokenToggle_0"))
            compare(page.tokenSlot, 1)
            compare(page.forwardButton.text, "Assign Token")
            mouseClick(page.forwardButton)

            page = currentPage(stage, "screenUserAssignRoles")
            compare(page.roles, 914)
            mouseClick(page.forwardButton)

            page = currentPage(stage, "screenUserAccountFinish")
            const editor = page.editor
            compare(editor.accountName, "anna")
            verify(part(editor, "usePasswordCheckBox").checked, "the password waiting in the handler")
            verify(part(editor, "twoFactorCheckBox").checked, "password and token: two factors")
            compare(editor.token, 1)
            compare(editor.roles, 914)
            compare(part(editor, "accountTokenRow").value, "Phone")
            mouseClick(page.forwardButton)

            currentPage(stage, "screenUserManagement")
            compare(stage.stack.depth, 1)
            compare(topProgress, 100)
            const account = users.user(0)
            verify(account.exists)
            compare(account.name, "anna")
            compare(account.roles, 914)
            compare(account.tokens, 1)
            verify(account.enabled)
            verify(account.twoFactor)
            verify(account.passwordActive)
            verify(users.userHasPassword(0, root.goodPassword))
            verify(!stage.failureDialog.visible)
            handler.progressChanged.disconnect(watchProgress)
        }

        // In German: every user and token slot taken. A new token is refused (shown, the token
        // page stays); no password, no token: the finish page shows both off; Finish reports the
        // full device and returns to the start page, no account made.
        // Then the reset: refused (shown), and carried out.
        function test_journeyFullDeviceAndReset() {
            Translator.loadTranslation("de_DE")
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const users = createTemporaryObject(userDatabaseRig, root)
            verify(users.attach(monitor))
            for (let slot = 0; slot < users.userSlots(); ++slot) {
                users.setUser(slot, "user" + slot, 2, "", true)
                users.setToken(slot, "token" + slot)
            }
            const session = openUserManagement(monitor)
            const stage = session.stage

            mouseClick(part(stage.stack.currentItem, "addUserAccountButton"))
            let page = currentPage(stage, "screenUserAdd")
            typeInto(part(page, "userNameField"), "berta")
            mouseClick(page.forwardButton)
            page = currentPage(stage, "screenUserSetPassword")
            mouseClick(part(page, "usePasswordCheckBox"))
            compare(page.forwardButton.text, "Ohne Passwort")
            verify(!part(page, "setPasswordEditor").enabled)
            mouseClick(page.forwardButton)
            // No free token slot: the failure is shown, the wizard stays on its token page.
            page = currentPage(stage, "screenUserAssignToken")
            mouseClick(part(page, "addTokenToolButton"))
            const addToken = page.addTokenDialog
            tryCompare(addToken, "opened", true, 3000)
            typeInto(part(addToken.contentItem, "tokenNameField"), "Extra")
            mouseClick(part(addToken.contentItem, "linkTabButton"))
            tryVerify(function() { return part(addToken.footer, "dialogAcceptButton").enabled }, 3000)
            mouseClick(part(addToken.footer, "dialogAcceptButton"))
            tryCompare(addToken, "visible", false, 3000)
            const dialog = stage.failureDialog
            tryCompare(dialog, "opened", true, 10000)
            verify(part(dialog.contentItem, "errorMessageExplanation").text.indexOf("Kein freier Token-Platz im Gerät") >= 0,
                   part(dialog.contentItem, "errorMessageExplanation").text)
            compare(stage.stack.currentItem, page)
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
            settle(stage)
            compare(page.forwardButton.text, "Ohne Token")
            mouseClick(page.forwardButton)
            page = currentPage(stage, "screenUserAssignRoles")
            mouseClick(page.forwardButton)
            page = currentPage(stage, "screenUserAccountFinish")
            compare(page.editor.token, 0)
            verify(!part(page.editor, "twoFactorCheckBox").checked, "two factors without a token")
            verify(!part(page.editor, "usePasswordCheckBox").checked, "password use without a password")
            const requestsBefore = users.requests().length
            mouseClick(page.forwardButton)

            tryCompare(dialog, "opened", true, 10000)
            compare(part(dialog.contentItem, "errorMessageQuality").textBad, "Das Gerät hat die Anfrage nicht ausgeführt.")
            const explanation = part(dialog.contentItem, "errorMessageExplanation").text
            verify(explanation.indexOf("Kein freier Benutzerplatz im Gerät") >= 0, explanation)
            currentPage(stage, "screenUserManagement")
            verify(!stage.stack.canGoForward)
            compare(users.requests().length, requestsBefore, "the device was asked to create an account")
            for (let slot = 0; slot < users.userSlots(); ++slot)
                compare(users.user(slot).name, "user" + slot)
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)

            // The reset, refused by the device, then carried out.
            const start = stage.stack.currentItem
            const resetCode = 33
            const reset = function() {
                const button = part(start, "resetSecuritySettingsButton")
                HubJourney.waitClickable(testCase, button)
                mouseClick(button)
                tryCompare(start.resetDialog, "opened", true, 3000)
                mouseClick(part(start.resetDialog.contentItem, "resetSecuritySettingsConfirmBox"))
                mouseClick(part(start.resetDialog.footer, "dialogAcceptButton"))
                tryCompare(start.resetDialog, "visible", false, 3000)
            }
            users.refuseFunction(resetCode, 5)
            reset()
            tryCompare(dialog, "opened", true, 10000)
            verify(part(dialog.contentItem, "errorMessageExplanation").text.indexOf("Sicherheitseinstellungen zurücksetzen") >= 0)
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
            compare(stage.stack.currentItem, start)

            users.refuseFunction(resetCode, 0)
            reset()
            tryVerify(function() {
                const requests = users.requests()
                return requests.length > 0 && requests[requests.length - 1].code === resetCode && requests[requests.length - 1].status === 1
            }, 10000, "the device never reset its settings")
            settle(stage)
            verify(!dialog.visible, "a failure was shown for a reset that worked")
            compare(stage.stack.currentItem, start)
        }
    }
}
