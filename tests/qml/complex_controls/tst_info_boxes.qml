import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// The information boxes (message, folding section, area tile, time line, auto-learn row,
// measured figures, firmware versions) and the coding-switch dial. The auto-learn rows and the
// filter figures come from the real automatic setup against a simulated monitor.
Item {
    id: root

    width: 700
    height: 700

    Component { id: confirmableMessage; ConfirmableMessage { width: 400 } }
    Component {
        id: extendableInfo
        ExtendableInfo {
            width: 400
            content: TextPrimary { objectName: "summaryText"; text: "Device health" }
            extendedContent: Rectangle { objectName: "detailBox"; implicitHeight: 120; color: "transparent" }
        }
    }
    Component { id: buttonInfoArea; ButtonInfoArea { width: 400; icon: "qrc:/img/agree.svg"; title: "Service" } }
    Component { id: timeStamp; TimeStamp { width: 600 } }
    Component { id: autoLearnMetaData; AutoLearnMetaData { width: 500; height: 60 } }
    Component { id: measurementDetails; MeasurementDetails { width: 500 } }
    Component { id: firmwareUpdateDetails; FirmwareUpdateDetails { width: 400; height: childrenRect.height } }
    Component { id: legacyDial; LegacyDeviceDial { width: 200 } }
    Component { id: storedList; StoredAutoLearnList {} }
    Component { id: autoLearnRun; SimulatedAutoLearn {} }
    Component { id: signalSpy; SignalSpy {} }

    KivoTestCase {
        name: "InfoBoxes"

        // One evaluated automatic setup for the suite: the measurement takes a while.
        property var autoLearn: null

        function cleanup() {
            resetLookAndLanguage()
        }

        function cleanupTestCase() {
            if (autoLearn)
                autoLearn.destroy()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // ---- ConfirmableMessage ----

        function test_confirmableMessageOkHidesIt_data() {
            return [
                { tag: "confirm()", byButton: false },
                { tag: "Ok button", byButton: true },
            ]
        }

        function test_confirmableMessageOkHidesIt(data) {
            const box = createTemporaryObject(confirmableMessage, root, { message: "Password changed" })
            verify(box.visible)
            compare(part(box, "confirmableMessageText").text, "Password changed")
            const ok = part(box, "confirmableMessageOkButton")
            compare(ok.text, "Ok")
            compare(String(ok.icon.source), "qrc:/img/agree.svg")
            if (data.byButton) {
                tryVerify(function() { return ok.width > 0 })
                mouseClick(ok)
            } else {
                box.confirm()
            }
            verify(!box.visible)
            // A screen shows it again after a new outcome.
            box.message = "Password refused"
            box.messageColor = AppStyle.colorError
            box.visible = true
            verify(box.visible)
            compareColor(part(box, "confirmableMessageText").color, AppStyle.colorError, "message")
        }

        function test_confirmableMessageLook() {
            const box = createTemporaryObject(confirmableMessage, root)
            compare(box.implicitHeight, AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin + 2 * AppStyle.standardRadius)
            compareColor(box.messageColor, AppStyle.colorForeground, "default message colour")
            const frame = part(box, "confirmableMessageFrame")
            compare(frame.border.width, 2)
            compareColor(frame.color, AppStyle.colorBackgroundAlt, "frame")
        }

        // ---- ExtendableInfo ----

        // Unfolds (or folds) by the action and checks that the height moves there over the
        // animation rather than jumping, with the detail fading in (or out) meanwhile.
        function checkFolding(info, action, unfold) {
            const folded = AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin
            const unfolded = folded + 120
            const detail = part(info, "extendableInfoDetail")
            const start = info.height
            compare(start, unfold ? folded : unfolded)
            action()
            compare(info.showExtension, unfold)
            // Both set off from where they stood and move with the frames that follow.
            const target = unfold ? unfolded : folded
            verify(info.height !== target, "the height jumped instead of moving")
            verify(detail.opacity !== (unfold ? 1 : 0), "the detail's opacity jumped instead of fading")
            if (!unfold)
                verify(detail.visible, "the detail must stay while it fades out")
            tryCompare(info, "height", target, 2000)
            tryCompare(detail, "opacity", unfold ? 1 : 0, 2000)
            compare(detail.visible, unfold)
        }

        function test_extendableInfoUnfoldsTheSameWayByClickAndByScreen_data() {
            return [
                { tag: "More button", how: "more" },
                { tag: "summary", how: "summary" },
                { tag: "screen", how: "screen" },
            ]
        }

        function test_extendableInfoUnfoldsTheSameWayByClickAndByScreen(data) {
            const info = createTemporaryObject(extendableInfo, root)
            verify(!info.showExtension)
            const more = part(info, "extendableInfoMoreButton")
            const summary = part(info, "summaryText")
            tryVerify(function() { return more.width > 0 && summary.width > 0 })
            const toggle = function() {
                if (data.how === "more")
                    mouseClick(more)
                else if (data.how === "summary")
                    mouseClick(summary)
                else
                    info.showExtension = !info.showExtension
            }
            checkFolding(info, toggle, true)
            compare(more.showMore, true)
            checkFolding(info, toggle, false)
        }

        function test_extendableInfoLook() {
            const info = createTemporaryObject(extendableInfo, root)
            const background = part(info, "extendableInfoBackground")
            compareColor(background.color, AppStyle.colorPrimary, "background")
            compareColor(background.border.color, AppStyle.colorButtonBorder, "border")
            compare(background.radius, AppStyle.standardRadius)
            compare(part(info, "detailBox").width, info.width - 2 * AppStyle.standardMargin)
        }

        // ---- ButtonInfoArea ----

        function test_buttonInfoArea_data() {
            return [
                { tag: "enabled", enabled: true, label: "Open", message: "", emits: 1 },
                { tag: "locked", enabled: false, label: "Locked", message: "Log in as service technician", emits: 0 },
            ]
        }

        function test_buttonInfoArea(data) {
            const area = createTemporaryObject(buttonInfoArea, root, {
                isEnabled: data.enabled, disabledMessage: "Log in as service technician" })
            const spy = createTemporaryObject(signalSpy, root, { target: area, signalName: "triggered" })
            const button = part(area, "buttonInfoAreaButton")
            compare(button.text, data.label)
            compare(button.enabled, data.enabled)
            compare(part(area, "buttonInfoAreaMessage").text, data.message)
            compare(part(area, "buttonInfoAreaTitle").text, "Service")
            compare(button.width, 0.3 * (area.width - 2 * AppStyle.standardMargin))
            verify(area.implicitHeight >= AppStyle.customIconHeight + AppStyle.standardButtonHeight)
            tryVerify(function() { return button.width > 0 })
            mouseClick(button)
            compare(spy.count, data.emits)
            // Unlocking turns the same tile into an open one.
            area.isEnabled = true
            compare(button.text, "Open")
            compare(part(area, "buttonInfoAreaMessage").text, "")
        }

        // ---- TimeStamp ----

        function visibleLabels(stamp) {
            const names = ["timeStampOperatingTime", "timeStampSeparator", "timeStampWallClock", "timeStampRelative"]
            return names.filter(function(name) { return part(stamp, name).visible })
        }

        function test_timeStampTexts_data() {
            return [
                { tag: "all three", op: "3 d 4 h 5 min", wall: "2024-03-05 10:00", rel: "5 minutes ago",
                  shown: ["timeStampOperatingTime", "timeStampSeparator", "timeStampWallClock", "timeStampRelative"],
                  wallText: "🕑2024-03-05 10:00", relText: "(5 minutes ago)" },
                { tag: "no wall-clock time", op: "4 h 5 min", wall: "", rel: "",
                  shown: ["timeStampOperatingTime", "timeStampSeparator", "timeStampWallClock"],
                  wallText: "🕑--:--:--", relText: "" },
                { tag: "no operating time", op: "", wall: "2024-03-05 10:00", rel: "",
                  shown: ["timeStampWallClock"], wallText: "🕑2024-03-05 10:00", relText: "" },
                { tag: "nothing", op: "", wall: "", rel: "",
                  shown: ["timeStampWallClock"], wallText: "🕑--:--:--", relText: "" },
            ]
        }

        function test_timeStampTexts(data) {
            const stamp = createTemporaryObject(timeStamp, root, {
                operatingTime: data.op, wallClockTime: data.wall, relativeTime: data.rel })
            compare(visibleLabels(stamp), data.shown)
            compare(part(stamp, "timeStampWallClock").text, data.wallText)
            compare(part(stamp, "timeStampRelative").text, data.relText)
            compare(part(stamp, "timeStampSeparator").text, " - ")
            // Left to right: operating time, separator, wall clock, relative time.
            const order = data.shown.map(function(name) { return part(stamp, name).x })
            for (let i = 1; i < order.length; ++i)
                verify(order[i - 1] < order[i], data.shown[i] + " must stand right of " + data.shown[i - 1])
        }

        // Narrowing the row drops the relative time first, then the wall clock; whatever shows
        // stays inside the row.
        function test_timeStampNarrowing() {
            const stamp = createTemporaryObject(timeStamp, root, {
                operatingTime: "3 d 4 h 5 min", wallClockTime: "2024-03-05 10:00", relativeTime: "5 minutes ago" })
            const all = ["timeStampOperatingTime", "timeStampSeparator", "timeStampWallClock", "timeStampRelative"]
            const widthOf = function(name) { return part(stamp, name).implicitWidth }
            const full = all.reduce(function(sum, name) { return sum + widthOf(name) }, 0) + 3 * stamp.spacing
            const withoutRelative = full - widthOf("timeStampRelative") - stamp.spacing
            const steps = [
                { width: full, shown: all },
                { width: full - 1, shown: all.slice(0, 3) },
                { width: withoutRelative, shown: all.slice(0, 3) },
                { width: withoutRelative - 1, shown: ["timeStampOperatingTime"] },
                { width: 20, shown: ["timeStampOperatingTime"] },
            ]
            for (const step of steps) {
                stamp.width = step.width
                compare(visibleLabels(stamp), step.shown, "at width " + step.width)
                if (step.width >= widthOf("timeStampOperatingTime"))
                    for (const name of step.shown)
                        verify(part(stamp, name).x >= 0, name + " runs out of the row at width " + step.width)
            }
        }

        function test_timeStampLook() {
            const stamp = createTemporaryObject(timeStamp, root, { operatingTime: "4 h", wallClockTime: "10:00" })
            for (const name of ["timeStampOperatingTime", "timeStampSeparator", "timeStampWallClock", "timeStampRelative"]) {
                const label = part(stamp, name)
                compare(label.font.family, monoFont.name, name)
                compare(label.font.pixelSize, AppStyle.fontSizeTertiaryText, name)
                compareColor(label.color, AppStyle.colorForegroundAlt, name)
            }
            stamp.enabled = false
            compare(part(stamp, "timeStampOperatingTime").opacity, 0.3)
            compare(part(stamp, "timeStampWallClock").opacity, 0.3)
            compare(part(stamp, "timeStampRelative").opacity, 0.3)
            compare(part(stamp, "timeStampSeparator").opacity, 1)
        }

        // ---- AutoLearnMetaData over the stored sets the automatic setup lists ----

        // The row as the setup and history screens pass it on.
        function metaDataOf(row) {
            return createTemporaryObject(autoLearnMetaData, root, {
                commentFlame: row.commentFlame, commentBacklight: row.commentBacklight,
                rangeFlame: row.rangeFlame, rangeBacklight: row.rangeBacklight,
                dateFlame: row.dateFlame.utc, opTimeFlame: row.dateFlame.opTime,
                dateBacklight: row.dateBacklight.utc, opTimeBacklight: row.dateBacklight.opTime,
                hasFlameData: row.hasFlameData, hasBacklightData: row.hasBacklightData,
                isDummyEntry: row.isDummy })
        }

        function test_autoLearnMetaDataOverStoredSets_data() {
            return [
                { tag: "en", language: "en_US", placeholder: "No measurement" },
                { tag: "de", language: "de_DE", placeholder: "Keine Messung" },
            ]
        }

        // The names a user gave stay as written, "no name" too; the placeholder is the
        // handler's text in the language of the moment.
        function test_autoLearnMetaDataOverStoredSets(data) {
            Translator.loadTranslation(data.language)
            const stored = createTemporaryObject(storedList, root)
            // 2023-11-14 22:13:20 UTC; the last range is one no device range has.
            verify(stored.store({ block: "external", position: 0, comment: "Burner 1", range: 2, date: 1700000000 }))
            verify(stored.store({ block: "external", position: 1, comment: "Odd range", range: 7, date: 1700000000 }))
            verify(stored.store({ block: "external", position: 100, comment: "", range: 1, date: 1700003600 }))
            verify(!stored.store({ block: "external", position: 50, range: 0 }))
            stored.read()
            tryVerify(function() { return stored.ready }, 60000, "the automatic setup never listed the stored sets")
            const list = stored.list
            // The placeholder, then slot by slot the flame and the background set.
            compare(list.rowCount(), 4)
            const expected = [
                { line: "autoLearnPlaceholderLine", text: data.placeholder },
                { line: "autoLearnFlameLine", comment: "Burner 1", icon: "qrc:/img/range_c.svg", time: "🕑2023-11-14 22:13" },
                { line: "autoLearnBacklightLine", comment: "no name", icon: "qrc:/img/range_b.svg", time: "🕑2023-11-14 23:13" },
                { line: "autoLearnFlameLine", comment: "Odd range", icon: "", time: "🕑2023-11-14 22:13" },
            ]
            for (let r = 0; r < expected.length; ++r) {
                const want = expected[r]
                const item = metaDataOf(list.get(r))
                for (const line of ["autoLearnFlameLine", "autoLearnBacklightLine", "autoLearnPlaceholderLine"])
                    compare(part(item, line).visible, line === want.line, "row " + r + ": " + line)
                if (want.text !== undefined) {
                    compare(part(item, "autoLearnPlaceholderText").text, want.text, "row " + r)
                    continue
                }
                const kind = want.line === "autoLearnFlameLine" ? "Flame" : "Backlight"
                compare(part(item, "autoLearn" + kind + "Comment").text, want.comment, "row " + r)
                compare(String(part(item, "autoLearn" + kind + "RangeIcon").source), want.icon, "row " + r)
                compare(part(part(item, "autoLearn" + kind + "Time"), "timeStampWallClock").text, want.time, "row " + r)
            }
        }

        function test_autoLearnMetaDataRangeIcons_data() {
            return [
                { tag: "A", range: 0, icon: "qrc:/img/range_a.svg" },
                { tag: "D", range: 3, icon: "qrc:/img/range_d.svg" },
                { tag: "4", range: 4, icon: "" },
                { tag: "-1", range: -1, icon: "" },
            ]
        }

        function test_autoLearnMetaDataRangeIcons(data) {
            const item = createTemporaryObject(autoLearnMetaData, root, {
                hasFlameData: true, hasBacklightData: true, rangeFlame: data.range, rangeBacklight: data.range })
            compare(String(part(item, "autoLearnFlameRangeIcon").source), data.icon)
            compare(String(part(item, "autoLearnBacklightRangeIcon").source), data.icon)
            verify(part(item, "autoLearnFlameLine").visible)
            verify(part(item, "autoLearnBacklightLine").visible)
            verify(!part(item, "autoLearnPlaceholderLine").visible)
        }

        // ---- MeasurementDetails over the automatic setup's filter figures ----

        function evaluatedModel() {
            if (!autoLearn) {
                autoLearn = autoLearnRun.createObject(root)
                verify(autoLearn.start())
            }
            tryVerify(function() { return autoLearn.evaluated }, 60000, "the automatic setup never reached its result")
            const model = autoLearn.filterModel
            compare(model.rowCount(), 10)
            return model
        }

        function figures(details) {
            const shown = {}
            for (const name of ["MinFlameIR", "MinFlameUV", "MaxBacklightIR", "MaxBacklightUV", "DistanceIR", "DistanceUV"])
                shown[name] = part(details, "measurementDetails" + name).value
            return shown
        }

        function expectedFigures(model, uvRow, irRow) {
            const uv = model.get(uvRow)
            const ir = model.get(irRow)
            return {
                MinFlameIR: String(Math.round(ir.minFlameIR)), MinFlameUV: String(Math.round(uv.minFlameUV)),
                MaxBacklightIR: String(Math.round(ir.maxBacklightIR)), MaxBacklightUV: String(Math.round(uv.maxBacklightUV)),
                DistanceIR: (ir.flameBacklightRatioIR * 100).toFixed(0), DistanceUV: (uv.flameBacklightRatioUV * 100).toFixed(0),
            }
        }

        function test_measurementDetailsFollowOnlyTheSelectedRows() {
            const model = evaluatedModel()
            const details = createTemporaryObject(measurementDetails, root, { filterModel: model })
            compare(details.selectedFilterUV, 0)
            compare(details.selectedFilterIR, 0)
            details.selectedFilterUV = 2
            details.selectedFilterIR = 4
            compare(part(details, "measurementDetailsUVBox").currentText, "Filter 3")
            compare(part(details, "measurementDetailsIRBox").currentText, "Filter 5")
            // Filter 3 of the simulated burner: UV flame from 5000, background up to 2000.
            verify(Number(figures(details).MinFlameUV) >= 5000, figures(details).MinFlameUV)
            compare(figures(details), expectedFigures(model, 2, 4))

            // Another row changes: the shown maps are not even read again.
            const uvMap = details.modelDataUV
            const irMap = details.modelDataIR
            const before = figures(details)
            verify(model.setData(model.index(5, 0), 42.5, 259))
            verify(model.setData(model.index(7, 0), 17.25, 260))
            verify(details.modelDataUV === uvMap, "the UV map was read again for another row")
            verify(details.modelDataIR === irMap, "the IR map was read again for another row")
            compare(figures(details), before)

            // The selected UV row changes: only its map follows.
            verify(model.setData(model.index(2, 0), 12.345, 259))
            compare(figures(details).DistanceUV, "1235")
            verify(details.modelDataIR === irMap, "the IR map was read again for the UV row")
            verify(model.setData(model.index(4, 0), 0.5, 260))
            compare(figures(details).DistanceIR, "50")
            compare(figures(details), expectedFigures(model, 2, 4))
        }

        function test_measurementDetailsModelReplaced() {
            const model = evaluatedModel()
            const details = createTemporaryObject(measurementDetails, root)
            compare(details.modelDataUV, null)
            compare(figures(details).MinFlameUV, "")
            details.filterModel = model
            compare(figures(details), expectedFigures(model, 0, 0))
            verify(details.modelDataUV.displayName === "Filter 1")
        }

        // A new evaluation refills the model (reset, then rows): the box chooses the first row
        // again and shows its figures instead of none.
        function test_measurementDetailsAfterRefill() {
            const run = createTemporaryObject(autoLearnRun, root)
            const details = createTemporaryObject(measurementDetails, root, { filterModel: run.filterModel })
            details.selectedFilterUV = 3
            details.selectedFilterIR = 2
            compare(details.modelDataUV.displayName, "Filter 4")
            verify(run.start())
            tryVerify(function() { return run.evaluated }, 60000, "the automatic setup never reached its result")
            compare(details.selectedFilterUV, 0)
            compare(details.selectedFilterIR, 0)
            compare(part(details, "measurementDetailsUVBox").currentText, "Filter 1")
            compare(figures(details), expectedFigures(run.filterModel, 0, 0))
            verify(Number(figures(details).MinFlameUV) >= 3000, figures(details).MinFlameUV)
        }

        function test_measurementDetailsTexts_data() {
            return [
                { tag: "en", language: "en_US", hint: "Select the filter you wish to see the the actual values for", distance: "UV intensity distance" },
                { tag: "de", language: "de_DE", hint: "Wählen Sie den Filter, dessen aktuelle Werte Sie sehen möchten", distance: "UV-Intensitätsabstand" },
            ]
        }

        function test_measurementDetailsTexts(data) {
            Translator.loadTranslation(data.language)
            const details = createTemporaryObject(measurementDetails, root)
            compare(part(details, "measurementDetailsHint").text, data.hint)
            compare(part(details, "measurementDetailsDistanceUV").label, data.distance)
        }

        // ---- FirmwareUpdateDetails ----

        function test_firmwareUpdateDetails_data() {
            return [
                { tag: "update", from: "01.02", to: "01.03", file: "update.zip", arrow: true },
                { tag: "same version", from: "01.03", to: "01.03", file: "update.zip", arrow: false },
                { tag: "no file", from: "01.02", to: "01.03", file: "", arrow: true },
            ]
        }

        function test_firmwareUpdateDetails(data) {
            const box = createTemporaryObject(firmwareUpdateDetails, root, {
                title: "Safety firmware:", fileName: data.file, versionFrom: data.from, versionTo: data.to })
            compare(part(box, "firmwareUpdateArrow").visible, data.arrow)
            compare(part(box, "firmwareUpdateArrow").text, "  🢂  ")
            compare(part(box, "firmwareUpdateVersionFrom").visible, data.arrow)
            verify(part(box, "firmwareUpdateVersionTo").visible)
            compare(part(box, "firmwareUpdateVersionTo").text, data.to)
            compare(part(box, "firmwareUpdateFileName").visible, data.file !== "")
            verify(part(box, "firmwareUpdateTitle").font.underline)
            // The row stays centred whichever parts it shows.
            const versions = part(box, "firmwareUpdateVersions")
            compareNear(versions.x + versions.width / 2, box.width / 2, 1, "centre of the versions")
        }

        // ---- LegacyDeviceDial ----

        // Presses the dial at the angle (degrees, 0 at 3 o'clock, clockwise) on the label circle.
        function pointAt(dial, degrees) {
            const r = dial.width / 3
            const a = degrees * Math.PI / 180
            return { x: dial.width / 2 + r * Math.cos(a), y: dial.width / 2 + r * Math.sin(a) }
        }

        function test_dialSelectsTheNearestPosition_data() {
            return [
                { tag: "3 o'clock", angle: 0, value: 0 },
                { tag: "down", angle: 90, value: 4 },
                { tag: "left", angle: 180, value: 8 },
                { tag: "up", angle: 270, value: 12 },
                { tag: "354 degrees", angle: 354, value: 0 },
                { tag: "just past half a step", angle: 11.5, value: 1 },
            ]
        }

        function test_dialSelectsTheNearestPosition(data) {
            const dial = createTemporaryObject(legacyDial, root, { value: 7 })
            const area = part(dial, "dialArea")
            const p = pointAt(dial, data.angle)
            mousePress(area, p.x, p.y)
            compare(dial.value, data.value)
            mouseRelease(area, p.x, p.y)
            compare(part(dial, "dialPointer").rotation, data.value * 22.5)
        }

        // A drag once around passes every position in order and ends at 0 again.
        function test_dialDragAroundTheCircle() {
            const dial = createTemporaryObject(legacyDial, root)
            const area = part(dial, "dialArea")
            const seen = []
            const record = function() { if (seen[seen.length - 1] !== dial.value) seen.push(dial.value) }
            let p = pointAt(dial, 0)
            mousePress(area, p.x, p.y)
            record()
            for (let angle = 5; angle <= 360; angle += 5) {
                p = pointAt(dial, angle)
                mouseMove(area, p.x, p.y)
                record()
            }
            mouseRelease(area, p.x, p.y)
            compare(seen, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0])
        }

        function test_dialValueFromOutside() {
            const dial = createTemporaryObject(legacyDial, root)
            compare(dial.count, 16)
            dial.value = 10
            compare(part(dial, "dialPointer").rotation, 225)
            for (let i = 0; i < dial.count; ++i) {
                const label = part(dial, "dialLabel" + i)
                compareColor(label.color, i === 10 ? AppStyle.colorAccent : label.defaultColor, "label " + i)
                compare(label.rotation, i * 22.5 + 90, "rotation of label " + i)
            }
            compare(part(dial, "dialLabel10").text, "A")
            verify(part(dial, "dialLabel10").font.bold)
            // Label 4 stands straight below the centre, label 8 left of it.
            const label4 = part(dial, "dialLabel4")
            const centre4 = label4.mapToItem(dial, label4.width / 2, label4.height / 2)
            compareNear(centre4.x, dial.width / 2, 1, "x of label 4")
            compareNear(centre4.y, dial.width / 2 + dial.width / 3, 1, "y of label 4")
        }

        function test_dialShape() {
            const dial = createTemporaryObject(legacyDial, root)
            compare(dial.implicitWidth, 100)
            const face = part(dial, "dialFace")
            compare(face.height, dial.width)
            compare(face.radius, dial.width / 2)
            compareColor(face.color, AppStyle.colorPrimary, "face")
            const knob = part(dial, "dialKnob")
            compareNear(knob.width, dial.width / 2.2, 0.001, "knob")
            const pointer = part(dial, "dialPointer")
            compareNear(pointer.width, 0.8 * knob.width, 0.001, "pointer length")
            compare(pointer.height, 15)
        }

        function test_dialOtherLabels() {
            const dial = createTemporaryObject(legacyDial, root, { model: ["0", "1", "2", "3", "4", "5", "6", "7"] })
            compare(dial.count, 8)
            const area = part(dial, "dialArea")
            const p = pointAt(dial, 90)
            mouseClick(area, p.x, p.y)
            compare(dial.value, 2)
            compare(part(dial, "dialPointer").rotation, 90)
        }
    }
}
