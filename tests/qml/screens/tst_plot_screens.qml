import QtQuick
import QtQuick.Controls
import QtTest
import QtCharts
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "qrc:/navigation"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The plot screens: the choice of the variables with the hub's real list, and the live plot
// page on a page stack: its recording states with the signals they emit, the save question
// before a new recording or after a failed save, a run that ends on its own shown stopped with
// its reason, export only while stopped, and the lines of the chosen variables; through the
// real stages against the simulated monitor: a recording saved, one whose run ended on its own,
// and one saved while the link is lost before Disconnect closes the session.
Item {
    id: root

    width: 600
    height: 700

    PlotFirmwareFixtures { id: fixtures }

    Component {
        id: selectionScreen
        ScreenPlotDataSelection { anchors.fill: parent }
    }

    // A bottom page and the plot page pushed on it, as the hub does.
    Component {
        id: plotStack
        StackViewNavigation {
            anchors.fill: parent
            initialItem: Item { objectName: "bottomPage" }
        }
    }

    Component {
        id: plotPage
        ScreenPlotData {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Stands for the hub's recording as the stage binds it to the page: a start runs (and
    // leaves rows to save) unless refused, a stop ends it, a discard drops the rows, a
    // successful save stores them; a run may end on its own with a reason.
    Component {
        id: recordingDouble
        QtObject {
            property bool isRecording: false
            property bool hasUnsavedRecording: false
            property string recordingEndReason: ""
            property bool plotValuesStale: false
            property string refusal: ""

            function start() {
                if (isRecording || hasUnsavedRecording)
                    return
                recordingEndReason = refusal
                if (refusal !== "")
                    return
                isRecording = true
                hasUnsavedRecording = true
            }
            function stop() {
                recordingEndReason = ""
                isRecording = false
            }
            function discard() { hasUnsavedRecording = false }
            function saved(success) {
                if (success)
                    hasUnsavedRecording = false
            }
            function endOnItsOwn(reason) {
                recordingEndReason = reason
                isRecording = false
            }
        }
    }

    Component { id: deviceTimeMonitor; DeviceTimePlotMonitor {} }
    Component { id: stageJourney; StageJourney {} }

    // Technician (4) and Safety Expert (64) may choose every variable; an operator (2) not the
    // block intensity nor the temperature.
    readonly property int technician: 4
    readonly property int operator: 2

    KivoTestCase {
        id: testCase
        name: "PlotScreens"
        when: windowShown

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

        function rowsOf(screen) {
            const list = part(screen, "dataSelectionList")
            tryVerify(function() { return list.count > 0 && list.itemAtIndex(list.count - 1) !== null }, 3000, "rows never made")
            const rows = []
            for (let i = 0; i < list.count; ++i) {
                const button = list.itemAtIndex(i)
                verify(button, "row " + i + " not made")
                rows.push(button)
            }
            return rows
        }

        function spiesOn(page) {
            const spies = {}
            for (const name of ["startRecording", "stopRecording", "saveData", "discardData", "exportData", "goBack", "dataRequested"])
                spies[name] = createTemporaryObject(spyComponent, root, { target: page, signalName: name })
            return spies
        }

        function counts(spies) {
            return [spies.startRecording.count, spies.stopRecording.count, spies.saveData.count, spies.goBack.count]
        }

        // A plot page pushed on a stack, with the variables of a device with filters for a
        // technician, bound to a stand-in of the hub's recording as the stage binds it; `chosen`
        // are the row numbers to select (only the intensity by default). `refusal` makes the
        // stand-in refuse the start with that reason.
        function pushedPlot(chosen, deviceType, refusal) {
            const variables = fixtures.plotVariables(deviceType || fixtures.deviceWithoutFilters, root.technician)
            if (chosen)
                select(variables, chosen)
            const hub = createTemporaryObject(recordingDouble, root, { refusal: refusal || "" })
            const stack = createTemporaryObject(plotStack, root)
            const page = createTemporaryObject(plotPage, root, { plotVariables: variables, tickInterval: 20 })
            page.isRecording = Qt.binding(function() { return hub.isRecording })
            page.hasUnsavedRecording = Qt.binding(function() { return hub.hasUnsavedRecording })
            page.stopReason = Qt.binding(function() { return hub.recordingEndReason })
            page.valuesStale = Qt.binding(function() { return hub.plotValuesStale })
            page.startRecording.connect(hub.start)
            page.stopRecording.connect(hub.stop)
            page.discardData.connect(hub.discard)
            const spies = spiesOn(page)
            stack.push(page)
            // The stack takes no clicks while the page slides in.
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            return { stack: stack, page: page, spies: spies, variables: variables, hub: hub }
        }

        // The hub's answer to a save, as the stage hands it to the page.
        function finishSave(plot, success) {
            plot.hub.saved(success)
            plot.page.savingFinished(success)
        }

        function select(variables, chosen) {
            for (let i = 0; i < variables.rowCount(); ++i) {
                fixtures.setRoleValue(variables, i, "isSelected", chosen.indexOf(i) >= 0)
                compare(valueOf(variables, i, "isSelected"), chosen.indexOf(i) >= 0, "row " + i)
            }
        }

        function valueOf(model, row, name) {
            return fixtures.roleValue(model, row, name)
        }

        // The tabs are laid out, and a state poll's start makes the hub busy for a moment: a
        // busy hub takes no clicks.
        function showTab(hub, buttonName, index) {
            const tabBar = part(hub, "hubTabBar")
            tryVerify(function() { return tabBar.itemAt(3).x >= tabBar.itemAt(2).x + tabBar.itemAt(2).width }, 5000,
                      "the tabs were never laid out")
            const button = part(hub, buttonName)
            tryVerify(function() {
                if (hub.currentTab !== index && !hub.handler.isBusy && button.enabled)
                    mouseClick(button)
                return hub.currentTab === index
            }, 10000, "tab " + index + " never showed")
        }

        function toggle(page) { return part(page, "plotStartStopButton") }

        function answerSave(page, name) {
            const dialog = page.saveDialog
            tryCompare(dialog, "opened", true, 3000)
            const field = part(dialog.contentItem, "plotSaveName")
            field.text = name
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
        }

        function answerDiscard(page) {
            const dialog = page.saveDialog
            tryCompare(dialog, "opened", true, 3000)
            mouseClick(part(dialog.footer, "dialogRejectButton"))
            tryCompare(dialog, "visible", false, 3000)
        }

        // --- The choice of the variables ----------------------------------------------------

        function test_selectionWritesIntoTheModelAndOnlyEnabledRowsCanBeChosen() {
            const variables = fixtures.plotVariables(fixtures.deviceWithFilters, root.operator)
            const screen = createTemporaryObject(selectionScreen, root, { listModel: variables })
            const confirmed = createTemporaryObject(spyComponent, root, { target: screen, signalName: "variablesSelected" })
            const rows = rowsOf(screen)
            compare(rows.length, variables.rowCount())
            compare(screen.title, "Visualize Data")
            compare(part(screen, "dataSelectionConfirmButton").text, "Plot selected values")

            // The intensity starts selected; the block intensity (row 1) and the temperature (last
            // row) are not for an operator: dimmed, not checkable, with the role note.
            const disabledRows = []
            for (let i = 0; i < rows.length; ++i) {
                if (!valueOf(variables, i, "isEnabled"))
                    disabledRows.push(i)
            }
            compare(disabledRows.length, 2)
            for (const i of disabledRows) {
                verify(!rows[i].checkable)
                verify(part(rows[i], "dataSelectionRoleNote").visible)
                compare(part(rows[i], "dataSelectionRoleNote").text, "'Technician' and 'Safety Expert' only")
                mouseClick(rows[i])
                verify(!rows[i].checked)
                verify(!valueOf(variables, i, "isSelected"))
            }
            verify(rows[0].checked)
            verify(!part(rows[0], "dataSelectionRoleNote").visible)
            Translator.loadTranslation("de_DE")
            compare(part(rows[disabledRows[0]], "dataSelectionRoleNote").text, "Nur 'Techniker' und 'Sicherheitsexperte'")
            waitForFrame(screen)
            verifyTextsReadable(screen)

            // Clicking toggles and writes back.
            const state = 4
            compare(valueOf(variables, state, "axis"), 1)
            mouseClick(rows[state])
            verify(valueOf(variables, state, "isSelected"))
            mouseClick(rows[0])
            verify(!valueOf(variables, 0, "isSelected"))

            // All selects only the enabled rows; after it "all" is done.
            const selectAll = part(screen, "selectAllButton")
            verify(selectAll.enabled)
            mouseClick(selectAll)
            for (let i = 0; i < rows.length; ++i)
                compare(valueOf(variables, i, "isSelected"), disabledRows.indexOf(i) < 0, "row " + i)
            verify(!selectAll.enabled)
            mouseClick(part(screen, "dataSelectionConfirmButton"))
            compare(confirmed.count, 1)
            const expected = []
            for (let i = 0; i < rows.length; ++i) {
                if (disabledRows.indexOf(i) < 0)
                    expected.push(i)
            }
            compare(confirmed.signalArguments[0][0], expected)

            // None clears all and leaves nothing to confirm.
            mouseClick(part(screen, "selectNoneButton"))
            for (let i = 0; i < rows.length; ++i)
                verify(!valueOf(variables, i, "isSelected"))
            verify(!part(screen, "dataSelectionConfirmButton").enabled)
            verify(!part(screen, "selectNoneButton").enabled)
            // Several at once stays on.
            screen.selectModel.multiselection = false
            verify(screen.selectModel.multiselection)
        }

        function test_aRunningRecordingKeepsItsChoiceAndThePageSaysWhy_data() {
            return [
                { tag: "English", language: "en_US", blocked: "A recording is running. Stop it before you choose other values to plot.",
                  description: "Select the values to plot" },
                { tag: "German", language: "de_DE", blocked: "Eine Aufzeichnung läuft. Beenden Sie sie, bevor Sie andere Werte zur Darstellung wählen.",
                  description: "Wählen Sie die darzustellenden Werte" },
            ]
        }

        function test_aRunningRecordingKeepsItsChoiceAndThePageSaysWhy(data) {
            Translator.loadTranslation(data.language)
            const variables = fixtures.plotVariables(fixtures.deviceWithFilters, root.technician)
            const screen = createTemporaryObject(selectionScreen, root, { listModel: variables, recordingRuns: true })
            const confirmed = createTemporaryObject(spyComponent, root, { target: screen, signalName: "variablesSelected" })
            rowsOf(screen)
            verify(screen.selectedCount > 0)
            const confirm = part(screen, "dataSelectionConfirmButton")
            const description = part(screen, "dataSelectionDescription")
            verify(!confirm.enabled)
            compare(description.text, data.blocked)
            mouseClick(confirm)
            compare(confirmed.count, 0)

            // Once the recording is stopped the choice can be confirmed again.
            screen.recordingRuns = false
            verify(confirm.enabled)
            compare(description.text, data.description)
            mouseClick(confirm)
            compare(confirmed.count, 1)
        }

        // --- The live plot ------------------------------------------------------------------
        // --- The live plot ------------------------------------------------------------------

        function test_enteringStartsTheRecordingAndTheTimerAsksForData() {
            const plot = pushedPlot()
            compare(plot.page.recordingState, ScreenPlotData.RecordingState.RecordingStarted)
            verify(plot.page.isRecording)
            compare(plot.spies.startRecording.count, 1)
            compare(toggle(plot.page).text, "Stop")
            compare(String(toggle(plot.page).icon.source), "qrc:/img/stop.svg")
            verify(!part(plot.page, "plotExportButton").enabled, "export while recording")
            verifyTextsReadable(plot.page)

            // Each tick asks for the window that ends now, from the last point drawn, at a
            // third of the chart's pixel rate.
            const chart = plot.page.chart
            const ticks = []
            plot.page.dataRequested.connect(function(from, to, pointsPerSecond) {
                ticks.push({ from: from.getTime(), to: to.getTime(), pointsPerSecond: pointsPerSecond,
                             min: chart.timeMin.getTime(), max: chart.timeMax.getTime(), pixelRate: chart.pointsPerSecond })
            })
            tryVerify(function() { return ticks.length >= 2 }, 3000)
            for (const tick of ticks) {
                compare(tick.to, tick.max)
                compare(tick.max - tick.min, 60000)
                compareNear(tick.pointsPerSecond, tick.pixelRate / 3, 1e-3, "a third of the pixel rate")
                verify(tick.pointsPerSecond > 0)
                verify(tick.from <= tick.to)
            }
            // Data for the line goes to the chart.
            const now = chart.timeMax.getTime()
            plot.page.addData(new Date(now - 1000), [120], [100], [140])
            const line = chart.series(valueOf(plot.variables, 0, "displayName"))
            compare(line.count, 1)
            compare(line.at(0).y, 120)
            compare(chart.lastTimePoint().getTime(), now - 1000)
        }

        // Through the real stages and a monitor whose live values run on device time, in English
        // and in German: the Visualize tab, intensity and flame state, Plot, ten seconds of the
        // device's time, Stop, save as "run1"; the device history then lists "run1", and its
        // viewer shows the series that were plotted, over the ten seconds recorded.
        function test_journeyPlotTenSecondsAndSaveRun1_data() {
            return [
                { tag: "English", language: "en_US" },
                { tag: "German", language: "de_DE" },
            ]
        }

        function test_journeyPlotTenSecondsAndSaveRun1(data) {
            Translator.loadTranslation(data.language)
            const monitor = createTemporaryObject(deviceTimeMonitor, root)
            const journey = createTemporaryObject(stageJourney, root, { monitor: monitor })
            const hub = HubJourney.connectAndLogIn(testCase, journey.main, monitor)
            const h = hub.handler
            // The session's login leaves the anonymous roles; the Technician is chosen in the hub.
            h.accquireRoleTechnician()
            tryVerify(function() { return h.userIsTechnician }, 10000, "the technician role never reached the hub")
            showTab(hub, "tabButtonVisualize", 2)
            const selection = part(hub, "screenPlotDataSelection")
            tryVerify(function() { return !h.isBusy && selection.enabled }, 10000, "the Visualize tab is not usable")
            // The tab slides in before it takes clicks.
            tryVerify(function() { return Math.abs(selection.mapToItem(hub, 0, 0).x) < 1 }, 5000, "the tab never arrived")
            const rows = rowsOf(selection)
            // The intensity is chosen already; the flame state is added.
            verify(rows[0].checked)
            const state = 4
            compare(valueOf(h.plotVariables, state, "axis"), 1)
            // The list may still be placing its rows: a click may land on none.
            tryVerify(function() {
                if (!valueOf(h.plotVariables, state, "isSelected") && !h.isBusy)
                    mouseClick(rows[state])
                return valueOf(h.plotVariables, state, "isSelected")
            }, 5000, "the flame state was never chosen")
            verify(valueOf(h.plotVariables, 0, "isSelected"))
            mouseClick(part(selection, "dataSelectionConfirmButton"))

            tryVerify(function() { return hub.stack.currentItem.objectName === "screenPlotData" }, 10000, "the plot never opened")
            const page = hub.stack.currentItem
            // The chart follows the device's clock, and asks for data often.
            page.chart.currentTimeMs = function() { return monitor.deviceTimeMs() }
            page.tickInterval = 50
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            verify(page.isRecording)
            const names = [valueOf(h.plotVariables, 0, "displayName"), valueOf(h.plotVariables, state, "displayName")]
            const intensity = page.chart.series(names[0])
            const flame = page.chart.series(names[1])
            verify(intensity && flame)

            // Ten seconds of the device's time, then Stop.
            tryVerify(function() { return monitor.plottedSpanMs(h) >= 10000 }, 30000,
                      "the device's time never reached 10 s: " + monitor.plottedSpanMs(h))
            tryVerify(function() { return intensity.count >= 3 && flame.count >= 3 }, 10000, "no live values were drawn")
            mouseClick(toggle(page))
            verify(!page.isRecording)
            answerSave(page, "run1")
            tryCompare(page, "recordingState", ScreenPlotData.RecordingState.RecordingSaved, 10000)
            const plotted = monitor.plottedIntensities(h)
            const span = plotted[plotted.length - 1].time - plotted[0].time
            verify(span >= 10000, "plotted " + span + " ms")
            // Every sample the hub plotted went into the recording.
            const recordings = fixtures.recordingsOf(h)
            const saved = recordings.filter(function(r) { return r.comment === "run1" })
            compare(saved.length, 1)
            compare(saved[0].samples, plotted.length)

            // A saved recording leaves without a question.
            hub.stack.goBackward()
            tryCompare(hub.stack, "depth", 1, 5000)
            verify(!hub.stack.canGoForward, "the plot page can be reached again")

            const deviceId = monitor.deviceId(h)
            verify(deviceId !== "")
            // Disconnected through the title row's back button, the device history lists it; its
            // viewer shows the same series over the same time.
            tryVerify(function() { return !h.isBusy }, 10000)
            mouseClick(part(journey.headerRow(), "navigateBackButton"))
            tryVerify(function() { return journey.hub() === null }, 20000, "the hub was never left")
            // Back to the interfaces, where the main tabs show: the connection stage's title row
            // goes back from the device overview.
            const historyTab = journey.find("tabButtonDeviceHistory")
            const connectionStack = findChild(journey.connection.stack, "navigationStackView")
            tryVerify(function() {
                if (!historyTab.visible && !connectionStack.busy && journey.headerRow().objectName === "connectionTitleRow")
                    journey.headerRow().backButtonClicked()
                return historyTab.visible && historyTab.width > 0 && !connectionStack.busy
            }, 10000, "the main tabs never came back")
            tryCompare(findChild(journey.connection.stack, "navigationStackView"), "busy", false, 5000)
            mouseClick(historyTab)
            const history = journey.find("stageRecentDevices")
            verify(history, "no history stage")
            tryVerify(function() { return history.stack.currentItem && findChild(history.stack.currentItem, "historyDeviceGrid") },
                      5000, "the device list never showed")
            const deviceGrid = part(history.stack.currentItem, "historyDeviceGrid")
            // Each row's monitor is a device of its own.
            let deviceRow = -1
            tryVerify(function() {
                waitForItemPolished(deviceGrid)
                for (let i = 0; i < deviceGrid.count; ++i) {
                    const cell = deviceGrid.itemAtIndex(i)
                    if (cell && cell.model.uuid === deviceId)
                        deviceRow = i
                }
                return deviceRow >= 0
            }, 10000, "the device is not listed")
            // The tab slides in before it takes clicks.
            tryVerify(function() { return Math.abs(history.mapToItem(journey, 0, 0).x) < 1 }, 5000, "the history tab never arrived")
            tryCompare(findChild(history.stack, "navigationStackView"), "busy", false, 5000)
            mouseClick(part(history.stack.currentItem, "historyDeviceSelect" + deviceRow))
            tryVerify(function() { return history.stack.currentItem.objectName === "screenHistorySelectEntry" }, 5000,
                      "the device's entries never opened")
            const entries = history.stack.currentItem
            tryCompare(findChild(history.stack, "navigationStackView"), "busy", false, 5000)
            const entryGrid = part(entries, "historyEntryGrid")
            // This run's recording among the device's entries (an earlier row's "run1" may be there).
            let row = -1
            tryVerify(function() {
                waitForItemPolished(entryGrid)
                for (let i = 0; i < entryGrid.count; ++i) {
                    const cell = entryGrid.itemAtIndex(i)
                    if (cell && cell.model.uuid === saved[0].id)
                        row = i
                }
                return row >= 0
            }, 10000, "the recording " + saved[0].id + " is not listed")
            const cell = entryGrid.itemAtIndex(row)
            compare(cell.model.displayName, "run1")
            compare(String(part(cell, "historyEntryIcon").source), "qrc:/img/chart.svg")
            mouseClick(part(cell, "historyEntryRow" + row))
            tryVerify(function() { return history.stack.currentItem.objectName === "screenHistoryViewPlot" }, 10000,
                      "the viewer never opened")
            const viewer = history.stack.currentItem
            // The recording holds every variable the user may plot; the two plotted among them.
            const shown = []
            tryVerify(function() {
                shown.length = 0
                for (const name of names) {
                    for (let i = 0; i < viewer.chart.count; ++i) {
                        const series = viewer.chart.series(i)
                        if (series.name === name && series.count > 0)
                            shown.push(series)
                    }
                }
                return shown.length === 2
            }, 10000, "the viewer never showed " + names.join(" and "))
            const axis = viewer.chart.axisX(shown[0])
            compare(axis.min.getTime(), plotted[0].time)
            verify(axis.max.getTime() - axis.min.getTime() >= 10000, "the viewer spans " + (axis.max - axis.min) + " ms")
            // Bucket means of the plotted intensities, and flame states of 0 or 1.
            let low = Infinity
            let high = -Infinity
            for (const sample of plotted) {
                low = Math.min(low, sample.value)
                high = Math.max(high, sample.value)
            }
            for (let i = 0; i < shown[0].count; ++i) {
                const point = shown[0].at(i)
                verify(point.y >= low && point.y <= high, "intensity " + point.y + " outside " + low + " .. " + high)
                verify(point.x >= plotted[0].time && point.x <= plotted[plotted.length - 1].time, "time " + point.x)
            }
            for (let i = 0; i < shown[1].count; ++i)
                verify(shown[1].at(i).y >= 0 && shown[1].at(i).y <= 1, "flame state " + shown[1].at(i).y)
        }

        // Through the real stages to a live plot of the intensity on the monitor: the hub's
        // stage, its handler, the plot page, and the monitor's live values arriving.
        function plotThroughTheHub(language) {
            Translator.loadTranslation(language)
            const monitor = createTemporaryObject(deviceTimeMonitor, root)
            const journey = createTemporaryObject(stageJourney, root, { monitor: monitor })
            const hub = HubJourney.connectAndLogIn(testCase, journey.main, monitor)
            const h = hub.handler
            h.accquireRoleTechnician()
            tryVerify(function() { return h.userIsTechnician }, 10000, "the technician role never reached the hub")
            showTab(hub, "tabButtonVisualize", 2)
            const selection = part(hub, "screenPlotDataSelection")
            tryVerify(function() { return !h.isBusy && selection.enabled }, 10000, "the Visualize tab is not usable")
            tryVerify(function() { return Math.abs(selection.mapToItem(hub, 0, 0).x) < 1 }, 5000, "the tab never arrived")
            verify(rowsOf(selection)[0].checked, "the intensity is not chosen")
            // A busy hub takes no clicks: Plot is pressed again until the page opens.
            const confirm = part(selection, "dataSelectionConfirmButton")
            tryVerify(function() {
                if (hub.stack.currentItem.objectName === "screenPlotData")
                    return true
                if (!h.isBusy && confirm.enabled && hub.stack.depth === 1)
                    mouseClick(confirm)
                return false
            }, 10000, "the plot never opened")
            const page = hub.stack.currentItem
            page.chart.currentTimeMs = function() { return monitor.deviceTimeMs() }
            page.tickInterval = 50
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            verify(page.isRecording)
            tryVerify(function() { return monitor.plottedIntensities(h).length >= 30 }, 10000, "no live values came")
            return { monitor: monitor, journey: journey, hub: hub, h: h, page: page, deviceId: monitor.deviceId(h) }
        }

        // The session's request service ends during the recording: the page shows the run
        // stopped (no Stop button, no timer) with the hub's reason in the user's language, and
        // offers what it recorded, which is then saved whole.
        function test_journeyARunThatEndsOnItsOwnShowsStoppedWithItsReason_data() {
            return [
                { tag: "English", language: "en_US", start: "Start",
                  reason: "The recording stopped: the connection to the device has ended." },
                { tag: "German", language: "de_DE", start: "Start",
                  reason: "Die Aufzeichnung wurde beendet: Die Verbindung zum Gerät besteht nicht mehr." },
            ]
        }

        function test_journeyARunThatEndsOnItsOwnShowsStoppedWithItsReason(data) {
            const run = plotThroughTheHub(data.language)
            const page = run.page
            const timer = part(page, "plotUpdateTimer")
            verify(timer.running)
            verify(run.monitor.stopRequestService(run.h))
            tryVerify(function() { return !page.isRecording }, 10000, "the page still records")
            verify(!timer.running, "the chart still asks for data")
            verify(!toggle(page).checked)
            compare(toggle(page).text, data.start)
            compare(String(toggle(page).icon.source), "qrc:/img/record.svg")
            verify(part(page, "plotExportButton").enabled)
            const note = part(page, "plotStopReason")
            verify(note.visible)
            compare(note.text, data.reason)
            tryCompare(page.saveDialog, "opened", true, 5000)
            compare(part(page.saveDialog.contentItem, "plotSaveReason").text, data.reason)
            verifyTextsReadable(page)
            const plotted = run.monitor.plottedIntensities(run.h)
            answerSave(page, "ended")
            tryCompare(page, "recordingState", ScreenPlotData.RecordingState.RecordingSaved, 10000)
            const saved = fixtures.recordingsOfDevice(run.deviceId).filter(function(r) { return r.comment === "ended" })
            compare(saved.length, 1)
            compare(saved[0].samples, plotted.length)
        }

        // The device goes silent during the recording and the user presses Disconnect on the
        // connection-lost overlay: the plot page's save question comes first, over the overlay,
        // and the session closes only once the recording is saved, or discarded by the user.
        function test_journeyDisconnectAfterTheLinkIsLostOffersTheSaveFirst_data() {
            return [
                { tag: "save", save: true },
                { tag: "discard", save: false },
            ]
        }

        function test_journeyDisconnectAfterTheLinkIsLostOffersTheSaveFirst(data) {
            const run = plotThroughTheHub("en_US")
            const page = run.page
            const overlay = part(run.hub, "hubSessionDialogs").connectionLost
            run.monitor.setLinkUp(false)
            tryCompare(overlay, "opened", true, 20000)
            mouseClick(part(overlay.contentItem, "connectionLostDisconnectButton"))
            tryCompare(page.saveDialog, "opened", true, 5000)
            verify(run.h.isConnected, "the session closed before the question was answered")
            verify(!page.isRecording)
            compare(run.hub.stack.currentItem, page)
            verify(!part(overlay.contentItem, "connectionLostDisconnectButton").enabled, "Disconnect can be pressed again")
            const plotted = run.monitor.plottedIntensities(run.h)
            verify(plotted.length > 0)
            // Clicked over the overlay: the answer closes the session, and the page goes with it.
            if (data.save)
                part(page.saveDialog.contentItem, "plotSaveName").text = "before disconnect"
            mouseClick(part(page.saveDialog.footer, data.save ? "dialogAcceptButton" : "dialogRejectButton"))
            tryVerify(function() { return run.journey.hub() === null }, 20000, "the hub was never left")
            const saved = fixtures.recordingsOfDevice(run.deviceId).filter(function(r) { return r.comment === "before disconnect" })
            compare(saved.length, data.save ? 1 : 0)
            if (data.save)
                compare(saved[0].samples, plotted.length)
            run.monitor.setLinkUp(true)
        }

        function test_recordingStatesRowByRow() {
            const plot = pushedPlot()
            const page = plot.page
            const States = ScreenPlotData.RecordingState
            compare(counts(plot.spies), [1, 0, 0, 0])

            // Stop by hand: the question, the name field emptied; Save waits for the handler.
            mouseClick(toggle(page))
            compare(page.recordingState, States.RecordingStopped)
            compare(counts(plot.spies), [1, 1, 0, 0])
            verify(part(page, "plotExportButton").enabled, "export after stop")
            verify(part(page.saveDialog.contentItem, "plotSaveQuestion").visible)
            Translator.loadTranslation("de_DE")
            compare(part(page.saveDialog.contentItem, "plotSaveQuestion").text,
                    "Es gibt bereits eine Aufzeichnung. Möchten Sie sie speichern, bevor eine neue beginnt?")
            Translator.loadTranslation("en_US")
            compare(part(page.saveDialog.contentItem, "plotSaveName").text, "")
            const accept = part(page.saveDialog.footer, "dialogAcceptButton")
            tryCompare(page.saveDialog, "opened", true, 3000)
            verify(!accept.enabled, "save without a name")
            answerSave(page, "run0")
            compare(page.recordingState, States.WaitForRecordingSaved)
            compare(plot.spies.saveData.signalArguments[0][0], "run0")
            finishSave(plot, true)
            compare(page.recordingState, States.RecordingSaved)
            compare(counts(plot.spies), [1, 1, 1, 0])

            // Start again, then leave while recording: the page stays and asks; Discard leaves.
            mouseClick(toggle(page))
            compare(page.recordingState, States.RecordingStarted)
            compare(counts(plot.spies), [2, 1, 1, 0])
            plot.stack.goBackward()
            compare(plot.stack.currentItem, page, "left while recording")
            compare(page.recordingState, States.RecordingStoppedForLeaving)
            compare(counts(plot.spies), [2, 2, 1, 0])
            verify(!part(page.saveDialog.contentItem, "plotSaveQuestion").visible)
            answerDiscard(page)
            compare(plot.spies.discardData.count, 1)
            compare(plot.stack.currentItem.objectName, "bottomPage")
            compare(counts(plot.spies), [2, 2, 1, 1])
        }

        function test_leavingWithSaveLeavesOnlyAfterTheHandlerReportsSuccess() {
            const plot = pushedPlot()
            const page = plot.page
            plot.stack.goBackward()
            answerSave(page, "run1")
            compare(page.recordingState, ScreenPlotData.RecordingState.WaitForRecordingSavedAndLeave)
            compare(plot.stack.currentItem, page)
            finishSave(plot, false)
            compare(page.recordingState, ScreenPlotData.RecordingState.RecordingStopped)
            compare(plot.stack.currentItem, page)
            compare(plot.spies.goBack.count, 0)

            // After the failed save a leave asks again instead of dropping the recording.
            plot.stack.goBackward()
            compare(plot.stack.currentItem, page, "left after a failed save without asking")
            compare(page.recordingState, ScreenPlotData.RecordingState.RecordingStoppedForLeaving)
            answerSave(page, "run1")
            compare(plot.spies.saveData.count, 2)
            finishSave(plot, true)
            compare(plot.stack.currentItem.objectName, "bottomPage")
            compare(page.recordingState, ScreenPlotData.RecordingState.RecordingSaved)
            compare(plot.spies.goBack.count, 1)
        }

        function test_stopAndDiscardKeepsThePageAndBackThenLeavesWithoutAsking() {
            const plot = pushedPlot()
            mouseClick(toggle(plot.page))
            answerDiscard(plot.page)
            compare(plot.stack.currentItem, plot.page)
            verify(!plot.page.hasUnsavedRecording)
            plot.stack.goBackward()
            compare(plot.stack.currentItem.objectName, "bottomPage")
            compare(plot.spies.goBack.count, 1)
            verify(!plot.page.saveDialog.opened)
        }

        // Start after a stopped recording that was neither saved nor discarded: the question
        // first; Save then start, Discard then start.
        function test_startAfterAnUnsavedRecordingAsksFirst_data() {
            return [
                { tag: "save then start", save: true },
                { tag: "discard then start", save: false }
            ]
        }

        function test_startAfterAnUnsavedRecordingAsksFirst(data) {
            const plot = pushedPlot()
            const page = plot.page
            mouseClick(toggle(page))
            tryCompare(page.saveDialog, "opened", true, 3000)
            // A failed save earlier: the recording is still unsaved.
            answerSave(page, "first")
            finishSave(plot, false)
            verify(page.hasUnsavedRecording)
            compare(counts(plot.spies), [1, 1, 1, 0])

            mouseClick(toggle(page))
            verify(!page.isRecording, "started without asking")
            compare(plot.spies.startRecording.count, 1)
            verify(part(page.saveDialog.contentItem, "plotSaveQuestion").visible)
            if (data.save) {
                answerSave(page, "second")
                compare(plot.spies.saveData.signalArguments[1][0], "second")
                compare(plot.spies.startRecording.count, 1, "started before the save was confirmed")
                finishSave(plot, true)
            } else {
                answerDiscard(page)
                compare(plot.spies.saveData.count, 1)
                compare(plot.spies.discardData.count, 1)
            }
            verify(page.isRecording)
            compare(page.recordingState, ScreenPlotData.RecordingState.RecordingStarted)
            compare(plot.spies.startRecording.count, 2)
        }

        // The hub ends the run on its own: the page shows it stopped (no Stop, no timer, Export
        // back) with the reason, asks nothing of the hub, and offers what was recorded.
        function test_aRunThatEndsOnItsOwnShowsStopped_data() {
            return [
                { tag: "English", language: "en_US", title: "Save plot data?" },
                { tag: "German", language: "de_DE", title: "Plotdaten speichern?" },
            ]
        }

        function test_aRunThatEndsOnItsOwnShowsStopped(data) {
            Translator.loadTranslation(data.language)
            const plot = pushedPlot()
            const page = plot.page
            const timer = part(page, "plotUpdateTimer")
            verify(timer.running)
            verify(!part(page, "plotStopReason").visible)
            const reason = "the hub's reason"
            plot.hub.endOnItsOwn(reason)
            verify(!page.isRecording)
            verify(!timer.running)
            verify(!toggle(page).checked)
            compare(String(toggle(page).icon.source), "qrc:/img/record.svg")
            verify(part(page, "plotExportButton").enabled)
            compare(page.recordingState, ScreenPlotData.RecordingState.RecordingStopped)
            compare(part(page, "plotStopReason").text, reason)
            verify(part(page, "plotStopReason").visible)
            compare(plot.spies.stopRecording.count, 0)
            tryCompare(page.saveDialog, "opened", true, 3000)
            compare(part(page.saveDialog.header, "dialogTitle").text, data.title)
            verify(part(page.saveDialog.contentItem, "plotSaveReason").visible)
            compare(part(page.saveDialog.contentItem, "plotSaveReason").text, reason)
            answerSave(page, "ended")
            compare(plot.spies.saveData.signalArguments[0][0], "ended")
            finishSave(plot, true)
            compare(page.recordingState, ScreenPlotData.RecordingState.RecordingSaved)
            // Saved: the page goes without a question; a start afterwards would begin anew.
            plot.stack.goBackward()
            compare(plot.stack.currentItem.objectName, "bottomPage")
            compare(plot.spies.goBack.count, 1)
        }

        // A start the hub refuses (no value it can record): the page stays stopped with the
        // reason, and with nothing recorded there is nothing to ask.
        function test_aRefusedStartLeavesThePageStoppedWithTheReason() {
            const reason = "the hub's refusal"
            const plot = pushedPlot(null, null, reason)
            const page = plot.page
            tryCompare(plot.spies.startRecording, "count", 1)
            verify(!page.isRecording)
            verify(!part(page, "plotUpdateTimer").running)
            compare(toggle(page).text, "Start")
            verify(part(page, "plotStopReason").visible)
            compare(part(page, "plotStopReason").text, reason)
            verify(!page.saveDialog.visible)
            plot.stack.goBackward()
            compare(plot.stack.currentItem.objectName, "bottomPage")
            verify(!page.saveDialog.visible)
        }

        // Values that stop coming while the run goes on are marked, as on the status page.
        function test_valuesThatStopComingAreMarkedNotCurrent_data() {
            return [
                { tag: "English", language: "en_US", note: "Not current: no new values came from the device." },
                { tag: "German", language: "de_DE", note: "Nicht aktuell: Vom Gerät kommen keine neuen Werte." },
            ]
        }

        function test_valuesThatStopComingAreMarkedNotCurrent(data) {
            Translator.loadTranslation(data.language)
            const plot = pushedPlot()
            const note = part(plot.page, "plotStaleNote")
            verify(!note.visible)
            plot.hub.plotValuesStale = true
            verify(note.visible)
            compare(note.text, data.note)
            verifyTextsReadable(plot.page)
            plot.hub.plotValuesStale = false
            verify(!note.visible)
        }

        function test_exportDialogProposesCsvInDocuments() {
            const plot = pushedPlot()
            mouseClick(toggle(plot.page))
            answerDiscard(plot.page)
            const dialog = plot.page.exportDialog
            compare(dialog.nameFilters, ["CSV (*.csv)"])
            compare(dialog.defaultSuffix, "csv")
            verify(String(dialog.currentFolder).endsWith("/Documents"), String(dialog.currentFolder))
            dialog.selectedFile = "file:///tmp/run.csv"
            dialog.accepted()
            compare(plot.spies.exportData.count, 1)
            compare(plot.spies.exportData.signalArguments[0][0], "file:///tmp/run.csv")
        }

        // The per-filter intensities: one line per filter, UV solid, IR dashed, with short names.
        function test_groupedVariableDrawsTenSolidUvAndTenDashedIrLines() {
            const variables = fixtures.plotVariables(fixtures.deviceWithFilters, root.technician)
            let groupRow = -1
            for (let i = 0; i < variables.rowCount(); ++i) {
                if (valueOf(variables, i, "groupEntries").length > 0)
                    groupRow = i
            }
            verify(groupRow >= 0)
            const plot = pushedPlot([groupRow], fixtures.deviceWithFilters)
            const chart = plot.page.chart
            const entries = valueOf(variables, groupRow, "groupEntries")
            const shortNames = valueOf(variables, groupRow, "shortNames")
            compare(entries.length, 20)
            let solid = 0
            let dashed = 0
            for (let j = 0; j < entries.length; ++j) {
                const line = chart.series(entries[j])
                verify(line, "no line " + entries[j])
                compareColor(line.color, AppStyle.intensityChartColors[j], entries[j])
                if (line.style === Qt.SolidLine) {
                    verify(shortNames[j].startsWith("UV"), shortNames[j])
                    ++solid
                } else {
                    compare(line.style, Qt.DashLine)
                    verify(shortNames[j].startsWith("IR"), shortNames[j])
                    ++dashed
                }
                verify(findChild(chart, "nameLabel_" + shortNames[j]), "no label " + shortNames[j])
            }
            compare(solid, 10)
            compare(dashed, 10)
            compare(plot.page.legend.count, 1)
            compareColor(plot.page.legend.colors[0], AppStyle.intensityChartColors[0], "legend colour")
            // Values arrive in line order.
            const values = []
            for (let j = 0; j < entries.length; ++j)
                values.push(100 + j)
            plot.page.addData(new Date(chart.timeMax.getTime() - 500), values, values, values)
            compare(chart.series(entries[19]).at(0).y, 119)
        }

        function test_onlySelectedVariablesWithAnAxisBecomeLines() {
            const plot = pushedPlot([0, 4, 5])
            const chart = plot.page.chart
            const intensity = valueOf(plot.variables, 0, "displayName")
            const state = valueOf(plot.variables, 4, "displayName")
            const range = valueOf(plot.variables, 5, "displayName")
            compareColor(chart.series(intensity).color, AppStyle.chartColors[Math.round(Math.log2(valueOf(plot.variables, 0, "internalId")))], "intensity")
            verify(chart.series(intensity + "_env") !== null, "the intensity has its envelope")
            verify(chart.series(state + "_env") === null, "no envelope off axis 0")
            verify(chart.series(range) !== null)
            verify(chart.series(valueOf(plot.variables, 1, "displayName")) === null, "an unselected variable is drawn")
            compare(plot.page.legend.count, 3)
            // Envelopes start hidden and follow the legend's switch.
            verify(!chart.series(intensity + "_env").visible)
            plot.page.legend.showEnvelope = true
            verify(chart.series(intensity + "_env").visible)
            // The legend hides a line.
            plot.page.legend.setEntrySelected(0, false)
            verify(!chart.isLineShown(intensity))
        }
    }
}
