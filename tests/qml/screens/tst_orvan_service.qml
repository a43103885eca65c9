import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The service area on its own with the program's counter model: the temperature chart and
// band table, the counters its heading picks, which resets a user may start, that each reset
// is asked for first and that the outcome the hub hands on is shown; then the area reached
// through the token login of the service and the manufacturer accounts, whose confirmed
// resets reach the simulated monitor.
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
        id: hubSessionRig
        HubSessionRig {}
    }

    Component {
        id: tokenCard
        ServiceTokenCard {}
    }

    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    width: 500
    height: 900

    MessageCounts { id: counts }

    Component {
        id: serviceComponent
        ScreenOrvanService {
            width: root.width
            height: root.height
            maximumTemperature: 71.5
            minimumTemperature: -12.25
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    KivoTestCase {
        id: testCase
        name: "OrvanService"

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

        function zeros(n) { return new Array(n).fill(0) }

        function makeScreen(properties) {
            const screen = createTemporaryObject(serviceComponent, root,
                Object.assign({ lowTempDurations: zeros(8), highTempDurations: zeros(18) }, properties || {}))
            verify(screen)
            return screen
        }

        function waitUnfolded(section) {
            const detail = part(section, "extendableInfoDetail")
            tryVerify(function() { return detail.opacity === 1 && section.height >= section.foldedHeight + detail.implicitHeight - 0.5 },
                      3000, section.objectName + " never unfolded")
        }

        function headingCounts(screen) {
            const column = part(screen, "topCounters")
            const shown = []
            for (let i = 0; i < column.children.length; ++i) {
                const row = column.children[i]
                if (row.number !== undefined && row.visible)
                    shown.push(Number(row.count))
            }
            return shown
        }

        function test_barsAndDurations_data() {
            const oneBand = zeros(18)
            oneBand[4] = 7200
            return [
                { tag: "all zero", low: zeros(8), high: zeros(18), max: 1, fullBar: -1, durations: { 0: "0 seconds", 25: "0 seconds" } },
                { tag: "one band of two hours", low: zeros(8), high: oneBand, max: 7200, fullBar: 12, durations: { 12: "2 hours", 0: "0 seconds" } },
                { tag: "mixed", low: [90061, 0, 0, 0, 0, 0, 0, 59], high: zeros(18), max: 90061, fullBar: 0,
                  durations: { 0: "1 day 1 hour 1 minute 1 second", 7: "59 seconds" } },
            ]
        }

        function test_barsAndDurations(data) {
            const screen = makeScreen({ lowTempDurations: data.low, highTempDurations: data.high })
            compare(screen.maxDuration, data.max)
            const chart = part(screen, "temperatureChart")
            tryVerify(function() { return chart.height > 10 && chart.width > 26 })
            for (let i = 0; i < 26; ++i) {
                const bar = part(screen, "temperatureBar" + i)
                if (i === data.fullBar)
                    compare(bar.height, chart.height, "bar " + i)
                else if (data.low.concat(data.high)[i] === 0)
                    compare(bar.height, 1, "bar " + i)
                compareColor(bar.color, i < 8 ? "blue" : "red", "bar " + i)
                compare(bar.y + bar.height, chart.height, "bar " + i + " stands on the bottom")
            }
            for (const index in data.durations)
                compare(part(screen, "bandDuration" + index).text, data.durations[index], "band " + index)
        }

        // Every row of the area shows its text: the temperature extremes, the reset rows and
        // both sections, folded and unfolded.
        function test_everyRowShowsItsText() {
            const model = counts.fill([[1, 5], [161, 12], [2, 3]])
            tryVerify(function() { return model.rowCount() === 3 }, 3000, "the counters never arrived")
            const screen = makeScreen({ messageCountModel: model, isManufacturer: true })
            waitForFrame(screen)
            for (const name of ["maximumTemperatureRow", "minimumTemperatureRow"]) {
                const row = part(screen, name)
                compare(row.height, AppStyle.standardButtonHeight, name)
                const value = part(row, "parameterValue")
                const at = value.mapToItem(row, 0, 0)
                verify(at.y >= 0 && at.y + value.contentHeight <= row.height, name + " value outside its row")
            }
            verifyTextsReadable(screen, "the folded area")
            for (const name of ["temperatureHistorySection", "messageCounterSection"]) {
                const section = part(screen, name)
                section.showExtension = true
                waitUnfolded(section)
            }
            waitForFrame(screen)
            verifyTextsReadable(screen, "the unfolded area")
        }

        function test_bandLabels() {
            const screen = makeScreen()
            compare(part(screen, "bandLabel0").text, "-60 ... -55 °C")
            compare(part(screen, "bandLabel7").text, "-25 ... -20 °C")
            compare(part(screen, "bandLabel8").text, "60 ... 65 °C")
            compare(part(screen, "bandLabel25").text, "145 ... 150 °C")
            verify(!findChild(screen, "bandLabel26"))
            compare(part(screen, "maximumTemperatureRow").valueText, "71.5 °C")
            compare(part(screen, "minimumTemperatureRow").valueText, "-12.25 °C")
        }

        // Counts are numbers: 12 goes before 5 and 3, whatever their text order says.
        function test_headingShowsTheTwoHighestCounts_data() {
            return [
                { tag: "three", counts: [[1, 5], [161, 12], [2, 3]], heading: [12, 5], rows: 3 },
                { tag: "one", counts: [[161, 4]], heading: [4], rows: 1 },
                { tag: "hundreds", counts: [[1, 999], [161, 1000], [2, 99]], heading: [1000, 999], rows: 3 },
            ]
        }

        function test_headingShowsTheTwoHighestCounts(data) {
            const model = counts.fill(data.counts)
            verify(model)
            tryVerify(function() { return model.rowCount() === data.rows }, 3000, "the counters never arrived")
            const screen = makeScreen({ messageCountModel: model })
            function compareHeading() { return JSON.stringify(headingCounts(screen)) === JSON.stringify(data.heading) }
            tryVerify(compareHeading, 3000, "heading shows " + JSON.stringify(headingCounts(screen)))
            // The extension lists every counter in the model's own order.
            const all = part(screen, "allCounters")
            const listed = []
            for (let i = 0; i < all.children.length; ++i) {
                if (all.children[i].number !== undefined)
                    listed.push(all.children[i].number)
            }
            compare(listed, data.counts.map(function(pair) { return pair[0] }))
        }

        function test_resetsAreAskedForAndTheirOutcomeShown_data() {
            return [
                { tag: "temperature log", reset: "temperatureLog", signal: "resetTemperatureLog" },
                { tag: "message counters", reset: "messageCounter", signal: "resetMessageCounter" },
                { tag: "switch cycles", reset: "switchCycles", signal: "resetSwitchCycles" },
            ]
        }

        function test_resetsAreAskedForAndTheirOutcomeShown(data) {
            const screen = makeScreen({ isManufacturer: true })
            const spy = createTemporaryObject(signalSpy, root, { target: screen, signalName: data.signal })
            const row = part(screen, "resetRow_" + data.reset)
            const confirmation = part(screen, "serviceResetConfirmation")
            scrollTo(screen, row)

            // Cancelled: nothing happens.
            mouseClick(part(row, "keyValueToolButton"))
            tryCompare(confirmation, "opened", true)
            compare(spy.count, 0, "the reset started before it was confirmed")
            mouseClick(findChild(confirmation.footer, "dialogRejectButton"))
            tryCompare(confirmation, "visible", false)
            compare(spy.count, 0)

            // Confirmed: one reset, and the hub's outcome is shown.
            mouseClick(row)
            tryCompare(confirmation, "opened", true)
            mouseClick(findChild(confirmation.footer, "dialogAcceptButton"))
            tryCompare(confirmation, "visible", false)
            compare(spy.count, 1)

            const outcome = part(screen, "serviceResetOutcome")
            screen.showResetOutcome(data.reset, false)
            tryCompare(outcome, "opened", true)
            compare(outcome.dialogTitle, row.key)
            compare(part(screen, "serviceResetOutcomeText").text, qsTrId("text_service_reset_failed"))
            mouseClick(findChild(outcome.footer, "dialogAcceptButton"))
            tryCompare(outcome, "visible", false)
            screen.showResetOutcome(data.reset, true)
            tryCompare(outcome, "opened", true)
            compare(part(screen, "serviceResetOutcomeText").text, qsTrId("text_service_reset_succeeded"))
            mouseClick(findChild(outcome.footer, "dialogAcceptButton"))
            tryCompare(outcome, "visible", false)
            compare(spy.count, 1)
        }

        function scrollTo(screen, item) {
            scrollIntoView(part(screen, "serviceScrollView"), item)
        }

        // The service account without the Manufacturer role resets only the message counters.
        function test_resetsFollowTheManufacturerRole() {
            const screen = makeScreen({ isManufacturer: false })
            verify(!part(screen, "resetRow_temperatureLog").enabled)
            verify(!part(screen, "resetRow_switchCycles").enabled)
            verify(part(screen, "resetRow_messageCounter").enabled)
            screen.isManufacturer = true
            verify(part(screen, "resetRow_temperatureLog").enabled)
            verify(part(screen, "resetRow_switchCycles").enabled)
        }

        function confirmReset(screen, reset) {
            const row = part(screen, "resetRow_" + reset)
            scrollTo(screen, row)
            const confirmation = part(screen, "serviceResetConfirmation")
            // A busy hub takes no clicks.
            tryVerify(function() {
                if (!confirmation.visible && screen.enabled && (!screen.parent || screen.parent.enabled))
                    mouseClick(part(row, "keyValueToolButton"))
                return confirmation.opened
            }, 5000, "the confirmation never opened")
            mouseClick(findChild(confirmation.footer, "dialogAcceptButton"))
            tryCompare(confirmation, "visible", false)
        }

        function closeOutcome(screen) {
            const outcome = part(screen, "serviceResetOutcome")
            mouseClick(findChild(outcome.footer, "dialogAcceptButton"))
            tryCompare(outcome, "visible", false)
        }

        function headerRow(stage) { return part(stage, "titleLoader").item }

        // A state poll's start makes the hub busy for a moment, and a busy hub takes no clicks.
        function clickWhenFree(hub, item) {
            tryVerify(function() { return !hub.handler.isBusy && item.enabled && item.visible }, 10000,
                      (item.objectName || "item") + " never usable")
            mouseClick(item)
        }

        // The service area through the token login: the maker's card (manufacturer account)
        // or the service technician's (service account) plugged in, the hub's user menu offers
        // it, its PIN is asked; the Maintenance tab then opens the area with what the hub read.
        // The manufacturer may start all three resets, the service account only the counters';
        // each confirmed reset reaches the device and its outcome comes back from the handler.
        // The tabs are laid out, and a state poll's start makes the hub busy for a moment: a
        // busy hub takes no clicks.
        function showTab(hub, buttonName, index) {
            const tabBar = part(hub, "hubTabBar")
            tryVerify(function() { return tabBar.itemAt(3).x >= tabBar.itemAt(2).x + tabBar.itemAt(2).width }, 5000,
                      "the tabs were never laid out")
            const button = part(hub, buttonName)
            tryVerify(function() {
                if (hub.currentTab !== index && !hub.handler.isBusy && button.enabled)
                    mouseClick(button)
                return hub.currentTab === index
            }, 10000, "tab " + index + " never showed")
        }

        function test_serviceAreaThroughTheTokenLogin_data() {
            return [
                { tag: "service card", unit: 2, roles: 4 | 64 | 512, button: "ORVAN Service", manufacturer: false },
                { tag: "manufacturer card", unit: 1, roles: 8 | 4 | 512, button: "Manufacturer", manufacturer: true },
            ]
        }

        function test_serviceAreaThroughTheTokenLogin(data) {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const device = createTemporaryObject(statusDevice, root)
            const safety = createTemporaryObject(hubSessionRig, root)
            verify(safety.attachSafety(monitor))
            const firstCounter = 1537
            for (const seed of [[3481, "u32", 7200], [3539, "u32", 60], [3497, "f32", 71.5], [3499, "f32", -20],
                                [firstCounter, "u16", 5], [firstCounter + 160, "u16", 12], [firstCounter + 1, "u16", 3]])
                verify(device.setObject(monitor, seed[0], seed[1], seed[2]), "object " + seed[0])
            const card = createTemporaryObject(tokenCard, root)
            verify(card.insert(monitor, data.unit, "Jörg", data.roles))
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            const h = hub.handler
            verify(!h.userIsOrvanService)

            // The switch-user button of the title row opens the menu; the card's button logs in.
            const dialogs = part(hub, "hubSessionDialogs")
            const menu = dialogs.userMenu
            clickWhenFree(hub, part(headerRow(stage), "navigateForwardButton"))
            tryCompare(menu, "opened", true, 5000)
            const cardButton = part(menu.contentItem, "switchUserCertificateButton")
            verify(cardButton.visible && cardButton.enabled)
            compare(cardButton.text, data.button)
            mouseClick(cardButton)
            const pin = dialogs.credentials.pinUnlock
            tryCompare(pin, "opened", true, 10000)
            for (const key of [Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4, Qt.Key_5, Qt.Key_6])
                keyClick(key)
            mouseClick(findChild(pin.footer, "dialogAcceptButton"))
            // The card signed the device's challenge, and the device logged its account in.
            tryVerify(function() { return card.signatures() === 1 }, 15000, "the card signed nothing")
            tryVerify(function() { return card.sessionRoles(monitor) === data.roles }, 15000,
                      "the device's session roles: " + card.sessionRoles(monitor))
            compare(card.pinsVerified(), ["123456"])
            tryVerify(function() { return !h.isBusy && h.userIsManufacturer === data.manufacturer }, 15000,
                      "the account's roles never reached the hub")
            verify(h.userIsOrvanService)
            tryCompare(menu, "visible", false, 5000)

            // Maintenance: the service entry is enabled for the service accounts.
            showTab(hub, "tabButtonMaintenance", 3)
            const maintenance = part(hub, "screenDeviceSettingsAll")
            const entry = part(maintenance, "maintenanceOrvanService")
            tryVerify(function() { return entry.enabled }, 5000, "the service entry stayed locked")
            // The last entry: scrolled into the page once the tab has slid in.
            scrollIntoView(part(maintenance, "maintenanceScrollView"), entry)
            // No state polls beside the area (the Status tab polls).
            h.pollStatesStop()
            const asked = createTemporaryObject(signalSpy, root, { target: maintenance, signalName: "orvanService" })
            waitForItemPolished(part(maintenance, "maintenanceColumn"))
            waitForFrame(maintenance)
            // A busy hub takes no clicks.
            tryVerify(function() {
                if (asked.count === 0 && !h.isBusy && hub.stack.enabled)
                    mouseClick(entry)
                return asked.count > 0
            }, 10000, "the entry took no click")
            tryVerify(function() { return hub.stack.currentItem && hub.stack.currentItem.objectName === "screenOrvanService" },
                      10000, "the service area never opened")
            const screen = hub.stack.currentItem
            tryCompare(findChild(hub.stack, "navigationStackView"), "busy", false, 5000)
            compare(screen.isManufacturer, data.manufacturer)
            compare(screen.maxDuration, 7200)
            compare(part(screen, "maximumTemperatureRow").valueText, "71.5 °C")
            compare(part(screen, "minimumTemperatureRow").valueText, "-20 °C")
            compare(part(screen, "bandDuration0").text, "2 hours")
            compare(part(screen, "bandDuration25").text, "1 minute")
            const chart = part(screen, "temperatureChart")
            tryVerify(function() { return chart.height > 10 })
            compare(part(screen, "temperatureBar0").height, chart.height)
            compare(part(screen, "temperatureBar1").height, 1)
            tryVerify(function() { return JSON.stringify(headingCounts(screen)) === "[12,5]" }, 5000,
                      "heading shows " + JSON.stringify(headingCounts(screen)))

            // The two resets of the maker only for the manufacturer; the counters' for both.
            compare(part(screen, "resetRow_temperatureLog").enabled, data.manufacturer)
            compare(part(screen, "resetRow_switchCycles").enabled, data.manufacturer)
            verify(part(screen, "resetRow_messageCounter").enabled)
            const outcome = part(screen, "serviceResetOutcome")

            confirmReset(screen, "messageCounter")
            tryCompare(outcome, "opened", true, 10000)
            compare(part(screen, "serviceResetOutcomeText").text, qsTrId("text_service_reset_succeeded"))
            compare(device.objectValue(monitor, firstCounter), 0)
            compare(device.objectValue(monitor, firstCounter + 160), 0)
            // The area keeps the values it was opened with.
            compare(JSON.stringify(headingCounts(screen)), "[12,5]")
            closeOutcome(screen)

            if (data.manufacturer) {
                confirmReset(screen, "temperatureLog")
                tryCompare(outcome, "opened", true, 10000)
                compare(part(screen, "serviceResetOutcomeText").text, qsTrId("text_service_reset_succeeded"))
                compare(device.objectValue(monitor, 3481), 0)
                compare(device.objectValue(monitor, 3539), 0)
                compare(part(screen, "bandDuration0").text, "2 hours")
                closeOutcome(screen)

                const before = safety.switchCounterResets()
                confirmReset(screen, "switchCycles")
                tryCompare(outcome, "opened", true, 10000)
                compare(part(screen, "serviceResetOutcomeText").text, qsTrId("text_service_reset_succeeded"))
                // One command to each of the two sections.
                compare(safety.switchCounterResets() - before, 2)
                closeOutcome(screen)
            } else {
                // The device keeps its log for the service account: nothing reached it.
                compare(device.objectValue(monitor, 3481), 7200)
                compare(safety.switchCounterResets(), 0)

                // A counter the device refuses to clear: the reset is reported as failed.
                verify(device.setObject(monitor, firstCounter + 1, "u16", 9))
                verify(device.refuseWrites(monitor, firstCounter + 1))
                confirmReset(screen, "messageCounter")
                tryCompare(outcome, "opened", true, 10000)
                compare(part(screen, "serviceResetOutcomeText").text, qsTrId("text_service_reset_failed"))
                compare(device.objectValue(monitor, firstCounter + 1), 9)
                closeOutcome(screen)
            }
        }

        function test_fixedTextsInGerman() {
            Translator.loadTranslation("de_DE")
            const screen = makeScreen()
            compare(screen.title, "Orvan-Service")
            const texts = []
            function collect(item) {
                if (item.text !== undefined)
                    texts.push(item.text)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(screen)
            for (const english of ["Device temperature", "Temperature history", "Message counter", "Manufacturer functions",
                                   "Temperature range", "Duration"])
                verify(texts.indexOf(english) < 0, english + " stayed English")
            for (const german of ["Gerätetemperatur", "Temperaturverlauf", "Meldungszähler", "Herstellerfunktionen"])
                verify(texts.indexOf(german) >= 0, german + " missing: " + texts.join(" | "))
        }
    }
}
