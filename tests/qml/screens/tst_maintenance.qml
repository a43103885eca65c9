import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import Handler.Connection 1.0
import "qrc:/screens"
import "qrc:/stages"
import "../support"

// The Maintenance tab: each entry's visibility, enabling, lock text and locked action by the
// user's role, the device's certification, whether the connection allows an admin login and
// the firmware rights, as the hub binds them; then, in the real hub, an operator touching
// "Interface settings" logs in as Technician through the user menu and the settings open.
Item {
    id: root

    width: 500
    height: 800

    readonly property int roleTechnician: 4
    readonly property int roleUsb: 512

    Component {
        id: maintenancePage
        ScreenDeviceSettingsAll { width: root.width; height: root.height }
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

    KivoTestCase {
        id: testCase
        name: "Maintenance"
        when: windowShown

        readonly property var entryNames: ["maintenanceDeviceSettings", "maintenanceDeviceAccess", "maintenanceUserManagement",
            "maintenanceMessageLog", "maintenanceAuditLog", "maintenanceFirmwareUpdate", "maintenanceOrvanService"]
        readonly property var signalNames: ["openLogin", "deviceSettings", "accessManagement", "userManagement",
            "messageLog", "auditLog", "firmwareUpdate", "orvanService"]

        function cleanup() {
            root.journeyMonitor = null
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // The column places its rows at the next polish; a click before it hits the last row.
        function settle(page) {
            tryVerify(function() { return part(page, "maintenanceOrvanService").y > 0 }, 3000, "the entries were never placed")
            waitForItemPolished(part(page, "maintenanceColumn"))
            waitForFrame(page)
        }

        // The page's inputs as the hub binds them from the handler's facts.
        function pageFor(facts) {
            const r = facts.role
            return createTemporaryObject(maintenancePage, root, {
                canDoSetup: r === "technician" || r === "safety expert",
                canDoManagement: r === "admin",
                canDoFirmwareUpdate: r === "admin" || r === "manufacturer",
                enableManagementFunctions: facts.adminLogin,
                showAccessManagement: !facts.certified,
                showUserManagement: facts.certified,
                showAuditlog: facts.certified,
                showFirmwareUpdate: true,
                enableFirmwareUpdate: facts.firmwareRights,
                showOrvanServiceOptions: r === "service"
            })
        }

        // Per entry: null hidden, "" enabled, else the lock text shown; and what a touch raises.
        function test_entries_data() {
            const ts = "'Technician' and 'Safety Expert' only", admin = "'Admin' only", usbBle = "USB or Bluetooth only"
            const service = "'Orvan Service' only"
            return [
                { tag: "operator, uncertified, admin login possible", role: "operator", certified: false, adminLogin: true, firmwareRights: true,
                  shown: [ts, admin, null, "", null, admin, service],
                  raised: ["openLogin", "accessManagement", null, "messageLog", null, "firmwareUpdate", ""] },
                { tag: "technician, certified, no admin login", role: "technician", certified: true, adminLogin: false, firmwareRights: false,
                  shown: ["", null, usbBle, "", usbBle, usbBle, service],
                  raised: ["deviceSettings", null, "", "messageLog", "", "", ""] },
                { tag: "admin, certified, admin login possible", role: "admin", certified: true, adminLogin: true, firmwareRights: true,
                  shown: [ts, null, "", "", "", "", service],
                  raised: ["openLogin", null, "userManagement", "messageLog", "auditLog", "firmwareUpdate", ""] },
                { tag: "manufacturer, uncertified, no admin login", role: "manufacturer", certified: false, adminLogin: false, firmwareRights: true,
                  shown: [ts, usbBle, null, "", null, "", service],
                  raised: ["openLogin", "", null, "messageLog", null, "firmwareUpdate", ""] },
                { tag: "safety expert, uncertified, admin login possible", role: "safety expert", certified: false, adminLogin: true, firmwareRights: true,
                  shown: ["", admin, null, "", null, admin, service],
                  raised: ["deviceSettings", "accessManagement", null, "messageLog", null, "firmwareUpdate", ""] },
                { tag: "service, certified, no admin login", role: "service", certified: true, adminLogin: false, firmwareRights: false,
                  shown: [ts, null, usbBle, "", usbBle, usbBle, ""],
                  raised: ["openLogin", null, "", "messageLog", "", "", "orvanService"] },
            ]
        }
        function test_entries(data) {
            const page = pageFor(data)
            const spies = {}
            for (const name of signalNames)
                spies[name] = createTemporaryObject(signalSpy, root, { target: page, signalName: name })
            for (let i = 0; i < entryNames.length; ++i) {
                const entry = part(page, entryNames[i])
                const what = entryNames[i]
                if (data.shown[i] === null) {
                    verify(!entry.visible, what + " shown")
                    compare(entry.height > 0 && entry.visible, false)
                    continue
                }
                verify(entry.visible, what + " hidden")
                const enabled = data.shown[i] === ""
                compare(entry.isEnabled(), enabled, what + " enabling")
                compare(part(entry, "lockableArrowButton").enabled, enabled, what + " arrow")
                compare(part(entry, "lockableMessage").text, data.shown[i], what + " lock text")
                for (const name of signalNames)
                    spies[name].clear()
                entry.run()
                for (const name of signalNames)
                    compare(spies[name].count, name === data.raised[i] ? 1 : 0, what + " raised " + name)
            }
        }

        // The login asked for by "Interface settings" carries the operation that opens them.
        function test_lockedSettingsAskForALoginThatOpensThem() {
            const page = pageFor({ role: "operator", certified: false, adminLogin: true, firmwareRights: true })
            const logins = createTemporaryObject(signalSpy, root, { target: page, signalName: "openLogin" })
            const settings = createTemporaryObject(signalSpy, root, { target: page, signalName: "deviceSettings" })
            const entry = part(page, "maintenanceDeviceSettings")
            settle(page)
            mouseClick(entry)
            compare(logins.count, 1)
            compare(settings.count, 0)
            logins.signalArguments[0][0]()
            compare(settings.count, 1)
        }

        function test_lockTextsFollowTheConnection() {
            const page = pageFor({ role: "technician", certified: true, adminLogin: true, firmwareRights: true })
            const managed = [part(page, "maintenanceUserManagement"), part(page, "maintenanceAuditLog")]
            for (const entry of managed)
                compare(part(entry, "lockableMessage").text, "'Admin' only")
            page.enableManagementFunctions = false
            for (const entry of managed)
                compare(part(entry, "lockableMessage").text, "USB or Bluetooth only")
            page.enableManagementFunctions = true
            for (const entry of managed)
                compare(part(entry, "lockableMessage").text, "'Admin' only")
            page.showAccessManagement = true
            compare(part(part(page, "maintenanceDeviceAccess"), "lockableMessage").text, "'Admin' only")
        }

        function test_germanTexts() {
            Translator.loadTranslation("de_DE")
            const page = pageFor({ role: "operator", certified: true, adminLogin: false, firmwareRights: false })
            compare(page.title, "Wartung")
            compare(part(part(page, "maintenanceDeviceSettings"), "lockableTitle").text, "Schnittstelleneinstellungen")
            compare(part(part(page, "maintenanceUserManagement"), "lockableMessage").text, "Nur über USB oder Bluetooth")
            settle(page)
            verifyTextsReadable(page)
        }

        // ---- in the real hub ----

        // Connects to the monitor over USB without a login and returns the task for the hub.
        function hubTaskFor(monitor) {
            const handler = createTemporaryObject(connectionHandler, root)
            verify(monitor.serve(handler))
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
            handler.connectionSelected(0, false)
            tryVerify(function() { return tasks.connect !== null }, 5000, "no connection task")
            handler.startConnecting(tasks.connect)
            tryVerify(function() { return !handler.isConnecting }, 20000, "the connection never ended")
            verify(handler.isConnected, handler.loginMessage)
            handler.confirmConnected()
            tryVerify(function() { return tasks.hub !== null }, 5000, "no task for the hub")
            return tasks.hub
        }

        function test_operatorLogsInThroughTheMenuAndTheSettingsOpen() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Technician", "Tech-pw-2024", root.roleTechnician | root.roleUsb)
            const task = hubTaskFor(monitor)
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(hubStage, root)
            const dialogs = part(stage, "hubSessionDialogs")
            verify(stage.handler.init(task))
            const hub = stage.handler
            verify(!hub.userIsTechnician)
            // A device met for the first time is named first, in a modal dialog: its name is kept.
            if (hub.firstConnection) {
                tryCompare(dialogs.firstConnect, "opened", true, 5000)
                mouseClick(part(dialogs.firstConnect.footer, "dialogAcceptButton"))
                tryCompare(dialogs.firstConnect, "visible", false, 3000)
            }

            part(stage, "hubTabSwipe").setCurrentIndex(3)
            const maintenance = part(stage, "screenDeviceSettingsAll")
            const entry = part(maintenance, "maintenanceDeviceSettings")
            tryVerify(function() { return !hub.isBusy && entry.width > 0 && entry.mapToItem(stage, 0, 0).x === 0 }, 10000,
                      "the Maintenance tab never showed")
            compare(part(entry, "lockableMessage").text, "'Technician' and 'Safety Expert' only")
            settle(maintenance)
            mouseClick(entry)

            const menu = dialogs.userMenu
            tryCompare(menu, "opened", true, 10000)
            mouseClick(part(menu.contentItem, "switchUserTechnicianButton"))
            const password = dialogs.credentials.passwordLogin
            tryCompare(password, "opened", true, 10000)
            const field = part(password.contentItem, "passwordField")
            field.forceActiveFocus()
            verify(typing.type(field, "Tech-pw-2024"))
            keyClick(Qt.Key_Return)
            tryVerify(function() { return hub.userIsTechnician }, 10000, "the technician login did not reach the hub")
            // No second touch: the settings open once they are read.
            tryVerify(function() { return stage.stack.currentItem.objectName === "screenDeviceSettings" }, 20000,
                      "the device settings never opened")
            verify(stage.stack.currentItem.isInitialized)
            tryCompare(menu, "visible", false, 3000)
            compare(part(entry, "lockableMessage").text, "")
        }
    }
}
