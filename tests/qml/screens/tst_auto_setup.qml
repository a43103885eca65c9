import QtQuick
import QtTest
import QtQuick.Controls
import Kivo.Style
import Kivo.Test
import Kivo.Models
import Handler.Task 1.0
import Handler.AutoSetup 1.0
import "qrc:/screens"
import "qrc:/navigation"
import "../support"

// The automatic setup screens: the questionnaire and its start buttons, the pages its handler's
// steps put on the setup stack (against a simulated monitor), the running page's clock, and the
// result page's rating rules, editors and write-back.
Item {
    id: root

    width: 600
    height: 800

    // The setup stage as far as the automatic setup uses it: a page stack.
    Component {
        id: stageComponent
        Item {
            anchors.fill: parent
            readonly property alias stack: stackNavigation
            StackViewNavigation {
                id: stackNavigation
                anchors.fill: parent
            }
        }
    }

    Component {
        id: setupComponent
        ScreenAutomaticSetup {}
    }

    Component {
        id: deviceComponent
        SimulatedAutoSetup {}
    }

    Component {
        id: runningComponent
        ScreenAutomaticSetupMeasurementRunning { anchors.fill: parent }
    }

    Component {
        id: startComponent
        ScreenAutomaticSetupMeasurementStart { anchors.fill: parent; showConfirmBox: true }
    }

    Component {
        id: resultComponent
        ScreenAutomaticSetupResult { anchors.fill: parent }
    }

    Component {
        id: autoLearnComponent
        SimulatedAutoLearn {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    KivoTestCase {
        id: testCase
        name: "AutoSetupScreens"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        // The screen on a setup stack, its handler initialised on a simulated monitor that
        // holds the given stored measurements.
        function setupOnDevice(storedSets, heldSettings) {
            const device = createTemporaryObject(deviceComponent, root)
            for (const set of storedSets || [])
                verify(device.store(set))
            if (heldSettings)
                verify(device.holdRangeSettings(heldSettings))
            const stage = createTemporaryObject(stageComponent, root)
            const screen = createTemporaryObject(setupComponent, stage, {
                stack: stage.stack, stage: stage, width: root.width, height: root.height,
                activeRange: device.activeRange
            })
            // Prepared once the settings are read and the stored sets looked at.
            const looked = spy(screen.handler, "hasStoredMeasurementsChanged")
            verify(device.init(screen.handler))
            tryVerify(function() { return screen.handler.isInitialized && looked.count > 0 && !screen.handler.isBusy }, 30000)
            stage.stack.push(screen)
            waitForTop(stage.stack, "screenAutomaticSetup")
            return { device: device, stage: stage, screen: screen, stack: stage.stack }
        }

        // The page of that name is on top and its push has ended (a moving stack takes no input).
        function waitForTop(stack, name) {
            tryVerify(function() { return stack.currentItem && stack.currentItem.objectName === name
                                          && stack.currentItem.StackView.status === StackView.Active }, 60000)
            return stack.currentItem
        }

        // Tool bars place their buttons after a layout pass: click once the button is placed.
        function clickPlaced(parentItem, name) {
            tryVerify(function() {
                const b = findChild(parentItem, name)
                return b && b.visible && b.Window.window !== null
            }, 5000, name + " placed")
            // Placed, but the row may still be laid out anew: click after the next frame.
            waitForFrame(parentItem)
            mouseClick(findChild(parentItem, name))
        }

        function answer(choice, left) {
            verify(choice.visible, choice.objectName + " shown")
            mouseClick(part(choice, left ? "twoButtonChoiceLeft" : "twoButtonChoiceRight"))
        }

        function visibleStartButtons(screen) {
            return screen.startButtons.filter(function(b) { return b.visible }).map(function(b) { return b.objectName })
        }

        readonly property var flameSet: ({ block: "external", position: 0, comment: "Flame 1", range: 2, date: 1700000000 })
        readonly property var backlightSet: ({ block: "external", position: 100, comment: "Background 1", range: 2, date: 1700000000 })

        // Answers, top to bottom, each [choice name, left?]; the one start button they leave and
        // the plan its click hands to the handler.
        function test_questionnaire_data() {
            return [
                { tag: "flame first", stored: [], answers: [["ffdtCheck", true], ["burnerOnChoice", true], ["burnerOffChoice", true]],
                  button: "startWithFlameButton",
                  plan: [Task.SELECT_AUTOMATIC_SETUP, Task.AUTO_FLAME_MEASUREMENT, Task.AUTO_WAIT_BACKLIGHT_MEASUREMENT,
                         Task.AUTO_BACKLIGHT_MEASUREMENT, Task.APPROVE_AUTO_RESULT, Task.FINISH_SETUP, Task.RETURN_TO_AUTO_RESULT] },
                { tag: "background first", stored: [], answers: [["ffdtCheck", true], ["burnerOnChoice", false], ["burnerReadyChoice", true]],
                  button: "startWithBacklightButton",
                  plan: [Task.SELECT_AUTOMATIC_SETUP, Task.AUTO_BACKLIGHT_MEASUREMENT, Task.AUTO_WAIT_FLAME_MEASUREMENT,
                         Task.AUTO_FLAME_MEASUREMENT, Task.APPROVE_AUTO_RESULT, Task.FINISH_SETUP, Task.RETURN_TO_AUTO_RESULT] },
                { tag: "background only", stored: [], answers: [["ffdtCheck", true], ["burnerOnChoice", false], ["burnerReadyChoice", false]],
                  button: "startBacklightOnlyButton",
                  plan: [Task.SELECT_AUTOMATIC_SETUP, Task.AUTO_BACKLIGHT_MEASUREMENT, Task.APPROVE_AUTO_RESULT, Task.FINISH_SETUP,
                         Task.RETURN_TO_AUTO_RESULT] },
                { tag: "flame only with stored background", stored: ["backlight"],
                  answers: [["ffdtCheck", true], ["measurementChoice", false], ["burnerOnChoice", true], ["burnerOffChoice", false], ["addStoredChoice", true]],
                  button: "startFlameOnlyButton",
                  plan: [Task.SELECT_AUTOMATIC_SETUP, Task.AUTO_FLAME_MEASUREMENT, Task.AUTO_SELECT_BACKLIGHT_MEASUREMENT,
                         Task.APPROVE_AUTO_RESULT, Task.FINISH_SETUP, Task.RETURN_TO_AUTO_RESULT] },
                { tag: "flame only, stored background declined", stored: ["backlight"],
                  answers: [["ffdtCheck", true], ["measurementChoice", false], ["burnerOnChoice", true], ["burnerOffChoice", false], ["addStoredChoice", false]],
                  button: "startFlameOnlyButton",
                  plan: [Task.SELECT_AUTOMATIC_SETUP, Task.AUTO_FLAME_MEASUREMENT, Task.APPROVE_AUTO_RESULT, Task.FINISH_SETUP,
                         Task.RETURN_TO_AUTO_RESULT] },
                { tag: "stored measurements only", stored: ["flame", "backlight"], answers: [["ffdtCheck", true], ["measurementChoice", true]],
                  button: "startWithStoredButton",
                  plan: [Task.AUTO_NO_MEASUREMENT, Task.AUTO_SELECT_FLAME_MEASUREMENT, Task.AUTO_SELECT_BACKLIGHT_MEASUREMENT,
                         Task.APPROVE_AUTO_RESULT, Task.FINISH_SETUP, Task.RETURN_TO_AUTO_RESULT] },
            ]
        }

        function test_questionnaire(data) {
            const sets = data.stored.map(function(kind) { return kind === "flame" ? flameSet : backlightSet })
            const run = setupOnDevice(sets)
            const screen = run.screen
            compare(visibleStartButtons(screen), [], "no start button before the answers")
            for (let i = 0; i < data.answers.length; ++i) {
                const choice = screen[data.answers[i][0]]
                if (i < data.answers.length - 1 || data.answers.length === 1)
                    compare(visibleStartButtons(screen).length, 0, "no start button before " + choice.objectName)
                answer(choice, data.answers[i][1])
            }
            compare(visibleStartButtons(screen), [data.button])
            verifyTextsReadable(screen)
            mouseClick(part(screen, data.button))
            tryVerify(function() { return run.device.stepIndex() >= 1 }, 30000)
            // Compared as numbers: the plan comes back as plain integers.
            compare(JSON.stringify(run.device.plan()), JSON.stringify(data.plan))
        }

        function test_new_measurement_text_without_stored_measurements() {
            const run = setupOnDevice([])
            const text = part(run.screen, "autoSetupNewMeasurementText")
            verify(!run.screen.measurementChoice.visible)
            verify(!text.visible)
            // The list's active range follows the page's.
            run.screen.activeRange = 0
            run.screen.activeRange = run.device.activeRange
            answer(run.screen.ffdtCheck, true)
            verify(text.visible)
            verify(!run.screen.measurementChoice.visible, "no choice without stored measurements")
            verify(run.screen.burnerOnChoice.visible)
        }

        function test_wrong_ffdt_hides_measurement_choice_until_changed() {
            const run = setupOnDevice([flameSet])
            const screen = run.screen
            answer(screen.ffdtCheck, false)
            verify(screen.newFfdtRow.visible)
            verify(!screen.measurementChoice.visible)
            verify(!screen.burnerOnChoice.visible)
            screen.canEditFFDT = true
            mouseClick(screen.newFfdtRow)
            verify(screen.newFfdtRow.editorIsOpen)
            screen.ffdtSelector.selectedFFDT = screen.handler.currentFFDT / 100 + 0.5
            clickPlaced(screen.newFfdtRow, "keyValueAcceptButton")
            compare(screen.handler.ffdt, screen.handler.currentFFDT + 50)
            verify(screen.measurementChoice.visible)
        }

        function test_ffdt_editor_asks_for_login_then_opens() {
            const run = setupOnDevice([])
            const screen = run.screen
            const login = spy(screen, "requestLogin")
            answer(screen.ffdtCheck, false)
            mouseClick(screen.newFfdtRow)
            compare(login.count, 1)
            verify(!screen.newFfdtRow.editorIsOpen)
            screen.canEditFFDT = true
            verify(screen.newFfdtRow.editorIsOpen, "opens after the login by itself")
        }

        // Accepting the editor as shown leaves the handler's FFDT alone, off the grid or not.
        function test_ffdt_accept_without_change_stores_nothing() {
            const run = setupOnDevice([])
            const screen = run.screen
            screen.canEditFFDT = true
            screen.handler.ffdt = 120
            answer(screen.ffdtCheck, false)
            mouseClick(screen.newFfdtRow)
            verify(screen.newFfdtRow.editorIsOpen)
            compare(screen.ffdtSelector.selectedFFDT, 1.2, "shown as it is")
            clickPlaced(screen.newFfdtRow, "keyValueAcceptButton")
            verify(!screen.newFfdtRow.editorIsOpen)
            compare(screen.handler.ffdt, 120)
        }

        // The recording's ticks; then, while the device read that goes with the recording
        // still runs, the page waits for it.
        function finishRunning(page) {
            page.progressTimer.stop()
            for (let i = 0; i < page.progress.targetValue && !page.progress.atTarget; ++i)
                page.tick()
            tryVerify(function() { page.tick(); return page.progress.atTarget }, 30000, "recording complete")
            mouseClick(page.actionButton)
        }

        // The stack holds, top to bottom, what the plan's table says at each step.
        function test_flame_first_plan_to_result_and_write() {
            const run = setupOnDevice([])
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, true)
            answer(screen.burnerOffChoice, true)
            mouseClick(part(screen, "startWithFlameButton"))
            const flameRunning = waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning")
            compare(run.stack.depth, 2)
            compare(flameRunning.objectName, "screenAutomaticSetupMeasurementRunning")
            compare(flameRunning.subTitle, qsTrId("screen_subtitle_auto_measuring_flame"))
            flameRunning.customRecordingName = "Burner A"
            finishRunning(flameRunning)
            waitForTop(run.stack, "screenAutomaticSetupMeasurementStart")
            compare(run.stack.depth, 2, "the running page made way for the start page")
            const backlightStart = run.stack.currentItem
            compare(backlightStart.subTitle, qsTrId("screen_subtitle_auto_backlight_measurement"))
            verify(!backlightStart.startButton.enabled)
            mouseClick(backlightStart.confirmBox)
            mouseClick(backlightStart.startButton)
            waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning")
            compare(run.stack.depth, 3)
            finishRunning(run.stack.currentItem)
            waitForTop(run.stack, "screenAutomaticSetupResult")
            compare(run.stack.depth, 3, "main page, background start page, result page")
            const result = run.stack.currentItem
            compare(result.filterModel, screen.handler.filterListModel)
            compare(result.suggestedThreshold, screen.handler.suggestedIntensityThreshold)
            compare(result.selectedThreshold, screen.handler.suggestedIntensityThreshold)
            compare(result.settingsQuality, screen.handler.settingsQuality)
            waitForFrame(result)
            verifyTextsReadable(result)
            // A step announced again is on top already: no second result page.
            screen.dispatch({ type: Task.APPROVE_AUTO_RESULT })
            compare(run.stack.depth, 3)
            compare(run.stack.currentItem, result)

            // Apply: the selection goes to the handler, then the write page follows.
            result.selectedBlockThreshold = 25
            result.settingsQuality = 0
            const wanted = { filter: result.selectedFilter, uiWeight: result.selectedUIWeight,
                             threshold: result.selectedThreshold }
            mouseClick(result.applyButton)
            compare(screen.handler.filter, wanted.filter)
            compare(screen.handler.uiWeight, wanted.uiWeight)
            compare(screen.handler.intensityThreshold, wanted.threshold)
            compare(screen.handler.blockThreshold, 25)
            waitForTop(run.stack, "screenUnlockAndWrite")
            compare(run.stack.depth, 4)
            const write = run.stack.currentItem
            tryVerify(function() { return write.checkSumsMatch }, 60000)
            verifyTextsReadable(write)
            const onDevice = run.device.rangeSettingsOnDevice()
            compare(onDevice.threshold, wanted.threshold)
            compare(onDevice.blockThreshold, 25)
            compare(onDevice.uiWeight, wanted.uiWeight)
            // OK and the accepted functional validation end the setup.
            const finished = spy(screen, "finished")
            mouseClick(part(write, "okButton"))
            tryCompare(write.functionalValidationDialog, "opened", true)
            write.functionalValidationDialog.accept()
            compare(finished.count, 1)
        }

        function test_cancel_in_flame_first_plan_returns_to_main_page() {
            const run = setupOnDevice([])
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, true)
            answer(screen.burnerOffChoice, true)
            mouseClick(part(screen, "startWithFlameButton"))
            const running = waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning")
            // The same step announced again starts no second page or measurement.
            screen.dispatch({ type: Task.AUTO_FLAME_MEASUREMENT })
            compare(run.stack.depth, 2)
            compare(run.stack.currentItem, running)
            mouseClick(running.actionButton)
            verify(!running.actionButton.enabled, "a second cancel is impossible")
            compare(waitForTop(run.stack, "screenAutomaticSetup"), screen)
            compare(run.stack.depth, 1)
            verify(!run.stack.canGoForward)
        }

        function test_cancel_in_background_first_plan_returns_to_flame_start() {
            const run = setupOnDevice([])
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, false)
            answer(screen.burnerReadyChoice, true)
            mouseClick(part(screen, "startWithBacklightButton"))
            finishRunning(waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning"))
            waitForTop(run.stack, "screenAutomaticSetupMeasurementStart")
            const flameStart = run.stack.currentItem
            mouseClick(flameStart.confirmBox)
            mouseClick(flameStart.startButton)
            mouseClick(waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning").actionButton)
            compare(waitForTop(run.stack, "screenAutomaticSetupMeasurementStart"), flameStart)
            compare(run.stack.depth, 2)
            // Its button starts the flame measurement anew.
            mouseClick(flameStart.startButton)
            waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning")
            compare(run.stack.depth, 3)
        }

        function rowValue(model, row, role) {
            return model.data(model.index(row, 0), role)
        }

        function selectRow(page, index) {
            const row = findChild(page.grid, "selectableItem_" + index)
            verify(row, "row " + index + " listed")
            mouseClick(row)
        }

        // Stored measurements only: a selection page per kind, each opened with its kind's and
        // the active range's filter, the placeholder row always listed, then the result.
        function test_stored_measurements_plan() {
            const run = setupOnDevice([flameSet, backlightSet,
                                       { block: "external", position: 1, comment: "Other range", range: 0, date: 1700000000 }])
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.measurementChoice, true)
            mouseClick(part(screen, "startWithStoredButton"))
            const flamePage = waitForTop(run.stack, "screenAutomaticSetupSelectMeasurement")
            compare(flamePage.subTitle, qsTrId("screen_subtitle_auto_select_flame_measurement"))
            tryVerify(function() { return flamePage.sortFilterModel.rowCount() === 2 }, 10000,
                      "placeholder and the active range's flame set, not " + flamePage.sortFilterModel.rowCount())
            verify(!flamePage.selectButton.enabled)
            // Removing the active-range chip unticks its box and lists the other range's set.
            const rangeBox = part(flamePage.filterBar.filterItem, "selectMeasurementActiveRangeFilter")
            verify(rangeBox.checked)
            flamePage.filterBar.removeFilter(AutoLearnListModel.IsActiveRange)
            verify(!rangeBox.checked)
            tryVerify(function() { return flamePage.sortFilterModel.rowCount() === 3 }, 10000)
            rangeBox.checked = true
            compare(flamePage.filterBar.activeFilters().sort(), [AutoLearnListModel.HasFlameData, AutoLearnListModel.IsActiveRange].sort())
            tryVerify(function() { return flamePage.sortFilterModel.rowCount() === 2 }, 10000)
            selectRow(flamePage, 1)
            compare(flamePage.selectedMeasurementUUID, rowValue(flamePage.sortFilterModel, 1, AutoLearnListModel.UUID))
            mouseClick(flamePage.selectButton)
            tryVerify(function() { return run.stack.currentItem !== flamePage }, 30000)
            const backlightPage = waitForTop(run.stack, "screenAutomaticSetupSelectMeasurement")
            compare(backlightPage.subTitle, qsTrId("screen_subtitle_auto_select_backlight_measurement"))
            tryVerify(function() { return backlightPage.sortFilterModel.rowCount() === 2 }, 10000)
            // The placeholder stands for no stored measurement and is handed on like any row.
            selectRow(backlightPage, 0)
            verify(rowValue(backlightPage.sortFilterModel, 0, AutoLearnListModel.IsDummyEntry))
            compare(backlightPage.selectedMeasurementUUID, rowValue(backlightPage.sortFilterModel, 0, AutoLearnListModel.UUID))
            mouseClick(backlightPage.selectButton)
            waitForTop(run.stack, "screenAutomaticSetupResult")
            compare(run.stack.depth, 4, "main page, both selection pages, result page")
        }

        // "Not OK" on the write page: back to the result page with the values read again.
        function test_rejected_transfer_returns_to_result() {
            const run = setupOnDevice([])
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, false)
            answer(screen.burnerReadyChoice, false)
            mouseClick(part(screen, "startBacklightOnlyButton"))
            finishRunning(waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning"))
            const result = waitForTop(run.stack, "screenAutomaticSetupResult")
            compare(run.stack.depth, 2, "main page, result page")
            result.currentThreshold = 1
            result.settingsQuality = 0
            mouseClick(result.applyButton)
            const write = waitForTop(run.stack, "screenUnlockAndWrite")
            tryVerify(function() { return write.transferDone && write.checkSumsMatch }, 60000)
            mouseClick(part(write, "notOkButton"))
            compare(waitForTop(run.stack, "screenAutomaticSetupResult"), result)
            verify(!run.stack.canGoForward, "the write page is gone")
            compare(result.currentThreshold, run.device.rangeSettingsOnDevice().threshold)
        }

        // A typed threshold the 32-bit parameter cannot hold never reaches the device: the
        // dialog keeps the threshold and says why, the handler refuses it as well, and Apply
        // writes the threshold the page shows.
        function test_typed_threshold_beyond_32_bits_never_reaches_the_device() {
            const run = setupOnDevice([])
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, false)
            answer(screen.burnerReadyChoice, false)
            mouseClick(part(screen, "startBacklightOnlyButton"))
            finishRunning(waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning"))
            const result = waitForTop(run.stack, "screenAutomaticSetupResult")
            tryVerify(function() { return !screen.handler.isBusy }, 30000)
            const shown = result.selectedThreshold
            compare(screen.handler.intensityThreshold, shown)
            const wrapped = 4294967296 + 777

            result.editThreshold()
            tryCompare(result.thresholdDialog, "opened", true)
            const field = part(result.thresholdDialog.contentItem, "thresholdEntryField")
            field.text = String(wrapped)
            mouseClick(part(result.thresholdDialog.contentItem, "thresholdEnterButton"))
            verify(part(result.thresholdDialog.contentItem, "thresholdEntryRefusal").visible, "the dialog says why")
            compare(result.thresholdDialog.thresholdValue, shown)
            result.thresholdDialog.accept()
            tryCompare(result.thresholdDialog, "visible", false)
            compare(result.selectedThreshold, shown)
            compare(part(result, "autoResultThresholdSectionSelected").value, String(shown))

            // Written past the dialog, the handler refuses it and the page keeps what it holds.
            const errors = spy(screen, "error")
            result.selectedThreshold = wrapped
            compare(screen.handler.intensityThreshold, shown)
            compare(result.selectedThreshold, shown)
            compare(errors.count, 1)
            verify(errors.signalArguments[0][0] !== "")

            result.settingsQuality = 0
            mouseClick(result.applyButton)
            const write = waitForTop(run.stack, "screenUnlockAndWrite")
            tryVerify(function() { return write.transferDone && write.checkSumsMatch }, 60000)
            compare(run.device.rangeSettingsOnDevice().threshold, shown)
        }

        // The device holds a block threshold beyond the dialog's slider (a restore wrote it), and
        // the page selects it (as it does without a suggestion): opened and accepted without a
        // move, the dialog hands it back as it is, and the transfer leaves it on the device.
        function test_block_threshold_beyond_the_slider_stays() {
            const run = setupOnDevice([], { blockThreshold: 20000 })
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.burnerOnChoice, false)
            answer(screen.burnerReadyChoice, false)
            mouseClick(part(screen, "startBacklightOnlyButton"))
            finishRunning(waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning"))
            const result = waitForTop(run.stack, "screenAutomaticSetupResult")
            tryVerify(function() { return !screen.handler.isBusy }, 30000)
            compare(result.currentBlockThreshold, 20000)
            result.selectedBlockThreshold = result.currentBlockThreshold

            result.editBlockThreshold()
            const dialog = result.blockThresholdDialog
            tryCompare(dialog, "opened", true)
            compare(part(dialog.contentItem, "blockThresholdValue").value, "20000%")
            verify(part(dialog.contentItem, "blockThresholdOutsideRange").visible, "the dialog says why")
            dialog.accept()
            tryCompare(dialog, "visible", false)
            compare(result.selectedBlockThreshold, 20000)

            result.settingsQuality = 0
            mouseClick(result.applyButton)
            compare(screen.handler.blockThreshold, 20000)
            const write = waitForTop(run.stack, "screenUnlockAndWrite")
            tryVerify(function() { return write.transferDone && write.checkSumsMatch }, 60000)
            compare(run.device.rangeSettingsOnDevice().blockThreshold, 20000)
        }

        // Every flame slot is in use: the user replaces one set or stores the new one nowhere.
        function test_storage_slot_question_data() {
            return [
                { tag: "replace", replace: true },
                { tag: "do not store", replace: false },
                { tag: "setup left", replace: false, leave: true },
                { tag: "declined past the dialog", replace: false, elsewhere: true },
            ]
        }

        function test_storage_slot_question(data) {
            const sets = []
            for (let i = 0; i < 10; ++i)
                sets.push({ block: "external", position: i, comment: "Old " + i, range: 2, date: 1700000000 + i })
            const run = setupOnDevice(sets)
            const screen = run.screen
            answer(screen.ffdtCheck, true)
            answer(screen.measurementChoice, false)
            answer(screen.burnerOnChoice, true)
            answer(screen.burnerOffChoice, false)
            mouseClick(part(screen, "startFlameOnlyButton"))
            const running = waitForTop(run.stack, "screenAutomaticSetupMeasurementRunning")
            running.customRecordingName = "New burner"
            finishRunning(running)
            tryCompare(screen.slotDialog, "opened", true, 30000)
            verify(screen.handler.storageRequestPending)
            compare(screen.slotDialog.acceptButtonEnabled, false, "nothing chosen yet")
            verify(screen.slotSelection.model.count > 0)
            const errors = spy(screen, "error")
            let replaced = -1
            if (data.replace) {
                const row = findChild(screen.slotDialog.contentItem, "selectableItem_0")
                verify(row, "a stored set listed")
                mouseClick(row)
                compare(screen.slotSelection.selected.count, 1)
                verify(screen.slotDialog.acceptButtonEnabled)
                replaced = screen.slotSelection.selected.get(0).model.commentFlame
                screen.slotDialog.accept()
            } else if (data.leave) {
                // The setup ends with the question open: answered "store nowhere".
                run.stage.destroy()
                tryVerify(function() { return !run.screen || run.screen.objectName === undefined }, 5000, "setup gone")
            } else if (data.elsewhere) {
                // The question ends without the dialog: the dialog goes with it.
                screen.handler.setStorageSlotIndex(-1)
                tryCompare(screen.slotDialog, "visible", false, 5000)
            } else {
                screen.slotDialog.reject()
            }
            if (!data.leave) {
                tryCompare(screen.slotDialog, "visible", false, 5000)
                verify(!screen.handler.storageRequestPending, "the question is over")
                // Stored or not, the setup goes on with the measurement.
                waitForTop(run.stack, "screenAutomaticSetupResult")
                verify(run.screen.handler.hasFlameMeasurement, "the measurement is evaluated")
                compare(errors.count, 0)
            }
            const comments = []
            for (let i = 0; i < 10; ++i)
                comments.push(run.device.storedComment(i))
            if (data.replace) {
                const position = comments.indexOf("New burner")
                verify(position >= 0, "stored: " + comments)
                compare("Old " + position, replaced)
            } else {
                compare(comments.indexOf("New burner"), -1, "stored nowhere: " + comments)
            }
        }

        // Running page: the data is called sufficient only once the recording has run as long
        // as the evaluation needs, counted from the page's start (the recording started
        // before): the evaluation takes a recording of more than 60 s, so 61 s of 100 ms ticks.
        function test_running_reaches_target_only_once_the_evaluation_takes_the_recording() {
            compare(AutoSetupHandler.ShortestRecordingSeconds, 61)
            const page = createTemporaryObject(runningComponent, root)
            page.startMeasurement()
            page.progressTimer.stop()
            for (let i = 0; i < 609; ++i)
                page.tick()
            verify(!page.progress.atTarget)
            compare(page.actionButton.text, qsTrId("button_cancel_recording"))
            page.tick()
            verify(page.progress.atTarget)
            compare(page.actionButton.text, qsTrId("button_stop_recording"))
            const next = spy(page, "nextStep")
            mouseClick(page.actionButton)
            compare(next.count, 1)
            verify(!page.runTimeIndicator.running)
        }

        function test_running_held_while_device_read_runs() {
            const page = createTemporaryObject(runningComponent, root)
            page.startMeasurement()
            page.progressTimer.stop()
            const target = page.progress.targetValue
            for (let i = 0; i < target - 15; ++i)
                page.tick()
            page.measurementETA = 2500
            for (let i = 0; i < 30; ++i)
                page.tick()
            compare(page.progress.value, target - 3)
            verify(!page.progress.atTarget)
            page.measurementETA = 0
            page.tick()
            compare(page.progress.value, target)
            verify(page.progress.atTarget)
        }

        function test_running_cancel_once() {
            const page = createTemporaryObject(runningComponent, root)
            page.startMeasurement()
            const cancel = spy(page, "cancelMeasurement")
            mouseClick(page.actionButton)
            mouseClick(page.actionButton)
            compare(cancel.count, 1)
            verify(!page.actionButton.enabled)
        }

        function test_running_name_limited_to_39_bytes() {
            const page = createTemporaryObject(runningComponent, root)
            page.nameField.forceActiveFocus()
            for (let i = 0; i < 40; ++i)
                keyClick(Qt.Key_A)
            compare(page.customRecordingName.length, 39)
        }

        function test_start_page_needs_the_box_ticked() {
            const page = createTemporaryObject(startComponent, root)
            const next = spy(page, "nextStep")
            verify(!page.startButton.enabled)
            mouseClick(page.confirmBox)
            verify(page.startButton.enabled)
            mouseClick(page.confirmBox)
            verify(!page.startButton.enabled)
            mouseClick(page.confirmBox)
            mouseClick(page.startButton)
            compare(next.count, 1)
        }

        // Result page over the filter list of a real evaluation.
        function evaluatedFilters() {
            const autoLearn = createTemporaryObject(autoLearnComponent, root)
            verify(autoLearn.start())
            tryVerify(function() { return autoLearn.evaluated }, 60000)
            return autoLearn.filterModel
        }

        function test_result_rating_data() {
            return [
                { tag: "good", quality: 0, apply: true, confirm: false, finished: 1 },
                { tag: "neutral", quality: 1, apply: true, confirm: true, finished: 0 },
                { tag: "bad", quality: 2, apply: false, confirm: false, finished: 0 },
            ]
        }

        function test_result_rating(data) {
            const page = createTemporaryObject(resultComponent, root, { filterModel: null, settingsQuality: data.quality,
                                                                        errorMessage: data.quality ? "Flame intensity is too low" : "" })
            const finished = spy(page, "finished")
            const canceled = spy(page, "canceled")
            compare(page.applyButton.visible, data.apply)
            compare(page.cancelButton.visible, !data.apply)
            if (data.apply) {
                mouseClick(page.applyButton)
                compare(page.confirmDialog.opened || page.confirmDialog.visible, data.confirm)
                if (data.confirm) {
                    page.confirmDialog.reject()
                    tryCompare(page.confirmDialog, "visible", false)
                    compare(finished.count, 0, "discarding keeps the page")
                    mouseClick(page.applyButton)
                    page.confirmDialog.accept()
                    compare(finished.count, 1)
                } else {
                    compare(finished.count, data.finished)
                }
            } else {
                mouseClick(page.cancelButton)
                compare(canceled.count, 1)
                compare(finished.count, 0)
            }
        }

        function test_result_threshold_rounded_down() {
            const page = createTemporaryObject(resultComponent, root, { filterModel: null, selectedThreshold: 1000 })
            mouseClick(part(page, "autoResultEditThreshold"))
            page.thresholdDialog.thresholdValue = 1234.7
            compare(page.selectedThreshold, 1234)
            compare(part(page, "autoResultThresholdSectionSelected").value, "1234")
        }

        function test_result_new_suggestion_resets_selected_threshold() {
            const page = createTemporaryObject(resultComponent, root, { filterModel: null, suggestedThreshold: 800, selectedThreshold: 900 })
            compare(page.selectedThreshold, 900, "the values given at the start stand")
            page.suggestedThreshold = 1500
            compare(page.selectedThreshold, 1500)
            page.selectedBlockThreshold = 30
            page.suggestedBlockThreshold = 12
            compare(page.selectedBlockThreshold, 30, "the block threshold stays")
        }

        // The handler evaluates UV from a weight of 50 up; so does the page.
        function test_result_channel_follows_the_handler_rule_data() {
            return [
                { tag: "100", weight: 100, channel: "UV", filter: 3 },
                { tag: "70", weight: 70, channel: "UV", filter: 3 },
                { tag: "50", weight: 50, channel: "UV", filter: 3 },
                { tag: "49", weight: 49, channel: "IR", filter: 7 },
                { tag: "0", weight: 0, channel: "IR", filter: 7 },
            ]
        }

        function test_result_channel_follows_the_handler_rule(data) {
            const page = createTemporaryObject(resultComponent, root, {
                filterModel: null, showUIWeight: true, selectedUIWeight: data.weight, selectedFilterUV: 3, selectedFilterIR: 7 })
            compare(page.selectedFilter, data.filter)
            compare(part(page, "autoResultChannelSectionSelected").value, data.channel)
        }

        function test_result_sections_shown_by_device() {
            const page = createTemporaryObject(resultComponent, root, { filterModel: null })
            verify(!part(page, "autoResultChannelSection").visible)
            verify(!part(page, "autoResultFilterSection").visible)
            verify(!part(page, "autoResultBlockSection").visible)
            page.blockSection.checked = true
            verify(part(page, "autoResultBlockSection").visible)
        }

        function test_result_details_by_error() {
            const page = createTemporaryObject(resultComponent, root, { filterModel: null, settingsQuality: 0 })
            const clicks = spy(part(page, "autoResultDetailsButton"), "clicked")
            clickPlaced(page, "autoResultDetailsButton")
            compare(clicks.count, 1, "details clicked")
            tryCompare(page.thresholdDialog, "opened", true)
            verify(!page.thresholdDialog.editable, "read-only")
            page.thresholdDialog.close()
            tryCompare(page.thresholdDialog, "visible", false)
            page.settingsQuality = 2
            page.errorMessage = "Flame intensity is too low"
            clickPlaced(page, "autoResultDetailsButton")
            tryCompare(page.errorDialog, "opened", true)
            page.errorDialog.close()
        }

        function test_result_filter_names_of_the_real_list() {
            const filters = evaluatedFilters()
            const page = createTemporaryObject(resultComponent, root, {
                filterModel: filters, showFilter: true, selectedUIWeight: 100, selectedFilterUV: 2, currentFilterUV: 0 })
            compare(part(page, "autoResultFilterSectionSelected").value, filters.get(2).displayName)
            compare(part(page, "autoResultFilterSectionCurrent").value, filters.get(0).displayName)
            page.editFilter()
            tryCompare(page.filterDialog, "opened", true)
            page.filterDialog.userSelectedFilter = 4
            page.filterDialog.accept()
            tryCompare(page.filterDialog, "visible", false)
            compare(page.selectedFilterUV, 4)
            compare(part(page, "autoResultFilterSectionSelected").value, filters.get(4).displayName)
        }
    }
}
