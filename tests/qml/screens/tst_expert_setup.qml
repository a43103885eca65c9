import QtQuick
import QtTest
import QtQuick.Controls
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import "qrc:/screens"
import "qrc:/stages"
import "qrc:/navigation"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The manual setup form: filling, the change check, the editors and their limits, the fixed
// save order, the reset dialog, a failed first read, and the whole setup through the hub as
// a Safety Expert against a simulated monitor.
Item {
    id: root

    width: 500
    height: 700

    property QtObject journeyMonitor: null

    // Stands in for the screen's handler and records every call in order.
    Component {
        id: recordingHandler

        QtObject {
            property var calls: []
            property var defaults: null
            property bool isInitialized: true
            property bool isBusy: false
            property string workerError: ""
            property real transferProgress: 0
            property real readBackProgress: 0
            property string transferCheckSumWritten: "??-??-??-??"
            property string transferCheckSumReadBack: "??-??-??-??"

            signal nextTask(var task)
            signal settingsReadFailed()

            function record(text) { calls = calls.concat([text]) }
            function init(task) { record("init") }
            function setKivoTime(t) { record("kivo " + t) }
            function setHarmonicDetection(on) { record("harmonic " + on) }
            // The per-range setter that refuses its values ("filter" and so on), as the handler
            // refuses a value outside its range.
            property string refuses: ""

            function taken(name, text) { record(text); return refuses !== name }
            function setFFDT(r, f) { return taken("ffdt", "ffdt " + r + " " + f) }
            function setThresholds(r, t, h, b, bh) { return taken("thresholds", "thresholds " + r + " " + [t, h, b, bh].join(" ")) }
            function setFilter(r, uv, ir, w) { return taken("filter", "filter " + r + " " + [uv, ir, w].join(" ")) }
            function setSwitchOn(r, t, s) { return taken("switchOn", "switchOn " + r + " " + t + " " + s) }
            function writeSettings() { record("write") }
            function confirmFunctionalValidation() { record("confirm") }
            function defaultSettings() { return defaults }
        }
    }

    Component {
        id: navigation
        StackViewNavigation { anchors.fill: parent }
    }

    Component {
        id: expertScreen
        ScreenExpertSetup {}
    }

    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    Component {
        id: expertRig
        ExpertSetupRig {}
    }

    Component {
        id: credentialRig
        CredentialRig {}
    }

    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    KivoTestCase {
        id: testCase
        name: "ExpertSetup"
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

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        // A settings task as the handler announces it; ranges differ so that a mix-up shows.
        function settingsTask(values) {
            const v = Object.assign({
                kivo: 7200, harmonic: 0, threshold: [1000, 2000, 3000, 4000], block: [50, 60, 70, 80],
                hysteresis: [10, 11, 12, 13], blockHysteresis: [-5, 5, -6, 6], uv: [1, 2, 3, 4], ir: [5, 6, 7, 8],
                weight: [100, 70, 0, 30], switchOnTime: [100, 200, 300, 400], stability: [50, 60, 70, 80],
                ffdt: [100, 150, 200, 250]
            }, values || {})
            return {
                type: Task.SELECT_EXPERT_SETUP,
                maxSingleChannelTime: function() { return v.kivo },
                harmonicTestMode: function() { return v.harmonic },
                intensityThreshold: function(i) { return v.threshold[i] },
                blockThreshold: function(i) { return v.block[i] },
                intensityHysteresis: function(i) { return v.hysteresis[i] },
                blockHysteresis: function(i) { return v.blockHysteresis[i] },
                filterUV: function(i) { return v.uv[i] },
                filterIR: function(i) { return v.ir[i] },
                uiWeight: function(i) { return v.weight[i] },
                switchOnTime: function(i) { return v.switchOnTime[i] },
                switchOnStability: function(i) { return v.stability[i] },
                ffdt: function(i) { return v.ffdt[i] }
            }
        }

        // The screen on a page stack, with a recording handler; filled unless told otherwise.
        function form(inputs, values, unfilled) {
            const stack = createTemporaryObject(navigation, root)
            const handler = createTemporaryObject(recordingHandler, root)
            const screen = createTemporaryObject(expertScreen, root, Object.assign({
                stack: stack, stage: root, handler: handler, width: root.width, height: root.height,
                numberOfRanges: 4, currentRange: 0
            }, inputs || {}))
            stack.push(screen)
            if (!unfilled)
                handler.nextTask(settingsTask(values))
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 3000)
            // The rows take their places on the first frames; a click before lands elsewhere.
            const pageA = part(screen.rangeView, "rangePageA")
            tryVerify(function() { return pageA.implicitHeight > 0 && screen.rangeView.height > pageA.implicitHeight }, 3000,
                      "the form was never laid out")
            return { screen: screen, handler: handler, stack: stack }
        }

        function saveButton(screen) {
            compare(screen.footer.objectName, "expertSaveButton")
            return screen.footer
        }

        function openRow(screen, name) {
            const row = part(screen, name)
            screen.rangeView.currentIndex = name.length > 0 && /[0-3]$/.test(name) ? Number(name.slice(-1)) : screen.rangeView.currentIndex
            mouseClick(scrollIntoView(part(screen, "expertSetupScrollView"), row), 20, 10)
            tryCompare(row, "editorIsOpen", true, 3000)
            // The editor fades in while the row grows; it takes clicks once it stands.
            tryCompare(part(row, "keyValueEditorArea"), "opacity", 1, 3000)
            tryVerify(function() { return Math.abs(row.height - row.implicitHeight) < 0.5 }, 3000, "the row never grew")
            return scrollIntoView(part(screen, "expertSetupScrollView"), row)
        }

        // The row's tool bar takes the editor's two buttons once it has grown for them.
        function editorButton(row, name) {
            const bar = part(row, "listItemToolBar")
            const button = part(row, name)
            tryVerify(function() { return !bar.showButtonVisisble && button.parent !== null && button.width > 0 }, 3000,
                      name + " never reached the row's tool bar")
            return button
        }

        function acceptRow(row) {
            mouseClick(editorButton(row, "keyValueAcceptButton"))
            tryCompare(row, "editorIsOpen", false, 3000)
        }

        function test_fillShowsTheValuesReadAndSaveStaysOff() {
            const f = form({}, { kivo: 82200, ffdt: [120, 150, 200, 250], weight: [70, 70, 0, 30] })
            const screen = f.screen
            compare(part(screen, "kivoTimeRow").value, "22 hours")
            compare(part(screen, "ffdtRow0").value, "1.2 Sec")
            compare(part(screen, "thresholdRow1").value, "2000")
            compare(part(screen, "blockHysteresisRow0").value, "-5 %")
            compare(part(screen, "filterIRRow2").value, "Filter #7")
            verify(part(screen, "uvWeightRow0").value.indexOf("70%") >= 0)
            verify(part(screen, "uvWeightRow0").value.indexOf("30%") >= 0)
            compare(part(screen, "harmonicDetectionRow").value, "enabled")
            verify(!saveButton(screen).enabled)
            compare(screen.rangeView.currentIndex, 0)
        }

        // The parameters' names stand beside their values in both languages, never under the
        // value or cut in height (a row too narrow for both elides the name at the right).
        function test_namesStandBesideTheirValues_data() {
            return [
                { tag: "English", language: "en_US",
                  names: { kivoTimeRow: "Maximum time for single channel continued operation", harmonicDetectionRow: "Harmonic signal detection",
                           switchOnTimeRow0: "Switch-on period", uvWeightRow0: "UV photodiode measuring signal share" },
                  weights: ["UV channel weight", "IR channel weight"] },
                { tag: "German", language: "de_DE",
                  names: { kivoTimeRow: "Maximale Dauer des einkanaligen Weiterbetriebs", harmonicDetectionRow: "Erkennung harmonischer Signale",
                           switchOnTimeRow0: "Einschaltdauer", uvWeightRow0: "Messsignalanteil der UV-Fotodiode" },
                  weights: ["Gewichtung des UV-Kanals", "Gewichtung des IR-Kanals"] },
            ]
        }

        function test_namesStandBesideTheirValues(data) {
            Translator.loadTranslation(data.language)
            const screen = form().screen
            waitForFrame(screen)
            const rows = ["kivoTimeRow", "harmonicDetectionRow", "ffdtRow0", "thresholdRow0", "hysteresisRow0",
                          "blockThresholdRow0", "blockHysteresisRow0", "filterUVRow0", "filterIRRow0", "uvWeightRow0",
                          "switchOnTimeRow0", "switchOnStabilityRow0"]
            for (const name of rows) {
                const row = part(screen, name)
                const key = part(row, "keyValueKey")
                const value = part(row, "keyValueValue")
                verify(key.text.length > 0 && key.width > 0, name + " shows no name")
                verify(key.mapToItem(row, key.width, 0).x <= value.mapToItem(row, 0, 0).x, name + ": the name runs under the value")
                if (data.names[name] !== undefined)
                    compare(key.text, data.names[name])
            }
            for (const weight of data.weights)
                verify(part(screen, "uvWeightRow0").value.indexOf(weight) >= 0, weight + " missing")
            verifyTextsReadable(screen)
        }

        function test_changeCheck_data() {
            const expert = { enableKivoTime: true, enableHarmonicDetection: true, enableFFDT: true }
            const technician = { enableKivoTime: false, enableHarmonicDetection: false, enableFFDT: false }
            return [
                { tag: "nothing changed", inputs: expert, change: null, save: false },
                { tag: "expert, kivo time", inputs: expert, change: ["KivoTime", 3600], save: true },
                { tag: "technician, kivo time", inputs: technician, change: ["KivoTime", 3600], save: false },
                { tag: "expert, harmonic", inputs: expert, change: ["HarmonicDetectionEnabled", false], save: true },
                { tag: "technician, harmonic", inputs: technician, change: ["HarmonicDetectionEnabled", false], save: false },
                { tag: "expert, no harmonic detection", inputs: Object.assign({ showHarmonicDetection: false }, expert),
                  change: ["HarmonicDetectionEnabled", false], save: false },
                { tag: "expert, ffdt", inputs: expert, change: ["FFDT", 300], save: true },
                { tag: "technician, ffdt", inputs: technician, change: ["FFDT", 300], save: false },
                { tag: "technician, threshold", inputs: technician, change: ["IntensityThreshold", 5000], save: true },
                { tag: "technician, block hysteresis", inputs: technician, change: ["BlockHysteresis", 0], save: true },
                { tag: "uv filter", inputs: expert, change: ["FilterUV", 9], save: true },
                { tag: "no uv filter, uv filter", inputs: Object.assign({ showUV: false }, expert), change: ["FilterUV", 9], save: false },
                { tag: "no uv filter, weight", inputs: Object.assign({ showUV: false }, expert), change: ["UIWeight", 50], save: false },
                { tag: "no ir filter, ir filter", inputs: Object.assign({ showIR: false }, expert), change: ["FilterIR", 9], save: false },
                { tag: "weight", inputs: expert, change: ["UIWeight", 50], save: true },
                { tag: "switch-on stability", inputs: technician, change: ["SwitchOnStability", 1], save: true }
            ]
        }

        function test_changeCheck(data) {
            const screen = form(data.inputs).screen
            if (data.change) {
                const name = data.change[0]
                if (Array.isArray(screen["selected" + name]))
                    screen.setSelected(name, 1, data.change[1])
                else
                    screen["selected" + name] = data.change[1]
                screen.checkChanges()
            }
            compare(saveButton(screen).enabled, data.save)
        }

        // Changing a value through its editor and changing it back disables Save again.
        function test_changeAndChangeBack() {
            const screen = form().screen
            let row = openRow(screen, "filterUVRow0")
            part(row, "filterUVSpinBox0").value = 4
            acceptRow(row)
            compare(row.value, "Filter #4")
            verify(saveButton(screen).enabled)
            row = openRow(screen, "filterUVRow0")
            compare(part(row, "filterUVSpinBox0").value, 4)
            part(row, "filterUVSpinBox0").value = 1
            acceptRow(row)
            verify(!saveButton(screen).enabled)
        }

        function test_saveOrder_data() {
            return [
                { tag: "one range", ranges: 1, calls: [
                    "kivo 10800",
                    "ffdt 0 100", "thresholds 0 1000 10 50 -5", "filter 0 1 5 100", "switchOn 0 100 50",
                    "write"] },
                { tag: "four ranges", ranges: 4, calls: [
                    "kivo 10800",
                    "ffdt 0 100", "thresholds 0 1000 10 50 -5", "filter 0 1 5 100", "switchOn 0 100 50",
                    "ffdt 1 150", "thresholds 1 2000 11 60 5", "filter 1 2 6 70", "switchOn 1 200 60",
                    "ffdt 2 200", "thresholds 2 3000 12 70 -6", "filter 2 3 7 0", "switchOn 2 300 70",
                    "ffdt 3 250", "thresholds 3 4000 13 80 6", "filter 3 4 8 30", "switchOn 3 400 80",
                    "write"] }
            ]
        }

        // Every value is handed over, range by range, then the write page opens and starts.
        function test_saveOrder(data) {
            const f = form({ numberOfRanges: data.ranges })
            f.screen.selectedKivoTime = 10800
            f.screen.checkChanges()
            f.handler.calls = []
            mouseClick(saveButton(f.screen))
            compare(f.handler.calls, data.calls)
            tryCompare(f.stack, "depth", 2)
            compare(f.stack.currentItem.objectName, "screenUnlockAndWrite")
            compare(f.stack.currentItem.title, "Expert settings")
        }

        // A value the handler refuses: everything is still handed over, but no write starts and
        // the form stays.
        function test_refusedValueStartsNoWrite() {
            const f = form({ numberOfRanges: 2 })
            f.screen.setSelected("FFDT", 1, 300)
            f.screen.checkChanges()
            f.handler.refuses = "filter"
            f.handler.calls = []
            mouseClick(saveButton(f.screen))
            compare(f.handler.calls, [
                "kivo 7200",
                "ffdt 0 100", "thresholds 0 1000 10 50 -5", "filter 0 1 5 100", "switchOn 0 100 50",
                "ffdt 1 300", "thresholds 1 2000 11 60 5", "filter 1 2 6 70", "switchOn 1 200 60"])
            compare(f.stack.depth, 1)
            compare(f.stack.currentItem, f.screen)
        }

        function test_harmonicMode_data() {
            return [
                { tag: "mode 0, untouched", mode: 0, change: false, shown: "enabled", call: null },
                { tag: "mode 1, untouched", mode: 1, change: false, shown: "enabled", call: null },
                { tag: "mode 2, untouched", mode: 2, change: false, shown: "enabled", call: null },
                { tag: "mode 3, untouched", mode: 3, change: false, shown: "disabled", call: null },
                { tag: "mode 2, turned off", mode: 2, change: true, shown: "disabled", call: "harmonic false" },
                { tag: "mode 3, turned on", mode: 3, change: true, shown: "enabled", call: "harmonic true" }
            ]
        }

        // A device in mode 1 or 2 keeps it: the mode goes to the handler only when the user
        // changed the row.
        function test_harmonicMode(data) {
            const f = form({}, { harmonic: data.mode })
            const row = openRow(f.screen, "harmonicDetectionRow")
            const box = part(row, "harmonicDetectionBox")
            compare(box.checked, data.mode !== 3)
            if (data.change)
                mouseClick(box)
            acceptRow(row)
            compare(row.value, data.shown)
            f.screen.setSelected("SwitchOnStability", 0, 51)
            f.screen.checkChanges()
            f.handler.calls = []
            mouseClick(saveButton(f.screen))
            const harmonicCalls = f.handler.calls.filter(function(c) { return c.startsWith("harmonic") })
            compare(harmonicCalls, data.call ? [data.call] : [])
        }

        // Accepting an editor stores what it shows: 82200 s shows as 22 h and becomes 79200 s; an
        // FFDT of 1.2 s off the selector's grid shows as 1.2 s and stays. A value read beyond an
        // editor's range shows at the range's end, and choosing that end stores it: a
        // threshold of 10 becomes 42, a switch-on time of 5000 ms becomes 500 ms; Save hands them
        // over. (Rows open top to bottom: the floating range tabs cover a row scrolled up to them.)
        function test_acceptStoresWhatTheEditorShows() {
            const f = form({}, { kivo: 82200, ffdt: [120, 150, 200, 250], switchOnTime: [5000, 200, 300, 400],
                                 threshold: [10, 2000, 3000, 4000] })
            const screen = f.screen
            let row = openRow(screen, "kivoTimeRow")
            compare(part(row, "kivoTimeTumbler").currentIndex, 22)
            acceptRow(row)
            compare(screen.selectedKivoTime, 79200)
            compare(row.value, "22 hours")
            row = openRow(screen, "ffdtRow0")
            compare(part(row, "ffdtSelector0").selectedFFDT, 1.2)
            acceptRow(row)
            compare(screen.selectedFFDT[0], 120)
            compare(row.value, "1.2 Sec")

            row = openRow(screen, "thresholdRow0")
            compare(row.value, "10")
            compare(part(row, "numberEditorField").text, "42")
            acceptRow(row)
            compare(screen.selectedIntensityThreshold[0], 42)
            compare(row.value, "42")

            row = openRow(screen, "switchOnTimeRow0")
            compare(row.value, "5000 ms")
            const slider = part(row, "sliderEditorSlider")
            compare(slider.value, 500)
            // The handle pushed to the end of the slider, where it stands already.
            const y = slider.height / 2
            const at = slider.leftPadding + slider.visualPosition * slider.availableWidth
            mousePress(slider, at, y)
            mouseMove(slider, at + 2 * slider.width, y)
            mouseRelease(slider, at + 2 * slider.width, y)
            compare(slider.value, 500)
            acceptRow(row)
            compare(screen.selectedSwitchOnTime[0], 500)
            compare(row.value, "500 ms")

            verify(saveButton(screen).enabled)
            f.handler.calls = []
            mouseClick(saveButton(screen))
            for (const call of ["kivo 79200", "ffdt 0 120", "thresholds 0 42 10 50 -5", "switchOn 0 500 50"])
                verify(f.handler.calls.indexOf(call) >= 0, call + " not in " + f.handler.calls)
        }

        function test_thresholdField_data() {
            return [
                { tag: "below the minimum", typed: "20", stored: 42 },
                { tag: "in range", typed: "5000", stored: 5000 },
                { tag: "the maximum", typed: "4294967293", stored: 4294967293 },
                { tag: "above the maximum", typed: "4294967294", stored: 1000 },
                { tag: "no number", typed: "abc", stored: 1000 }
            ]
        }

        // The field is applied on accept: whole numbers, the lower limit for less, ignored above
        // the upper limit or without a number.
        function test_thresholdField(data) {
            const screen = form().screen
            const row = openRow(screen, "thresholdRow0")
            const field = part(row, "numberEditorField")
            compare(field.text, "1000")
            field.forceActiveFocus()
            field.selectAll()
            for (const letter of data.typed)
                keyClick(letter)
            acceptRow(row)
            compare(screen.selectedIntensityThreshold[0], data.stored)
            compare(screen.selectedIntensityThreshold[1], 2000)
            compare(saveButton(screen).enabled, data.stored !== 1000)
        }

        // Enter in a number field moves the slider at once.
        function test_enterAppliesTheField() {
            const screen = form().screen
            const row = openRow(screen, "blockThresholdRow0")
            const field = part(row, "numberEditorField")
            field.forceActiveFocus()
            field.selectAll()
            for (const letter of "0")
                keyClick(letter)
            keyClick(Qt.Key_Return)
            compare(row.editor.slider.value, 1)
            compare(field.text, "1")
            mouseClick(editorButton(row, "keyValueCancelButton"))
            tryCompare(row, "editorIsOpen", false, 3000)
            compare(screen.selectedBlockThreshold[0], 50)
        }

        function defaultsTask() {
            return settingsTask({ kivo: 3600, harmonic: 3, threshold: [500, 501, 502, 503], block: [90, 91, 92, 93],
                                  hysteresis: [20, 21, 22, 23], blockHysteresis: [1, 2, 3, 4], uv: [10, 10, 10, 10],
                                  ir: [9, 9, 9, 9], weight: [40, 41, 42, 43], switchOnTime: [20, 30, 40, 50],
                                  stability: [5, 6, 7, 8], ffdt: [300, 350, 400, 450] })
        }

        function resetWith(screen, boxNames) {
            const dialog = screen.resetDialog
            mouseClick(part(screen.header, "expertResetButton"))
            tryCompare(dialog, "opened", true, 3000)
            mouseClick(part(dialog.header, "resetSelectNoneButton"))
            verify(!part(dialog.footer, "dialogAcceptButton").enabled)
            for (const name of boxNames)
                mouseClick(part(dialog.contentItem, name))
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
        }

        function test_resetRangeBOnly() {
            const f = form()
            f.handler.defaults = defaultsTask()
            resetWith(f.screen, ["resetRangeBBox"])
            const s = f.screen
            compare(s.selectedIntensityThreshold, [1000, 501, 3000, 4000])
            compare(s.selectedFFDT, [100, 350, 200, 250])
            compare(s.selectedFilterUV, [1, 10, 3, 4])
            compare(s.selectedSwitchOnStability, [50, 6, 70, 80])
            compare(s.selectedBlockHysteresis, [-5, 2, -6, 6])
            compare(s.selectedKivoTime, 7200)
            compare(s.selectedHarmonicDetectionEnabled, true)
            verify(saveButton(s).enabled)
            // Nothing is handed over before Save.
            compare(f.handler.calls, [])
        }

        // One range: only the range-independent and the range A box; select all ticks those.
        function test_resetDialogOfOneRange() {
            const f = form({ numberOfRanges: 1 })
            const dialog = f.screen.resetDialog
            mouseClick(part(f.screen.header, "expertResetButton"))
            tryCompare(dialog, "opened", true, 3000)
            const shown = ["resetRangeIndependentBox", "resetRangeABox", "resetRangeBBox", "resetRangeCBox", "resetRangeDBox"]
                .filter(function(n) { return part(dialog.contentItem, n).visible })
            compare(shown, ["resetRangeIndependentBox", "resetRangeABox"])
            mouseClick(part(dialog.header, "resetSelectAllButton"))
            verify(part(dialog.contentItem, "resetRangeABox").checked)
            verify(!part(dialog.contentItem, "resetRangeBBox").checked)
            mouseClick(part(dialog.footer, "dialogRejectButton"))
            tryCompare(dialog, "visible", false, 3000)
            compare(f.screen.rangeView.numberOfRanges, 1)
        }

        // Without the Safety Expert role the kivo time, harmonic and FFDT rows show but do not
        // open, and the reset leaves them.
        function test_rowsLockedWithoutSafetyExpert() {
            const f = form({ enableKivoTime: false, enableHarmonicDetection: false, enableFFDT: false })
            for (const name of ["kivoTimeRow", "harmonicDetectionRow", "ffdtRow0"]) {
                const row = part(f.screen, name)
                verify(row.visible, name)
                verify(!row.enabled, name)
                mouseClick(row, 20, 10)
                verify(!row.editorIsOpen, name + " opened")
            }
            verify(part(f.screen, "thresholdRow0").enabled)
            f.handler.defaults = defaultsTask()
            resetWith(f.screen, ["resetRangeIndependentBox", "resetRangeABox"])
            compare(f.screen.selectedKivoTime, 7200)
            compare(f.screen.selectedHarmonicDetectionEnabled, true)
            compare(f.screen.selectedFFDT[0], 100)
            compare(f.screen.selectedIntensityThreshold[0], 500)
        }

        // No settings task: Save stays off and the failure shows, in the form and as an error.
        function test_failedFirstReadKeepsSaveOff() {
            const f = form({}, null, true)
            const errors = spy(f.screen, "error")
            verify(!saveButton(f.screen).enabled)
            f.screen.setSelected("IntensityThreshold", 0, 5000)
            f.screen.checkChanges()
            f.handler.settingsReadFailed()
            verify(!saveButton(f.screen).enabled)
            verify(!part(f.screen.header, "expertResetButton").enabled)
            verify(part(f.screen, "expertReadFailedText").visible)
            compare(errors.count, 1)
            compare(errors.signalArguments[0][0], "The settings could not be read from the device. Close the setup and try again.")
            f.screen.saveChanges()
            compare(f.handler.calls, [])
        }

        // The range tab bar floats over the form while the per-range rows are scrolled.
        function test_floatingRangeTabBar() {
            const screen = form().screen
            const floating = screen.floatingRangeTabBar
            verify(!floating.visible)
            const view = part(screen, "expertSetupScrollView")
            view.ScrollBar.vertical.position = 1 - view.ScrollBar.vertical.size
            tryCompare(floating, "visible", true, 3000)
            floating.currentIndex = 2
            compare(screen.rangeView.currentIndex, 2)
            view.ScrollBar.vertical.position = 0
            tryCompare(floating, "visible", false, 3000)
        }

        // ---- the journey ----

        function connectedHub(rig) {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            verify(rig.attach(monitor))
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            // A Safety Expert account (role bits 64, with Technician 4 and Operator 2 as the role holds them).
            verify(createTemporaryObject(credentialRig, root).addAccount(monitor, "expert", 64 | 4 | 2, "expert-pw"))
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor, true, { name: "expert", password: "expert-pw" })
            // The session starts as technician; the account holds the role, so no question follows.
            hub.handler.accquireRoleSafetyExpert()
            tryVerify(function() { return hub.handler.userIsSafetyExpert }, 5000, "the safety expert role never reached the hub")
            return hub
        }

        function openExpertSetup(hub) {
            part(hub, "screenSetupStart").expertSetup()
            let setup = null
            tryVerify(function() {
                setup = hub.stack.currentItem
                return setup && setup.objectName === "stageDeviceSetup"
            }, 10000, "the setup stage never showed")
            // A stack in its push transition takes no clicks.
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            return setup
        }

        function expertForm(setup) {
            tryVerify(function() { return setup.stack.currentItem && setup.stack.currentItem.settingsLoaded }, 30000,
                      "the form was never filled")
            tryVerify(function() { return !setup.handler.isBusy }, 10000, "the setup stayed busy")
            tryCompare(findChild(setup.stack, "navigationStackView"), "busy", false, 5000)
            return setup.stack.currentItem
        }

        function waitForWrite(writing) {
            tryVerify(function() { return writing.writeProgress === 100 && writing.readProgress === 100 }, 30000,
                      "the write never finished: " + writing.writeProgress + " / " + writing.readProgress)
        }

        // The Setup tab's Auto Learn tile hosts the automatic setup in the setup stage, its
        // handler started on the session and the FFDT editor open to the safety expert.
        function test_autoLearnOpensTheAutomaticSetup() {
            const rig = createTemporaryObject(expertRig, root)
            const hub = connectedHub(rig)
            part(hub, "screenSetupStart").autoSetup()
            let setup = null
            tryVerify(function() {
                setup = hub.stack.currentItem
                return setup && setup.objectName === "stageDeviceSetup"
            }, 10000, "the setup stage never showed")
            compare(setup.startFailure, "")
            tryVerify(function() { return setup.stack.currentItem && setup.stack.currentItem.objectName === "screenAutomaticSetup" },
                      10000, "the automatic setup was not pushed")
            const screen = setup.stack.currentItem
            verify(screen.handler.isInitialized)
            compare(setup.handler, screen.handler)
            verify(screen.canEditFFDT)
            compare(screen.stack, setup.stack)
            setup.navigateBack()
            tryVerify(function() { return hub.stack.currentItem !== setup }, 5000, "the setup stage was not left")
        }

        // As a Safety Expert: FFDT and threshold of range A changed, and its switch-on time read
        // beyond its editor taken at the editor's end, saved, written and accepted; the device
        // holds all three and the hub's tab page is back. Then a refused write
        // and a refused first read, in the same session.
        function test_expertJourney() {
            const rig = createTemporaryObject(expertRig, root)
            const hub = connectedHub(rig)
            verify(rig.setValue("ffdt", 0, 100))
            verify(rig.setValue("threshold", 0, 1000))
            // Beyond the editor's 20 to 500 ms.
            verify(rig.setValue("switchOnTime", 0, 5000))
            let setup = openExpertSetup(hub)
            let screen = expertForm(setup)
            compare(setup.title, "Manual setup")
            verify(screen.enableFFDT)
            compare(screen.selectedFFDT[0], 100)
            compare(screen.selectedIntensityThreshold[0], 1000)
            compare(screen.selectedSwitchOnTime[0], 5000)

            let row = openRow(screen, "ffdtRow0")
            part(row, "ffdtSelector0").selectedFFDT = 2.5
            acceptRow(row)
            row = openRow(screen, "thresholdRow0")
            const field = part(row, "numberEditorField")
            field.forceActiveFocus()
            field.selectAll()
            for (const letter of "1234")
                keyClick(letter)
            acceptRow(row)
            compare(screen.selectedIntensityThreshold[0], 1234)
            // The editor opens at its end, 500 ms; accepted, that is the value written.
            row = openRow(screen, "switchOnTimeRow0")
            compare(part(row, "sliderEditorSlider").value, 500)
            acceptRow(row)
            compare(screen.selectedSwitchOnTime[0], 500)
            mouseClick(saveButton(screen))

            tryVerify(function() { return setup.stack.currentItem.objectName === "screenUnlockAndWrite" }, 5000)
            const writing = setup.stack.currentItem
            waitForWrite(writing)
            tryVerify(function() { return writing.checkSumsKnown }, 10000, "the checksums never came")
            compare(writing.checkSumWritten, writing.checkSumRead)
            compare(rig.value("ffdt", 0), 250)
            compare(rig.value("threshold", 0), 1234)
            compare(rig.value("switchOnTime", 0), 500)
            tryVerify(function() { return !setup.handler.isBusy }, 10000)
            mouseClick(part(writing, "okButton"))
            tryCompare(writing.functionalValidationDialog, "opened", true, 3000)
            mouseClick(part(writing.functionalValidationDialog.footer, "dialogAcceptButton"))
            tryCompare(hub.stack, "depth", 1)
            compare(hub.stack.currentItem.objectName, "hubTabPage")

            // A refused write shows the handler's text in the stage's error dialog; the device
            // keeps its value.
            setup = openExpertSetup(hub)
            screen = expertForm(setup)
            compare(screen.selectedIntensityThreshold[0], 1234)
            screen.setSelected("IntensityThreshold", 0, 1300)
            screen.checkChanges()
            rig.refuseWrites(true)
            mouseClick(saveButton(screen))
            tryCompare(setup.errorDialog, "opened", true, 30000)
            compare(part(setup.errorDialog.contentItem, "deviceSetupErrorText").text, "Write failure: Access denied.")
            compare(rig.value("threshold", 0), 1234)
            mouseClick(part(setup.errorDialog.footer, "dialogAcceptButton"))
            tryCompare(setup.errorDialog, "visible", false, 3000)
            rig.refuseWrites(false)
            tryVerify(function() { return !setup.handler.isBusy }, 10000)
            setup.stack.currentItem.canceled()
            tryCompare(setup.stack, "depth", 1)
            setup.navigateBack()
            tryCompare(hub.stack, "depth", 1)

            // A refused first read: the failure shows and Save stays off.
            rig.refuseReads(true)
            setup = openExpertSetup(hub)
            tryCompare(setup.errorDialog, "opened", true, 30000)
            compare(part(setup.errorDialog.contentItem, "deviceSetupErrorText").text,
                    "The settings could not be read from the device. Close the setup and try again.")
            screen = setup.stack.currentItem
            compare(screen.objectName, "screenExpertSetup")
            verify(!screen.settingsLoaded)
            verify(!saveButton(screen).enabled)
            verify(part(screen, "expertReadFailedText").visible)
            mouseClick(part(setup.errorDialog.footer, "dialogAcceptButton"))
            tryCompare(setup.errorDialog, "visible", false, 3000)
            rig.refuseReads(false)
        }

    }
}
