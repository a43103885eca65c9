import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import "../support"
import "../support/hub_journey.js" as HubJourney

// The automatic setup from the hub against a simulated monitor, through the real handlers:
// the Setup tab's Auto Learn tile, the questionnaire, both measurements with the burner
// following the steps, the result of the simulated data, the write with its checksums and the
// functional validation, back to the hub's tab page. Then the full storage slots (replace one
// set, or store the new one nowhere) and "Not OK" on the write page.
//
// A minute of recording costs no minute here: the test stops the running page's timer and
// ticks it itself, and moves the measurement's clock on by the same 100 ms with every tick.
Item {
    id: root

    width: 600
    height: 800

    Component {
        id: journeyFrame
        StageJourney {}
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    Component {
        id: journeyRig
        AutoSetupJourneyRig {}
    }

    Component {
        id: credentialRig
        CredentialRig {}
    }

    KivoTestCase {
        id: testCase
        name: "AutoSetupJourney"
        when: windowShown

        // The range A settings the device holds before the setup: the IR channel, UV filter 1,
        // IR filter 3, threshold 1000, block threshold 50 %, FFDT 1.5 s.
        readonly property var deviceBefore: ({ ffdt: 150, filterUV: 1, filterIR: 3, uiWeight: 0, threshold: 1000, blockThreshold: 50 })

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

        // A monitor with the setup's device parts, its range A seeded, and a hub logged in
        // with an account of its own that holds the Safety Expert role (with Technician and
        // Operator, as the role holds them).
        function connectedHub(storedSets) {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const rig = createTemporaryObject(journeyRig, root)
            verify(rig.attach(monitor))
            verify(rig.setRangeSettings(0, deviceBefore))
            for (const set of storedSets || [])
                verify(rig.store(set))
            verify(createTemporaryObject(credentialRig, root).addAccount(monitor, "learner", 64 | 4 | 2, "learner-pw"))
            const journey = createTemporaryObject(journeyFrame, root, { monitor: monitor })
            const hub = HubJourney.connectAndLogIn(testCase, journey.main, monitor, true, { name: "learner", password: "learner-pw" })
            hub.handler.accquireRoleSafetyExpert()
            tryVerify(function() { return hub.handler.userIsSafetyExpert }, 5000, "the safety expert role never reached the hub")
            compare(hub.handler.activeRange, 0)
            return { rig: rig, hub: hub }
        }

        // Setup tab, Auto Learn tile: the setup stage hosts the automatic setup once its
        // handler has read the device; the burner and the measurement clock follow it.
        function openAutoLearn(run) {
            const hub = run.hub
            const tab = part(hub, "tabButtonSetup")
            tryVerify(function() {
                if (hub.currentTab !== 0 && !hub.handler.isBusy)
                    mouseClick(tab)
                return hub.currentTab === 0
            }, 5000, "the Setup tab never showed")
            const tile = part(hub, "setupAutomaticTile")
            tryVerify(function() { return tile.visible && tile.isEnabled() }, 5000, "the Auto Learn tile is not open to the user")
            // The Setup page slides in from the Status tab, a page still sliding drops a click, and
            // a busy hub takes none: the tile must hold its place from one look to the next.
            let lastX = NaN
            tryVerify(function() {
                const x = tile.mapToItem(hub, 0, 0).x
                const resting = x >= 0 && x === lastX
                lastX = x
                return resting && !hub.handler.isBusy && hub.stack.enabled
            }, 5000, "the Setup page never came to rest")
            mouseClick(tile)
            compare(hub.stack.currentItem.objectName, "stageDeviceSetup", "the tile opened no setup")
            const setup = waitForTop(hub.stack, "stageDeviceSetup")
            compare(setup.startFailure, "")
            const screen = waitForTop(setup.stack, "screenAutomaticSetup")
            tryVerify(function() { return !setup.handler.isBusy && setup.handler.currentFFDT === deviceBefore.ffdt }, 30000,
                      "the setup never read the device")
            compare(setup.handler, screen.handler)
            verify(screen.canEditFFDT, "the safety expert may change the FFDT")
            compare(setup.title, qsTrId("screen_title_auto_setup"))
            verify(run.rig.follow(setup.handler))
            return { stage: setup, screen: screen, stack: setup.stack }
        }

        // The page of that name is on top of the stack and its push has ended.
        function waitForTop(stack, name) {
            const view = part(stack, "navigationStackView")
            tryVerify(function() {
                return stack.currentItem && stack.currentItem.objectName === name && view.currentItem.StackView.status === StackView.Active
            }, 30000, name + " never came on top")
            return stack.currentItem
        }

        // The stack's pages from the bottom, by name, and nothing to go forward to.
        function compareStack(stack, names, what) {
            const view = part(stack, "navigationStackView")
            const shown = []
            for (let i = 0; i < view.depth; ++i)
                shown.push(view.get(i).objectName)
            compare(shown, names, what)
            verify(!stack.canGoForward, what + ": nothing to go forward to")
        }

        function answer(choice, left) {
            verify(choice.visible, choice.objectName + " shown")
            mouseClick(part(choice, left ? "twoButtonChoiceLeft" : "twoButtonChoiceRight"))
        }

        // Records while the burner does what the step asked: the page's ticks of 100 ms, each
        // moving the measurement's clock on as much, held while the device read that goes
        // with the recording runs. The technician stops as soon as the page allows it: the
        // evaluation must take what the page called sufficient.
        function record(page, rig, name) {
            page.progressTimer.stop()
            // The page's own timer ran while the page came in: its ticks count as well.
            rig.advanceClock(page.progress.counter * 100)
            if (name !== undefined) {
                page.nameField.forceActiveFocus()
                keySequence(StandardKey.SelectAll)
                for (const letter of name)
                    keyClick(letter)
                compare(page.customRecordingName, name)
            }
            const tick = function() { page.tick(); rig.advanceClock(100) }
            for (let i = 0; i < page.progress.targetValue && !page.progress.atTarget; ++i)
                tick()
            tryVerify(function() { tick(); return page.progress.atTarget }, 30000, "the recording never had enough data")
            compare(page.actionButton.text, qsTrId("button_stop_recording"))
            mouseClick(page.actionButton)
        }

        // Setup → Auto Learn → FFDT right → new measurement → burner on, can be turned off →
        // flame measurement → name → stop → background start → confirm → running → stop →
        // result → Apply → write → OK → validation → Accept, in English and in German.
        function test_flameFirstJourney_data() {
            return [
                { tag: "en", language: "en_US", apply: "Apply settings" },
                { tag: "de", language: "de_DE", apply: "Einstellungen übernehmen" },
            ]
        }

        function test_flameFirstJourney(data) {
            Translator.loadTranslation(data.language)
            const run = connectedHub([])
            const learn = openAutoLearn(run)
            const screen = learn.screen
            compareStack(learn.stack, ["screenAutomaticSetup"], "questionnaire")
            verify(!screen.measurementChoice.visible, "nothing stored on the device: no measurement choice")
            answer(screen.ffdtCheck, true)
            verify(part(screen, "autoSetupNewMeasurementText").visible)
            answer(screen.burnerOnChoice, true)
            answer(screen.burnerOffChoice, true)
            mouseClick(part(screen, "startWithFlameButton"))

            const flame = waitForTop(learn.stack, "screenAutomaticSetupMeasurementRunning")
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupMeasurementRunning"], "flame recording")
            compare(flame.subTitle, qsTrId("screen_subtitle_auto_measuring_flame"))
            record(flame, run.rig, "Burner A")

            const backgroundStart = waitForTop(learn.stack, "screenAutomaticSetupMeasurementStart")
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupMeasurementStart"], "background start")
            compare(backgroundStart.subTitle, qsTrId("screen_subtitle_auto_backlight_measurement"))
            verify(!backgroundStart.startButton.enabled, "not before the burner is confirmed off")
            mouseClick(backgroundStart.confirmBox)
            mouseClick(backgroundStart.startButton)

            const background = waitForTop(learn.stack, "screenAutomaticSetupMeasurementRunning")
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupMeasurementStart",
                                       "screenAutomaticSetupMeasurementRunning"], "background recording")
            compare(background.subTitle, qsTrId("screen_subtitle_auto_measuring_backlight"))
            record(background, run.rig)

            const result = waitForTop(learn.stack, "screenAutomaticSetupResult")
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupMeasurementStart",
                                       "screenAutomaticSetupResult"], "result")
            tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
            checkResultOfTheExampleBurner(result)
            compare(result.applyButton.text, data.apply)

            mouseClick(result.applyButton)
            const write = waitForTop(learn.stack, "screenUnlockAndWrite")
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupMeasurementStart",
                                       "screenAutomaticSetupResult", "screenUnlockAndWrite"], "write")
            compare(write.title, qsTrId("screen_title_auto_setup"))
            verify(!write.showReadProgress)
            tryVerify(function() { return write.transferDone && write.checkSumsKnown }, 60000,
                      "the write never finished: " + write.writeProgress + " " + write.checkSumRead)
            compare(write.checkSumRead, write.checkSumWritten)
            compare(part(write, "checkSumWrittenBox").text, part(write, "checkSumReadBox").text)

            // The device holds the suggestion in both controllers and both sections; the FFDT
            // stays; the named flame recording is stored in the first free slot.
            const onDevice = run.rig.rangeSettings(0)
            compare(onDevice, { ffdt: 150, filterUV: 5, filterIR: 6, uiWeight: 100, threshold: 2000, blockThreshold: 110,
                                sectionsAgree: true })
            compare(run.rig.savedComment(0), "Burner A")

            tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
            mouseClick(part(write, "okButton"))
            tryCompare(write.functionalValidationDialog, "opened", true, 3000)
            mouseClick(part(write.functionalValidationDialog.footer, "dialogAcceptButton"))
            tryCompare(run.hub.stack, "depth", 1, 5000)
            compare(run.hub.stack.currentItem.objectName, "hubTabPage")
            verify(!run.hub.stack.canGoForward, "the setup stage is gone")
        }

        // Every flame slot of the device is in use when the new flame recording is to be
        // stored: the user replaces one stored set (that slot then holds the new recording), or
        // stores it nowhere (the device keeps every set); either way the setup goes on with the
        // recording to the result.
        function test_fullFlameSlots_data() {
            return [
                { tag: "replace", replace: true, language: "en_US" },
                { tag: "store nowhere", replace: false, language: "de_DE" },
            ]
        }

        function test_fullFlameSlots(data) {
            Translator.loadTranslation(data.language)
            const sets = []
            for (let i = 0; i < 10; ++i)
                sets.push({ block: "external", position: i, comment: "Old " + i, range: 0, date: 1700000000 + i })
            const run = connectedHub(sets)
            const learn = openAutoLearn(run)
            const screen = learn.screen
            answer(screen.ffdtCheck, true)
            answer(screen.measurementChoice, false)
            answer(screen.burnerOnChoice, true)
            answer(screen.burnerOffChoice, false)
            verify(!screen.addStoredChoice.visible, "no stored background set to add")
            mouseClick(part(screen, "startFlameOnlyButton"))
            const running = waitForTop(learn.stack, "screenAutomaticSetupMeasurementRunning")
            record(running, run.rig, "New burner")

            const dialog = screen.slotDialog
            tryCompare(dialog, "opened", true, 30000)
            verify(!dialog.acceptButtonEnabled, "nothing chosen yet")
            compare(screen.slotSelection.model.count, 10, "every occupied flame slot offered")
            const errors = learn.stage.errorDialog
            if (data.replace) {
                mouseClick(part(dialog.contentItem, "selectableItem_1"))
                verify(dialog.acceptButtonEnabled)
                const replaced = screen.slotSelection.selected.get(0).model.commentFlame
                verify(/^Old \d$/.test(replaced), replaced)
                mouseClick(part(dialog.footer, "dialogAcceptButton"))
                waitForTop(learn.stack, "screenAutomaticSetupResult")
                compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupResult"], "one measurement: result")
                const slot = Number(replaced.slice(4))
                compare(run.rig.savedComment(slot), "New burner")
                for (let i = 0; i < 10; ++i) {
                    if (i !== slot)
                        compare(run.rig.savedComment(i), "Old " + i, "slot " + i)
                }
                verify(!errors.opened)
            } else {
                mouseClick(part(dialog.footer, "dialogRejectButton"))
                const result = waitForTop(learn.stack, "screenAutomaticSetupResult")
                compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupResult"], "one measurement: result")
                tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
                verify(result.hasSuggestion, "the recording was evaluated: " + result.errorMessage)
                for (let i = 0; i < 10; ++i) {
                    compare(run.rig.storedComment(i), "Old " + i, "slot " + i)
                    compare(run.rig.savedComment(i), "", "nothing saved in slot " + i)
                }
                verify(!errors.opened)
            }
            verify(!dialog.visible)
        }

        // "Not OK" on the write page: the result page comes back with the values read from
        // the device again (here changed meanwhile), keeps the selection, and a second Apply
        // writes it.
        function test_notOkReturnsToTheResultReadAgain() {
            Translator.loadTranslation("de_DE")
            const run = connectedHub([])
            const learn = openAutoLearn(run)
            const screen = learn.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, false)
            answer(screen.burnerReadyChoice, false)
            mouseClick(part(screen, "startBacklightOnlyButton"))
            record(waitForTop(learn.stack, "screenAutomaticSetupMeasurementRunning"), run.rig)
            const result = waitForTop(learn.stack, "screenAutomaticSetupResult")
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupResult"], "one measurement: result")
            tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
            // The background alone: the default filters, the UV channel, the floor 1400.
            compare(result.settingsQuality, 0, result.errorMessage)
            compare([result.selectedUIWeight, result.selectedFilterUV, result.selectedFilterIR, result.selectedThreshold,
                     result.selectedBlockThreshold], [100, 5, 5, 1400, 110])
            compare(result.currentThreshold, deviceBefore.threshold)

            mouseClick(result.applyButton)
            let write = waitForTop(learn.stack, "screenUnlockAndWrite")
            tryVerify(function() { return write.transferDone && write.checkSumsMatch }, 60000, "the first write never finished")
            compare(run.rig.rangeSettings(0).threshold, 1400)
            tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
            verify(run.rig.setRangeSettings(0, { threshold: 1777, filterUV: 3, blockThreshold: 60 }))
            mouseClick(part(write, "notOkButton"))

            compare(waitForTop(learn.stack, "screenAutomaticSetupResult"), result)
            compareStack(learn.stack, ["screenAutomaticSetup", "screenAutomaticSetupResult"], "back at the result")
            tryVerify(function() { return result.currentThreshold === 1777 }, 30000, "the device was not read again")
            compare([result.currentUIWeight, result.currentFilterUV, result.currentFilterIR, result.currentBlockThreshold],
                    [100, 2, 5, 60])
            compare(part(result, "autoResultThresholdSectionCurrent").value, "1777")
            compare(part(result, "autoResultThresholdSectionSelected").value, "1400")

            tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
            mouseClick(result.applyButton)
            write = waitForTop(learn.stack, "screenUnlockAndWrite")
            tryVerify(function() { return write.transferDone && write.checkSumsMatch }, 60000, "the second write never finished")
            const onDevice = run.rig.rangeSettings(0)
            compare([onDevice.threshold, onDevice.filterUV, onDevice.blockThreshold, onDevice.sectionsAgree], [1400, 6, 110, true])
            tryVerify(function() { return !learn.stage.handler.isBusy }, 10000)
            mouseClick(part(write, "okButton"))
            tryCompare(write.functionalValidationDialog, "opened", true, 3000)
            mouseClick(part(write.functionalValidationDialog.footer, "dialogAcceptButton"))
            tryCompare(run.hub.stack, "depth", 1, 5000)
            compare(run.hub.stack.currentItem.objectName, "hubTabPage")
        }

        // The example burner on a UV and IR monitor: filter 5 of the UV channel (flame
        // minimum 4000 over a background of at most 800), a threshold of half the flame
        // minimum (the background's 1200 is raised to the floor 1400, then to 2000), block
        // threshold 110 %, rated good; the device's own values beside them.
        function checkResultOfTheExampleBurner(result) {
            verify(result.hasSuggestion, "no suggestion: " + result.errorMessage)
            compare(result.settingsQuality, 0, result.errorMessage)
            compare(part(result, "autoResultQuality").qualityRating, 0)
            verify(result.applyButton.visible)
            verify(!result.cancelButton.visible)
            const filters = result.filterModel
            const rows = {
                autoResultChannelSection: ["IR", "UV", "UV"],
                // The filters of the selected channel: the device's UV filter 1 beside filter 5.
                autoResultFilterSection: [filters.get(0).displayName, filters.get(4).displayName, filters.get(4).displayName],
                autoResultThresholdSection: ["1000", "2000", "2000"],
            }
            for (const section in rows) {
                verify(part(result, section).visible, section)
                compare([part(result, section + "Current").value, part(result, section + "Suggested").value,
                         part(result, section + "Selected").value], rows[section], section)
            }
            verify(!part(result, "autoResultBlockSection").visible, "block rows hidden until asked for")
            result.blockSection.checked = true
            compare([part(result, "autoResultBlockSectionCurrent").value, part(result, "autoResultBlockSectionSuggested").value,
                     part(result, "autoResultBlockSectionSelected").value], ["50%", "110%", "110%"])
        }
    }
}
