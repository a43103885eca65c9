import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Models
import Kivo.Test
import Handler.DeviceInteraction 1.0
import "qrc:/complex_controls"
import "../support"

// The parameter list: a row's value text, buttons and two-line layout; the view over the real
// ParameterListModel with its sections, editor (Enter, Cancel, Escape), changed-parameter
// filter and kept scroll position; and the view over the hub's model filled by the real
// parameter worker from a simulated monitor, reloading exactly the row asked for.
Item {
    id: root

    width: 600
    height: 700

    Component { id: signalSpy; SignalSpy {} }
    Component { id: parameterListModel; ParameterListModel {} }
    Component { id: hubHandler; DeviceInteractionHandler {} }
    Component { id: monitorComponent; ParameterListMonitor {} }

    Component {
        id: rowComponent
        ParameterRow { width: 500 }
    }

    Component {
        id: viewComponent
        ParameterListView {
            width: 500
            height: 600
        }
    }

    KivoTestCase {
        name: "ParameterList"

        function cleanup() {
            resetLookAndLanguage()
        }

        // ---- The row ----

        function inToolBar(button) {
            return button.parent !== null && button.parent.objectName === "toolBarRow" && button.visible
        }

        // The tool bar lays its buttons out again once the row has taken its new size.
        function settle(item) {
            waitForFrame(item)
        }

        function test_valueText_data() {
            return [
                { tag: "unchanged", oldValue: "100", newValue: "100", fixed: "", expected: "100" },
                { tag: "edited", oldValue: "100", newValue: "120", fixed: "", expected: "100 -> 120" },
                { tag: "never read", oldValue: "", newValue: "7", fixed: "", expected: " -> 7" },
                { tag: "fixed text wins", oldValue: "100", newValue: "120", fixed: "Running", expected: "Running" },
            ]
        }

        function test_valueText(data) {
            const row = createTemporaryObject(rowComponent, root, {
                displayName: "FFDT", displayValueOld: data.oldValue, displayValueNew: data.newValue, displayValue: data.fixed })
            compare(findChild(row, "parameterValue").text, data.expected)
            compare(row.height, AppStyle.standardButtonHeight)
        }

        // Which buttons a row gets, in English and in German.
        function test_buttonTable_data() {
            const table = [
                { tag: "function", flags: { isFunction: true, isWriteable: true, isWriteProtected: false },
                  edit: true, editEnabled: true, icon: "play.svg", textId: "tool_button_run", reload: true },
                { tag: "write-protected", flags: { isWriteable: true, isWriteProtected: true },
                  edit: true, editEnabled: true, icon: "lock.svg", textId: "tool_button_unlock", reload: true },
                { tag: "writable", flags: { isWriteable: true, isWriteProtected: false },
                  edit: true, editEnabled: true, icon: "edit.svg", textId: "tool_button_edit", reload: true },
                { tag: "read-only", flags: { isWriteable: false, isWriteProtected: true },
                  edit: true, editEnabled: false, icon: "edit.svg", textId: "tool_button_edit", reload: true },
                { tag: "view not editable", flags: { isEnabled: false, isWriteable: true },
                  edit: false, reload: true },
                { tag: "not editable, not readable", flags: { isEnabled: false, isReadable: false }, edit: false, reload: false },
                { tag: "function, not readable", flags: { isFunction: true, isReadable: false, isWriteable: true },
                  edit: true, editEnabled: true, icon: "play.svg", textId: "tool_button_run", reload: false },
            ]
            const rows = []
            for (const language of ["en_US", "de_DE"])
                for (const entry of table)
                    rows.push(Object.assign({}, entry, { tag: entry.tag + " " + language, language: language }))
            return rows
        }

        function test_buttonTable(data) {
            Translator.loadTranslation(data.language)
            const row = createTemporaryObject(rowComponent, root, data.flags)
            settle(row)
            const edits = createTemporaryObject(signalSpy, root, { target: row, signalName: "editTriggered" })
            const reloads = createTemporaryObject(signalSpy, root, { target: row, signalName: "reloadTriggered" })
            compare(inToolBar(row.editButton), data.edit, "edit button")
            compare(inToolBar(row.reloadButton), data.reload, "reload button")
            compare(row.toolbarEnabled, data.edit || data.reload)
            if (data.reload) {
                compare(row.reloadButton.text, "Reload")
                verify(String(row.reloadButton.icon.source).endsWith("arrow_repeat.svg"))
                compare(row.reloadButton.width, AppStyle.standardButtonHeight)
                mouseClick(row.reloadButton)
                compare(reloads.count, 1)
            }
            if (!data.edit)
                return
            compare(row.editButton.enabled, data.editEnabled)
            verify(String(row.editButton.icon.source).endsWith(data.icon), row.editButton.icon.source)
            compare(row.editButton.text, qsTrId(data.textId))
            const english = { tool_button_run: "Run", tool_button_unlock: "Unlock", tool_button_edit: "Edit" }
            compare(row.editButton.text !== english[data.textId], data.language === "de_DE", row.editButton.text)
            compare(row.editButton.width, AppStyle.standardButtonHeight)
            mouseClick(row.editButton)
            compare(edits.count, data.editEnabled ? 1 : 0)
        }

        // A row handed on to another parameter keeps its buttons in step with the new rights.
        function test_buttonsFollowTheFlags() {
            const row = createTemporaryObject(rowComponent, root, { isWriteProtected: true })
            settle(row)
            const edit = row.editButton
            compare(edit.text, "Unlock")
            row.isWriteProtected = false
            compare(edit.text, "Edit")
            row.isWriteable = false
            verify(!edit.enabled)
            row.isReadable = false
            settle(row)
            verify(!inToolBar(row.reloadButton))
            verify(inToolBar(edit))
            row.isEnabled = false
            settle(row)
            verify(!inToolBar(edit))
            verify(!row.toolbarEnabled)
            row.isReadable = true
            row.isEnabled = true
            settle(row)
            verify(inToolBar(edit) && inToolBar(row.reloadButton))
            // Edit first, then reload.
            verify(edit.mapToItem(row, 0, 0).x < row.reloadButton.mapToItem(row, 0, 0).x)
            compare(row.editButton, edit)
        }

        function test_twoLines_data() {
            return [
                { tag: "short", name: "FFDT", value: "100", twoLines: false },
                { tag: "long name, long value", name: "Confirmation Disposal Malfunction Cause",
                  value: "0x12345678 -> 0x87654321", twoLines: true },
            ]
        }

        function test_twoLines(data) {
            const row = createTemporaryObject(rowComponent, root, {
                displayName: data.name, displayValueOld: data.value, displayValueNew: data.value, width: 450 })
            const name = findChild(row, "parameterName")
            const value = findChild(row, "parameterValue")
            const nameCentre = name.mapToItem(row, 0, name.height / 2).y
            const valueCentre = value.mapToItem(row, 0, value.height / 2).y
            compare(row.twoLines, data.twoLines)
            compare(row.height, AppStyle.standardButtonHeight)
            if (!data.twoLines) {
                compareNear(nameCentre, valueCentre, 0.5, "one line")
                return
            }
            compareNear(valueCentre - nameCentre, AppStyle.fontSizePrimaryText, 0.5, "the name up, the value down")
            // Both stay inside the row, whole.
            verify(name.mapToItem(row, 0, 0).y >= 0 && value.mapToItem(row, 0, value.height).y <= row.height)
            compare(value.text, data.value)
            compare(name.text, data.name)
        }

        // ---- The view over the real model ----

        // A view over the service parameters, each row's old and new value its row number.
        function makeView(properties) {
            const model = createTemporaryObject(parameterListModel, root)
            model.initDevParams()
            for (let r = 0; r < model.rowCount(); ++r) {
                model.setData(model.index(r, 0), String(100 + r), ParameterListModel.OldValue)
                model.setData(model.index(r, 0), String(100 + r), ParameterListModel.NewValue)
            }
            const view = createTemporaryObject(viewComponent, root, Object.assign({ parameterListModel: model }, properties || {}))
            const list = findChild(view, "parameterListView")
            waitForFrame(view)
            return { view: view, model: model, list: list }
        }

        // The view's row of that name, scrolled into view.
        function rowNamed(v, name) {
            const proxy = v.view.sortFilterModel
            for (let r = 0; r < proxy.rowCount(); ++r) {
                if (proxy.data(proxy.index(r, 0), ParameterListModel.DisplayName) === name) {
                    v.list.positionViewAtIndex(r, ListView.Contain)
                    settle(v.view)
                    return v.list.itemAtIndex(r)
                }
            }
            return null
        }

        function sourceRowNamed(model, name) {
            for (let r = 0; r < model.rowCount(); ++r)
                if (model.data(model.index(r, 0), ParameterListModel.DisplayName) === name)
                    return r
            return -1
        }

        function newValueOf(model, name) {
            return model.data(model.index(sourceRowNamed(model, name), 0), ParameterListModel.NewValue)
        }

        function visibleSections(v) {
            const names = []
            const children = v.list.contentItem.children
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                if (child.objectName === "parameterSection" && child.visible
                        && child.y + child.height > v.list.contentY && child.y < v.list.contentY + v.list.height)
                    names.push({ name: child.section, y: child.y, item: child })
            }
            names.sort(function(a, b) { return a.y - b.y })
            return names
        }

        function test_sectionsByCategory() {
            const v = makeView()
            const expected = ["Safety Common", "Safety", "Safety Range Independent", "Gain Control"]
            const seen = []
            for (let r = 0; r < v.model.rowCount(); r += 3) {
                v.list.positionViewAtIndex(r, ListView.Beginning)
                v.list.forceLayout()
                for (const section of visibleSections(v))
                    if (seen.indexOf(section.name) < 0)
                        seen.push(section.name)
            }
            compare(seen, expected)
            // Every row stands under the header of its own category.
            for (let r = 0; r < v.model.rowCount(); ++r) {
                v.list.positionViewAtIndex(r, ListView.Contain)
                v.list.forceLayout()
                const item = v.list.itemAtIndex(r)
                const headers = visibleSections(v).filter(function(s) { return s.y < item.y })
                if (headers.length > 0)
                    compare(headers[headers.length - 1].name, v.model.data(v.model.index(r, 0), ParameterListModel.Category), "row " + r)
            }
            v.list.positionViewAtBeginning()
            v.list.forceLayout()
            const band = visibleSections(v)[0].item
            compareColor(band.color, AppStyle.colorPrimary, "section band")
            compare(findChild(band, "parameterSectionName").text, "Safety Common")
        }

        function test_editShowsOldAndNewAndTheChangedFilterFindsIt() {
            const v = makeView({ isEditable: true })
            const editor = findChild(v.view, "parameterEditorRow")
            const field = findChild(v.view, "parameterEditorField")
            verify(!editor.visible)
            const row = rowNamed(v, "FFDT")
            compare(findChild(row, "parameterName").text, "FFDT")
            compare(findChild(row, "parameterValue").text, "109")
            mouseClick(row.editButton)
            verify(editor.visible)
            verify(!v.list.enabled, "the list waits for the editor")
            compare(field.text, "109")
            tryVerify(function() { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_1); keyClick(Qt.Key_2); keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            verify(!editor.visible)
            verify(v.list.enabled)
            compare(field.text, "")
            compare(newValueOf(v.model, "FFDT"), "120")
            compare(findChild(rowNamed(v, "FFDT"), "parameterValue").text, "109 -> 120")

            v.view.addFilter(ParameterListModel.HasChange)
            compare(v.view.sortFilterModel.rowCount(), 1)
            v.list.forceLayout()
            const only = v.list.itemAtIndex(0)
            compare(only.displayName, "FFDT")
            compare(findChild(only, "parameterValue").text, "109 -> 120")
            v.view.removeFilter(ParameterListModel.HasChange)
            compare(v.view.sortFilterModel.rowCount(), v.model.rowCount())
        }

        // Cancel by button or Escape writes nothing and gives the list back.
        function test_cancelWritesNothing_data() {
            return [
                { tag: "cancel button", escape: false },
                { tag: "escape", escape: true },
            ]
        }

        function test_cancelWritesNothing(data) {
            const v = makeView({ isEditable: true })
            const changes = createTemporaryObject(signalSpy, root, { target: v.model, signalName: "dataChanged" })
            const editor = findChild(v.view, "parameterEditorRow")
            const field = findChild(v.view, "parameterEditorField")
            mouseClick(rowNamed(v, "Filter UV").editButton)
            tryVerify(function() { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_9)
            if (data.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(v.view, "parameterEditorCancelButton"))
            verify(!editor.visible)
            verify(v.list.enabled)
            verify(!v.view.isEditing)
            compare(changes.count, 0)
            compare(newValueOf(v.model, "Filter UV"), "106")
            // The next edit starts from the row's value, not from the abandoned text.
            mouseClick(rowNamed(v, "Filter UV").editButton)
            compare(field.text, "106")
            mouseClick(findChild(v.view, "parameterEditorEnterButton"))
            compare(changes.count, 1)
            compare(newValueOf(v.model, "Filter UV"), "106")
        }

        // An edit changes the one row: the others keep their delegates, and the list stays where
        // it was scrolled to.
        function test_anEditKeepsTheScrollPositionAndTheOtherRows() {
            const v = makeView({ isEditable: true })
            v.list.positionViewAtIndex(20, ListView.Beginning)
            v.list.forceLayout()
            const contentY = v.list.contentY
            verify(contentY > 0)
            const first = v.list.itemAtIndex(20)
            const edited = v.list.itemAtIndex(22)
            const neighbour = v.list.itemAtIndex(23)
            mouseClick(edited.editButton)
            findChild(v.view, "parameterEditorField").text = "4711"
            mouseClick(findChild(v.view, "parameterEditorEnterButton"))
            waitForFrame(v.view)
            compare(v.list.contentY, contentY)
            compare(v.list.itemAtIndex(20), first)
            compare(v.list.itemAtIndex(22), edited)
            compare(v.list.itemAtIndex(23), neighbour)
            verify(findChild(edited, "parameterValue").text.endsWith(" -> 4711"))
        }

        // Rows that the view hands from one parameter to another while scrolling, and the view
        // turning editable, keep the buttons in step with each row's rights.
        function test_buttonsFollowTheRowsRights() {
            const v = makeView({ isEditable: false })
            const firmware = sourceRowNamed(v.model, "Firmware Version")
            const check = function() {
                for (let r = 0; r < v.model.rowCount(); ++r) {
                    const item = v.list.itemAtIndex(r)
                    if (!item)
                        continue
                    compare(inToolBar(item.editButton), v.view.isEditable, "edit button of row " + r)
                    verify(inToolBar(item.reloadButton), "reload of row " + r)
                    if (v.view.isEditable)
                        compare(item.editButton.enabled, r !== firmware, "edit enabled, row " + r)
                }
            }
            check()
            const firmwareRow = v.list.itemAtIndex(firmware)
            v.view.isEditable = true
            settle(v.view)
            compare(v.list.itemAtIndex(firmware), firmwareRow)
            check()
            v.list.positionViewAtEnd()
            settle(v.view)
            check()
            v.list.positionViewAtBeginning()
            settle(v.view)
            check()
        }

        // The parameter bar above the list: its first sort arrives half a second after it is
        // shown, its filter and its sort reach the view's model.
        function test_theSortAndFilterBarDrivesTheList() {
            const v = makeView({ isEditable: true })
            const proxy = v.view.sortFilterModel
            const nameAt = function(r) { return proxy.data(proxy.index(r, 0), ParameterListModel.DisplayName) }
            compare(nameAt(0), "Safety Tag", "the model's order without a bar")
            v.view.showSortFilterBar = true
            const bar = findChild(v.view, "parameterSortFilterBar").item
            verify(bar)
            tryCompare(proxy, "sortRole", ParameterListModel.DisplayName, 3000)
            // Sections first (A to Z), then names.
            tryVerify(function() { return nameAt(0) === "GainBlockingTime" }, 3000, "sorted A - Z: " + nameAt(0))
            compare(proxy.sortOrder, SortFilterModel.Ascending)

            mouseClick(rowNamed(v, "FFDT").editButton)
            findChild(v.view, "parameterEditorField").text = "1"
            keyClick(Qt.Key_Return)
            bar.addFilter(ParameterListModel.HasChange, "Changed Parameters")
            compare(proxy.rowCount(), 1)
            compare(nameAt(0), "FFDT")
            bar.removeFilter(ParameterListModel.HasChange)
            compare(proxy.rowCount(), v.model.rowCount())

            bar.sortBy(SortFilterModel.Descending, ParameterListModel.DisplayName)
            tryVerify(function() { return nameAt(0) === "Update Enable" }, 3000, "sorted Z - A: " + nameAt(0))
            v.view.showSortFilterBar = false
            verify(!findChild(v.view, "parameterSortFilterBar").item)
        }

        // The rows replaced while the editor is open: nothing is written into the new rows.
        function test_newRowsCloseTheEditor() {
            const v = makeView({ isEditable: true })
            mouseClick(rowNamed(v, "FFDT").editButton)
            findChild(v.view, "parameterEditorField").text = "4711"
            v.model.initErrorCountParams()
            verify(!v.view.isEditing)
            verify(v.list.enabled)
            verify(!findChild(v.view, "parameterEditorRow").visible)
            for (let r = 0; r < v.model.rowCount(); ++r)
                compare(v.model.data(v.model.index(r, 0), ParameterListModel.HasChange), false, "row " + r)

            // Another model under the view (the error counters are read-only: the editor opens
            // as a run or unlock would open it).
            v.view.startEdit(0)
            verify(v.view.isEditing)
            const other = createTemporaryObject(parameterListModel, root)
            other.initErrorCountParams()
            v.view.parameterListModel = other
            verify(!v.view.isEditing)
            verify(v.list.enabled)
        }

        // ---- Through the hub against the simulated monitor ----

        function test_reloadUnderZtoAAndTheChangedFilterReadsExactlyThatRow_data() {
            return [
                { tag: "en_US", language: "en_US" },
                { tag: "de_DE", language: "de_DE" },
            ]
        }

        function test_reloadUnderZtoAAndTheChangedFilterReadsExactlyThatRow(data) {
            Translator.loadTranslation(data.language)
            const monitor = createTemporaryObject(monitorComponent, root)
            const hub = createTemporaryObject(hubHandler, root)
            verify(monitor.connectHub(hub), "the hub's session did not start")
            const model = hub.parameterListModel()
            model.initDevParams()
            verify(hub.fillParameterList(model, 0))
            const ffdt = sourceRowNamed(model, "FFDT")
            const threshold = sourceRowNamed(model, "Intensity Threshold")
            const valueOf = function(r, role) { return model.data(model.index(r, 0), role) }
            tryVerify(function() {
                for (let r = 0; r < model.rowCount(); ++r)
                    if (valueOf(r, ParameterListModel.OldValue) === "")
                        return false
                return !hub.isBusy
            }, 30000, "the worker filled every row")

            const view = createTemporaryObject(viewComponent, root, { parameterListModel: model, isEditable: true })
            const v = { view: view, model: model, list: findChild(view, "parameterListView") }
            view.loadParameter.connect(function(index) { hub.loadParameter(model, index, 0) })
            waitForFrame(view)
            compare(visibleSections(v)[0].name, "Safety Common")

            // Two edits, then the changed ones, Z to A.
            for (const edit of [{ name: "FFDT", text: "777" }, { name: "Intensity Threshold", text: "888" }]) {
                mouseClick(rowNamed(v, edit.name).editButton)
                findChild(view, "parameterEditorField").text = edit.text
                keyClick(Qt.Key_Enter)
                verify(!view.isEditing)
            }
            view.addFilter(ParameterListModel.HasChange)
            view.applySortFilter("", SortFilterModel.Descending, ParameterListModel.DisplayName)
            compare(view.sortFilterModel.rowCount(), 2)
            v.list.forceLayout()
            compare(v.list.itemAtIndex(0).displayName, "Intensity Threshold")
            const ffdtItem = v.list.itemAtIndex(1)
            compare(ffdtItem.displayName, "FFDT")
            compare(findChild(ffdtItem, "parameterValue").text, valueOf(ffdt, ParameterListModel.OldValue) + " -> 777")

            const reads = []
            for (let r = 0; r < model.rowCount(); ++r)
                reads.push(monitor.readsOfRow(model, r))
            verify(reads[ffdt] > 0)
            verify(monitor.setDeviceValue(model, ffdt, 4321))
            const reloads = createTemporaryObject(signalSpy, root, { target: view, signalName: "loadParameter" })
            compare(ffdtItem.editButton.text, qsTrId("tool_button_edit"))
            compare(ffdtItem.reloadButton.text, "Reload")
            mouseClick(ffdtItem.reloadButton)
            compare(reloads.count, 1)
            compare(reloads.signalArguments[0][0], ffdt)
            tryVerify(function() { return valueOf(ffdt, ParameterListModel.OldValue) === "4321" }, 15000,
                      "the device's value reached the row")
            compare(valueOf(ffdt, ParameterListModel.NewValue), "4321")
            tryVerify(function() { return !hub.isBusy }, 5000)
            for (let r = 0; r < model.rowCount(); ++r)
                compare(monitor.readsOfRow(model, r) - reads[r], r === ffdt ? 1 : 0, "reads of row " + r)
            // The reload took back the edit; the other change stays listed.
            compare(valueOf(threshold, ParameterListModel.NewValue), "888")
            compare(view.sortFilterModel.rowCount(), 1)
            verify(monitor.disconnectHub(hub))
        }
    }
}
