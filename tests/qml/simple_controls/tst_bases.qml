import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQml.Models
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// Page, dialog and popup bases, the scroll view and its bar, the group box.
Item {
    id: root

    width: 500
    height: 650

    Component {
        id: dialog
        CustomDialog {
            objectName: "dialog"
            property int acceptedCount: 0
            property int rejectedCount: 0
            onAccepted: ++acceptedCount
            onRejected: ++rejectedCount
        }
    }

    // A window of its own, so that a test can resize it.
    Component {
        id: dialogWindow
        Window {
            width: 400
            height: 600
            visible: true
            property alias dialog: ownDialog
            CustomDialog { id: ownDialog; objectName: "windowDialog"; heightPercent: 95 }
        }
    }

    Component {
        id: scrollView
        CustomScrollView {
            objectName: "scrollView"
            width: 200
            height: 300
            property alias content: column
            Column {
                id: column
                width: 200
                Repeater {
                    model: 20
                    Rectangle { objectName: "row" + index; width: 200; height: 50; color: index % 2 ? "red" : "blue" }
                }
            }
        }
    }

    // Scales what it holds from its top left corner.
    Component {
        id: scaledHolder
        Item { transformOrigin: Item.TopLeft }
    }

    Component {
        id: barOverFlickable
        Flickable {
            width: 200
            height: 300
            contentHeight: 200
            property alias bar: scrollBar
            ScrollBar.vertical: CustomScrollBar { id: scrollBar; objectName: "customScrollBar" }
        }
    }

    Component { id: page; CustomPage { objectName: "page" } }
    Component { id: popup; CustomPopup { objectName: "popup"; width: 100; height: 100 } }
    Component { id: groupBox; CustomGroupBox { objectName: "groupBox"; title: "Group"; Item { width: 100; height: 60 } } }

    KivoTestCase {
        name: "Bases"

        function cleanup() {
            resetLookAndLanguage()
        }

        function openDialog(properties) {
            const d = createTemporaryObject(dialog, root, properties || {})
            d.open()
            tryCompare(d, "opened", true, 2000)
            return d
        }

        function test_dialogDefaults() {
            const d = openDialog()
            compare(d.dialogTitle, "no Title")
            compare(findChild(d.header, "dialogTitle").text, "no Title")
            const accept = findChild(d.footer, "dialogAcceptButton")
            const reject = findChild(d.footer, "dialogRejectButton")
            verify(accept.visible)
            verify(!reject.visible)
            compare(accept.text, "Close")
            compare(String(accept.icon.source), "qrc:/img/close.svg")
            verify(d.modal)
            compare(d.closePolicy, Popup.NoAutoClose)
            mouseClick(accept)
            tryCompare(d, "visible", false, 2000)
            compare(d.acceptedCount, 1)
            compare(d.rejectedCount, 0)
        }

        function test_dialogCloseTextFollowsTheLanguage() {
            Translator.loadTranslation("de_DE")
            const d = createTemporaryObject(dialog, root)
            compare(d.acceptButtonText, "Schließen")
        }

        function test_escapeAndTheDimmedAreaLeaveTheDialogOpen() {
            const d = openDialog({ heightPercent: 50 })
            keyClick(Qt.Key_Escape)
            wait(300)
            verify(d.opened, "Escape closed the dialog")
            mouseClick(root, root.width / 2, 20)
            wait(300)
            verify(d.opened, "a click on the dimmed area closed the dialog")
            compare(d.acceptedCount + d.rejectedCount, 0)
        }

        function test_keepOpenOnAcceptReject() {
            const d = openDialog({ keepOpenOnAcceptReject: true, rejectButtonVisible: true, rejectButtonText: "Cancel" })
            const accept = findChild(d.footer, "dialogAcceptButton")
            const reject = findChild(d.footer, "dialogRejectButton")
            for (let i = 0; i < 3; ++i) {
                mouseClick(accept)
                mouseClick(reject)
            }
            compare(d.acceptedCount, 3)
            compare(d.rejectedCount, 3)
            verify(d.opened)
            d.keepOpenOnAcceptReject = false
            mouseClick(reject)
            tryCompare(d, "visible", false, 2000)
            compare(d.rejectedCount, 4)
        }

        function test_dialogStandsOnTheBottomEdgeAndFollowsTheWindow() {
            const win = createTemporaryObject(dialogWindow, root)
            tryVerify(function() { return win.active || win.visible }, 2000)
            const d = win.dialog
            d.open()
            tryCompare(d, "opened", true, 2000)
            compare(d.width, 400 * 0.98)
            compare(d.height, 600 * 0.95)
            compare(d.x, (400 - d.width) / 2)
            compare(d.y + d.height, 600, "stands on the bottom edge")
            compare(d.y, 600 * 0.05, "5 % of the window stay visible above it")
            win.width = 800
            win.height = 1000
            tryCompare(d, "width", 800 * 0.98)
            compare(d.height, 1000 * 0.95)
            compare(d.y + d.height, 1000)
            d.close()
            tryCompare(d, "visible", false, 2000)
        }

        function test_dialogSlidesUp() {
            const d = createTemporaryObject(dialog, root, { heightPercent: 50 })
            d.open()
            // While it opens it comes up from below the window.
            verify(d.y > root.height - d.height, "starts below its place: " + d.y)
            tryCompare(d, "y", root.height - d.height, 2000)
        }

        function test_scrollBarThickness() {
            const flick = createTemporaryObject(barOverFlickable, root)
            const bar = flick.bar
            compare(bar.targetThickness, 0, "content that fits")
            tryCompare(bar, "thickness", 0)
            flick.contentHeight = 900
            compare(bar.targetThickness, 2)
            tryCompare(bar, "implicitWidth", 2, 2000)
            bar.active = true
            compare(bar.targetThickness, 6)
            tryCompare(bar, "implicitWidth", 6, 2000)
            bar.active = false
            bar.policy = ScrollBar.AlwaysOn
            compare(bar.targetThickness, 6)
            compareColor(findChild(bar, "scrollBarHandle").color, AppStyle.colorForeground, "handle")
            compareColor(findChild(bar, "scrollBarGroove").color, AppStyle.colorBackgroundAlt, "groove")
        }

        // The item's top against the view's top and its bottom against the view's bottom, in the
        // view's own coordinates.
        function viewTopAndBottom(view, item) {
            return { top: item.mapToItem(view, 0, 0).y, bottom: item.mapToItem(view, 0, item.height).y - view.height }
        }

        function test_ensureVisible_data() {
            return [
                { tag: "inside", start: 0.0, row: 2, unchanged: true },
                { tag: "below", start: 0.0, row: 10, bottomAtBottom: true },
                { tag: "above", start: 0.5, row: 1, topAtTop: true },
                { tag: "below, view scaled down", viewScale: 0.5, start: 0.0, row: 10, bottomAtBottom: true },
                { tag: "above, view scaled up", viewScale: 2, start: 0.5, row: 1, topAtTop: true },
                { tag: "below, item scaled up", itemScale: 1.5, start: 0.0, row: 10, bottomAtBottom: true },
            ]
        }

        function test_ensureVisible(data) {
            const holder = createTemporaryObject(scaledHolder, root, { scale: data.viewScale || 1 })
            const view = createTemporaryObject(scrollView, holder)
            waitForFrame(view)
            const bar = findChild(view, "scrollViewBar")
            bar.position = data.start
            const item = findChild(view.content, "row" + data.row)
            item.scale = data.itemScale || 1
            const before = bar.position
            view.ensureVisible(item)
            const edges = viewTopAndBottom(view, item)
            if (data.unchanged)
                compare(bar.position, before)
            if (data.bottomAtBottom)
                compareNear(edges.bottom, 0, 0.5, "item bottom against the view bottom")
            if (data.topAtTop)
                compareNear(edges.top, 0, 0.5, "item top against the view top")
        }

        function test_ensureVisibleDoesNothingWhenTheContentFits() {
            const view = createTemporaryObject(scrollView, root, { height: 2000 })
            const bar = findChild(view, "scrollViewBar")
            view.ensureVisible(findChild(view.content, "row19"))
            compare(bar.position, 0)
        }

        function test_scrollDownAfterADelayAndScrollUpToTheTop() {
            const view = createTemporaryObject(scrollView, root)
            const bar = findChild(view, "scrollViewBar")
            view.scrollDown()
            compare(bar.position, 0, "waits for the content to take its size")
            tryCompare(bar, "position", 1.0 - bar.size, 1000)
            compareNear(view.scrollPosition, 1.0 - bar.size, 1e-9, "scrollPosition")
            view.scrollUp()
            tryCompare(bar, "position", 0.0, 1000)
            compare(view.scrollPosition, 0.0)
        }

        function test_animatedScrollDown() {
            const view = createTemporaryObject(scrollView, root, { animateScrolling: true })
            const bar = findChild(view, "scrollViewBar")
            view.scrollDown()
            tryVerify(function() { return bar.position > 0 && bar.position < 1.0 - bar.size }, 1000, "an animated step")
            tryCompare(bar, "position", 1.0 - bar.size, 1000)
        }

        function test_pageEmblem() {
            const p = createTemporaryObject(page, root, { width: 300, height: 300 })
            const text = findChild(p, "pageEmblemText")
            const icon = findChild(p, "pageEmblemIcon")
            verify(!text.visible)
            verify(!icon.visible)
            compareColor(p.background.color, AppStyle.colorBackground, "page background")
            p.emblemText = "A"
            p.emblemIcon = "qrc:/img/lock.svg"
            verify(text.visible)
            verify(icon.visible)
            compare(text.font.pixelSize, 64)
            compare(icon.width, 64)
            compare(text.x + text.width, p.width - AppStyle.standardMargin)
            compare(icon.y, AppStyle.standardMargin)
            AppStyle.darkModeEnabled = true
            compareColor(p.background.color, AppStyle.colorBackgroundDark, "dark page background")
        }

        function test_popupLook() {
            const p = createTemporaryObject(popup, root)
            p.open()
            tryCompare(p, "opacity", 1.0, 2000)
            const background = findChild(p, "popupBackground")
            compareColor(background.color, AppStyle.colorPrimary, "surface")
            compareColor(background.border.color, AppStyle.colorButtonBorder, "border")
            compare(background.radius, AppStyle.standardRadius)
            p.close()
            tryCompare(p, "visible", false, 2000)
        }

        function test_groupBoxFrameStartsBelowTheTitle() {
            const box = createTemporaryObject(groupBox, root)
            const frame = findChild(box, "groupBoxFrame")
            compare(frame.y, box.topPadding - box.bottomPadding)
            compare(frame.height, box.height - box.topPadding + box.bottomPadding)
            compareColor(frame.border.color, AppStyle.colorForeground, "frame")
        }
    }
}
