import QtQuick
import QtQuick.Controls
import QtQml.Models
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// The tool bar with its overflow popup.
Item {
    id: root

    width: 800
    height: 700

    Component { id: entry; CustomToolButton { property int clicks: 0; onClicked: ++clicks } }
    Component { id: model; ObjectModel {} }
    Component { id: bar; CustomToolBar { objectName: "toolBar" } }

    KivoTestCase {
        name: "ToolBar"

        // A bar over `count` fresh entries named entry0, entry1, ...; width -1 keeps the implicit
        // width.
        function makeBar(count, maxButtons, width, y) {
            const buttons = createTemporaryObject(model, root)
            for (let i = 0; i < count; ++i)
                buttons.append(createTemporaryObject(entry, root, { objectName: "entry" + i, text: "E" + i }))
            const properties = { buttonModel: buttons, maxButtons: maxButtons, y: y || 0 }
            if (width >= 0)
                properties.width = width
            const toolBar = createTemporaryObject(bar, root, properties)
            waitForItemPolished(toolBar)
            return toolBar
        }

        function row(toolBar) { return findChild(toolBar, "toolBarRow") }
        function column(toolBar) { return findChild(toolBar, "toolBarColumn") }
        function more(toolBar) { return findChild(toolBar, "toolBarMoreButton") }
        function popup(toolBar) { return findChild(toolBar, "toolBarPopup") }

        // The names of the visible children from left to right (the row) or top to bottom (the
        // column), "More" and "Hide" included.
        function shown(container, horizontal) {
            waitForItemPolished(container)
            const children = []
            for (let i = 0; i < container.children.length; ++i) {
                const child = container.children[i]
                if (child.visible)
                    children.push(child)
            }
            children.sort(function(a, b) { return horizontal ? a.x - b.x : a.y - b.y })
            return children.map(function(child) {
                if (child.objectName === "toolBarMoreButton")
                    return "More"
                if (child.objectName === "toolBarHideButton")
                    return "Hide"
                return child.objectName
            })
        }

        function openPopup(toolBar) {
            mouseClick(more(toolBar))
            tryCompare(popup(toolBar), "opened", true, 2000)
            waitForItemPolished(column(toolBar))
        }

        function test_workedExamples_data() {
            return [
                { tag: "empty", entries: 0, maxButtons: 10000, width: -1, barWidth: 3, shown: [], more: false, popupEntries: 1 },
                { tag: "one entry", entries: 1, maxButtons: 10000, width: -1, barWidth: 65, shown: ["entry0"], more: false, popupEntries: 1 },
                { tag: "three entries", entries: 3, maxButtons: 10000, width: -1, barWidth: 189,
                  shown: ["entry0", "entry1", "entry2"], more: false, popupEntries: 1 },
                { tag: "four, at most two", entries: 4, maxButtons: 2, width: -1, barWidth: 189, shown: ["entry0", "entry1"],
                  more: true, popupEntries: 3, popupHeight: 183, popup: ["Hide", "entry2", "entry3"] },
                { tag: "five in 200", entries: 5, maxButtons: 10000, width: 200, barWidth: 200, shown: ["entry0", "entry1"],
                  more: true, popupEntries: 4, popupHeight: 245, popup: ["Hide", "entry2", "entry3", "entry4"] },
                { tag: "two in 50", entries: 2, maxButtons: 10000, width: 50, barWidth: 50, shown: [], more: true,
                  popupEntries: 3, popupHeight: 183, popup: ["Hide", "entry0", "entry1"] },
                { tag: "three, at most none", entries: 3, maxButtons: 0, width: -1, barWidth: 65, shown: [], more: true,
                  popupEntries: 4, popupHeight: 245, popup: ["Hide", "entry0", "entry1", "entry2"] },
            ]
        }

        function test_workedExamples(data) {
            const toolBar = makeBar(data.entries, data.maxButtons, data.width)
            compare(toolBar.width, data.barWidth)
            compare(toolBar.height, 59)
            compare(toolBar.maxButtonsVisible, data.shown.length)
            compare(toolBar.showButtonVisisble, data.more)
            compare(toolBar.countButtonsHidden, data.popupEntries)
            compare(shown(row(toolBar), true), data.shown.concat(data.more ? ["More"] : []))
            if (!data.more)
                return
            compare(more(toolBar).x + more(toolBar).width, row(toolBar).width, "right-aligned")
            openPopup(toolBar)
            compare(popup(toolBar).height, data.popupHeight)
            compare(shown(column(toolBar), false), data.popup)
            verify(findChild(toolBar, "toolBarHideButton").checked, "Hide shows as checked while open")
        }

        function test_popupOrderUpwards() {
            const toolBar = makeBar(4, 2, -1, root.height - 70)
            openPopup(toolBar)
            tryCompare(popup(toolBar), "isBelow", false, 2000)
            waitForItemPolished(column(toolBar))
            compare(shown(column(toolBar), false), ["entry3", "entry2", "Hide"])
            mouseClick(findChild(toolBar, "toolBarHideButton"))
            tryCompare(popup(toolBar), "visible", false, 2000)
            // Opened again where it fits, it turns back.
            toolBar.y = 0
            openPopup(toolBar)
            tryCompare(popup(toolBar), "isBelow", true, 2000)
            waitForItemPolished(column(toolBar))
            compare(shown(column(toolBar), false), ["Hide", "entry2", "entry3"])
        }

        function test_insertAtTheFrontPushesTheLastShownIntoThePopup() {
            const toolBar = makeBar(3, 10000, 200)
            compare(shown(row(toolBar), true), ["entry0", "entry1", "entry2"])
            toolBar.buttonModel.insert(0, createTemporaryObject(entry, root, { objectName: "front", text: "F" }))
            waitForItemPolished(toolBar)
            compare(shown(row(toolBar), true), ["front", "entry0", "More"])
            openPopup(toolBar)
            compare(shown(column(toolBar), false), ["Hide", "entry1", "entry2"])
        }

        // A row swaps whole models (an editor's accept and cancel for its own buttons); a model
        // with fewer entries regroups without reaching past its end.
        function test_replacingTheModelByASmallerOne() {
            const toolBar = makeBar(2, 10000, -1)
            compare(shown(row(toolBar), true), ["entry0", "entry1"])
            const smaller = createTemporaryObject(model, root)
            smaller.append(createTemporaryObject(entry, root, { objectName: "only", text: "O" }))
            findChild(root, "entry0").parent = null
            findChild(root, "entry1").parent = null
            toolBar.buttonModel = smaller
            waitForItemPolished(toolBar)
            compare(shown(row(toolBar), true), ["only"])
            compare(toolBar.width, 65)
        }

        function test_invisibleEntryKeepsItsPlace() {
            const toolBar = makeBar(4, 10000, 200)
            findChild(root, "entry1").visible = false
            waitForItemPolished(toolBar)
            compare(toolBar.maxButtonsVisible, 2)
            compare(shown(row(toolBar), true), ["entry0", "More"])
            openPopup(toolBar)
            compare(popup(toolBar).height, 3 * 62 - 3)
            compare(shown(column(toolBar), false), ["Hide", "entry2", "entry3"])
        }

        function test_clickInThePopupRunsTheEntryAndCloses() {
            const toolBar = makeBar(4, 2, -1)
            openPopup(toolBar)
            const third = findChild(root, "entry2")
            mouseClick(third)
            compare(third.clicks, 1)
            tryCompare(popup(toolBar), "visible", false, 2000)
            // Regrouping twice never connects an entry twice, and a shown entry closes nothing.
            toolBar.maxButtons = 3
            toolBar.maxButtons = 2
            openPopup(toolBar)
            mouseClick(findChild(root, "entry2"))
            compare(third.clicks, 2)
            tryCompare(popup(toolBar), "visible", false, 2000)
            mouseClick(findChild(toolBar, "toolBarMoreButton"))
            tryCompare(popup(toolBar), "opened", true, 2000)
            mouseClick(findChild(toolBar, "toolBarHideButton"))
            tryCompare(popup(toolBar), "visible", false, 2000)
            compare(third.clicks, 2, "Hide only closes")
        }

        // Regrouping re-parents every entry; it must happen where the number of shown entries
        // changes and nowhere else.
        function test_widthSweepRegroupsOnlyAtTheThresholds() {
            const toolBar = makeBar(5, 10000, 0)
            const first = findChild(root, "entry0")
            let regroups = 0
            const counter = function() { ++regroups }
            first.parentChanged.connect(counter)
            const regroupedAt = []
            for (let width = 1; width <= 400; ++width) {
                const before = regroups
                toolBar.width = width
                if (regroups !== before)
                    regroupedAt.push(width)
            }
            first.parentChanged.disconnect(counter)
            // Slots of 62: 2 slots show one entry, 3 two, 4 three, 5 all five.
            compare(regroupedAt, [124, 186, 248, 310])
        }

        function test_moreAndHideTexts() {
            const toolBar = makeBar(3, 0, -1)
            compare(more(toolBar).text, "More")
            compare(findChild(toolBar, "toolBarHideButton").text, "Hide")
            Translator.loadTranslation("de_DE")
            compare(more(toolBar).text, "Mehr")
            compare(findChild(toolBar, "toolBarHideButton").text, "Ausblenden")
            Translator.loadTranslation("en_US")
        }

        function test_backgroundColour() {
            const toolBar = makeBar(1, 10000, -1)
            compareColor(findChild(toolBar, "toolBarBackground").color, AppStyle.colorPrimary, "background")
            toolBar.backgroundColor = "transparent"
            compareColor(findChild(toolBar, "toolBarBackground").color, "transparent", "background")
        }
    }
}
