import QtQuick
import QtQuick.Controls
import QtQml.Models
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.RecentDevices 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// The list rows: the generic row's sizes, clicks, hover and marks, the in-row editor, the
// lockable and check-list entries, account and token rows, the grid's columns, and device
// rows bound to the real device-history list over device files on disk.
Item {
    id: root

    width: 1600
    height: 900

    Component { id: signalSpy; SignalSpy {} }

    // Content of a given implicit height.
    Component {
        id: sizedRow
        ListItem {
            property alias contentHeight: content.implicitHeight
            Item { id: content; objectName: "sizedContent"; implicitHeight: 20 }
        }
    }

    // A row whose content holds a button of its own.
    Component {
        id: rowWithButton
        ListItem {
            width: 400
            Item {
                implicitHeight: 60
                CustomButton { objectName: "innerButton"; anchors.centerIn: parent; text: "Inner" }
            }
        }
    }

    Component {
        id: keyValue
        KeyValueAction {
            width: 460
            key: "Device name"
            value: "<b>Boiler 1</b>"
            toolText: "Edit"
            toolIcon: "qrc:/img/edit.svg"
            editor: Rectangle { objectName: "editorContent"; implicitHeight: 120; color: "transparent" }
        }
    }

    // With a tool bar of the placing code's own.
    Component {
        id: keyValueWithOwnTools
        KeyValueAction {
            width: 460
            key: "Range"
            value: "A"
            editor: Item { implicitHeight: 40 }
            toolbarButtonModel: ObjectModel {
                CustomToolButton { objectName: "ownToolA"; text: "A"; icon.source: "qrc:/img/range_a.svg" }
                CustomToolButton { objectName: "ownToolB"; text: "B"; icon.source: "qrc:/img/range_b.svg" }
            }
        }
    }

    QtObject {
        id: access
        property bool allowed: true
        property bool shown: true
        property int actions: 0
        property int lockedActions: 0
    }

    Component {
        id: lockable
        LockableListItem {
            width: 460
            isVisible: function() { return access.shown }
            isEnabled: function() { return access.allowed }
            icon: "lock"
            title: "Security settings"
            disabledMessage: "Log in as admin"
            action: function() { ++access.actions }
            lockedAction: function() { ++access.lockedActions }
        }
    }

    Component { id: checkListItem; CheckListItem { width: 460; text: "Set the thresholds" } }
    Component { id: account; Account { width: 460; name: "Technician" } }
    Component { id: token; Token { width: 300; height: 60; name: "Key of the night shift" } }
    Component { id: savedDevice; SavedDevice { width: 460; height: 100 } }

    Component {
        id: grid
        AdjustingGridView {
            height: 300
            model: ListModel {}
            delegate: Rectangle { width: GridView.view.cellWidth; height: GridView.view.cellHeight }
        }
    }

    // Device rows as the device-history screen lays them out, over the handler's device list.
    Component {
        id: historyGrid
        Item {
            property alias handler: history
            property alias view: view
            anchors.fill: parent
            RecentDevicesHandler { id: history }
            AdjustingGridView {
                id: view
                anchors.fill: parent
                model: history.deviceListModel
                delegate: ListItem {
                    id: deviceRow
                    objectName: "deviceRow_" + model.deviceName
                    width: GridView.view.cellWidth - AppStyle.standardMargin
                    height: GridView.view.itemHeight
                    toolbarEnabled: true
                    SavedDevice {
                        objectName: "savedDevice"
                        selected: deviceRow.hovered
                        date: Qt.formatDate(model.dateOfUsage, "yyyy-MM-dd")
                        time: Qt.formatTime(model.dateOfUsage, "hh:mm")
                        displayName: model.displayName
                        deviceName: model.deviceName
                        deviceType: model.deviceType
                        deviceSN: model.serialNumber
                        safetyTag: model.safetyTag
                    }
                }
            }
        }
    }

    KivoTestCase {
        name: "ListRows"

        function cleanup() {
            access.allowed = true
            access.shown = true
            access.actions = 0
            access.lockedActions = 0
            DeviceFiles.removeAll()
            resetLookAndLanguage()
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(signalSpy, root, { target: target, signalName: signalName })
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // The tool bar's buttons that show, in the bar's order from the left.
        function shownTools(row) {
            const bar = part(row, "toolBarRow")
            bar.forceLayout()
            const shown = []
            for (let i = 0; i < bar.children.length; ++i) {
                const button = bar.children[i]
                if (button.visible)
                    shown.push(button)
            }
            shown.sort(function(a, b) { return a.x - b.x })
            return shown
        }

        function toolNames(row) {
            return shownTools(row).map(function(button) { return button.objectName }).join(",")
        }

        // The tool bar regroups once it has its new width.
        function waitForTools(row, names) {
            tryVerify(function() { return toolNames(row) === names.join(",") }, 3000,
                      "tool bar shows " + toolNames(row) + ", expected " + names.join(","))
            return shownTools(row)
        }

        function test_listItemHeight_data() {
            const margin2 = 2 * AppStyle.standardMargin
            const bar = AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin
            return [
                { tag: "content only", content: 20, expected: 20 + margin2 },
                { tag: "content only, tall", content: 130, expected: 130 + margin2 },
                { tag: "tool bar, low content", content: 20, toolbar: true, expected: bar + margin2 },
                { tag: "tool bar, tall content", content: 130, toolbar: true, expected: 130 + margin2 },
                { tag: "check box, low content", content: 4, selectable: true, multi: true, mark: "listItemCheckBox" },
                { tag: "radio button, low content", content: 4, selectable: true, mark: "listItemRadioButton" },
                { tag: "check box, tall content", content: 130, selectable: true, multi: true, expected: 130 + margin2 },
                { tag: "tool bar over selection mark", content: 4, toolbar: true, selectable: true, expected: bar + margin2 },
            ]
        }

        function test_listItemHeight(data) {
            const row = createTemporaryObject(sizedRow, root, {
                contentHeight: data.content, toolbarEnabled: data.toolbar === true,
                selectable: data.selectable === true, multiSelectable: data.multi === true })
            let expected = data.expected
            if (data.mark) {
                const mark = part(row, data.mark)
                verify(mark.visible)
                verify(mark.implicitHeight > data.content, "the mark decides")
                expected = mark.implicitHeight + 2 * AppStyle.standardMargin
            }
            compare(row.implicitHeight, expected)
            compare(row.height, expected)
            compare(row.implicitWidth, AppStyle.appSizeMin - 2 * AppStyle.standardButtonHeight)
            // The content grows and the row with it; a height set by the placing code stays.
            row.contentHeight = 300
            compare(row.height, 300 + 2 * AppStyle.standardMargin)
            row.height = 50
            row.contentHeight = 400
            compare(row.height, 50)
        }

        function test_listItemContentFillsTheRowLessMargins() {
            const row = createTemporaryObject(sizedRow, root, { width: 400, contentHeight: 30 })
            const content = part(row, "sizedContent")
            compare(content.width, 400 - 2 - 2 * AppStyle.standardMargin)
            verify(!part(row, "listItemToolBar").visible)
            verify(!part(row, "listItemCheckBox").visible)
            verify(!part(row, "listItemRadioButton").visible)
        }

        function test_clicksAndHover_data() {
            return [
                { tag: "click enabled", clickEnabled: true, rowClicks: 1, innerClicks: 0, hovered: true },
                { tag: "click disabled", clickEnabled: false, rowClicks: 0, innerClicks: 1, hovered: false },
            ]
        }

        function test_clicksAndHover(data) {
            const row = createTemporaryObject(rowWithButton, root, { clickEnabled: data.clickEnabled })
            const rowClicks = spyOn(row, "clicked")
            const inner = part(row, "innerButton")
            const innerClicks = spyOn(inner, "clicked")
            mouseMove(row, 20, row.height / 2)
            tryCompare(row, "hovered", data.hovered)
            mouseClick(inner)
            compare(rowClicks.count, data.rowClicks)
            compare(innerClicks.count, data.innerClicks)
            mousePress(row, 20, row.height / 2)
            compare(row.pressed, data.clickEnabled)
            mouseRelease(row, 20, row.height / 2)
            verify(!row.pressed)
        }

        function test_disablingClicksEndsHoverAndHoverCanBeOff() {
            const row = createTemporaryObject(rowWithButton, root)
            mouseMove(row, 20, row.height / 2)
            tryCompare(row, "hovered", true)
            row.clickEnabled = false
            verify(!row.hovered)
            row.clickEnabled = true
            row.hoverEnabled = false
            mouseMove(row, 30, row.height / 2)
            verify(!row.hovered)
            const clicks = spyOn(row, "clicked")
            mouseClick(row, 30, row.height / 2)
            compare(clicks.count, 1)
        }

        // The marks only show `selected`: clicking them changes nothing, the frame follows it.
        function test_selectionMarkIsOnlyAnIndicator_data() {
            return [
                { tag: "check box", multi: true, mark: "listItemCheckBox", other: "listItemRadioButton" },
                { tag: "radio button", multi: false, mark: "listItemRadioButton", other: "listItemCheckBox" },
            ]
        }

        function test_selectionMarkIsOnlyAnIndicator(data) {
            const row = createTemporaryObject(sizedRow, root, { width: 400, selectable: true, multiSelectable: data.multi })
            const mark = part(row, data.mark)
            verify(mark.visible)
            verify(!part(row, data.other).visible)
            verify(!mark.checked)
            compareColor(part(row, "listItemBackground").border.color, AppStyle.colorButtonBorder, "frame")
            mouseClick(mark)
            verify(!mark.checked)
            verify(!row.selected)
            row.selected = true
            verify(mark.checked)
            compareColor(part(row, "listItemBackground").border.color, AppStyle.colorForeground, "frame")
            compare(mark.opacity, 1.0)
        }

        function test_toolBarClicksAreNotRowClicks() {
            const row = createTemporaryObject(account, root)
            const rowClicks = spyOn(row, "clicked")
            const selects = spyOn(row, "select")
            const button = part(row, "accountSelectButton")
            tryVerify(function() { return button.visible && button.width > 0 })
            mouseClick(button)
            compare(selects.count, 1)
            compare(rowClicks.count, 0)
            mouseClick(row, 20, row.height / 2)
            compare(rowClicks.count, 1)
            compare(selects.count, 1)
        }

        function test_keyValueActionShowsKeyValueAndTool() {
            const row = createTemporaryObject(keyValue, root)
            compare(part(row, "keyValueKey").text, "Device name")
            compare(part(row, "keyValueValue").textFormat, Text.RichText)
            verify(part(row, "keyValueValue").visible)
            const tools = waitForTools(row, ["keyValueToolButton"])
            compare(tools[0].text, "Edit")
            compare(String(tools[0].icon.source), "qrc:/img/edit.svg")
            verify(!part(row, "keyValueEditorArea").visible)
            // The tool bar is the tallest part of a closed row.
            compare(row.height, AppStyle.standardButtonHeight + 4 * AppStyle.standardMargin)
            row.toolEnabled = false
            verify(!tools[0].enabled)
        }

        // The screens' pattern: open on triggered, close on accept or cancel.
        function test_keyValueActionEditorCycle_data() {
            return [
                { tag: "accepted", button: "keyValueAcceptButton", signal: "editorAccepted" },
                { tag: "canceled", button: "keyValueCancelButton", signal: "editorCanceled" },
            ]
        }

        function test_keyValueActionEditorCycle(data) {
            const row = createTemporaryObject(keyValue, root)
            const triggered = spyOn(row, "triggered")
            const ending = spyOn(row, data.signal)
            const closedHeight = row.height
            const openHeight = AppStyle.standardButtonHeight + 120 + 2 * AppStyle.standardMargin

            mouseClick(row, 40, 20)
            compare(triggered.count, 1)
            mouseClick(waitForTools(row, ["keyValueToolButton"])[0])
            compare(triggered.count, 2)

            row.openEditor()
            verify(row.editorIsOpen)
            verify(!part(row, "keyValueValue").visible)
            tryVerify(function() { return part(row, "keyValueEditorArea").visible })
            tryCompare(row, "height", openHeight)
            tryCompare(part(row, "keyValueEditorArea"), "opacity", 1)
            const tools = waitForTools(row, ["keyValueAcceptButton", "keyValueCancelButton"])
            compare(String(tools[0].icon.source), "qrc:/img/done_checklist.svg")
            compare(String(tools[1].icon.source), "qrc:/img/close.svg")

            // Row clicks do nothing while the editor is open.
            mouseClick(row, 40, 20)
            mouseClick(part(row, "editorContent"))
            compare(triggered.count, 2)

            // A screen that changed the tool's text and icon meanwhile gets the former ones back.
            row.toolText = "Busy"
            row.toolIcon = "qrc:/img/lock.svg"
            mouseClick(part(row, data.button))
            compare(ending.count, 1)
            verify(row.editorIsOpen, "the row does not close itself")
            row.closeEditor()
            verify(!row.editorIsOpen)
            verify(part(row, "keyValueValue").visible)
            const restored = waitForTools(row, ["keyValueToolButton"])
            compare(restored[0].text, "Edit")
            compare(String(restored[0].icon.source), "qrc:/img/edit.svg")
            tryVerify(function() { return !part(row, "keyValueEditorArea").visible })
            tryCompare(row, "height", closedHeight)

            mouseClick(row, 40, 20)
            compare(triggered.count, 3)
        }

        // Closing fades the editor out first; the row shrinks only after that.
        function test_keyValueActionClosingFadesBeforeShrinking() {
            const row = createTemporaryObject(keyValue, root)
            const closedHeight = row.height
            row.openEditor()
            tryCompare(row, "height", AppStyle.standardButtonHeight + 120 + 2 * AppStyle.standardMargin)
            const area = part(row, "keyValueEditorArea")
            tryCompare(area, "opacity", 1)
            row.closeEditor()
            tryVerify(function() { return area.opacity < 1 })
            tryVerify(function() { return !area.visible })
            tryCompare(row, "height", closedHeight)
        }

        function test_keyValueActionRestoresThePlacingCodesToolBar() {
            const row = createTemporaryObject(keyValueWithOwnTools, root)
            waitForTools(row, ["ownToolA", "ownToolB"])
            row.openEditor()
            waitForTools(row, ["keyValueAcceptButton", "keyValueCancelButton"])
            row.closeEditor()
            const tools = waitForTools(row, ["ownToolA", "ownToolB"])
            compare(tools[1].text, "B")
            compare(String(tools[1].icon.source), "qrc:/img/range_b.svg")
        }

        function test_lockableListItem_data() {
            return [
                { tag: "enabled", allowed: true, actions: 2, locked: 0, message: "" },
                { tag: "locked", allowed: false, actions: 0, locked: 1, message: "Log in as admin" },
            ]
        }

        function test_lockableListItem(data) {
            access.allowed = data.allowed
            const row = createTemporaryObject(lockable, root)
            const arrow = part(row, "lockableArrowButton")
            tryVerify(function() { return arrow.visible && arrow.width > 0 })
            compare(arrow.enabled, data.allowed)
            compare(part(row, "lockableMessage").text, data.message)
            compare(part(row, "lockableTitle").text, "Security settings")
            compare(String(part(row, "lockableIcon").source), "qrc:/img/lock.svg")
            mouseClick(row, 60, row.height / 2)
            mouseClick(arrow)
            compare(access.actions, data.actions)
            compare(access.lockedActions, data.locked)
        }

        // The bindings call the functions, so they follow what the functions read.
        function test_lockableListItemFollowsItsChecks() {
            const row = createTemporaryObject(lockable, root)
            const arrow = part(row, "lockableArrowButton")
            verify(row.visible)
            access.allowed = false
            verify(!arrow.enabled)
            compare(part(row, "lockableMessage").text, "Log in as admin")
            mouseClick(row, 60, row.height / 2)
            compare(access.lockedActions, 1)
            access.allowed = true
            verify(arrow.enabled)
            compare(part(row, "lockableMessage").text, "")
            access.shown = false
            verify(!row.visible)
        }

        function test_checkListItemCounts() {
            const row = createTemporaryObject(checkListItem, root)
            verify(part(row, "listItemCheckBox").visible)
            compare(row.implicitHeight, AppStyle.defaultListItemHeight)
            row.select()
            row.select()
            row.deselect()
            compare(row.selectCount, 1)
            verify(row.selected)
            verify(part(row, "listItemCheckBox").checked)
            // A click on a selected row clears every selection at once.
            mouseClick(row, 40, row.height / 2)
            compare(row.selectCount, 0)
            verify(!row.selected)
            row.deselect()
            compare(row.selectCount, 0)
            verify(!row.selected)
            // On an unselected row a click selects.
            mouseClick(row, 40, row.height / 2)
            compare(row.selectCount, 1)
        }

        function test_checkListItemHelpAndHover() {
            const row = createTemporaryObject(checkListItem, root)
            const help = spyOn(row, "helpClicked")
            const clicks = spyOn(row, "clicked")
            const button = part(row, "checkListHelpButton")
            tryVerify(function() { return button.visible && button.width > 0 })
            mouseClick(button)
            compare(help.count, 1)
            compare(clicks.count, 0)
            compare(row.selectCount, 0)
            const text = part(row, "checkListText")
            compareColor(text.color, AppStyle.colorForeground, "text at rest")
            mouseMove(row, 40, row.height / 2)
            tryCompare(row, "hovered", true)
            compareColor(text.color, AppStyle.colorAccent, "text under the mouse")
        }

        function test_accountRow_data() {
            return [
                { tag: "enabled user", enabled: true, user: true, opacity: 1.0 },
                { tag: "disabled", enabled: false, user: true, opacity: 0.3 },
                { tag: "system account", enabled: true, user: false, opacity: 1.0 },
            ]
        }

        // The opacity an item is drawn with inside the row: its own times that of each parent.
        function opacityInRow(item, row) {
            let opacity = 1.0
            for (let at = item; at && at !== row; at = at.parent)
                opacity *= at.opacity
            return opacity
        }

        function test_accountRow(data) {
            const row = createTemporaryObject(account, root, { isEnabled: data.enabled, isUserAccount: data.user, index: 3 })
            compare(part(row, "accountName").text, "Technician")
            const icon = part(row, "accountIcon")
            // Icon and name are dimmed alike; the Select button stays as it is.
            fuzzyCompare(opacityInRow(part(row, "accountName"), row), data.opacity, 1e-6, "name")
            fuzzyCompare(opacityInRow(part(icon, "accountIconImage"), row), data.opacity, 1e-6, "icon")
            fuzzyCompare(opacityInRow(part(row, "accountSelectButton"), row), 1.0, 1e-6, "button")
            compare(String(part(icon, "accountIconImage").source), "qrc:/img/user.svg")
            compare(icon.width, AppStyle.standardButtonHeight)
            const button = part(row, "accountSelectButton")
            compare(button.text, "Select")
            compare(String(button.icon.source), "qrc:/img/arrow_right.svg")
            Translator.loadTranslation("de_DE")
            compare(button.text, "Auswählen")
        }

        function test_tokenRow() {
            const row = createTemporaryObject(token, root)
            compare(part(row, "tokenName").text, "Key of the night shift")
            const icon = part(row, "tokenIcon")
            compare(String(icon.source), "qrc:/img/security_token.svg")
            compare(icon.width, AppStyle.standardButtonHeight - 2 * AppStyle.standardMargin)
            compare(icon.height, icon.width)
            compareColor(icon.color, AppStyle.colorForeground, "icon")
        }

        function test_gridColumns_data() {
            return [
                { tag: "narrower than a row", width: 300, columns: 1 },
                { tag: "1005", width: 1005, columns: 1 },
                { tag: "1006", width: 1006, columns: 2 },
                { tag: "1508", width: 1508, columns: 2 },
                { tag: "1509", width: 1509, columns: 3 },
            ]
        }

        function test_gridColumns(data) {
            const view = createTemporaryObject(grid, root, { width: data.width })
            compare(view.cellWidth, data.width / data.columns)
            compare(view.cellHeight, AppStyle.defaultListItemHeight + AppStyle.standardMargin)
            verify(view.clip)
            for (let i = 0; i < 4; ++i)
                view.model.append({})
            tryCompare(view, "count", 4)
            // The second item is beside the first or below it.
            let second = null
            tryVerify(function() { second = view.itemAtIndex(1); return second !== null })
            compare(second.x, data.columns > 1 ? data.width / data.columns : 0)
        }

        function test_gridEmptyPlaceholder_data() {
            return [
                { tag: "English", language: "en_US", text: "Empty" },
                { tag: "German", language: "de_DE", text: "Leer" },
            ]
        }

        function test_gridEmptyPlaceholder(data) {
            Translator.loadTranslation(data.language)
            const view = createTemporaryObject(grid, root, { width: 600 })
            const placeholder = part(view, "emptyListPlaceholder")
            verify(placeholder.visible)
            compare(placeholder.text, data.text)
            verify(placeholder.font.bold)
            compare(placeholder.font.pixelSize, 24)
            compareColor(placeholder.color, AppStyle.colorForegroundAlt, "placeholder")
            compareNear(placeholder.x + placeholder.width / 2, view.width / 2, 1, "centre")
            view.model.append({})
            tryCompare(placeholder, "visible", false)
            view.model.clear()
            tryCompare(placeholder, "visible", true)
        }

        function test_savedDeviceIdentification_data() {
            return [
                { tag: "tag and number", tagText: "4711", sn: "A-17", line: "#4711" },
                { tag: "number only", tagText: "", sn: "A-17", line: "S/N:A-17" },
                { tag: "number only, German", tagText: "", sn: "A-17", line: "S/N:A-17", language: "de_DE" },
                { tag: "tag only", tagText: "12", sn: "", line: "#12" },
                { tag: "neither", tagText: "", sn: "", line: "" },
                // Device files without a tag carry 0, which the list passes on as "0".
                { tag: "tag 0 is none", tagText: "0", sn: "A-17", line: "S/N:A-17" },
                { tag: "tag 0, no number", tagText: "0", sn: "", line: "" },
            ]
        }

        function test_savedDeviceIdentification(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const device = createTemporaryObject(savedDevice, root, { safetyTag: data.tagText, deviceSN: data.sn })
            const line = part(device, "savedDeviceIdentification")
            compare(line.visible, data.line !== "")
            if (data.line !== "")
                compare(line.text, data.line)
        }

        function test_savedDeviceLayoutAndHighlight() {
            const device = createTemporaryObject(savedDevice, root, {
                deviceName: "Boiler 1", deviceType: "FM 29232", date: "2024-03-05", time: "14:07", safetyTag: "7" })
            compare(part(device, "savedDeviceUsage").text, "\uD83D\uDD51 2024-03-05 14:07")
            const type = part(device, "savedDeviceType")
            const title = part(device, "savedDeviceName")
            verify(type.visible)
            compare(type.height, title.height)
            compare(type.x + type.width, device.width)
            // The type gives way when name and type no longer fit side by side.
            device.width = title.implicitWidth + type.implicitWidth
            verify(!type.visible)
            device.width = title.implicitWidth + type.implicitWidth + 1
            verify(type.visible)
            const texts = ["savedDeviceName", "savedDeviceType", "savedDeviceIdentification", "savedDeviceUsage"]
            for (const name of texts)
                compareColor(part(device, name).color, part(device, name).defaultColor, name + " at rest")
            device.selected = true
            for (const name of texts)
                compareColor(part(device, name).color, AppStyle.colorAccent, name + " selected")
        }

        function localDate(ms) {
            const d = new Date(ms)
            const two = function(n) { return (n < 10 ? "0" : "") + n }
            return { date: d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()),
                     time: two(d.getHours()) + ":" + two(d.getMinutes()) }
        }

        // Device files written by the program's own writer, listed by the real handler and
        // shown by device rows bound role by role.
        function test_savedDevicesOverTheDeviceHistoryList() {
            const used = Date.UTC(2024, 2, 5, 14, 7, 30)
            const files = [
                { deviceName: "Boiler 1", serialNumber: "A-17", safetyTag: 4711, deviceType: "FM 29232 UV", dateOfUsage: used, line: "#4711" },
                { deviceName: "Kiln", serialNumber: "B-2", safetyTag: 0, deviceType: "FM 29232 IR", dateOfUsage: used, line: "S/N:B-2" },
                { deviceName: "Dryer", serialNumber: "", safetyTag: 0, deviceType: "FM 29232 IR", dateOfUsage: used, line: "" },
                { deviceName: "Furnace", serialNumber: "", safetyTag: 4294967295, deviceType: "FM 29232 UV", dateOfUsage: used, line: "#4294967295" },
            ]
            for (const file of files)
                verify(DeviceFiles.write(file) !== "", "device file of " + file.deviceName + " in " + DeviceFiles.folder())

            const page = createTemporaryObject(historyGrid, root)
            tryCompare(page.view, "count", files.length, 10000)
            const expected = localDate(used)
            for (const file of files) {
                let row = null
                tryVerify(function() { row = findChild(page.view, "deviceRow_" + file.deviceName); return row !== null },
                          5000, "no row of " + file.deviceName)
                const device = part(row, "savedDevice")
                compare(part(device, "savedDeviceName").text, file.deviceName)
                compare(part(device, "savedDeviceType").text, file.deviceType)
                const line = part(device, "savedDeviceIdentification")
                compare(line.visible, file.line !== "", file.deviceName)
                if (file.line !== "")
                    compare(line.text, file.line)
                compare(part(device, "savedDeviceUsage").text, "\uD83D\uDD51 " + expected.date + " " + expected.time)
            }

            // The row's hover highlights its device.
            const first = findChild(page.view, "deviceRow_Boiler 1")
            mouseMove(first, 30, first.height / 2)
            tryCompare(first, "hovered", true)
            compareColor(part(first, "savedDeviceName").color, AppStyle.colorAccent, "hovered name")

            // A device file written later joins the list through the folder watch.
            verify(DeviceFiles.write({ deviceName: "Late", serialNumber: "C-3", dateOfUsage: used }) !== "")
            tryCompare(page.view, "count", files.length + 1, 10000)
        }
    }
}
