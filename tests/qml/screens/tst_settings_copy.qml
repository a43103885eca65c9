import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// Copying settings: the settings-source page with its export dialog, the write page's footer
// and dialogs, and the whole copy through the hub against a simulated monitor: export into
// the history with a PDF report, then import the stored set and write it back.
Item {
    id: root

    width: 500
    height: 650

    property SimulatedMonitor journeyMonitor: null

    Component {
        id: sourcePage
        ScreenSelectSettingsSource { anchors.fill: parent }
    }

    Component {
        id: writePage
        ScreenUnlockAndWrite { anchors.fill: parent }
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
        id: settingsCopyRig
        SettingsCopyRig {}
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
        name: "SettingsCopy"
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

        // A page just created takes clicks only once its rows have settled: a click before
        // that is lost, so the row is clicked until the dialog shows.
        function settledRow(page, name) {
            const row = part(page, name)
            const arrow = part(row, "lockableArrowButton")
            tryVerify(function() { return arrow.visible && arrow.width > 0 }, 3000, name + " was never laid out")
            return row
        }

        function openExportDialog(page) {
            const row = settledRow(page, "settingsExportRow")
            tryVerify(function() {
                if (!page.exportDialog.visible)
                    mouseClick(row)
                return page.exportDialog.visible
            }, 3000, "the export dialog never showed")
            tryCompare(page.exportDialog, "opened", true, 3000)
            return page.exportDialog
        }

        function closeDialog(dialog, buttonName) {
            mouseClick(part(dialog.footer, buttonName))
            tryCompare(dialog, "visible", false, 3000)
        }

        // Types the name into the file dialog's own name field and accepts it.
        function answerFileDialog(files, name) {
            let field = null
            tryVerify(function() {
                field = findChild(root.Window.window.contentItem, "fileNameTextField")
                return field !== null && field.visible
            }, 3000, "the file dialog shows no name field")
            field.forceActiveFocus()
            field.selectAll()
            for (const letter of name)
                keyClick(letter)
            files.accept()
        }

        function boxes(dialog) {
            const names = ["RangeIndependent", "RangeA", "RangeB", "RangeC", "RangeD", "SafetyFilter", "GainControl",
                           "BusSettings", "OutputSettings", "Measurements"]
            const found = {}
            for (const name of names)
                found[name] = part(dialog.contentItem, "export" + name + "Box")
            return found
        }

        // Which boxes show and which are checked, as "name" / "name*" (checked) in order.
        function boxStates(dialog) {
            const all = boxes(dialog)
            return Object.keys(all).filter(function(k) { return all[k].visible })
                .map(function(k) { return k + (all[k].checked ? "*" : "") }).join(" ")
        }

        function test_exportDialogGroups_data() {
            return [
                { tag: "one range", ranges: 1,
                  shown: "RangeIndependent* RangeA* BusSettings* OutputSettings* Measurements",
                  all: "RangeIndependent* RangeA* BusSettings* OutputSettings* Measurements*" },
                { tag: "four ranges", ranges: 4,
                  shown: "RangeIndependent* RangeA* RangeB* RangeC* RangeD* BusSettings* OutputSettings* Measurements",
                  all: "RangeIndependent* RangeA* RangeB* RangeC* RangeD* BusSettings* OutputSettings* Measurements*" }
            ]
        }

        // Opening checks the report box and with it every group but the measurements; select
        // all and none; a hidden range stays unchecked and is exported as false.
        function test_exportDialogGroups(data) {
            const page = createTemporaryObject(sourcePage, root, { numberOfRanges: data.ranges })
            const exported = spy(page, "exportToHistory")
            const dialog = openExportDialog(page)
            const report = part(dialog.contentItem, "exportReportBox")
            verify(report.checked)
            compare(boxStates(dialog), data.shown)

            mouseClick(part(dialog.header, "exportSelectNoneButton"))
            verify(!report.checked)
            compare(boxStates(dialog), data.shown.replace(/\*/g, ""))
            mouseClick(part(dialog.header, "exportSelectAllButton"))
            compare(boxStates(dialog), data.all)
            verify(!report.checked, "select all checked the report")

            part(dialog.contentItem, "exportNameField").text = "copy"
            closeDialog(dialog, "dialogAcceptButton")
            compare(exported.count, 1)
            compare(exported.signalArguments[0][0], "copy")
            compare(exported.signalArguments[0][2], "")
            const groups = exported.signalArguments[0][1]
            const expected = {
                safetyCommon: false, safetyRangeIndependent: true, safetyRangeA: true, safetyRangeB: data.ranges >= 2,
                safetyRangeC: data.ranges >= 3, safetyRangeD: data.ranges >= 4, safetyFilter: false,
                safetyGainControl: false, busSettings: true, currentOutputSettings: true, measurements: true
            }
            compare(Object.keys(groups).sort().join(","), Object.keys(expected).sort().join(","))
            for (const key in expected)
                compare(groups[key], expected[key], key)
        }

        function test_exportAccept_data() {
            return [
                { tag: "name, no group", name: "copy", groups: false, enabled: false },
                { tag: "groups, no name", name: "", groups: true, enabled: false },
                { tag: "name and a group", name: "copy", groups: true, enabled: true }
            ]
        }

        function test_exportAccept(data) {
            const page = createTemporaryObject(sourcePage, root, { numberOfRanges: 2 })
            const dialog = openExportDialog(page)
            mouseClick(part(dialog.header, "exportSelectNoneButton"))
            if (data.groups)
                mouseClick(part(dialog.contentItem, "exportBusSettingsBox"))
            const field = part(dialog.contentItem, "exportNameField")
            field.forceActiveFocus()
            for (const letter of data.name)
                keyClick(letter)
            compare(part(dialog.footer, "dialogAcceptButton").enabled, data.enabled)
            closeDialog(dialog, "dialogRejectButton")
        }

        // The dialog keeps its state between openings, apart from the report box, which is
        // checked again and then reselects every group but the measurements.
        function test_reopeningChecksTheReportAgain() {
            const page = createTemporaryObject(sourcePage, root, { numberOfRanges: 2 })
            let dialog = openExportDialog(page)
            mouseClick(part(dialog.header, "exportSelectNoneButton"))
            part(dialog.contentItem, "exportNameField").text = "kept"
            mouseClick(part(dialog.contentItem, "exportMeasurementsBox"))
            compare(boxStates(dialog), "RangeIndependent RangeA RangeB BusSettings OutputSettings Measurements*")
            closeDialog(dialog, "dialogRejectButton")

            dialog = openExportDialog(page)
            verify(part(dialog.contentItem, "exportReportBox").checked)
            compare(boxStates(dialog), "RangeIndependent* RangeA* RangeB* BusSettings* OutputSettings* Measurements")
            compare(part(dialog.contentItem, "exportNameField").text, "kept")

            // Checking the report by hand does the same.
            mouseClick(part(dialog.contentItem, "exportReportBox"))
            mouseClick(part(dialog.contentItem, "exportMeasurementsBox"))
            mouseClick(part(dialog.contentItem, "exportRangeABox"))
            compare(boxStates(dialog), "RangeIndependent* RangeA RangeB* BusSettings* OutputSettings* Measurements*")
            mouseClick(part(dialog.contentItem, "exportReportBox"))
            compare(boxStates(dialog), "RangeIndependent* RangeA* RangeB* BusSettings* OutputSettings* Measurements")
            closeDialog(dialog, "dialogRejectButton")
        }

        // With the report the file dialog asks where it goes; cancelling it exports nothing.
        function test_reportAsksForAFileAndCancellingExportsNothing() {
            const page = createTemporaryObject(sourcePage, root, { numberOfRanges: 1 })
            const exported = spy(page, "exportToHistory")
            const files = page.reportFileDialog
            compare(files.nameFilters, ["PDF (*.pdf)"])
            compare(files.defaultSuffix, "pdf")
            verify(String(files.currentFolder).endsWith("/Documents"), String(files.currentFolder))

            let dialog = openExportDialog(page)
            part(dialog.contentItem, "exportNameField").text = "with report"
            closeDialog(dialog, "dialogAcceptButton")
            tryCompare(files, "visible", true, 3000)
            files.reject()
            tryCompare(files, "visible", false, 3000)
            compare(exported.count, 0)

            dialog = openExportDialog(page)
            closeDialog(dialog, "dialogAcceptButton")
            tryCompare(files, "visible", true, 3000)
            // The report's file goes to the hub as a file URL, also where the dialog hands back a path.
            answerFileDialog(files, "my report 1")
            compare(exported.count, 1)
            compare(exported.signalArguments[0][0], "with report")
            compare(String(exported.signalArguments[0][2]), String(files.currentFolder) + "/my%20report%201.pdf")
            compare(exported.signalArguments[0][1]["measurements"], false)
        }

        // The import row follows canDoSetup live; without it a click asks for a login whose
        // operation runs the import.
        function test_importAsksForALoginWithoutTheRole() {
            const page = createTemporaryObject(sourcePage, root, { numberOfRanges: 1, canDoSetup: false })
            const imports = spy(page, "importFromHistory")
            const logins = spy(page, "openLogin")
            const row = part(page, "settingsImportRow")
            compare(part(row, "lockableMessage").text, "'Technician' and 'Safety Expert' only")
            verify(!part(row, "lockableArrowButton").enabled)
            mouseClick(row)
            compare(imports.count, 0)
            compare(logins.count, 1)
            logins.signalArguments[0][0]()
            compare(imports.count, 1)

            page.canDoSetup = true
            verify(part(row, "lockableArrowButton").enabled)
            compare(part(row, "lockableMessage").text, "")
            mouseClick(part(row, "lockableArrowButton"))
            compare(imports.count, 2)
            compare(logins.count, 1)
        }

        function test_writeFooter_data() {
            const a = "0A-1B-2C-3D"
            const b = "0A-1B-2C-3E"
            const unknown = "??-??-??-??"
            return [
                { tag: "writing", write: 50, read: 0, showRead: true, sent: unknown, back: unknown, judge: false, ok: false },
                { tag: "reading back", write: 100, read: 60, showRead: true, sent: a, back: unknown, judge: false, ok: false },
                { tag: "read back almost", write: 100, read: 99, showRead: true, sent: a, back: a, judge: false, ok: false },
                { tag: "done, equal", write: 100, read: 100, showRead: true, sent: a, back: a, judge: true, ok: true },
                { tag: "done, different", write: 100, read: 100, showRead: true, sent: a, back: b, judge: true, ok: false, mismatch: true },
                { tag: "done, unknown", write: 100, read: 100, showRead: true, sent: unknown, back: unknown, judge: true, ok: false },
                { tag: "no read-back, equal", write: 100, read: 0, showRead: false, sent: a, back: a, judge: true, ok: true },
                { tag: "no read-back, unknown", write: 100, read: 0, showRead: false, sent: a, back: unknown, judge: true, ok: false },
                { tag: "no read-back, different", write: 100, read: 0, showRead: false, sent: a, back: b, judge: true, ok: false, mismatch: true },
                { tag: "no read-back, writing", write: 99, read: 0, showRead: false, sent: a, back: a, judge: false, ok: false }
            ]
        }

        // Not OK once the transfer is through; OK only with both checksums known and equal.
        function test_writeFooter(data) {
            const page = createTemporaryObject(writePage, root)
            compare(page.checkSumWritten, "??-??-??-??")
            verify(page.showWriteProgress && page.showReadProgress)
            page.writeProgress = data.write
            page.readProgress = data.read
            page.showReadProgress = data.showRead
            page.checkSumWritten = data.sent
            page.checkSumRead = data.back
            compare(part(page, "readProgressBar").visible, data.showRead)
            compare(part(page, "readProgressLabel").visible, data.showRead)
            compare(part(page, "notOkButton").enabled, data.judge, "Not OK")
            compare(part(page, "okButton").enabled, data.ok, "OK")
            compare(part(page, "checkSumMismatchText").visible, data.mismatch === true, "mismatch shown")
            compare(part(page, "checkSumWrittenBox").text, data.sent)
            compare(part(page, "checkSumReadBox").text, data.back)
        }

        function test_okLeadsThroughTheValidationNoticeAndNotOkCancels() {
            const page = createTemporaryObject(writePage, root, {
                writeProgress: 100, readProgress: 100, checkSumWritten: "01-02-03-04", checkSumRead: "01-02-03-04"
            })
            const finished = spy(page, "finished")
            const canceled = spy(page, "canceled")
            mouseClick(part(page, "okButton"))
            const notice = page.functionalValidationDialog
            tryCompare(notice, "opened", true, 3000)
            compare(finished.count, 0)
            compare(notice.dialogTitle, "Functional validation")
            closeDialog(notice, "dialogAcceptButton")
            compare(finished.count, 1)
            mouseClick(part(page, "notOkButton"))
            compare(canceled.count, 1)
            compare(finished.count, 1)
        }

        // The transfer error in German; closing it cancels.
        function test_transferErrorDialog() {
            Translator.loadTranslation("de_DE")
            const page = createTemporaryObject(writePage, root)
            const canceled = spy(page, "canceled")
            page.showErrorMessage()
            const dialog = page.transferErrorDialog
            tryCompare(dialog, "opened", true, 3000)
            compare(dialog.message, "Übertragung der Parameter fehlgeschlagen")
            compare(dialog.explanation, "Bei der Übertragung ist ein Kommunikationsfehler aufgetreten. Schließen Sie diesen Dialog und versuchen Sie es erneut.")
            compare(part(page, "notOkButton").text, "Nicht OK")
            closeDialog(dialog, "dialogAcceptButton")
            compare(canceled.count, 1)

            // A reason the owner knows takes the place of the general explanation, once.
            page.showErrorMessage("Sektion 0 des Geräts hat die Werte abgelehnt.")
            tryCompare(dialog, "opened", true, 3000)
            compare(dialog.explanation, "Sektion 0 des Geräts hat die Werte abgelehnt.")
            closeDialog(dialog, "dialogAcceptButton")
            page.showErrorMessage()
            tryCompare(dialog, "opened", true, 3000)
            compare(dialog.explanation, "Bei der Übertragung ist ein Kommunikationsfehler aufgetreten. Schließen Sie diesen Dialog und versuchen Sie es erneut.")
            closeDialog(dialog, "dialogAcceptButton")
            compare(canceled.count, 3)
        }

        // A hub in session with the monitor, its user a technician.
        function connectedHub() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const rig = createTemporaryObject(settingsCopyRig, root)
            verify(rig.attach(monitor))
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            hub.handler.accquireRoleTechnician()
            tryVerify(function() { return hub.handler.userIsTechnician }, 5000, "the technician role never reached the hub")
            return { rig: rig, hub: hub }
        }

        // The page in front once the stack has settled on a page of that name.
        function pageInFront(hub, name) {
            tryVerify(function() { return hub.stack.currentItem && hub.stack.currentItem.objectName === name }, 10000,
                      name + " never showed; in front: " + (hub.stack.currentItem ? hub.stack.currentItem.objectName : "nothing"))
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            return hub.stack.currentItem
        }

        function waitUntilIdle(hub) {
            const indicator = part(hub, "hubBusyIndicator")
            tryVerify(function() { return !hub.handler.isBusy && !indicator.visible }, 20000, "the hub stayed busy")
        }

        function jq(rig, filter, file) {
            const result = rig.run("jq", ["-r", filter, file])
            compare(result.exitCode, 0, "jq " + filter)
            return result.output
        }

        // From the Setup tab's copy action through the history to the write page.
        function importIntoWritePage(hub, deviceId, setId) {
            part(hub, "screenSetupStart").copySettings()
            const source = pageInFront(hub, "screenSelectSettingsSource")
            const importRow = settledRow(source, "settingsImportRow")
            tryVerify(function() {
                if (hub.stack.currentItem === source)
                    mouseClick(importRow)
                return hub.stack.currentItem !== source
            }, 5000, "the import row never answered")
            pageInFront(hub, "screenHistorySelectDevice").showEntry(deviceId)
            pageInFront(hub, "screenHistorySelectEntry").showParameterEntry(setId)
            const transmission = pageInFront(hub, "screenTransmissionDataSelection")
            verify(transmission.listModel.rowCount() > 0, "the stored set shows no parameters")
            compare(transmission.listModel.sourceUUID(), setId)
            const transmitted = spy(transmission, "transmitData")
            const button = part(transmission, "transmitButton")
            compare(button.text, "Transmit")
            tryVerify(function() {
                if (transmitted.count === 0)
                    mouseClick(button)
                return transmitted.count > 0
            }, 5000, "the transmit button never answered")
            compare(transmitted.signalArguments[0][0], setId)
            return pageInFront(hub, "screenUnlockAndWrite")
        }

        // Export with a name, the groups and a report, then import the stored set into the
        // changed device: both bars reach 100 with equal checksums and the device holds the
        // stored set again. A device that reports another checksum shows the mismatch, keeps
        // OK disabled and opens the transfer error, which leads back.
        function test_copyJourney() {
            const documents = TestSupport.environment("HOME") + "/Documents"
            compare(createTemporaryObject(settingsCopyRig, root).run("mkdir", ["-p", documents]).exitCode, 0)
            const session = connectedHub()
            const rig = session.rig
            const hub = session.hub
            verify(rig.setThreshold(0, 1234))

            part(hub, "screenSetupStart").copySettings()
            const source = pageInFront(hub, "screenSelectSettingsSource")
            compare(source.numberOfRanges, hub.handler.numberOfRanges)
            verify(source.canDoSetup)
            const dialog = openExportDialog(source)
            part(dialog.contentItem, "exportNameField").text = "Boiler copy"
            closeDialog(dialog, "dialogAcceptButton")
            const files = source.reportFileDialog
            tryCompare(files, "visible", true, 3000)
            answerFileDialog(files, "boiler")
            tryVerify(function() { return rig.parameterFiles().length === 1 }, 20000, "no parameter set was stored")
            waitUntilIdle(hub)

            const setFile = rig.parameterFiles()[0]
            const setId = jq(rig, ".ID", setFile)
            verify(setFile.endsWith("/par_" + setId + ".json"), setFile)
            compare(jq(rig, ".DisplayName", setFile), "Boiler copy")
            const deviceId = jq(rig, ".DeviceID", setFile)
            verify(deviceId.length > 0)
            const report = rig.run("pdftotext", [documents + "/boiler.pdf", "-"])
            compare(report.exitCode, 0, "pdftotext")
            verify(report.output.indexOf(qsTrId("title_parameter_report")) >= 0, report.output)

            verify(rig.setThreshold(0, 999))
            const writing = importIntoWritePage(hub, deviceId, setId)
            compare(writing.subTitle, "Save configuration")
            tryVerify(function() { return writing.writeProgress === 100 && writing.readProgress === 100 }, 30000,
                      "the transfer never finished: " + writing.writeProgress + " / " + writing.readProgress)
            tryVerify(function() { return writing.checkSumsKnown }, 10000, "the checksums never came")
            compare(writing.checkSumWritten, writing.checkSumRead)
            verify(!part(writing, "checkSumMismatchText").visible)
            compare(rig.threshold(0), 1234)
            waitUntilIdle(hub)
            mouseClick(part(writing, "okButton"))
            tryCompare(writing.functionalValidationDialog, "opened", true, 3000)
            // The page goes with its dialog.
            mouseClick(part(writing.functionalValidationDialog.footer, "dialogAcceptButton"))
            tryCompare(hub.stack, "depth", 1)

            rig.setChecksumMismatch(true)
            const failing = importIntoWritePage(hub, deviceId, setId)
            const error = failing.transferErrorDialog
            tryCompare(error, "opened", true, 30000)
            // The dialog says what went wrong, as the hub has it from the restore.
            compare(error.explanation, hub.handler.parameterTransferError)
            compare(error.explanation.indexOf(qsTrId("text_restore_checksum_differs")), 0, error.explanation)
            verify(failing.checkSumsKnown)
            verify(failing.checkSumWritten !== failing.checkSumRead)
            verify(part(failing, "checkSumMismatchText").visible)
            verify(!part(failing, "okButton").enabled)
            waitUntilIdle(hub)
            mouseClick(part(error.footer, "dialogAcceptButton"))
            compare(pageInFront(hub, "screenTransmissionDataSelection").listModel.sourceUUID(), setId)
            verify(!hub.stack.canGoForward, "the failed write page stays reachable")
        }
    }
}
