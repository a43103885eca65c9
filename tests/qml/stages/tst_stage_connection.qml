import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Connection 1.0
import "qrc:/screens"
import "../support"

// The connection stage through the real connection handler and a simulated monitor: the
// user's way from the interface page through the device list and the login to the hub, the
// outcomes the connect dialog shows, and the device list's header by interface.
Item {
    id: root

    width: 500
    height: 650

    // Roles of the technician the journeys log in (Technician, USB).
    // A declined question ends the wait at once, where an unanswered one holds it for the
    // worker's 60 s: this bound tells the two apart with room for a busy test machine.
    readonly property int declinedWithinMs: 10000
    readonly property int technicianRoles: 4 | 512

    Component { id: credentialMonitor; CredentialMonitor {} }
    Component { id: journeyComponent; StageJourney {} }
    // The device list reads the interface from its model, whatever rows it has.
    Component { id: listModel; ListModel { property int connectionType: -1 } }
    Component { id: connectionHandler; ConnectionHandler {} }
    Component {
        id: twoDevices
        ListModel {
            property int connectionType: 1
            ListElement {
                connectionType: 1; deviceType: 1; signalQuality: 0; modbusRTUComport: ""; slaveAddress: ""
                ipAdress: ""; rtuOverTCP: false; displayName: "Boiler 1"; deviceName: "KIVO"; deviceSN: "1"
                flameOn: false; hasCriticalError: false; hasError: false; hasWarning: false; hasInformation: false
            }
            ListElement {
                connectionType: 1; deviceType: 1; signalQuality: 0; modbusRTUComport: ""; slaveAddress: ""
                ipAdress: ""; rtuOverTCP: false; displayName: "Boiler 2"; deviceName: "KIVO"; deviceSN: "2"
                flameOn: false; hasCriticalError: false; hasError: false; hasWarning: false; hasInformation: false
            }
        }
    }
    Component {
        id: deviceList
        ScreenConnectionOverview { width: 500; height: 600 }
    }
    // Stands in for the platform's interface checks: Modbus RTU is there while a port is.
    Component {
        id: portListInterfaces
        QtObject {
            property var ports: []
            property int checks: 0
            property bool isBLEAvailable: false
            property bool isUSBAvailable: true
            property bool isModbusRTUAvailable: false
            property bool isModbusTCPAvailable: false
            function check() {
                ++checks
                isModbusRTUAvailable = ports.length > 0
            }
        }
    }

    KeyTyping { id: typist }

    KivoTestCase {
        name: "StageConnection"
        when: windowShown

        function cleanup() {
            TestSupport.setMainArguments({ developerExtensions: false })
            TestSupport.removeSetting("SavedSelections")
            TestSupport.setDefaultLocale("")
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }
        function acceptButton(dialog) { return findChild(dialog.footer, "dialogAcceptButton") }
        function rejectButton(dialog) { return findChild(dialog.footer, "dialogRejectButton") }
        function dialogTitle(dialog) { return findChild(dialog.header, "dialogTitle").text }

        // A monitor with the technician's password account, and the interface for it. The
        // device list's "Secure" toggle opens the session secured, so that the login runs
        // while the connect dialog is open.
        function startJourney(certified) {
            TestSupport.setMainArguments({ developerExtensions: true })
            TestSupport.storeSetting("SavedSelections/showDeveloperOptions", true)
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(certified))
            monitor.addUser("Technician", "Tech-pw-2024", root.technicianRoles)
            const journey = createTemporaryObject(journeyComponent, root, { monitor: monitor })
            verify(journey.start(), "the monitor did not serve the connection handler")
            return { monitor: monitor, journey: journey }
        }

        // Interface page -> device list -> the monitor's row picked: the connect dialog opens.
        // listShown(list) looks at the list before the pick.
        function pickTheMonitor(run, listShown) {
            const usbRow = run.journey.find("interfaceRowUsb")
            verify(usbRow)
            tryVerify(function() { return usbRow.clickEnabled }, 3000, "USB never became available")
            mouseClick(usbRow)
            const stack = run.journey.connection.stack
            tryCompare(stack, "depth", 2, 5000)
            const list = stack.currentItem
            compare(list.objectName, "screenConnectionOverview")
            tryVerify(function() { return findChild(list, "connectButton0") !== null }, 10000, "the monitor was not listed")
            // Clicked once the page has slid in.
            const view = findChild(stack, "navigationStackView")
            tryCompare(view, "busy", false, 5000)
            if (listShown)
                listShown(list)
            const secure = findChild(list, "secureButton")
            verify(secure && secure.visible, "no Secure toggle")
            mouseClick(secure)
            verify(list.forceSecure)
            mouseClick(findChild(list, "connectButton0"))
            const dialog = run.journey.connection.connectDialog
            tryCompare(dialog, "opened", true, 5000)
            return dialog
        }

        // The account question answered with the technician's name and this password.
        function logIn(run, password) {
            const login = run.journey.connection.credentialDialogs.userLogin
            tryCompare(login, "opened", true, 10000)
            part(login.contentItem, "loginTabBar").setCurrentIndex(1)
            const name = part(login.contentItem, "userNameField")
            name.forceActiveFocus()
            verify(typist.type(name, "Technician"))
            const field = part(login.contentItem, "passwordField")
            field.forceActiveFocus()
            verify(typist.type(field, password))
            mouseClick(acceptButton(login))
            // Gone before the connect dialog below takes clicks again.
            tryCompare(login, "visible", false, 3000)
        }

        // The hub took the session; a device met for the first time is named first, in the
        // hub's modal dialog, with this name (its own name kept when none is given).
        function hubWithSession(run, customName) {
            tryVerify(function() { return run.journey.hub() !== null }, 10000, "no hub")
            const hub = run.journey.hub()
            tryVerify(function() { return hub.handler.isInitialized }, 5000, "the hub did not take the session")
            if (hub.handler.firstConnection) {
                const naming = part(hub, "hubSessionDialogs").firstConnect
                tryCompare(naming, "opened", true, 5000)
                if (customName !== undefined) {
                    const field = part(naming.contentItem, "customNameField")
                    field.text = ""
                    field.forceActiveFocus()
                    verify(typist.type(field, customName))
                }
                mouseClick(acceptButton(naming))
                tryCompare(naming, "visible", false, 3000)
            }
            return hub
        }

        function attemptEnded(run) {
            const handler = run.journey.connection.handler
            tryVerify(function() { return !handler.isConnecting }, 20000, "the attempt never ended")
        }

        // Every text shown is a translated one, not a translation id.
        function untranslatedTexts(item) {
            const found = []
            const walk = function(node) {
                if (!node || node.visible === false)
                    return
                if (typeof node.text === "string" && /^[a-z]+(_[a-z0-9]+)+$/.test(node.text))
                    found.push(node.text)
                for (let i = 0; i < node.children.length; ++i)
                    walk(node.children[i])
            }
            walk(item)
            return found
        }

        // Each screen of the journey against its reviewed picture; a picture that differs is
        // taken once more after a moment, in case a page was still settling.
        function compareJourneyScreen(run, name, settles, excluded) {
            let shot = settles ? TestSupport.checkStillScreenshot(run.journey, name, excluded || [])
                               : TestSupport.checkScreenshot(run.journey, name, excluded || [])
            if (!shot.ok && shot.different >= 0 && settles) {
                wait(1000)
                shot = TestSupport.checkScreenshot(run.journey, name, excluded || [])
            }
            verify(shot.ok, shot.message)
        }

        // The device's state word decides the hub's first tab: without a message the hub opens
        // on Setup, with a warning on Status.
        function test_journeyToTheHub_data() {
            return [
                { tag: "English", language: "en_US", connected: "Connected", shots: "en", deviceStatus: 0, startTab: 0 },
                { tag: "German", language: "de_DE", connected: "Verbunden", shots: "de", deviceStatus: 0, startTab: 0 },
                { tag: "a warning", language: "en_US", connected: "Connected", deviceStatus: 2, startTab: 1 },
            ]
        }

        function test_journeyToTheHub(data) {
            TestSupport.setDefaultLocale(data.language)
            Translator.loadTranslation(data.language)
            const run = startJourney(true)
            verify(run.monitor.setDeviceStatus(data.deviceStatus))
            const pageTexts = untranslatedTexts(run.journey)
            compare(pageTexts, [], "untranslated on the interface page")
            if (data.shots) {
                tryVerify(function() { return run.journey.find("interfaceRowUsb").clickEnabled }, 3000)
                compareJourneyScreen(run, "connection_journey_interfaces_" + data.shots, true)
            }
            const dialog = pickTheMonitor(run, function(list) {
                compare(untranslatedTexts(list), [], "untranslated in the device list")
                // The scan goes on while the list shows, and its button pulses: left out.
                if (data.shots)
                    compareJourneyScreen(run, "connection_journey_devices_" + data.shots, true,
                                         [findChild(list, "scanStopButton")])
            })
            logIn(run, "Tech-pw-2024")
            attemptEnded(run)
            verify(run.journey.connection.handler.isConnected, run.journey.connection.handler.loginMessage)
            compare(dialogTitle(dialog), data.connected)
            // Taken at once: the dialog gives way to the hub 500 ms after "connected". The
            // indicator's change to its success mark is still fading then; its state is checked.
            const indicator = part(dialog.contentItem, "connectBusyIndicator")
            verify(indicator.showSuccess && indicator.isSuccessFull, "no success mark")
            if (data.shots)
                compareJourneyScreen(run, "connection_journey_connected_" + data.shots, false, [indicator])
            compare(untranslatedTexts(dialog.contentItem), [], "untranslated in the connect dialog")
            tryCompare(dialog, "visible", false, 3000)
            const hub = hubWithSession(run, "Kessel Nord")
            // The hub opens by itself on the tab the device's state asks for.
            compare(hub.handler.startAtStateTab, data.startTab)
            compare(hub.currentTab, data.startTab)
            verify(part(hub, data.startTab === 0 ? "tabButtonSetup" : "tabButtonStatus").checked)
            const row = run.journey.headerRow()
            compare(row.objectName, "deviceInteractionTitleRow")
            const info = part(row, "hubDeviceInfoRow")
            tryCompare(info, "devInfoName", "Kessel Nord", 5000)
            compare(hub.handler.customName, "Kessel Nord")
            verify(hub.handler.safetyTag !== "", "the device has no safety tag")
            compare(part(info, "deviceInfoSafetyTag").text, "#" + hub.handler.safetyTag)
            compare(untranslatedTexts(run.journey), [], "untranslated on the hub")
            compare(run.monitor.handshakes(), 1)
            compare(run.monitor.successfulLogins(), 1)
            compare(run.monitor.sessionRoles(), root.technicianRoles)
            compare(run.journey.hubsOpened, 1)
            if (data.shots) {
                tryCompare(findChild(run.journey.connection.stack, "navigationStackView"), "busy", false, 5000)
                compareJourneyScreen(run, "connection_journey_hub_" + data.shots, true)
            }
        }

        // A wrong password leaves the dialog open, "not connected" with the login's message,
        // and its button closes it; the third wrong one locks the interface.
        function test_wrongPasswordsUntilLocked() {
            const run = startJourney(true)
            const dialog = pickTheMonitor(run)
            const handler = run.journey.connection.handler
            for (let attempt = 1; attempt <= 3; ++attempt) {
                if (attempt > 1) {
                    mouseClick(rejectButton(dialog))
                    tryCompare(dialog, "visible", false, 3000)
                    mouseClick(findChild(run.journey.connection.stack.currentItem, "connectButton0"))
                    tryCompare(dialog, "opened", true, 5000)
                }
                logIn(run, "wrong-" + attempt)
                attemptEnded(run)
                verify(!handler.isConnected)
                compare(dialogTitle(dialog), "Not connected")
                verify(part(dialog.contentItem, "loginMessageText").text !== "")
                compare(part(dialog.contentItem, "loginMessageText").text, handler.loginMessage)
                compare(rejectButton(dialog).text, "Close")
                verify(rejectButton(dialog).enabled)
                if (handler.isLocked)
                    break
            }
            verify(handler.isLocked, "three wrong passwords did not lock the interface")
            compare(String(part(dialog.contentItem, "connectBusyIndicator").failureImage), "qrc:/img/lock.svg")
            compare(run.monitor.successfulLogins(), 0)
            mouseClick(rejectButton(dialog))
            tryCompare(dialog, "visible", false, 3000)
            compare(run.journey.hubsOpened, 0)
        }

        // Cancel while the login waits: "canceling" with the button disabled, then closed once
        // the attempt has ended; the declined question ends it at once, not after 60 s.
        function test_cancelWhileConnecting() {
            const run = startJourney(true)
            const dialog = pickTheMonitor(run)
            const login = run.journey.connection.credentialDialogs.userLogin
            tryCompare(login, "opened", true, 10000)
            compare(dialogTitle(dialog), "Connecting...")
            rejectButton(dialog).clicked()
            compare(dialogTitle(dialog), "Canceling...")
            verify(!rejectButton(dialog).enabled)
            // Measured to the attempt's end; the dialog's closing animation comes after it.
            const started = Date.now()
            attemptEnded(run)
            verify(Date.now() - started < root.declinedWithinMs, "the attempt ended only after " + (Date.now() - started) + " ms")
            tryCompare(dialog, "visible", false, 5000)
            verify(!run.journey.connection.handler.isConnected)
            compare(run.journey.hubsOpened, 0)
        }

        // Cancel in the naming dialog of a device met for the first time abandons the
        // connection: the device sees the session's close and keeps no login, the device list
        // shows again with the word that the connection was cancelled, and a later connection
        // to the device logs in as ever.
        function test_cancelAtTheFirstConnectionReturnsToTheDeviceList_data() {
            return [
                { tag: "English", language: "en_US", title: "Connection cancelled",
                  text: "The connection was cancelled and the device's session has been closed." },
                { tag: "German", language: "de_DE", title: "Verbindung abgebrochen",
                  text: "Die Verbindung wurde abgebrochen und die Sitzung am Gerät beendet." },
            ]
        }
        function test_cancelAtTheFirstConnectionReturnsToTheDeviceList(data) {
            Translator.loadTranslation(data.language)
            const run = startJourney(true)
            const connectDialog = pickTheMonitor(run)
            logIn(run, "Tech-pw-2024")
            attemptEnded(run)
            tryCompare(connectDialog, "visible", false, 3000)
            tryVerify(function() { return run.journey.hub() !== null }, 10000, "no hub")
            const hub = run.journey.hub()
            tryVerify(function() { return hub.handler.isInitialized }, 5000, "the hub did not take the session")
            verify(hub.handler.firstConnection)
            compare(run.monitor.sessionRoles(), root.technicianRoles)
            const naming = part(hub, "hubSessionDialogs").firstConnect
            tryCompare(naming, "opened", true, 5000)
            mouseClick(rejectButton(naming))

            const stack = run.journey.connection.stack
            tryVerify(function() { return stack.currentItem && stack.currentItem.objectName === "screenConnectionOverview" },
                      20000, "the device list did not show again")
            compare(stack.depth, 2)
            verify(!stack.canGoForward, "forward would reach the hub that was left")
            const notice = run.journey.find("connectionCancelledDialog")
            verify(notice)
            tryCompare(notice, "opened", true, 5000)
            compare(dialogTitle(notice), data.title)
            compare(part(notice.contentItem, "connectionCancelledText").text, data.text)
            compare(run.monitor.closeMessages(), 1)
            compare(run.monitor.sessionRoles(), 0)
            mouseClick(acceptButton(notice))
            tryCompare(notice, "visible", false, 3000)

            // Connect again: the login goes through and the hub takes the session.
            const list = stack.currentItem
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            mouseClick(findChild(list, "connectButton0"))
            tryCompare(connectDialog, "opened", true, 5000)
            logIn(run, "Tech-pw-2024")
            attemptEnded(run)
            verify(run.journey.connection.handler.isConnected, run.journey.connection.handler.loginMessage)
            const again = hubWithSession(run)
            verify(!again.handler.connectionCancelled)
            compare(run.monitor.sessionRoles(), root.technicianRoles)
            compare(run.monitor.successfulLogins(), 2)
            compare(run.journey.hubsOpened, 2)
        }

        // Each question declined in its dialog ends the attempt at once (the worker would
        // otherwise wait 60 s for an answer): the account, the password alone (a device that is
        // not security-certified, the user's name known from the attempt before), the token's
        // PIN, the missing token and the token's slot.
        function test_declinedQuestionsEndTheAttemptAtOnce_data() {
            return [
                { tag: "account", dialog: "userLogin" },
                { tag: "password", nameKnown: true, dialog: "passwordLogin" },
                { tag: "token PIN", token: "present", dialog: "pinUnlock" },
                { tag: "insert token", token: "absent", dialog: "insertTokenDialog" },
                { tag: "token slot", token: "present", slots: ["KIVO:tech", "KIVO:spare"], dialog: "tokenSlotDialog" },
                { tag: "pairing", pairing: true, dialog: "pairingDialog" },
            ]
        }

        function test_declinedQuestionsEndTheAttemptAtOnce(data) {
            const run = startJourney(true)
            if (data.token) {
                run.monitor.addTokenUser("toni", 4 | 512)
                verify(run.monitor.plugToken("2", "Jörg"))
                run.monitor.setTokenPin("0123", 3)
                if (data.slots)
                    run.monitor.setTokenSlots(data.slots)
                if (data.token === "absent")
                    run.monitor.setTokenPresent(false)
            }
            if (data.pairing)
                run.monitor.requirePairing()
            const dialog = pickTheMonitor(run)
            if (data.pairing)
                logIn(run, "Tech-pw-2024")
            if (data.nameKnown) {
                logIn(run, "wrong-pw")
                attemptEnded(run)
                mouseClick(rejectButton(dialog))
                tryCompare(dialog, "visible", false, 3000)
                // The interface chosen anew lists the device as it now reports itself.
                verify(run.monitor.setSecurityCertified(false))
                // Without a login the device shows nothing, so the plain session logs in.
                run.monitor.setAnonymousUsbRoles(0)
                const stack = run.journey.connection.stack
                keyClick(Qt.Key_Back)
                tryCompare(stack, "depth", 1, 3000)
                tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
                mouseClick(run.journey.find("interfaceRowUsb"))
                tryCompare(stack, "depth", 2, 5000)
                tryVerify(function() { return findChild(stack.currentItem, "connectButton0") !== null }, 10000, "the monitor was not listed")
                tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
                mouseClick(findChild(stack.currentItem, "connectButton0"))
                tryCompare(dialog, "opened", true, 5000)
            }
            if (data.token) {
                const login = run.journey.connection.credentialDialogs.userLogin
                tryCompare(login, "opened", true, 10000)
                part(login.contentItem, "loginTabBar").setCurrentIndex(1)
                mouseClick(part(login.contentItem, "tokenRadio"))
                const name = part(login.contentItem, "userNameField")
                name.forceActiveFocus()
                verify(typist.type(name, "toni"))
                mouseClick(acceptButton(login))
            }
            const question = run.journey.connection.credentialDialogs[data.dialog] || run.journey.find(data.dialog)
            verify(question, "no " + data.dialog)
            tryCompare(question, "opened", true, 10000)
            if (data.nameKnown)
                compare(question.userName, "Technician")
            if (data.slots)
                compare(question.slots.count, data.slots.length)
            if (data.token === "absent") {
                // The dialog looks for the token every two seconds: plugged in, OK is offered.
                verify(!acceptButton(question).enabled)
                run.monitor.setTokenPresent(true)
                tryVerify(function() { return acceptButton(question).enabled }, 3000, "the token was not seen")
                verify(findChild(question.contentItem, "insertTokenPresence").isPresent)
            }
            verify(run.journey.connection.handler.isConnecting, "the attempt did not wait for the answer")
            const started = Date.now()
            mouseClick(rejectButton(question))
            attemptEnded(run)
            verify(Date.now() - started < root.declinedWithinMs, "the attempt ended only after " + (Date.now() - started) + " ms")
            verify(!run.journey.connection.handler.isConnected)
            compare(dialogTitle(dialog), "Not connected")
            compare(run.monitor.successfulLogins(), 0)
            // Nothing asked before the decline comes back afterwards.
            tryCompare(question, "visible", false, 3000)
            wait(200)
            verify(!question.visible, "the declined question came back")
        }

        // A PIN with a leading zero reaches the token as typed.
        function test_pinGoesOnAsTyped() {
            const run = startJourney(true)
            run.monitor.addTokenUser("toni", 4 | 512)
            verify(run.monitor.plugToken("2", "Jörg"))
            run.monitor.setTokenPin("0123", 3)
            pickTheMonitor(run)
            const login = run.journey.connection.credentialDialogs.userLogin
            tryCompare(login, "opened", true, 10000)
            part(login.contentItem, "loginTabBar").setCurrentIndex(1)
            mouseClick(part(login.contentItem, "tokenRadio"))
            const name = part(login.contentItem, "userNameField")
            name.forceActiveFocus()
            verify(typist.type(name, "toni"))
            mouseClick(acceptButton(login))
            const pin = run.journey.connection.credentialDialogs.pinUnlock
            tryCompare(pin, "opened", true, 10000)
            for (const key of [Qt.Key_0, Qt.Key_1, Qt.Key_2, Qt.Key_3])
                keyClick(key)
            mouseClick(acceptButton(pin))
            attemptEnded(run)
            verify(run.journey.connection.handler.isConnected, run.journey.connection.handler.loginMessage)
            compare(run.monitor.pinsTried(), ["0123"])
        }

        // A second connection after a hub was left: the connect dialog does not accept while
        // the new attempt still asks for the account, and the next hub gets a session.
        function test_secondConnectionWaitsForItsOwnOutcome() {
            const run = startJourney(true)
            const dialog = pickTheMonitor(run)
            logIn(run, "Tech-pw-2024")
            hubWithSession(run)
            tryCompare(findChild(run.journey.connection.stack, "navigationStackView"), "busy", false, 5000)
            mouseClick(findChild(run.journey.headerRow(), "navigateBackButton"))
            tryCompare(run.journey.connection.stack, "depth", 2, 5000)
            tryCompare(findChild(run.journey.connection.stack, "navigationStackView"), "busy", false, 5000)

            mouseClick(findChild(run.journey.connection.stack.currentItem, "connectButton0"))
            tryCompare(dialog, "opened", true, 5000)
            const login = run.journey.connection.credentialDialogs.userLogin
            tryCompare(login, "opened", true, 10000)
            wait(800)
            verify(dialog.visible, "the connect dialog accepted while the attempt waited for the account")
            compare(run.journey.hubsOpened, 1)
            logIn(run, "Tech-pw-2024")
            tryVerify(function() { return run.journey.hub() !== null }, 10000, "no second hub")
            tryVerify(function() { return run.journey.hub().handler.isInitialized }, 5000, "the second hub got no session")
            compare(run.journey.hubsOpened, 2)
            compare(run.monitor.successfulLogins(), 2)
        }

        // The Modbus RTU row follows the ports the check finds, within a second.
        function test_modbusRowFollowsThePorts() {
            const run = startJourney(true)
            const page = run.journey.connection.interfaceSelection
            const interfaces = createTemporaryObject(portListInterfaces, root)
            page.interfaces = interfaces
            const row = run.journey.find("interfaceRowModbusRtu")
            verify(!row.clickEnabled)
            interfaces.ports = ["ttyUSB0"]
            tryVerify(function() { return row.clickEnabled }, 1500, "the plugged port was not seen within a second")
            verify(findChild(row, "interfaceRowModbusRtuSelect").enabled)
            interfaces.ports = []
            tryVerify(function() { return !row.clickEnabled }, 1500, "the unplugged port was not seen within a second")
            verify(!findChild(row, "interfaceRowModbusRtuSelect").enabled)
        }

        // The device list's subtitle and header buttons by interface.
        function test_deviceListByInterface_data() {
            return [
                { tag: "none yet", type: -1, subTitle: "Invalid interface", settings: false, add: false },
                { tag: "Bluetooth", type: 0, subTitle: "Bluetooth", settings: false, add: false },
                { tag: "USB", type: 1, subTitle: "USB", settings: false, add: false },
                { tag: "Modbus RTU", type: 2, subTitle: "Modbus RTU", settings: true, add: true },
                { tag: "Modbus TCP", type: 3, subTitle: "Modbus TCP", settings: false, add: true },
            ]
        }

        function test_deviceListByInterface(data) {
            const model = createTemporaryObject(listModel, root)
            model.connectionType = data.type
            const page = createTemporaryObject(deviceList, root, { connectionListModel: model })
            compare(page.subTitle, data.subTitle)
            compare(part(page, "serialSettingsButton").visible, data.settings)
            compare(part(page, "addConnectionButton").visible, data.add)
        }

        // Two found devices in the grid: choosing the second deselects the first before its
        // own connection is asked for.
        function test_choosingASecondDeviceDeselectsTheFirst() {
            const model = createTemporaryObject(twoDevices, root)
            const page = createTemporaryObject(deviceList, root, { connectionListModel: model })
            const chosen = []
            page.connectionSelected.connect(function(index) {
                chosen.push({ index: index, firstSelected: findChild(page, "connectionItem0").selected })
            })
            tryVerify(function() { return findChild(page, "connectButton1") !== null }, 3000)
            mouseClick(findChild(page, "connectButton0"))
            mouseClick(findChild(page, "connectionItem1"))
            compare(chosen.length, 2)
            compare(chosen[0].index, 0)
            compare(chosen[1].index, 1)
            verify(!chosen[1].firstSelected, "the first row was still marked when the second was asked for")
            verify(findChild(page, "connectionItem1").selected)
            compare(page.selectedConnection, findChild(page, "connectionItem1"))
        }

        // The slave address goes on as a number and the popup closes; out of range, Enter
        // sends nothing.
        function test_slaveAddress() {
            const model = createTemporaryObject(listModel, root)
            model.connectionType = 2
            const page = createTemporaryObject(deviceList, root, { connectionListModel: model })
            const sent = []
            page.addConnection.connect(function(slaveId) { sent.push(slaveId) })
            const add = part(page, "addConnectionButton")
            const popup = part(page, "slaveAddressPopup")
            waitForFrame(page)
            mouseClick(add)
            tryCompare(popup, "opened", true, 3000)
            const field = findChild(popup.contentItem, "slaveAddressField")
            field.forceActiveFocus()
            verify(typist.type(field, "300"))
            keyClick(Qt.Key_Return)
            compare(sent, [])
            field.text = ""
            verify(typist.type(field, "28"))
            keyClick(Qt.Key_Return)
            compare(sent, [28])
            verify(!add.checked)
            tryCompare(popup, "visible", false, 3000)
        }

        // The serial-port word confirmed by the real handler comes back into the configurator.
        function test_serialPortSettingsComeBackConfirmed() {
            const handler = createTemporaryObject(connectionHandler, root)
            const model = createTemporaryObject(listModel, root)
            model.connectionType = 2
            const page = createTemporaryObject(deviceList, root, { connectionListModel: model })
            page.serialPortConfiguration = Qt.binding(function() { return handler.serialPortConfig })
            page.configureSerialPort.connect(function(word) { handler.configureSerialPort(word) })
            mouseClick(part(page, "serialSettingsButton"))
            const popup = part(page, "serialPortPopup")
            tryCompare(popup, "opened", true, 3000)
            const configurator = findChild(popup.contentItem, "serialPortConfigurator")
            compare(configurator.baudRate, 19200)
            // 57600 baud, two stop bits.
            configurator.setFromOrvanConfig(3 | (1 << 8))
            mouseClick(findChild(popup.contentItem, "updateConfigurationButton"))
            compare(handler.serialPortConfig, 3 | (1 << 8))
            configurator.setFromOrvanConfig(1)
            handler.configureSerialPort(2)
            compare(configurator.baudRate, 38400)
            compare(configurator.stopBits, 1)
        }

        // Each token-slot question gets a fresh list with nothing chosen; the pairing dialog
        // closes when the button was pressed, and a later press changes nothing.
        function test_tokenSlotAndPairingDialogs() {
            const run = startJourney(true)
            const handler = run.journey.connection.handler
            const slots = run.journey.find("tokenSlotDialog")
            handler.tokenSlotRequested(["PIV 9a", "PIV 9c"])
            tryCompare(slots, "opened", true, 3000)
            compare(dialogTitle(slots), "Select token slot")
            verify(!acceptButton(slots).enabled)
            tryVerify(function() { return findChild(slots.contentItem, "tokenSlotRow1") !== null }, 3000)
            mouseClick(findChild(slots.contentItem, "tokenSlotRow1"))
            compare(slots.selectedSlot, 1)
            verify(acceptButton(slots).enabled)
            mouseClick(acceptButton(slots))
            tryCompare(slots, "visible", false, 3000)
            compare(slots.selectedSlot, -1)
            handler.tokenSlotRequested(["PIV 9d"])
            tryCompare(slots, "opened", true, 3000)
            compare(slots.selectedSlot, -1)
            compare(slots.slots.count, 1)
            compare(slots.slots.get(0).name, "PIV 9d")
            mouseClick(rejectButton(slots))
            tryCompare(slots, "visible", false, 3000)

            const pairing = run.journey.find("pairingDialog")
            handler.pairingButtonRequested()
            tryCompare(pairing, "opened", true, 3000)
            compare(dialogTitle(pairing), "Press the pairing button")
            verify(!acceptButton(pairing).visible)
            verify(rejectButton(pairing).enabled)
            handler.pairingButtonPressed()
            tryCompare(pairing, "visible", false, 3000)
            handler.pairingButtonPressed()
            verify(!pairing.visible)
        }

        // The system back key leaves the device list for the interface page.
        function test_backKeyFromTheDeviceList() {
            const run = startJourney(true)
            const usbRow = run.journey.find("interfaceRowUsb")
            tryVerify(function() { return usbRow.clickEnabled }, 3000)
            mouseClick(usbRow)
            const stack = run.journey.connection.stack
            tryCompare(stack, "depth", 2, 5000)
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            keyClick(Qt.Key_Back)
            tryCompare(stack, "depth", 1, 3000)
            verify(stack.canGoForward, "the device list was not kept for forward")
        }
    }
}
