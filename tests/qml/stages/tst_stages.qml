import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import "qrc:/simple_controls"
import "qrc:/stages"
import "../support"

// The main stage: tabs and title rows as the user goes deeper, the persistent selections, the
// licence agreement, and the hub and firmware-update stages on the connection stack.
Item {
    id: root

    width: 500
    height: 650

    property int hubsDestroyed: 0
    property int updatesDestroyed: 0
    property bool updateInitialises: false
    property int updateInits: 0
    property int updateStarts: 0

    Component {
        id: mainStage
        StageMain {
            property int exitCount: 0
            anchors.fill: parent
            onExitRequested: ++exitCount
        }
    }

    // The interfaces as every machine of the screenshots offers them: USB only.
    Component {
        id: usbOnlyInterfaces
        QtObject {
            readonly property bool isBLEAvailable: false
            readonly property bool isUSBAvailable: true
            readonly property bool isModbusRTUAvailable: false
            readonly property bool isModbusTCPAvailable: false
            function check() {}
        }
    }

    // The window's background under a stage of the screenshot's size.
    Component {
        id: stageBackdrop
        Rectangle { anchors.fill: parent; color: AppStyle.colorBackground }
    }

    Component {
        id: deeperPage
        CustomPage { title: "Deeper"; subTitle: "one level down" }
    }

    // The real hub, counted when it goes.
    Component {
        id: countedHub
        StageDeviceInteraction {
            Component.onDestruction: ++root.hubsDestroyed
        }
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    // The real hub, set up for the simulated monitor before its init, counted when it goes.
    property SimulatedMonitor journeyMonitor: null
    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
            Component.onDestruction: ++root.hubsDestroyed
        }
    }

    // An update stage whose handler reports initialised or not as the test says.
    Component {
        id: updateWithDouble
        StageFirmwareUpdate {
            handler: QtObject {
                property bool isInitialized: false
                function init(task) { ++root.updateInits; isInitialized = root.updateInitialises }
                function startUpdate() { ++root.updateStarts }
            }
            Component.onDestruction: ++root.updatesDestroyed
        }
    }

    KivoTestCase {
        name: "Stages"

        function init() {
            root.hubsDestroyed = 0
            root.updatesDestroyed = 0
            root.updateInits = 0
            root.updateStarts = 0
            TestSupport.setMainArguments({ developerExtensions: false })
            TestSupport.removeSetting("SavedSelections")
            // The licence counts as agreed unless a test starts from a fresh store.
            TestSupport.storeSetting("Agreements/agreedToEULAVersion", 1)
        }

        function cleanup() {
            root.width = 500
            root.height = 650
            TestSupport.setDefaultLocale("")
            TestSupport.setMainArguments({ developerExtensions: false })
            TestSupport.removeSetting("SavedSelections")
            resetLookAndLanguage()
        }

        function makeStage() {
            const stage = createTemporaryObject(mainStage, root)
            verify(stage)
            return stage
        }

        function part(stage, name) {
            const item = findChild(stage, name)
            verify(item, "no " + name)
            return item
        }

        // The tab buttons side by side, as the user sees them once the bar is laid out.
        function waitForTabs(tabBar) {
            tryVerify(function() { return tabBar.itemAt(1).x >= tabBar.itemAt(0).x + tabBar.itemAt(0).width }, 3000,
                      "the tabs were never laid out")
        }

        function headerRow(stage) { return part(stage, "titleLoader").item }

        function titleOf(row) { return findChild(row, "pageTitleText").text }

        function waitForOpen(popup) {
            tryVerify(function() { return popup.opened }, 3000, (popup.objectName || "popup") + " did not open")
        }

        function test_goingDeeperHidesTabsAndShowsTheStagesTitleRow_data() {
            return [
                { tag: "connect tab", tab: 0, stage: "stageConnection", row: "connectionTitleRow", first: "Select interface" },
                { tag: "device history tab", tab: 1, stage: "stageRecentDevices", row: "recentDevicesTitleRow", first: "Select device" },
            ]
        }

        function test_goingDeeperHidesTabsAndShowsTheStagesTitleRow(data) {
            const stage = makeStage()
            const tabBar = part(stage, "mainTabBar")
            const swipe = part(stage, "mainSwipe")
            waitForTabs(tabBar)
            mouseClick(tabBar.itemAt(data.tab))
            tryCompare(swipe, "currentIndex", data.tab)
            const tabStage = part(stage, data.stage)
            compare(headerRow(stage).objectName, "mainTitleRow")
            compare(titleOf(headerRow(stage)), data.first)

            tabStage.stack.push(createTemporaryObject(deeperPage, root))
            verify(stage.isActive === false)
            verify(!tabBar.visible, "the tabs stay while a tab stage is deeper")
            verify(!swipe.interactive, "swiping stays possible while a tab stage is deeper")
            const row = headerRow(stage)
            compare(row.objectName, data.row)
            compare(titleOf(row), "Deeper")
            compare(findChild(row, "pageSubTitleText").text, "one level down")
            verify(findChild(row, "navigateBackButton").visible)
            verify(!findChild(row, "menuButton").visible)

            mouseClick(findChild(row, "navigateBackButton"))
            tryCompare(tabStage.stack, "depth", 1)
            verify(stage.isActive)
            verify(tabBar.visible)
            verify(swipe.interactive)
            compare(headerRow(stage).objectName, "mainTitleRow")
            compare(titleOf(headerRow(stage)), data.first)
            // The page left is kept for forward, which the stage's own row offers.
            verify(tabStage.stack.canGoForward)
        }

        function test_historyTabFirstPageShowsItsTitleWithTheMenuButton() {
            const stage = makeStage()
            const tabBar = part(stage, "mainTabBar")
            waitForTabs(tabBar)
            mouseClick(part(stage, "tabButtonDeviceHistory"))
            tryCompare(part(stage, "mainSwipe"), "currentIndex", 1)
            const row = headerRow(stage)
            compare(row.objectName, "mainTitleRow")
            compare(titleOf(row), "Select device")
            verify(findChild(row, "menuButton").visible)
            verify(!findChild(row, "navigateBackButton").visible)
            verify(!findChild(row, "navigateForwardButton").visible)

            mouseClick(findChild(row, "menuButton"))
            waitForOpen(part(stage, "mainMenuDrawer"))
        }

        function test_developerExtensions_data() {
            return [
                { tag: "off, stored on", extensions: false, stored: true, popup: false, devOptions: false },
                { tag: "off, stored off", extensions: false, stored: false, popup: false, devOptions: false },
                { tag: "on, stored on", extensions: true, stored: true, popup: true, devOptions: true },
                { tag: "on, nothing stored", extensions: true, stored: undefined, popup: true, devOptions: false },
            ]
        }

        function test_developerExtensions(data) {
            TestSupport.setMainArguments({ developerExtensions: data.extensions })
            if (data.stored !== undefined)
                TestSupport.storeSetting("SavedSelections/showDeveloperOptions", data.stored)
            const stage = makeStage()
            const popup = part(stage, "preReleaseWarning")
            stage.init()
            if (data.popup) {
                waitForOpen(popup)
                verify(findChild(popup.contentItem, "preReleaseText").text.indexOf("'ProductionPKI'") >= 0)
            } else {
                wait(300)
                verify(!popup.visible, "the pre-release notice opened without developer extensions")
            }
            compare(part(stage, "stageConnection").showDevOptions, data.devOptions)

            stage.hubStageFactory = countedHub
            stage.openDeviceInteraction(TestSupport.emptyDeviceInteractionTask())
            const hub = part(stage, "stageConnection").stack.currentItem
            compare(hub.objectName, "stageDeviceInteraction")
            compare(hub.enableDeveloperInfo, data.devOptions)
        }

        function test_storedLanguageIsLoadedAtStart_data() {
            return [
                { tag: "German stored", stored: "de_DE", tab: "Verbinden", title: "Schnittstelle wählen" },
                { tag: "nothing stored", stored: undefined, tab: "Connect", title: "Select interface" },
            ]
        }

        function test_storedLanguageIsLoadedAtStart(data) {
            if (data.stored !== undefined)
                TestSupport.storeSetting("SavedSelections/selectedLanguage", data.stored)
            const stage = makeStage()
            compare(part(stage, "tabButtonConnect").text, data.tab)
            compare(titleOf(headerRow(stage)), data.title)
            compare(part(stage, "mainMenu").selectedLanguage, data.stored === undefined ? Translator.defaultLanguage : data.stored)
        }

        function test_menuLanguageIsStoredAndLoaded() {
            const stage = makeStage()
            part(stage, "mainMenu").selectedLanguage = "de_DE"
            compare(part(stage, "tabButtonConnect").text, "Verbinden")
            tryVerify(function() { return TestSupport.storedSetting("SavedSelections/selectedLanguage") === "de_DE" }, 3000)
        }

        function test_selectedInterfaceIsStored() {
            const stage = makeStage()
            part(stage, "stageConnection").selectedInterface = 2
            tryVerify(function() { return Number(TestSupport.storedSetting("SavedSelections/lastSelectedInterface")) === 2 }, 3000)
        }

        function acceptButton(dialog) { return findChild(dialog.footer, "dialogAcceptButton") }
        function rejectButton(dialog) { return findChild(dialog.footer, "dialogRejectButton") }

        function test_licenceAtFirstStartAccepted() {
            TestSupport.removeSetting("Agreements")
            const stage = makeStage()
            const dialog = part(stage, "licenseDialog")
            stage.init()
            waitForOpen(dialog)
            compare(dialog.heightPercent, 95)
            compare(dialog.showForInfo, false)
            compare(dialog.height, root.height * 0.95, "a dialog of 95 % of the window")
            verify(rejectButton(dialog).visible)
            tryVerify(function() { return acceptButton(dialog).enabled }, 5000, "the licence was never shown")
            mouseClick(acceptButton(dialog))
            tryCompare(dialog, "visible", false, 2000)
            tryVerify(function() { return Number(TestSupport.storedSetting("Agreements/agreedToEULAVersion")) === 1 }, 3000)
            compare(stage.exitCount, 0)

            // The next start does not ask again.
            const second = makeStage()
            second.init()
            wait(500)
            verify(!part(second, "licenseDialog").visible, "the licence was asked for again")
        }

        function test_licenceAtFirstStartDeclined() {
            TestSupport.removeSetting("Agreements")
            const stage = makeStage()
            const dialog = part(stage, "licenseDialog")
            stage.init()
            waitForOpen(dialog)
            mouseClick(rejectButton(dialog))
            compare(stage.exitCount, 1)
            wait(600)
            compare(TestSupport.storedSetting("Agreements/agreedToEULAVersion"), undefined)
        }

        function test_licenceFromTheMenuStoresNothing() {
            TestSupport.removeSetting("Agreements")
            const stage = makeStage()
            const dialog = part(stage, "licenseDialog")
            const drawer = part(stage, "mainMenuDrawer")
            mouseClick(findChild(headerRow(stage), "menuButton"))
            waitForOpen(drawer)
            mouseClick(part(stage, "eulaButton"))
            waitForOpen(dialog)
            verify(dialog.showForInfo)
            verify(!rejectButton(dialog).visible)
            compare(acceptButton(dialog).text, "Close")
            mouseClick(acceptButton(dialog))
            tryCompare(dialog, "visible", false, 2000)
            wait(600)
            compare(TestSupport.storedSetting("Agreements/agreedToEULAVersion"), undefined)
            compare(stage.exitCount, 0)
            // Information mode stays for the rest of the run.
            verify(dialog.showForInfo)
        }

        // What the user sees of the main stage, in either look and language at both window
        // sizes: the licence at first start, the two tabs and the menu drawer.
        function test_screenshots_data() {
            const rows = []
            for (const view of ["licence", "connect", "history", "drawer"])
                for (const size of [{ name: "500x650", width: 500, height: 650 }, { name: "1280x800", width: 1280, height: 800 }])
                    for (const look of ["light", "dark"])
                        for (const language of ["en", "de"])
                            rows.push({ tag: view + "_" + look + "_" + language + "_" + size.name, view: view,
                                        dark: look === "dark", language: language === "de" ? "de_DE" : "en_US",
                                        width: size.width, height: size.height })
            return rows
        }

        function test_screenshots(data) {
            AppStyle.darkModeEnabled = data.dark
            TestSupport.setDefaultLocale(data.language)
            TestSupport.storeSetting("SavedSelections/selectedLanguage", data.language)
            if (data.view === "licence")
                TestSupport.removeSetting("Agreements")
            // The dialogs size themselves by the window: the window takes the screenshot's size.
            root.width = data.width
            root.height = data.height
            tryCompare(root.Window.window, "width", data.width)
            tryCompare(root.Window.window, "height", data.height)
            // The history tab lists the device files of the run: without any, it looks the same in every run.
            if (data.view === "history")
                verify(DeviceFiles.removeAll())
            const backdrop = createTemporaryObject(stageBackdrop, root)
            verify(backdrop)
            const stage = createTemporaryObject(mainStage, backdrop)
            verify(stage)
            compare(part(stage, "mainMenu").selectedLanguage, data.language)
            stage.connectionStage.interfaceSelection.interfaces = createTemporaryObject(usbOnlyInterfaces, root)
            const dialog = part(stage, "licenseDialog")
            waitForTabs(part(stage, "mainTabBar"))
            const excluded = []
            if (data.view === "licence") {
                stage.init()
                waitForOpen(dialog)
                tryVerify(function() { return acceptButton(dialog).enabled }, 5000, "the licence was never shown")
                compare(String(dialog.documentSource), data.language === "de_DE" ? "qrc:/eula/eula_de.pdf" : "qrc:/eula/eula_en.pdf")
            } else if (data.view === "history") {
                mouseClick(part(stage, "tabButtonDeviceHistory"))
                tryCompare(part(stage, "mainSwipe"), "currentIndex", 1)
            } else if (data.view === "drawer") {
                const drawer = part(stage, "mainMenuDrawer")
                mouseClick(findChild(headerRow(stage), "menuButton"))
                tryCompare(drawer, "position", 1.0, 5000)
                tryCompare(part(stage, "mainMenuLogo"), "status", Image.Ready)
                // The build date changes from build to build.
                excluded.push(part(stage, "mainMenuDate"))
            }
            waitForFrame(stage)
            const name = "main_stage_" + data.tag
            let shot = TestSupport.checkStillScreenshot(backdrop, name, excluded)
            // On a starved machine a grab may catch the last frames of a slide; a real
            // difference stays on a second look.
            if (!shot.ok && shot.different >= 0) {
                wait(1500)
                shot = TestSupport.checkScreenshot(backdrop, name, excluded)
            }
            verify(shot.ok, shot.message)
        }

        function test_hubOnTheConnectionStack() {
            const stage = makeStage()
            stage.hubStageFactory = countedHub
            const connection = part(stage, "stageConnection")
            connection.stack.push(createTemporaryObject(deeperPage, root))
            stage.openDeviceInteraction(TestSupport.emptyDeviceInteractionTask())
            compare(connection.stack.depth, 3)
            const hub = connection.stack.currentItem
            compare(hub.objectName, "stageDeviceInteraction")
            // An invalid task is ignored by the real handler.
            compare(hub.handler.isInitialized, false)
            verify(hub.canGoBackward)
            compare(hub.width, connection.stack.width)
            const row = headerRow(stage)
            compare(row.objectName, "deviceInteractionTitleRow")
            compare(titleOf(row), "Device Setup")
            compare(String(findChild(row, "navigateBackButton").icon.source), "qrc:/img/door.svg")
            verify(!part(stage, "mainTabBar").visible)

            // Clicked once the hub has slid in over the device list and the stage's connect
            // dialog, which the connection task opened, has gone.
            tryCompare(findChild(connection.stack, "navigationStackView"), "busy", false, 5000)
            tryCompare(connection.connectDialog, "visible", false, 5000)
            mouseClick(findChild(row, "navigateBackButton"))
            tryCompare(connection.stack, "depth", 2)
            verify(!connection.stack.canGoForward, "forward would reach the hub that was left")
            tryCompare(root, "hubsDestroyed", 1)
            compare(headerRow(stage).objectName, "connectionTitleRow")
        }

        // The connection handler's hand-over opens the hub; other tasks leave the stack alone.
        function test_connectionStageHandsOnTheDeviceInteractionTask() {
            const stage = makeStage()
            stage.hubStageFactory = countedHub
            const connection = part(stage, "stageConnection")
            connection.handler.nextTask(TestSupport.emptyDeviceInteractionTask())
            compare(connection.stack.depth, 1, "an invalid task opened a hub")
            connection.handler.nextTask(TestSupport.deviceInteractionTaskWithoutSession())
            compare(connection.stack.depth, 2)
            compare(connection.stack.currentItem.objectName, "stageDeviceInteraction")
            compare(connection.stack.currentItem.handler.isInitialized, false)
        }

        // Through the real handlers: the connection stage's handler connects to the simulated
        // monitor and hands the session on; the hub opened for it runs its session until the
        // user disconnects, and is gone afterwards.
        function test_journeyFromTheConnectionStageToTheHubAndBack() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const stage = makeStage()
            stage.hubStageFactory = hubForTheMonitor
            const connection = part(stage, "stageConnection")
            const handler = connection.handler
            verify(monitor.serve(handler))

            let connectTask = null
            const keepConnectTask = function(task) {
                if (task.type === Task.CONNECT_TO_DEVICE)
                    connectTask = task
            }
            handler.nextTask.connect(keepConnectTask)
            handler.usbSelected()
            tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
            handler.scanStop()
            tryVerify(function() { return !handler.isScanning }, 5000)
            handler.connectionSelected(0, false)
            tryVerify(function() { return connectTask !== null }, 5000, "no connection task")
            handler.nextTask.disconnect(keepConnectTask)
            handler.startConnecting(connectTask)
            tryVerify(function() { return !handler.isConnecting }, 20000, "the connection never ended")
            verify(handler.isConnected, handler.loginMessage)

            // The interface choice put the device list on the stack; the hub goes above it.
            handler.confirmConnected()
            compare(connection.stack.depth, 3)
            const hub = connection.stack.currentItem
            compare(hub.objectName, "stageDeviceInteraction")
            verify(hub.handler.isInitialized, "the hub's init did not take the session")
            verify(monitor.hubServiceRunning(hub.handler))
            verify(monitor.readThroughHub(hub.handler), "the hub's session does not reach the monitor")
            const row = headerRow(stage)
            compare(row.objectName, "deviceInteractionTitleRow")
            // The hub runs its request service in a thread of its own, which must go with it.
            const threadsWithHub = TestSupport.threadCount()
            verify(threadsWithHub > 0, "no thread count on this system")
            // A device met for the first time is named first; its dialog keeps the rest modal.
            const naming = findChild(hub, "hubSessionDialogs").firstConnect
            tryCompare(naming, "opened", true, 5000)
            mouseClick(findChild(naming.footer, "dialogAcceptButton"))
            tryCompare(naming, "visible", false, 3000)

            // Clicked once the hub has slid in over the device list and the stage's connect
            // dialog, which the connection task opened, has gone.
            tryCompare(findChild(connection.stack, "navigationStackView"), "busy", false, 5000)
            tryCompare(connection.connectDialog, "visible", false, 5000)
            mouseClick(findChild(row, "navigateBackButton"))
            tryCompare(connection.stack, "depth", 2)
            verify(!connection.stack.canGoForward, "forward would reach the hub that was left")
            tryCompare(root, "hubsDestroyed", 1)
            tryVerify(function() { return TestSupport.threadCount() < threadsWithHub }, 5000,
                      "a thread of the hub outlived it: " + TestSupport.threadCount() + " of " + threadsWithHub)
            root.journeyMonitor = null
        }

        // The hub's update request reaches the real firmware-update handler: the stage the main
        // stage makes for it initialises its handler with the task handed on.
        function test_firmwareUpdateThroughTheRealHandler() {
            const stage = makeStage()
            stage.hubStageFactory = countedHub
            const connection = part(stage, "stageConnection")
            stage.openDeviceInteraction(TestSupport.emptyDeviceInteractionTask())
            const hub = connection.stack.currentItem
            const task = TestSupport.emptyFirmwareUpdateTask()
            task.deviceName = "KV 300"
            task.serialNumber = "4711"

            hub.goBackward()
            hub.doFirmwareUpdate(task)
            tryCompare(root, "hubsDestroyed", 1)
            compare(connection.stack.depth, 2)
            const update = connection.stack.currentItem
            compare(update.objectName, "stageFirmwareUpdate")
            compare(update.handler.objectName, "firmwareUpdateHandler")
            verify(update.handler.isInitialized, "the real handler was not initialised")
            compare(update.handler.deviceName, "KV 300")
            compare(update.handler.serialNumber, "4711")
            compare(headerRow(stage).objectName, "firmwareUpdateTitleRow")
            verify(!connection.stack.canGoForward)

            mouseClick(findChild(headerRow(stage), "navigateBackButton"))
            tryCompare(connection.stack, "depth", 1)
            verify(!connection.stack.canGoForward, "forward would reach the update that was left")
        }

        function test_firmwareUpdateStage_data() {
            return [
                { tag: "initialised", initialises: true },
                { tag: "not initialised", initialises: false },
            ]
        }

        function test_firmwareUpdateStage(data) {
            root.updateInitialises = data.initialises
            const stage = makeStage()
            stage.hubStageFactory = countedHub
            stage.firmwareUpdateStageFactory = updateWithDouble
            const connection = part(stage, "stageConnection")
            connection.stack.push(createTemporaryObject(deeperPage, root))
            stage.openDeviceInteraction(TestSupport.emptyDeviceInteractionTask())
            const hub = connection.stack.currentItem

            // The hub leaves first, then hands on the update.
            hub.goBackward()
            hub.doFirmwareUpdate(TestSupport.emptyFirmwareUpdateTask())
            tryCompare(root, "hubsDestroyed", 1)
            compare(root.updateInits, 1)
            verify(!connection.stack.canGoForward)
            if (!data.initialises) {
                // Removed at once, without a message.
                compare(connection.stack.depth, 2)
                compare(root.updateStarts, 0)
                tryCompare(root, "updatesDestroyed", 1)
                compare(headerRow(stage).objectName, "connectionTitleRow")
                verify(!part(stage, "connectErrorDialog").visible)
                return
            }
            compare(connection.stack.depth, 3)
            compare(root.updateStarts, 1)
            const update = connection.stack.currentItem
            compare(update.objectName, "stageFirmwareUpdate")
            const row = headerRow(stage)
            compare(row.objectName, "firmwareUpdateTitleRow")
            compare(titleOf(row), "Firmware update")

            // Left from its first page: taken off and destroyed, forward offers nothing.
            mouseClick(findChild(row, "navigateBackButton"))
            tryCompare(connection.stack, "depth", 2)
            verify(!connection.stack.canGoForward)
            tryCompare(root, "updatesDestroyed", 1)
        }
    }
}
