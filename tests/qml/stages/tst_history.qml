import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/stages"
import "qrc:/screens"
import "../support"

// The "Device history" tab over a fixture history on disk (HistoryFixture), through the real
// RecentDevicesHandler: the device grid and its folder watch, one device's entries (order,
// sort choice, name filter), the viewers each entry kind opens, the plot's intensity axis,
// the CSV export and the auto-learn details.
Item {
    id: root

    width: 500
    height: 800

    Component { id: stageComponent; StageRecentDevices { width: root.width; height: root.height } }
    Component { id: plotComponent; ScreenHistoryViewPlot { width: root.width; height: 600 } }

    KivoTestCase {
        name: "History"

        property var ids: null

        function initTestCase() {
            ids = HistoryFixture.fill()
            verify(ids.device !== undefined, "the fixture history is written")
        }

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function newStage() {
            const stage = createTemporaryObject(stageComponent, root)
            verify(stage)
            return stage
        }

        // The grid's rows, top to bottom, as the given role of their model row.
        function gridRows(grid, role) {
            waitForItemPolished(grid)
            const out = []
            for (let i = 0; i < grid.count; ++i) {
                const cell = grid.itemAtIndex(i)
                out.push(cell ? cell.model[role] : undefined)
            }
            return out
        }

        function deviceRowIndex(stage, name) {
            const grid = part(stage.stack.currentItem, "historyDeviceGrid")
            tryVerify(function() { return gridRows(grid, "deviceName").indexOf(name) >= 0 }, 5000, name + " is listed")
            return gridRows(grid, "deviceName").indexOf(name)
        }

        // A page stack in a transition takes no input.
        function settle(stage) {
            tryCompare(findChild(stage.stack, "navigationStackView"), "busy", false, 5000)
        }

        function openDevice(stage, name) {
            const index = deviceRowIndex(stage, name)
            const page = stage.stack.currentItem
            waitForItemPolished(part(page, "historyDeviceGrid"))
            mouseClick(part(page, "historyDeviceSelect" + index))
            tryCompare(stage.stack, "depth", 2)
            const entries = stage.stack.currentItem
            compare(entries.objectName, "screenHistorySelectEntry")
            settle(stage)
            return entries
        }

        function entryNames(entries) {
            return gridRows(part(entries, "historyEntryGrid"), "displayName")
        }

        function openEntry(stage, entries, name) {
            const grid = part(entries, "historyEntryGrid")
            tryVerify(function() { return entryNames(entries).indexOf(name) >= 0 }, 5000, name + " is listed")
            const depth = stage.stack.depth
            waitForItemPolished(grid)
            const idx = entryNames(entries).indexOf(name)
            const rowItem = part(grid.itemAtIndex(idx), "historyEntryRow" + idx)
            settle(stage)
            mouseClick(rowItem)
            tryCompare(stage.stack, "depth", depth + 1, 5000)
            settle(stage)
            return stage.stack.currentItem
        }

        function legendPart(legend, objectName) {
            const search = function(item) {
                if (!item)
                    return null
                if (item.objectName === objectName)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = search(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            return search(legend) || search(legend.popup.contentItem)
        }

        function plottedSeries(page) {
            const out = []
            for (let i = 0; i < page.chart.count; ++i) {
                const series = page.chart.series(i)
                if (series.name !== "")
                    out.push(series)
            }
            return out
        }

        function test_devicesEmptyDeviceAndNavigation() {
            const stage = newStage()
            compare(stage.title, "Select device")
            verify(!stage.isActive)
            const grid = part(stage.stack.currentItem, "historyDeviceGrid")
            tryVerify(function() { return grid.count >= 2 }, 5000)
            const index = deviceRowIndex(stage, "Kessel Süd")
            const row = grid.itemAtIndex(index)
            compare(part(row, "savedDeviceIdentification").text, "#4711")
            compare(part(row, "savedDeviceUsage").text, "\uD83D\uDD51 2024-03-04 10:00")

            // A device without entries opens an empty entry list.
            const entries = openDevice(stage, "Leerer Brenner")
            compare(stage.subTitle, "Leerer Brenner")
            compare(stage.title, "Select an entry")
            verify(stage.isActive)
            tryCompare(part(entries, "historyEntryGrid"), "count", 0)
            verify(part(entries, "emptyListPlaceholder").visible)

            // Back keeps the page for forward.
            stage.stack.goBackward()
            compare(stage.stack.depth, 1)
            verify(!stage.isActive)
            verify(stage.stack.canGoForward)
            stage.stack.goForward()
            compare(stage.stack.currentItem, entries)
        }

        // A device file written while the tab is open is listed without a restart.
        function test_deviceWrittenMeanwhileAppears() {
            const stage = newStage()
            const grid = part(stage.stack.currentItem, "historyDeviceGrid")
            tryVerify(function() { return gridRows(grid, "deviceName").indexOf("Kessel Süd") >= 0 }, 5000)
            const before = grid.count
            verify(DeviceFiles.write({ deviceName: "Neuer Kessel", serialNumber: "N-1", safetyTag: 99,
                                       deviceTypeCode: "4900000000000000", dateOfUsage: Date.UTC(2024, 5, 1) }) !== "")
            tryCompare(grid, "count", before + 1, 10000)
            verify(gridRows(grid, "deviceName").indexOf("Neuer Kessel") >= 0)
        }

        // Newest first at once; "Oldest" reverses after the bar's pause; the name filter
        // waits for the pause too.
        function test_entriesOrderSortAndFilter() {
            const stage = newStage()
            const entries = openDevice(stage, "Kessel Süd")
            compare(stage.subTitle, "Kessel Süd")
            tryCompare(part(entries, "historyEntryGrid"), "count", 4)
            compare(entryNames(entries), ["Werkseinstellung", "Dauerlauf", "Lernlauf 1", "Zündung"])
            const grid = part(entries, "historyEntryGrid")
            const icons = []
            for (let i = 0; i < grid.count; ++i)
                icons.push(String(part(grid.itemAtIndex(i), "historyEntryIcon").source))
            compare(icons, ["qrc:/img/parameter_list.svg", "qrc:/img/chart.svg", "qrc:/img/training_data.svg", "qrc:/img/chart.svg"])
            compare(part(grid.itemAtIndex(3), "historyEntryDate").text, "2024-03-01 10:00")

            const bar = part(entries, "historyEntryBar")
            waitForItemPolished(part(bar, "controlRow"))
            compare(part(bar, "sortButton").text, "Newest")
            mouseClick(part(bar, "sortButton"))
            tryCompare(part(bar, "sortPopup"), "opened", true)
            mouseClick(part(bar.sortItem, "sortChoice_1"))
            compare(part(bar, "sortButton").text, "Oldest")
            tryVerify(function() { return entryNames(entries)[0] === "Zündung" }, 3000)
            compare(entryNames(entries), ["Zündung", "Lernlauf 1", "Dauerlauf", "Werkseinstellung"])
            part(bar, "sortPopup").close()

            const field = part(bar, "filterField")
            field.forceActiveFocus()
            keyClick(Qt.Key_L)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_U)
            keyClick(Qt.Key_F)
            compare(field.text, "lauf")
            const typed = Date.now()
            compare(grid.count, 4)
            tryCompare(grid, "count", 2, 3000)
            verify(Date.now() - typed >= 450, "the filter waits for the pause")
            compare(entryNames(entries), ["Lernlauf 1", "Dauerlauf"])
        }

        function test_entryOpensItsViewer_data() {
            return [
                { tag: "recording", entry: "Dauerlauf", page: "screenHistoryViewPlot", title: "Saved data plot" },
                { tag: "auto-learn data", entry: "Lernlauf 1", page: "screenHistoryViewAutoLearnData", title: "Saved auto learn data" },
                { tag: "parameter set", entry: "Werkseinstellung", page: "screenHistoryViewParameter", title: "Saved device parameters" },
                { tag: "recording, German", entry: "Dauerlauf", page: "screenHistoryViewPlot", title: "Gespeicherter Datenplot", language: "de_DE" },
                { tag: "auto-learn data, German", entry: "Lernlauf 1", page: "screenHistoryViewAutoLearnData", title: "Gespeicherte Lerndaten", language: "de_DE" },
            ]
        }

        function test_entryOpensItsViewer(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const stage = newStage()
            const entries = openDevice(stage, "Kessel Süd")
            const viewer = openEntry(stage, entries, data.entry)
            compare(viewer.objectName, data.page)
            compare(stage.title, data.title)
            compare(stage.subTitle, data.entry)
            if (data.page === "screenHistoryViewParameter") {
                compare(viewer.model, stage.handler.parameterListModel)
                verify(viewer.model.rowCount() > 0)
            }
        }

        // A recording peaking at 42 still gets an axis of 1.02 x 50; a higher one its own
        // peak, until its only intensity series is hidden.
        function test_plotIntensityAxis() {
            const stage = newStage()
            const entries = openDevice(stage, "Kessel Süd")
            const low = openEntry(stage, entries, "Zündung")
            const lowSeries = plottedSeries(low)
            compare(lowSeries.length, 1)
            // Reduced to the chart's width: some points, never more than the samples.
            verify(lowSeries[0].count > 0 && lowSeries[0].count <= 20, "points: " + lowSeries[0].count)
            const axis = low.axisList[0]
            tryVerify(function() { return Math.abs(axis.max - 51) < 1e-6 }, 2000, "axis of 51, not " + axis.max)
            verify(!low.axisList[1].visible)

            stage.stack.goBackward()
            settle(stage)
            const high = openEntry(stage, entries, "Dauerlauf")
            const series = plottedSeries(high)
            compare(series.length, 2)
            // The chart shows bucket means: its own highest point sets the axis.
            let highest = 0
            for (let i = 0; i < series[0].count; ++i)
                highest = Math.max(highest, series[0].at(i).y)
            verify(highest > 150, "the recording's peak region is plotted: " + highest)
            const peak = 1.02 * highest
            tryVerify(function() { return Math.abs(high.axisList[0].max - peak) < 1e-6 }, 2000, "axis of the peak")
            verify(high.axisList[1].visible, "the flame-state axis is shown")
            compare(high.chart.axisY(series[1]), high.axisList[1])
            compare(high.chart.axisX(series[0]).min.getTime(), Date.UTC(2024, 2, 3, 10, 0, 0))

            const legend = high.legend
            const intensityName = series[0].name
            mouseClick(legendPart(legend, "legendEditIcon"))
            tryCompare(legend.popup, "opened", true)
            mouseClick(legendPart(legend, "legendEntryBox_" + intensityName))
            verify(!series[0].visible)
            tryVerify(function() { return Math.abs(high.axisList[0].max - 51) < 1e-6 }, 2000, "hidden: axis of 51")
            mouseClick(legendPart(legend, "legendEntryBox_" + intensityName))
            verify(series[0].visible)
            tryVerify(function() { return Math.abs(high.axisList[0].max - peak) < 1e-6 }, 2000, "shown again")
        }

        // The export copies rec_<id>.csv as it stands; a folder that cannot be written ends with
        // the handler's message, shown until confirmed.
        function test_exportRecording() {
            const stage = newStage()
            const entries = openDevice(stage, "Kessel Süd")
            const plot = openEntry(stage, entries, "Dauerlauf")
            const busy = stage.busyIndicator

            const folder = HistoryFixture.newFolder(true)
            verify(folder !== "")
            plot.exportDialog.selectedFile = "file://" + folder + "/run.csv"
            // The dialog's own accept needs an open platform dialog; its acceptance as it reports it.
            plot.exportDialog.accepted()
            tryVerify(function() { return busy.showSuccess }, 10000, "the export ends")
            verify(busy.isSuccessFull)
            verify(HistoryFixture.sameFiles(HistoryFixture.recordingCsv(ids.highRecording), folder + "/run.csv"))
            tryVerify(function() { return !busy.visible }, 5000, "a success without message closes by itself")

            // Root writes into any folder: there a missing folder stands in for a read-only one.
            const target = HistoryFixture.permissionsBind() ? HistoryFixture.newFolder(false) + "/run.csv"
                                                            : folder + "/missing/run.csv"
            plot.exportDialog.selectedFile = "file://" + target
            plot.exportDialog.accepted()
            tryVerify(function() { return busy.showSuccess && busy.resultMessage !== "" }, 10000, "the export fails")
            verify(!busy.isSuccessFull)
            compare(busy.resultMessage, "File could not be written.")
            verify(busy.visible)
            mouseClick(busy)
            tryVerify(function() { return !busy.visible }, 5000, "the confirmed result closes")
            compare(stage.handler.taskMessage, "")
        }

        // A recording without files is not listed, and asked for anyway it opens an empty plot.
        function test_unreadableRecordingOpensAnEmptyPlot() {
            const stage = newStage()
            const entries = openDevice(stage, "Kessel Süd")
            tryCompare(part(entries, "historyEntryGrid"), "count", 4)
            stage.handler.showRecording(ids.missingRecording)
            tryCompare(stage.stack, "depth", 3, 5000)
            const plot = stage.stack.currentItem
            compare(plot.objectName, "screenHistoryViewPlot")
            compare(plottedSeries(plot).length, 0)
            compare(plot.legend.count, 0)
            tryVerify(function() { return Math.abs(plot.axisList[0].max - 51) < 1e-6 }, 2000)
        }

        // Flame data only: the details graph draws no background bars.
        function test_autoLearnFlameOnlyDetails() {
            const stage = newStage()
            const entries = openDevice(stage, "Kessel Süd")
            const page = openEntry(stage, entries, "Lernlauf 1")
            const grid = part(page, "historyAutoLearnGrid")
            tryVerify(function() { return grid.count > 0 }, 5000)
            waitForItemPolished(grid)
            mouseClick(part(page, "historyAutoLearnDetails0"))
            tryCompare(page.detailsDialog, "opened", true)
            const graph = page.detailsGraph
            verify(graph.hasDataFlameIR && graph.hasDataFlameUV)
            verify(!graph.hasDataBacklightIR && !graph.hasDataBacklightUV)
            tryVerify(function() { return graph.series.count > 0 }, 3000)
            const labels = []
            for (let i = 0; i < graph.series.count; ++i)
                labels.push(graph.series.at(i).label)
            compare(labels, ["Flame IR", "Flame UV"])
            page.detailsDialog.accept()
            tryCompare(page.detailsDialog, "visible", false)
        }

        // Grouped series: one per entry, in the intensity colours, solid or dashed as styled;
        // the legend carries the group. Values go to the series in creation order.
        function test_plotGroupsAndValues() {
            const page = createTemporaryObject(plotComponent, root)
            page.addPlot("Intensity", 0, "#123456", [], [])
            page.addPlot("Filters", 0, "#654321", ["UV #1", "IR #1"], ["SolidLine", "DashLine"])
            page.addPlot("Temperature", 3, "#00ff00", [], [])
            const series = plottedSeries(page)
            compare(series.map(function(s) { return s.name }), ["Intensity", "UV #1", "IR #1", "Temperature"])
            compare(series.map(function(s) { return s.style }), [Qt.SolidLine, Qt.SolidLine, Qt.DashLine, Qt.SolidLine])
            compareColor(series[1].color, AppStyle.intensityChartColors[0], "first member")
            compareColor(series[2].color, AppStyle.intensityChartColors[1], "second member")
            compare(series[0].width, 2.5)
            compare(page.legend.names, ["Intensity", "Filters", "Temperature"])
            compare(page.legend.groupMap["Filters"].count, 2)
            compare(page.chart.axisY(series[3]), page.axisList[3])

            page.setTimeRange(new Date(1000), new Date(11000))
            verify(page.pointsPerSecond > 0)
            page.addValues(new Date(1000), [10, 20, 30, 25])
            page.addValues(new Date(2000), [60, NaN, 31])
            compare(series.map(function(s) { return s.count }), [2, 1, 2, 1])
            compare(series[2].at(1).y, 31)
            page.updateAxisScale()
            tryVerify(function() { return Math.abs(page.axisList[0].max - 1.02 * 60) < 1e-6 }, 2000)
            page.toggleLineSeries("Intensity", false)
            tryVerify(function() { return Math.abs(page.axisList[0].max - 51) < 1e-6 }, 2000)
        }
    }
}
