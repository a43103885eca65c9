import QtQuick
import QtQuick.Controls
import QtQuick.Pdf
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"
import "../support"

// The general dialogs: their buttons, the rename prompt, the error report and the licence.
Item {
    id: root

    width: 500
    height: 650

    Component { id: applyDiscard; DialogApplyDiscard {} }
    Component { id: errorMessage; DialogErrorMessage {} }
    Component { id: eula; DialogEULA { heightPercent: 95 } }
    Component { id: confirmDelete; DialogConfirmDelete {} }
    Component { id: rename; DialogRename {} }
    Component { id: help; DialogHelp {} }
    Component { id: acceptExit; DialogAcceptExit {} }

    Component { id: deletedItemRow; TextPrimary { required property var modelData; text: modelData } }

    // Counts what a dialog reported, the way an owner would see it.
    Component {
        id: reportCounter
        QtObject {
            property var dialog
            property int acceptedCount: 0
            property int rejectedCount: 0
            property list<QtObject> connections: [
                Connections {
                    target: dialog
                    function onAccepted() { ++acceptedCount }
                    function onRejected() { ++rejectedCount }
                }
            ]
        }
    }

    KivoTestCase {
        name: "Dialogs"

        function cleanup() {
            resetLookAndLanguage()
        }

        function openDialog(component, properties) {
            const d = createTemporaryObject(component, root, properties || {})
            const counter = createTemporaryObject(reportCounter, root, { dialog: d })
            d.open()
            tryCompare(d, "opened", true, 2000)
            return { dialog: d, counter: counter,
                     accept: findChild(d.footer, "dialogAcceptButton"),
                     reject: findChild(d.footer, "dialogRejectButton"),
                     title: findChild(d.header, "dialogTitle") }
        }

        function test_buttonsAndTitles_data() {
            return [
                { tag: "apply/discard", component: applyDiscard, title: "<no Title set>",
                  accept: "Apply", acceptIcon: "qrc:/img/agree.svg", reject: "Discard" },
                { tag: "error", component: errorMessage, title: "Error",
                  accept: "Close", acceptIcon: "qrc:/img/close.svg", reject: null },
                { tag: "confirm delete", component: confirmDelete, title: "Confirm Deletion",
                  accept: "Delete", acceptIcon: "qrc:/img/delete.svg", reject: "Keep" },
                { tag: "rename", component: rename, properties: { oldName: "Boiler 1" }, title: "Rename",
                  accept: "Rename", acceptIcon: "qrc:/img/rename.svg", reject: "Keep" },
                { tag: "help", component: help, title: "Help",
                  accept: "Close", acceptIcon: "qrc:/img/close.svg", reject: null },
                { tag: "accept/exit", component: acceptExit, title: "<no Title set>",
                  accept: "Accept", acceptIcon: "qrc:/img/agree.svg", reject: "Exit" },
                { tag: "eula for information", component: eula, properties: { showForInfo: true }, title: "EULA",
                  accept: "Close", acceptIcon: "qrc:/img/close.svg", reject: null },
                { tag: "german rename", language: "de_DE", component: rename, properties: { oldName: "x" },
                  title: "Umbenennen", accept: "Umbenennen", acceptIcon: "qrc:/img/rename.svg", reject: "Behalten" },
                { tag: "german error", language: "de_DE", component: errorMessage, title: "Fehler",
                  accept: "Schließen", acceptIcon: "qrc:/img/close.svg", reject: null },
            ]
        }

        // Every dialog shows its own title and buttons; Escape closes none of them, and its
        // buttons close it with the matching signal.
        function test_buttonsAndTitles(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const o = openDialog(data.component, data.properties)
            compare(o.title.text, data.title)
            verify(o.accept.visible)
            verify(o.accept.enabled)
            compare(o.accept.text, data.accept)
            compare(String(o.accept.icon.source), data.acceptIcon)
            compare(o.reject.visible, data.reject !== null)
            if (data.reject !== null) {
                compare(o.reject.text, data.reject)
                compare(String(o.reject.icon.source), "qrc:/img/close.svg")
            }

            // The licence for information closes whether or not its document loaded; here it
            // is shown first, as a user would see it.
            if (data.component === eula)
                tryVerify(function() { return o.dialog.documentShown }, 5000, "the licence was never shown")

            keyClick(Qt.Key_Escape)
            wait(300)
            verify(o.dialog.opened, "Escape closed the dialog")

            mouseClick(data.reject !== null ? o.reject : o.accept)
            tryCompare(o.dialog, "visible", false, 2000)
            compare(o.counter.acceptedCount, data.reject !== null ? 0 : 1)
            compare(o.counter.rejectedCount, data.reject !== null ? 1 : 0)
        }

        function test_ownerTitleReplacesThePlaceholder() {
            const o = openDialog(applyDiscard, { dialogTitle: "Threshold" })
            compare(o.title.text, "Threshold")
        }

        function test_rename_data() {
            return [
                { tag: "empty old name", oldName: "", typed: null, enabled: false, enterAccepts: false },
                { tag: "old name kept", oldName: "Boiler 1", typed: null, enabled: true, enterAccepts: true, newName: "Boiler 1" },
                { tag: "field cleared", oldName: "Boiler 1", typed: "", enabled: false, enterAccepts: false },
                { tag: "new name typed", oldName: "", typed: "Kiln", enabled: true, enterAccepts: true, newName: "Kiln" },
            ]
        }

        // Rename is offered only for a name that is not empty, and Enter in the field accepts
        // exactly then.
        function test_rename(data) {
            const o = openDialog(rename, { oldName: data.oldName })
            const field = findChild(o.dialog.contentItem, "renameField")
            compare(field.text, data.oldName)
            tryVerify(function() { return field.activeFocus }, 2000, "the name field takes the focus")
            if (data.typed !== null) {
                field.selectAll()
                keyClick(Qt.Key_Delete)
                for (const c of data.typed)
                    keyClick(c)
            }
            compare(o.accept.enabled, data.enabled)
            keyClick(Qt.Key_Return)
            if (data.enterAccepts) {
                tryCompare(o.dialog, "visible", false, 2000)
                compare(o.counter.acceptedCount, 1)
                compare(o.dialog.newName, data.newName)
            } else {
                wait(300)
                verify(o.dialog.opened, "Enter accepted an empty name")
                compare(o.counter.acceptedCount, 0)
            }
        }

        function test_renameStartsFromTheOldNameAtEveryOpening() {
            const o = openDialog(rename, { oldName: "Boiler 1" })
            const field = findChild(o.dialog.contentItem, "renameField")
            field.text = "Something else"
            mouseClick(o.reject)
            tryCompare(o.dialog, "visible", false, 2000)
            o.dialog.oldName = "Boiler 2"
            o.dialog.open()
            tryCompare(o.dialog, "opened", true, 2000)
            compare(field.text, "Boiler 2")
        }

        function test_errorMessage_data() {
            return [
                { tag: "good, no advice", rating: 0, course: "", messageShown: false, courseShown: false },
                { tag: "neutral, no advice", rating: 1, course: "", messageShown: true, courseShown: false },
                { tag: "bad, with advice", rating: 2, course: "Check the wiring.", messageShown: true, courseShown: true },
                { tag: "good, with advice", rating: 0, course: "Nothing to do.", messageShown: false, courseShown: true },
            ]
        }

        // The message shows only for a neutral or bad rating, the advice block only with advice.
        function test_errorMessage(data) {
            const o = openDialog(errorMessage, { qualityRating: data.rating, message: "Write failed",
                                                 explanation: "The device refused the value.",
                                                 courseOfAction: data.course })
            const content = o.dialog.contentItem
            const ratingText = findChild(content, "qualityInfoRatingText")
            compare(ratingText.text !== "", data.messageShown)
            if (data.messageShown)
                compare(ratingText.text, "Write failed")
            compare(findChild(content, "qualityInfoIndicator").qualityRating, data.rating)
            verify(!findChild(content, "qualityInfoHelpButton").visible)
            verify(!findChild(content, "qualityInfoTitle").visible)
            verify(!findChild(content, "qualityInfoText").visible)
            compare(findChild(content, "errorMessageExplanationHeading").text, "What this means:")
            compare(findChild(content, "errorMessageExplanation").text, "The device refused the value.")
            compare(findChild(content, "errorMessageCourseOfActionHeading").visible, data.courseShown)
            compare(findChild(content, "errorMessageCourseOfAction").visible, data.courseShown)
        }

        function test_confirmDeleteWithoutAModelShowsOnlyTheQuestion() {
            const o = openDialog(confirmDelete, { deleteText: "Permanently delete this security token?" })
            compare(findChild(o.dialog.contentItem, "confirmDeleteText").text, "Permanently delete this security token?")
            compare(findChild(o.dialog.contentItem, "confirmDeleteList").count, 0)
        }

        function test_confirmDeleteListsTheOwnersItems() {
            const o = openDialog(confirmDelete, { deleteText: "Should the account be deleted permanently?",
                                                  deletedItemsModel: ["operator", "service"],
                                                  deletedItemsDelegate: deletedItemRow })
            const list = findChild(o.dialog.contentItem, "confirmDeleteList")
            tryCompare(list, "count", 2, 2000)
            verify(list.height > 0)
            mouseClick(o.accept)
            tryCompare(o.dialog, "visible", false, 2000)
            compare(o.counter.acceptedCount, 1)
        }

        // An owner that sets neither question nor delegate: the standing question, and each
        // item as its text.
        function test_confirmDeleteDefaults_data() {
            return [
                { tag: "English", language: "en_US", question: "Permanently delete this?" },
                { tag: "German", language: "de_DE", question: "Endgültig löschen?" },
            ]
        }

        function test_confirmDeleteDefaults(data) {
            Translator.loadTranslation(data.language)
            const o = openDialog(confirmDelete, { deletedItemsModel: ["Boiler 1", "Boiler 2"] })
            compare(findChild(o.dialog.contentItem, "confirmDeleteText").text, data.question)
            const list = findChild(o.dialog.contentItem, "confirmDeleteList")
            tryCompare(list, "count", 2, 2000)
            for (let i = 0; i < 2; ++i) {
                const item = list.itemAtIndex(i)
                verify(item, "item " + i + " not drawn")
                compare(item.text, "Boiler " + (i + 1))
                verify(item.visible && item.width > 0 && item.height >= item.contentHeight, "item " + i + " not readable")
            }
        }

        function test_acceptExitShowsItsTextInAScrollView() {
            const o = openDialog(acceptExit, { dialogTitle: "Notice", dialogText: "Line\n".repeat(80) })
            const view = findChild(o.dialog.contentItem, "acceptExitScrollView")
            const text = findChild(o.dialog.contentItem, "acceptExitText")
            compare(text.text, "Line\n".repeat(80))
            compare(text.width, view.availableWidth)
            compare(view.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
            compare(view.ScrollBar.horizontal.policy, ScrollBar.AlwaysOff)
            verify(view.contentHeight > view.height, "the long text scrolls")
        }

        // The image of a page of the licence, once the view made it.
        function pageImage(view, page) {
            return findChild(view, "eulaPage" + page)
        }

        function test_eulaShowsPageOneOfTheEnglishDocumentThenOffersAccept() {
            const d = createTemporaryObject(eula, root, { documentSource: "qrc:/eula/eula_en.pdf" })
            const counter = createTemporaryObject(reportCounter, root, { dialog: d })
            const accept = findChild(d.footer, "dialogAcceptButton")
            // Whenever Accept becomes enabled, page 1 must already be on screen.
            let enabledBeforeShown = false
            accept.enabledChanged.connect(function() {
                if (accept.enabled) {
                    const image = pageImage(findChild(d.contentItem, "eulaView"), 0)
                    if (!image || image.status !== Image.Ready || !d.opened && !d.visible)
                        enabledBeforeShown = true
                }
            })
            verify(!d.visible)
            d.open()
            tryVerify(function() { return accept.enabled }, 5000, "Accept never became enabled")
            verify(!enabledBeforeShown, "Accept was enabled before page 1 was shown")
            tryCompare(d, "opened", true, 2000)
            compare(accept.text, "Accept")
            const view = findChild(d.contentItem, "eulaView")
            compare(view.indexAt(view.width / 2, view.contentY + 1), 0)
            const image = pageImage(view, 0)
            verify(image !== null, "no image of page 1")
            compare(image.status, Image.Ready)
            verify(image.visible)
            verify(d.pageCount >= 3, "the licence has " + d.pageCount + " pages")
            const reject = findChild(d.footer, "dialogRejectButton")
            verify(reject.visible)
            compare(reject.text, "Exit")
            verify(accept.enabled)
            mouseClick(accept)
            tryCompare(d, "visible", false, 2000)
            compare(counter.acceptedCount, 1)
        }

        function test_eulaThatDoesNotLoadCannotBeAccepted_data() {
            return [
                { tag: "missing", source: "qrc:/eula/eula_xx.pdf" },
                { tag: "not a pdf", source: "qrc:/img/close.svg" },
                { tag: "no source", source: "" },
            ]
        }

        function test_eulaThatDoesNotLoadCannotBeAccepted(data) {
            const o = openDialog(eula, { documentSource: data.source })
            wait(500)
            verify(!o.accept.enabled, "Accept is enabled for a licence that was never shown")
            verify(!o.dialog.documentShown)
            mouseClick(o.accept)
            wait(300)
            verify(o.dialog.opened)
            compare(o.counter.acceptedCount, 0)
            // Exit still works.
            mouseClick(o.reject)
            tryCompare(o.dialog, "visible", false, 2000)
            compare(o.counter.rejectedCount, 1)
        }

        function test_eulaGermanDocumentLoads() {
            const o = openDialog(eula, { documentSource: "qrc:/eula/eula_de.pdf" })
            tryVerify(function() { return o.accept.enabled }, 5000)
            verify(o.dialog.pageCount >= 3)
        }

        function test_eulaDocumentFollowsTheSystemLocale_data() {
            return [
                { tag: "de_DE", locale: "de_DE", document: "qrc:/eula/eula_de.pdf" },
                { tag: "de_CH", locale: "de_CH", document: "qrc:/eula/eula_de.pdf" },
                { tag: "en_US", locale: "en_US", document: "qrc:/eula/eula_en.pdf" },
                { tag: "fr_FR", locale: "fr_FR", document: "qrc:/eula/eula_en.pdf" },
                { tag: "C", locale: "C", document: "qrc:/eula/eula_en.pdf" },
                { tag: "dsb_DE", locale: "dsb_DE", document: "qrc:/eula/eula_en.pdf" },
            ]
        }

        function test_eulaDocumentFollowsTheSystemLocale(data) {
            const d = createTemporaryObject(eula, root, { systemLocaleName: data.locale })
            compare(String(d.documentSource), data.document)
            // The interface language chosen in the menu does not change it.
            Translator.loadTranslation(data.locale.startsWith("de_") ? "en_US" : "de_DE")
            compare(String(d.documentSource), data.document)
        }

        function test_eulaVersion() {
            const d = createTemporaryObject(eula, root, { documentSource: "" })
            compare(d.eulaVersion, 1)
        }

        // Tab walks the licence dialog's buttons, and keeps walking them.
        function test_tabWalksTheLicenceButtons() {
            const o = openDialog(eula, { documentSource: "qrc:/eula/eula_en.pdf" })
            tryVerify(function() { return o.accept.enabled }, 5000)
            const seen = []
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab)
                if (o.accept.activeFocus)
                    seen.push("accept")
                else if (o.reject.activeFocus)
                    seen.push("reject")
                else
                    seen.push("other")
            }
            verify(seen.indexOf("accept") >= 0, "Tab never reached Accept: " + seen)
            verify(seen.indexOf("reject") >= 0, "Tab never reached Exit: " + seen)
            verify(o.dialog.opened)
            // Space on the focused Exit button leaves.
            while (!o.reject.activeFocus)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            tryCompare(o.dialog, "visible", false, 2000)
            compare(o.counter.rejectedCount, 1)
        }
    }
}
