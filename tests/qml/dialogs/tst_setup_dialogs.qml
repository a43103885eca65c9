import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/dialogs"
import "../support"

// The setup dialogs: channel (UV or IR) and filter over the filter figures of a real automatic
// setup against a simulated monitor, the FFDT dialog and the correction-curve editor.
Item {
    id: root

    width: 700
    height: 700

    Component { id: uvIrDialog; DialogEditUvIr {} }
    Component { id: filterDialog; DialogEditFilter { filterModel: null } }
    Component { id: ffdtDialog; DialogEditFFDT {} }
    Component { id: formulaDialog; DialogFormulaInput {} }
    Component { id: autoLearnRun; SimulatedAutoLearn {} }
    Component { id: spy; SignalSpy {} }

    KivoTestCase {
        name: "SetupDialogs"

        // One evaluated run for the suite: the measurement takes a while.
        property var autoLearn: null

        function cleanup() {
            resetLookAndLanguage()
        }

        function cleanupTestCase() {
            if (autoLearn)
                autoLearn.destroy()
        }

        function evaluatedModel() {
            if (!autoLearn) {
                autoLearn = autoLearnRun.createObject(root)
                verify(autoLearn.start())
            }
            tryVerify(function() { return autoLearn.evaluated }, 60000, "the automatic setup never reached its result")
            const model = autoLearn.filterModel
            verify(model.rowCount() > 1, "a device with filters")
            return model
        }

        // A dialog's content hangs below its content item.
        function part(item, name) {
            const found = findChild(item, name) || (item.contentItem ? findChild(item.contentItem, name) : null)
            verify(found, "no " + name)
            return found
        }

        function open(dialog) {
            dialog.open()
            tryCompare(dialog, "opened", true, 2000)
        }

        function openNew(component, properties) {
            const dialog = createTemporaryObject(component, root, properties || {})
            open(dialog)
            return dialog
        }

        function close(dialog, buttonName) {
            mouseClick(part(dialog.footer, buttonName))
            tryCompare(dialog, "visible", false, 2000)
        }

        // --- All four ---

        function test_titlesAndButtons_data() {
            return [
                { tag: "channel", component: uvIrDialog, title: "Select between UV and IR channel", accept: "Apply", reject: "Discard" },
                { tag: "filter", component: filterDialog, title: "Select filter", accept: "Apply", reject: "Discard" },
                { tag: "ffdt", component: ffdtDialog, title: "Change FFDT", accept: "Apply", reject: "Discard" },
                { tag: "formula", component: formulaDialog, title: "Value Correction", accept: "Close", reject: null },
                { tag: "channel, German", language: "de_DE", component: uvIrDialog, title: "Zwischen UV- und IR-Kanal wählen", accept: "Übernehmen", reject: "Verwerfen" },
                { tag: "filter, German", language: "de_DE", component: filterDialog, title: "Filter wählen", accept: "Übernehmen", reject: "Verwerfen" },
                { tag: "ffdt, German", language: "de_DE", component: ffdtDialog, title: "FFDT ändern", accept: "Übernehmen", reject: "Verwerfen" },
            ]
        }

        // Each shows its title and buttons; Escape closes none.
        function test_titlesAndButtons(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const dialog = openNew(data.component)
            compare(part(dialog.header, "dialogTitle").text, data.title)
            const accept = part(dialog.footer, "dialogAcceptButton")
            const reject = part(dialog.footer, "dialogRejectButton")
            compare(accept.text, data.accept)
            compare(reject.visible, data.reject !== null)
            if (data.reject !== null)
                compare(reject.text, data.reject)
            keyClick(Qt.Key_Escape)
            wait(300)
            verify(dialog.opened, "Escape closed the dialog")
        }

        function focusName() {
            const item = root.Window.activeFocusItem
            return item ? item.objectName : "none"
        }

        // Tab goes through the controls in reading order and on to the buttons, then round.
        function test_tabOrder_data() {
            return [
                { tag: "channel", component: uvIrDialog, order: ["channelUv", "channelIr", "dialogRejectButton", "dialogAcceptButton"] },
                { tag: "ffdt", component: ffdtDialog, order: ["ffdtSelector", "dialogRejectButton", "dialogAcceptButton"] },
                { tag: "formula", component: formulaDialog, order: ["formulaOrder", "dialogAcceptButton"] },
            ]
        }

        function test_tabOrder(data) {
            const dialog = openNew(data.component)
            const seen = []
            for (let i = 0; i < 2 * data.order.length; ++i) {
                keyClick(Qt.Key_Tab)
                seen.push(focusName())
            }
            const start = seen.indexOf(data.order[0])
            verify(start >= 0, "Tab never reached " + data.order[0] + ": " + seen)
            compare(seen.slice(start, start + data.order.length), data.order)
        }

        function test_tabOrderOfTheFilters() {
            const model = evaluatedModel()
            const dialog = openNew(filterDialog, { filterModel: model })
            const order = []
            for (let i = 0; i < model.rowCount(); ++i)
                order.push("selectorFilterButton" + i)
            order.push("dialogRejectButton", "dialogAcceptButton")
            const seen = []
            for (let i = 0; i < 2 * order.length; ++i) {
                keyClick(Qt.Key_Tab)
                seen.push(focusName())
            }
            const start = seen.indexOf(order[0])
            verify(start >= 0, "Tab never reached the first filter: " + seen)
            compare(seen.slice(start, start + order.length), order)
        }

        // --- Channel ---

        function test_channelCoupling() {
            const model = evaluatedModel()
            // The owner's UV weight, changed only on Apply.
            let uvWeight = 0
            const dialog = createTemporaryObject(uvIrDialog, root, { filterModel: model })
            dialog.accepted.connect(function() { uvWeight = dialog.uvIsSelected ? 100 : 0 })
            const highlight = part(dialog, "channelHighlight")
            const uvGraph = part(dialog, "channelGraphUv")
            const irGraph = part(dialog, "channelGraphIr")
            compare(highlight.x, 0, "UV is current at the start")

            dialog.uvIsSelected = uvWeight === 100
            open(dialog)
            compare(highlight.x, highlight.width, "IR highlighted")
            compareColor(part(dialog, "channelIrText").color, AppStyle.colorPrimary, "current text")
            compareColor(part(dialog, "channelUvText").color, AppStyle.colorForeground, "other text")
            verify(!uvGraph.enabled && irGraph.enabled, "the UV graph is faded")
            compare(part(uvGraph, "ratioBar").opacity, 0.3)
            compare(part(irGraph, "ratioBar").opacity, 1.0)
            compare(uvGraph.showUV, true)
            compare(irGraph.showUV, false)

            mouseClick(part(dialog, "channelUv"))
            compare(dialog.uvIsSelected, true)
            compare(highlight.x, 0)
            verify(uvGraph.enabled && !irGraph.enabled)
            close(dialog, "dialogRejectButton")
            compare(uvWeight, 0, "Discard leaves the weight")

            dialog.uvIsSelected = false
            open(dialog)
            compare(highlight.x, highlight.width, "the written value moves the switch")
            part(dialog, "channelUv").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(dialog.uvIsSelected, true, "Space on the focused cell")
            close(dialog, "dialogAcceptButton")
            compare(uvWeight, 100)
        }

        // One filter number per model row, level with its row of bars; the graphs share the
        // width left beside the numbers, in whole pixels.
        function test_channelLayout() {
            const model = evaluatedModel()
            const dialog = openNew(uvIrDialog, { filterModel: model })
            const graphs = part(dialog, "channelGraphs")
            const numbers = part(dialog, "channelFilterNumbers")
            const uvGraph = part(dialog, "channelGraphUv")
            const expectedWidth = Math.floor((graphs.width - numbers.width - 2 * AppStyle.standardMargin) / 2)
            compare(uvGraph.width, expectedWidth)
            compare(part(dialog, "channelGraphIr").width, expectedWidth)
            compare(part(dialog, "channelSwitch").width, dialog.width * 0.75)
            compare(part(dialog, "channelSwitch").height, AppStyle.standardButtonHeight)
            const rows = model.rowCount()
            for (let i = 0; i < rows; ++i) {
                const number = part(numbers, "channelFilterNumber" + i)
                compare(number.text, "#" + (i + 1))
                compare(number.mapToItem(graphs, 0, 0).y, part(uvGraph, "filterDetailsBlock" + i).mapToItem(graphs, 0, 0).y)
            }
            compare(findChild(numbers, "channelFilterNumber" + rows), null)
        }

        // --- Filter ---

        function filterButton(dialog, index) {
            return part(dialog, "selectorFilterButton" + index)
        }

        function test_filterDiscardMarksTheDeviceFilterAgain() {
            const model = evaluatedModel()
            const dialog = createTemporaryObject(filterDialog, root, { filterModel: model, showUV: true })
            dialog.userSelectedFilter = 2
            dialog.preSelectedFilter = 2
            open(dialog)
            verify(filterButton(dialog, 2).checked)
            compare(dialog.selectedFilterName, model.get(2).displayName)
            compare(part(dialog, "filterSelector").showUV, true)

            mouseClick(filterButton(dialog, 5))
            verify(filterButton(dialog, 5).checked)
            compare(dialog.selectedFilterName, model.get(5).displayName)
            close(dialog, "dialogRejectButton")
            compare(dialog.userSelectedFilter, 2, "Discard keeps the choice")

            // The owner writes the same device filter again: the dialog still marks it.
            dialog.preSelectedFilter = 2
            open(dialog)
            verify(filterButton(dialog, 2).checked, "the device's filter is marked again")
            verify(!filterButton(dialog, 5).checked)
            compare(dialog.selectedFilterName, model.get(2).displayName)

            mouseClick(filterButton(dialog, 4))
            close(dialog, "dialogAcceptButton")
            compare(dialog.userSelectedFilter, 4, "Apply takes the marked filter")
            open(dialog)
            verify(filterButton(dialog, 4).checked)
        }

        // A choice written before opening marks that filter; writing it again changes nothing.
        function test_filterWrittenChoice() {
            const model = evaluatedModel()
            const dialog = createTemporaryObject(filterDialog, root, { filterModel: model })
            dialog.preSelectedFilter = 1
            dialog.userSelectedFilter = 3
            open(dialog)
            verify(filterButton(dialog, 3).checked)
            compare(dialog.selectedFilterName, model.get(3).displayName)
            mouseClick(filterButton(dialog, 6))
            dialog.userSelectedFilter = 3
            verify(filterButton(dialog, 6).checked, "the same value passes nothing on")
        }

        // --- FFDT ---

        function test_ffdt() {
            const dialog = createTemporaryObject(ffdtDialog, root)
            const accepted = createTemporaryObject(spy, root, { target: dialog, signalName: "accepted" })
            const help = createTemporaryObject(spy, root, { target: dialog, signalName: "ffdtLinkActivated" })
            const selector = part(dialog, "ffdtSelector")
            // Held and shown alike from the start.
            compare(dialog.ffdt, 1.0)
            compare(selector.currentItem.text, "1.0 Sec")
            dialog.ffdt = 1.4
            open(dialog)
            compare(selector.currentItem.text, "1.4 Sec")
            selector.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(dialog.ffdt, 1.5, "follows the tumbler")
            close(dialog, "dialogAcceptButton")
            compare(accepted.count, 1)
            compare(dialog.ffdt, 1.5)

            const notice = part(dialog, "ffdtNotice")
            const colour = String(notice.defaultColor)
            verify(notice.text.startsWith("<style> a{color:" + colour + ";} a:visited{color:" + colour + "}</style>"), notice.text)
            verify(notice.text.indexOf(">FFDT</a>") > 0, notice.text)
            compare(part(dialog, "ffdtSetupText").text, "FFDT setup")
            notice.linkActivated("ffdt")
            compare(help.count, 1)
        }

        // --- Correction curve ---

        function handle(dialog, number) {
            return part(dialog, "formulaHandle" + number)
        }

        // Puts a handle's centre on the point in axis units (x 0..20, y -0.5..0.5).
        function placeHandle(dialog, number, x, y) {
            const area = part(dialog, "formulaHandleArea")
            const h = handle(dialog, number)
            h.x = area.width * x / 20 - h.width / 2
            h.y = area.height - area.height * (y + 0.5) - h.height / 2
        }

        function handleValue(dialog, number) {
            const area = part(dialog, "formulaHandleArea")
            const h = handle(dialog, number)
            return { x: 20 * (h.x + h.width / 2) / area.width,
                     y: (area.height - h.y - h.height / 2) / area.height - 0.5 }
        }

        function curvePoints(dialog) {
            const curve = dialog.curveSeries
            const points = []
            for (let i = 0; i < curve.count; ++i)
                points.push(curve.at(i))
            return points
        }

        function openFormula() {
            const dialog = openNew(formulaDialog)
            tryVerify(function() { return part(dialog, "formulaHandleArea").width > 0 }, 2000)
            return dialog
        }

        function setOrder(dialog, order) {
            part(dialog, "formulaOrder").currentIndex = order
        }

        function test_formulaStart() {
            const dialog = openFormula()
            const area = part(dialog, "formulaHandleArea")
            const fractions = [3 / 5, 2 / 5, 4 / 5, 1 / 5]
            for (let k = 1; k <= 4; ++k) {
                const h = handle(dialog, k)
                compareNear(h.x + h.width / 2, area.width * fractions[k - 1], 0.5, "x of handle " + k)
                compareNear(h.y + h.height / 2, area.height / 2, 0.5, "y of handle " + k)
                verify(!h.visible, "handle " + k + " hidden while Off")
            }
            compare(dialog.formula, "0.00000 + 1.00000*X + 0.00000*X² + 0.00000*X³")
            compare(part(dialog, "formulaText").text, dialog.formula)
            compare(curvePoints(dialog).map(function(p) { return [p.x, p.y] }), [[0, 0], [20, 0]])
            verify(!part(dialog, "formulaFitProblem").visible)
            const chart = part(dialog, "formulaChart")
            compare(chart.legend.visible, false)
            const xAxis = chart.axisX(dialog.curveSeries)
            const yAxis = chart.axisY(dialog.curveSeries)
            compare([xAxis.min, xAxis.max, xAxis.titleText], [0, 20, "Measurement Value"])
            compare([yAxis.min, yAxis.max, yAxis.titleText], [-0.5, 0.5, "Correction Value"])
            compare(area.x, chart.plotArea.x)
            compare(area.width, chart.plotArea.width)
            compare(part(dialog, "formulaOrder").model, ["Off", "Constant", "Linear", "Quadratic", "Cubic"])
        }

        // Expected coefficients from numpy.polyfit(xs, ys, len(xs) - 1) (highest power first
        // there, a0 first here), computed once with numpy 1.24.
        function test_formulaFits_data() {
            return [
                { tag: "constant", order: 1, points: [[7, -0.25]], a: [-0.25, 0, 0, 0] },
                { tag: "linear", order: 2, points: [[5, 0.1], [15, 0.3]], a: [0, 0.02, 0, 0], factorOfX: "1.02000" },
                { tag: "quadratic", order: 3, points: [[3, -0.2], [9, 0.15], [16, -0.05]],
                  a: [-0.5554945054945072, 0.13855311355311387, -0.006684981684981701, 0] },
                { tag: "quadratic, wide", order: 3, points: [[1, 0.4], [10, -0.4], [19, 0.3]],
                  a: [0.5814814814814836, -0.19074074074074113, 0.009259259259259285, 0] },
                { tag: "cubic, handles unsorted", order: 4, points: [[12, 0.25], [2, 0.1], [18, -0.1], [7, -0.3]],
                  a: [0.8861818181818206, -0.5125606060606065, 0.06402272727272737, -0.002143939393939397] },
            ]
        }

        function test_formulaFits(data) {
            const dialog = openFormula()
            setOrder(dialog, data.order)
            for (let k = 1; k <= 4; ++k)
                compare(handle(dialog, k).visible, k <= data.order, "handle " + k)
            for (let k = 0; k < data.points.length; ++k)
                placeHandle(dialog, k + 1, data.points[k][0], data.points[k][1])
            const a = [dialog.a0, dialog.a1, dialog.a2, dialog.a3]
            for (let i = 0; i < 4; ++i)
                compareNear(a[i], data.a[i], 1e-9, "a" + i)
            if (data.factorOfX)
                verify(dialog.formula.indexOf(" + " + data.factorOfX + "*X + ") > 0, dialog.formula)
            compare(part(dialog, "formulaText").text, dialog.formula)
            // The curve passes through the handles.
            const value = function(x) { return a[0] + a[1] * x + a[2] * x * x + a[3] * x * x * x }
            for (const p of data.points)
                compareNear(value(p[0]), p[1], 1e-9, "through " + p)
            const points = curvePoints(dialog)
            compare(points.length, data.order <= 2 ? 2 : 31)
            compare(points[0].x, 0)
            compare(points[points.length - 1].x, 20)
            for (const p of points)
                compareNear(p.y, value(p.x), 1e-9, "curve at " + p.x)
            verify(!part(dialog, "formulaFitProblem").visible)
        }

        // "Constant" by a drag of handle 1 to -0.25; "Off" then draws the zero line; the
        // dialog keeps order and coefficients between openings.
        function test_formulaConstantDragAndOff() {
            const dialog = openFormula()
            setOrder(dialog, 1)
            const area = part(dialog, "formulaHandleArea")
            const h = handle(dialog, 1)
            const start = h.mapToItem(area, h.width / 2, h.height / 2)
            const dy = area.height * 0.25
            mousePress(area, start.x, start.y)
            mouseMove(area, start.x, start.y + dy / 2)
            mouseMove(area, start.x, start.y + dy)
            mouseRelease(area, start.x, start.y + dy)
            compareNear(dialog.a0, -0.25, 1 / area.height, "a0")
            compare(dialog.a0, handleValue(dialog, 1).y)
            compare(dialog.a1, 0)
            const line = curvePoints(dialog)
            compare(line.length, 2)
            compare(line[0].y, dialog.a0)
            compare(line[1].y, dialog.a0)

            close(dialog, "dialogAcceptButton")
            open(dialog)
            compare(part(dialog, "formulaOrder").currentIndex, 1)
            compare(curvePoints(dialog)[0].y, dialog.a0, "kept")
            compare(handleValue(dialog, 1).y, dialog.a0)

            setOrder(dialog, 2)
            placeHandle(dialog, 1, 5, 0.1)
            placeHandle(dialog, 2, 15, 0.3)
            setOrder(dialog, 0)
            compare([dialog.a0, dialog.a1, dialog.a2, dialog.a3], [0, 0, 0, 0])
            compare(curvePoints(dialog).map(function(p) { return [p.x, p.y] }), [[0, 0], [20, 0]])
        }

        // Two active handles at one x give no curve: the last one stays, and the dialog says
        // why; inactive handles may share an x.
        function test_formulaHandlesAtOneX_data() {
            return [
                { tag: "linear", order: 2, points: [[5, 0.1], [15, 0.3]], moved: 2, to: [5, -0.2] },
                { tag: "quadratic, first and third", order: 3, points: [[3, -0.2], [9, 0.15], [16, -0.05]], moved: 3, to: [3, 0.4] },
                { tag: "quadratic, second and third", order: 3, points: [[3, -0.2], [9, 0.15], [16, -0.05]], moved: 3, to: [9, 0.4] },
                { tag: "cubic, second and fourth", order: 4, points: [[12, 0.25], [2, 0.1], [18, -0.1], [7, -0.3]], moved: 4, to: [2, 0] },
            ]
        }

        function test_formulaHandlesAtOneX(data) {
            const dialog = openFormula()
            setOrder(dialog, data.order)
            for (let k = 0; k < data.points.length; ++k)
                placeHandle(dialog, k + 1, data.points[k][0], data.points[k][1])
            const problem = part(dialog, "formulaFitProblem")
            verify(!problem.visible)
            const before = [dialog.a0, dialog.a1, dialog.a2, dialog.a3]
            const curveBefore = JSON.stringify(curvePoints(dialog))
            const formulaBefore = dialog.formula

            placeHandle(dialog, data.moved, data.to[0], data.to[1])
            compare([dialog.a0, dialog.a1, dialog.a2, dialog.a3], before)
            compare(JSON.stringify(curvePoints(dialog)), curveBefore)
            compare(dialog.formula, formulaBefore)
            verify(problem.visible)
            verify(problem.text.indexOf("same measurement value") >= 0, problem.text)
            verify(isFinite(dialog.a0) && isFinite(dialog.a1) && isFinite(dialog.a2) && isFinite(dialog.a3))

            // A lower order without the shared x draws again.
            setOrder(dialog, 1)
            verify(!problem.visible)
            compare(dialog.a0, handleValue(dialog, 1).y)
            setOrder(dialog, data.order)
            verify(problem.visible)
            // Moved apart, the curve follows the handles again.
            placeHandle(dialog, data.moved, data.to[0] + 0.5, data.to[1])
            verify(!problem.visible)
            const a = [dialog.a0, dialog.a1, dialog.a2, dialog.a3]
            const moved = handleValue(dialog, data.moved)
            compareNear(a[0] + a[1] * moved.x + a[2] * moved.x * moved.x + a[3] * moved.x * moved.x * moved.x, moved.y, 1e-9)
        }

        // Coefficients set from outside put the handles on their curve and stay as set.
        function test_formulaUpdateControlPoints_data() {
            return [
                { tag: "linear", order: 2, a: [0.05, 0.01, 0, 0] },
                { tag: "quadratic", order: 3, a: [-0.1, 0.04, -0.002, 0] },
                { tag: "cubic", order: 4, a: [0.2, -0.05, 0.004, -0.0001] },
            ]
        }

        function test_formulaUpdateControlPoints(data) {
            const dialog = openFormula()
            setOrder(dialog, data.order)
            dialog.a0 = data.a[0]
            dialog.a1 = data.a[1]
            dialog.a2 = data.a[2]
            dialog.a3 = data.a[3]
            dialog.updateControlPoints()
            const a = [dialog.a0, dialog.a1, dialog.a2, dialog.a3]
            for (let i = 0; i < 4; ++i)
                compareNear(a[i], data.a[i], 1e-9, "a" + i)
            for (let k = 1; k <= 4; ++k) {
                const p = handleValue(dialog, k)
                compareNear(p.y, a[0] + a[1] * p.x + a[2] * p.x * p.x + a[3] * p.x * p.x * p.x, 1e-9, "handle " + k)
            }
        }
    }
}
