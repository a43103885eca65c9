import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// Text field, combo box, spin boxes and tumbler.
Item {
    id: root

    width: 600
    height: 600

    Component { id: textField; CustomTextField { objectName: "textField"; width: 200 } }
    Component { id: spinBox; CustomSpinBox { objectName: "spinBox"; width: 200 } }
    Component { id: floatSpinBox; CustomFloatSpinBox { objectName: "floatSpinBox"; width: 200 } }
    Component { id: tumbler; CustomTumbler { objectName: "tumbler"; width: 100; height: 200 } }
    Component { id: comboBox; CustomComboBox { objectName: "comboBox"; width: 200; model: ["One", "Two", "Three"] } }

    KivoTestCase {
        name: "Inputs"

        function cleanup() {
            resetLookAndLanguage()
        }

        function test_textFieldPadding_data() {
            return [
                { tag: "without suffix", suffix: "" },
                { tag: "with suffix", suffix: " mA" },
            ]
        }

        function test_textFieldPadding(data) {
            const field = createTemporaryObject(textField, root, { suffix: data.suffix })
            const label = findChild(field, "textFieldSuffix")
            if (data.suffix === "") {
                compare(field.rightPadding, 0)
                return
            }
            verify(label.width > 0)
            compare(label.x + label.width, field.width - AppStyle.standardMargin, "label 3 px from the right edge")
            compare(field.rightPadding, label.width + 2 * AppStyle.standardMargin)
            compare(field.width - field.rightPadding, label.x - AppStyle.standardMargin, "text stops 3 px before the label")
            compare(label.text, data.suffix)
        }

        function test_textFieldFocusLine() {
            const field = createTemporaryObject(textField, root)
            const line = findChild(field, "textFieldLine")
            compare(line.height, 2)
            compareColor(line.color, AppStyle.colorForeground, "without focus")
            mouseClick(field)
            verify(field.activeFocus)
            compareColor(line.color, AppStyle.colorAccent, "with focus")
            field.focus = false
            compareColor(line.color, AppStyle.colorForeground, "focus gone")
            field.enabled = false
            compare(field.opacity, 0.3)
        }

        function test_spinBoxTexts_data() {
            return [
                { tag: "filter number", prefix: qsTrId("prefix_filter_number"), suffix: "", value: 3, text: "Filter #3" },
                { tag: "percent", prefix: "", suffix: " %", value: 80, text: "80 %" },
                { tag: "plain", prefix: "", suffix: "", value: 12345, text: "12345" },
            ]
        }

        function test_spinBoxTexts(data) {
            const spin = createTemporaryObject(spinBox, root,
                { from: 0, to: 20000, value: data.value, prefix: data.prefix, suffix: data.suffix })
            compare(spin.displayText, data.text)
            compare(findChild(spin, "spinBoxText").text, data.text)
        }

        function upPoint(spin) {
            const up = spin.up.indicator
            return { x: up.x + up.width / 2, y: up.y + up.height / 2 }
        }

        // Held on "+", the step doubles every second: 8 a little after three seconds. After the
        // release the next click steps by 1.
        function test_heldPlusSpeedsUpAndReleaseResets() {
            const spin = createTemporaryObject(spinBox, root, { from: 1, to: 247, value: 1 })
            const p = upPoint(spin)
            const start = Date.now()
            mousePress(spin, p.x, p.y)
            tryVerify(function() { return spin.stepSize === 8 }, 10000, "step 8 while held")
            const reachedEight = Date.now() - start
            verify(reachedEight >= 2900, "step 8 after " + reachedEight + " ms")
            verify(spin.value > 1 && spin.value <= 247, "value " + spin.value)
            const held = spin.value
            wait(300)
            verify(spin.value > held, "still stepping")
            mouseRelease(spin, p.x, p.y)
            compare(spin.stepSize, 1)
            const before = spin.value
            mouseClick(spin, p.x, p.y)
            compare(spin.value, Math.min(247, before + 1))
        }

        function test_heldPlusEndsAtTheUpperBound() {
            const spin = createTemporaryObject(spinBox, root, { from: 1, to: 247, value: 200 })
            const p = upPoint(spin)
            mousePress(spin, p.x, p.y)
            tryCompare(spin, "value", 247, 8000)
            mouseRelease(spin, p.x, p.y)
        }

        // However long an indicator is held, the step stays a number of the range: it stops at
        // the whole range instead of doubling beyond the integer range.
        function test_stepNeverExceedsTheRange() {
            const spin = createTemporaryObject(spinBox, root, { from: 1, to: 247, value: 100 })
            const timer = findChild(spin, "spinBoxAcceleration")
            for (let second = 0; second < 40; ++second)
                timer.triggered()
            compare(spin.stepSize, 246)
            spin.increase()
            compare(spin.value, 247)
            spin.decrease()
            compare(spin.value, 1)
        }

        function test_floatSpinBox() {
            const spin = createTemporaryObject(floatSpinBox, root, { realValue: 1.5 })
            compare(spin.value, 150)
            compare(spin.from, 0)
            compare(spin.to, 10000)
            compare(spin.displayText, "1.50")
            spin.increase()
            compare(spin.realValue, 1.51)
            spin.realValue = 0.125
            compare(spin.value, 13)
            compare(spin.displayText, "0.13")
            compare(spin.realValue, 0.13)
            compare(spin.valueFromText("2.25", Qt.locale("C")), 225)
        }

        function test_floatSpinBoxGermanNotation() {
            const spin = createTemporaryObject(floatSpinBox, root, { realValue: 1.5, locale: Qt.locale("de_DE") })
            compare(spin.displayText, "1,50")
        }

        function entry(t, index) {
            return findChild(t, "tumblerEntry" + index)
        }

        function test_tumblerShowsAStoredEntryBetweenTheMarks() {
            const t = createTemporaryObject(tumbler, root, { model: 23, wrap: false, suffix: " h" })
            t.setCurrentIndex(5)
            compare(t.currentIndex, 5)
            waitForItemPolished(t)
            const current = entry(t, 5)
            verify(current, "entry 5 exists")
            compare(current.text, "5 h")
            const centre = current.mapToItem(t, 0, current.height / 2).y
            const upper = findChild(t, "tumblerUpperMark").y
            const lower = findChild(t, "tumblerLowerMark").y
            verify(centre > upper && centre < lower, "centre " + centre + " between " + upper + " and " + lower)
            compareNear(current.opacity, 1.0, 0.01, "current entry")
            compareNear(entry(t, 6).opacity, 0.6, 0.01, "one step away")
            compareNear(entry(t, 7).opacity, 0.2, 0.01, "two steps away")
            compareNear(entry(t, 3).opacity, 0.2, 0.01, "two steps away upwards")
        }

        function test_tumblerLines() {
            const t = createTemporaryObject(tumbler, root, { model: 10 })
            compare(findChild(t, "tumblerTopLine").opacity, 0.3)
            compare(findChild(t, "tumblerUpperMark").width, 40)
            compare(findChild(t, "tumblerUpperMark").y, t.height * 0.4)
            compare(findChild(t, "tumblerLowerMark").y, t.height * 0.6)
            t.enabled = false
            compare(findChild(t, "tumblerBottomLine").opacity, 0.1)
        }

        function test_comboBoxListOpensBelowOverlappingOnePixel() {
            const box = createTemporaryObject(comboBox, root, { x: 50, y: 50 })
            mouseClick(box)
            const list = box.popup
            tryCompare(list, "opened", true, 2000)
            compare(list.y, box.height - 1)
            compare(list.width, box.width)
            const second = findChild(list.contentItem, "comboEntry1")
            verify(second, "entries exist while open")
            compare(second.contentItem.text, "Two")
            keyClick(Qt.Key_Down)
            compare(box.highlightedIndex, 1)
            verify(second.highlighted)
            mouseMove(second)
            compareColor(second.contentItem.color, AppStyle.colorAccent, "hovered entry")
            mouseClick(second)
            compare(box.currentIndex, 1)
            tryCompare(list, "visible", false, 2000)
            compare(list.contentItem.model, null, "the list lets its entries go while closed")
        }
    }
}
