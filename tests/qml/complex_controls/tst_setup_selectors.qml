import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/complex_controls"
import "../support"

// The setup selectors (FFDT, filter, UV weight), the range tabs, the two-answer choice and the
// number field.
Item {
    id: root

    width: 700
    height: 700

    Component { id: numericField; InputFieldNumeric { width: 200 } }
    Component { id: ffdtSelector; SelectorFFDT { width: 150; height: 200 } }
    Component { id: filterSelector; SelectorFilter { width: 600; filterModel: null } }
    Component { id: uvWeightSelector; SelectorUvWeight { width: 400 } }
    Component { id: rangeTabBar; RangeTabBar { width: 600 } }
    Component {
        id: rangeTabView
        RangeTabView {
            width: 600
            height: 400
            contentA: Item { objectName: "contentA" }
            contentB: Item { objectName: "contentB" }
            contentC: Item { objectName: "contentC" }
            contentD: Item { objectName: "contentD" }
        }
    }
    Component { id: twoButtonChoice; TwoButtonChoice { width: 400; leftText: "Yes"; rightText: "No" } }

    // Filter rows as the filter list model gives them.
    ListModel {
        id: filters

        property bool hasFlameData: true
        property bool hasBacklightData: true
        function rows() { return count }

        ListElement { displayName: "Filter 1"; hasFlameData: true; hasBacklightData: true; minFlameUV: 3000; maxBacklightUV: 1000; flameBacklightRatioUV: 3.0; qualityUV: 0; minFlameIR: 200; maxBacklightIR: 100; flameBacklightRatioIR: 2; qualityIR: 1 }
        ListElement { displayName: "Filter 2"; hasFlameData: true; hasBacklightData: true; minFlameUV: 2000; maxBacklightUV: 900; flameBacklightRatioUV: 2.22; qualityUV: 1; minFlameIR: 200; maxBacklightIR: 100; flameBacklightRatioIR: 2; qualityIR: 1 }
        ListElement { displayName: "Filter 3"; hasFlameData: true; hasBacklightData: true; minFlameUV: 5000; maxBacklightUV: 2000; flameBacklightRatioUV: 2.5; qualityUV: 1; minFlameIR: 200; maxBacklightIR: 100; flameBacklightRatioIR: 2; qualityIR: 1 }
        ListElement { displayName: "Filter 4"; hasFlameData: true; hasBacklightData: true; minFlameUV: 800; maxBacklightUV: 100; flameBacklightRatioUV: 8.0; qualityUV: 0; minFlameIR: 200; maxBacklightIR: 100; flameBacklightRatioIR: 2; qualityIR: 1 }
        ListElement { displayName: "Filter 5"; hasFlameData: true; hasBacklightData: true; minFlameUV: 100; maxBacklightUV: 50; flameBacklightRatioUV: 2.0; qualityUV: 2; minFlameIR: 200; maxBacklightIR: 100; flameBacklightRatioIR: 2; qualityIR: 1 }
    }
    Component { id: spy; SignalSpy {} }

    KivoTestCase {
        name: "SetupSelectors"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function test_numericFieldLook() {
            const field = createTemporaryObject(numericField, root)
            compare(field.font.family, monoFont.name)
            compare(field.horizontalAlignment, TextInput.AlignRight)
            verify(field.inputMethodHints & Qt.ImhDigitsOnly)
            compare(field.validator, null)
        }

        // Accepting gives the entry's leading whole number; an entry without one gives nothing,
        // so no NaN reaches a setting.
        function test_numericFieldEntries_data() {
            return [
                { tag: "digits", text: "3800", number: 3800 },
                { tag: "digits then letters", text: "123abc", number: 123 },
                { tag: "largest range maximum", text: "4294967293", number: 4294967293 },
                { tag: "negative", text: "-25", number: -25 },
                { tag: "leading blanks", text: "  42", number: 42 },
                { tag: "decimal", text: "12.7", number: 12 },
                { tag: "empty", text: "", number: null },
                { tag: "letters", text: "abc", number: null },
                { tag: "minus only", text: "-", number: null },
                { tag: "letters then digits", text: "x12", number: null },
            ]
        }

        function test_numericFieldEntries(data) {
            const field = createTemporaryObject(numericField, root)
            const accepted = createTemporaryObject(spy, root, { target: field, signalName: "numberAccepted" })
            field.text = data.text
            if (data.number === null)
                verify(isNaN(field.wholeNumber()))
            else
                compare(field.wholeNumber(), data.number)
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            if (data.number === null) {
                compare(accepted.count, 0)
            } else {
                compare(accepted.count, 1)
                compare(accepted.signalArguments[0][0], data.number)
            }
        }

        // --- FFDT ---

        function shownEntry(selector) {
            return selector.currentItem ? selector.currentItem.text : ""
        }

        function test_ffdtDefaultsAndList() {
            const selector = createTemporaryObject(ffdtSelector, root)
            compare(selector.ffdtList, [0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0])
            compare(selector.count, 10)
            verify(!selector.wrap)
            compare(selector.suffix, " Sec")
            // The declared value is the one held and shown.
            compare(selector.selectedFFDT, 1.0)
            compare(shownEntry(selector), "1.0 Sec")
        }

        // A written value is shown and held as written, wherever the tumbler stood; a value off
        // the list gets an entry of its own in its place.
        function test_ffdtWrittenValues_data() {
            return [
                { tag: "0.5 from 3.0", from: 3.0, value: 0.5, index: 0, count: 10, text: "0.5 Sec" },
                { tag: "5.0 from 3.0", from: 3.0, value: 5.0, index: 9, count: 10, text: "5.0 Sec" },
                { tag: "1.4 from 3.0", from: 3.0, value: 1.4, index: 2, count: 11, text: "1.4 Sec" },
                { tag: "1.4 from 1.5", from: 1.5, value: 1.4, index: 2, count: 11, text: "1.4 Sec" },
                { tag: "1.25 from 4.0", from: 4.0, value: 1.25, index: 2, count: 11, text: "1.25 Sec" },
                { tag: "5.3 from 2.0", from: 2.0, value: 5.3, index: 10, count: 11, text: "5.3 Sec" },
                { tag: "0.2 from 1.0", from: 1.0, value: 0.2, index: 0, count: 11, text: "0.2 Sec" },
            ]
        }

        function test_ffdtWrittenValues(data) {
            const selector = createTemporaryObject(ffdtSelector, root, { selectedFFDT: data.from })
            compare(selector.selectedFFDT, data.from)
            selector.selectedFFDT = data.value
            compare(selector.selectedFFDT, data.value, "held as written")
            compare(selector.count, data.count)
            compare(selector.currentIndex, data.index)
            compare(shownEntry(selector), data.text)
            // Nothing turns later on its own.
            wait(50)
            compare(selector.selectedFFDT, data.value)
            compare(selector.currentIndex, data.index)
        }

        // Only the user's turn changes the value; the entries stay while the tumbler turns.
        function test_ffdtUserTurns() {
            const selector = createTemporaryObject(ffdtSelector, root)
            selector.fromHundredths(140)
            compare(selector.selectedFFDT, 1.4)
            selector.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(selector.selectedFFDT, 1.5)
            compare(shownEntry(selector), "1.5 Sec")
            compare(selector.count, 11)
            keyClick(Qt.Key_Up)
            compare(selector.selectedFFDT, 1.4)
            keyClick(Qt.Key_Up)
            compare(selector.selectedFFDT, 1.0)
            // A new value from outside drops the extra entry.
            selector.selectedFFDT = 4.5
            compare(selector.count, 10)
            compare(shownEntry(selector), "4.5 Sec")
            keyClick(Qt.Key_Down)
            compare(selector.selectedFFDT, 5.0)
            keyClick(Qt.Key_Down)
            compare(selector.selectedFFDT, 5.0, "stops at 5.0")
            compare(shownEntry(selector), "5.0 Sec")
        }

        // Dragging the tumbler: the value follows the entry it comes to rest on.
        function test_ffdtDragged() {
            const selector = createTemporaryObject(ffdtSelector, root)
            selector.selectedFFDT = 1.4
            const x = selector.width / 2
            const y = selector.height / 2
            const entryHeight = selector.height / selector.visibleItemCount
            mousePress(selector, x, y)
            for (let i = 1; i <= 10; ++i)
                mouseMove(selector, x, y - 2 * entryHeight * i / 10, 20)
            mouseMove(selector, x, y - 2 * entryHeight, 300)
            mouseRelease(selector, x, y - 2 * entryHeight)
            tryVerify(function() { return !selector.moving }, 5000, "the tumbler comes to rest")
            verify(selector.currentIndex > 2, "turned on: " + selector.currentIndex)
            compare(selector.selectedFFDT, selector.entries[selector.currentIndex])
            compare(shownEntry(selector), selector.entryText(selector.selectedFFDT) + " Sec")
        }

        // Devices count in hundredths; the conversion rounds where seconds x 100 falls short.
        function test_ffdtHundredths_data() {
            return [
                { tag: "1.1 s", seconds: 1.1, hundredths: 110 },
                { tag: "0.29 s", seconds: 0.29, hundredths: 29 },
                { tag: "0.57 s", seconds: 0.57, hundredths: 57 },
                { tag: "4.5 s", seconds: 4.5, hundredths: 450 },
            ]
        }

        function test_ffdtHundredths(data) {
            const selector = createTemporaryObject(ffdtSelector, root)
            selector.selectedFFDT = data.seconds
            compare(selector.hundredths(), data.hundredths)
            selector.fromHundredths(data.hundredths)
            compare(selector.selectedFFDT, data.seconds)
        }

        // --- Filter ---

        function test_filterPreselection() {
            const selector = createTemporaryObject(filterSelector, root, { filterModel: filters })
            compare(selector.selectedFilterName, "Filter 1")
            verify(part(selector, "selectorFilterButton0").checked)
            selector.preSelectedFilter = 3
            compare(selector.userSelectedFilter, 3)
            verify(part(selector, "selectorFilterButton3").checked)
            verify(!part(selector, "selectorFilterButton0").checked)
            compare(part(selector, "selectorFilterButton3").text, "Filter 4")
            compare(selector.selectedFilterName, "Filter 4")
            compare(part(selector, "selectorFilterButton3").height, AppStyle.standardButtonHeight)
            const graph = part(selector, "selectorFilterGraph")
            compare(graph.filterModel, filters)
            // Each name is level with its bars.
            compare(part(selector, "selectorFilterButton3").mapToItem(selector, 0, 0).y,
                    part(graph, "filterDetailsBlock3").mapToItem(selector, 0, 0).y)
        }

        function test_filterUserChoiceAndRefresh() {
            const selector = createTemporaryObject(filterSelector, root, { filterModel: filters })
            mouseClick(part(selector, "selectorFilterButton1"))
            compare(selector.userSelectedFilter, 1)
            compare(selector.selectedFilterName, "Filter 2")
            verify(!part(selector, "selectorFilterButton0").checked)
            selector.showUV = true
            compare(selector.userSelectedFilter, 1, "the channel keeps the choice")
            verify(part(selector, "selectorFilterButton1").checked)
            compare(part(selector, "selectorFilterGraph").showUV, true)
            // New figures (and names) from an auto-learn refresh the name.
            filters.setProperty(1, "displayName", "Filter 2b")
            compare(selector.selectedFilterName, "Filter 2b")
            filters.setProperty(1, "displayName", "Filter 2")
            compare(selector.selectedFilterName, "Filter 2")
            // A row the model does not have leaves the name.
            selector.userSelectedFilter = 9
            compare(selector.selectedFilterName, "Filter 2")
            selector.userSelectedFilter = 4
            compare(selector.selectedFilterName, "Filter 5")
            verify(part(selector, "selectorFilterButton4").checked)
        }

        function test_filterWithoutModel() {
            const selector = createTemporaryObject(filterSelector, root, { selectedFilterName: "kept" })
            compare(findChild(selector, "selectorFilterButton0"), null)
            selector.preSelectedFilter = 2
            compare(selector.selectedFilterName, "kept")
            selector.filterModel = filters
            compare(selector.selectedFilterName, "Filter 3")
        }

        // --- UV weight ---

        function test_uvWeight() {
            const selector = createTemporaryObject(uvWeightSelector, root)
            compare(selector.uvWeight, 0)
            selector.uvWeight = 30
            compare(part(selector, "irLabel").text, "IR")
            compare(part(selector, "uvLabel").text, "UV")
            compare(part(selector, "irShare").text, "70 %")
            compare(part(selector, "uvShare").text, "30 %")
            verify(part(selector, "irShare").mapToItem(selector, 0, 0).x < part(selector, "uvShare").mapToItem(selector, 0, 0).x)
            const slider = part(selector, "uvWeightSlider")
            compare(slider.from, 0)
            compare(slider.to, 100)
            for (const at of [0.137, 0.5031, 0.911]) {
                mouseClick(slider, slider.leftPadding + at * slider.availableWidth, slider.height / 2)
                verify(selector.uvWeight > 0 && selector.uvWeight < 100, "weight " + selector.uvWeight)
                compare(selector.uvWeight, Math.round(selector.uvWeight), "whole numbers only")
                compare(part(selector, "irShare").text, (100 - selector.uvWeight) + " %")
            }
        }

        // --- Range tabs ---

        function tabTexts(bar) {
            const texts = []
            for (let i = 0; i < bar.count; ++i)
                texts.push(bar.itemAt(i).text)
            return texts
        }

        function test_rangeTabs_data() {
            return [
                { tag: "2 ranges, B active", ranges: 2, current: 1, texts: ["Range A", "> > > Range B < < <"] },
                { tag: "6 ranges", ranges: 6, current: 0, texts: ["> > > Range A < < <", "Range B", "Range C", "Range D"] },
                { tag: "4 ranges, D active", ranges: 4, current: 3, texts: ["Range A", "Range B", "Range C", "> > > Range D < < <"] },
                { tag: "none", ranges: 0, current: 0, texts: [] },
                { tag: "2 ranges, German", ranges: 2, current: 1, texts: ["Bereich A", "> > > Bereich B < < <"], language: "de_DE" },
            ]
        }

        function test_rangeTabs(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const bar = createTemporaryObject(rangeTabBar, root, { numberOfRanges: data.ranges, currentRange: data.current })
            compare(tabTexts(bar), data.texts)
            const letters = ["a", "b", "c", "d"]
            for (let i = 0; i < bar.count; ++i)
                compare(String(bar.itemAt(i).icon.source), "qrc:/img/range_" + letters[i] + ".svg")
        }

        function test_rangeTabMarkFollowsTheActiveRange() {
            const bar = createTemporaryObject(rangeTabBar, root, { numberOfRanges: 3, currentRange: 0 })
            bar.currentIndex = 2
            bar.currentRange = 1
            compare(tabTexts(bar), ["Range A", "> > > Range B < < <", "Range C"])
            compare(bar.currentIndex, 2, "the selected tab is independent of the active range")
        }

        function test_rangeTabView() {
            const view = createTemporaryObject(rangeTabView, root, { numberOfRanges: 3, currentRange: 1 })
            const bar = part(view, "rangeTabBar")
            const pages = part(view, "rangePages")
            compare(view.currentIndex, 1, "starts on the active range")
            compare(pages.currentIndex, 1)
            compare(bar.count, 3)
            verify(!part(view, "rangePageD").visible, "no page D for 3 ranges")
            verify(part(view, "rangePageC").visible)
            verify(!pages.interactive, "no swiping")
            compare(view.contentC.objectName, "contentC")
            mouseClick(bar.itemAt(2))
            compare(view.currentIndex, 2)
            compare(pages.currentIndex, 2)
            tryCompare(pages.contentItem, "contentX", part(view, "rangePageC").x, 2000)
            view.currentIndex = 0
            compare(bar.currentIndex, 0)
            compare(pages.currentIndex, 0)
            verify(bar.itemAt(0).checked)
            view.numberOfRanges = 4
            verify(part(view, "rangePageD").visible)
            compare(bar.count, 4)
        }

        // --- Two answers ---

        function test_twoButtonChoice() {
            const choice = createTemporaryObject(twoButtonChoice, root)
            const left = part(choice, "twoButtonChoiceLeft")
            const right = part(choice, "twoButtonChoiceRight")
            compare(left.text, "Yes")
            compare(right.text, "No")
            verify(!choice.choiceMade)
            compareNear(left.width, right.width, 1, "equal widths")
            compare(left.height, AppStyle.standardButtonHeight)
            compare(right.x - left.x - left.width, AppStyle.standardMargin)
            mouseClick(left)
            verify(choice.leftChecked && !choice.rightChecked && choice.choiceMade)
            mouseClick(right)
            verify(!choice.leftChecked && choice.rightChecked && choice.choiceMade)
            mouseClick(right)
            verify(!choice.leftChecked && !choice.rightChecked)
            verify(!choice.choiceMade)
            choice.leftChecked = true
            choice.rightChecked = true
            verify(!choice.leftChecked && choice.rightChecked)
        }
    }
}
