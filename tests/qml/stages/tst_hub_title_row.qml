import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Kivo.Models
import Handler.Task 1.0
import "qrc:/stages"
import "../support"
import "../support/hub_journey.js" as HubJourney

// The hub's title row over a real session: after a login to the simulated monitor the device
// strip and the drawer summary show what the hub learned of the device and the user, and
// follow the device when it switches its range.
Item {
    id: root

    width: 500
    height: 650

    Component {
        id: mainStage
        StageMain { anchors.fill: parent }
    }

    Component {
        id: simulatedMonitor
        SimulatedMonitor {}
    }

    property SimulatedMonitor journeyMonitor: null
    Component {
        id: hubForTheMonitor
        StageDeviceInteraction {
            Component.onCompleted: root.journeyMonitor.prepareHub(handler)
        }
    }

    KivoTestCase {
        id: testCase
        name: "HubTitleRow"

        function init() {
            TestSupport.storeSetting("Agreements/agreedToEULAVersion", 1)
        }

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        Component { id: roleModel; UserRoleListModel {} }
        function roleNames(roles) {
            return createTemporaryObject(roleModel, root).roleNames(roles).join("<br>")
        }

        function test_stripAndDrawerFollowTheRealHub() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            root.journeyMonitor = monitor
            const stage = createTemporaryObject(mainStage, root)
            stage.hubStageFactory = hubForTheMonitor
            const hub = HubJourney.connectAndLogIn(testCase, stage, monitor)
            const row = part(stage, "titleLoader").item
            compare(row.objectName, "deviceInteractionTitleRow")
            verify(row.devInfoAreaVisible)
            verify(row.drawerVisible)
            const strip = part(row, "hubDeviceInfoRow")
            const summary = part(row, "hubDeviceInfo")

            // The device's own facts, through the hub.
            tryCompare(hub.handler, "customName", monitor.deviceCustomName(), 5000)
            tryCompare(hub.handler, "safetyTag", String(monitor.safetyTag()), 5000)
            compare(part(strip, "deviceInfoName").text, monitor.deviceCustomName())
            compare(part(strip, "deviceInfoSafetyTag").text, "#" + monitor.safetyTag())
            compare(part(summary, "deviceNameValue").text, monitor.deviceCustomName())
            compare(part(summary, "safetyTagValue").text, "#" + monitor.safetyTag())
            compare(part(summary, "connectionStateValue").text, "Connected")

            // The technician's account holds the technician role, which the user takes up as
            // the switch-user menu does; the strip then shows the technician's picture.
            hub.handler.accquireRoleTechnician()
            tryVerify(function() { return hub.handler.userIsTechnician }, 5000, "the login's roles never reached the hub")
            compare(hub.userType, 1)
            compare(String(part(strip, "deviceInfoUserIcon").source), "qrc:/img/user_technician.svg")
            const roles = hub.handler.userEffectiveRoles
            verify((roles & 4) !== 0, "roles " + roles)
            tryCompare(part(summary, "currentUserValue"), "text", roleNames(roles), 5000)

            compare(hub.handler.activeRange, 0)
            compare(String(part(strip, "deviceInfoRangeIcon").source), "qrc:/img/range_a.svg")
            compare(part(summary, "activeRangeValue").text, "Range A")

            // The device switches to range C inside a state poll; the strip shows it from that
            // poll's answer, within a poll period or two (500 ms each) on a busy test machine,
            // not only after some later full read.
            verify(monitor.switchActiveRangeAtNextStatePoll(2))
            hub.handler.pollStatesStart()
            const rangeIcon = part(strip, "deviceInfoRangeIcon")
            let pollsWhenShown = -1
            const onSource = function() {
                if (String(rangeIcon.source) === "qrc:/img/range_c.svg" && pollsWhenShown < 0)
                    pollsWhenShown = monitor.statePollsSinceSwitch()
            }
            rangeIcon.sourceChanged.connect(onSource)
            tryVerify(function() { return pollsWhenShown >= 0 }, 10000, "the range icon did not follow the device")
            rangeIcon.sourceChanged.disconnect(onSource)
            verify(pollsWhenShown >= 1 && pollsWhenShown <= 3, "state polls until the strip showed the switch: " + pollsWhenShown)
            compare(part(summary, "activeRangeValue").text, "Range C")
            hub.handler.pollStatesStop()

            // The drawer opens over the page with the summary in it.
            row.openDrawer()
            tryVerify(function() { return row.drawerOpenness === 1 }, 3000, "the drawer did not open")
            verify(summary.visible)
            Translator.loadTranslation("de_DE")
            compare(part(summary, "activeRangeValue").text, "Bereich C")
            row.closeDrawer()

            const connection = part(stage, "stageConnection")
            hub.leave()
            // Back on the device list the interface choice opened.
            tryCompare(connection.stack, "depth", 2)
            root.journeyMonitor = null
        }
    }
}
