import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "qrc:/complex_controls"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The device settings page: its change rule, the inline editors, the rename dialog's byte
// count, the output editors and the reset; then the journey through the real hub to the
// simulated monitor: a new address saved and read back, a stored range of the evaluated signal
// kept through a save, the name written before the rest, a refused name write that stops the
// save and is reported, and a refused address that the page shows as the device holds it.
Item {
    id: root

    width: 500
    height: 800

    readonly property int valued: 0x1209
    readonly property int raw: 0x120C

    Component {
        id: settingsPage
        ScreenDeviceSettings { width: root.width; height: root.height }
    }
    Component {
        id: signalSpy
        SignalSpy {}
    }
    KeyTyping { id: typing }

    // The journey's rig: the main stage whose hubs serve the monitor.
    property SimulatedMonitor journeyMonitor: null
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: settingsDevice; DeviceSettingsDevice {} }
    Component { id: mainStage; StageMain { anchors.fill: parent } }
    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    KivoTestCase {
        id: testCase
        name: "DeviceSettings"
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
            return createTemporaryObject(signalSpy, root, { target: target, signalName: signalName })
        }

        // The page filled as the hub fills it: current values first, the outputs last.
        function openPage(values) {
            const v = Object.assign({
                address: 31, comSettings: 1, termination: 1, currentRange: 0, name: "Boiler 1",
                typeCodes: [raw], rangeMins: [0], rangeMaxs: [5000], errorCurrents: [2], errorEnabled: [false],
                bluetooth: false
            }, values || {})
            const page = createTemporaryObject(settingsPage, root, { currentDeviceName: v.name, hasBluetooth: v.bluetooth })
            page.sensorType = 9
            page.currentModbusAddress = v.address
            page.currentModbusComSettings = v.comSettings
            page.currentModbusTermination = v.termination
            page.currentTypeCode = v.typeCodes
            page.currentSignalRangeMin = v.rangeMins
            page.currentSignalRangeMax = v.rangeMaxs
            page.currentErrorCurrent = v.errorCurrents
            page.currentErrorCurrentEnabled = v.errorEnabled
            page.currentCurrentRange = v.currentRange
            page.numberOfOutputs = v.typeCodes.length
            page.isInitialized = true
            settle(page)
            return page
        }

        // Rows are placed at the next polish: clicks before it land on the wrong row.
        function settle(page) {
            const column = part(page, "deviceSettingsColumn")
            tryVerify(function() { return part(page, "modbusAddressRow").y > 0 }, 3000, "the rows were never placed")
            waitForItemPolished(column)
            waitForFrame(page)
        }

        function saveButton(page) { return part(page, "saveButton") }

        // A button once the row's tool bar or the tab bar has laid it out.
        function shown(item, name) {
            const button = part(item, name)
            tryVerify(function() { return button.visible && button.width > 0 && button.height > 0 }, 3000,
                      name + " was never laid out")
            return button
        }

        function reveal(page, item) {
            return scrollIntoView(part(page, "deviceSettingsScrollView"), item, 15000)
        }

        function openEditor(row) {
            mouseClick(shown(row, "keyValueToolButton"))
            verify(row.editorIsOpen)
        }

        // A task of default values as the hub's loadDefaultDeviceSettings() returns it.
        function defaultsTask(address, typeCodes, rangeMins, rangeMaxs) {
            return {
                modbusAddress: function() { return address },
                modbusComSettings: function() { return 1 },
                modbusTermination: function() { return 1 },
                currentRange: function() { return 0 },
                numberOfOutputs: function() { return typeCodes.length },
                outputVariable: function(i) { return typeCodes[i] },
                outputRangeMin: function(i) { return rangeMins[i] },
                outputRangeMax: function(i) { return rangeMaxs[i] },
                outputErrorCurrent: function(i) { return 2 },
                outputErrorCurrentEnabled: function(i) { return false }
            }
        }

        function test_opensWithSaveDisabledAndTheLoadedValues() {
            const page = openPage()
            verify(!saveButton(page).enabled)
            compare(page.newDeviceName, "Boiler 1")
            compare(part(part(page, "deviceNameRow"), "keyValueValue").text, "Boiler 1")
            compare(part(part(page, "modbusAddressRow"), "keyValueValue").text, "31")
            compare(part(part(page, "modbusComSettingsRow"), "keyValueValue").text, "19200 Baud<br>No Parity<br>1 Stop bit")
            compare(part(part(page, "modbusTerminationRow"), "keyValueValue").text, "On")
            verify(part(page, "currentRange4to20").checked)
            compare(part(page, "outputConfig0").signalRangeMax, 5000)
        }

        function test_outputEditorsAndTabs_data() {
            return [
                { tag: "one output", typeCodes: [raw], tabs: false },
                { tag: "two outputs", typeCodes: [raw, 0], tabs: true },
            ]
        }
        function test_outputEditorsAndTabs(data) {
            const page = openPage({ typeCodes: data.typeCodes, rangeMins: [0, 0], rangeMaxs: [5000, 0],
                                    errorCurrents: [2, 2], errorEnabled: [false, false] })
            compare(part(page, "outputTabBar").visible, data.tabs)
            compare(part(page, "outputSwipe").count, data.typeCodes.length)
            if (data.tabs) {
                compare(part(page, "outputTab0").text, "Output #1")
                compare(part(page, "outputTab1").text, "Output #2")
                mouseClick(shown(page, "outputTab1"))
                compare(part(page, "outputSwipe").currentIndex, 1)
            }
            verify(!saveButton(page).enabled)
        }

        function test_addressThereAndBackDisablesSaveAgain() {
            const page = openPage()
            const row = part(page, "modbusAddressRow")
            const editor = part(page, "modbusAddressEditor")
            openEditor(row)
            compare(editor.value, 31)
            editor.value = 32
            mouseClick(shown(row, "keyValueAcceptButton"))
            verify(!row.editorIsOpen)
            compare(page.selectedModbusAddress, 32)
            compare(part(row, "keyValueValue").text, "32")
            verify(saveButton(page).enabled)
            openEditor(row)
            compare(editor.value, 32)
            editor.value = 31
            mouseClick(shown(row, "keyValueAcceptButton"))
            compare(page.selectedModbusAddress, 31)
            verify(!saveButton(page).enabled)
        }

        function test_cancelledEditorChangesNothing_data() {
            return [
                { tag: "address", row: "modbusAddressRow", property: "selectedModbusAddress",
                  edit: function(page) { part(page, "modbusAddressEditor").value = 99 } },
                { tag: "serial settings", row: "modbusComSettingsRow", property: "selectedModbusComSettings",
                  edit: function(page) { part(page, "modbusComSettingsEditor").setFromOrvanConfig(3 | (3 << 9)) } },
                { tag: "termination", row: "modbusTerminationRow", property: "selectedModbusTermination",
                  edit: function(page) { part(page, "modbusTerminationEditor").checked = false } },
            ]
        }
        function test_cancelledEditorChangesNothing(data) {
            const page = openPage()
            const row = part(page, data.row)
            const before = page[data.property]
            const shownText = part(row, "keyValueValue").text
            openEditor(row)
            data.edit(page)
            mouseClick(shown(row, "keyValueCancelButton"))
            verify(!row.editorIsOpen)
            compare(page[data.property], before)
            compare(part(row, "keyValueValue").text, shownText)
            verify(!saveButton(page).enabled)
        }

        function test_serialSettingsAndTerminationAccepted() {
            const page = openPage()
            const comRow = part(page, "modbusComSettingsRow")
            openEditor(comRow)
            part(page, "modbusComSettingsEditor").setFromOrvanConfig(3 | (1 << 8) | (3 << 9))
            mouseClick(shown(comRow, "keyValueAcceptButton"))
            compare(page.selectedModbusComSettings, 3 | (1 << 8) | (3 << 9))
            compare(part(comRow, "keyValueValue").text, "57600 Baud<br>Even Parity<br>2 Stop bits")
            const terminationRow = part(page, "modbusTerminationRow")
            openEditor(terminationRow)
            part(page, "modbusTerminationEditor").checked = false
            mouseClick(shown(terminationRow, "keyValueAcceptButton"))
            compare(page.selectedModbusTermination, 0)
            compare(part(terminationRow, "keyValueValue").text, "Off")
            verify(saveButton(page).enabled)
        }

        // The device keeps 17 bytes of UTF-8: the count is of bytes, not of letters.
        function test_renameCountsBytes_data() {
            return [
                { tag: "17 bytes of two-byte letters and one ASCII", typed: "äöüÄÖÜßé" + "x", kept: "äöüÄÖÜßéx", apply: true },
                { tag: "18 bytes: the ninth two-byte letter is refused", typed: "äöüÄÖÜßéè", kept: "äöüÄÖÜßé", apply: true },
                { tag: "three-byte letters: 18 bytes refused", typed: "€€€€€äx", kept: "€€€€€ä", apply: true },
                { tag: "empty", typed: "", kept: "", apply: false },
            ]
        }
        function test_renameCountsBytes(data) {
            const page = openPage()
            mouseClick(shown(part(page, "deviceNameRow"), "keyValueToolButton"))
            const dialog = part(page, "renameDialog")
            tryCompare(dialog, "opened", true, 5000)
            const field = part(dialog.contentItem, "renameField")
            compare(field.text, "Boiler 1")
            tryVerify(function() { return field.activeFocus })
            compare(field.selectedText, "Boiler 1")
            keyClick(Qt.Key_Backspace)
            verify(typing.type(field, data.typed))
            compare(field.text, data.kept)
            const apply = part(dialog.footer, "dialogAcceptButton")
            compare(apply.enabled, data.apply)
            if (!data.apply) {
                // Enter does not take a name that cannot be applied either.
                keyClick(Qt.Key_Return)
                verify(dialog.visible)
                mouseClick(part(dialog.footer, "dialogRejectButton"))
                tryCompare(dialog, "visible", false, 3000)
                compare(page.newDeviceName, "Boiler 1")
                verify(!saveButton(page).enabled)
                return
            }
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false, 3000)
            compare(page.newDeviceName, data.kept)
            verify(saveButton(page).enabled)
        }

        // A stored range under the evaluated signal is shown as stored and is no change; the
        // user's choice of the evaluated signal sets 0 to 100.
        function test_evaluatedSignalKeepsItsStoredRangeUntilChosen() {
            const page = openPage({ typeCodes: [valued, raw], rangeMins: [10, 0], rangeMaxs: [500, 800],
                                    errorCurrents: [2, 2], errorEnabled: [false, false] })
            const ranges = spy(page, "signalRangeChanged")
            const types = spy(page, "variableTypeCodeChanged")
            const first = part(page, "outputConfig0")
            compare(first.variableTypeCode, valued)
            compare(first.signalRangeMin, 10)
            compare(first.signalRangeMax, 500)
            compare(page.selectedSignalRangeMax[0], 500)
            verify(!saveButton(page).enabled)
            compare(ranges.count, 0)
            compare(types.count, 0)

            mouseClick(shown(page, "outputTab1"))
            const second = part(page, "outputConfig1")
            tryCompare(part(page, "outputSwipe"), "currentIndex", 1)
            mouseClick(reveal(page, part(second, "outputTypeRated")))
            compare(types.count, 1)
            compare(types.signalArguments[0][0], 1)
            compare(types.signalArguments[0][1], valued)
            compare(second.signalRangeMin, 0)
            compare(second.signalRangeMax, 100)
            const last = ranges.signalArguments[ranges.count - 1]
            compare(last[0], 1)
            compare(last[1], 0)
            compare(last[2], 100)
            compare(page.selectedSignalRangeMax[1], 100)
            compare(page.currentSignalRangeMax[1], 800, "the loaded list was changed")
            verify(saveButton(page).enabled)
        }

        function test_outputEditsAreHandedOnAndCounted() {
            const page = openPage()
            mouseClick(reveal(page, part(page, "currentRange0to20")))
            compare(page.selectedCurrentRange, 1)
            compare(part(page, "outputConfig0").currentRange, 1)
            verify(saveButton(page).enabled)
            mouseClick(reveal(page, part(page, "currentRange4to20")))
            compare(page.selectedCurrentRange, 0)
            verify(!saveButton(page).enabled)

            // The editor's own box is its suite's; here what the page makes of the change.
            const errors = spy(page, "errorCurrentEnabledChanged")
            const editor = part(page, "outputConfig0")
            editor.errorCurrentEnabled = true
            compare(errors.count, 1)
            compare(errors.signalArguments[0][0], 0)
            compare(errors.signalArguments[0][1], true)
            compare(page.selectedErrorCurrentEnabled[0], true)
            compare(page.currentErrorCurrentEnabled[0], false, "the loaded list was changed")
            verify(saveButton(page).enabled)
            editor.errorCurrentEnabled = false
            verify(!saveButton(page).enabled)
        }

        function test_bluetoothPairingRow_data() {
            return [ { tag: "without Bluetooth", bluetooth: false }, { tag: "with Bluetooth", bluetooth: true } ]
        }
        function test_bluetoothPairingRow(data) {
            const page = openPage({ bluetooth: data.bluetooth })
            const row = part(page, "removePairingRow")
            compare(row.visible, data.bluetooth)
            if (!data.bluetooth)
                return
            const removals = spy(page, "bleRemovePairing")
            mouseClick(shown(row, "keyValueToolButton"))
            compare(removals.count, 1)
        }

        function test_resetToDefaults_data() {
            return [
                { tag: "bus differs, outputs equal", address: 12, save: true },
                { tag: "all equal", address: 31, save: false },
            ]
        }
        function test_resetToDefaults(data) {
            const page = openPage({ address: data.address, name: "Kiln" })
            const requests = spy(page, "requestDefaultValues")
            mouseClick(part(page, "resetButton"))
            compare(requests.count, 1)
            page.resetToDefaults(defaultsTask(31, [raw], [0], [5000]))
            compare(page.selectedModbusAddress, 31)
            compare(page.newDeviceName, "Kiln")
            compare(saveButton(page).enabled, data.save)
        }

        function test_resetLoadsTheDefaultOutputsIntoTheEditors() {
            const page = openPage({ typeCodes: [valued], rangeMins: [0], rangeMaxs: [100] })
            page.resetToDefaults(defaultsTask(31, [raw], [0], [7000]))
            const editor = part(page, "outputConfig0")
            compare(editor.variableTypeCode, raw)
            compare(editor.signalRangeMax, 7000)
            compare(page.selectedTypeCode[0], raw)
            verify(saveButton(page).enabled)
        }

        // After a save, saved or refused, the page shows what the device holds: the current values
        // and their edited twins, the name included; nothing is left to save.
        function test_showDeviceSettingsTakesWhatTheDeviceHolds() {
            const page = openPage({ address: 31, name: "Kiln", typeCodes: [raw], rangeMins: [0], rangeMaxs: [5000] })
            page.newDeviceName = "Oven"
            page.selectedModbusAddress = 45
            page.selectedSignalRangeMax = [6000]
            part(page, "outputConfig0").signalRangeMax = 6000
            page.checkForChanges()
            verify(saveButton(page).enabled)

            page.showDeviceSettings(defaultsTask(31, [raw], [0], [4000]))
            compare(page.currentModbusAddress, 31)
            compare(page.selectedModbusAddress, 31)
            compare(part(part(page, "modbusAddressRow"), "keyValueValue").text, "31")
            compare(page.newDeviceName, "Kiln")
            compare(page.currentSignalRangeMax[0], 4000)
            compare(part(page, "outputConfig0").signalRangeMax, 4000)
            verify(!saveButton(page).enabled)
        }

        function test_saveRaisesItsSignal() {
            const page = openPage()
            const saves = spy(page, "saveDeviceSettings")
            verify(!saveButton(page).enabled)
            mouseClick(reveal(page, part(page, "currentRange0to20")))
            mouseClick(saveButton(page))
            compare(saves.count, 1)
        }

        // ---- through the real hub to the simulated monitor ----

        function hubWithSettingsDevice() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const device = createTemporaryObject(settingsDevice, root)
            verify(device.attach(monitor))
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            // The bus address is the manufacturer's to write: the journey's account holds that
            // role beside the technician's.
            verify(device.addUser(monitor, "keeper", "Keeper-pw-1", 4 | 8 | 512))
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor, true, { name: "keeper", password: "Keeper-pw-1" })
            return { hub: hub, device: device }
        }

        function openThroughHub(hub) {
            tryVerify(function() { return !hub.handler.isBusy }, 10000)
            hub.handler.openDeviceSettings()
            tryVerify(function() { return hub.stack.currentItem.objectName === "screenDeviceSettings" }, 20000,
                      "the device settings never opened")
            const page = hub.stack.currentItem
            tryVerify(function() { return !hub.handler.isBusy && !part(hub.stack, "navigationStackView").busy }, 10000)
            settle(page)
            return page
        }

        function setAddress(page, address) {
            const row = part(page, "modbusAddressRow")
            openEditor(row)
            part(page, "modbusAddressEditor").value = address
            mouseClick(shown(row, "keyValueAcceptButton"))
        }

        function rename(page, name) {
            mouseClick(shown(part(page, "deviceNameRow"), "keyValueToolButton"))
            const dialog = part(page, "renameDialog")
            tryCompare(dialog, "opened", true, 5000)
            dialog.name = name
            mouseClick(part(dialog.footer, "dialogAcceptButton"))
            tryCompare(dialog, "visible", false, 3000)
        }

        function closePage(hub) {
            hub.backAndClear()
            tryVerify(function() { return hub.stack.depth === 1 && !part(hub.stack, "navigationStackView").busy }, 5000)
        }

        // Saved, the address is the device's and the next opening shows it; reset then offers
        // the defaults, the address among them.
        function test_journeyAddressSavedAndReadBack() {
            const rig = hubWithSettingsDevice()
            const hub = rig.hub
            let page = openThroughHub(hub)
            compare(page.currentModbusAddress, 31)
            compare(page.currentDeviceName, hub.handler.customName)
            compare(page.newDeviceName, hub.handler.customName)
            verify(!saveButton(page).enabled)
            setAddress(page, 32)
            verify(saveButton(page).enabled)
            mouseClick(saveButton(page))
            tryVerify(function() { return rig.device.deviceWord(128) === 32 }, 20000, "the address never reached the device")
            // The outcome follows the end of the busy state.
            tryVerify(function() { return !hub.handler.taskInProgress }, 10000)
            verify(hub.handler.taskSucceeded)
            closePage(hub)
            page = openThroughHub(hub)
            compare(page.currentModbusAddress, 32)
            compare(part(part(page, "modbusAddressRow"), "keyValueValue").text, "32")
            verify(!saveButton(page).enabled)

            mouseClick(part(page, "resetButton"))
            compare(page.selectedModbusAddress, 31)
            verify(saveButton(page).enabled)
        }

        // A device whose evaluated output holds a range other than 0..100 (set before the
        // evaluated signal always meant 0..100): the page shows that range, counts it as no
        // change, and a save of another setting leaves it on the device as it was.
        function test_journeyStoredEvaluatedRangeSurvivesASave() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const device = createTemporaryObject(settingsDevice, root)
            verify(device.attach(monitor))
            verify(device.setDeviceWord(521, root.valued))
            verify(device.setDeviceSingle(531, 10))
            verify(device.setDeviceSingle(533, 500))
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            verify(device.addUser(monitor, "keeper", "Keeper-pw-1", 4 | 8 | 512))
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor, true, { name: "keeper", password: "Keeper-pw-1" })

            const page = openThroughHub(hub)
            const output = part(page, "outputConfig0")
            compare(output.variableTypeCode, root.valued)
            compare(output.signalRangeMin, 10)
            compare(output.signalRangeMax, 500)
            verify(!saveButton(page).enabled, "the stored range counted as a change")

            setAddress(page, 33)
            const before = device.writtenObjects().length
            mouseClick(saveButton(page))
            // The device notes each object of the request once it is stored.
            tryVerify(function() { return device.writtenObjects().slice(before).length >= 3 && !hub.handler.taskInProgress },
                      20000, "the save never reached the device: " + device.writtenObjects().slice(before))
            verify(hub.handler.taskSucceeded)
            compare(device.deviceWord(128), 33)
            // The range went along unchanged, the type not at all.
            const written = device.writtenObjects().slice(before)
            verify(written.indexOf(531) >= 0 && written.indexOf(533) >= 0, "written: " + written)
            compare(written.indexOf(521), -1)
            compare(device.deviceWord(521), root.valued)
            compare(device.deviceSingle(531), 10)
            compare(device.deviceSingle(533), 500)
        }

        function test_journeyNameWrittenBeforeTheSettings() {
            const rig = hubWithSettingsDevice()
            const hub = rig.hub
            const page = openThroughHub(hub)
            rename(page, "Kessel Süd")
            setAddress(page, 40)
            const before = rig.device.writtenObjects().length
            mouseClick(saveButton(page))
            tryVerify(function() { return rig.device.deviceWord(128) === 40 }, 20000, "the address never reached the device")
            const written = rig.device.writtenObjects().slice(before)
            verify(written.indexOf(148) >= 0, "the name was not written: " + written)
            verify(written.indexOf(148) < written.indexOf(128), "the name came after the settings: " + written)
            tryVerify(function() { return !hub.handler.taskInProgress }, 10000)
            verify(hub.handler.taskSucceeded)
            compare(rig.device.deviceName(), "Kessel Süd")
            tryCompare(hub.handler, "customName", "Kessel Süd", 10000)
            compare(page.currentDeviceName, "Kessel Süd")
        }

        // A name the device refuses stops the save, and the hub's result says why; the page shows
        // what the device holds again, the edits to try again gone.
        function test_journeyRefusedNameStopsTheSaveAndIsReported() {
            const rig = hubWithSettingsDevice()
            const hub = rig.hub
            const page = openThroughHub(hub)
            const nameBefore = hub.handler.customName
            rig.device.refuseNameWrites(true)
            rename(page, "Refused")
            setAddress(page, 41)
            const before = rig.device.writtenObjects().length
            mouseClick(saveButton(page))
            const indicator = part(hub, "hubBusyIndicator")
            // The page follows the device once it has been read again after the refusal.
            tryCompare(page, "selectedModbusAddress", 31, 20000)
            tryVerify(function() { return !hub.handler.isBusy && indicator.showSuccess }, 10000)
            compare(indicator.resultMessage, "The device name could not be written. The settings were not saved.")
            verify(!indicator.isSuccessFull)
            compare(rig.device.deviceWord(128), 31)
            compare(rig.device.writtenObjects().slice(before).indexOf(128), -1)
            compare(hub.handler.customName, nameBefore)
            compare(page.newDeviceName, nameBefore)
            compare(page.selectedModbusAddress, 31)
            verify(!saveButton(page).enabled, "the refused edits still show")
            // Confirmed, the result goes; with the device taking names again the save goes on.
            hub.handler.confirmTaskResult()
            compare(indicator.resultMessage, "")
            rig.device.refuseNameWrites(false)
            tryVerify(function() { return !part(hub.stack, "navigationStackView").busy }, 10000)
            rename(page, "Refused")
            setAddress(page, 41)
            mouseClick(saveButton(page))
            tryVerify(function() { return rig.device.deviceWord(128) === 41 }, 20000, "the second save did not reach the device")
            tryCompare(hub.handler, "customName", "Refused", 10000)
        }

        // A technician changes the bus address, which only the manufacturer may write: the device
        // refuses. The page shows the device's address again, and the result says why, in the
        // user's language, until it is confirmed.
        function test_journeyRefusedAddressShowsTheDevicesAndSaysWhy_data() {
            return [
                { tag: "en", language: "en_US",
                  reason: "The device refused the settings: access denied for your role. The settings were not saved." },
                { tag: "de", language: "de_DE",
                  reason: "Das Gerät hat die Einstellungen abgelehnt: Zugriff für Ihre Rolle verweigert. Die Einstellungen wurden nicht gespeichert." },
            ]
        }

        function test_journeyRefusedAddressShowsTheDevicesAndSaysWhy(data) {
            Translator.loadTranslation(data.language)
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const device = createTemporaryObject(settingsDevice, root)
            verify(device.attach(monitor))
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            hub.handler.accquireRoleTechnician()
            tryVerify(function() { return hub.handler.userIsTechnician }, 5000, "the technician role never reached the hub")
            const page = openThroughHub(hub)
            setAddress(page, 45)
            compare(part(part(page, "modbusAddressRow"), "keyValueValue").text, "45")
            mouseClick(saveButton(page))

            const indicator = part(hub, "hubBusyIndicator")
            tryCompare(indicator, "resultMessage", data.reason, 20000)
            tryVerify(function() { return !hub.handler.isBusy && indicator.showSuccess }, 10000)
            verify(!indicator.isSuccessFull)
            verify(indicator.visible && indicator.confirmClose, "the reason does not stay")
            compare(device.deviceWord(128), 31)
            compare(page.currentModbusAddress, 31)
            compare(page.selectedModbusAddress, 31)
            compare(part(part(page, "modbusAddressRow"), "keyValueValue").text, "31")
            verify(!saveButton(page).enabled)
            hub.handler.confirmTaskResult()
            tryVerify(function() { return !indicator.visible }, 5000)
        }
    }
}
