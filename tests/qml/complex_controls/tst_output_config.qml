import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/complex_controls"
import "../support"

// The output configuration: which elements show for each signal type, current range and error
// current, the fixed scale of the evaluated signal, the maximum field's limits and the error
// current's steps.
Item {
    id: root

    width: 600
    height: 700

    Component { id: outputConfig; OutputConfig { width: 580 } }
    Component { id: settingsHub; SimulatedSettingsHub {} }

    // An output editor wired as the device-settings screen wires it: every change goes to the
    // hub's edited record with the output's index.
    Component {
        id: forwardedOutput
        OutputConfig {
            id: editor
            property var hub
            property int index: 0
            // What the screen forwards once when it is filled, and at every change.
            function forwardAll() {
                hub.setOutputVariable(index, variableTypeCode)
                hub.setSignalRange(index, signalRangeMin, signalRangeMax)
                hub.setErrorCurrent(index, errorCurrentValue)
                hub.setErrorCurrentEnabled(index, errorCurrentEnabled)
            }
            width: 580
            // Values set while the editor is built arrive before the hub: forwardAll sends them.
            onVariableTypeCodeChanged: if (hub) hub.setOutputVariable(index, variableTypeCode)
            onSignalRangeMinChanged: if (hub) hub.setSignalRange(index, signalRangeMin, signalRangeMax)
            onSignalRangeMaxChanged: if (hub) hub.setSignalRange(index, signalRangeMin, signalRangeMax)
            onErrorCurrentValueChanged: if (hub) hub.setErrorCurrent(index, errorCurrentValue)
            onErrorCurrentEnabledChanged: if (hub) hub.setErrorCurrentEnabled(index, errorCurrentEnabled)
        }
    }

    KivoTestCase {
        name: "OutputConfig"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function shown(item, name) {
            const found = part(item, name)
            return found.visible
        }

        function test_enumsAndLimit() {
            compare(OutputConfig.NoOutput, 0)
            compare(OutputConfig.ValuedIntensity, 0x1209)
            compare(OutputConfig.UnValuedIntensity, 0x120C)
            compare(OutputConfig.Range4to20mA, 0)
            compare(OutputConfig.Range0to20mA, 1)
            const config = createTemporaryObject(outputConfig, root)
            compare(config.rangeMax(), 4294967293)
            compare(config.signalRangeMax, 4294967293)
            compare(config.signalRangeMin, 0)
            compare(config.errorCurrentValue, 2)
            compare(config.errorCurrentEnabled, false)
        }

        function test_visibility_data() {
            const none = OutputConfig.NoOutput, rated = OutputConfig.ValuedIntensity, raw = OutputConfig.UnValuedIntensity
            const r4 = OutputConfig.Range4to20mA, r0 = OutputConfig.Range0to20mA
            // range: range editor; sep: separator before the error current; box: check box;
            // slider: error slider and value; warn: warning.
            return [
                { tag: "none, 4-20, error on", type: none, range: r4, error: true, show: [0, 0, 0, 0, 0] },
                { tag: "none, 0-20, error off", type: none, range: r0, error: false, show: [0, 0, 0, 0, 0] },
                { tag: "rated, 4-20, error on", type: rated, range: r4, error: true, show: [0, 1, 1, 1, 0] },
                { tag: "rated, 4-20, error off", type: rated, range: r4, error: false, show: [0, 1, 1, 0, 1] },
                { tag: "rated, 0-20, error on", type: rated, range: r0, error: true, show: [0, 1, 0, 0, 1] },
                { tag: "raw, 4-20, error on", type: raw, range: r4, error: true, show: [1, 1, 1, 1, 0] },
                { tag: "raw, 4-20, error off", type: raw, range: r4, error: false, show: [1, 1, 1, 0, 1] },
                { tag: "raw, 0-20, error on", type: raw, range: r0, error: true, show: [1, 1, 0, 0, 1] },
                { tag: "raw, 0-20, error off", type: raw, range: r0, error: false, show: [1, 1, 0, 0, 1] },
            ]
        }

        function test_visibility(data) {
            const config = createTemporaryObject(outputConfig, root, {
                variableTypeCode: data.type, currentRange: data.range, errorCurrentEnabled: data.error })
            for (const name of ["outputTypeNone", "outputTypeRated", "outputTypeRaw"])
                verify(shown(config, name), name)
            const expected = data.show.map(function(v) { return v === 1 })
            for (const name of ["signalRangeSeparator", "signalRangeLabel", "signalRangeSlider", "signalRangeMaximumRow"])
                compare(shown(config, name), expected[0], name)
            compare(shown(config, "errorCurrentSeparator"), expected[1], "separator")
            compare(shown(config, "errorCurrentCheckBox"), expected[2], "check box")
            compare(shown(config, "errorCurrentSlider"), expected[3], "slider")
            compare(shown(config, "errorCurrentValueText"), expected[3], "slider value")
            compare(shown(config, "errorCurrentWarning"), expected[4], "warning")
            // A hidden box keeps its state.
            compare(config.errorCurrentEnabled, data.error)
        }

        function test_rangeSwitchBackShowsTheOldErrorCurrent() {
            const config = createTemporaryObject(outputConfig, root, {
                variableTypeCode: OutputConfig.UnValuedIntensity, errorCurrentEnabled: true, errorCurrentValue: 3 })
            config.currentRange = OutputConfig.Range0to20mA
            verify(!shown(config, "errorCurrentSlider"))
            verify(shown(config, "errorCurrentWarning"))
            config.currentRange = OutputConfig.Range4to20mA
            verify(shown(config, "errorCurrentSlider"))
            compare(config.errorCurrentValue, 3)
            compare(part(config, "errorCurrentValueText").text, "3 mA")
        }

        function test_radioButtonsSetTheTypeAndTheEvaluatedScale() {
            const config = createTemporaryObject(outputConfig, root, {
                variableTypeCode: OutputConfig.UnValuedIntensity, signalRangeMin: 5, signalRangeMax: 250000 })
            mouseClick(part(config, "outputTypeRated"))
            compare(config.variableTypeCode, OutputConfig.ValuedIntensity)
            compare(config.signalRangeMin, 0)
            compare(config.signalRangeMax, 100)
            verify(!shown(config, "signalRangeSlider"))
            mouseClick(part(config, "outputTypeRaw"))
            compare(config.variableTypeCode, OutputConfig.UnValuedIntensity)
            verify(shown(config, "signalRangeSlider"))
            compare(config.signalRangeMax, 100)
            compare(part(config, "signalRangeMaximumField").text, "100")
            verify(part(config, "outputTypeRaw").checked)
            verify(!part(config, "outputTypeRated").checked)
            // Leaving for no output keeps the range.
            mouseClick(part(config, "outputTypeNone"))
            compare(config.variableTypeCode, OutputConfig.NoOutput)
            compare(config.signalRangeMax, 100)
        }

        function test_evaluatedSignalWrittenByTheCallerSetsTheScale() {
            const config = createTemporaryObject(outputConfig, root, { signalRangeMin: 7, signalRangeMax: 9000 })
            config.variableTypeCode = OutputConfig.ValuedIntensity
            compare(config.signalRangeMin, 0)
            compare(config.signalRangeMax, 100)
        }

        function typeInto(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(c)
        }

        function test_maximumField_data() {
            return [
                { tag: "largest value", typed: "4294967293", text: "4294967293", max: 4294967293 },
                { tag: "one beyond is refused", typed: "4294967294", text: "429496729", max: 429496729 },
                { tag: "eleven digits are refused", typed: "12345678901", text: "1234567890", max: 1234567890 },
                { tag: "letters are refused", typed: "12a5", text: "125", max: 125 },
                { tag: "an empty field changes nothing", typed: "", text: "", max: 250000 },
                { tag: "below the minimum changes nothing", typed: "4", text: "4", max: 250000 },
            ]
        }

        function test_maximumField(data) {
            const config = createTemporaryObject(outputConfig, root, {
                variableTypeCode: OutputConfig.UnValuedIntensity, signalRangeMin: 5, signalRangeMax: 250000 })
            const field = part(config, "signalRangeMaximumField")
            compare(field.text, "250000")
            typeInto(field, data.typed)
            compare(field.text, data.text)
            compare(config.signalRangeMax, data.max)
            verify(!isNaN(config.signalRangeMax))
        }

        function test_maximumFieldFollowsTheCaller() {
            const config = createTemporaryObject(outputConfig, root, { variableTypeCode: OutputConfig.UnValuedIntensity })
            const field = part(config, "signalRangeMaximumField")
            compare(field.text, "4294967293")
            config.signalRangeMax = 123456
            compare(field.text, "123456")
        }

        function test_errorCurrentSteps_data() {
            return [
                { tag: "below", written: -2, value: 0 },
                { tag: "between steps", written: 2.6, value: 3 },
                { tag: "above", written: 9, value: 4 },
            ]
        }

        function test_errorCurrentSteps(data) {
            const config = createTemporaryObject(outputConfig, root, {
                variableTypeCode: OutputConfig.ValuedIntensity, errorCurrentEnabled: true })
            const slider = part(config, "errorCurrentSlider")
            compare(slider.from, 0)
            compare(slider.to, 4)
            compare(slider.stepSize, 1)
            slider.value = data.written
            compare(Math.round(config.errorCurrentValue), data.value)
        }

        // Dragging the error slider over its whole width stops at every whole mA from 0 to 4.
        function test_errorCurrentDragTakesWholeMilliAmps() {
            const config = createTemporaryObject(outputConfig, root, {
                variableTypeCode: OutputConfig.ValuedIntensity, errorCurrentEnabled: true, errorCurrentValue: 0 })
            const slider = part(config, "errorCurrentSlider")
            const seen = {}
            const y = slider.height / 2
            mousePress(slider, slider.leftPadding + 1, y)
            for (let x = slider.leftPadding + 1; x <= slider.width; x += 7) {
                mouseMove(slider, x, y)
                seen[config.errorCurrentValue] = true
            }
            mouseMove(slider, slider.width + 50, y)
            seen[config.errorCurrentValue] = true
            mouseRelease(slider, slider.width + 50, y)
            compare(Object.keys(seen).map(Number).sort(), [0, 1, 2, 3, 4])
        }
        // Opens the settings as the screen does: the hub reads the device and hands on the task;
        // one editor per output is filled from it and forwards its values once.
        // A screen opened before has left the view, as the stage tells the hub.
        function openSettings(hub, tasks) {
            const before = tasks.length
            hub.deviceSettingsScreenShown(false)
            hub.openDeviceSettings()
            tryVerify(function() { return tasks.length > before }, 20000, "the settings were not read")
            const task = tasks[tasks.length - 1]
            hub.setCurrentRange(task.currentRange())
            const editors = []
            for (let i = 0; i < 2; ++i) {
                const editor = createTemporaryObject(forwardedOutput, root, {
                    hub: hub, index: i, y: 350 * i, currentRange: task.currentRange(),
                    variableTypeCode: task.outputVariable(i),
                    signalRangeMin: task.outputRangeMin(i), signalRangeMax: task.outputRangeMax(i),
                    errorCurrentValue: task.outputErrorCurrent(i), errorCurrentEnabled: task.outputErrorCurrentEnabled(i) })
                editor.forwardAll()
                editors.push(editor)
            }
            return { task: task, editors: editors }
        }

        // Values set in the editors and saved by the real hub reach the simulated device's
        // objects; reading them back and saving again writes nothing.
        function test_journeyThroughTheHubToTheDevice() {
            const device = createTemporaryObject(settingsHub, root)
            verify(device.start(), "no session with the simulated monitor")
            const hub = device.handler
            const tasks = []
            const keep = function(task) { if (task.outputRangeMax !== undefined) tasks.push(task) }
            hub.nextTask.connect(keep)
            try {
                let screen = openSettings(hub, tasks)
                compare(screen.editors[0].variableTypeCode, OutputConfig.UnValuedIntensity)
                compare(screen.editors[1].variableTypeCode, OutputConfig.NoOutput)

                // Output 1: the largest range end, typed; error current 3 mA.
                const field = part(screen.editors[0], "signalRangeMaximumField")
                typeInto(field, "4294967293")
                compare(screen.editors[0].signalRangeMax, 4294967293)
                mouseClick(part(screen.editors[0], "errorCurrentCheckBox"))
                part(screen.editors[0], "errorCurrentSlider").value = 3
                // Output 2: the evaluated flame signal.
                mouseClick(part(screen.editors[1], "outputTypeRated"))
                compare(screen.editors[1].signalRangeMax, 100)

                hub.saveDeviceSettings()
                tryVerify(function() { return device.deviceWord(780) === 3 }, 20000, "the settings did not reach the device")
                tryVerify(function() { return device.deviceWord(553) === OutputConfig.ValuedIntensity }, 20000)
                // The device keeps the range end as a single-precision float: 2^32 is the one
                // nearest to 4294967293 (an int on the way would have made it -3).
                compare(device.deviceSingle(533), 4294967296)
                compare(device.deviceSingle(531), 0)
                compare(device.deviceSingle(778), 3)
                compare(device.deviceSingle(563), 0)
                compare(device.deviceSingle(565), 100)
                compare(device.deviceWord(521), OutputConfig.UnValuedIntensity)
                const writtenObjects = device.writtenObjects()
                verify(writtenObjects.length > 0)

                // Reloading reads the device's objects back through the hub.
                for (const editor of screen.editors)
                    editor.destroy()
                screen = openSettings(hub, tasks)
                compare(screen.task.outputRangeMax(0), 4294967296)
                compare(screen.task.outputErrorCurrent(0), 3)
                verify(screen.task.outputErrorCurrentEnabled(0))
                compare(screen.task.outputVariable(1), OutputConfig.ValuedIntensity)
                compare(screen.editors[0].signalRangeMax, 4294967293)
                compare(part(screen.editors[0], "signalRangeMaximumField").text, "4294967293")
                verify(part(screen.editors[0], "errorCurrentSlider").visible)
                compare(screen.editors[0].errorCurrentValue, 3)
                compare(screen.editors[1].variableTypeCode, OutputConfig.ValuedIntensity)

                // Filling the editors from the device left nothing to change.
                verify(!device.hasUnsavedEdits(), "the reloaded values differ from the device's")
                hub.saveDeviceSettings()
                // The next read is served after anything the save could have queued.
                openSettings(hub, tasks)
                // The save rewrites both bounds of each output that carries a signal, with the
                // values the device holds; nothing else, and no value moved.
                for (const id of device.writtenObjects().slice(writtenObjects.length))
                    verify([531, 533, 563, 565].indexOf(id) >= 0, "object " + id + " was written again")
                compare(device.deviceSingle(533), 4294967296)
                compare(device.deviceSingle(531), 0)
                compare(device.deviceSingle(565), 100)
                compare(device.deviceSingle(778), 3)
                compare(device.deviceWord(780), 3)
                compare(device.deviceWord(521), OutputConfig.UnValuedIntensity)
                compare(device.deviceWord(553), OutputConfig.ValuedIntensity)
            } finally {
                hub.nextTask.disconnect(keep)
            }
        }
    }
}
