import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The device-interaction hub: its tabs by the user's roles, state polling only on the Status
// tab, the pages its handler's tasks open, the busy overlay, and how the hub is left, for a
// user's disconnect and for a firmware update.
Item {
    id: root

    width: 500
    height: 650

    property SimulatedMonitor journeyMonitor: null
    property var updateTasks: []

    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }

    Component {
        id: stageBackdrop
        Rectangle { anchors.fill: parent; color: AppStyle.colorBackground }
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    Component {
        id: plainHub
        StageDeviceInteraction {}
    }

    // Takes the update the hub hands on; initialises to nothing, so the main stage drops it.
    Component {
        id: updateDouble
        StageFirmwareUpdate {
            handler: QtObject {
                property bool isInitialized: false
                function init(task) { root.updateTasks = root.updateTasks.concat([task]) }
                function startUpdate() {}
            }
        }
    }

    // Stands for the session's dialogs: records what the hub asks of them.
    Component {
        id: sessionDialogsDouble
        QtObject {
            property var calls: []
            property var operation: null
            function openUserMenu() { calls = calls.concat(["user menu"]) }
            function openUserMenuForSetup(op) { calls = calls.concat(["user menu for setup"]); operation = op }
            function openUserMenuForFirmwareUpdate(op) { calls = calls.concat(["user menu for firmware update"]); operation = op }
            function openRepairConfirmation() { calls = calls.concat(["repair confirmation"]) }
        }
    }

    Component {
        id: goBackwardSpy
        SignalSpy { signalName: "goBackward" }
    }

    // A page whose inputs must all be given at its creation, a var and an object among them.
    Component {
        id: requiredInputsPage
        Item {
            objectName: "requiredInputsPage"
            property string title: "Inputs"
            property string subTitle: ""
            required property var values
            required property QtObject source
            required property int count
            property string label: ""
        }
    }

    // What the page's inputs are bound to; ping stands for a handler's signal.
    Component {
        id: bindingSource
        QtObject {
            property var values: ["a"]
            property QtObject source: null
            property int count: 1
            signal ping()
        }
    }

    KivoTestCase {
        id: testCase
        name: "Hub"
        when: windowShown

        function init() {
            root.updateTasks = []
            TestSupport.storeSetting("Agreements/agreedToEULAVersion", 1)
        }

        function cleanup() {
            root.journeyMonitor = null
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function headerRow(stage) { return part(stage, "titleLoader").item }

        // A main stage whose hubs serve a fresh simulated monitor.
        function stageWithMonitor(parentItem) {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, parentItem || root)
            stage.hubStageFactory = hubForTheMonitor
            return { stage: stage, monitor: monitor }
        }

        // A hub without a session, opened by the main stage as after a refused hand-over.
        function hubWithoutSession() {
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = plainHub
            stage.openDeviceInteraction(TestSupport.emptyDeviceInteractionTask())
            const hub = part(stage, "stageConnection").stack.currentItem
            compare(hub.objectName, "stageDeviceInteraction")
            verify(!hub.handler.isInitialized)
            // The stack takes no clicks while the hub slides in.
            tryCompare(findChild(part(stage, "stageConnection").stack, "navigationStackView"), "busy", false, 5000)
            return { stage: stage, hub: hub }
        }

        function waitForTabs(tabBar) {
            tryVerify(function() { return tabBar.itemAt(3).x >= tabBar.itemAt(2).x + tabBar.itemAt(2).width }, 3000,
                      "the tabs were never laid out")
        }

        // A state poll's start makes the hub busy for a moment, and a busy hub takes no clicks.
        function showTab(hub, buttonName, index) {
            const button = part(hub, buttonName)
            tryVerify(function() {
                if (hub.currentTab !== index && !hub.handler.isBusy)
                    mouseClick(button)
                return hub.currentTab === index
            }, 5000, "tab " + index + " never showed")
        }

        function test_tabsFollowTheRolesAndStatesArePolledOnlyOnTheStatusTab() {
            const rig = stageWithMonitor()
            const hub = HubJourney.connectAndLogIn(testCase, rig.stage, rig.monitor)
            const h = hub.handler
            const tabBar = part(hub, "hubTabBar")
            waitForTabs(tabBar)
            compare(hub.currentTab, h.startAtStateTab !== 0 ? 1 : 0)
            showTab(hub, "tabButtonSetup", 0)

            // Setup and Maintenance always; Status and Visualize only for an operator or technician.
            const statusTab = part(hub, "tabButtonStatus")
            const visualizeTab = part(hub, "tabButtonVisualize")
            verify(part(hub, "tabButtonSetup").enabled)
            verify(part(hub, "tabButtonMaintenance").enabled)
            compare(statusTab.enabled, h.userIsOperator || h.userIsTechnician)
            compare(visualizeTab.enabled, h.userIsOperator || h.userIsTechnician)
            h.accquireRoleTechnician()
            tryVerify(function() { return h.userIsTechnician }, 5000, "the technician role never reached the hub")
            verify(statusTab.enabled)
            verify(visualizeTab.enabled)
            verify(hub.statusPage.enabled)

            // Counting starts at the next state poll; the Setup tab makes none.
            verify(rig.monitor.switchActiveRangeAtNextStatePoll(h.activeRange))
            wait(1200)
            compare(rig.monitor.statePollsSinceSwitch(), 0, "states were read while the Setup tab showed")

            showTab(hub, "tabButtonStatus", 1)
            const started = Date.now()
            tryVerify(function() { return rig.monitor.statePollsSinceSwitch() >= 3 }, 10000, "the Status tab polls no states")
            // One poll at once, then one every 500 ms: a second chain would read twice as often.
            verify(Date.now() - started >= 800, "three state polls within " + (Date.now() - started) + " ms")

            showTab(hub, "tabButtonMaintenance", 3)
            const pollsWhenLeft = rig.monitor.statePollsSinceSwitch()
            wait(1200)
            verify(rig.monitor.statePollsSinceSwitch() <= pollsWhenLeft + 1,
                   "states still read after leaving the Status tab: " + rig.monitor.statePollsSinceSwitch())
        }

        // The door disconnects; the hub goes once the session is closed, back to the page below.
        function test_doorOnTheTabPageDisconnectsAndLeaves() {
            const rig = stageWithMonitor()
            const connection = part(rig.stage, "stageConnection")
            const hub = HubJourney.connectAndLogIn(testCase, rig.stage, rig.monitor)
            const depthWithHub = connection.stack.depth
            const row = headerRow(rig.stage)
            compare(row.objectName, "deviceInteractionTitleRow")
            const door = part(row, "navigateBackButton")
            compare(String(door.icon.source), "qrc:/img/door.svg")
            compare(door.text, "Disconnect")
            // The device settings page takes the values the hub read from the device.
            hub.handler.openDeviceSettings()
            tryVerify(function() { return hub.stack.currentItem.objectName === "screenDeviceSettings" }, 10000,
                      "the device settings never opened")
            const settings = hub.stack.currentItem
            verify(settings.isInitialized)
            verify(settings.backButtonCloses)
            compare(settings.numberOfOutputs, settings.currentTypeCode.length)
            compare(settings.currentDeviceName, hub.handler.customName)
            compare(String(door.icon.source), "qrc:/img/close.svg")
            HubJourney.waitClickable(testCase, door)
            mouseClick(door)
            tryCompare(hub.stack, "depth", 1)
            compare(String(door.icon.source), "qrc:/img/door.svg")
            // Closed, the screen opens again (the stage told the hub it left the view); two
            // quick requests open one screen.
            tryVerify(function() { return !hub.stack.busy }, 30000, "the closed page did not leave")
            hub.handler.openDeviceSettings()
            hub.handler.openDeviceSettings()
            tryVerify(function() { return hub.stack.currentItem.objectName === "screenDeviceSettings" && !hub.stack.busy },
                      30000, "the device settings did not open again")
            tryVerify(function() { return !hub.handler.isBusy }, 30000, "the hub stays busy")
            compare(hub.stack.depth, 2)
            mouseClick(door)
            tryCompare(hub.stack, "depth", 1)

            let connectedWhenLeaving = null
            hub.goBackward.connect(function() { connectedWhenLeaving = hub.handler.isConnected })

            mouseClick(door)
            tryCompare(connection.stack, "depth", depthWithHub - 1, 10000)
            compare(connectedWhenLeaving, false, "the hub left before its session was closed")
            verify(!connection.stack.canGoForward, "forward would reach the hub that was left")
        }

        function test_firmwareUpdateClosesTheSessionThenLeavesThenHandsOn() {
            const rig = stageWithMonitor()
            rig.stage.firmwareUpdateStageFactory = updateDouble
            const hub = HubJourney.connectAndLogIn(testCase, rig.stage, rig.monitor)
            const h = hub.handler
            const events = []
            let handedOn = null
            hub.goBackward.connect(function() {
                events.push(h.isConnected || rig.monitor.hubServiceRunning(h) ? "goBackward, session open" : "goBackward")
            })
            hub.doFirmwareUpdate.connect(function(task) { events.push("doFirmwareUpdate"); handedOn = task })

            h.firmwareUpdateStart()
            tryVerify(function() { return events.length >= 2 }, 10000, "events: " + events.join(", "))
            compare(events.join(", "), "goBackward, doFirmwareUpdate")
            compare(handedOn.type, Task.FIRMWARE_UPDATE)
            compare(root.updateTasks.length, 1)
            compare(root.updateTasks[0].type, Task.FIRMWARE_UPDATE)
        }

        // Without init nothing was connected: a change to not connected keeps the hub.
        function test_lossBeforeInitKeepsTheHub() {
            const opened = hubWithoutSession()
            const spy = createTemporaryObject(goBackwardSpy, root, { target: opened.hub })
            const depth = part(opened.stage, "stageConnection").stack.depth
            opened.hub.handler.isConnectedChanged()
            compare(spy.count, 0)
            compare(part(opened.stage, "stageConnection").stack.depth, depth)
        }

        function test_unknownTaskIsLogged() {
            const opened = hubWithoutSession()
            ignoreWarning(/^DeviceInteractionHandler: unhandled task/)
            opened.hub.handler.selectSourceInterface()
            compare(opened.hub.stack.depth, 1)
        }

        // Pages come from the handler's tasks; the row's buttons follow the page in front.
        function test_tasksPushPagesAndTheRowFollows() {
            const opened = hubWithoutSession()
            const hub = opened.hub
            const h = hub.handler
            const row = headerRow(opened.stage)
            const back = part(row, "navigateBackButton")
            const forward = part(row, "navigateForwardButton")
            verify(forward.visible)
            compare(String(forward.icon.source), "qrc:/img/switch_user.svg")

            h.settingsFromSourceSelected()
            compare(hub.stack.depth, 2)
            compare(hub.stack.currentItem.objectName, "screenSelectSettingsSource")
            compare(String(back.icon.source), "qrc:/img/arrow_left.svg")
            compare(back.text, "")
            verify(hub.showSwitchUserButton, "the settings-source page offers the user switch")
            compare(String(forward.icon.source), "qrc:/img/switch_user.svg")

            h.expertSetupSelected()
            compare(hub.stack.depth, 3)
            const setup = hub.stack.currentItem
            compare(setup.objectName, "stageDeviceSetup")
            verify(setup.canGoBackward)
            verify(!hub.showSwitchUserButton)
            // The setup stage brings its own row; its back button leaves the stage and keeps
            // the session.
            const setupRow = headerRow(opened.stage)
            compare(setupRow.objectName, "deviceSetupTitleRow")
            verify(!part(setupRow, "navigateForwardButton").visible)
            mouseClick(part(setupRow, "navigateBackButton"))
            tryCompare(hub.stack, "depth", 2)
            verify(hub.stack.canGoForward)
            verify(part(headerRow(opened.stage), "navigateForwardButton").visible)
            hub.stack.goForward()
            compare(hub.stack.currentItem, setup)
            setup.finished()
            compare(hub.stack.depth, 2)
            verify(!hub.stack.canGoForward, "the finished setup stays reachable")

            h.openMessageLog()
            compare(hub.stack.currentItem.objectName, "screenMessageLog")
            compare(hub.stack.currentItem.messageLogModel, h.messageLogModel)

            // The system back key steps back, and on the tab page leaves without a disconnect.
            const spy = createTemporaryObject(goBackwardSpy, root, { target: hub })
            hub.forceActiveFocus()
            keyClick(Qt.Key_Back)
            compare(hub.stack.depth, 2)
            keyClick(Qt.Key_Back)
            compare(hub.stack.depth, 1)
            compare(spy.count, 0)
            keyClick(Qt.Key_Back)
            compare(spy.count, 1)
        }

        // A page gets its inputs as bindings, also required var and object ones (Qt 6.4 would
        // hand a var one the binding's function and refuse an object one), and a handler's
        // signal reaches a page only while the page and the hub are there.
        function test_pagesFollowTheirBindingsAndAreUnlinkedBeforeTheHubGoes() {
            const hub = createTemporaryObject(plainHub, root, { width: root.width, height: root.height })
            verify(hub)
            const source = createTemporaryObject(bindingSource, root)
            const first = createTemporaryObject(bindingSource, root)
            const second = createTemporaryObject(bindingSource, root)
            source.source = first
            const page = hub.pushPage(requiredInputsPage, {}, {
                values: function() { return source.values },
                source: function() { return source.source },
                count: function() { return source.count },
                label: function() { return "n" + source.count }
            })
            verify(page, "the page was not created")
            compare(hub.stack.currentItem, page)
            compare(page.values, ["a"])
            compare(page.source, first)
            compare(page.count, 1)
            compare(page.label, "n1")
            source.values = ["b", "c"]
            source.source = second
            source.count = 2
            compare(page.values, ["b", "c"])
            compare(page.source, second)
            compare(page.count, 2)
            compare(page.label, "n2")

            let reached = 0
            const slot = function() { ++reached }
            hub.linkPage(page, source.ping, slot)
            source.ping()
            compare(reached, 1)
            const gone = { page: false, hub: false }
            page.Component.destruction.connect(function() { gone.page = true })
            hub.stack.clear()
            tryVerify(function() { return gone.page }, 3000, "the page was not destroyed")
            source.ping()
            compare(reached, 1, "a destroyed page is still linked")

            const last = hub.pushPage(requiredInputsPage, { values: [], source: first, count: 3 })
            verify(last)
            hub.linkPage(last, source.ping, slot)
            // The hub's own handler goes with the hub: its page lets go of it first.
            hub.linkPage(last, hub.handler.messageLogExported, slot)
            hub.Component.destruction.connect(function() { gone.hub = true })
            hub.destroy()
            tryVerify(function() { return gone.hub }, 3000, "the hub was not destroyed")
            source.ping()
            compare(reached, 1, "a page of a hub that is gone is still linked")
        }

        // Without a role for it the update asks for a login first; the Status page's request
        // shows the Maintenance tab.
        function test_userSwitchLoginAndUpdateRequestsOpenTheUserMenu() {
            const opened = hubWithoutSession()
            const hub = opened.hub
            const dialogs = createTemporaryObject(sessionDialogsDouble, root)
            hub.sessionDialogs = dialogs
            mouseClick(part(headerRow(opened.stage), "navigateForwardButton"))
            compare(dialogs.calls.join(", "), "user menu")

            const setupOperation = function() {}
            part(hub, "screenSetupStart").openLogin(setupOperation)
            compare(dialogs.calls[1], "user menu for setup")
            compare(dialogs.operation, setupOperation)

            part(hub, "screenDeviceSettingsAll").firmwareUpdate()
            compare(dialogs.calls[2], "user menu for firmware update")
            compare(typeof dialogs.operation, "function")

            hub.statusPage.startFirmwareUpdate()
            compare(hub.currentTab, 3)
            compare(dialogs.calls[3], "user menu for firmware update")

            hub.statusPage.confirmDeviceRepair()
            compare(dialogs.calls[4], "repair confirmation")
        }

        function test_busyResultStaysUntilConfirmed() {
            const opened = hubWithoutSession()
            const hub = opened.hub
            const h = hub.handler
            const indicator = part(hub, "hubBusyIndicator")
            const row = headerRow(opened.stage)
            verify(!indicator.visible)

            h.setBusy(true)
            h.setTaskInProgress(true)
            verify(indicator.visible)
            verify(!hub.stack.enabled, "the pages take input while the hub is busy")
            verify(!row.enabled, "the title row takes input while the hub is busy")
            h.setTaskSucceeded(false, "Writing failed")
            h.setTaskInProgress(false)
            h.setBusy(false)
            verify(hub.stack.enabled)
            verify(indicator.showSuccess)
            compare(indicator.resultMessage, "Writing failed")
            wait(1200)
            verify(indicator.visible, "the result went without a confirmation")

            mouseClick(part(indicator, "busyConfirmArea"))
            compare(h.taskMessage, "")
            tryVerify(function() { return !indicator.visible }, 3000)
            verify(!indicator.showSuccess)

            // A result without a message shows for a moment and goes by itself.
            h.setBusy(true)
            h.setTaskInProgress(true)
            h.setTaskSucceeded(true, "")
            h.setTaskInProgress(false)
            h.setBusy(false)
            verify(indicator.visible)
            tryVerify(function() { return !indicator.visible }, 5000, "a result without a message stayed")
        }

        // The hub with its tabs after a technician's login, light and dark, English and German.
        function test_screenshots() {
            const backdrop = createTemporaryObject(stageBackdrop, root)
            const rig = stageWithMonitor(backdrop)
            const hub = HubJourney.connectAndLogIn(testCase, rig.stage, rig.monitor)
            hub.handler.accquireRoleTechnician()
            tryVerify(function() { return hub.handler.userIsTechnician }, 5000)
            showTab(hub, "tabButtonSetup", 0)
            const tabBar = part(hub, "hubTabBar")
            waitForTabs(tabBar)
            // The tab row scrolls to the chosen tab and the pages slide: both have settled.
            tryVerify(function() { return !tabBar.contentItem.moving && !part(hub, "hubTabSwipe").contentItem.moving }, 3000)
            for (const look of ["light", "dark"]) {
                for (const language of ["en", "de"]) {
                    AppStyle.darkModeEnabled = look === "dark"
                    Translator.loadTranslation(language === "de" ? "de_DE" : "en_US")
                    compare(part(hub, "tabButtonMaintenance").text, language === "de" ? "Wartung" : "Maintenance")
                    waitForFrame(backdrop)
                    const name = "hub_tabs_" + look + "_" + language
                    let shot = TestSupport.checkStillScreenshot(backdrop, name, [])
                    if (!shot.ok && shot.different >= 0) {
                        wait(1500)
                        shot = TestSupport.checkScreenshot(backdrop, name, [])
                    }
                    verify(shot.ok, shot.message)
                }
            }
        }
    }
}
