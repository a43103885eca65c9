import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/dialogs"
import "qrc:/complex_controls"
import "../support"

// The threshold dialogs: the flame-off dialog's axis, handle, entry, Discard and read-only
// opening, its guide lines from the real automatic setup's evaluation of a simulated
// auto-learn; the block dialog's limits; the demonstration dialogs.
Item {
    id: root

    width: 800
    height: 700

    Component { id: flameOff; DialogSetAvgFlameOffThreshold {} }
    Component { id: block; DialogSetBlockThreshold {} }
    Component { id: flameOn; DialogSetAvgFlameOnThreshold {} }
    Component { id: record; DialogRecordIntensity { dialogTitle: qsTrId("dialog_title_record_start_up") } }
    Component { id: autoLearnRun; SimulatedAutoLearn {} }

    // The result page's selectors, wired to the automatic setup's handler as the page wires
    // them: each change of the user's goes to the handler's edited settings.
    Component {
        id: resultSelectors
        Column {
            property var handler
            property alias ffdt: ffdt
            property alias filter: filter
            property alias uvWeight: uvWeightSelector
            width: 600
            SelectorFFDT {
                id: ffdt
                width: 300
                height: 150
                onSelectedFFDTChanged: if (handler) handler.ffdt = hundredths()
            }
            SelectorFilter {
                id: filter
                width: 600
                filterModel: handler ? handler.filterListModel : null
                showUV: true
                onUserSelectedFilterChanged: if (handler) handler.filter = userSelectedFilter
            }
            SelectorUvWeight {
                id: uvWeightSelector
                width: 600
                onUvWeightChanged: if (handler) handler.uiWeight = uvWeightSelector.uvWeight
            }
        }
    }

    KivoTestCase {
        name: "ThresholdDialogs"

        // One evaluated run for the suite: the measurement takes a while.
        property var autoLearn: null

        function cleanup() {
            resetLookAndLanguage()
        }

        function cleanupTestCase() {
            if (autoLearn)
                autoLearn.destroy()
        }

        function evaluatedAutoLearn() {
            if (!autoLearn) {
                autoLearn = autoLearnRun.createObject(root)
                verify(autoLearn.start())
            }
            tryVerify(function() { return autoLearn.evaluated }, 60000, "the automatic setup never reached its result")
            return autoLearn
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function openDialog(component, properties) {
            const d = createTemporaryObject(component, root, properties || {})
            d.open()
            tryCompare(d, "opened", true, 2000)
            return d
        }

        // The height of the handle's centre as a value on the y axis.
        function handleValue(d) {
            const plot = d.chart.plotArea
            const centre = d.handle.y + d.handle.height / 2
            return d.yAxis.min + (plot.y + plot.height - centre) * (d.yAxis.max - d.yAxis.min) / plot.height
        }

        function onePixelOfValue(d) {
            return (d.yAxis.max - d.yAxis.min) / d.chart.plotArea.height
        }

        function dragHandleBy(d, dy) {
            const h = d.handle
            const start = h.mapToItem(d.chart, h.width / 2, h.height / 2)
            mousePress(d.chart, start.x, start.y)
            mouseMove(d.chart, start.x, start.y + dy / 2)
            mouseMove(d.chart, start.x, start.y + dy)
            mouseRelease(d.chart, start.x, start.y + dy)
        }

        function test_yAxis_data() {
            return [
                { tag: "no guides", props: {}, min: 0, max: 10000 },
                { tag: "no guides, suggestion 6000",
                  props: { hasSuggestedThreshold: true, suggestedThreshold: 6000 }, min: 0, max: 12000 },
                { tag: "no guides, no suggestion, opened at 7000", props: { thresholdValue: 7000 }, min: 0, max: 14000 },
                { tag: "guides 10000/1000", props: { showGuides: true, minFlame: 10000, maxBacklight: 1000 },
                  min: 550, max: 10450 },
                { tag: "guides, gap below 200", props: { showGuides: true, minFlame: 1150, maxBacklight: 1000 },
                  min: 990, max: 1160 },
                { tag: "guides, background near 0", props: { showGuides: true, minFlame: 2000, maxBacklight: 5 },
                  min: 0, max: 2099.75 },
                { tag: "guides without a flame measurement",
                  props: { showGuides: true, hasMinFlame: false, maxBacklight: 1000 }, min: 550, max: 10000 },
            ]
        }

        function test_yAxis(data) {
            const d = openDialog(flameOff, data.props)
            compare(d.yAxis.min, data.min)
            compare(d.yAxis.max, data.max)
        }

        function test_handleAtThePlotsEdgesGivesTheAxisEnds_data() {
            return [
                { tag: "no guides", props: { thresholdValue: 4000 } },
                { tag: "guides", props: { thresholdValue: 4000, showGuides: true, minFlame: 10000, maxBacklight: 1000 } },
            ]
        }

        function test_handleAtThePlotsEdgesGivesTheAxisEnds(data) {
            const d = openDialog(flameOff, data.props)
            verify(d.handle.visible)
            compareNear(handleValue(d), 4000, onePixelOfValue(d), "handle placed at the threshold")
            dragHandleBy(d, -2 * root.height)
            compareNear(d.thresholdValue, d.yAxis.max, onePixelOfValue(d) + 1, "top")
            compare(d.thresholdValue, Math.ceil(d.thresholdValue))
            dragHandleBy(d, 2 * root.height)
            compareNear(d.thresholdValue, d.yAxis.min, onePixelOfValue(d) + 1, "bottom")
            compare(d.thresholdLine.at(0).y, d.thresholdValue)
        }

        function test_discardRestoresTheValueAtOpening() {
            const d = openDialog(flameOff, { thresholdValue: 3000 })
            dragHandleBy(d, -100)
            verify(d.thresholdValue > 3000)
            mouseClick(part(d.footer, "dialogRejectButton"))
            tryCompare(d, "visible", false)
            compare(d.thresholdValue, 3000)
            compare(d.thresholdLine.at(0).y, 3000)
            compareNear(handleValue(d), 3000, onePixelOfValue(d), "handle back at the line")
            // Apply keeps the edit.
            d.open()
            tryCompare(d, "opened", true)
            dragHandleBy(d, 80)
            const edited = d.thresholdValue
            verify(edited < 3000)
            mouseClick(part(d.footer, "dialogAcceptButton"))
            tryCompare(d, "visible", false)
            compare(d.thresholdValue, edited)
        }

        // What the device does not accept (above 4294967293, as every entry of the threshold) is
        // refused with the reason, never cut or wrapped.
        function test_typedEntry_data() {
            return [
                { tag: "digits", typed: "4321", value: 4321, refused: false },
                { tag: "digits then letters", typed: "123abc", value: 123, refused: false },
                { tag: "letters only", typed: "abc", value: 2500, refused: true },
                { tag: "empty", typed: "", value: 2500, refused: true },
                { tag: "highest the device accepts", typed: "4294967293", value: 4294967293, refused: false },
                { tag: "one above it", typed: "4294967294", value: 2500, refused: true },
                { tag: "largest 32-bit value", typed: "4294967295", value: 2500, refused: true },
                { tag: "2^32", typed: "4294967296", value: 2500, refused: true },
                { tag: "2^32 + 2000", typed: "4294969296", value: 2500, refused: true },
                { tag: "twenty digits", typed: "12345678901234567890", value: 2500, refused: true },
            ]
        }

        function test_typedEntry(data) {
            for (const how of ["enter", "button"]) {
                const d = openDialog(flameOff, { thresholdValue: 2500 })
                const field = part(d.contentItem, "thresholdEntryField")
                compare(field.text, "2500")
                field.text = data.typed
                if (how === "enter") {
                    field.forceActiveFocus()
                    keyClick(Qt.Key_Return)
                } else {
                    mouseClick(part(d.contentItem, "thresholdEnterButton"))
                }
                compare(d.thresholdValue, data.value, how)
                verify(!isNaN(d.thresholdValue), how)
                compare(field.text, String(data.value), how)
                compareNear(handleValue(d), data.value, onePixelOfValue(d), how + ": handle")
                const refusal = part(d.contentItem, "thresholdEntryRefusal")
                compare(refusal.visible, data.refused, how + ": the reason shown")
                if (data.refused) {
                    verify(refusal.text.indexOf("4294967293") >= 0, refusal.text)
                    compare(refusal.text.indexOf("4294967295"), -1, refusal.text)
                    // The next entry that fits is taken and the reason goes.
                    field.text = "3000"
                    mouseClick(part(d.contentItem, "thresholdEnterButton"))
                    compare(d.thresholdValue, 3000, how)
                    verify(!refusal.visible, how)
                }
                d.close()
            }
        }

        function test_readOnlyOpeningAndEdit() {
            const d = openDialog(flameOff, { editable: false, showGuides: true, thresholdValue: 5000,
                                             settingsQuality: 0 })
            const hidden = [d.handle, d.thresholdLine, part(d.chart, "thresholdLabel"),
                            part(d.contentItem, "thresholdEntryRow"), part(d.footer, "dialogAcceptButton")]
            for (const item of hidden)
                verify(!item.visible, item.objectName + " shown read-only")
            verify(part(d.footer, "dialogRejectButton").visible)
            verify(part(d.contentItem, "thresholdQuality").visible)
            verify(d.minFlameLine.visible)
            const edit = part(d.contentItem, "thresholdEditButton")
            verify(edit.visible)
            compare(edit.text, "Edit")
            mouseClick(edit)
            verify(d.editable)
            for (const item of hidden)
                verify(item.visible, item.objectName + " not shown after Edit")
            verify(!edit.visible)
            compareNear(handleValue(d), 5000, onePixelOfValue(d), "handle at the threshold after Edit")
        }

        // Without an evaluation there is no suggestion and no face.
        function test_noSuggestionAndNoFaceUnlessGiven() {
            const d = openDialog(flameOff, { showGuides: true })
            verify(!d.suggestionLine.visible)
            verify(!part(d.chart, "suggestionLabel").visible)
            verify(!part(d.contentItem, "thresholdQuality").visible)
            d.hasSuggestedThreshold = true
            d.settingsQuality = 1
            d.settingsMessage = "Low ratio"
            verify(d.suggestionLine.visible)
            verify(part(d.contentItem, "thresholdQuality").visible)
            compare(part(d.contentItem, "qualityInfoRatingText").text, "Low ratio")
            d.settingsQuality = 0
            compare(part(d.contentItem, "qualityInfoRatingText").text, "The quality of the settings is good!")
        }

        // The real automatic setup measures a simulated burner and evaluates it; the dialog
        // bound as the result page binds it shows the evaluation's lines.
        function test_guidesFromTheAutomaticSetupsEvaluation() {
            const h = evaluatedAutoLearn().handler
            verify(h.hasFlameMeasurement && h.hasBacklightMeasurement && h.hasSuggestedIntensityThreshold)
            verify(h.minFlame > h.maxBacklight, "the simulated flame does not stand out: " + h.minFlame + "/" + h.maxBacklight)
            const d = openDialog(flameOff, {
                showGuides: true, editable: false, thresholdValue: h.suggestedIntensityThreshold,
                minFlame: h.minFlame, hasMinFlame: h.hasFlameMeasurement,
                maxBacklight: h.maxBacklight, hasMaxBacklight: h.hasBacklightMeasurement,
                suggestedThreshold: h.suggestedIntensityThreshold, hasSuggestedThreshold: h.hasSuggestedIntensityThreshold,
                settingsQuality: h.settingsQuality, settingsMessage: "rated " + h.settingsQuality })
            const lines = [
                { line: "minFlameLine", label: "minFlameLabel", value: h.minFlame, name: "Minimum flame intensity" },
                { line: "maxBacklightLine", label: "maxBacklightLabel", value: h.maxBacklight, name: "Maximum backlight intensity" },
                { line: "suggestionLine", label: "suggestionLabel", value: h.suggestedIntensityThreshold, name: "Suggestion" },
            ]
            for (const l of lines) {
                const series = d[l.line]
                verify(series.visible, l.line)
                compare(series.count, 2, l.line)
                compare(series.at(0).y, l.value, l.line)
                compare(series.at(1).y, l.value, l.line)
                const label = part(d.chart, l.label)
                verify(label.visible, l.label)
                compare(part(label, "plotLineName").text, l.name)
                compare(part(label, "plotLineValue").text, Math.floor(l.value).toString())
            }
            const border = Math.max(10, (h.minFlame - h.maxBacklight) * 0.05)
            compare(d.yAxis.max, h.minFlame + border)
            compare(d.yAxis.min, Math.max(h.maxBacklight - border, 0))
            verify(part(d.contentItem, "thresholdQuality").visible)
            compare(part(d.contentItem, "qualityInfoIndicator").qualityRating, h.settingsQuality)
        }

        // A value outside the slider's range stays as it was set and is shown with a note; the
        // slider stands at the end nearest to it.
        function test_blockDialog_data() {
            return [
                { tag: "start", written: undefined, value: 10, slider: 10, outside: false },
                { tag: "rounded", written: 254.6, value: 255, slider: 254.6, outside: false },
                { tag: "0, below the slider", written: 0, value: 0, slider: 1, outside: true },
                { tag: "25000, above the slider", written: 25000, value: 25000, slider: 10000, outside: true },
            ]
        }

        function test_blockDialog(data) {
            const d = openDialog(block)
            compare(part(d.header, "dialogTitle").text, "Set block thresholds")
            if (data.written !== undefined)
                d.blockThreshold = data.written
            compare(Math.round(d.blockThreshold), data.value)
            compare(part(d.contentItem, "blockThresholdSlider").value, data.slider)
            const row = part(d.contentItem, "blockThresholdValue")
            compare(row.label, "Block intensity switching threshold")
            compare(row.value, data.value + "%")
            const note = part(d.contentItem, "blockThresholdOutsideRange")
            compare(note.visible, data.outside)
            if (data.outside)
                compare(note.text, data.value + " % lies outside this slider's range of 1 to 10000 %. It stays as it is unless you move the slider.")
        }

        // Opened with a value beyond the slider: accepting without a move hands it back as it was;
        // a move of the slider or of its jog strip sets the value the user moved to, also the
        // slider's end.
        function test_blockValueOutsideTheSliderChangesOnlyByAMove_data() {
            return [
                { tag: "20000", held: 20000, end: 10000 },
                { tag: "0", held: 0, end: 1 },
            ]
        }

        function test_blockValueOutsideTheSliderChangesOnlyByAMove(data) {
            const d = openDialog(block, { blockThreshold: data.held })
            const slider = part(d.contentItem, "blockThresholdSlider")
            compare(slider.value, data.end)
            d.accept()
            tryCompare(d, "visible", false, 2000)
            compare(d.blockThreshold, data.held, "cut to the slider's end without a move")

            // The handle dragged onto the end it already stands at.
            d.open()
            tryCompare(d, "opened", true, 2000)
            const y = slider.height / 2
            const at = slider.leftPadding + slider.visualPosition * slider.availableWidth
            mousePress(slider, at, y)
            mouseMove(slider, at + (data.end === 1 ? -2 : 2) * slider.width, y)
            mouseRelease(slider, at + (data.end === 1 ? -2 : 2) * slider.width, y)
            compare(d.blockThreshold, data.end)
            verify(!part(d.contentItem, "blockThresholdOutsideRange").visible)

            // One step on the jog strip.
            d.blockThreshold = data.held
            const flick = part(part(d.contentItem, "blockThresholdJog"), "relativeSliderFlick")
            flick.contentX += data.end === 1 ? -10 : 10
            compare(slider.value, data.end === 1 ? 2 : 9999)
            compare(d.blockThreshold, data.end === 1 ? 2 : 9999)
        }

        function test_blockSliderDraggedToItsEnds() {
            const d = openDialog(block, { blockThreshold: 500 })
            const slider = part(d.contentItem, "blockThresholdSlider")
            const y = slider.height / 2
            const centre = slider.leftPadding + slider.visualPosition * slider.availableWidth
            mousePress(slider, centre, y)
            mouseMove(slider, centre - 2 * slider.width, y)
            mouseRelease(slider, centre - 2 * slider.width, y)
            compare(d.blockThreshold, 1)
            const low = slider.leftPadding + slider.visualPosition * slider.availableWidth
            mousePress(slider, low, y)
            mouseMove(slider, low + 2 * slider.width, y)
            mouseRelease(slider, low + 2 * slider.width, y)
            compare(d.blockThreshold, 10000)
            compare(part(d.contentItem, "blockThresholdValue").value, "10000%")
        }

        function test_flameOnDemonstration() {
            const d = openDialog(flameOn)
            compare(d.chart.title, "Demonstration: invented values, not from the device")
            compare(d.intensitySeries.count, 1413)
            compare(d.flameOffLine.value, 3800)
            compare(d.flameOnLine.value, 4180)
            d.speedSlider.value = -50
            compare(d.flameOnLine.value, 1900)
            compare(d.flameOnLine.at(1).y, 1900)
            for (let x = 0; x < 1413; x += 1) {
                const y = d.intensitySeries.at(x).y
                if (x < 510)
                    verify(y >= 1200 && y <= 1500, "background at " + x + ": " + y)
                else if (x >= 830)
                    verify(y >= 9000 && y <= 9300, "flame at " + x + ": " + y)
            }
        }

        // The demonstration value at 10, 11 and 12 s after Start, on an injected clock and a
        // random source that always gives 0.
        function test_recordingOffsets() {
            let now = 1700000000000
            const d = openDialog(record, { currentTimeMs: function() { return now }, randomUnit: function() { return 0 },
                                           sampleInterval: 3600000 })
            compare(part(d.header, "dialogTitle").text, "Record flame-on intensity")
            compare(d.chart.title, "Demonstration: invented values, not from the device")
            const button = part(d.contentItem, "recordStartButton")
            compare(button.text, "Start")
            const start = now
            mouseClick(button)
            verify(d.recording)
            compare(button.text, "Stop")
            const offsets = [[0, 0], [10000, 0], [11000, 35], [12000, 70], [30000, 70]]
            for (const step of offsets) {
                now = start + step[0]
                d.tick()
            }
            const series = d.chart.series(d.seriesName)
            verify(series)
            compare(series.count, offsets.length)
            for (let i = 0; i < offsets.length; ++i) {
                const t = start + offsets[i][0]
                compare(series.at(i).x, t)
                compareNear(series.at(i).y, 30 + 5 * Math.sin(t / 120000) + offsets[i][1], 1e-9, "at " + offsets[i][0] + " ms")
            }
            // Closing switches the measurement off; a new Start empties the series.
            d.close()
            tryCompare(d, "visible", false)
            verify(!d.recording)
            d.open()
            tryCompare(d, "opened", true)
            mouseClick(button)
            compare(series.count, 0)
        }
        // Values set in the result page's selectors are written by the real automatic setup
        // and read back from the simulated device through the safety gateway: an FFDT of
        // 1.4 s (off the tumbler's list, held as written), the fifth UV filter, 70 % UV.
        function test_selectorsJourneyThroughTheSetupToTheDevice() {
            const run = evaluatedAutoLearn()
            const h = run.handler
            const page = createTemporaryObject(resultSelectors, root, { handler: h })
            page.ffdt.fromHundredths(140)
            compare(h.ffdt, 140)
            mouseClick(part(page.filter, "selectorFilterButton4"))
            compare(page.filter.userSelectedFilter, 4)
            compare(h.filter, 4)
            page.uvWeight.uvWeight = 70
            compare(h.uiWeight, 70)
            verify(run.approve())
            tryVerify(function() { return run.transferred }, 60000, "the settings did not reach the device")
            const device = run.rangeSettingsOnDevice()
            compare(device.ffdt, 140)
            compare(device.filterIndexUV, 4)
            compare(device.uiWeight, 70)
            // The tumbler still holds 1.4 s.
            compare(page.ffdt.selectedFFDT, 1.4)

            // Reloaded into fresh selectors, the device's values come back to the handler
            // unchanged: nothing is left to write.
            page.destroy()
            const reloaded = createTemporaryObject(resultSelectors, root, { handler: h })
            reloaded.ffdt.fromHundredths(device.ffdt)
            reloaded.filter.preSelectedFilter = device.filterIndexUV
            reloaded.uvWeight.uvWeight = device.uiWeight
            compare(reloaded.ffdt.selectedFFDT, 1.4)
            compare(reloaded.filter.userSelectedFilter, 4)
            compare(h.ffdt, device.ffdt)
            compare(h.filter, device.filterIndexUV)
            compare(h.uiWeight, device.uiWeight)
        }
    }
}
