import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import Handler.Connection 1.0
import "qrc:/stages"
import "qrc:/dialogs"
import "../support"

// The hub's session dialogs in the real hub stage, over its real handler against the simulated
// monitors: the user menu by connection and token, the operation stored for after a login,
// recovery, the administrator's set-up, the connection loss, the naming at the first
// connection and the repair confirmation.
Item {
    id: root

    width: 500
    height: 650

    // Role bits of the devices' accounts.
    // A declined question ends the wait at once, where an unanswered one holds it for the
    // worker's 60 s: this bound tells the two apart with room for a busy test machine.
    readonly property int declinedWithinMs: 10000
    readonly property int roleOperator: 2
    readonly property int roleTechnician: 4
    readonly property int roleSecurityAdmin: 32
    readonly property int roleSafetyExpert: 64
    readonly property int roleUsb: 512
    readonly property int allInterfaces: 128 | 256 | 512

    Component { id: credentialMonitor; CredentialMonitor {} }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: credentialRig; CredentialRig {} }
    Component { id: sessionRig; HubSessionRig {} }
    Component { id: connectionHandler; ConnectionHandler {} }
    KeyTyping { id: typing }
    Component { id: userLogin; DialogUserLogin {} }
    Component { id: passwordLogin; DialogUserLoginNonSecure {} }
    Component { id: pinUnlock; DialogPinUnlock {} }
    Component { id: recoveryLogin; DialogRecoveryLogin {} }
    Component { id: adminSetup; DialogAdminSetup {} }

    // The hub stage as the program places it, set up for the monitor of the journey.
    property QtObject journeyMonitor: null
    Component {
        id: hubStage
        StageDeviceInteraction {
            anchors.fill: parent
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    KivoTestCase {
        name: "HubSession"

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
        function typeInto(dialog, name, text) {
            const field = part(dialog.contentItem, name)
            field.forceActiveFocus()
            verify(typing.type(field, text))
        }
        function waitOpened(popup) {
            tryCompare(popup, "opened", true, 10000)
        }

        // Connects to the monitor over USB (secure: logged in as the account; plain: the
        // device's anonymous access) and returns the task for the hub.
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
            tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
            handler.scanStop()
            tryVerify(function() { return !handler.isScanning }, 5000)
            handler.connectionSelected(0, secure)
            tryVerify(function() { return tasks.connect !== null }, 5000, "no connection task")
            handler.startConnecting(tasks.connect)
            tryVerify(function() { return !handler.isConnecting }, 20000, "the connection never ended")
            verify(handler.isConnected, handler.loginMessage)
            handler.confirmConnected()
            tryVerify(function() { return tasks.hub !== null }, 5000, "no task for the hub")
            return tasks.hub
        }

        // The hub stage initialised with the task; its session dialogs are returned with it.
        function openHub(monitor, task) {
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(hubStage, root)
            const dialogs = part(stage, "hubSessionDialogs")
            verify(stage.handler.init(task))
            verify(stage.handler.isInitialized)
            return { stage: stage, hub: stage.handler, dialogs: dialogs }
        }

        // The menu's buttons as letters (User, Technician, Safety expert, Admin, Certificate):
        // shown ones, and of those the enabled ones.
        function buttonLetters(menu, enabledToo) {
            const names = { U: "switchUserOperatorButton", T: "switchUserTechnicianButton", S: "switchUserSafetyExpertButton",
                            A: "switchUserAdminButton", C: "switchUserCertificateButton" }
            let letters = ""
            for (const letter of "UTSAC") {
                const button = part(menu.contentItem, names[letter])
                letters += button.visible && (!enabledToo || button.enabled) ? letter : "-"
            }
            return letters
        }

        // ---- the user menu ----

        // Admin only over Bluetooth and USB; a manufacturer's token not over Bluetooth or
        // Modbus TCP, a service token everywhere; the role held disables its own button.
        function test_userMenu_data() {
            return [
                { tag: "Bluetooth, operator, service token", type: 0, unit: "2",
                  shown: "UTSAC", enabled: "-TSAC", certificate: "ORVAN Service" },
                { tag: "Bluetooth, operator, manufacturer token", type: 0, unit: "1",
                  shown: "UTSA-", enabled: "-TSA-" },
                { tag: "USB, operator, manufacturer token", type: 1, unit: "1",
                  shown: "UTSAC", enabled: "-TSAC", certificate: "Manufacturer" },
                { tag: "USB, technician, no token", type: 1, unit: "", role: "Technician",
                  shown: "UTSA-", enabled: "U-SA-" },
                { tag: "Modbus RTU, operator, manufacturer token", type: 2, unit: "1",
                  shown: "UTS-C", enabled: "-TS-C", certificate: "Manufacturer" },
                { tag: "Modbus RTU, safety expert, service token, German", type: 2, unit: "2", role: "Safety Expert",
                  shown: "UTS-C", enabled: "UT--C", certificate: "ORVAN-Service", german: true },
                { tag: "Modbus TCP, operator, manufacturer token", type: 3, unit: "1",
                  shown: "UTS--", enabled: "-TS--" },
            ]
        }
        function test_userMenu(data) {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Technician", "Tech-pw-2024", root.roleTechnician | root.allInterfaces)
            monitor.addUser("Safety Expert", "Safe-pw-2024", root.roleSafetyExpert | root.allInterfaces)
            if (data.unit !== "")
                verify(monitor.plugToken(data.unit, "Jörg"))
            const rig = createTemporaryObject(sessionRig, root)
            const session = openHub(monitor, rig.overLink(hubTaskFor(monitor, false), data.type))
            if (data.role === "Technician")
                logInToRole(session, session.hub.accquireRoleTechnician, "Tech-pw-2024", "userIsTechnician")
            if (data.role === "Safety Expert")
                logInToRole(session, session.hub.accquireRoleSafetyExpert, "Safe-pw-2024", "userIsSafetyExpert")
            if (data.german)
                Translator.loadTranslation("de_DE")
            const menu = session.dialogs.userMenu
            session.dialogs.openUserMenu()
            waitOpened(menu)
            compare(buttonLetters(menu, false), data.shown)
            compare(buttonLetters(menu, true), data.enabled)
            if (data.certificate)
                compare(part(menu.contentItem, "switchUserCertificateButton").text, data.certificate)
            compare(part(menu.contentItem, "switchUserTitle").text, data.german ? "Benutzer wechseln" : "Switch user")
            compare(part(menu.contentItem, "switchUserTechnicianButton").text, data.german ? "Techniker" : "Technician")
            menu.close()
            tryCompare(menu, "visible", false, 3000)
        }

        // Asks the hub for the role and answers its password question.
        function logInToRole(session, acquire, password, holds) {
            acquire()
            const dialog = session.dialogs.credentials.passwordLogin
            waitOpened(dialog)
            typeInto(dialog, "passwordField", password)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return session.hub[holds] }, 10000, "not " + holds)
            tryCompare(dialog, "visible", false, 3000)
            // The hub's dialogs live on: no password stays in them.
            compare(dialog.password, "")
        }

        // ---- a login that failed ----

        // A wrong password closes the password dialog; the hub then says that the login failed
        // and who is logged in now, in the interface's language, until the user closes it.
        function test_wrongPasswordSaysWhoIsLoggedInNow_data() {
            return [
                { tag: "English", title: "Login failed", text: "Login failed. You are now logged in as User." },
                { tag: "German", german: true, title: "Anmeldung fehlgeschlagen",
                  text: "Anmeldung fehlgeschlagen. Sie sind jetzt als Benutzer angemeldet." },
            ]
        }
        function test_wrongPasswordSaysWhoIsLoggedInNow(data) {
            const session = roleHub()
            if (data.german)
                Translator.loadTranslation("de_DE")
            const notice = session.dialogs.credentials.loginFailed
            session.hub.accquireRoleTechnician()
            const dialog = session.dialogs.credentials.passwordLogin
            waitOpened(dialog)
            typeInto(dialog, "passwordField", "Not-the-pw-1")
            keyClick(Qt.Key_Return)
            waitOpened(notice)
            compare(titleOf(notice), data.title)
            compare(part(notice.contentItem, "loginFailedText").text, data.text)
            verify(!session.hub.userIsTechnician)
            verify(session.hub.userIsOperator)
            mouseClick(acceptButton(notice))
            tryCompare(notice, "visible", false, 3000)
            compare(session.hub.loginNotice, "")
        }

        // Cancelling the password dialog is no failure to report.
        function test_cancelledLoginSaysNothing() {
            const session = roleHub()
            session.hub.accquireRoleTechnician()
            const dialog = session.dialogs.credentials.passwordLogin
            waitOpened(dialog)
            mouseClick(rejectButton(dialog))
            tryCompare(dialog, "visible", false, 3000)
            // The login's end clears the name and decides on the notice in one step.
            tryVerify(function() { return session.hub.userName === "" }, 10000, "the login did not end")
            compare(session.dialogs.credentials.loginFailed.visible, false)
            compare(session.hub.loginNotice, "")
        }

        // ---- the operation stored for after a login ----

        // A hub on a device without full security, its roles' accounts with passwords.
        function roleHub() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Technician", "Tech-pw-2024", root.roleTechnician | root.roleUsb)
            monitor.addUser("Safety Expert", "Safe-pw-2024", root.roleSafetyExpert | root.roleUsb)
            const session = openHub(monitor, hubTaskFor(monitor, false))
            verify(!session.hub.userIsTechnician)
            session.monitor = monitor
            return session
        }
        // Chooses the role's button in the open menu and answers its password question.
        function logInThroughMenu(session, button, password, holds) {
            const menu = session.dialogs.userMenu
            waitOpened(menu)
            logInToRole(session, function() { mouseClick(part(menu.contentItem, button)) }, password, holds)
            tryCompare(menu, "visible", false, 3000)
        }

        // Opened for a setup, a Technician login runs the stored operation once, with the role
        // already held.
        function test_storedOperationRunsOnceAfterATechnicianLogin() {
            const session = roleHub()
            let runs = 0
            let heldWhenRun = false
            session.dialogs.openUserMenuForSetup(function() { ++runs; heldWhenRun = session.hub.userIsTechnician })
            compare(runs, 0)
            logInThroughMenu(session, "switchUserTechnicianButton", "Tech-pw-2024", "userIsTechnician")
            compare(runs, 1)
            verify(heldWhenRun)
            session.hub.userRolesChanged()
            compare(runs, 1, "ran twice")
        }

        // An operation that needs the Technician does not run after a Safety Expert login; it
        // waits for the Technician.
        function test_storedOperationWaitsForTheRoleItNeeds() {
            const session = roleHub()
            let runs = 0
            session.dialogs.openUserMenuForSetup(function() { ++runs }, root.roleTechnician)
            logInThroughMenu(session, "switchUserSafetyExpertButton", "Safe-pw-2024", "userIsSafetyExpert")
            compare(runs, 0, "ran without the Technician role")
            session.dialogs.openUserMenu()
            logInThroughMenu(session, "switchUserTechnicianButton", "Tech-pw-2024", "userIsTechnician")
            tryCompare(session.dialogs.userMenu, "visible", false)
            compare(runs, 1)
        }

        // Closed without a choice, the menu forgets the operation: a later Technician login
        // does not run it.
        function test_storedOperationDroppedWhenTheMenuClosesUnused() {
            const session = roleHub()
            let runs = 0
            const menu = session.dialogs.userMenu
            session.dialogs.openUserMenuForSetup(function() { ++runs })
            waitOpened(menu)
            menu.close()
            tryCompare(menu, "visible", false, 3000)
            session.dialogs.openUserMenu()
            logInThroughMenu(session, "switchUserTechnicianButton", "Tech-pw-2024", "userIsTechnician")
            compare(runs, 0)
        }

        // ---- recovery and the administrator's set-up ----

        // "Forgot your password?" only for "Admin" over USB.
        function test_recoveryOffered_data() {
            return [
                { tag: "Admin over USB", type: 1, admin: true, offered: true },
                { tag: "Admin over Bluetooth", type: 0, admin: true, offered: false },
                { tag: "Technician over USB", type: 1, admin: false, offered: false },
            ]
        }
        function test_recoveryOffered(data) {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Admin", "Old-admin-pw-1", root.roleSecurityAdmin | root.allInterfaces)
            monitor.addUser("Technician", "Tech-pw-2024", root.roleTechnician | root.allInterfaces)
            monitor.addDatabaseAdmin("Old-admin-pw-1")
            const rig = createTemporaryObject(sessionRig, root)
            const session = openHub(monitor, rig.overLink(hubTaskFor(monitor, false), data.type))
            if (data.admin)
                session.hub.accquireRoleSecurityAdmin()
            else
                session.hub.accquireRoleTechnician()
            const password = session.dialogs.credentials.passwordLogin
            waitOpened(password)
            compare(password.userName, data.admin ? "Admin" : "Technician")
            const lost = part(password.contentItem, "passwordLostButton")
            compare(lost.visible, data.offered)
            if (data.offered) {
                mouseClick(lost)
                waitOpened(session.dialogs.credentials.recoveryLogin)
                tryCompare(password, "visible", false, 3000)
                mouseClick(rejectButton(session.dialogs.credentials.recoveryLogin))
            } else {
                mouseClick(rejectButton(password))
            }
            tryCompare(password, "visible", false, 3000)
            verify(!session.hub.userIsSecurityAdmin && !session.hub.userIsTechnician)
        }

        // A device without administrator: the set-up opens on the hub's request, Create makes
        // "Admin" on the device, and the closed dialog keeps no password.
        function test_adminSetupOnADeviceWithoutAdministrator() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.dropAdministrator()
            const session = openHub(monitor, hubTaskFor(monitor, false))
            const setup = session.dialogs.credentials.adminSetup
            session.hub.accquireRoleSecurityAdmin()
            waitOpened(setup)
            verify(!part(setup.contentItem, "accountNameBlock").visible)
            typeInto(setup, "passwordEntryField", "Chief-pw-2024")
            typeInto(setup, "passwordRepeatedField", "Chief-pw-2024")
            keyClick(Qt.Key_Return)
            tryVerify(function() { return monitor.hasAdministrator() }, 10000, "no administrator on the device")
            compare(monitor.lastAdminSetupName(), "Admin")
            tryCompare(setup, "visible", false, 3000)
            compare(setup.password, "")
            compare(part(setup.contentItem, "passwordRepeatedField").text, "")
        }

        // The hub keeps its credential dialogs for the session: whichever way one closes, its
        // secrets are gone from it (those of a question are read before the close).
        function test_closedCredentialDialogsKeepNoSecret_data() {
            return [
                { tag: "account, accepted", component: userLogin, secrets: ["password"], accept: true },
                { tag: "password, rejected", component: passwordLogin, secrets: ["password"] },
                { tag: "PIN, accepted", component: pinUnlock, secrets: ["pin"], accept: true },
                { tag: "recovery, rejected", component: recoveryLogin, secrets: ["recoveryPassword", "newAdminPassword"] },
                { tag: "admin set-up, rejected", component: adminSetup, secrets: ["password"] },
            ]
        }
        function test_closedCredentialDialogsKeepNoSecret(data) {
            const dialog = createTemporaryObject(data.component, root)
            dialog.open()
            waitOpened(dialog)
            for (const name of data.secrets)
                dialog[name] = "0815-Secret"
            const seen = []
            const read = function() { for (const name of data.secrets) seen.push(dialog[name]) }
            dialog.accepted.connect(read)
            dialog.rejected.connect(read)
            if (data.accept)
                dialog.accept()
            else
                mouseClick(rejectButton(dialog))
            tryCompare(dialog, "visible", false, 3000)
            compare(seen, data.secrets.map(function() { return "0815-Secret" }), "read by the owner")
            for (const name of data.secrets)
                compare(dialog[name], "", name)
        }

        // ---- token questions of a re-login ----

        // A Technician re-login with a token account: the hub asks for the missing token, or for
        // the slot of a token with several, in the dialogs the connection stage uses too.
        // Plugged in and confirmed, the login goes on; declined, the login ends at once and the
        // hub can ask again.
        function test_reloginTokenQuestion_data() {
            return [
                { tag: "token, answered", plugIn: true, question: "insertToken" },
                { tag: "token, declined", plugIn: false, question: "insertToken" },
                { tag: "token slot, declined", slots: ["KIVO:tech", "KIVO:spare"], question: "tokenSlot" },
            ]
        }
        function test_reloginTokenQuestion(data) {
            const monitor = createTemporaryObject(credentialMonitor, root)
            monitor.addUser("Operator", "Oper-pw-2024", root.roleOperator | root.roleUsb)
            monitor.addTokenUser("toni", root.roleTechnician | root.roleUsb)
            verify(monitor.plugToken("2", "Jörg"))
            const session = openHub(monitor, hubTaskFor(monitor, true, "Operator", "Oper-pw-2024"))
            verify(!session.hub.userIsTechnician)
            if (data.slots)
                monitor.setTokenSlots(data.slots)
            else
                monitor.setTokenPresent(false)
            const naming = session.dialogs.firstConnect
            if (naming.visible)
                naming.close()

            const login = session.dialogs.credentials.userLogin
            const askForTheToken = function() {
                session.hub.accquireRoleTechnician()
                waitOpened(login)
                part(login.contentItem, "loginTabBar").setCurrentIndex(1)
                mouseClick(part(login.contentItem, "tokenRadio"))
                typeInto(login, "userNameField", "toni")
                mouseClick(acceptButton(login))
                tryCompare(login, "visible", false, 3000)
            }
            askForTheToken()
            const question = session.dialogs.tokenAndPairing[data.question]
            waitOpened(question)
            if (data.slots) {
                compare(titleOf(question), "Select token slot")
                compare(question.slots.count, data.slots.length)
            } else {
                compare(titleOf(question), "Insert token")
            }
            verify(!acceptButton(question).enabled)
            if (data.plugIn) {
                monitor.setTokenPresent(true)
                tryVerify(function() { return acceptButton(question).enabled }, 3000, "the token was not seen")
                mouseClick(acceptButton(question))
                tryVerify(function() { return session.hub.userIsTechnician }, 10000, "the token login did not reach the hub")
                tryCompare(question, "visible", false, 3000)
                return
            }
            mouseClick(rejectButton(question))
            tryCompare(question, "visible", false, 3000)
            // Waiting for the token's answer would keep the next login from asking.
            const started = Date.now()
            session.hub.accquireRoleTechnician()
            tryCompare(login, "opened", true, root.declinedWithinMs)
            verify(Date.now() - started < root.declinedWithinMs, "the declined login ended only after " + (Date.now() - started) + " ms")
            verify(!session.hub.userIsTechnician)
            mouseClick(rejectButton(login))
            tryCompare(login, "visible", false, 3000)
        }

        // A Technician re-login on a device that wants its pairing button pressed: the hub shows
        // the pairing dialog; declined, the login ends at once and the hub can ask again.
        function test_reloginPairingDeclined() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            monitor.addUser("Operator", "Oper-pw-2024", root.roleOperator | root.roleUsb)
            monitor.addUser("Technician", "Tech-pw-2024", root.roleTechnician | root.roleUsb)
            const session = openHub(monitor, hubTaskFor(monitor, true, "Operator", "Oper-pw-2024"))
            const naming = session.dialogs.firstConnect
            if (naming.visible)
                naming.close()
            monitor.requirePairing()

            const login = session.dialogs.credentials.userLogin
            session.hub.accquireRoleTechnician()
            waitOpened(login)
            part(login.contentItem, "loginTabBar").setCurrentIndex(1)
            typeInto(login, "userNameField", "Technician")
            typeInto(login, "passwordField", "Tech-pw-2024")
            mouseClick(acceptButton(login))
            tryCompare(login, "visible", false, 3000)
            const pairing = session.dialogs.tokenAndPairing.pairing
            waitOpened(pairing)
            compare(titleOf(pairing), "Press the pairing button")
            mouseClick(rejectButton(pairing))
            tryCompare(pairing, "visible", false, 3000)
            const started = Date.now()
            session.hub.accquireRoleTechnician()
            tryCompare(login, "opened", true, root.declinedWithinMs)
            verify(Date.now() - started < root.declinedWithinMs, "the declined login ended only after " + (Date.now() - started) + " ms")
            verify(!session.hub.userIsTechnician)
            mouseClick(rejectButton(login))
            tryCompare(login, "visible", false, 3000)
        }

        // ---- connection loss ----

        // A monitor over USB logged in as the technician, with its hub.
        function connectedHub() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const session = openHub(monitor, hubTaskFor(monitor, true, "tech", "pw"))
            session.monitor = monitor
            return session
        }

        // The overlay opens when the link drops and closes by itself when it is back.
        function test_connectionLostOverlayFollowsTheLink_data() {
            return [
                { tag: "English", language: "en_US", disconnect: "Disconnect" },
                { tag: "German", language: "de_DE", disconnect: "Trennen" },
            ]
        }
        function test_connectionLostOverlayFollowsTheLink(data) {
            const rig = createTemporaryObject(sessionRig, root)
            const session = connectedHub()
            Translator.loadTranslation(data.language)
            const overlay = session.dialogs.connectionLost
            verify(!overlay.visible)
            verify(rig.setLinkUp(session.monitor, false))
            verify(rig.readInBackground(session.hub))
            waitOpened(overlay)
            compare(part(overlay.contentItem, "busyMessageText").text, "Connection lost. ")
            const button = part(overlay.contentItem, "connectionLostDisconnectButton")
            compare(button.text, data.disconnect)
            verify(button.enabled)
            verify(rig.setLinkUp(session.monitor, true))
            tryCompare(overlay, "visible", false, 10000)
            verify(session.hub.isConnected)
        }

        // Disconnect closes the session once: the button is off after the first press, and the
        // overlay goes with the session.
        function test_connectionLostDisconnectsOnce() {
            const rig = createTemporaryObject(sessionRig, root)
            const session = connectedHub()
            const overlay = session.dialogs.connectionLost
            verify(rig.setLinkUp(session.monitor, false))
            verify(rig.readInBackground(session.hub))
            waitOpened(overlay)
            const button = part(overlay.contentItem, "connectionLostDisconnectButton")
            mouseClick(button)
            verify(!button.enabled, "Disconnect can be pressed again")
            tryVerify(function() { return !session.hub.isConnected }, 20000, "the session was not closed")
            tryCompare(overlay, "visible", false, 3000)
        }

        // ---- first connection and repair ----

        // The name entered at the first connection lands in the device's object 148 and in the
        // title row once the device took it.
        function test_firstConnectNamingReachesDeviceAndTitleRow() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const accounts = createTemporaryObject(credentialRig, root)
            const session = openHub(monitor, hubTaskFor(monitor, true, "tech", "pw"))
            verify(session.hub.firstConnection)
            const naming = session.dialogs.firstConnect
            waitOpened(naming)
            const field = part(naming.contentItem, "customNameField")
            tryVerify(function() { return field.activeFocus }, 2000)
            field.selectAll()
            verify(typing.type(field, "Kessel Nord"))
            mouseClick(acceptButton(naming))
            tryCompare(naming, "visible", false, 3000)
            tryCompare(session.hub, "customName", "Kessel Nord", 10000)
            compare(accounts.storedCustomName(monitor), "Kessel Nord")
            const title = createTemporaryObject(session.stage.titleComponent, root)
            compare(part(title, "hubDeviceInfoRow").devInfoName, "Kessel Nord")
        }

        // Confirm sends the error disposal to the device; Cancel sends nothing.
        function test_repairConfirmation_data() {
            return [
                { tag: "confirm", language: "en_US", accept: true, title: "Confirm device repair", confirm: "Confirm" },
                { tag: "cancel, German", language: "de_DE", accept: false, title: "Gerätereparatur bestätigen", confirm: "Bestätigen" },
            ]
        }
        function test_repairConfirmation(data) {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const rig = createTemporaryObject(sessionRig, root)
            verify(rig.attachSafety(monitor))
            const session = openHub(monitor, hubTaskFor(monitor, true, "tech", "pw"))
            rig.setDisposalPending(true)
            Translator.loadTranslation(data.language)
            const dialog = session.dialogs.repairConfirmation
            session.dialogs.openRepairConfirmation()
            waitOpened(dialog)
            compare(titleOf(dialog), data.title)
            compare(acceptButton(dialog).text, data.confirm)
            verify(part(dialog.contentItem, "repairConfirmationText").text.length > 0)
            let told = 0
            session.hub.needsDeviceRepairConfirmationChanged.connect(function() { ++told })
            mouseClick(data.accept ? acceptButton(dialog) : rejectButton(dialog))
            tryCompare(dialog, "visible", false, 3000)
            if (data.accept) {
                tryVerify(function() { return rig.disposalCommands() > 0 }, 10000, "the device got no error disposal")
                tryVerify(function() { return told > 0 }, 10000, "no read-back")
            } else {
                compare(told, 0)
                compare(rig.disposalCommands(), 0)
            }
        }
    }
}
