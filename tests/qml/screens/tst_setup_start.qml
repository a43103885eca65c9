import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "qrc:/stages"
import "qrc:/simple_controls"
import "../support"

// The Setup tab's tiles by the user's roles, the device's certification and whether an
// Admin login is possible, their locked actions; and the setup stage that hosts a setup
// screen: pushed only when its handler took the task, busy blocking, errors, the end.
Item {
    id: root

    width: 500
    height: 650

    Component {
        id: setupStart
        ScreenSetupStart { anchors.fill: parent }
    }

    Component {
        id: setupStage
        StageDeviceSetup { anchors.fill: parent }
    }

    // A setup screen whose handler initialises as told.
    Component {
        id: fakeSetupScreen

        CustomPage {
            objectName: "fakeSetupScreen"
            title: "Fake setup"

            property var stage
            property var stack
            property int currentRange
            property int numberOfRanges
            property bool enableKivoTime
            property bool enableHarmonicDetection
            property bool enableFFDT
            property bool showHarmonicDetection
            property bool showUV
            property bool showIR
            property bool showThreshold
            property QtObject handler: QtObject {
                property bool initializes: root.initializes
                property bool isInitialized: false
                property bool isBusy: false
                property bool hasProgress: false
                property int progress: 0
                property string workerError: ""
                property var task: null
                function init(t) {
                    task = t
                    if (initializes)
                        isInitialized = true
                    else
                        workerError = "No session"
                }
            }

            signal error(string error)
            signal finished()
            signal close()
        }
    }

    property bool initializes: true

    Component {
        id: spyComponent
        SignalSpy {}
    }

    KivoTestCase {
        name: "SetupStart"
        when: windowShown

        function cleanup() {
            root.initializes = true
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

        // A page just created places its tiles on its first frame: a click before that lands
        // wherever the tile was.
        function settled(page) {
            waitForFrame(page)
            return page
        }

        readonly property var tileNames: ["setupAutomaticTile", "setupExpertTile", "setupDeviceSettingsTile",
                                           "setupUserManagementTile", "setupImportExportTile"]

        // The tiles shown, each as its first letter, upper case when enabled, with its message.
        function tileStates(page) {
            return tileNames.map(function(name) { return part(page, name) })
                .filter(function(tile) { return tile.visible })
                .map(function(tile) {
                    const letter = tile.objectName.charAt(5)
                    const enabled = part(tile, "lockableArrowButton").enabled
                    const message = part(tile, "lockableMessage").text
                    return (enabled ? letter.toUpperCase() : letter.toLowerCase()) + (message !== "" ? "(" + message + ")" : "")
                }).join(" ")
        }

        function test_tiles_data() {
            const setupOnly = "'Technician' and 'Safety Expert' only"
            return [
                { tag: "operator, certified, admin possible", roles: "", certified: true, admin: true, autoLearn: true,
                  tiles: "a(" + setupOnly + ") e(" + setupOnly + ") d(" + setupOnly + ") u('Admin' only) I" },
                { tag: "operator, certified, no admin login", roles: "", certified: true, admin: false, autoLearn: true,
                  tiles: "a(" + setupOnly + ") e(" + setupOnly + ") d(" + setupOnly
                         + ") u(Connect via USB to enable 'Admin' login.) I" },
                { tag: "operator, not certified", roles: "", certified: false, admin: true, autoLearn: true,
                  tiles: "a(" + setupOnly + ") e(" + setupOnly + ") d(" + setupOnly + ") I" },
                { tag: "technician, no auto learn", roles: "T", certified: true, admin: true, autoLearn: false,
                  tiles: "E D u('Admin' only) I" },
                { tag: "safety expert", roles: "S", certified: true, admin: true, autoLearn: true,
                  tiles: "A E D u('Admin' only) I" },
                { tag: "security admin, admin possible", roles: "A", certified: true, admin: true, autoLearn: true,
                  tiles: "a(" + setupOnly + ") e(" + setupOnly + ") d(" + setupOnly + ") U I" },
                { tag: "security admin, no admin login", roles: "A", certified: true, admin: false, autoLearn: true,
                  tiles: "a(" + setupOnly + ") e(" + setupOnly + ") d(" + setupOnly
                         + ") u(Connect via USB to enable 'Admin' login.) I" },
                { tag: "technician and admin, not certified", roles: "TA", certified: false, admin: true, autoLearn: true,
                  tiles: "A E D I" }
            ]
        }

        // The inputs as the hub binds them; the admin message changes with the login's chance.
        function test_tiles(data) {
            const page = createTemporaryObject(setupStart, root)
            page.hasAutoLearn = data.autoLearn
            page.canDoSetup = data.roles.indexOf("T") >= 0 || data.roles.indexOf("S") >= 0
            page.canDoManagement = data.roles.indexOf("A") >= 0
            page.showUserManagement = data.certified
            page.enableManagementFunctions = data.admin
            compare(tileStates(page), data.tiles)
            waitForFrame(page)
            verifyTextsReadable(page)
        }

        // A locked setup tile asks for a login whose operation repeats the tile's action;
        // once the role is there the tile acts at once.
        function test_lockedTilesAskForALogin_data() {
            return [
                { tag: "auto learn", tile: "setupAutomaticTile", signal: "autoSetup" },
                { tag: "manual setup", tile: "setupExpertTile", signal: "expertSetup" },
                { tag: "interface settings", tile: "setupDeviceSettingsTile", signal: "deviceSettings" }
            ]
        }

        function test_lockedTilesAskForALogin(data) {
            const page = createTemporaryObject(setupStart, root, { hasAutoLearn: true })
            const logins = spy(page, "openLogin")
            const actions = spy(page, data.signal)
            mouseClick(part(settled(page), data.tile))
            compare(actions.count, 0)
            compare(logins.count, 1)
            logins.signalArguments[0][0]()
            compare(actions.count, 1)
            page.canDoSetup = true
            mouseClick(part(part(page, data.tile), "lockableArrowButton"))
            compare(actions.count, 2)
            compare(logins.count, 1)
        }

        // User management: locked without the role; a click then still opens it when an Admin
        // login is possible, and does nothing when not. Import / export never asks.
        function test_userManagementAndImportExport() {
            const page = createTemporaryObject(setupStart, root)
            const managements = spy(page, "userManagement")
            const logins = spy(page, "openLogin")
            const copies = spy(page, "copySettings")
            mouseClick(part(settled(page), "setupUserManagementTile"))
            compare(managements.count, 1)
            page.enableManagementFunctions = false
            mouseClick(part(page, "setupUserManagementTile"))
            compare(managements.count, 1)
            mouseClick(part(page, "setupImportExportTile"))
            compare(copies.count, 1)
            compare(logins.count, 0)
        }

        function test_germanTexts() {
            const page = createTemporaryObject(setupStart, root, { enableManagementFunctions: false, canDoSetup: true })
            Translator.loadTranslation("de_DE")
            compare(part(part(page, "setupExpertTile"), "lockableTitle").text, "Manuelle Einrichtung")
            compare(part(part(page, "setupUserManagementTile"), "lockableMessage").text,
                    "Für 'Admin'-Anmeldung per USB verbinden.")
        }

        // ---- the stage ----

        function stage(properties) {
            const s = createTemporaryObject(setupStage, root, Object.assign({
                expertSetupComponent: fakeSetupScreen, initializingTask: { name: "the task" },
                customName: "Boiler 1", safetyTag: "1234", canGoBackward: true
            }, properties || {}))
            s.startExpertSetup()
            return s
        }

        function test_stageHostsTheScreenOnceItsHandlerTookTheTask() {
            const s = stage({ activeRange: 2, numberOfRanges: 3, userIsSafetyExpert: true, hasUVFilter: true })
            compare(s.stack.depth, 1)
            const screen = s.stack.currentItem
            compare(screen.objectName, "fakeSetupScreen")
            compare(s.handler, screen.handler)
            compare(screen.handler.task.name, "the task")
            compare(screen.currentRange, 2)
            compare(screen.numberOfRanges, 3)
            verify(screen.enableFFDT && screen.showUV && !screen.showIR)
            compare(s.title, "Fake setup")
            verify(!s.isActive)
            verify(!part(s, "setupStartFailure").visible)

            // Busy: the indicator runs with progress and the pages take no input.
            verify(!s.busyIndicator.visible)
            screen.handler.hasProgress = true
            screen.handler.progress = 40
            screen.handler.isBusy = true
            verify(s.busyIndicator.visible)
            verify(s.busyIndicator.showProgress)
            verify(!s.stack.enabled)
            screen.handler.isBusy = false
            verify(s.stack.enabled)

            const finished = spy(s, "finished")
            screen.finished()
            screen.close()
            compare(finished.count, 2)
        }

        // A handler that does not initialise: no page, and the stage says why; its back
        // button leads back into the hub.
        function test_stageShowsWhyASetupDidNotStart() {
            root.initializes = false
            const s = stage()
            compare(s.stack.depth, 0)
            compare(s.handler, null)
            const failure = part(s, "setupStartFailure")
            verify(failure.visible)
            compare(failure.text, "The setup could not be started. Go back and try again.\nNo session")
            verify(!s.busyIndicator.visible)
            const back = spy(s, "goBackward")
            const row = createTemporaryObject(s.titleComponent, root)
            const backButton = part(row, "navigateBackButton")
            verify(backButton.visible)
            mouseClick(backButton)
            compare(back.count, 1)
        }

        function test_errors_data() {
            return [
                { tag: "empty", text: "", opens: false },
                { tag: "a failure", text: "Write failure: Access denied.", opens: true },
                { tag: "a failure, German", text: "Write failure: Access denied.", opens: true, german: true }
            ]
        }

        // An empty error opens no dialog; any other text becomes its body; the pages stay.
        function test_errors(data) {
            if (data.german)
                Translator.loadTranslation("de_DE")
            const s = stage()
            s.stack.currentItem.error(data.text)
            const dialog = s.errorDialog
            if (data.opens) {
                tryCompare(dialog, "opened", true, 3000)
                compare(dialog.dialogTitle, data.german ? "Fehler" : "Error")
                compare(part(dialog.contentItem, "deviceSetupErrorText").text, data.text)
                mouseClick(part(dialog.footer, "dialogAcceptButton"))
                tryCompare(dialog, "visible", false, 3000)
            } else {
                verify(!dialog.visible)
            }
            compare(s.stack.depth, 1)
        }
    }
}
