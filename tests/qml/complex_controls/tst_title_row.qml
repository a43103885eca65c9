import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/complex_controls"
import "../support"

// The title row: defaults, buttons and their signals, the title's place, and the pull-down
// drawer with its thresholds, fades and dim layer.
Item {
    id: root

    width: 500
    height: 650

    // A title row in a stage's header over a clickable page.
    Component {
        id: stageWithTitleRow
        Item {
            id: stage
            anchors.fill: parent

            property alias row: titleRow
            property alias content: drawerItem
            property int pageClicks: 0

            Rectangle {
                objectName: "pageBelow"
                y: titleRow.height
                width: parent.width
                height: parent.height - titleRow.height
                color: "white"
                MouseArea {
                    objectName: "pageBelowMouseArea"
                    anchors.fill: parent
                    onClicked: ++stage.pageClicks
                }
            }

            TitleRow {
                id: titleRow
                objectName: "titleRow"
                subTitleText: "Subtitle"
                drawerVisible: true
                drawerContent: Rectangle {
                    id: drawerItem
                    objectName: "drawerItem"
                    implicitWidth: 100
                    implicitHeight: 400
                    color: "lightblue"
                }
            }
        }
    }

    Component {
        id: bareTitleRow
        TitleRow { objectName: "bareTitleRow" }
    }

    KivoTestCase {
        name: "TitleRow"

        function cleanup() {
            resetLookAndLanguage()
        }

        function makeStage() {
            const stage = createTemporaryObject(stageWithTitleRow, root)
            waitForFrame(stage)
            return stage
        }

        function part(row, name) {
            const item = findChild(row, name)
            verify(item !== null, name + " exists")
            return item
        }

        function contentHeight(row) {
            return part(row, "drawerContent").height
        }

        // Settles the drawer with its animation.
        function waitForDrawer(row, open) {
            const drawer = part(row, "drawer")
            tryCompare(drawer, "isOpen", open, 2000)
            tryCompare(drawer, "y", open ? row.drawerTravel : 0, 2000)
        }

        function test_defaults() {
            const row = createTemporaryObject(bareTitleRow, root)
            compare(row.titleText, "no title set")
            compare(part(row, "pageTitleText").text, "no title set")
            compare(part(row, "pageSubTitleText").text, "")
            for (const name of ["navigateBackButton", "menuButton", "navigateForwardButton", "deviceInfoArea", "drawer"])
                verify(!part(row, name).visible, name + " hidden")
            compare(part(row, "drawerHandleSpacer").height, 0)
            compare(row.drawerOpenness, 0)
            compare(row.width, root.width)
            compareColor(row.color, AppStyle.colorPrimary, "row")
            compare(String(part(row, "navigateBackButton").icon.source), "qrc:/img/arrow_left.svg")
            compare(String(part(row, "navigateForwardButton").icon.source), "qrc:/img/arrow_right.svg")
            compare(String(part(row, "menuButton").icon.source), "qrc:/img/burger.svg")
            verify(row.backButtonEnabled && row.forwardButtonEnabled)
        }

        function test_defaultsCanBeRestored() {
            const row = createTemporaryObject(bareTitleRow, root, { backButtonVisible: true })
            const back = part(row, "navigateBackButton")
            row.backButtonIconSource = "qrc:/img/close.svg"
            row.backButtonText = "Close"
            compare(back.text, "Close")
            row.backButtonIconSource = row.backButtonDefaultIconSource
            row.backButtonText = row.backButtonDefaultText
            compare(String(back.icon.source), "qrc:/img/arrow_left.svg")
            compare(back.text, "")
        }

        function test_buttonsEmitTheirSignals_data() {
            return [
                { tag: "back", button: "navigateBackButton", visible: "backButtonVisible", signal: "backButtonClicked" },
                { tag: "menu", button: "menuButton", visible: "menuButtonVisible", signal: "menuButtonClicked" },
                { tag: "forward", button: "navigateForwardButton", visible: "forwardButtonVisible", signal: "forwardButtonClicked" },
            ]
        }

        function test_buttonsEmitTheirSignals(data) {
            const row = createTemporaryObject(bareTitleRow, root)
            row[data.visible] = true
            const spies = {}
            for (const name of ["backButtonClicked", "menuButtonClicked", "forwardButtonClicked"])
                spies[name] = createTemporaryObject(signalSpy, root, { target: row, signalName: name })
            mouseClick(part(row, data.button))
            for (const name in spies)
                compare(spies[name].count, name === data.signal ? 1 : 0, name)
        }

        function test_titleKeepsItsPlace_data() {
            return [
                { tag: "back", visible: "backButtonVisible" },
                { tag: "menu", visible: "menuButtonVisible" },
                { tag: "forward", visible: "forwardButtonVisible" },
            ]
        }

        function test_titleKeepsItsPlace(data) {
            const row = createTemporaryObject(bareTitleRow, root, { titleText: "Device" })
            const title = part(row, "pageTitleText")
            waitForFrame(row)
            const x = title.mapToItem(root, 0, 0).x
            const width = title.width
            row[data.visible] = true
            waitForFrame(row)
            compare(title.mapToItem(root, 0, 0).x, x)
            compare(title.width, width)
            row[data.visible] = false
            waitForFrame(row)
            compare(title.mapToItem(root, 0, 0).x, x)
        }

        // Releasing a drag: thresholds of the content height H, compared strictly.
        function test_dragRelease_data() {
            return [
                { tag: "closed, exactly H/4", open: false, at: 1 / 4, opens: false },
                { tag: "closed, just past H/4", open: false, at: 1 / 4, offset: 1, opens: true },
                { tag: "closed, pulled up", open: false, at: -1 / 4, opens: false },
                { tag: "open, exactly 3H/4", open: true, at: 3 / 4, opens: true },
                { tag: "open, just above 3H/4", open: true, at: 3 / 4, offset: -1, opens: false },
                { tag: "open, pulled further down", open: true, at: 2, opens: true },
                // Content less than four row heights: the open position lies above 3H/4, so
                // any release of an open drawer closes it.
                { tag: "open, short content, released where it is", open: true, contentHeight: 100, atOpenPosition: true, opens: false },
            ]
        }

        function test_dragRelease(data) {
            const stage = makeStage()
            const row = stage.row
            if (data.contentHeight)
                stage.content.implicitHeight = data.contentHeight
            const drawer = part(row, "drawer")
            if (data.open) {
                row.openDrawer()
                waitForDrawer(row, true)
            }
            const h = contentHeight(row)
            drawer.y = data.atOpenPosition ? row.drawerTravel : h * data.at + (data.offset || 0)
            row.settleDrawer()
            waitForDrawer(row, data.opens)
        }

        // Drags from the middle of the area, in window coordinates: the area moves along.
        function dragBy(area, distance) {
            const start = area.mapToItem(root, area.width / 2, area.height / 2)
            mousePress(root, start.x, start.y)
            const steps = 20
            for (let i = 1; i <= steps; ++i)
                mouseMove(root, start.x, start.y + distance * i / steps)
            mouseRelease(root, start.x, start.y + distance)
        }

        // The real gestures: a pull on the row, a click on the handle, a push back up.
        function test_dragAndClickGestures() {
            const stage = makeStage()
            const row = stage.row
            const h = contentHeight(row)
            const opener = part(row, "clickOpener")
            dragBy(opener, h / 2)
            waitForDrawer(row, true)
            compare(row.drawerOpenness, 1)
            mouseClick(opener)
            waitForDrawer(row, false)
            mouseClick(opener)
            waitForDrawer(row, true)
            dragBy(opener, -h / 2)
            waitForDrawer(row, false)
            // A short pull springs back.
            dragBy(opener, h / 8)
            waitForDrawer(row, false)
        }

        function test_fades_data() {
            return [
                { tag: "closed", o: 0, navigation: 1 },
                { tag: "o = 0.01", o: 0.01, navigation: 0.60 },
                { tag: "o = 0.5", o: 0.5, navigation: 0.13 },
                { tag: "open", o: 1, navigation: 0 },
                { tag: "past open", o: 1.5, navigation: 0, clampedTo: 1 },
                { tag: "above closed", o: -0.5, navigation: 1, clampedTo: 0 },
            ]
        }

        function test_fades(data) {
            const stage = makeStage()
            const row = stage.row
            row.backButtonVisible = true
            row.forwardButtonVisible = true
            row.devInfoAreaVisible = true
            part(row, "drawer").y = data.o * row.drawerTravel
            const o = data.clampedTo !== undefined ? data.clampedTo : data.o
            compareNear(row.drawerOpenness, o, 1e-9, "openness")
            for (const name of ["navigateBackButton", "menuButton", "navigateForwardButton", "deviceInfoArea", "pageTitleText"])
                compareNear(part(row, name).opacity, data.navigation, 0.005, name)
            compare(part(row, "pageSubTitleText").opacity, 1, "the subtitle does not fade")
            compareNear(part(row, "drawerContent").opacity, o, 1e-9, "content")
            compareNear(part(row, "drawerDimLayer").opacity, o, 1e-9, "dim layer")
            compare(part(row, "drawerContent").enabled, o > 0)
            compare(part(row, "drawerDimMouseArea").enabled, o > 0)
            compare(row.backButtonEnabled, data.navigation > 0)
            compare(row.forwardButtonEnabled, data.navigation > 0)
            compare(part(row, "menuButton").enabled, data.navigation > 0)
        }

        function test_fullyOpenBlocksNavigationAndThePage() {
            const stage = makeStage()
            const row = stage.row
            row.backButtonVisible = true
            row.forwardButtonVisible = true
            const backSpy = createTemporaryObject(signalSpy, root, { target: row, signalName: "backButtonClicked" })
            const forwardSpy = createTemporaryObject(signalSpy, root, { target: row, signalName: "forwardButtonClicked" })
            const pageBelow = findChild(stage, "pageBelow")
            mouseClick(pageBelow, pageBelow.width / 2, pageBelow.height - 20)
            compare(stage.pageClicks, 1, "the page is clickable with the drawer closed")

            mouseClick(part(row, "clickOpener"))
            waitForDrawer(row, true)
            for (const name of ["navigateBackButton", "navigateForwardButton"]) {
                const button = part(row, name)
                compare(button.opacity, 0, name + " invisible")
                verify(!button.enabled, name + " disabled")
            }
            verify(!row.backButtonEnabled && !row.forwardButtonEnabled)
            // The drawer content covers the buttons' places; a click there reaches neither.
            mouseClick(row, 10, row.height / 2)
            mouseClick(row, row.width - 10, row.height / 2)
            compare(backSpy.count + forwardSpy.count, 0)
            mouseClick(pageBelow, pageBelow.width / 2, pageBelow.height - 20)
            compare(stage.pageClicks, 1, "the dim layer takes the click")
            verify(row.drawerOpenness === 1)
            const subtitle = part(row, "pageSubTitleText")
            verify(subtitle.visible)
            compare(subtitle.opacity, 1)
            compare(subtitle.text, "Subtitle")

            row.closeDrawer()
            waitForDrawer(row, false)
            mouseClick(pageBelow, pageBelow.width / 2, pageBelow.height - 20)
            compare(stage.pageClicks, 2)
            mouseClick(part(row, "navigateBackButton"))
            compare(backSpy.count, 1)
        }

        // Content no taller than the row leaves no travel: the openness stays 0..1 and the
        // drawer still opens and closes.
        function test_contentNoTallerThanTheRow_data() {
            return [
                { tag: "no content", content: null },
                { tag: "zero high", contentHeight: 0 },
                { tag: "as high as the row", matchRow: true },
                { tag: "lower than the row", contentHeight: 10 },
            ]
        }

        function test_contentNoTallerThanTheRow(data) {
            const stage = makeStage()
            const row = stage.row
            if (data.content === null) {
                row.drawerContent = null
            } else if (data.matchRow) {
                const padding = 2 * AppStyle.standardRadius
                stage.content.implicitHeight = row.height - padding
                compare(contentHeight(row), row.height)
            } else {
                stage.content.implicitHeight = data.contentHeight
            }
            verify(row.drawerTravel <= 0, "no travel: " + row.drawerTravel)
            compare(row.drawerOpenness, 0)
            part(row, "drawer").y = 1
            compare(row.drawerOpenness, 0, "a closed drawer pulled a little")
            row.settleDrawer()
            waitForDrawer(row, false)
            row.openDrawer()
            waitForDrawer(row, true)
            compare(row.drawerOpenness, 1)
            row.closeDrawer()
            waitForDrawer(row, false)
            compare(row.drawerOpenness, 0)
        }

        // Content that grows or shrinks while the drawer opens or stands open moves the open
        // position along.
        function test_openDrawerFollowsTheContentHeight_data() {
            return [
                { tag: "while opening", settleFirst: false },
                { tag: "when open", settleFirst: true },
            ]
        }

        function test_openDrawerFollowsTheContentHeight(data) {
            const stage = makeStage()
            const row = stage.row
            row.openDrawer()
            if (data.settleFirst)
                waitForDrawer(row, true)
            stage.content.implicitHeight = 300
            waitForDrawer(row, true)
            compare(part(row, "drawer").y, contentHeight(row) - row.height)
            compare(row.drawerOpenness, 1)
        }

        function test_withoutDrawer() {
            const row = createTemporaryObject(bareTitleRow, root, { subTitleText: "x" })
            const withoutHandle = row.height
            row.drawerVisible = true
            tryCompare(part(row, "drawerHandleSpacer"), "height", AppStyle.fontSizeBar)
            tryCompare(row, "height", withoutHandle + AppStyle.fontSizeBar)
            row.drawerVisible = false
            compare(row.drawerOpenness, 0)
            verify(!part(row, "drawerDimMouseArea").enabled)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
