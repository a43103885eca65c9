import QtQuick
import QtTest
import Kivo.Test
import Handler.Task 1.0
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// Firmware updates end to end through the real stages and handlers, against the simulated
// device, whose processors' bootloaders are serial lines with rb at the far end: from the
// Maintenance tab through the user menu's administrator login to the new communication
// firmware; the safety update with every step to the new firmware; and a safety update whose
// second bootloader cannot be opened, its row failed and the way out of the stage.
Item {
    id: root

    width: 500
    height: 700

    property SimulatedMonitor journeyMonitor: null
    property FirmwareJourneyRig journeyRig: null

    PlotFirmwareFixtures { id: fixtures }

    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    Component {
        id: firmwareRig
        FirmwareJourneyRig {}
    }

    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    // The update stage as the main stage opens it, on the simulated device's ports and USB
    // link, with the technician following its steps.
    Component {
        id: updateStageForTheDevice
        StageFirmwareUpdate {
            Component.onCompleted: {
                if (!root.journeyRig.prepareUpdate(handler))
                    console.warn("the update stage could not be put on the simulated device")
            }
        }
    }

    KivoTestCase {
        id: testCase
        name: "FirmwareJourney"
        when: windowShown

        readonly property var communicationRows: ["stepRowBLEUpload", "stepRowConnect", "stepRowUpload", "stepRowReboot",
            "stepRowCheck"]
        readonly property var safetyRows: ["stepRowFirstReset", "stepRowSecondResetAndConnectFM1", "stepRowUploadFM1",
            "stepRowConnectFM2", "stepRowUploadFM2", "stepRowConnectDS", "stepRowThirdReset", "stepRowCheck"]
        // The simulated device runs 1.2.3.4 and 0.3.2.1; the packages carry newer firmware.
        readonly property int newVersionDS: 0x01020400
        readonly property int newVersionFM: 0x00030300

        function init() {
            TestSupport.storeSetting("Agreements/agreedToEULAVersion", 1)
        }

        function cleanup() {
            root.journeyMonitor = null
            root.journeyRig = null
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // A main stage in session with a fresh simulated monitor that can update its firmware,
        // logged in as the technician.
        function hubInSession() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const rig = createTemporaryObject(firmwareRig, root)
            verify(rig.attach(monitor), "the device's update side could not be set up")
            root.journeyMonitor = monitor
            root.journeyRig = rig
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            stage.firmwareUpdateStageFactory = updateStageForTheDevice
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            return { stage: stage, hub: hub, rig: rig, connection: part(stage, "stageConnection") }
        }

        function backButton(session) { return part(part(session.stage, "titleLoader").item, "navigateBackButton") }

        function waitForFileChoice(hub) {
            tryVerify(function() { return hub.stack.currentItem.objectName === "screenFirmwareUpdateSelectFiles" }, 10000,
                      "the file choice never opened")
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            return hub.stack.currentItem
        }

        // The file choice takes the package and Start hands the update to its stage, which
        // prepares the device and shows the steps of that kind of firmware.
        function startUpdate(session, page, kind, version, screenName) {
            const name = kind + "-" + version.toString(16) + ".zip"
            page.selectFiles([fixtures.firmwarePackage(name, kind, version, false)])
            const start = part(page, "startFirmwareUpdateButton")
            tryVerify(function() { return start.enabled }, 10000, "the signed file was never accepted")
            compare(part(part(page, kind === "ds" ? "firmwareDetailsDS" : "firmwareDetailsFM"), "firmwareUpdateFileName").text,
                    name)
            const depth = session.connection.stack.depth
            mouseClick(start)
            tryVerify(function() {
                const current = session.connection.stack.currentItem
                return current && current.objectName === "stageFirmwareUpdate"
            }, 20000, "the update stage never opened")
            const stage = session.connection.stack.currentItem
            compare(session.connection.stack.depth, depth)
            tryVerify(function() { return stage.stack.currentItem.objectName === screenName }, 20000,
                      "no step screen: " + part(stage, "firmwarePreparationMessage").text)
            return stage
        }

        // Each row as a letter: "-" hidden, "s" spinning, "p" passed, "f" failed.
        function rowLooks(screen, names) {
            let looks = ""
            for (const name of names) {
                const row = part(screen, name)
                looks += !row.visible ? "-" : row.isActive ? "s" : row.isSuccessFull ? "p" : "f"
            }
            return looks
        }

        // The finish button ends the stage and returns to the connection stage for good.
        function finishAndLeave(session, stage, screen) {
            const finish = part(screen, "firmwareFinishButton")
            HubJourney.waitClickable(testCase, finish)
            mouseClick(finish)
            tryVerify(function() { return session.connection.stack.currentItem !== stage }, 5000, "the stage was not left")
            verify(!session.connection.stack.canGoForward, "forward would reach the update stage")
        }

        // The technician asks on the Maintenance tab; without the role the user menu offers only
        // the administrator, whose login opens the file choice; the communication update then
        // runs to the end: the module's image over the session, the bootloader's over its serial
        // line, the restart with the new version.
        function test_communicationUpdateFromTheUserMenuToTheNewFirmware() {
            const session = hubInSession()
            const hub = session.hub
            verify(!hub.handler.userIsSecurityAdmin)
            const maintenanceTab = part(hub, "tabButtonMaintenance")
            tryVerify(function() {
                if (hub.currentTab !== 3 && !hub.handler.isBusy)
                    mouseClick(maintenanceTab)
                return hub.currentTab === 3
            }, 5000, "the Maintenance tab never showed")
            const entry = part(hub, "maintenanceFirmwareUpdate")
            // The tab slides in, and a press on a sliding page only stops the slide.
            scrollIntoView(part(hub, "maintenanceScrollView"), entry)
            mouseClick(entry)

            const dialogs = part(hub, "hubSessionDialogs")
            const menu = dialogs.userMenu
            tryCompare(menu, "opened", true, 5000)
            verify(!part(menu.contentItem, "switchUserTechnicianButton").visible, "the firmware menu offers the technician")
            mouseClick(part(menu.contentItem, "switchUserAdminButton"))
            // The device is security-certified: the login dialog asks for the account by name.
            const login = dialogs.credentials.userLogin
            tryCompare(login, "opened", true, 10000)
            findChild(login.contentItem, "loginTabBar").setCurrentIndex(1)
            login.hasPassword = true
            login.userName = "Admin"
            login.password = session.rig.adminPassword
            mouseClick(part(login.footer, "dialogAcceptButton"))
            tryCompare(login, "visible", false, 3000)
            const page = waitForFileChoice(hub)
            verify(hub.handler.userIsSecurityAdmin)

            const stage = startUpdate(session, page, "ds", newVersionDS, "screenFirmwareUpdateDS")
            const screen = stage.stack.currentItem
            tryCompare(screen, "updateStep", 4, 30000)
            tryVerify(function() { return screen.newDSVersion !== "" }, 10000, "the new version was never read")
            compare(rowLooks(screen, communicationRows), screen.hasBLE ? "ppppp" : "-pppp")
            compare(screen.newDSVersion, screen.wantedDSVersion)
            compare(session.rig.installedVersionDS(), newVersionDS)
            compare(session.rig.bootloaderExitStatus(0), 0)
            finishAndLeave(session, stage, screen)
        }

        // The safety update from the hub's file choice: the technician resets the device and
        // moves the cable as each step asks, and both safety bootloaders take the image.
        function test_safetyUpdateRunsEveryStepToTheNewFirmware() {
            const session = hubInSession()
            session.hub.handleTask({ type: Task.FIRMWARE_UPDATE_SELECT_FILES })
            const stage = startUpdate(session, waitForFileChoice(session.hub), "fm", newVersionFM, "screenFirmwareUpdateFM")
            const screen = stage.stack.currentItem
            tryCompare(screen, "updateStep", 7, 30000)
            tryVerify(function() { return screen.newFMVersion !== "" }, 10000, "the new version was never read")
            compare(rowLooks(screen, safetyRows), "pppppppp")
            compare(screen.newFMVersion, screen.wantedFMVersion)
            compare(part(part(screen, "stepRowCheck"), "firmwareStepText").text,
                    "The safety processors are now at version " + screen.wantedFMVersion + ".")
            verify(!screen.wrongProcessorPopup.visible)
            verify(!part(screen, "firmwareProcessorsDifferText").visible)
            compare(session.rig.installedVersionFM(), newVersionFM)
            verify(!session.rig.updateEnabled(), "the update is still enabled on the device")
            compare(session.rig.bootloaderExitStatus(1), 0)
            compare(session.rig.bootloaderExitStatus(2), 0)
            finishAndLeave(session, stage, screen)
        }

        // The second safety bootloader's port does not open: its upload row fails with its text
        // shown, nothing spins, Done stays disabled, the device keeps its firmware, a notice
        // says that the two safety processors were left on different versions, and the back
        // button leads out of the stage.
        function test_failingStepShowsItsRowFailedAndTheWayBack() {
            const session = hubInSession()
            const installed = session.rig.installedVersionFM()
            session.rig.breakSecondBootloader()
            session.hub.handleTask({ type: Task.FIRMWARE_UPDATE_SELECT_FILES })
            const stage = startUpdate(session, waitForFileChoice(session.hub), "fm", newVersionFM, "screenFirmwareUpdateFM")
            const screen = stage.stack.currentItem
            tryVerify(function() { return screen.updateStep === 4 && screen.activeStep === -1 }, 30000,
                      "the second upload never failed")
            compare(rowLooks(screen, safetyRows), "ppppf---")
            const failed = part(screen, "stepRowUploadFM2")
            verify(part(failed, "firmwareStepText").visible)
            compare(part(failed, "firmwareStepText").text, "Preparing file upload.")
            verify(!part(screen, "firmwareFinishButton").enabled)
            compare(session.rig.installedVersionFM(), installed)
            compare(session.rig.bootloaderExitStatus(1), 0)
            const notice = part(screen, "firmwareProcessorsDifferText")
            verify(notice.visible, "nothing says that the safety processors differ")
            compare(notice.text, "Only safety processor #1 has received the new firmware: the two safety processors now run "
                    + "different versions. Repeat the safety firmware update.")
            Translator.loadTranslation("de_DE")
            compare(notice.text, "Nur Sicherheitsprozessor #1 hat die neue Firmware erhalten: Die beiden "
                    + "Sicherheitsprozessoren laufen jetzt mit unterschiedlichen Versionen. Wiederholen Sie das Update der "
                    + "Sicherheitsfirmware.")

            // Back steps to the stage's first page, then out of the stage.
            mouseClick(backButton(session))
            tryCompare(stage.stack, "depth", 1, 3000)
            tryCompare(findChild(stage.stack, "navigationStackView"), "busy", false, 5000)
            mouseClick(backButton(session))
            tryVerify(function() { return session.connection.stack.currentItem !== stage }, 5000, "the stage was not left")
            verify(!session.connection.stack.canGoForward, "forward would reach the update stage")
        }
    }
}
