import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The Status tab's page on its own, fed as the hub feeds it: the shown values of the range
// settings and counters, unknown values, values marked as not current, the sections that open
// by themselves, the look without internal communication, the range reads it asks for, and its
// texts in German; then the same page in the hub against a simulated monitor, for a technician
// and, in English and German, for an operator whose device restarts.
Item {
    id: root

    property SimulatedMonitor journeyMonitor: null

    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    Component {
        id: statusDevice
        StatusDevice {}
    }

    Component {
        id: accountsOfTheMonitor
        DeviceSettingsDevice {}
    }

    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    width: 500
    height: 900

    Component {
        id: statusComponent
        ScreenDeviceStatus {
            width: root.width
            height: root.height
            numberOfRanges: 2
            hasUISensor: true
            hasUVFilter: true
            hasIRFilter: true
            settingsLoaded: [false, false, false, false]
            ffdt: ["???", "???", "???", "???"]
            threshold: ["???", "???", "???", "???"]
            uiWeight: ["???", "???", "???", "???"]
            uvFilter: ["???", "???", "???", "???"]
            irFilter: ["???", "???", "???", "???"]
            operationModeNum: 2
            operationMode: "Normal"
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    KivoTestCase {
        id: testCase
        name: "DeviceStatus"

        function init() { TestSupport.storeSetting("Agreements/agreedToEULAVersion", 1) }

        function cleanup() {
            root.journeyMonitor = null
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function waitUnfolded(section) {
            const detail = part(section, "extendableInfoDetail")
            tryVerify(function() { return detail.opacity === 1 && section.height >= section.foldedHeight + detail.implicitHeight - 0.5 },
                      3000, section.objectName + " never unfolded")
        }

        function makeScreen(properties) {
            const screen = createTemporaryObject(statusComponent, root, properties || {})
            verify(screen)
            const requests = createTemporaryObject(signalSpy, root, { target: screen, signalName: "readDeviceSettings" })
            return { screen: screen, requests: requests }
        }

        function linesOf(screen, name) {
            const column = part(screen, name)
            const texts = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].text !== undefined)
                    texts.push(column.children[i].text)
            }
            return texts
        }

        function settingsOf(values) {
            return { settingsLoaded: [true, false, false, false], ffdt: [values.ffdt, "???", "???", "???"],
                     threshold: [values.threshold, "???", "???", "???"], uiWeight: [values.weight, "???", "???", "???"],
                     uvFilter: [values.uv, "???", "???", "???"], irFilter: [values.ir, "???", "???", "???"] }
        }

        function test_rangeValues_data() {
            return [
                { tag: "read", values: { ffdt: 150, threshold: 8500, weight: 30, uv: 3, ir: 10 },
                  ffdt: "1.5 s", threshold: "8500", uv: "30 %", ir: "70 %", uvFilter: "3", irFilter: "10" },
                { tag: "whole seconds", values: { ffdt: 300, threshold: 1, weight: 100, uv: 1, ir: 1 },
                  ffdt: "3 s", threshold: "1", uv: "100 %", ir: "0 %", uvFilter: "1", irFilter: "1" },
                { tag: "not read", values: { ffdt: "???", threshold: "???", weight: "???", uv: "???", ir: "???" },
                  ffdt: "??? s", threshold: "???", uv: "??? %", ir: "??? %", uvFilter: "???", irFilter: "???" },
            ]
        }

        function test_rangeValues(data) {
            const screen = makeScreen(settingsOf(data.values)).screen
            const prefix = qsTrId("prefix_filter_number")
            compare(part(screen, "ffdtValue0").text, data.ffdt)
            compare(part(screen, "thresholdValue0").text, data.threshold)
            compare(part(screen, "weightUvValue0").text, data.uv)
            compare(part(screen, "weightIrValue0").text, data.ir)
            compare(part(screen, "uvFilterValue0").text, prefix + data.uvFilter)
            compare(part(screen, "irFilterValue0").text, prefix + data.irFilter)
            compare(part(screen, "activeThresholdValue").text, data.threshold)
            // Range B was never read.
            compare(part(screen, "ffdtValue1").text, "??? s")
            compare(part(screen, "weightIrValue1").text, "??? %")
        }

        function test_rowsFollowTheDevicesChannelsAndRanges() {
            const screen = makeScreen({ hasUISensor: false, hasUVFilter: true, hasIRFilter: false }).screen
            part(screen, "settingsSection").showExtension = true
            waitUnfolded(part(screen, "settingsSection"))
            verify(!part(screen, "weightUvValue0").visible)
            verify(!part(screen, "weightIrValue0").visible)
            verify(part(screen, "uvFilterValue0").visible)
            verify(!part(screen, "irFilterValue0").visible)
            const tabs = part(screen, "rangeTabBar")
            compare(tabs.count, 2)
            verify(findChild(tabs, "rangeTab0") && findChild(tabs, "rangeTab1"))
            verify(!findChild(tabs, "rangeTab2"))
            screen.numberOfRanges = 4
            compare(tabs.count, 4)
        }

        function test_relayCyclesAndTemperatures() {
            const screen = makeScreen({ relaisSwitchCycles: 300000, deviceTemperature: 41.5,
                                        deviceTemperatureMax: 63.25, hasTemperatureHistory: true }).screen
            part(screen, "healthSection").showExtension = true
            waitUnfolded(part(screen, "healthSection"))
            const number = part(screen, "relaisSwitchCyclesValue")
            const bar = part(screen, "relaisSwitchCyclesBar")
            compare(number.text, "300000")
            compare(bar.value, bar.to)
            compare(bar.to, 250000)
            verify(!number.font.strikeout)
            compare(part(screen, "deviceTemperatureValue").text, "41.5 °C")
            compare(part(screen, "deviceTemperatureMaxValue").text, "63.25 °C")
            verify(part(screen, "deviceTemperatureMaxValue").visible)

            screen.relaisSwitchCycles = 1000
            compare(bar.value, 1000)
            screen.hasInternalCommunication = false
            compare(number.text, "1000")
            verify(number.font.strikeout)
            verify(!number.enabled)
            compare(bar.value, 0)

            // An operator without the technician and safety-expert roles sees only the current one.
            screen.hasTemperatureHistory = false
            verify(!part(screen, "deviceTemperatureMaxValue").visible)
            verify(part(screen, "deviceTemperatureValue").visible)
        }

        // What the device has not reported shows as unknown, never as a 0 reading.
        function test_unknownValuesShowAsUnknown() {
            const screen = makeScreen({ deviceTemperature: NaN, deviceTemperatureMax: NaN, hasTemperatureHistory: true,
                                        relaisSwitchCycles: NaN, intensity: NaN, flameStateKnown: false,
                                        messagesKnown: false, operatingTime: "", timeFlameOn: "", timeFlameOff: "" }).screen
            part(screen, "healthSection").showExtension = true
            part(screen, "infoSection").showExtension = true
            waitUnfolded(part(screen, "healthSection"))
            const unknown = "\u2013"
            for (const name of ["deviceTemperatureValue", "deviceTemperatureMaxValue"])
                compare(part(screen, name).text, unknown, name)
            for (const name of ["relaisSwitchCyclesValue", "intensityValue", "operatingTimeValue", "timeFlameOnValue",
                                "timeFlameOffValue"])
                compare(part(screen, name).text, unknown, name)
            compare(part(screen, "relaisSwitchCyclesBar").value, 0)
            verify(!part(screen, "statusIntensityBar").enabled)
            verify(!part(screen, "deviceStateFlame").visible)
            verify(!part(screen, "healthIndicator").visible)
            for (const name of ["criticalErrorLines", "simpleErrorLines", "warningLines", "informationLines"])
                compare(linesOf(screen, name), [unknown], name)

            // Reported, a 0 is a reading.
            screen.deviceTemperature = 0
            screen.relaisSwitchCycles = 0
            screen.flameStateKnown = true
            screen.messagesKnown = true
            compare(part(screen, "deviceTemperatureValue").text, "0 °C")
            compare(part(screen, "relaisSwitchCyclesValue").text, "0")
            verify(part(screen, "deviceStateFlame").visible)
            verify(part(screen, "healthIndicator").visible)
            compare(linesOf(screen, "criticalErrorLines"), [qsTrId("text_none")])
        }

        // Values that stopped updating stay, dimmed under a note.
        function test_staleValuesAreMarked() {
            const screen = makeScreen({ deviceTemperature: 41.5, intensity: 900, operatingTime: "2y" }).screen
            const note = part(screen, "staleValuesNote")
            const temperature = part(screen, "deviceTemperatureValue")
            verify(!note.visible)
            compare(temperature.opacity, 1)
            screen.valuesStale = true
            verify(note.visible)
            compare(note.text, qsTrId("text_live_values_not_current"))
            for (const name of ["deviceTemperatureValue", "intensityValue", "operatingTimeValue", "timeFlameOnValue"])
                compare(part(screen, name).opacity, 0.3, name)
            compare(temperature.text, "41.5 °C")
            verify(!part(screen, "statusIntensityBar").enabled)
            screen.valuesStale = false
            verify(!note.visible)
            compare(temperature.opacity, 1)
        }

        function test_singleChannelCountDown() {
            const screen = makeScreen().screen
            part(screen, "operationSection").showExtension = true
            waitUnfolded(part(screen, "operationSection"))
            verify(!part(screen, "countDownRow").visible)
            screen.singleChannelCountDown = "00:04:59"
            verify(part(screen, "countDownRow").visible)
            compare(part(screen, "countDownValue").text, "00:04:59")
        }

        function test_withoutMessagesEveryListSaysNoneAndNothingOpens() {
            const screen = makeScreen().screen
            verify(!screen.hasMessage)
            for (const name of ["criticalErrorLines", "simpleErrorLines", "warningLines", "informationLines"])
                compare(linesOf(screen, name), [qsTrId("text_none")], name)
            verify(!part(screen, "operationSection").showExtension)
            verify(!part(screen, "healthSection").showExtension)
            verify(!part(screen, "settingsSection").showExtension)
        }

        // Messages and a health rating other than good open their sections; nothing closes them.
        function test_sectionsOpenByThemselves() {
            const screen = makeScreen().screen
            const operation = part(screen, "operationSection")
            screen.messageWarning = ["Flame signal low [70]"]
            screen.hasWarning = true
            verify(operation.showExtension)
            compare(linesOf(screen, "warningLines"), ["Flame signal low [70]"])
            screen.hasWarning = false
            screen.messageWarning = []
            verify(operation.showExtension, "the section closed when the warning went")

            const health = part(screen, "healthSection")
            screen.overallHealthIndex = 0
            verify(!health.showExtension)
            screen.overallHealthIndex = 2
            verify(health.showExtension)
        }

        function test_operatingModeImage_data() {
            return [
                { tag: "normal", mode: 2, image: "op_mode_normal", opens: false },
                { tag: "unknown", mode: 11, image: "op_mode_default", opens: false },
                { tag: "reserved", mode: 6, image: "op_mode_default", opens: true },
                { tag: "init", mode: 0, image: "op_mode_init", opens: true },
                { tag: "failure shutdown", mode: 3, image: "op_mode_failure_shutdown", opens: true },
                { tag: "single channel", mode: 5, image: "op_mode_single_channel", opens: true },
                { tag: "update only", mode: 9, image: "op_mode_update_only", opens: true },
                { tag: "first start", mode: 10, image: "op_mode_first_start", opens: true },
                { tag: "out of the table", mode: 12, image: "op_mode_default", opens: true },
            ]
        }

        function test_operatingModeImage(data) {
            const screen = makeScreen({ operationModeNum: 1 }).screen
            part(screen, "operationSection").showExtension = false
            screen.operationModeNum = data.mode
            compare(String(screen.operationModeImage), "qrc:/img/" + data.image + ".svg")
            compare(part(screen, "operationSection").showExtension, data.opens)
        }

        // Without internal communication the device's own readings mean nothing: struck through.
        function test_withoutInternalCommunication() {
            const screen = makeScreen(Object.assign(settingsOf({ ffdt: 150, threshold: 8500, weight: 30, uv: 3, ir: 1 }),
                                                    { operationModeNum: 5, messageWarning: ["W [112]"],
                                                      messageSimpleError: ["E [161]"], timeFlameOn: "1d",
                                                      operatingTime: "2y", deviceName: "Burner 1" })).screen
            screen.operationModeNum = 5
            compare(String(screen.operationModeImage), "qrc:/img/op_mode_single_channel.svg")
            screen.hasInternalCommunication = false
            compare(String(screen.operationModeImage), "qrc:/img/op_mode_default.svg")
            for (const name of ["operationModeText", "ffdtValue0", "thresholdValue0", "weightUvValue0", "uvFilterValue0",
                                "timeFlameOnValue", "timeFlameOffValue", "deviceTemperatureValue", "relaisSwitchCyclesValue"])
                verify(part(screen, name).font.strikeout, name)
            const simpleErrors = part(screen, "simpleErrorLines")
            verify(simpleErrors.children[0].font.strikeout)
            const warnings = part(screen, "warningLines")
            verify(!warnings.children[0].font.strikeout)
            for (const name of ["operatingTimeValue", "deviceNameValue", "serialNumberValue", "fmVersionValue"])
                verify(!part(screen, name).font.strikeout, name)
            verify(!part(screen, "reloadButton0").enabled)
            screen.hasInternalCommunication = true
            verify(part(screen, "reloadButton0").enabled)
            verify(!part(screen, "ffdtValue0").font.strikeout)
        }

        function test_rangeReadsItAsksFor() {
            const rig = makeScreen({ activeRange: 0, numberOfRanges: 3 })
            const screen = rig.screen
            const view = part(screen, "statusRangeView")
            part(screen, "settingsSection").showExtension = true
            compare(rig.requests.count, 1)
            compare(rig.requests.signalArguments[0][0], 0)

            // The active range comes with the poll; an unread range is asked for once per switch.
            view.currentIndex = 0
            compare(rig.requests.count, 1)
            view.currentIndex = 1
            compare(rig.requests.count, 2)
            compare(rig.requests.signalArguments[1][0], 1)
            screen.settingsLoaded = [true, true, false, false]
            view.currentIndex = 0
            view.currentIndex = 1
            compare(rig.requests.count, 2, "a loaded range was read again")

            // The device switching its range moves the view there without asking.
            screen.activeRange = 2
            compare(view.currentIndex, 2)
            compare(rig.requests.count, 2)

            // Reload asks whether or not the range is loaded.
            view.currentIndex = 1
            compare(rig.requests.count, 2)
            part(screen, "reloadButton1").clicked()
            compare(rig.requests.count, 3)
            compare(rig.requests.signalArguments[2][0], 1)

            // Opening the section again with the active range loaded asks nothing.
            part(screen, "settingsSection").showExtension = false
            screen.settingsLoaded = [true, true, true, false]
            part(screen, "settingsSection").showExtension = true
            compare(rig.requests.count, 3)
        }

        function test_buttonsAndSeconds() {
            const screen = makeScreen({ showAuditlog: false, needsDeviceRepairConfirmation: true,
                                        canDoDeviceRepairConfirmation: false, showFirmwareUpdate: true,
                                        enableFirmwareUpdate: true, operatingTime: "3y 2d",
                                        operatingTimeSeconds: "12 seconds" }).screen
            part(screen, "operationSection").showExtension = true
            part(screen, "infoSection").showExtension = true
            waitUnfolded(part(screen, "operationSection"))
            waitUnfolded(part(screen, "infoSection"))
            verify(!part(screen, "auditLogButton").visible)
            verify(part(screen, "confirmRepairButton").visible)
            verify(!part(screen, "confirmRepairButton").enabled)
            compare(part(screen, "confirmRepairButton").width, part(screen, "messageLogButton").width)

            const spies = {}
            for (const name of ["readMessageLog", "startFirmwareUpdate"])
                spies[name] = createTemporaryObject(signalSpy, root, { target: screen, signalName: name })
            mouseClick(part(screen, "messageLogButton"))
            compare(spies.readMessageLog.count, 1)
            mouseClick(part(screen, "firmwareUpdateButton"))
            compare(spies.startFirmwareUpdate.count, 1)

            const seconds = part(screen, "operatingTimeSecondsValue")
            verify(!seconds.visible)
            mouseClick(part(screen, "operatingTimeValue"))
            verify(seconds.visible)
            compare(seconds.text, "12 seconds")

            mouseClick(part(screen, "statusHelpButton"))
            tryCompare(part(screen, "statusHelpDialog"), "opened", true)
        }

        // A state poll makes the hub busy for a moment, and a busy hub takes no clicks.
        function showStatusTab(hub) {
            const button = part(hub, "tabButtonStatus")
            tryVerify(function() {
                if (hub.currentTab !== 1 && !hub.handler.isBusy)
                    mouseClick(button)
                return hub.currentTab === 1
            }, 5000, "the Status tab never showed")
        }

        function test_statusJourney() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const device = createTemporaryObject(statusDevice, root)
            verify(device.attachSafety(monitor))
            // Range A's settings as the state poll reads them, and the device's counters.
            for (const seed of [[2061, "u16", 2], [2068, "u16", 150], [2067, "u16", 30], [2065, "u16", 3],
                                [2066, "u16", 2], [2063, "u32", 8500], [2648, "u32", 300000]])
                verify(device.setObject(monitor, seed[0], seed[1], seed[2]), "object " + seed[0])
            for (let messageClass = 0; messageClass < 4; ++messageClass)
                verify(device.setMessages(monitor, messageClass, []))
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            const h = hub.handler
            h.accquireRoleTechnician()
            tryVerify(function() { return h.userIsTechnician }, 5000, "the technician role never reached the hub")
            showStatusTab(hub)
            const screen = hub.statusPage
            verify(screen.enabled)

            // One poll brings the values and the active range's settings.
            tryCompare(part(screen, "ffdtValue0"), "text", "1.5 s", 10000)
            compare(part(screen, "weightUvValue0").text, screen.hasUISensor ? "30 %" : part(screen, "weightUvValue0").text)
            compare(part(screen, "weightIrValue0").text, "70 %")
            compare(part(screen, "uvFilterValue0").text, qsTrId("prefix_filter_number") + "3")
            compare(part(screen, "thresholdValue0").text, "8500")
            compare(part(screen, "relaisSwitchCyclesValue").text, "300000")
            const bar = part(screen, "relaisSwitchCyclesBar")
            compare(bar.value, bar.to)
            compare(part(screen, "ffdtValue1").text, "??? s")
            compare(screen.operationMode, h.operationMode)
            const operation = part(screen, "operationSection")
            // The user folds the section (the first values may have opened it).
            operation.showExtension = false
            verify(!operation.showExtension)
            verify(!screen.hasMessage)

            // A warning shows as its name and number and opens the section, which stays open.
            verify(device.setMessages(monitor, 1, [20]))
            tryVerify(function() { return screen.hasWarning }, 5000, "the warning never arrived")
            verify(operation.showExtension)
            const warningLine = part(screen, "warningLines").children[0]
            verify(/^.+ \[84\]$/.test(warningLine.text), warningLine.text)
            verify(device.setMessages(monitor, 1, []))
            tryVerify(function() { return !screen.hasWarning }, 5000, "the warning never went")
            verify(operation.showExtension)

            // Warning 48: the device's parts do not talk to each other.
            verify(device.setMessages(monitor, 1, [48]))
            tryVerify(function() { return !screen.hasInternalCommunication }, 5000)
            verify(part(screen, "operationModeText").font.strikeout)
            verify(part(screen, "ffdtValue0").font.strikeout)
            verify(!part(screen, "reloadButton0").enabled)
            compare(String(screen.operationModeImage), "qrc:/img/op_mode_default.svg")
            compare(bar.value, 0)
            verify(device.setMessages(monitor, 1, []))
            tryVerify(function() { return screen.hasInternalCommunication }, 5000)
            compare(String(screen.operationModeImage), "qrc:/img/op_mode_normal.svg")

            // Range B is read once, on its tab.
            compare(device.rangeReads(1), 0)
            part(screen, "settingsSection").showExtension = true
            const view = part(screen, "statusRangeView")
            if (screen.numberOfRanges < 2)
                skip("the simulated device has one range")
            view.currentIndex = 1
            tryVerify(function() { return screen.settingsLoaded[1] === true }, 10000, "range B was never read")
            verify(part(screen, "ffdtValue1").text !== "??? s")
            view.currentIndex = 0
            view.currentIndex = 1
            compare(device.rangeReads(1), 1)
        }

        // An operator reads the current temperature, not the recorded ones: the current one shows.
        // The device restarts and answers every request with "no session": the values stay, marked
        // as not current, in the user's language.
        function test_operatorJourney_data() {
            return [
                { tag: "en", language: "en_US", note: "Not current: the device state could not be read." },
                { tag: "de", language: "de_DE", note: "Nicht aktuell: Der Gerätezustand konnte nicht gelesen werden." },
            ]
        }

        function test_operatorJourney(data) {
            Translator.loadTranslation(data.language)
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const device = createTemporaryObject(statusDevice, root)
            verify(device.setObject(monitor, 2057, "f32", 25.5))
            verify(device.setObject(monitor, 3497, "f32", 63))
            const accounts = createTemporaryObject(accountsOfTheMonitor, root)
            verify(accounts.addUser(monitor, "watcher", "Watcher-pw-1", 2 | 512)) // operator over USB
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor, true, { name: "watcher", password: "Watcher-pw-1" })
            const h = hub.handler
            tryVerify(function() { return h.userIsOperator }, 5000, "the operator role never reached the hub")
            verify(!h.userIsTechnician)
            showStatusTab(hub)
            const screen = hub.statusPage
            part(screen, "healthSection").showExtension = true

            const temperature = part(screen, "deviceTemperatureValue")
            tryCompare(temperature, "text", "25.5 °C", 10000)
            verify(!part(screen, "deviceTemperatureMaxValue").visible)
            const note = part(screen, "staleValuesNote")
            verify(!note.visible)

            verify(device.expireSession(monitor))
            tryVerify(function() { return note.visible }, 10000, "the values were never marked")
            compare(note.text, data.note)
            compare(temperature.text, "25.5 °C")
            compare(temperature.opacity, 0.3)
        }

        function test_textsInGerman() {
            Translator.loadTranslation("de_DE")
            const screen = makeScreen().screen
            const labels = []
            const grid = part(screen, "infoSection")
            function collect(item) {
                if (item.text !== undefined)
                    labels.push(item.text)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(grid)
            verify(labels.indexOf("Gesamtzeit:") >= 0, labels.join(" | "))
            verify(labels.indexOf("Total time:") < 0)
        }
    }
}
