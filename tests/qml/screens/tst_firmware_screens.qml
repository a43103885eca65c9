import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The firmware update: the file choice on the real hub with packages signed at test time,
// the step rows of both step screens for the handler's step values, the wrong-processor
// popup, and the update stage from the hub's start to the first step spinning, its way back
// and its preparation failure.
Item {
    id: root

    width: 500
    height: 700

    property SimulatedMonitor journeyMonitor: null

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
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    Component {
        id: screenDS
        ScreenFirmwareUpdateDS { anchors.fill: parent }
    }

    Component {
        id: screenFM
        ScreenFirmwareUpdateFM { anchors.fill: parent }
    }

    Component {
        id: updateStage
        StageFirmwareUpdate { anchors.fill: parent }
    }

    // The update stage the main stage opens, noting the step values of the communication
    // update at each report: [update, success, active].
    Component {
        id: watchedUpdateStage
        StageFirmwareUpdate {
            id: watched
            property var reports: []
            Connections {
                target: watched.handler
                function onUpdateStepChanged() {
                    const h = watched.handler
                    watched.reports = watched.reports.concat([[h.updateStepDS, h.successStepDS, h.activeStepDS]])
                }
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // The update handler's face towards the stage, set by the test.
    Component {
        id: handlerDouble
        QtObject {
            signal nextTask(var task)
            property bool isBusy: false
            property bool taskSucceeded: true
            property string taskMessage: ""
            property bool hasBLE: false
            property string versionDSwanted: ""
            property string versionDScurrent: ""
            property string versionFMwanted: ""
            property string versionFMcurrent: ""
            property int updateStepDS: 2
            property int successStepDS: 1
            property int activeStepDS: -1
            property int updateStepFM: 4
            property int successStepFM: 3
            property int activeStepFM: -1
            property real uploadProgress: 0
            property bool wrongFMConnected: false
            property bool safetyUpdateWithheld: false
            property bool safetyProcessorsDiffer: false
            function nextStep() {}
        }
    }

    KivoTestCase {
        id: testCase
        name: "FirmwareScreens"
        when: windowShown

        function init() {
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

        // A main stage with a hub in session with a fresh simulated monitor.
        function hubInSession() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            return { stage: stage, hub: hub, connection: part(stage, "stageConnection") }
        }

        // The hub's own dispatch opens the file choice, wired to the real handler.
        function fileChoice(hub) {
            hub.handleTask({ type: Task.FIRMWARE_UPDATE_SELECT_FILES })
            const page = hub.stack.currentItem
            compare(page.objectName, "screenFirmwareUpdateSelectFiles")
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            return page
        }

        // --- The file choice ------------------------------------------------------------------

        function test_fileChoiceShowsTheSignedFileAndReplacesItWithTheNextOne() {
            const rig = hubInSession()
            const page = fileChoice(rig.hub)
            const start = part(page, "startFirmwareUpdateButton")
            const boxDS = part(page, "firmwareDetailsDS")
            const boxFM = part(page, "firmwareDetailsFM")
            compare(page.title, "Firmware Update")
            verify(!start.enabled)
            compare(page.fileDialog.nameFilters, ["Firmware update files (*.zip)", "All files (*)"])

            // A safety file with a foreign signature is ignored: Start stays disabled.
            page.selectFiles([fixtures.firmwarePackage("fm-foreign.zip", "fm", 0x0300, true)])
            const info = createTemporaryObject(spyComponent, root, { target: rig.hub.handler, signalName: "firmwareInfoChanged" })
            tryVerify(function() { return info.count >= 1 }, 10000, "the foreign file was never checked")
            verify(!start.enabled)
            verify(!boxDS.visible)
            verify(!boxFM.visible)

            // A sound safety file: its box and Start.
            page.selectFiles([fixtures.firmwarePackage("fm-0200.zip", "fm", 0x0200, false)])
            tryVerify(function() { return boxFM.visible }, 10000, "the safety file was never shown")
            verify(start.enabled)
            compare(part(boxFM, "firmwareUpdateFileName").text, "fm-0200.zip")
            compare(part(boxFM, "firmwareUpdateTitle").text, "Safety firmware:")
            verify(!boxDS.visible)

            // A communication file next replaces it: the safety box goes.
            page.selectFiles([fixtures.firmwarePackage("ds-0102.zip", "ds", 0x0102, false)])
            tryVerify(function() { return boxDS.visible }, 10000, "the communication file was never shown")
            verify(!boxFM.visible, "the first file was kept")
            compare(part(boxDS, "firmwareUpdateFileName").text, "ds-0102.zip")
            verify(start.enabled)

            // Leaving the page destroys it; then the session ends as the user's would.
            rig.hub.stack.goBackward()
            compare(rig.hub.stack.depth, 1)
            verify(!rig.hub.stack.canGoForward)
            rig.hub.leave()
            tryVerify(function() { return rig.connection.stack.currentItem !== rig.hub }, 10000, "the hub was not left")
        }

        // --- The step rows -------------------------------------------------------------------

        // update, success and active step, then per row: "-" hidden, "s" spinning, "p" passed,
        // "f" failed. The communication rows: BLEUpload, Connect, Upload, Reboot, Check.
        function test_communicationStepRows_data() {
            return [
                { tag: "connect running", steps: [1, -1, 1], ble: false, rows: "-s---", finish: false },
                { tag: "upload running", steps: [2, 1, 2], ble: false, rows: "-ps--", finish: false },
                { tag: "upload failed", steps: [2, 1, -1], ble: false, rows: "-pf--", finish: false },
                { tag: "reboot running", steps: [3, 2, 3], ble: false, rows: "-pps-", finish: false },
                { tag: "check, same version", steps: [4, 3, 4], ble: false, rows: "-pppp", finish: true, now: "1.2", wanted: "1.2" },
                { tag: "check, other version", steps: [4, 3, 4], ble: false, rows: "-pppf", finish: true, now: "1.1", wanted: "1.2" },
                { tag: "bluetooth running", steps: [0, -1, 0], ble: true, rows: "s----", finish: false },
                { tag: "bluetooth failed", steps: [0, -1, -1], ble: true, rows: "f----", finish: false },
                { tag: "bluetooth passed", steps: [1, 0, 1], ble: true, rows: "ps---", finish: false }
            ]
        }

        function test_communicationStepRows(data) {
            const screen = createTemporaryObject(screenDS, root, {
                hasBLE: data.ble, updateStep: data.steps[0], successStep: data.steps[1], activeStep: data.steps[2],
                newDSVersion: data.now || "", wantedDSVersion: data.wanted || ""
            })
            compareRows(screen, ["stepRowBLEUpload", "stepRowConnect", "stepRowUpload", "stepRowReboot", "stepRowCheck"], data.rows)
            compare(part(screen, "firmwareFinishButton").enabled, data.finish)
            compare(part(screen, "firmwareFinishButton").text, "Finish")
            compare(screen.subTitle, "Communication firmware")
            if (!data.ble)
                verify(!part(screen, "stepRowBLEUpload").visible, "a Bluetooth row without Bluetooth")
        }

        // The safety rows: FirstReset, SecondResetAndConnectFM1, UploadFM1, ConnectFM2,
        // UploadFM2, ConnectDS, ThirdReset, Check.
        function test_safetyStepRows_data() {
            return [
                { tag: "first reset", steps: [0, -1, 0], rows: "s-------", finish: false },
                { tag: "first upload", steps: [2, 1, 2], rows: "pps-----", finish: false },
                { tag: "second processor failed", steps: [3, 2, -1], rows: "pppf----", finish: false },
                { tag: "third reset", steps: [6, 5, 6], rows: "pppppps-", finish: false },
                { tag: "check", steps: [7, 6, 7], rows: "pppppppp", finish: true, now: "2.0", wanted: "2.0" },
                { tag: "check, other version", steps: [7, 6, 7], rows: "pppppppf", finish: true, now: "1.9", wanted: "2.0" }
            ]
        }

        function test_safetyStepRows(data) {
            const screen = createTemporaryObject(screenFM, root, {
                updateStep: data.steps[0], successStep: data.steps[1], activeStep: data.steps[2],
                newFMVersion: data.now || "", wantedFMVersion: data.wanted || ""
            })
            compareRows(screen, ["stepRowFirstReset", "stepRowSecondResetAndConnectFM1", "stepRowUploadFM1", "stepRowConnectFM2",
                                 "stepRowUploadFM2", "stepRowConnectDS", "stepRowThirdReset", "stepRowCheck"], data.rows)
            compare(part(screen, "firmwareFinishButton").enabled, data.finish)
            compare(part(screen, "firmwareFinishButton").text, "Done")
            compare(screen.subTitle, "Safety firmware")
        }

        function compareRows(screen, names, expected) {
            for (let i = 0; i < names.length; ++i) {
                const row = part(screen, names[i])
                const look = !row.visible ? "-"
                    : row.isActive ? "s"
                    : row.isSuccessFull ? "p" : "f"
                compare(look, expected[i], names[i])
                if (look === "s")
                    verify(part(row, "progressStepBusy").running, names[i] + " does not spin")
            }
        }

        // The safety steps, their title and "Done" follow the user's language.
        function test_safetyTextsInGerman() {
            Translator.loadTranslation("de_DE")
            const screen = createTemporaryObject(screenFM, root, { updateStep: 7, successStep: 6, activeStep: 7, newFMVersion: "2.0" })
            compare(part(part(screen, "stepRowFirstReset"), "firmwareStepText").text, "Setzen Sie das Gerät zurück.")
            compare(part(part(screen, "stepRowCheck"), "firmwareStepText").text, "Die Sicherheitsprozessoren haben jetzt die Version 2.0.")
            compare(part(screen, "firmwareFinishButton").text, "Fertig")
            compare(screen.subTitle, "Sicherheitsfirmware")
            const ds = createTemporaryObject(screenDS, root, { updateStep: 4 })
            compare(part(ds, "firmwareFinishButton").text, "Fertigstellen")
        }

        function test_uploadRowTextsAndBars() {
            const screen = createTemporaryObject(screenFM, root, { updateStep: 2, successStep: 1, activeStep: 2, uploadProgress: 0 })
            const upload = part(screen, "stepRowUploadFM1")
            compare(part(upload, "firmwareStepText").text, "Preparing file upload.")
            screen.uploadProgress = 40
            compare(part(upload, "firmwareStepText").text, "Uploading update file.")
            verify(part(upload, "firmwareStepBar").visible)
            compare(part(upload, "firmwareStepBar").value, 40)
            // Once passed the bar goes.
            screen.updateStep = 3
            screen.successStep = 2
            screen.activeStep = 3
            screen.uploadProgress = 0
            compare(part(upload, "firmwareStepText").text, "Uploading update file.")
            verify(!part(upload, "firmwareStepBar").visible)

            // The reboot bar runs while its step does and stops at full.
            const ds = createTemporaryObject(screenDS, root, { updateStep: 3, successStep: 2, activeStep: 3, rebootTickInterval: 5, rebootTicks: 290 })
            const reboot = part(ds, "stepRowReboot")
            verify(part(reboot, "firmwareStepBar").visible)
            compare(part(reboot, "firmwareStepBar").to, 300)
            tryCompare(ds, "rebootTicks", 300, 5000)
            wait(50)
            compare(ds.rebootTicks, 300)
            compare(part(ds, "rebootTimer").running, false)
        }

        function test_wrongProcessorPopupFollowsTheHandler() {
            const screen = createTemporaryObject(screenFM, root, { updateStep: 3, successStep: 2, activeStep: 3 })
            const popup = screen.wrongProcessorPopup
            verify(!popup.visible)
            screen.wrongFMConnected = true
            tryCompare(popup, "opened", true, 3000)
            compare(part(popup.contentItem.parent, "wrongProcessorText").text,
                    "The USB cable is connected to the wrong safety processor. Connect it to the other one.")
            screen.wrongFMConnected = false
            tryCompare(popup, "visible", false, 3000)
            screen.wrongFMConnected = true
            tryCompare(popup, "opened", true, 3000)
        }

        // The notices of an update that went wrong beyond its own rows: the safety processors
        // left on different versions, and the safety update withheld after a failed
        // communication update; each shown only when its handler value says so, in English and
        // German.
        function test_noticesOfAnUpdateThatWentWrong_data() {
            return [
                { tag: "processors differ", screen: screenFM, input: "processorsDiffer", notice: "firmwareProcessorsDifferText",
                  steps: [4, 3, -1],
                  en: "Only safety processor #1 has received the new firmware: the two safety processors now run different versions. Repeat the safety firmware update.",
                  de: "Nur Sicherheitsprozessor #1 hat die neue Firmware erhalten: Die beiden Sicherheitsprozessoren laufen jetzt mit unterschiedlichen Versionen. Wiederholen Sie das Update der Sicherheitsfirmware." },
                { tag: "safety update withheld", screen: screenDS, input: "safetyUpdateWithheld", notice: "firmwareSafetyWithheldText",
                  steps: [2, 1, -1],
                  en: "The communication firmware update did not succeed. The safety firmware update is not started.",
                  de: "Das Update der Kommunikationsfirmware ist nicht gelungen. Das Update der Sicherheitsfirmware wird nicht gestartet." }
            ]
        }

        function test_noticesOfAnUpdateThatWentWrong(data) {
            const properties = { updateStep: data.steps[0], successStep: data.steps[1], activeStep: data.steps[2] }
            const screen = createTemporaryObject(data.screen, root, properties)
            const notice = part(screen, data.notice)
            const finish = part(screen, "firmwareFinishButton")
            verify(!notice.visible)
            screen[data.input] = true
            verify(notice.visible)
            compare(notice.text, data.en)
            verify(notice.height > 0)
            // Between the rows and the button, all of it on the screen.
            const top = notice.mapToItem(screen, 0, 0).y
            verify(top + notice.height <= finish.mapToItem(screen, 0, 0).y, "the notice overlaps the button")
            verify(top >= 0)
            Translator.loadTranslation("de_DE")
            compare(notice.text, data.de)
            screen[data.input] = false
            verify(!notice.visible)
        }

        // The stage hands the handler's verdicts to the step screens.
        function test_stageBindsTheNoticesToTheHandler() {
            const fake = createTemporaryObject(handlerDouble, root)
            const stage = createTemporaryObject(updateStage, root, { handler: fake })
            fake.nextTask({ type: Task.FIRMWARE_UPDATE_DS })
            const ds = stage.stack.currentItem
            compare(ds.objectName, "screenFirmwareUpdateDS")
            verify(!part(ds, "firmwareSafetyWithheldText").visible)
            fake.safetyUpdateWithheld = true
            verify(part(ds, "firmwareSafetyWithheldText").visible)

            fake.nextTask({ type: Task.FIRMWARE_UPDATE_FM })
            tryVerify(function() { return stage.stack.currentItem.objectName === "screenFirmwareUpdateFM" }, 3000,
                      "the safety screen was not pushed")
            const fm = stage.stack.currentItem
            verify(!part(fm, "firmwareProcessorsDifferText").visible)
            fake.safetyProcessorsDiffer = true
            verify(part(fm, "firmwareProcessorsDifferText").visible)
        }

        // --- The update stage ------------------------------------------------------------------

        // Without a session the preparation fails: its message stays on the empty stage, and the
        // back button leads out.
        function test_failedPreparationShowsItsMessageAndTheWayBack() {
            const stage = createTemporaryObject(updateStage, root, { canGoBackward: true })
            const left = createTemporaryObject(spyComponent, root, { target: stage, signalName: "goBackward" })
            const task = TestSupport.emptyFirmwareUpdateTask()
            task.fileDS = fixtures.firmwarePackage("ds-0102.zip", "ds", 0x0102, false).toString().replace("file://", "")
            stage.handler.init(task)
            verify(stage.handler.isInitialized)
            stage.handler.startUpdate()
            const message = part(stage, "firmwarePreparationMessage")
            tryVerify(function() { return message.visible }, 10000, "the failure was never shown")
            // The reason is shown in the user's language and follows a switch of it.
            compare(message.text, "The device session is closed.")
            Translator.loadTranslation("de_DE")
            compare(message.text, "Die Verbindung zum Gerät ist geschlossen.")
            compare(stage.stack.depth, 1, "a step screen after a failed preparation")
            verify(stage.stack.enabled)
            const row = stage.titleComponent.createObject(root)
            verify(row.backButtonVisible)
            row.backButtonClicked()
            compare(left.count, 1)
            row.destroy()
        }

        function test_journeyFromTheHubToTheFirstStepSpinningAndBack() {
            const rig = hubInSession()
            rig.stage.firmwareUpdateStageFactory = watchedUpdateStage
            const page = fileChoice(rig.hub)
            page.selectFiles([fixtures.firmwarePackage("ds-0103.zip", "ds", 0x0103, false)])
            const start = part(page, "startFirmwareUpdateButton")
            tryVerify(function() { return start.enabled }, 10000, "the file was never accepted")
            const depth = rig.connection.stack.depth
            mouseClick(start)

            // The hub closes its session and hands on; the update stage takes its place and
            // its handler took the session: the preparation reaches the step screen.
            tryVerify(function() {
                const current = rig.connection.stack.currentItem
                return current && current.objectName === "stageFirmwareUpdate"
            }, 20000, "the update stage never opened")
            const stage = rig.connection.stack.currentItem
            compare(rig.connection.stack.depth, depth)
            tryVerify(function() { return stage.stack.currentItem.objectName === "screenFirmwareUpdateDS" }, 20000,
                      "no step screen: " + part(stage, "firmwarePreparationMessage").text)
            const screen = stage.stack.currentItem
            compare(screen.hasBLE, stage.handler.hasBLE)
            // The first report makes the device's first step run: the Bluetooth upload on a
            // device with Bluetooth, else the wait for the update port (the step table shows
            // these values as that row spinning, alone).
            const first = stage.handler.hasBLE ? 0 : 1
            tryVerify(function() { return stage.reports.length > 0 }, 10000, "no step was reported")
            compare(stage.reports[0], [first, -1, first])
            compare(screen.updateStep, stage.handler.updateStepDS)
            compare(screen.activeStep, stage.handler.activeStepDS)
            verify(!part(screen, "firmwareFinishButton").enabled)

            // Back steps to the stage's first page, then leaves; the stage with its handler goes.
            const row = part(rig.stage, "titleLoader").item
            mouseClick(part(row, "navigateBackButton"))
            tryCompare(stage.stack, "depth", 1, 3000)
            tryCompare(findChild(stage.stack, "navigationStackView"), "busy", false, 5000)
            mouseClick(part(part(rig.stage, "titleLoader").item, "navigateBackButton"))
            tryVerify(function() { return rig.connection.stack.currentItem !== stage }, 5000, "the stage was not left")
            verify(!rig.connection.stack.canGoForward, "forward would reach the update stage")
        }
    }
}
