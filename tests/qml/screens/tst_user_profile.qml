import QtQuick
import QtTest
import QtQuick.Controls
import Kivo.Style
import Kivo.Test
import Handler.Connection 1.0
import Handler.Task 1.0
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney
import "qrc:/scripts/translation.js" as Translation

// The user profile and the access page of devices without user management, each on its own
// with a stand-in password check, then reached through the real hub from simulated monitors:
// the profile from the user menu changes the session's own password on the device.
Item {
    id: root

    width: 500
    height: 800

    // Role bits of the devices' accounts.
    readonly property int roleOperator: 2
    readonly property int roleSecurityAdmin: 32
    readonly property int roleSecurityUser: 16
    readonly property int allInterfaces: 128 | 256 | 512

    // The hub's rules in short: at least 10 characters with a digit, and the repetition equal.
    function ruleFlags(password, repeated) {
        let flags = 0
        if (password !== repeated)
            flags |= 1
        if (password.length < 10)
            flags |= 2
        if (!/[0-9]/.test(password))
            flags |= 8
        return flags
    }

    Component {
        id: profileComponent
        ScreenUserProfile {
            width: root.width
            height: root.height
            hasPassword: true
            passwordMinLength: 10
            onCheckPassword: function(password, repeated) { passwordCheck = root.ruleFlags(password, repeated) }
        }
    }

    Component {
        id: accessComponent
        ScreenUserManagementNonSecure {
            width: root.width
            height: root.height
            hasBluetooth: true
            passwordMinLength: 10
            onCheckPassword: function(password, repeated) { passwordCheck = root.ruleFlags(password, repeated) }
        }
    }

    Component { id: signalSpy; SignalSpy {} }
    Component { id: credentialMonitor; CredentialMonitor {} }
    Component { id: connectionHandler; ConnectionHandler {} }
    KeyTyping { id: typing }

    property QtObject journeyMonitor: null
    Component {
        id: hubStage
        StageDeviceInteraction {
            anchors.fill: parent
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }
    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    KivoTestCase {
        id: testCase
        name: "UserProfile"

        function cleanup() {
            resetLookAndLanguage()
            root.journeyMonitor = null
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }
        function acceptButton(dialog) { return part(dialog.footer, "dialogAcceptButton") }
        function rejectButton(dialog) { return part(dialog.footer, "dialogRejectButton") }
        function titleOf(dialog) { return part(dialog.header, "dialogTitle").text }
        function spyOn(target, signalName) {
            return createTemporaryObject(signalSpy, root, { target: target, signalName: signalName })
        }
        // The bound of every wait for an event (a dialog's transition, a device round trip):
        // the wait ends when the event comes; the bound only says when to give up.
        readonly property int eventMs: 30000
        function waitOpened(popup) { tryCompare(popup, "opened", true, eventMs, popup.objectName + " did not open") }
        function waitClosed(popup) { tryCompare(popup, "visible", false, eventMs) }
        // The hub's page once it has settled and the hub has ended its work, ready for clicks.
        function settledPage(stage, name) {
            const page = HubJourney.waitForPage(testCase, stage, name)
            const busy = part(stage, "hubBusyIndicator")
            tryVerify(function() { return !busy.visible }, eventMs, "the hub stays busy")
            return page
        }

        // Types the pair into the open password dialog; Enter in the repetition field.
        function typePair(dialog, password, repeated) {
            const entry = part(dialog.contentItem, "passwordEntryField")
            const repetition = part(dialog.contentItem, "passwordRepeatedField")
            entry.forceActiveFocus()
            verify(typing.type(entry, password))
            repetition.forceActiveFocus()
            verify(typing.type(repetition, repeated))
        }
        // The dialog asks again, now for the Safety expert (it may reopen before it has slid away).
        function waitForSafetyExpertDialog(dialog) {
            tryVerify(function() {
                return dialog.opened && part(dialog.contentItem, "passwordDialogUserName").text === "Safety expert"
            }, eventMs, "no dialog for the Safety expert")
        }
        // Types a pair the rules accept and accepts it with the button once the check enabled it.
        function acceptPair(dialog, password) {
            typePair(dialog, password, password)
            tryVerify(function() { return acceptButton(dialog).enabled }, eventMs, "the rules refused it")
            mouseClick(acceptButton(dialog))
        }

        // ---- the profile on its own ----

        function test_expiryText_data() {
            return [
                { tag: "90 days", expiry: 7776000, text: "3 months" },
                { tag: "never", expiry: 4294967295, text: "Never" },
                { tag: "none", expiry: 0, text: "" },
                { tag: "2 weeks and a day", expiry: 15 * 86400, text: "2 weeks" },
            ]
        }
        function test_expiryText(data) {
            const page = createTemporaryObject(profileComponent, root, { passwordExpiry: data.expiry })
            const row = part(page, "profilePasswordExpiry")
            verify(row.visible)
            compare(part(row, "textValueRowLabel").text, "Password expiry:")
            compare(part(row, "textValueRowValue").text, data.text)
            waitForFrame(page)
            verifyTextsReadable(page)
        }

        function test_iconByAccount_data() {
            return [
                { tag: "user account", user: true, account: 2, icon: "qrc:/img/user.svg" },
                { tag: "manufacturer", user: false, account: 0, icon: "qrc:/img/system_account_manufacturer.svg" },
                { tag: "service", user: false, account: 1, icon: "qrc:/img/system_account_service.svg" },
                { tag: "recovery (TOTP)", user: false, account: 2, icon: "qrc:/img/system_account_recovery.svg" },
                { tag: "recovery (PUK)", user: false, account: 3, icon: "qrc:/img/anonymous_account.svg" },
                { tag: "anonymous USB", user: false, account: 5, icon: "qrc:/img/anonymous_account.svg" },
                { tag: "anonymous Bluetooth", user: false, account: 6, icon: "qrc:/img/anonymous_account.svg" },
                { tag: "unknown number", user: false, account: 7, icon: "qrc:/img/user.svg" },
            ]
        }
        function test_iconByAccount(data) {
            const page = createTemporaryObject(profileComponent, root,
                                               { isUserAccount: data.user, systemAccount: data.account })
            compare(String(part(page, "accountIconImage").source), data.icon)
        }

        // Names of the role rows shown, in model order.
        function shownRoles(page) {
            const names = []
            for (let bit = 1; bit <= 1024; bit *= 2) {
                const row = findChild(page, "profileRole_" + bit)
                if (row && row.visible)
                    names.push(part(row, "profileRoleName").text)
            }
            return names
        }

        // Only the roles a user account can hold are listed; the rest of the mask is not.
        function test_rolesMaskedForUsers_data() {
            return [
                { tag: "914: only Operator", roles: 914, shown: ["Operator"] },
                { tag: "technician and safety expert", roles: 4 | 64 | 512, shown: ["Technician", "Safety Expert"] },
                { tag: "manufacturer, developer", roles: 8 | 1024 | 2048, shown: [] },
                { tag: "admin and control system", roles: 1 | 32, shown: ["Control System", "Security Admin"] },
            ]
        }
        function test_rolesMaskedForUsers(data) {
            const page = createTemporaryObject(profileComponent, root, { roles: data.roles })
            compare(shownRoles(page), data.shown)
            // A later read of the roles replaces the list.
            page.roles = 2
            compare(shownRoles(page), ["Operator"])
        }

        function test_accountWithoutPasswordHasNoPasswordRows() {
            const page = createTemporaryObject(profileComponent, root,
                                               { hasPassword: false, passwordExpiry: 7776000, userName: "" })
            verify(!part(page, "profilePasswordExpiry").visible)
            verify(!part(page, "profileChangePasswordButton").visible)
            verify(!part(page, "profileUserName").visible)
            page.hasPassword = true
            page.userName = "Jörg"
            verify(part(page, "profileChangePasswordButton").visible)
            compare(part(page, "profileUserName").text, "Jörg")
        }

        // The hub's status as the hub binds it: its text, and the foreground colour only for a
        // change.
        function test_statusTextAndColour_data() {
            return [
                { tag: "no request", status: 0, text: "Your password has not been changed.", good: false },
                { tag: "changed", status: 1, text: "Your password has been changed.", good: true },
                { tag: "not valid", status: 2, text: "Your password does not obey the rules. Choose a different one.", good: false },
                { tag: "reused", status: 3, text: "This password has been used before. Choose a different one.", good: false },
                { tag: "unknown", status: 9, text: "", good: false },
            ]
        }
        function test_statusTextAndColour(data) {
            const page = createTemporaryObject(profileComponent, root, {
                passwordHasBeenChanged: data.status === 1,
                passwordChangeMessage: Translation.translatePasswordSetStatus(data.status)
            })
            const box = part(page, "profileMessageBox")
            verify(!box.visible)
            page.showPasswordChangeMessage()
            verify(box.visible)
            const text = part(box, "confirmableMessageText")
            compare(text.text, data.text)
            compareColor(text.color, data.good ? AppStyle.colorForeground : AppStyle.colorError, "status text")
            mouseClick(part(box, "confirmableMessageOkButton"))
            verify(!box.visible)
        }

        // Enter sends only a password the check passed; the dialog stays open for another.
        function test_enterSendsOnlyAPasswordThatPassesTheRules() {
            const page = createTemporaryObject(profileComponent, root)
            const sent = spyOn(page, "newPassword")
            mouseClick(part(page, "profileChangePasswordButton"))
            const dialog = page.passwordDialog
            waitOpened(dialog)
            compare(titleOf(dialog), "Change password")
            typePair(dialog, "short1", "short1")
            keyClick(Qt.Key_Return)
            verify(!acceptButton(dialog).enabled)
            compare(sent.count, 0, "a password failing the rules was sent")
            verify(dialog.opened)

            part(dialog.contentItem, "passwordEditor").clearPasswords()
            typePair(dialog, "Long-enough-42", "Long-enough-42")
            keyClick(Qt.Key_Return)
            compare(sent.count, 1)
            compare(sent.signalArguments[0][0], "Long-enough-42")
            compare(sent.signalArguments[0][1], "Long-enough-42")
            waitClosed(dialog)
        }

        // A password the hub would not send is named in the box in the error colour.
        function test_passwordNotSentIsShown_data() {
            return [
                { tag: "fails the rules", check: 2, text: "Your password does not obey the rules. Choose a different one." },
                { tag: "refused otherwise", check: 0, text: "Your password has not been changed." },
            ]
        }
        function test_passwordNotSentIsShown(data) {
            const page = createTemporaryObject(profileComponent, root, {
                passwordHasBeenChanged: true,
                passwordChangeMessage: Translation.translatePasswordSetStatus(1)
            })
            page.passwordCheck = data.check
            page.passwordNotSent()
            const box = part(page, "profileMessageBox")
            verify(box.visible)
            compare(part(box, "confirmableMessageText").text, data.text)
            compareColor(part(box, "confirmableMessageText").color, AppStyle.colorError, "not-sent text")
            // The hub's next status replaces it.
            page.showPasswordChangeMessage()
            compare(part(box, "confirmableMessageText").text, "Your password has been changed.")
        }

        function test_germanTexts() {
            Translator.loadTranslation("de_DE")
            const page = createTemporaryObject(profileComponent, root, { passwordExpiry: 4294967295, roles: 4 })
            compare(page.title, "Benutzerprofil")
            compare(part(part(page, "profilePasswordExpiry"), "textValueRowValue").text, "Nie")
            compare(part(page, "profileChangePasswordButton").text, "Passwort ändern")
            compare(part(page, "profileYouAre").text, "Sie sind:")
            const access = createTemporaryObject(accessComponent, root, { safetyExpertHasPassword: true })
            compare(access.title, "Gerätezugriff")
            compare(part(access, "accessTechnicianButton").text, "Passwort für „Techniker“ festlegen")
            compare(part(access, "accessSafetyExpertButton").text, "Passwort von „Sicherheitsexperte“ ändern")
            compare(part(access, "accessSaveButton").text, "Speichern")
        }

        // ---- the access page on its own ----

        function makeAccess(properties) {
            const page = createTemporaryObject(accessComponent, root, properties || {})
            page.onEntered()
            return page
        }

        // Protecting a device without passwords asks for the Technician's, then, 500 ms
        // later, for the Safety expert's; cancelling that unchecks the box again.
        function test_protectAsksForBothPasswords() {
            const page = makeAccess()
            const dialog = page.passwordDialog
            const box = part(page, "accessProtectBox")
            mouseClick(box)
            waitOpened(dialog)
            compare(page.passwordFlow, "technician")
            compare(titleOf(dialog), "Set password")
            compare(part(dialog.contentItem, "passwordDialogUserName").text, "Technician")
            acceptPair(dialog, "Tech-pw-2024")
            compare(page.newPasswordTechnician, "Tech-pw-2024")
            compare(part(page, "accessTechnicianButton").text, "Change 'Technician' password")
            // The second dialog waits for the first to have gone.
            const followUp = part(page, "passwordFollowUpTimer")
            verify(followUp.running)
            compare(followUp.interval, 500)
            waitForSafetyExpertDialog(dialog)
            compare(page.passwordFlow, "safetyExpert")
            mouseClick(rejectButton(dialog))
            waitClosed(dialog)
            verify(!box.checked)
            compare(page.newPasswordTechnician, "")
            verify(!page.technicianHasPassword)
            compare(part(page, "accessTechnicianButton").text, "Set 'Technician' password")
            verify(!part(page, "accessSaveButton").enabled)
        }

        // Enter in the access dialog accepts only a password that passes the check.
        function test_enterAcceptsOnlyAPassingPassword() {
            const page = makeAccess()
            const dialog = page.passwordDialog
            mouseClick(part(page, "accessAdminPasswordButton"))
            waitOpened(dialog)
            compare(titleOf(dialog), "Change password")
            compare(part(dialog.contentItem, "passwordDialogUserName").text, "Admin")
            typePair(dialog, "nodigits-here", "nodigits-here")
            keyClick(Qt.Key_Return)
            verify(dialog.opened)
            compare(page.newPasswordAdmin, "")
            part(dialog.contentItem, "passwordEditor").clearPasswords()
            typePair(dialog, "Admin-pw-2024", "Admin-pw-2024")
            keyClick(Qt.Key_Return)
            waitClosed(dialog)
            compare(page.newPasswordAdmin, "Admin-pw-2024")
        }

        // Save is enabled exactly while something differs from the start state.
        function test_saveEnabling_data() {
            return [
                { tag: "nothing changed", steps: [], enabled: false },
                { tag: "Bluetooth toggled", steps: ["ble"], enabled: true },
                { tag: "Bluetooth toggled twice", steps: ["ble", "ble"], enabled: false },
                { tag: "admin password set", steps: ["admin"], enabled: true },
                { tag: "admin dialog cancelled", steps: ["adminCancel"], enabled: false },
                { tag: "protection on with passwords", steps: ["protect"], enabled: true },
                { tag: "protection on and off", steps: ["protect", "protect"], enabled: false },
            ]
        }
        function test_saveEnabling(data) {
            const page = makeAccess({ technicianHasPassword: true, safetyExpertHasPassword: true,
                                      bluetoothIsEnabled: true })
            const dialog = page.passwordDialog
            for (const step of data.steps) {
                if (step === "ble") {
                    mouseClick(part(page, "accessBluetoothBox"))
                } else if (step === "protect") {
                    mouseClick(part(page, "accessProtectBox"))
                } else {
                    mouseClick(part(page, "accessAdminPasswordButton"))
                    waitOpened(dialog)
                    if (step === "admin") {
                        acceptPair(dialog, "Admin-pw-2024")
                    } else {
                        mouseClick(rejectButton(dialog))
                    }
                    waitClosed(dialog)
                }
            }
            verify(!dialog.visible, "no dialog expected")
            compare(part(page, "accessSaveButton").enabled, data.enabled)
        }

        // Save hands over the protection the device reported for each account while the one
        // box keeps its start state, and the box's state once the user changed it.
        function test_saveKeepsTheFlagsOfAnUntouchedBox_data() {
            return [
                { tag: "Bluetooth only", toggleBox: 0, technician: true, safetyExpert: false },
                { tag: "box checked", toggleBox: 1, technician: true, safetyExpert: true },
                { tag: "box checked and unchecked", toggleBox: 2, technician: true, safetyExpert: false },
            ]
        }
        function test_saveKeepsTheFlagsOfAnUntouchedBox(data) {
            const page = makeAccess({ technicianHasPassword: true, safetyExpertHasPassword: true,
                                      protectTechnician: true, protectSafetyExpert: false })
            const saved = spyOn(page, "save")
            verify(!part(page, "accessProtectBox").checked)
            mouseClick(part(page, "accessBluetoothBox"))
            for (let i = 0; i < data.toggleBox; ++i)
                mouseClick(part(page, "accessProtectBox"))
            mouseClick(part(page, "accessSaveButton"))
            compare(saved.count, 1)
            compare(page.protectTechnician, data.technician)
            compare(page.protectSafetyExpert, data.safetyExpert)
            compare(page.bluetoothIsEnabled, true)
        }

        function test_withoutBluetoothNoBluetoothBox() {
            const page = makeAccess({ hasBluetooth: false })
            verify(!part(page, "accessBluetoothBox").visible)
            verify(part(page, "accessAdminPasswordButton").visible)
        }

        // Reset only once confirmed in its dialog.
        function test_resetNeedsConfirmation() {
            const page = makeAccess()
            const reset = spyOn(page, "resetToDefaults")
            mouseClick(part(page, "accessResetButton"))
            const dialog = page.resetDialog
            waitOpened(dialog)
            compare(titleOf(dialog), "Reset to defaults settings")
            verify(!acceptButton(dialog).enabled)
            mouseClick(part(dialog.contentItem, "accessResetConfirmBox"))
            verify(acceptButton(dialog).enabled)
            mouseClick(acceptButton(dialog))
            compare(reset.count, 1)
            waitClosed(dialog)
            // A new opening asks again.
            mouseClick(part(page, "accessResetButton"))
            waitOpened(dialog)
            verify(!acceptButton(dialog).enabled)
            mouseClick(rejectButton(dialog))
            waitClosed(dialog)
            compare(reset.count, 1)
        }

        // The hub's reported failures are shown on the page, which keeps its values.
        function test_failuresAreShown_data() {
            return [
                { tag: "save", call: "saveFailed", text: "The access settings could not be saved." },
                { tag: "reset", call: "resetFailed", text: "The access settings could not be reset." },
            ]
        }
        function test_failuresAreShown(data) {
            const page = makeAccess()
            mouseClick(part(page, "accessBluetoothBox"))
            const box = part(page, "accessFailureBox")
            verify(!box.visible)
            page[data.call]()
            verify(box.visible)
            compare(part(box, "confirmableMessageText").text, data.text)
            compareColor(part(box, "confirmableMessageText").color, AppStyle.colorError, "failure text")
            verify(part(page, "accessSaveButton").enabled)
        }

        // ---- through the hub ----

        // Connects to the monitor over USB, logged in as the account, and returns the hub's task.
        function hubTaskFor(monitor, secure, account, password) {
            const handler = createTemporaryObject(connectionHandler, root)
            verify(monitor.serve(handler))
            const tasks = { connect: null, hub: null }
            handler.nextTask.connect(function(task) {
                if (task.type === Task.CONNECT_TO_DEVICE)
                    tasks.connect = task
                if (task.type === Task.DEVICE_INTERACTION)
                    tasks.hub = task
            })
            handler.userNameAndPasswordRequested.connect(function() { handler.setUserNameAndPassword(account, password) })
            handler.usbSelected()
            tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, eventMs, "the monitor was not found")
            handler.scanStop()
            tryVerify(function() { return !handler.isScanning }, eventMs)
            handler.connectionSelected(0, secure)
            tryVerify(function() { return tasks.connect !== null }, eventMs, "no connection task")
            handler.startConnecting(tasks.connect)
            tryVerify(function() { return !handler.isConnecting }, eventMs, "the connection never ended")
            verify(handler.isConnected, handler.loginMessage)
            handler.confirmConnected()
            tryVerify(function() { return tasks.hub !== null }, eventMs, "no task for the hub")
            return tasks.hub
        }

        function openHub(monitor, task) {
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(hubStage, root)
            verify(stage.handler.init(task))
            // A device met for the first time is named first, in a modal dialog.
            const dialogs = part(stage, "hubSessionDialogs")
            if (stage.handler.firstConnection) {
                waitOpened(dialogs.firstConnect)
                dialogs.firstConnect.close()
                waitClosed(dialogs.firstConnect)
            }
            return { stage: stage, hub: stage.handler, dialogs: dialogs }
        }

        // The profile from the user menu: a new password reaches the device and is reported
        // as changed; the same one again is refused as reused, in the error colour.
        function test_profileFromTheUserMenuChangesTheOwnPassword() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            const roles = root.roleOperator | root.roleSecurityAdmin | root.roleSecurityUser | root.allInterfaces
            monitor.addUser("Admin", "Old-admin-pw-1", roles)
            monitor.addDatabaseAdmin("Old-admin-pw-1")
            monitor.logInDatabaseAdmin()
            const session = openHub(monitor, hubTaskFor(monitor, true, "Admin", "Old-admin-pw-1"))
            const menu = session.dialogs.userMenu
            session.dialogs.openUserMenu()
            waitOpened(menu)
            mouseClick(part(menu.contentItem, "switchUserProfileButton"))
            waitClosed(menu)
            const page = HubJourney.waitForPage(testCase, session.stage, "screenUserProfile")
            tryVerify(function() { return page.hasPassword }, eventMs, "the profile was not read")
            verify(shownRoles(page).indexOf("Security Admin") >= 0)

            const changeTo = function(password) {
                const button = part(page, "profileChangePasswordButton")
                settledPage(session.stage, "screenUserProfile")
                mouseClick(button)
                const dialog = page.passwordDialog
                waitOpened(dialog)
                typePair(dialog, password, password)
                tryVerify(function() { return acceptButton(dialog).enabled }, eventMs, "the rules refused it")
                acceptHandingOver(dialog, password, ["passwordEntryField", "passwordRepeatedField"],
                                  function() { mouseClick(acceptButton(dialog)) })
                waitClosed(dialog)
                tryVerify(function() { return part(page, "profileMessageBox").visible }, eventMs, "no status shown")
            }
            const box = part(page, "profileMessageBox")
            const text = part(box, "confirmableMessageText")
            changeTo("Kivo-pw-7391")
            compare(text.text, "Your password has been changed.")
            compareColor(text.color, AppStyle.colorForeground, "changed")
            verify(monitor.databaseAdminHasPassword("Kivo-pw-7391"))
            const okButton = part(box, "confirmableMessageOkButton")
            HubJourney.waitClickable(testCase, okButton)
            mouseClick(okButton)
            verify(!box.visible)

            changeTo("Kivo-pw-7391")
            compare(text.text, "This password has been used before. Choose a different one.")
            compareColor(text.color, AppStyle.colorError, "reused")
        }

        // The menu offers the profile on a plain opening only, not when a page asks for a role.
        function test_userMenuOffersTheProfileOnAPlainOpening() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            monitor.addUser("Admin", "Old-admin-pw-1", root.roleOperator | root.roleSecurityAdmin | root.allInterfaces)
            const session = openHub(monitor, hubTaskFor(monitor, true, "Admin", "Old-admin-pw-1"))
            const menu = session.dialogs.userMenu
            session.dialogs.openUserMenuForSetup(function() {})
            waitOpened(menu)
            verify(!part(menu.contentItem, "switchUserProfileButton").visible)
            menu.close()
            waitClosed(menu)
            session.dialogs.openUserMenu()
            waitOpened(menu)
            const button = part(menu.contentItem, "switchUserProfileButton")
            verify(button.visible)
            compare(button.text, "User profile")
            menu.close()
            waitClosed(menu)
        }

        // On a device without user management, in the program's main stage: the access page
        // after the Admin's login, the protection asking for both passwords in turn, a new
        // Admin password saved, and a confirmed reset that ends the session and shows the
        // device list.
        function test_accessPageOfANonCertifiedDevice() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Admin", "Old-admin-pw-1", root.roleOperator | root.roleSecurityAdmin | root.allInterfaces)
            monitor.addDatabaseAdmin("Old-admin-pw-1")
            root.journeyMonitor = monitor
            const main = createTemporaryObject(mainStage, root)
            main.hubStageFactory = hubForTheMonitor
            const hubStage = HubJourney.connectAndLogIn(testCase, main, monitor, false)
            const session = { stage: hubStage, hub: hubStage.handler, dialogs: part(hubStage, "hubSessionDialogs") }
            session.hub.openAccessManagement()
            const login = session.dialogs.credentials.passwordLogin
            waitOpened(login)
            const field = part(login.contentItem, "passwordField")
            field.forceActiveFocus()
            verify(typing.type(field, "Old-admin-pw-1"))
            keyClick(Qt.Key_Return)
            const stack = session.stage.stack
            const page = settledPage(session.stage, "screenUserManagementNonSecure")
            verify(!part(page, "accessSaveButton").enabled)

            const dialog = page.passwordDialog
            mouseClick(part(page, "accessProtectBox"))
            waitOpened(dialog)
            compare(part(dialog.contentItem, "passwordDialogUserName").text, "Technician")
            acceptPair(dialog, "Tech-pw-2024")
            waitForSafetyExpertDialog(dialog)
            mouseClick(rejectButton(dialog))
            waitClosed(dialog)
            verify(!part(page, "accessProtectBox").checked)
            verify(!part(page, "accessSaveButton").enabled)

            // A new "Admin" password reaches the device with Save, which leaves the page.
            mouseClick(part(page, "accessAdminPasswordButton"))
            waitOpened(dialog)
            acceptPair(dialog, "New-admin-pw-7")
            waitClosed(dialog)
            mouseClick(part(page, "accessSaveButton"))
            tryVerify(function() { return stack.currentItem !== page }, eventMs, "the saved page stayed")
            verify(monitor.databaseAdminHasPassword("New-admin-pw-7"))

            // The saved page has moved out before the next one comes in.
            tryVerify(function() { return !stack.busy }, eventMs, "the saved page did not leave")
            session.hub.openAccessManagement()
            const again = settledPage(session.stage, "screenUserManagementNonSecure")
            mouseClick(part(again, "accessResetButton"))
            waitOpened(again.resetDialog)
            mouseClick(part(again.resetDialog.contentItem, "accessResetConfirmBox"))
            mouseClick(acceptButton(again.resetDialog))
            tryVerify(function() { return !session.hub.isConnected }, eventMs, "the reset did not end the session")
            const connection = part(main, "stageConnection")
            tryVerify(function() { return connection.stack.currentItem && connection.stack.currentItem.objectName === "screenConnectionOverview" },
                      eventMs, "the device list did not show")
        }
    }
}
