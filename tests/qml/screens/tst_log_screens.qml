import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Models
import Kivo.Test
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The message log and the audit log: their rows over the program's own models, the age rule,
// sections, details, export and its outcome, rating filters, chips and the delayed sort; then
// both read from the simulated monitor through the hub in its busy overlay.
Item {
    id: root

    width: 500
    height: 650

    property SimulatedMonitor journeyMonitor: null

    Component { id: messageModel; MessageLogListModel {} }
    Component { id: auditModel; AuditLogListModel {} }
    Component { id: logRig; LogScreensRig {} }
    Component { id: credentialRig; CredentialRig {} }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: mainStage; StageMain { anchors.fill: parent } }
    Component {
        id: hubForTheMonitor
        StageDeviceInteraction { Component.onCompleted: root.journeyMonitor.prepareHub(handler) }
    }
    Component {
        id: messageLogPage
        ScreenMessageLog { width: root.width; height: root.height }
    }
    Component {
        id: auditLogPage
        ScreenAuditLog { width: root.width; height: root.height }
    }
    Component { id: signalSpy; SignalSpy {} }

    // Rows the real model cannot make: a message without a name.
    Component {
        id: namelessRows
        ListModel {
            ListElement {
                type: 0; level: 2; number: 77; message: ""; timeStamp: "0000:01:40"; timeStampRaw: 100
                timeStampRelative: ""; utcTime: ""; explanation: "x"; courseOfAction: ""; rebootCount: 0
            }
        }
    }

    KivoTestCase {
        id: testCase
        name: "LogScreens"
        when: windowShown

        readonly property int roleSecurityAdmin: 32
        readonly property int roleTechnician: 4
        readonly property int roleUsb: 512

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

        // The row of that index, brought into view.
        function messageRow(page, index) {
            const list = part(page, "messageLogList")
            list.positionViewAtIndex(index, ListView.Contain)
            let row = null
            tryVerify(function() { row = findChild(list, "messageLogRow_" + index); return row !== null }, 3000,
                      "row " + index + " never showed")
            return row
        }

        function sectionHeader(page, index, section) {
            const list = part(page, "messageLogList")
            list.positionViewAtIndex(index, ListView.Beginning)
            let header = null
            tryVerify(function() { header = findChild(list, "messageLogSection_" + section); return header !== null }, 3000,
                      "no header of section " + section)
            return header
        }

        // Operating time now and the entries of a log with two restarts (codes 1 and 2 are
        // device starts): three entries in the current run, two after the first restart, the
        // rest after the second.
        readonly property int now: 200000
        function twoRestartLog(older) {
            const entries = [
                [0x8000 | 70, now - 100],
                [70, now - 86400],
                [192, now - 86401],
                [1, now - 90000],
                [69, 90000],
                [2, 80000],
            ]
            for (let i = 0; i < (older || 1); ++i)
                entries.push([65, 70000 - i])
            return entries
        }

        function filledMessagePage(entries) {
            const rig = createTemporaryObject(logRig, root)
            const model = createTemporaryObject(messageModel, root)
            verify(rig.fillMessageLog(model, entries, now))
            tryVerify(function() { return model.count() === entries.length }, 3000)
            return { rig: rig, model: model, page: createTemporaryObject(messageLogPage, root, { messageLogModel: model }) }
        }

        function test_messageRowsSectionsAndTheAgeRule() {
            const s = filledMessagePage(twoRestartLog())
            // Sections: "Now" up to the first restart entry, then one "Device restart" per restart.
            compare(sectionHeader(s.page, 0, "0").text, "Now")
            compare(sectionHeader(s.page, 4, "1").text, "Device restart")
            compare(sectionHeader(s.page, 6, "2").text, "Device restart")
            for (const [index, section] of [[3, 0], [4, 1], [5, 1], [6, 2]])
                compare(s.model.get(index).rebootCount, section, "section of row " + index)

            // Row content by type and level.
            const marks = {}
            marks[MessageLogListModel.Event] = ""
            marks[MessageLogListModel.StateSet] = "qrc:/img/state_start.svg"
            marks[MessageLogListModel.StateCleared] = "qrc:/img/state_stop.svg"
            compare(s.model.get(0).type, MessageLogListModel.StateCleared)
            compare(s.model.get(1).type, MessageLogListModel.StateSet)
            verify([0, 1, 2, 3].some(function(i) { return s.model.get(i).type === MessageLogListModel.Event }), "no event among the rows")
            const cases = [
                { index: 0, level: "qrc:/img/message_warning.svg", colour: AppStyle.colorWarning, code: "[#70]", age: true },
                { index: 1, level: "qrc:/img/message_warning.svg", colour: AppStyle.colorWarning, code: "[#70]", age: true },
                { index: 2, level: "qrc:/img/message_error.svg", colour: AppStyle.colorError, code: "[#192]", age: false },
                { index: 3, level: "qrc:/img/message_information.svg", colour: AppStyle.colorInformation, code: "[#1]", age: false },
            ]
            for (const c of cases) {
                c.state = marks[s.model.get(c.index).type]
                const row = messageRow(s.page, c.index)
                compare(part(row, "messageLogRowNumber").text, String(c.index + 1))
                const state = part(row, "messageLogRowState")
                compare(state.visible, c.state !== "", "state mark of row " + c.index)
                if (c.state !== "")
                    compare(String(state.source), c.state)
                compare(String(part(row, "messageLogRowLevel").source), c.level)
                compareColor(part(row, "messageLogRowLevel").color, c.colour, "level colour of row " + c.index)
                compare(part(row, "messageLogRowName").text, s.model.get(c.index).message)
                compare(part(row, "messageLogRowCode").text, c.code)
                // 86 400 s old still shows its age, 86 401 s old does not.
                const time = part(row, "messageLogRowTime")
                compare(time.relativeTime !== "", c.age, "age of row " + c.index)
                compare(time.operatingTime, s.model.get(c.index).timeStamp)
            }
            verify(s.model.get(2).timeStampRelative !== "", "the model has an age; the page leaves it out")
            verifyTextsReadable(s.page)
        }

        function test_detailsDialog_data() {
            return [
                { tag: "current run", index: 1, systemTime: "" },
                { tag: "before a restart", index: 4, systemTime: "??:??:??" },
            ]
        }

        function test_detailsDialog(data) {
            const s = filledMessagePage(twoRestartLog())
            const entry = s.model.get(data.index)
            mouseClick(part(messageRow(s.page, data.index), "messageLogRowArrow"))
            const dialog = part(s.page, "messageDetailsDialog")
            tryCompare(dialog, "opened", true, 3000)
            compare(part(dialog.contentItem, "messageDetailsName").text, entry.message)
            compare(part(dialog.contentItem, "messageDetailsCode").text, "[#" + entry.number + "]")
            compare(part(dialog.contentItem, "messageDetailsOperatingTime").value, entry.timeStamp)
            compare(part(dialog.contentItem, "messageDetailsSystemTime").value, data.systemTime || entry.utcTime)
            compare(part(dialog.contentItem, "messageDetailsExplanation").text, entry.explanation)
            const hasCourse = entry.courseOfAction !== ""
            compare(part(dialog.contentItem, "messageDetailsCourseCaption").visible, hasCourse)
            compare(part(dialog.contentItem, "messageDetailsCourseOfAction").visible, hasCourse)
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
        }

        function test_aMessageWithoutANameShowsItsNumber() {
            const model = createTemporaryObject(namelessRows, root)
            const page = createTemporaryObject(messageLogPage, root, { messageLogModel: model })
            const row = messageRow(page, 0)
            compare(part(row, "messageLogRowName").text, "Message [77]")
            mouseClick(row)
            const dialog = part(page, "messageDetailsDialog")
            tryCompare(dialog, "opened", true, 3000)
            compare(part(dialog.contentItem, "messageDetailsName").text, "Message [77]")
            compare(part(dialog.contentItem, "messageDetailsSystemTime").value, "??:??:??")
            compare(part(dialog.contentItem, "messageDetailsCourseCaption").visible, false)
            dialog.close()
            tryCompare(dialog, "visible", false, 3000)
        }

        // A bare name takes the chosen filter's suffix; a name with any suffix stays as typed.
        function test_exportTargets_data() {
            return [
                { tag: "bare, PDF", file: "file:///tmp/log", filter: 0, target: "file:///tmp/log.pdf" },
                { tag: "bare, CSV", file: "file:///tmp/log", filter: 1, target: "file:///tmp/log.csv" },
                { tag: "pdf chosen with CSV", file: "file:///tmp/log.pdf", filter: 1, target: "file:///tmp/log.pdf" },
                { tag: "other suffix", file: "file:///tmp/log.txt", filter: 0, target: "file:///tmp/log.txt" },
                { tag: "dot in the folder", file: "file:///tmp/a.b/log", filter: 1, target: "file:///tmp/a.b/log.csv" },
            ]
        }

        function test_exportTargets(data) {
            const page = createTemporaryObject(messageLogPage, root)
            const spy = createTemporaryObject(signalSpy, root, { target: page, signalName: "exportMessageLog" })
            page.exportTo(data.file, data.filter)
            compare(spy.count, 1)
            compare(String(spy.signalArguments[0][0]), data.target)
        }

        function test_exportButtonOpensTheSaveDialog() {
            const page = createTemporaryObject(messageLogPage, root)
            const dialog = part(page, "messageLogExportDialog")
            compare(dialog.nameFilters, ["PDF export (*.pdf)", "CSV export (*.csv)"])
            mouseClick(part(page, "messageLogExportButton"))
            tryCompare(dialog, "visible", true, 3000)
            dialog.reject()
            tryCompare(dialog, "visible", false, 3000)
        }

        // The screen in German: texts of its own and the sections.
        function test_germanTexts() {
            Translator.loadTranslation("de_DE")
            const s = filledMessagePage(twoRestartLog())
            compare(s.page.title, "Meldungsprotokoll")
            compare(sectionHeader(s.page, 0, "0").text, "Jetzt")
            compare(sectionHeader(s.page, 4, "1").text, "Geräteneustart")
            compare(part(s.page, "messageLogUpdateButton").text, "Aktualisieren")
            s.page.showExportResult(false)
            verify(part(s.page, "messageLogExportResult").message.indexOf("konnte nicht") >= 0)
            const audit = createTemporaryObject(auditLogPage, root, { auditLogModel: createTemporaryObject(auditModel, root) })
            compare(audit.title, "Audit-Protokoll")
        }

        // Audit log ------------------------------------------------------------------------

        readonly property var auditEvents: [
            { name: "Restart", type: 2, time: 999, isNew: true, text: "<b>Who:</b> Admin" },
            { name: "Service login", type: 0, time: 1000, isNew: false, text: "" },
            { name: "User login", type: 1, time: 200, isNew: false, text: "" },
            { name: "Parameter changed", type: 0, time: 5000, isNew: false, text: "" },
            { name: "Invalid authentication", type: 2, time: 300, isNew: false, text: "" },
            { name: "Update complete", type: 1, time: 9000, isNew: false, text: "" },
        ]

        function filledAuditPage() {
            const rig = createTemporaryObject(logRig, root)
            const model = createTemporaryObject(auditModel, root)
            verify(rig.fillAuditLog(model, auditEvents, 8000))
            tryVerify(function() { return model.count() === auditEvents.length }, 3000)
            const page = createTemporaryObject(auditLogPage, root, { auditLogModel: model })
            return { model: model, page: page, bar: part(page, "auditLogSortFilterBar") }
        }

        function shownTimes(page) {
            const proxy = page.sortFilterModel
            const times = []
            for (let i = 0; i < proxy.rowCount(); ++i)
                times.push(proxy.data(proxy.index(i, 0), AuditLogListModel.TimeStamp))
            return times
        }

        function shownNames(page) {
            const proxy = page.sortFilterModel
            const names = []
            for (let i = 0; i < proxy.rowCount(); ++i)
                names.push(proxy.data(proxy.index(i, 0), AuditLogListModel.EventName))
            return names.sort()
        }

        function waitForTheBar(bar) {
            const debounce = part(bar, "sortFilterDebounce")
            tryCompare(debounce, "running", false, 3000)
        }

        // Ascending by time at first (999 s before 1000 s: numbers, not texts), "Newest" half a
        // second later.
        function test_ascendingAtFirstThenNewestFirst() {
            const started = Date.now()
            const s = filledAuditPage()
            compare(shownTimes(s.page), [200, 300, 999, 1000, 5000, 9000])
            tryVerify(function() { return shownTimes(s.page)[0] === 9000 }, 3000, "never newest first")
            verify(Date.now() - started >= 450, "sorted anew after " + (Date.now() - started) + " ms")
            compare(shownTimes(s.page), [9000, 5000, 1000, 999, 300, 200])
            compare(part(s.bar, "sortButton").text, "Newest")
        }

        function test_sortChoices_data() {
            return [
                { tag: "Oldest", index: 1, icon: "qrc:/img/sort_time-desc.svg", first: "User login", last: "Update complete" },
                { tag: "A - Z", index: 2, icon: "qrc:/img/sort_a-z.svg", first: "Invalid authentication", last: "User login" },
                { tag: "Z - A", index: 3, icon: "qrc:/img/sort_z-a.svg", first: "User login", last: "Invalid authentication" },
                { tag: "Newest", index: 0, icon: "qrc:/img/sort_time-asc.svg", first: "Update complete", last: "User login" },
            ]
        }

        // The bar's delay is tested above; here it only costs time.
        function shortenTheDelay(bar) {
            part(bar, "sortFilterDebounce").interval = 20
        }

        function test_sortChoices(data) {
            const s = filledAuditPage()
            shortenTheDelay(s.bar)
            waitForTheBar(s.bar)
            mouseClick(part(s.page, "auditLogFilterToggle"))
            // Away from the start choice first, so that each choice is a change.
            mouseClick(part(s.bar, "sortButton"))
            tryCompare(part(s.bar, "sortPopup"), "opened", true, 3000)
            mouseClick(part(s.bar.sortItem, "sortChoice_" + (data.index === 0 ? 2 : 0)))
            mouseClick(part(s.bar.sortItem, "sortChoice_" + data.index))
            compare(data.tag, part(s.bar, "sortButton").text)
            compare(String(part(s.bar, "sortButton").icon.source), data.icon)
            waitForTheBar(s.bar)
            const proxy = s.page.sortFilterModel
            compare(proxy.data(proxy.index(0, 0), AuditLogListModel.EventName), data.first)
            compare(proxy.data(proxy.index(proxy.rowCount() - 1, 0), AuditLogListModel.EventName), data.last)
        }

        // Ratings add up (any checked rating shows an event); the name text waits meanwhile.
        function test_ratingFiltersAndTheNameFilter() {
            const s = filledAuditPage()
            shortenTheDelay(s.bar)
            const toggle = part(s.page, "auditLogFilterToggle")
            verify(!s.bar.visible)
            compare(String(toggle.icon.source), "qrc:/img/filter.svg")
            mouseClick(toggle)
            verify(s.bar.visible)
            compare(String(toggle.icon.source), "qrc:/img/arrow_up.svg")
            compare(toggle.text, "Hide")

            const field = part(s.bar, "filterField")
            mouseClick(field)
            for (const letter of "login")
                keyClick(letter)
            waitForTheBar(s.bar)
            compare(shownNames(s.page), ["Service login", "User login"])

            mouseClick(part(s.bar, "filterButton"))
            tryCompare(part(s.bar, "filterPopup"), "opened", true, 3000)
            mouseClick(part(s.bar.filterItem, "filterChoice_" + AuditLogListModel.IsCritical))
            // At once, before the bar's report.
            compare(shownNames(s.page), ["Invalid authentication", "Restart"])
            mouseClick(part(s.bar.filterItem, "filterChoice_" + AuditLogListModel.IsRelevant))
            compare(shownNames(s.page), ["Invalid authentication", "Restart", "Update complete", "User login"])
            // More name text changes nothing while ratings are checked.
            s.bar.filterPattern = "Restart"
            waitForTheBar(s.bar)
            compare(shownNames(s.page).length, 4)

            // The chip's "X" unchecks its box; the last one gone, the name text applies again.
            part(s.bar, "filterPopup").close()
            const criticalBox = part(s.bar.filterItem, "filterChoice_" + AuditLogListModel.IsCritical)
            verify(criticalBox.checked)
            tryCompare(part(s.bar, "filterPopup"), "visible", false, 3000)
            mouseClick(part(part(s.bar, "filterChip_" + AuditLogListModel.IsCritical), "chipRemoveButton"))
            verify(!criticalBox.checked)
            compare(shownNames(s.page), ["Update complete", "User login"])
            mouseClick(part(part(s.bar, "filterChip_" + AuditLogListModel.IsRelevant), "chipRemoveButton"))
            verify(!part(s.bar.filterItem, "filterChoice_" + AuditLogListModel.IsRelevant).checked)
            waitForTheBar(s.bar)
            compare(shownNames(s.page), ["Restart"])
        }

        function test_eventRows() {
            const s = filledAuditPage()
            tryVerify(function() { return shownTimes(s.page)[0] === 9000 }, 3000)
            const grid = part(s.page, "auditLogGrid")
            const byName = {}
            tryVerify(function() {
                for (const name of ["Restart", "User login", "Service login", "Update complete"]) {
                    byName[name] = null
                    for (let i = 0; i < grid.count; ++i) {
                        const cell = findChild(grid, "auditLogEvent_" + i)
                        if (cell && part(cell, "auditLogEventName").text === name)
                            byName[name] = cell
                    }
                    if (!byName[name])
                        return false
                }
                return true
            }, 3000, "the events never showed")
            const cases = [
                { name: "Restart", mark: "qrc:/img/message_warning.svg", colour: AppStyle.colorError, bold: true, age: "1 hours ago" },
                { name: "User login", mark: "qrc:/img/message_information.svg", colour: AppStyle.colorWarning, bold: false },
                { name: "Service login", mark: "", bold: false },
                { name: "Update complete", mark: "qrc:/img/message_information.svg", colour: AppStyle.colorWarning, bold: false, age: "In the future" },
            ]
            for (const c of cases) {
                const cell = byName[c.name]
                const mark = part(cell, "auditLogEventRating")
                compare(mark.visible, c.mark !== "", "rating mark of " + c.name)
                if (c.mark !== "") {
                    compare(String(mark.source), c.mark)
                    compareColor(mark.color, c.colour, "mark of " + c.name)
                }
                compare(part(cell, "auditLogEventName").font.bold, c.bold, "bold " + c.name)
                if (c.age)
                    compare(part(cell, "auditLogEventAge").text, "⏳ " + c.age)
            }
            compare(part(byName["Restart"], "auditLogEventText").text, "<b>Who:</b> Admin")
            verifyTextsReadable(s.page)
        }

        function test_messageLogUpdateAsks() {
            const page = createTemporaryObject(messageLogPage, root)
            const updates = createTemporaryObject(signalSpy, root, { target: page, signalName: "updateMessageLog" })
            mouseClick(part(page, "messageLogUpdateButton"))
            compare(updates.count, 1)
        }

        function test_updateAndLeaving() {
            const s = filledAuditPage()
            const updates = createTemporaryObject(signalSpy, root, { target: s.page, signalName: "updateAuditLog" })
            const back = createTemporaryObject(signalSpy, root, { target: s.page, signalName: "goBack" })
            mouseClick(part(s.page, "auditLogUpdateButton"))
            compare(updates.count, 1)
            s.page.onLeave()
            compare(back.count, 1)
        }

        // Journeys through the hub ---------------------------------------------------------

        function hubWithLogs(prepare) {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const logs = createTemporaryObject(logRig, root)
            verify(logs.attach(monitor))
            prepare(monitor, logs)
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            tryCompare(findChild(hub, "navigationStackView"), "busy", false, 5000)
            return { monitor: monitor, logs: logs, hub: hub, h: hub.handler }
        }

        function recordProgress(h) {
            const seen = { values: [], resets: 0 }
            const onProgress = function() { seen.values.push(h.progress) }
            h.progressChanged.connect(onProgress)
            seen.stop = function() { h.progressChanged.disconnect(onProgress) }
            return seen
        }

        function test_messageLogFromTheDevice() {
            const rig = hubWithLogs(function(monitor, logs) {
                verify(logs.setOperatingTime(testCase.now))
                for (const entry of twoRestartLog(24))
                    verify(logs.addMessage(entry[0], entry[1]))
            })
            const entries = 30
            const h = rig.h
            h.openMessageLog()
            tryVerify(function() { return rig.hub.stack.currentItem.objectName === "screenMessageLog" }, 5000)
            const page = rig.hub.stack.currentItem
            compare(page.title, "Message log")
            tryVerify(function() { return page.messageLogModel.count() === entries && !h.isBusy }, 20000,
                      "the log was not read: " + page.messageLogModel.count())
            compare(page.currentTime, testCase.now)
            compare(sectionHeader(page, 0, "0").text, "Now")
            compare(sectionHeader(page, 4, "1").text, "Device restart")
            compare(sectionHeader(page, 6, "2").text, "Device restart")
            verify(part(messageRow(page, 1), "messageLogRowTime").relativeTime !== "")
            compare(part(messageRow(page, 2), "messageLogRowTime").relativeTime, "")

            // Update: emptied, then read again page by page with progress.
            const asked = createTemporaryObject(signalSpy, root, { target: page, signalName: "updateMessageLog" })
            const resets = { count: 0 }
            const onReset = function() { ++resets.count }
            page.messageLogModel.modelReset.connect(onReset)
            const selectsBefore = rig.logs.messagePageSelects()
            const progress = recordProgress(h)
            tryVerify(function() { return page.enabled }, 5000)
            const updateButton = part(page, "messageLogUpdateButton")
            // The busy overlay's last result may still take a first click.
            tryVerify(function() {
                if (asked.count === 0 && !h.isBusy)
                    mouseClick(updateButton)
                return asked.count > 0
            }, 5000, "Update never reached the page")
            compare(asked.count, 1)
            tryVerify(function() { return resets.count >= 1 }, 5000, "the list was not emptied")
            page.messageLogModel.modelReset.disconnect(onReset)
            tryVerify(function() { return page.messageLogModel.count() === entries && !h.isBusy }, 20000, "not read again")
            progress.stop()
            verify(rig.logs.messagePageSelects() >= selectsBefore + 3, "the device was not read again")
            const between = progress.values.filter(function(v) { return v > 0 && v < 100 })
            verify(between.length >= 1, "no progress between 0 and 100: " + progress.values)

            // Export through the hub: a bare name takes the filter's suffix, and both files read back.
            tryVerify(function() { return page.enabled }, 5000)
            const result = part(page, "messageLogExportResult")
            page.exportTo("file://" + rig.logs.temporaryPath("log"), 0)
            tryCompare(result, "visible", true, 10000)
            verify(result.success, result.message)
            const pdf = rig.logs.pdfText(rig.logs.temporaryPath("log.pdf"))
            for (const code of ["[#192]", "[#70]", "[#65]"])
                verify(pdf.indexOf(code) >= 0, code + " missing in the PDF: " + pdf.substring(0, 400))

            page.exportTo("file://" + rig.logs.temporaryPath("log"), 1)
            tryVerify(function() { return result.visible && result.success }, 10000)
            const rows = rig.logs.csvRows(rig.logs.temporaryPath("log.csv"))
            const header = rows.findIndex(function(r) { return r.indexOf("Type|") === 0 })
            verify(header >= 0, "no column header: " + rows.join("\n"))
            const data = rows.slice(header + 1)
            compare(data.length, entries)
            compare(data.filter(function(r) { return r.split("|")[2] === "65" }).length, 24)

            // Failures show: an unknown suffix writes nothing, an unwritable folder fails.
            for (const target of [rig.logs.temporaryPath("log.txt"), "/nonexistent-folder/log.csv"]) {
                page.exportTo("file://" + target, 1)
                tryVerify(function() { return result.visible && !result.success }, 10000, "no failure shown for " + target)
                verify(result.message.indexOf(target) >= 0, result.message)
                verify(!rig.logs.fileExists(target), target)
                compareColor(result.messageColor, AppStyle.colorError, "failure colour")
            }
        }

        function test_auditLogFromTheDevice() {
            const rig = hubWithLogs(function(monitor, logs) {
                const credentials = createTemporaryObject(credentialRig, root)
                verify(credentials.addAccount(monitor, "Admin", testCase.roleSecurityAdmin | testCase.roleTechnician | testCase.roleUsb, "Admin-pw-2024"))
                verify(logs.setOperatingTime(8000))
                for (const e of [[21, 0, 2, 999], [28, 1, 0, 1000], [27, 1, 1, 200], [46, 3, 0, 5000], [33, 1, 2, 300], [2, 2, 1, 9000]])
                    verify(logs.addAuditEvent(e[0], e[1], e[2], e[3]))
            })
            const h = rig.h
            // The audit log needs the administrator: the hub asks in its login dialog.
            h.openAuditLog()
            const login = findChild(rig.hub, "hubSessionDialogs").credentials.userLogin
            tryCompare(login, "opened", true, 10000)
            const progress = recordProgress(h)
            findChild(login.contentItem, "loginTabBar").setCurrentIndex(1)
            login.hasPassword = true
            login.userName = "Admin"
            login.password = "Admin-pw-2024"
            login.accept()
            tryVerify(function() { return rig.hub.stack.currentItem.objectName === "screenAuditLog" }, 10000, "the audit log never opened")
            const page = rig.hub.stack.currentItem
            tryVerify(function() { return page.auditLogModel.count() === 6 && !h.isBusy }, 20000,
                      "the audit log was not read: " + page.auditLogModel.count())
            progress.stop()
            // One step per event category and type.
            const steps = progress.values.filter(function(v, i, all) { return v > 0 && all.indexOf(v) === i })
            compare(steps.length, 18, "progress: " + progress.values)
            compare(steps[steps.length - 1], 100)
            tryVerify(function() { return shownTimes(page)[0] === 9000 }, 3000, "never newest first")
            compare(shownTimes(page), [9000, 5000, 1000, 999, 300, 200])
            const proxy = page.sortFilterModel
            compare(proxy.data(proxy.index(0, 0), AuditLogListModel.FormatedTime), "In the future")
            verify(proxy.data(proxy.index(1, 0), AuditLogListModel.FormatedTime) !== "In the future")

            // Leaving clears the forward history: the page cannot be re-entered.
            rig.hub.navigateBack()
            tryVerify(function() { return rig.hub.stack.currentItem.objectName !== "screenAuditLog" }, 5000)
            verify(!rig.hub.stack.canGoForward, "the audit log stayed in the forward history")
        }
    }
}
