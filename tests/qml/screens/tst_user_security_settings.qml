import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.UserManagement 1.0
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The security settings page: its rows and inline editors with the limited tumblers, the role
// editors of access without login and the device's values shown read-only, on its own with the
// real role model and handler; then reached through the real hub as a Security Admin of a
// simulated monitor, where Save writes the settings to the device and a refused write stops,
// is reported and leaves the page showing what the device holds.
Item {
    id: root

    width: 500
    height: 800

    // Role bits of the monitor's accounts.
    readonly property int roleOperator: 2
    readonly property int roleTechnician: 4
    readonly property int roleSecurityUser: 16
    readonly property int roleSecurityAdmin: 32
    readonly property int roleUsb: 512
    // Settings objects of the device.
    readonly property int objectRetryCount: 6502
    readonly property int objectSessionTimeout: 6636
    readonly property int objectPairingTimeout: 6638

    Component {
        id: pageComponent
        ScreenUserSecuritySettings {
            width: root.width
            height: root.height
        }
    }

    Component { id: handlerComponent; UserManagementHandler {} }
    Component { id: signalSpy; SignalSpy {} }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: credentialRig; CredentialRig {} }
    Component { id: settingsRig; UserDatabaseRig {} }

    property QtObject journeyMonitor: null
    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }
    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    KivoTestCase {
        id: testCase
        name: "UserSecuritySettings"
        when: windowShown

        function cleanup() {
            resetLookAndLanguage()
            root.journeyMonitor = null
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function createPage(values) {
            const page = createTemporaryObject(pageComponent, root, values || {})
            verify(page)
            settle(page)
            return page
        }

        // Rows are placed at the next polish: clicks before it land on the wrong row.
        function settle(page) {
            const column = part(page, "securitySettingsColumn")
            tryVerify(function() { return part(page, "sectionDeviceAccess").y > 0 }, 3000, "the rows were never placed")
            waitForItemPolished(column)
            waitForFrame(page)
        }

        function valueText(row) { return part(row, "keyValueValue").text }

        // Laid out, scrolled into the view and still there, so that a click reaches it.
        function shown(item, name) {
            const found = part(item, name)
            tryVerify(function() { return found.visible && found.width > 0 && found.height > 0 }, 3000,
                      name + " was never laid out")
            const view = scrollViewOf(found)
            return view ? scrollIntoView(view, found) : found
        }
        function scrollViewOf(item) {
            for (let node = item; node; node = node.parent) {
                if (node.objectName === "securitySettingsScrollView")
                    return node
            }
            return null
        }

        // Opens the row's editor with its tool button, as the user does.
        function openEditor(row) {
            mouseClick(shown(row, "keyValueToolButton"))
            verify(row.editorIsOpen)
            // The editor fades in; its parts are visible once it has.
            tryCompare(part(row, "keyValueEditorArea"), "opacity", 1, 3000)
        }
        function accept(row) {
            mouseClick(shown(row, "keyValueAcceptButton"))
            verify(!row.editorIsOpen)
        }

        // The entries a tumbler offers.
        function entries(tumbler) {
            const list = []
            for (let i = 0; i < tumbler.count; ++i)
                list.push(tumbler.model[i])
            return list
        }
        function range(from, to) {
            const list = []
            for (let v = from; v <= to; ++v)
                list.push(v)
            return list
        }

        function openSection(page, name) {
            const section = part(page, name)
            if (!section.checked)
                mouseClick(shown(section, "sectionCheckBox"))
            verify(section.checked)
            waitForItemPolished(part(page, "securitySettingsColumn"))
        }

        // ---- sections and their rows ----

        function test_loginSectionOpenTheOthersClosed() {
            const page = createPage()
            compare(page.title, "Security settings")
            const sections = [
                { name: "sectionLogin", open: true, row: "authRetryCountRow" },
                { name: "sectionDeviceAccess", open: false, row: "bleAccessRow" },
                { name: "sectionAccessWithoutLogin", open: false, row: "anonAccessRolesBle" },
                { name: "sectionAuditLog", open: false, row: "auditWarningLevelCriticalRow" },
            ]
            for (const s of sections) {
                compare(part(page, s.name).checked, s.open, s.name)
                compare(part(page, s.row).visible, s.open, s.row)
            }
            openSection(page, "sectionAuditLog")
            verify(part(page, "auditWarningLevelCriticalRow").visible)
            mouseClick(shown(part(page, "sectionLogin"), "sectionCheckBox"))
            verify(!part(page, "authRetryCountRow").visible)
        }

        // The handler's values before any read, taken as the stage takes them.
        function test_takesTheHandlersValues() {
            const handler = createTemporaryObject(handlerComponent, root)
            const page = createPage()
            page.takeSettings(handler)
            compare(page.authRetryCount, 3)
            compare(page.authRetryTimeFrame, 600)
            compare(page.minimumPasswordLength, 10)
            compare(page.sessionInactivityTimeout, 60)
            verify(page.bleEnabled)
            verify(!page.lockControlElements)
            verify(page.anonBleEnabled && page.anonBlePairedEnabled && page.anonModbusEnabled && page.anonUsbEnabled)
            compare(page.pairingExpiry, 2592000)
            compare([page.auditWarningLevelUncritical, page.auditWarningLevelRelevant, page.auditWarningLevelCritical],
                    [100, 0, 70])
            compare(valueText(part(page, "authRetryCountRow")), "Three times")
            compare(valueText(part(page, "authRetryTimeFrameRow")), "10 minutes")
            compare(valueText(part(page, "minimumPasswordLengthRow")), "10 characters")
        }

        // The retry count as text; its editor's radio buttons start from it, none for a count
        // they do not offer, and accepting without a choice keeps the count.
        function test_retryCount_data() {
            return [
                { tag: "0", count: 0, text: "Never", checked: 0 },
                { tag: "1", count: 1, text: "Just once", checked: 1 },
                { tag: "2", count: 2, text: "Two times", checked: 2 },
                { tag: "3", count: 3, text: "Three times", checked: 3 },
                { tag: "4", count: 4, text: "", checked: 0 },
                { tag: "65535", count: 65535, text: "", checked: 0 },
            ]
        }
        function test_retryCount(data) {
            const page = createPage({ authRetryCount: data.count })
            const row = part(page, "authRetryCountRow")
            compare(valueText(row), data.text)
            openEditor(row)
            for (let n = 1; n <= 3; ++n)
                compare(part(row, "authRetryCountChoice" + n).checked, n === data.checked, "choice " + n)
            accept(row)
            compare(page.authRetryCount, data.count)
            openEditor(row)
            mouseClick(shown(row, "authRetryCountChoice2"))
            accept(row)
            compare(page.authRetryCount, 2)
            compare(valueText(row), "Two times")
        }

        // Opening loads the tumblers from the page value; a choice and ✓ store the sum.
        function test_timeFrameEditor_data() {
            return [
                { tag: "600 s", value: 600, opens: [0, 0, 10], turn: null, stored: 600, text: "10 minutes" },
                { tag: "600 s, hours 1 keeps 10 minutes", value: 600, opens: [0, 0, 10], turn: { hours: 1 },
                  stored: 4200, text: "1 hour 10 minutes" },
                { tag: "7 days whatever was shown", value: 90061, opens: [1, 1, 1], turn: { days: 7 },
                  stored: 604800, text: "7 days" },
                { tag: "below the range", value: 300, opens: [0, 0, 10], turn: null, stored: 600, text: "10 minutes" },
                { tag: "7 days", value: 604800, opens: [7, 0, 0], turn: null, stored: 604800, text: "7 days" },
            ]
        }
        function test_timeFrameEditor(data) {
            const page = createPage({ authRetryTimeFrame: data.value })
            const row = part(page, "authRetryTimeFrameRow")
            openEditor(row)
            const days = part(row, "timeFrameDays")
            const hours = part(row, "timeFrameHours")
            const minutes = part(row, "timeFrameMinutes")
            compare([days.value, hours.value, minutes.value], data.opens)
            // The index counts from the lowest value allowed.
            compare(minutes.currentIndex, data.opens[2] - minutes.model[0])
            if (data.turn && data.turn.hours !== undefined)
                hours.setCurrentIndex(data.turn.hours)
            if (data.turn && data.turn.days !== undefined)
                days.setCurrentIndex(data.turn.days)
            accept(row)
            compare(page.authRetryTimeFrame, data.stored)
            compare(valueText(row), data.text)
        }

        // Minutes from 10 only at day 0 hour 0; day 7 allows nothing but 0 hours 0 minutes.
        function test_timeFrameLimits_data() {
            return [
                { tag: "day 0 hour 0", days: 0, hours: 0, hourEntries: range(0, 23), minuteEntries: range(10, 59) },
                { tag: "day 0 hour 1", days: 0, hours: 1, hourEntries: range(0, 23), minuteEntries: range(0, 59) },
                { tag: "day 3", days: 3, hours: 0, hourEntries: range(0, 23), minuteEntries: range(0, 59) },
                { tag: "day 7", days: 7, hours: 0, hourEntries: [0], minuteEntries: [0] },
            ]
        }
        function test_timeFrameLimits(data) {
            const page = createPage({ authRetryTimeFrame: 86400 + 5 * 3600 + 30 * 60 })
            const row = part(page, "authRetryTimeFrameRow")
            openEditor(row)
            const days = part(row, "timeFrameDays")
            const hours = part(row, "timeFrameHours")
            const minutes = part(row, "timeFrameMinutes")
            compare(entries(days), range(0, 7))
            days.setCurrentIndex(data.days)
            hours.setCurrentIndex(data.hours)
            compare(entries(hours), data.hourEntries)
            compare(entries(minutes), data.minuteEntries)
            // The minutes shown stay while still allowed.
            compare(minutes.value, data.days === 7 ? 0 : 30)
            verify(!days.wrap && !hours.wrap && !minutes.wrap)
        }

        function test_sessionTimeoutEditor_data() {
            return [
                { tag: "45 s", value: 45, opens: [0, 45], minutes: null, stored: 45, text: "45 seconds" },
                { tag: "45 s, then 10 minutes", value: 45, opens: [0, 45], minutes: 10, stored: 600, text: "10 minutes" },
                { tag: "10 minutes", value: 600, opens: [10, 0], minutes: null, stored: 600, text: "10 minutes" },
                { tag: "above the range", value: 900, opens: [10, 0], minutes: null, stored: 600, text: "10 minutes" },
                { tag: "1 min 15 s, then 5 minutes", value: 75, opens: [1, 15], minutes: 5, stored: 315,
                  text: "5 minutes 15 seconds" },
            ]
        }
        function test_sessionTimeoutEditor(data) {
            const page = createPage({ sessionInactivityTimeout: data.value })
            openSection(page, "sectionDeviceAccess")
            const row = part(page, "sessionInactivityTimeoutRow")
            openEditor(row)
            const minutes = part(row, "timeoutMinutes")
            const seconds = part(row, "timeoutSeconds")
            compare([minutes.value, seconds.value], data.opens)
            compare(seconds.currentIndex, data.opens[1] - seconds.model[0])
            if (data.minutes !== null)
                minutes.setCurrentIndex(data.minutes)
            accept(row)
            compare(page.sessionInactivityTimeout, data.stored)
            compare(valueText(row), data.text)
        }

        function test_sessionTimeoutLimits_data() {
            return [
                { tag: "0 minutes", minutes: 0, secondEntries: range(30, 59) },
                { tag: "5 minutes", minutes: 5, secondEntries: range(0, 59) },
                { tag: "10 minutes", minutes: 10, secondEntries: [0] },
            ]
        }
        function test_sessionTimeoutLimits(data) {
            const page = createPage({ sessionInactivityTimeout: 90 })
            openSection(page, "sectionDeviceAccess")
            const row = part(page, "sessionInactivityTimeoutRow")
            openEditor(row)
            const minutes = part(row, "timeoutMinutes")
            compare(entries(minutes), range(0, 10))
            minutes.setCurrentIndex(data.minutes)
            compare(entries(part(row, "timeoutSeconds")), data.secondEntries)
        }

        // × closes the editor and keeps the page value.
        function test_cancelKeepsTheValue() {
            const page = createPage({ minimumPasswordLength: 8 })
            const row = part(page, "minimumPasswordLengthRow")
            openEditor(row)
            const spinBox = part(row, "minimumPasswordLengthSpinBox")
            compare(spinBox.value, 8)
            compare([spinBox.from, spinBox.to], [4, 15])
            spinBox.value = 12
            mouseClick(shown(row, "keyValueCancelButton"))
            verify(!row.editorIsOpen)
            compare(page.minimumPasswordLength, 8)
            openEditor(row)
            compare(spinBox.value, 8)
            spinBox.value = 12
            accept(row)
            compare(page.minimumPasswordLength, 12)
            compare(valueText(row), "12 characters")
        }

        function test_toggleRows_data() {
            return [
                { tag: "Bluetooth on", row: "bleAccessRow", property: "bleEnabled", start: true, text: "enabled", icon: "on" },
                { tag: "Bluetooth off", row: "bleAccessRow", property: "bleEnabled", start: false, text: "disabled", icon: "off" },
                { tag: "buttons free", row: "lockControlElementsRow", property: "lockControlElements", start: false,
                  text: "enabled", icon: "on" },
                { tag: "buttons locked", row: "lockControlElementsRow", property: "lockControlElements", start: true,
                  text: "disabled", icon: "off" },
            ]
        }
        function test_toggleRows(data) {
            const values = {}
            values[data.property] = data.start
            const page = createPage(values)
            openSection(page, "sectionDeviceAccess")
            const row = part(page, data.row)
            compare(valueText(row), data.text)
            compare(String(part(row, "keyValueToolButton").icon.source), "qrc:/img/toggle_button_" + data.icon + ".svg")
            mouseClick(shown(row, "keyValueToolButton"))
            compare(page[data.property], !data.start)
            verify(!row.editorIsOpen)
        }

        // A role row lists the roles within its editor's mask; ✓ stores the editor's whole
        // mask, so bits the editor does not show stay.
        function test_anonymousRoles_data() {
            return [
                { tag: "Bluetooth 7 unchanged", name: "Ble", roles: 7, shown: "Control System<br>Operator",
                  boxes: [1, 2], toggle: 0, stored: 7 },
                { tag: "Bluetooth 7 without Operator", name: "Ble", roles: 7, shown: "Control System<br>Operator",
                  boxes: [1, 2], toggle: 2, stored: 5 },
                { tag: "paired Bluetooth with Technician", name: "BlePaired", roles: 2 | 128, shown: "Operator",
                  boxes: [1, 2, 4, 64], toggle: 4, stored: 2 | 4 | 128 },
                { tag: "Modbus unchanged", name: "Modbus", roles: 65, shown: "Control System<br>Safety Expert",
                  boxes: [1, 2, 4, 64], toggle: 0, stored: 65 },
                { tag: "USB Safety Expert off", name: "Usb", roles: 64 | 1024, shown: "Safety Expert",
                  boxes: [1, 2, 4, 64], toggle: 64, stored: 1024 },
            ]
        }
        function test_anonymousRoles(data) {
            const rolesProperty = "anon" + data.name + "Roles"
            const values = {}
            values[rolesProperty] = data.roles
            values["anon" + data.name + "Enabled"] = true
            const page = createPage(values)
            openSection(page, "sectionAccessWithoutLogin")
            const row = part(page, "anonAccessRoles" + data.name)
            verify(row.enabled)
            compare(valueText(row), data.shown)
            openEditor(row)
            const editor = part(row, "anonAccessRoleEditor" + data.name)
            const shownBoxes = []
            for (let bit = 1; bit <= 2048; bit *= 2) {
                const box = findChild(editor, "roleCheckBox_" + bit)
                if (box && box.visible) {
                    shownBoxes.push(bit)
                    compare(box.checked, (data.roles & bit) !== 0, "box " + bit)
                }
            }
            compare(shownBoxes, data.boxes)
            if (data.toggle)
                mouseClick(shown(editor, "roleCheckBox_" + data.toggle))
            accept(row)
            compare(page[rolesProperty], data.stored)
        }

        // The check box stores the enabled value; the role row follows it.
        function test_anonymousAccessCheckBox() {
            const page = createPage({ anonUsbEnabled: true, anonUsbRoles: 2 })
            openSection(page, "sectionAccessWithoutLogin")
            const box = shown(page, "anonAccessAllowUsb")
            compare(box.text, "Allow access without login via USB")
            verify(box.checked)
            mouseClick(box)
            verify(!page.anonUsbEnabled)
            verify(!part(page, "anonAccessRolesUsb").enabled)
            compare(page.anonUsbRoles, 2)
            verify(!part(page, "anonAccessAllowBle").checked)
            verify(!part(page, "anonAccessRolesBle").enabled)
        }

        // The pairing expiry and the warning levels are the device's: shown, never edited.
        function test_pairingAndWarningLevelsReadOnly() {
            const page = createPage({ pairingExpiry: 3600, auditWarningLevelUncritical: 50,
                                      auditWarningLevelRelevant: 75, auditWarningLevelCritical: 90 })
            openSection(page, "sectionDeviceAccess")
            openSection(page, "sectionAuditLog")
            const rows = [
                { name: "pairingExpiryRow", text: "1 hour" },
                { name: "auditWarningLevelUncriticalRow", text: "50 %" },
                { name: "auditWarningLevelRelevantRow", text: "75 %" },
                { name: "auditWarningLevelCriticalRow", text: "90 %" },
            ]
            for (const r of rows) {
                const row = part(page, r.name)
                compare(valueText(row), r.text, r.name)
                const tool = findChild(row, "keyValueToolButton")
                verify(!tool || !tool.visible, r.name + " offers an action")
                mouseClick(shown(page, r.name))
                verify(!row.editorIsOpen)
            }
            compare(page.pairingExpiry, 3600)
        }

        function test_german() {
            Translator.loadTranslation("de_DE")
            const page = createPage({ authRetryCount: 2, sessionInactivityTimeout: 300, bleEnabled: true })
            openSection(page, "sectionDeviceAccess")
            compare(page.title, "Sicherheitseinstellungen")
            compare(part(part(page, "authRetryCountRow"), "keyValueKey").text, "Anzahl der Anmeldeversuche:")
            compare(valueText(part(page, "authRetryCountRow")), "Zweimal")
            compare(valueText(part(page, "bleAccessRow")), "aktiviert")
            compare(part(page, "securitySettingsSaveButton").text, "Änderungen speichern")
            const row = part(page, "sessionInactivityTimeoutRow")
            openEditor(row)
            compare(part(row, "timeoutMinutes").suffix, " Minuten")
        }

        function test_footerSignals() {
            const page = createPage()
            const saves = createTemporaryObject(signalSpy, root, { target: page, signalName: "save" })
            const cancels = createTemporaryObject(signalSpy, root, { target: page, signalName: "cancel" })
            compare(part(page, "securitySettingsCancelButton").text, "Cancel")
            mouseClick(shown(page, "securitySettingsCancelButton"))
            mouseClick(shown(page, "securitySettingsSaveButton"))
            compare([saves.count, cancels.count], [1, 1])
        }

        // ---- through the hub ----

        // As a Security Admin over USB: Maintenance → User management → Change Security Settings,
        // retry count 2 and session time-out 5 min, Save: the device holds both, the anonymous
        // accounts keep what was read and the page leaves. A refused write is reported, changes
        // nothing on the device and does not count as written.
        // The start page's button, clicked until the page shows (a click the busy stack drops
        // is repeated).
        function openSecuritySettings(stage) {
            const start = stage.stack.currentItem
            compare(start.objectName, "screenUserManagement")
            const button = part(start, "securitySettingsButton")
            let last = 0
            tryVerify(function() {
                if (stage.stack.currentItem === start && !stage.handler.isBusy && Date.now() - last > 1000) {
                    mouseClick(button)
                    last = Date.now()
                }
                return stage.stack.currentItem.objectName === "screenUserSecuritySettings"
            }, 10000, "the security settings never opened")
        }

        function test_journeySavesToTheDevice() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const credentials = createTemporaryObject(credentialRig, root)
            const rig = createTemporaryObject(settingsRig, root)
            verify(credentials.addAccount(monitor, "admin", root.roleOperator | root.roleTechnician | root.roleSecurityUser
                                                          | root.roleSecurityAdmin | root.roleUsb, "admin-pw"))
            verify(rig.attach(monitor))
            verify(rig.setSystemAccount(5, true, 7))
            verify(rig.setSettingValue(root.objectPairingTimeout, 3600))
            root.journeyMonitor = monitor
            const main = createTemporaryObject(mainStage, root)
            main.hubStageFactory = hubForTheMonitor
            const hubStage = HubJourney.connectAndLogIn(testCase, main, monitor, true, { name: "admin", password: "admin-pw" })
            const hub = hubStage.handler

            part(hubStage, "hubTabSwipe").setCurrentIndex(3)
            const maintenance = part(hubStage, "screenDeviceSettingsAll")
            const entry = part(maintenance, "maintenanceUserManagement")
            tryVerify(function() {
                return !hub.isBusy && entry.visible && entry.width > 0 && entry.mapToItem(hubStage, 0, 0).x === 0
            }, 10000, "the Maintenance tab never showed")
            waitForItemPolished(part(maintenance, "maintenanceColumn"))
            waitForFrame(maintenance)
            // The Security Admin's role is taken on the way in.
            mouseClick(entry)
            tryVerify(function() {
                return hubStage.stack.currentItem && hubStage.stack.currentItem.objectName === "stageUserManagement"
            }, 10000, "no user management stage")
            // The hub's stack drops clicks while the stage still slides in.
            tryCompare(findChild(hubStage.stack, "navigationStackView"), "busy", false, 5000)
            const stage = hubStage.stack.currentItem
            const stack = stage.stack
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            compare(stack.currentItem.objectName, "screenUserManagement")
            openSecuritySettings(stage)

            tryVerify(function() { return stack.currentItem.objectName === "screenUserSecuritySettings" }, 10000)
            const page = stack.currentItem
            // The device's values once the read is in.
            tryCompare(page, "sessionInactivityTimeout", 900, 10000)
            tryVerify(function() { return !stage.handler.isBusy }, 10000)
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            compare(page.authRetryCount, 5)
            compare(page.anonUsbRoles, 7)
            compare(page.pairingExpiry, 3600)

            const countRow = part(page, "authRetryCountRow")
            compare(valueText(countRow), "")
            openEditor(countRow)
            mouseClick(shown(countRow, "authRetryCountChoice2"))
            accept(countRow)
            openSection(page, "sectionDeviceAccess")
            const timeoutRow = part(page, "sessionInactivityTimeoutRow")
            openEditor(timeoutRow)
            part(timeoutRow, "timeoutMinutes").setCurrentIndex(5)
            part(timeoutRow, "timeoutSeconds").setCurrentIndex(0)
            accept(timeoutRow)
            compare(valueText(timeoutRow), "5 minutes")

            const written = createTemporaryObject(signalSpy, root,
                                                  { target: stage.handler, signalName: "securitySettingsWritten" })
            mouseClick(shown(page, "securitySettingsSaveButton"))
            tryVerify(function() { return stack.currentItem !== page }, 15000, "the saved page stayed")
            compare(written.count, 1)
            compare(stack.currentItem.objectName, "screenUserManagement")
            compare(rig.settingValue(root.objectRetryCount), 2)
            compare(rig.settingValue(root.objectSessionTimeout), 300)
            compare(rig.settingValue(root.objectPairingTimeout), 3600)
            verify(rig.systemAccountEnabled(5))
            compare(rig.systemAccountRoles(5), 7)

            // The device refuses the time-out: the save stops there, the failure names what was
            // written and what was refused, nothing counts as written, and the page shows what
            // the device then holds: the retry count written before, the time-out it kept.
            verify(rig.refuseWrites(root.objectSessionTimeout, true))
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            openSecuritySettings(stage)
            tryVerify(function() { return stack.currentItem.objectName === "screenUserSecuritySettings" }, 10000)
            const again = stack.currentItem
            tryCompare(again, "sessionInactivityTimeout", 300, 10000)
            tryVerify(function() { return !stage.handler.isBusy }, 10000)
            tryCompare(findChild(stack, "navigationStackView"), "busy", false, 5000)
            rig.setSettingValue(root.objectPairingTimeout, 7200) // another client, meanwhile
            again.sessionInactivityTimeout = 120
            again.authRetryCount = 3
            const saves = createTemporaryObject(signalSpy, root, { target: again, signalName: "save" })
            mouseClick(shown(again, "securitySettingsSaveButton"))
            compare(saves.count, 1)
            tryCompare(stage.handler, "failedSteps", ["user_step_write_setting_session_inactivity_timeout"], 15000,
                       "the refused write was not reported")
            tryVerify(function() { return !stage.handler.isBusy }, 10000)
            compare(written.count, 1)
            compare(rig.settingValue(root.objectSessionTimeout), 300)
            compare(rig.settingValue(root.objectRetryCount), 3)
            compare(rig.settingValue(root.objectPairingTimeout), 7200)
            // The stage shows the failure and keeps the page for another try, with the device's
            // values.
            tryCompare(stage.failureDialog, "opened", true, 5000)
            compare(stack.currentItem, again)
            tryCompare(again, "sessionInactivityTimeout", 300, 5000)
            compare(again.authRetryCount, 3)
            compare(again.pairingExpiry, 7200)
            const explanation = stage.failureDialog.explanation
            verify(explanation.indexOf("Failed:\n  Session time-out\n") === 0, explanation)
            verify(explanation.indexOf("Done before:") > 0, explanation)
            verify(explanation.indexOf("  Number of login attempts") > 0, explanation)
            verify(explanation.indexOf("Bluetooth pairing expiry") < 0, explanation)
        }
    }
}
