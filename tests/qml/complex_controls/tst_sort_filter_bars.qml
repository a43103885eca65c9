import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Models
import Kivo.Test
import Handler.RecentDevices 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// The sort and filter bars: the debounced report, chips and popups, the four variants' choices,
// and journeys with the program's own list models behind a SortFilterModel, the owners wired
// as the screens wire them: the simulator's audit log and accounts read by the real workers,
// and device files listed by the real history handler.
Item {
    id: root

    width: 700
    height: 600

    Component { id: signalSpy; SignalSpy {} }

    // A bar that reports when its changes arrived, ms after it was made.
    Component {
        id: plainBar
        SortFilterBar {
            property double madeAt: Date.now()
            property var reports: []
            width: 500
            onSortFilterChanged: reports.push({ at: Date.now(), pattern: filterPattern, order: sortOrder, role: sortRole })
        }
    }
    Component {
        id: barWithPopups
        SortFilterBar {
            width: 500
            filterIcon: "qrc:/img/filter.svg"
            filterText: "Filter"
            sortText: "Sort"
            filterItem: Rectangle { objectName: "filterContent"; width: 120; height: 80 }
            sortItem: Rectangle { objectName: "sortContent"; width: 90; height: 60 }
        }
    }

    property var variants: ({
        saved: savedBar, audit: auditBar, accounts: accountBar, parameters: parameterBar
    })
    Component { id: savedBar; SavedDeviceSortFilterBar { property double madeAt: Date.now(); property var reports: []; width: 600; onSortFilterChanged: reports.push({ at: Date.now(), order: sortOrder, role: sortRole }) } }
    Component { id: auditBar; AuditLogSortFilterBar { property double madeAt: Date.now(); property var reports: []; width: 600; onSortFilterChanged: reports.push({ at: Date.now(), order: sortOrder, role: sortRole }) } }
    Component { id: accountBar; AccountListSortFilterBar { property double madeAt: Date.now(); property var reports: []; width: 600; onSortFilterChanged: reports.push({ at: Date.now(), order: sortOrder, role: sortRole }) } }
    Component { id: parameterBar; ParameterListSortFilterBar { property double madeAt: Date.now(); property var reports: []; width: 600; onSortFilterChanged: reports.push({ at: Date.now(), order: sortOrder, role: sortRole }) } }

    Component { id: records; SimulatedRecords {} }
    Component { id: modelChecker; ModelChecker {} }

    // An owner as the list screens are: filters reach the model at once, text and sort with
    // the bar's report.
    Component {
        id: auditOwner
        Column {
            id: owner
            property alias bar: bar
            property alias view: view
            property var source: null
            property string appliedText: ""
            width: 600
            AuditLogSortFilterBar {
                id: bar
                width: parent.width
                onFilterAdded: (filterId) => view.addBoolFilterRole(filterId)
                onFilterRemoved: (filterId) => view.removeBoolFilterRole(filterId)
                onSortFilterChanged: {
                    view.filterText = filterPattern
                    owner.appliedText = filterPattern
                    view.sortOrder = sortOrder
                    view.sortRole = sortRole
                }
            }
            SortFilterModel {
                id: view
                sourceModel: owner.source
                filterRole: AuditLogListModel.EventName
                sortRole: AuditLogListModel.EventName
                booleanFilterMode: SortFilterModel.Disjunctive
            }
        }
    }
    Component {
        id: accountOwner
        Column {
            id: owner
            property alias bar: bar
            property alias view: view
            property var source: null
            width: 600
            AccountListSortFilterBar {
                id: bar
                width: parent.width
                onFilterAdded: (filterId) => view.addBoolFilterRole(filterId)
                onFilterRemoved: (filterId) => view.removeBoolFilterRole(filterId)
                onSortFilterChanged: {
                    view.filterText = filterPattern
                    view.sortOrder = sortOrder
                    view.sortRole = sortRole
                }
            }
            SortFilterModel {
                id: view
                sourceModel: owner.source
                filterRole: AccountListModel.DisplayName
                sortRole: AccountListModel.DisplayName
            }
        }
    }
    Component {
        id: deviceOwner
        Column {
            property alias bar: bar
            property alias view: view
            property alias handler: history
            width: 600
            RecentDevicesHandler { id: history }
            SavedDeviceSortFilterBar {
                id: bar
                width: parent.width
                showFilterButton: false
                onSortFilterChanged: {
                    view.filterText = filterPattern
                    view.sortOrder = sortOrder
                    view.sortRole = sortRole
                }
            }
            SortFilterModel {
                id: view
                sourceModel: history.deviceListModel
                filterRole: DeviceHistoyListModel.DisplayName
                sortRole: DeviceHistoyListModel.DisplayName
            }
        }
    }

    KivoTestCase {
        name: "SortFilterBars"

        function cleanup() {
            DeviceFiles.removeAll()
            resetLookAndLanguage()
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(signalSpy, root, { target: target, signalName: signalName })
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function values(model, role) {
            const out = []
            for (let row = 0; row < model.rowCount(); ++row)
                out.push(model.data(model.index(row, 0), role))
            return out
        }

        function choicesOf(column, prefix) {
            const out = []
            for (let i = 0; i < column.children.length; ++i)
                if (column.children[i].objectName.startsWith(prefix))
                    out.push(column.children[i])
            return out
        }

        function closePopup(bar, popup) {
            part(bar, popup).close()
            tryCompare(part(bar, popup), "visible", false)
        }

        function openPopup(bar, button, popup) {
            // A button that just came back is clickable once the row is laid out again.
            waitForItemPolished(part(bar, "controlRow"))
            mouseClick(part(bar, button))
            tryCompare(part(bar, popup), "opened", true)
        }

        // Typing restarts the pause: five keys 60 ms apart give one report, 500 ms after the
        // fifth. A bar without popups has no buttons and still filters by text.
        function test_burstOfKeystrokesGivesOneReportAfterTheLast() {
            const bar = createTemporaryObject(plainBar, root)
            verify(!part(bar, "filterButton").visible)
            verify(!part(bar, "sortButton").visible)
            compare(part(bar, "filterButtonPlaceholder").width, 1)
            compare(part(bar, "sortButtonPlaceholder").width, 1)
            const field = part(bar, "filterField")
            mouseClick(field)
            verify(field.activeFocus)
            // A burst the machine stalled in (a gap near the pause) proves nothing: type anew.
            let lastKey = 0
            for (let attempt = 0; attempt < 3; ++attempt) {
                if (attempt > 0) {
                    tryVerify(function() { return !part(bar, "sortFilterDebounce").running }, 30000)
                    bar.filterPattern = ""
                    tryVerify(function() { return !part(bar, "sortFilterDebounce").running }, 30000)
                    bar.reports = []
                }
                let longestGap = 0
                lastKey = 0
                for (const key of [Qt.Key_B, Qt.Key_O, Qt.Key_I, Qt.Key_L, Qt.Key_E]) {
                    if (lastKey !== 0)
                        wait(60)
                    keyClick(key)
                    if (lastKey !== 0)
                        longestGap = Math.max(longestGap, Date.now() - lastKey)
                    lastKey = Date.now()
                }
                if (longestGap < 400)
                    break
            }
            compare(bar.filterPattern, "boile")
            compare(bar.reports.length, 0, "a report before the pause")
            // The pause runs from the last key, not the first; how late the report comes after
            // it is the machine's, so the pause itself is checked as the timer's interval.
            tryVerify(function() { return bar.reports.length > 0 }, 30000)
            const delay = bar.reports[0].at - lastKey
            verify(delay >= 450, "report " + delay + " ms after the fifth key")
            compare(part(bar, "sortFilterDebounce").interval, 500)
            compare(bar.reports[0].pattern, "boile")
            verify(!part(bar, "sortFilterDebounce").running)
            compare(bar.reports.length, 1)
        }

        // A chip per checked filter raises the chip row to 28; its X takes it away, unchecks the
        // box and brings the row back to 0. Meanwhile the name field is off, and says why.
        function test_chipsComeAndGoWithTheirBoxes() {
            const bar = createTemporaryObject(auditBar, root)
            const added = spyOn(bar, "filterAdded")
            const removed = spyOn(bar, "filterRemoved")
            const field = part(bar, "filterField")
            const hint = part(bar, "filterPausedHint")
            mouseClick(field)
            keyClick(Qt.Key_X)
            compare(part(bar, "chipRow").height, 0)
            compare(bar.implicitHeight, AppStyle.standardButtonHeight)
            verify(field.enabled)
            verify(!hint.visible)

            openPopup(bar, "filterButton", "filterPopup")
            const critical = part(bar.filterItem, "filterChoice_261")
            mouseClick(critical)
            verify(critical.checked)
            compare(added.count, 1)
            compare(added.signalArguments[0][0], 261)
            compare(part(bar, "chipRow").height, 28)
            compare(bar.implicitHeight, AppStyle.standardButtonHeight + 28)
            compare(bar.activeFilters(), [261])
            const chip = part(bar, "filterChip_261")
            compare(chip.height, 24)
            compare(part(chip, "chipText").text, "Critical Events")
            compare(chip.width, part(chip, "chipText").implicitWidth + 10 + 20 + 3)
            verify(!field.enabled, "the name field takes typing while a chip rules")
            verify(hint.visible)
            compare(hint.text, "Paused while filters are set")
            compare(bar.filterPattern, "x")

            mouseClick(part(bar.filterItem, "filterChoice_260"))
            compare(bar.activeFilters(), [261, 260])
            // The open popup lies over the chips.
            closePopup(bar, "filterPopup")

            // The X of the first chip: its box unchecks, the other chip stays.
            mouseClick(part(part(bar, "filterChip_261"), "chipRemoveButton"))
            compare(removed.count, 1)
            compare(removed.signalArguments[0][0], 261)
            verify(!critical.checked)
            compare(bar.activeFilters(), [260])
            compare(part(bar, "chipRow").height, 28)
            verify(!field.enabled)

            mouseClick(part(part(bar, "filterChip_260"), "chipRemoveButton"))
            verify(!part(bar.filterItem, "filterChoice_260").checked)
            compare(bar.activeFilters(), [])
            compare(part(bar, "chipRow").height, 0)
            verify(field.enabled)
            verify(!hint.visible)
            compare(bar.filterPattern, "x", "the typed text stays for when the chips are gone")
            compare(removed.count, 2, "unchecking after the X removes nothing more")
        }

        // Only a removal that found its chip reports and restarts the pause.
        function test_removingAnUnknownFilterDoesNothing() {
            const bar = createTemporaryObject(plainBar, root)
            bar.addFilter(5, "Five")
            tryVerify(function() { return bar.reports.length === 1 }, 3000)
            const removed = spyOn(bar, "filterRemoved")
            bar.removeFilter(7)
            compare(removed.count, 0)
            verify(!part(bar, "sortFilterDebounce").running)
            compare(bar.activeFilters(), [5])
            // Chips keep their order; a second chip of an id is the owner's business.
            bar.addFilter(9, "Nine")
            bar.addFilter(5, "Five again")
            compare(bar.activeFilters(), [5, 9, 5])
            bar.removeFilter(5)
            compare(bar.activeFilters(), [9, 5])
        }

        // Each button opens its popup below it, at the bar's left or right edge, 10 larger
        // than its content, and closes it again.
        function test_popupsOpenBelowTheirButtonsAndCloseAgain() {
            const bar = createTemporaryObject(barWithPopups, root)
            const filterButton = part(bar, "filterButton")
            const sortButton = part(bar, "sortButton")
            verify(filterButton.visible)
            verify(sortButton.visible)
            const filterPopup = part(bar, "filterPopup")
            const sortPopup = part(bar, "sortPopup")
            openPopup(bar, "filterButton", "filterPopup")
            compare(filterPopup.x, 0)
            compare(filterPopup.y, filterButton.y + filterButton.height)
            compare(filterPopup.width, 130)
            compare(filterPopup.height, 90)
            compare(part(bar, "filterContent").parent, filterPopup.contentItem)
            mouseClick(filterButton)
            tryCompare(filterPopup, "visible", false)

            openPopup(bar, "sortButton", "sortPopup")
            compare(sortPopup.x + sortPopup.width, bar.width)
            compare(sortPopup.y, sortButton.y + sortButton.height)
            compare(sortPopup.width, 100)
            compare(sortPopup.height, 70)
            mouseClick(sortButton)
            tryCompare(sortPopup, "visible", false)
        }

        function test_tabReachesTheFilterField() {
            const bar = createTemporaryObject(barWithPopups, root)
            const field = part(bar, "filterField")
            part(bar, "filterButton").forceActiveFocus()
            verify(!field.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(field.activeFocus)
            keyClick(Qt.Key_A)
            compare(bar.filterPattern, "a")
        }

        // The four variants' choices in popup order: filters with their role numbers, sorts
        // with icon, text, order and role; the first sort reaches the owner about 500 ms after
        // the bar was made.
        function test_variantChoices_data() {
            const newest = { icon: "qrc:/img/sort_time-asc.svg", text: "Newest", order: SortFilterModel.Descending }
            const oldest = { icon: "qrc:/img/sort_time-desc.svg", text: "Oldest", order: SortFilterModel.Ascending }
            const az = { icon: "qrc:/img/sort_a-z.svg", text: "A - Z", order: SortFilterModel.Ascending }
            const za = { icon: "qrc:/img/sort_z-a.svg", text: "Z - A", order: SortFilterModel.Descending }
            const by = function(choice, role) { return Object.assign({ role: role }, choice) }
            return [
                { tag: "saved devices", variant: "saved",
                  filters: [{ text: "With parameter list", role: 265 }, { text: "With measurement", role: 263 },
                            { text: "With training data", role: 264 }],
                  sorts: [by(newest, 260), by(oldest, 260), by(az, 256), by(za, 256)] },
                { tag: "audit log", variant: "audit",
                  filters: [{ text: "Critical Events", role: 261 }, { text: "Relevant Events", role: 260 },
                            { text: "Non-Critical Events", role: 259 }],
                  sorts: [by(newest, 257), by(oldest, 257), by(az, 256), by(za, 256)] },
                { tag: "accounts", variant: "accounts",
                  filters: [{ text: "User Accounts", role: 258 }, { text: "System Accounts", role: 259 },
                            { text: "Enabled Accounts", role: 262 }],
                  sorts: [by(az, 256), by(za, 256)] },
                { tag: "parameters", variant: "parameters",
                  filters: [{ text: "Changed Parameters", role: 262 }],
                  sorts: [by(az, 256), by(za, 256)] },
            ]
        }

        function test_variantChoices(data) {
            const bar = createTemporaryObject(root.variants[data.variant], root)
            compare(bar.filterIcon, "qrc:/img/filter.svg")
            compare(bar.filterText, "Filter")
            const first = data.sorts[0]
            tryVerify(function() { return bar.reports.length > 0 }, 30000, "no first sort")
            const delay = bar.reports[0].at - bar.madeAt
            verify(delay >= 450, "first sort " + delay + " ms after creation")
            compare(part(bar, "sortFilterDebounce").interval, 500)
            compare(bar.reports[0].order, first.order)
            compare(bar.reports[0].role, first.role)
            compare(bar.sortIcon, first.icon)
            compare(bar.sortText, first.text)

            openPopup(bar, "filterButton", "filterPopup")
            compare(part(bar.filterItem, "selectFilterText").text, "Select a filter:")
            const boxes = choicesOf(bar.filterItem, "filterChoice_")
            compare(boxes.length, data.filters.length)
            const added = spyOn(bar, "filterAdded")
            for (let i = 0; i < data.filters.length; ++i) {
                compare(boxes[i].text, data.filters[i].text)
                mouseClick(boxes[i])
                compare(added.signalArguments[i][0], data.filters[i].role, data.filters[i].text)
                compare(part(part(bar, "filterChip_" + data.filters[i].role), "chipText").text, data.filters[i].text)
            }
            for (const box of boxes)
                mouseClick(box)
            compare(bar.activeFilters(), [])
            closePopup(bar, "filterPopup")

            openPopup(bar, "sortButton", "sortPopup")
            const radios = choicesOf(bar.sortItem, "sortChoice_")
            compare(radios.length, data.sorts.length)
            verify(radios[0].checked)
            for (let i = data.sorts.length - 1; i >= 0; --i) {
                mouseClick(radios[i])
                verify(radios[i].checked)
                compare(radios[i].text, data.sorts[i].text)
                compare(bar.sortIcon, data.sorts[i].icon, data.sorts[i].text)
                compare(bar.sortText, data.sorts[i].text)
                compare(bar.sortOrder, data.sorts[i].order, data.sorts[i].text)
                compare(bar.sortRole, data.sorts[i].role, data.sorts[i].text)
            }
            verify(!radios[1].checked, "the sort choices are exclusive")
        }

        // Without the filter button the saved-device bar has no filter column; with it again
        // a fresh one.
        function test_savedDeviceBarHidesItsFilterButton() {
            const bar = createTemporaryObject(savedBar, root)
            const column = bar.filterItem
            verify(column)
            verify(part(bar, "filterButton").visible)
            bar.showFilterButton = false
            compare(bar.filterItem, null)
            verify(!part(bar, "filterButton").visible)
            bar.showFilterButton = true
            verify(bar.filterItem)
            verify(bar.filterItem !== column)
            verify(part(bar, "filterButton").visible)
            openPopup(bar, "filterButton", "filterPopup")
            mouseClick(part(bar.filterItem, "filterChoice_263"))
            compare(bar.activeFilters(), [263])
            closePopup(bar, "filterPopup")
            mouseClick(part(part(bar, "filterChip_263"), "chipRemoveButton"))
            verify(!part(bar.filterItem, "filterChoice_263").checked)
        }

        // The simulator's audit log read by the audit-log worker: critical and relevant events
        // (either suffices) are exactly the device's entries of those classes, newest first;
        // then "A - Z" orders them by name. The typed name has no effect while they are set.
        function test_auditLogJourney() {
            const checker = createTemporaryObject(modelChecker, root)
            const device = createTemporaryObject(records, root)
            verify(device)
            const owner = createTemporaryObject(auditOwner, root, { source: device.auditLogModel })
            verify(checker.watch(device.auditLogModel))
            verify(checker.watch(owner.view))
            verify(device.readAuditLog())
            const entries = device.auditEntries()
            tryVerify(function() { return device.auditLogModel.rowCount() === entries.length }, 20000,
                      "the audit log was not read")
            tryVerify(function() { return owner.bar.sortRole === AuditLogListModel.TimeStamp && owner.view.sortRole === AuditLogListModel.TimeStamp }, 3000)

            openPopup(owner.bar, "filterButton", "filterPopup")
            mouseClick(part(owner.bar.filterItem, "filterChoice_261"))
            mouseClick(part(owner.bar.filterItem, "filterChoice_260"))
            const expected = entries.filter(function(e) { return e.eventClass !== 0 })
                                    .map(function(e) { return e.timeStamp })
                                    .sort(function(a, b) { return b - a })
            compare(expected.length, 4)
            compare(values(owner.view, AuditLogListModel.TimeStamp), expected)
            for (let row = 0; row < owner.view.rowCount(); ++row) {
                const index = owner.view.index(row, 0)
                verify(owner.view.data(index, AuditLogListModel.IsCritical) || owner.view.data(index, AuditLogListModel.IsRelevant))
            }
            closePopup(owner.bar, "filterPopup")

            openPopup(owner.bar, "sortButton", "sortPopup")
            mouseClick(part(owner.bar.sortItem, "sortChoice_2"))
            tryCompare(owner.view, "sortRole", AuditLogListModel.EventName, 3000)
            compare(values(owner.view, AuditLogListModel.EventName),
                    ["Invalid authentication", "Restart", "Update complete", "User login"])

            closePopup(owner.bar, "sortPopup")
            // The model's rule: boolean roles alone decide, a name does not narrow them.
            owner.bar.filterPattern = "login"
            tryCompare(owner, "appliedText", "login", 3000)
            compare(owner.view.rowCount(), 4)
            mouseClick(part(owner.bar, "chipRemoveButton"))
            mouseClick(part(owner.bar, "chipRemoveButton"))
            compare(owner.bar.activeFilters(), [])
            compare(values(owner.view, AuditLogListModel.EventName), ["Service login", "User login"])
            compare(checker.findings(), "")
        }

        // The simulator's accounts listed by the user-management handler, narrowed to the
        // system accounts.
        function test_accountJourney() {
            const checker = createTemporaryObject(modelChecker, root)
            const device = createTemporaryObject(records, root)
            const source = device.accountListModel
            const owner = createTemporaryObject(accountOwner, root, { source: source })
            verify(checker.watch(source))
            verify(checker.watch(owner.view))
            verify(device.listAccounts())
            const users = device.userAccountNames()
            tryVerify(function() {
                const names = values(source, AccountListModel.DisplayName)
                return users.every(function(name) { return names.indexOf(name) >= 0 })
            }, 20000, "the accounts were not listed")
            const systemNames = []
            for (let row = 0; row < source.rowCount(); ++row)
                if (source.data(source.index(row, 0), AccountListModel.IsSystemAccount))
                    systemNames.push(source.data(source.index(row, 0), AccountListModel.DisplayName))
            verify(systemNames.length > 0, "the device lists no system account")

            openPopup(owner.bar, "filterButton", "filterPopup")
            mouseClick(part(owner.bar.filterItem, "filterChoice_259"))
            compare(values(owner.view, AccountListModel.DisplayName).sort(), systemNames.sort())
            for (const name of users)
                verify(values(owner.view, AccountListModel.DisplayName).indexOf(name) < 0, name + " is no system account")
            compare(checker.findings(), "")
        }

        // Device files on disk listed by the history handler, under a bar without filter
        // button: newest first once the bar's first report has come.
        function test_deviceFileJourney() {
            const checker = createTemporaryObject(modelChecker, root)
            const files = [
                { deviceName: "Kiln", dateOfUsage: Date.UTC(2024, 1, 1) },
                { deviceName: "Boiler", dateOfUsage: Date.UTC(2024, 5, 1) },
                { deviceName: "Dryer", dateOfUsage: Date.UTC(2023, 11, 24) },
            ]
            for (const file of files)
                verify(DeviceFiles.write(file) !== "", "device file of " + file.deviceName)
            const owner = createTemporaryObject(deviceOwner, root)
            verify(checker.watch(owner.handler.deviceListModel))
            verify(checker.watch(owner.view))
            verify(!part(owner.bar, "filterButton").visible)
            compare(owner.bar.filterItem, null)
            tryCompare(owner.view, "sortRole", DeviceHistoyListModel.DateOfUsage, 3000)
            tryVerify(function() { return owner.view.rowCount() === files.length }, 10000)
            compare(values(owner.view, DeviceHistoyListModel.DeviceName), ["Boiler", "Kiln", "Dryer"])
            compare(checker.findings(), "")
        }
    }
}
