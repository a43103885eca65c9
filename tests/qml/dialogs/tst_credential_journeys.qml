import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import Handler.Connection 1.0
import Handler.DeviceInteraction 1.0
import "qrc:/dialogs"
import "../support"

// The credential dialogs answering the real handlers' questions, as their owners wire them,
// against a simulated monitor: the connection stage's login with each kind of account, the
// token's PIN, and on the device-interaction hub the password of a role, the recovery of the
// administrator password and the first administrator's set-up.
Item {
    id: root

    width: 600
    height: 800

    Component { id: credentialMonitor; CredentialMonitor {} }
    Component { id: connectionHandler; ConnectionHandler {} }
    Component { id: hubHandler; DeviceInteractionHandler {} }
    Component { id: connectionDialogs; ConnectionCredentialDialogs {} }
    Component { id: hubDialogs; HubCredentialDialogs {} }
    KeyTyping { id: typing }

    // Roles by which the device's login shows who logged in (each with the USB bit, and with a
    // role that may read the device's facts).
    readonly property int userRoles: 4 | 512
    readonly property int tokenUserRoles: 2 | 4 | 512
    readonly property int anonymousRoles: 2 | 512
    readonly property int manufacturerRoles: 8 | 512
    readonly property int serviceRoles: 4 | 64 | 512

    KivoTestCase {
        name: "CredentialJourneys"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }
        function acceptButton(dialog) { return findChild(dialog.footer, "dialogAcceptButton") }
        function typeInto(dialog, name, text) {
            const field = part(dialog.contentItem, name)
            field.forceActiveFocus()
            verify(typing.type(field, text))
        }
        function waitOpened(dialog) {
            tryCompare(dialog, "opened", true, 10000)
        }

        // The connection stage's handler with its dialogs, connecting to the monitor: the
        // account question (secure session) and the others arrive at the dialogs.
        function startConnecting(monitor, secure) {
            const handler = createTemporaryObject(connectionHandler, root)
            verify(monitor.serve(handler))
            const dialogs = createTemporaryObject(connectionDialogs, root, { handler: handler })
            const tasks = { connect: null, hub: null }
            handler.nextTask.connect(function(task) {
                if (task.type === Task.CONNECT_TO_DEVICE)
                    tasks.connect = task
                if (task.type === Task.DEVICE_INTERACTION)
                    tasks.hub = task
            })
            handler.usbSelected()
            tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
            handler.scanStop()
            tryVerify(function() { return !handler.isScanning }, 5000)
            handler.connectionSelected(0, secure)
            tryVerify(function() { return tasks.connect !== null }, 5000, "no connection task")
            handler.startConnecting(tasks.connect)
            return { handler: handler, dialogs: dialogs, tasks: tasks }
        }
        function connected(stage) {
            tryVerify(function() { return !stage.handler.isConnecting }, 20000, "the connection never ended")
            return stage.handler.isConnected
        }

        // The hub of a session without a login yet (plain link: the device's anonymous USB
        // access), with its dialogs.
        function startHub(monitor) {
            const stage = startConnecting(monitor, false)
            verify(connected(stage), stage.handler.loginMessage)
            stage.handler.confirmConnected()
            tryVerify(function() { return stage.tasks.hub !== null }, 5000, "no task for the hub")
            const hub = createTemporaryObject(hubHandler, root)
            verify(monitor.prepareHub(hub))
            const dialogs = createTemporaryObject(hubDialogs, root, { handler: hub })
            hub.init(stage.tasks.hub)
            verify(hub.isInitialized)
            return { hub: hub, dialogs: dialogs }
        }

        // ---- the account question of the connection stage ----------------------------------

        function test_loginAnswers_data() {
            return [
                { tag: "user with password", tab: 1, name: "anna", password: "Anna-pw-1", roles: root.userRoles },
                { tag: "user with token", tab: 1, token: true, name: "toni", roles: root.tokenUserRoles },
                { tag: "anonymous", tab: 0, roles: root.anonymousRoles },
                { tag: "service certificate (OU 2)", tab: 2, unit: "2", account: 3, label: "Service",
                  roles: root.serviceRoles },
                { tag: "manufacturer certificate (OU 1)", tab: 2, unit: "1", account: 2, label: "Manufacturer",
                  roles: root.manufacturerRoles },
                // Cancel declines the question at once: the attempt ends well before the
                // worker's 60 s time-out.
                { tag: "cancel", tab: 1, cancel: true, roles: 0 },
            ]
        }
        function test_loginAnswers(data) {
            const monitor = createTemporaryObject(credentialMonitor, root)
            monitor.addUser("anna", "Anna-pw-1", root.userRoles)
            monitor.addTokenUser("toni", root.tokenUserRoles)
            monitor.addSystemAccount(1, root.anonymousRoles)
            verify(monitor.plugToken(data.unit || "2", "Jörg"))
            verify(monitor.addCertificateAccounts(root.manufacturerRoles, root.serviceRoles))

            const stage = startConnecting(monitor, true)
            const login = stage.dialogs.userLogin
            waitOpened(login)
            part(login.contentItem, "loginTabBar").setCurrentIndex(data.tab)
            if (data.tab === 1) {
                if (data.token)
                    mouseClick(part(login.contentItem, "tokenRadio"))
                typeInto(login, "userNameField", data.name)
                if (data.password)
                    typeInto(login, "passwordField", data.password)
            }
            if (data.tab === 2) {
                tryVerify(function() { return login.tokenIsPresent && acceptButton(login).enabled }, 5000,
                          "the token's certificate was not read")
                compare(part(login.contentItem, "certificateAccountLabel").text, data.label)
                compare(part(login.contentItem, "certificateAccountName").text, "Jörg")
                compare(login.systemAccount, data.account)
            }
            if (data.cancel) {
                mouseClick(findChild(login.footer, "dialogRejectButton"))
                verify(!connected(stage), "connected without an account")
                compare(monitor.sessionRoles(), 0)
                return
            }
            verify(acceptButton(login).enabled)
            acceptHandingOver(login, data.password || "", data.password ? ["passwordField"] : [])
            verify(connected(stage), stage.handler.loginMessage)
            compare(monitor.sessionRoles(), data.roles)
        }

        // A wrong PIN comes back with its text and the tries left; the PIN reaches the token as
        // typed, leading zero included.
        function test_pinReachesTheTokenAsTyped() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            monitor.addTokenUser("toni", root.tokenUserRoles)
            verify(monitor.plugToken("2", "Jörg"))
            monitor.setTokenPin("0123", 3)
            const stage = startConnecting(monitor, true)
            const login = stage.dialogs.userLogin
            waitOpened(login)
            mouseClick(part(login.contentItem, "tokenRadio"))
            typeInto(login, "userNameField", "toni")
            keyClick(Qt.Key_Return)

            const pin = stage.dialogs.pinUnlock
            waitOpened(pin)
            verify(!part(pin.contentItem, "pinWrongText").visible)
            compare(pin.retries, 3)
            for (const key of [Qt.Key_0, Qt.Key_9, Qt.Key_9, Qt.Key_9, Qt.Key_Return])
                keyClick(key)
            tryVerify(function() { return pin.opened && pin.pinWasWrongLastTime }, 10000, "the wrong PIN did not come back")
            verify(part(pin.contentItem, "pinWrongText").visible)
            compare(pin.retries, 2)
            compare(part(pin.contentItem, "pinRetriesText").text, "You can try 2 times.")
            compare(pin.pin, "")
            for (const key of [Qt.Key_0, Qt.Key_1, Qt.Key_2, Qt.Key_3])
                keyClick(key)
            acceptHandingOver(pin, "0123", [])
            verify(connected(stage), stage.handler.loginMessage)
            compare(monitor.pinsTried(), ["0999", "0123"])
            compare(monitor.sessionRoles(), root.tokenUserRoles)
        }

        // ---- the hub ------------------------------------------------------------------------

        // The Technician role's password on a device without full security; recovery is only
        // offered to "Admin".
        function test_technicianLogin() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Technician", "Tech-pw-2024", 4 | 512)
            const session = startHub(monitor)
            verify(!session.hub.userIsTechnician)
            session.hub.accquireRoleTechnician()
            const password = session.dialogs.passwordLogin
            waitOpened(password)
            compare(findChild(password.header, "dialogTitle").text, "Technician Login")
            verify(!part(password.contentItem, "passwordLostButton").visible)
            typeInto(password, "passwordField", "Tech-pw-2024")
            acceptHandingOver(password, "Tech-pw-2024", ["passwordField"], function() { keyClick(Qt.Key_Return) })
            tryVerify(function() { return session.hub.userIsTechnician }, 10000, "not the technician")
            compare(monitor.sessionRoles(), 4 | 512)
        }

        // "Forgot your password?" for Admin over USB: the recovery dialog opens and the password
        // question is declined; the PUK login sets the new Admin password on the device.
        function test_recoveryWithThePuk() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Admin", "Old-admin-pw-1", 32 | 16 | 512)
            monitor.addDatabaseAdmin("Old-admin-pw-1")
            const session = startHub(monitor)
            session.hub.accquireRoleSecurityAdmin()
            const password = session.dialogs.passwordLogin
            waitOpened(password)
            compare(findChild(password.header, "dialogTitle").text, "Admin Login")
            const lost = part(password.contentItem, "passwordLostButton")
            verify(lost.visible)
            mouseClick(lost)
            const recovery = session.dialogs.recoveryLogin
            waitOpened(recovery)
            tryCompare(password, "visible", false, 2000)
            verify(!session.hub.userIsSecurityAdmin)

            typeInto(recovery, "pukField", "recover")
            keyClick(Qt.Key_Return)
            typeInto(recovery, "passwordEntryField", "New-admin-pw-7")
            typeInto(recovery, "passwordRepeatedField", "New-admin-pw-7")
            tryVerify(function() { return acceptButton(recovery).enabled }, 5000, "Login not offered")
            acceptHandingOver(recovery, "New-admin-pw-7", ["pukField", "passwordEntryField", "passwordRepeatedField"])
            compare(recovery.recoveryPassword, "")
            tryVerify(function() { return monitor.databaseAdminHasPassword("New-admin-pw-7") }, 10000,
                      "the device's Admin account did not get the new password")
            verify(!monitor.databaseAdminHasPassword("Old-admin-pw-1"))
        }

        // A device without administrator: the set-up opens on the hub's request, and Create
        // makes the account on the device; a security-certified device lets the user name it,
        // any other gets "Admin".
        function test_adminSetup_data() {
            return [
                { tag: "security-certified", certified: true, name: "chief" },
                { tag: "not security-certified", certified: false, name: "Admin" },
            ]
        }
        function test_adminSetup(data) {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(data.certified))
            monitor.dropAdministrator()
            const session = startHub(monitor)
            const setup = session.dialogs.adminSetup
            const requests = []
            session.hub.adminSetupRequested.connect(function() { requests.push(true) })
            session.hub.accquireRoleSecurityAdmin()
            compare(requests.length, 1)
            waitOpened(setup)
            compare(session.hub.isSecurityCertified, data.certified)
            compare(part(setup.contentItem, "accountNameBlock").visible, data.certified)
            verify(!acceptButton(setup).enabled)
            if (data.certified)
                typeInto(setup, "accountNameField", data.name)
            typeInto(setup, "passwordEntryField", "Chief-pw-2024")
            typeInto(setup, "passwordRepeatedField", "Chief-pw-2024")
            acceptHandingOver(setup, "Chief-pw-2024", ["passwordEntryField", "passwordRepeatedField"],
                              function() { keyClick(Qt.Key_Return) })
            tryVerify(function() { return monitor.hasAdministrator() }, 10000, "no administrator on the device")
            compare(monitor.lastAdminSetupName(), data.name)
            tryVerify(function() { return session.hub.userIsSecurityAdmin }, 10000)
        }
    }
}
