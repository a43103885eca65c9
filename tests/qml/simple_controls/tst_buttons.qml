import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"

// Buttons, tool buttons, check boxes, radio buttons, switches and tabs.
Item {
    id: root

    width: 700
    height: 500

    Component { id: button; CustomButton { objectName: "button"; text: "Apply"; width: 200 } }
    Component { id: plainButton; CustomButton { objectName: "plainButton"; text: "Apply" } }
    Component { id: toolButton; CustomToolButton { objectName: "toolButton" } }
    Component { id: tabButton; CustomTabButton { objectName: "tabButton"; text: "Tab"; width: 100 } }
    Component { id: checkBox; CustomCheckBox { objectName: "checkBox"; text: "Option" } }
    Component { id: radioButton; CustomRadioButton { objectName: "radioButton"; text: "Choice" } }
    Component { id: moreButton; MoreButton { objectName: "moreButton" } }
    Component { id: helpButton; HelpButton { objectName: "helpButton" } }
    Component { id: textButton; TextButton { objectName: "textButton"; width: 200; height: 120 } }
    Component { id: tabBar; CustomTabBar { objectName: "tabBar"; width: 300 } }

    KivoTestCase {
        name: "Buttons"

        function cleanup() {
            resetLookAndLanguage()
            mouseMove(root, root.width - 1, root.height - 1)
        }

        // Puts a created control into a state through the input it would get from a user.
        // Returns a function that releases a held press.
        function enterState(control, row) {
            control.checkable = row.checked
            control.checked = row.checked
            control.enabled = row.enabled
            if (row.focus)
                control.forceActiveFocus(Qt.TabFocusReason)
            mouseMove(root, root.width - 1, root.height - 1)
            if (row.hovered)
                mouseMove(control, control.width / 2, control.height / 2)
            if (row.pressed)
                mousePress(control, control.width / 2, control.height / 2)
            return function() {
                if (row.pressed)
                    mouseRelease(control, control.width / 2, control.height / 2)
            }
        }

        // Every button-like control follows one order: disabled, then hovered and not pressed,
        // then pressed or checked, then rest; keyboard focus goes first for the button border,
        // also on a disabled button (which cannot hold the focus, so that row checks the rule
        // alone).
        function test_buttonStateColours_data() {
            const s = AppStyle
            return [
                { tag: "rest", enabled: true, hovered: false, pressed: false, checked: false, focus: false,
                  text: s.colorForeground, face: s.colorButton, border: s.colorButtonBorder },
                { tag: "hovered", enabled: true, hovered: true, pressed: false, checked: false, focus: false,
                  text: s.colorAccent, face: s.colorButton, border: s.colorButtonBorder },
                { tag: "pressed", enabled: true, hovered: true, pressed: true, checked: false, focus: false,
                  text: s.colorPrimary, face: s.colorForeground, border: s.colorForeground },
                { tag: "checked and hovered", enabled: true, hovered: true, pressed: false, checked: true, focus: false,
                  text: s.colorAccent, face: s.colorForeground, border: s.colorForeground },
                { tag: "checked and pressed", enabled: true, hovered: true, pressed: true, checked: true, focus: false,
                  text: s.colorPrimary, face: s.colorForeground, border: s.colorForeground },
                { tag: "checked", enabled: true, hovered: false, pressed: false, checked: true, focus: false,
                  text: s.colorPrimary, face: s.colorForeground, border: s.colorForeground },
                { tag: "disabled", enabled: false, hovered: true, pressed: false, checked: true, focus: false,
                  text: s.colorForegroundDisabled, face: s.colorBackgroundDisabled, border: s.colorBackgroundDisabled },
                { tag: "focused", enabled: true, hovered: false, pressed: false, checked: false, focus: true,
                  text: s.colorForeground, face: s.colorButton, border: s.colorAccent },
                { tag: "focused and checked", enabled: true, hovered: false, pressed: false, checked: true, focus: true,
                  text: s.colorPrimary, face: s.colorForeground, border: s.colorAccent },
                { tag: "focused and disabled", enabled: false, hovered: false, pressed: false, checked: false, focus: true,
                  rule: true, text: s.colorForegroundDisabled, face: s.colorBackgroundDisabled, border: s.colorAccent },
            ]
        }

        function test_buttonStateColours(row) {
            const b = createTemporaryObject(button, root)
            compareColor(b.textColorFor(row.enabled, row.hovered, row.pressed, row.checked), row.text, "text rule")
            compareColor(b.faceColorFor(row.enabled, row.pressed, row.checked), row.face, "face rule")
            compareColor(b.borderColorFor(row.focus, row.enabled, row.pressed, row.checked), row.border, "border rule")
            if (row.rule)
                return
            const release = enterState(b, row)
            const face = findChild(b, "buttonFace")
            compareColor(b.textColor, row.text, "text")
            compareColor(b.palette.buttonText, row.text, "label palette")
            compareColor(b.icon.color, row.text, "icon")
            compareColor(face.color, row.face, "face")
            compareColor(face.border.color, row.border, "border")
            release()
        }

        function test_toolButtonStateColours_data() {
            const s = AppStyle
            return [
                { tag: "rest", enabled: true, hovered: false, pressed: false, checked: false, front: s.colorForeground,
                  face: s.colorButton, border: s.colorButtonBorder, faceOpacity: 1.0 },
                { tag: "rest in its own colour", enabled: true, hovered: false, pressed: false, checked: false, iconColor: "#123456",
                  front: "#123456", face: s.colorButton, border: s.colorButtonBorder, faceOpacity: 1.0 },
                { tag: "hovered", enabled: true, hovered: true, pressed: false, checked: false, iconColor: "#123456",
                  front: s.colorAccent, face: s.colorButton, border: s.colorButtonBorder, faceOpacity: 1.0 },
                { tag: "checked and hovered", enabled: true, hovered: true, pressed: false, checked: true,
                  front: s.colorAccent, face: s.colorForeground, border: s.colorForeground, faceOpacity: 1.0 },
                { tag: "pressed", enabled: true, hovered: true, pressed: true, checked: false,
                  front: s.colorPrimary, face: s.colorForeground, border: s.colorForeground, faceOpacity: 1.0 },
                { tag: "checked", enabled: true, hovered: false, pressed: false, checked: true, iconColor: "#123456",
                  front: s.colorPrimary, face: s.colorForeground, border: s.colorForeground, faceOpacity: 1.0 },
                { tag: "disabled", enabled: false, hovered: true, pressed: false, checked: false,
                  front: s.colorForegroundDisabled, face: s.colorButton, border: s.colorButtonBorder, faceOpacity: 0.3 },
            ]
        }

        function test_toolButtonStateColours(row) {
            const b = createTemporaryObject(toolButton, root)
            if (row.iconColor)
                b.iconColor = row.iconColor
            const release = enterState(b, row)
            const face = findChild(b, "toolButtonFace")
            compareColor(b.frontColor, row.front, "text and icon")
            compareColor(b.icon.color, row.front, "icon")
            compareColor(b.palette.buttonText, row.front, "label palette")
            compareColor(face.color, row.face, "face")
            compareColor(face.border.color, row.border, "border")
            compare(face.opacity, row.faceOpacity)
            release()
        }

        function test_tabStateColours_data() {
            const s = AppStyle
            return [
                { tag: "rest", enabled: true, hovered: false, pressed: false, checked: false,
                  face: s.colorBackgroundUnselected, text: s.colorForegroundUnselected },
                { tag: "hovered", enabled: true, hovered: true, pressed: false, checked: false,
                  face: s.colorForeground, text: s.colorPrimary },
                { tag: "pressed", enabled: true, hovered: true, pressed: true, checked: false,
                  face: s.colorForeground, text: s.colorPrimary },
                { tag: "checked", enabled: true, hovered: false, pressed: false, checked: true,
                  face: s.colorForeground, text: s.colorPrimary },
                { tag: "disabled", enabled: false, hovered: true, pressed: false, checked: true,
                  face: s.colorBackgroundDisabled, text: s.colorForegroundDisabled },
            ]
        }

        function test_tabStateColours(row) {
            const tab = createTemporaryObject(tabButton, root)
            const release = enterState(tab, row)
            compare(tab.highlighted, row.hovered || row.pressed || row.checked)
            compareColor(tab.frontColor, row.face, "face")
            compareColor(findChild(tab, "tabButtonFace").color, row.face, "face drawn")
            compareColor(tab.textColor, row.text, "text")
            compareColor(tab.icon.color, row.text, "icon")
            release()
        }

        function test_checkedTabTextIsLargerAndBold() {
            const tab = createTemporaryObject(tabButton, root)
            compare(tab.font.pixelSize, 10)
            verify(!tab.font.bold)
            tab.checkable = true
            tab.checked = true
            compare(tab.font.pixelSize, 12)
            verify(tab.font.bold)
            compare(tab.height, AppStyle.standardButtonHeight + 3 * AppStyle.separatorSize)
            compare(tab.height, 65)
        }

        function test_tabBar() {
            const bar = createTemporaryObject(tabBar, root)
            compare(bar.height, 65)
            const background = findChild(bar, "tabBarBackground")
            compareColor(background.color, AppStyle.colorBackgroundUnselected, "bar")
            compare(background.opacity, 1.0)
            bar.enabled = false
            compare(background.opacity, 0.3)
        }

        function test_shadow_data() {
            return [
                { tag: "with shadow", withShadow: true, enabled: true, shadow: true, inset: 3, bottomInset: 6 },
                { tag: "without shadow", withShadow: false, enabled: true, shadow: false, inset: 0, bottomInset: 0 },
                { tag: "disabled", withShadow: true, enabled: false, shadow: false, inset: 3, bottomInset: 6 },
            ]
        }

        function test_shadow(row) {
            const b = createTemporaryObject(button, root, { withShadow: row.withShadow, enabled: row.enabled })
            const face = findChild(b, "buttonFace")
            const shadow = findChild(b, "buttonShadow")
            compare(face.x, row.inset)
            compare(face.y, row.inset)
            compare(b.width - face.x - face.width, row.inset)
            compare(b.height - face.y - face.height, row.bottomInset)
            compare(shadow.visible, row.shadow)
            if (!row.shadow)
                return
            compare(shadow.y - face.y, AppStyle.standardMargin)
            mousePress(b)
            compare(shadow.y, face.y, "the face sinks onto its shadow while pressed")
            mouseRelease(b)
            compare(shadow.y - face.y, AppStyle.standardMargin)
        }

        function test_buttonSizeAndDoneMark() {
            const b = createTemporaryObject(plainButton, root)
            compare(b.implicitWidth, AppStyle.appSizeMin)
            compare(b.implicitHeight, AppStyle.standardButtonHeight)
            const mark = findChild(b, "doneMark")
            verify(!mark.visible)
            b.showDoneIcon = true
            verify(mark.visible)
            compare(mark.width, b.height / 2)
            compare(mark.x + mark.width, b.width)
            compare(mark.y, 0)
        }

        function test_toolButtonSize_data() {
            return [
                { tag: "no text", text: "", wider: false },
                { tag: "short text", text: "Edit", wider: false },
                { tag: "long text", text: "A rather long tool button text", wider: true },
            ]
        }

        function test_toolButtonSize(row) {
            const b = createTemporaryObject(toolButton, root, { text: row.text })
            compare(b.height, 59)
            if (row.wider)
                verify(b.width > 59, "width " + b.width)
            else
                compare(b.width, 59)
            compare(String(b.icon.source), "qrc:img/question.svg")
            compare(b.display, AbstractButton.TextUnderIcon)
        }

        function test_moreButtonTurnsAndTurnsBack() {
            const more = createTemporaryObject(moreButton, root)
            compare(more.width, 59)
            verify(!more.checkable)
            mouseClick(more)
            verify(more.showMore)
            tryCompare(more, "rotation", 180, 1000)
            mouseClick(more)
            verify(!more.showMore)
            tryCompare(more, "rotation", 0, 1000)
            more.toggleMore()
            verify(more.showMore)
        }

        function test_helpButtonInBothLanguages() {
            const help = createTemporaryObject(helpButton, root)
            compare(help.text, "Help")
            compare(String(help.icon.source), "qrc:img/question.svg")
            Translator.loadTranslation("de_DE")
            compare(help.text, "Hilfe")
        }

        function test_textButtonWrapsAndDims() {
            const b = createTemporaryObject(textButton, root,
                { text: "A choice whose text needs more than one line to be read" })
            const text = findChild(b, "textButtonText")
            verify(text.lineCount > 1, "lines: " + text.lineCount)
            compare(text.horizontalAlignment, Text.AlignHCenter)
            compare(text.wrapMode, Text.WordWrap)
            compareColor(text.color, AppStyle.colorForeground, "text")
            b.enabled = false
            compare(text.opacity, 0.3)
            compareColor(text.color, AppStyle.colorForegroundDisabled, "disabled text")
        }

        function test_checkBoxMarks_data() {
            return [
                { tag: "unchecked", state: Qt.Unchecked, square: false, triangle: false },
                { tag: "partially checked", state: Qt.PartiallyChecked, square: false, triangle: true },
                { tag: "checked", state: Qt.Checked, square: true, triangle: false },
            ]
        }

        function test_checkBoxMarks(row) {
            const box = createTemporaryObject(checkBox, root, { tristate: true })
            box.checkState = row.state
            compare(findChild(box, "checkedMark").visible, row.square)
            compare(findChild(box, "partialMark").visible, row.triangle)
        }

        function test_checkBoxColoursAndUnderline() {
            const box = createTemporaryObject(checkBox, root, { checked: true, checkMarkColor: "#aa0000" })
            const indicator = findChild(box, "checkIndicator")
            compareColor(indicator.border.color, "#aa0000", "border at rest")
            compareColor(findChild(box, "checkedMark").color, "#aa0000", "mark at rest")
            compareColor(indicator.color, AppStyle.colorPrimary, "fill")
            compareColor(findChild(box, "checkLabel").color, AppStyle.colorForeground, "label")
            mouseMove(box, 5, box.height / 2)
            compareColor(indicator.border.color, AppStyle.colorAccent, "border hovered")
            compareColor(findChild(box, "checkLabel").color, AppStyle.colorAccent, "label hovered")
            const underline = findChild(box, "underLine")
            verify(!underline.visible)
            box.showUnderLine = true
            box.underLineStyle = ShapePath.DashLine
            verify(underline.visible)
            compare(underline.data[0].strokeStyle, ShapePath.DashLine)
            compareColor(underline.data[0].strokeColor, "#aa0000", "underline")
        }

        function test_lookEnabled_data() {
            return [
                { tag: "check box", component: checkBox, indicator: "checkIndicator", label: "checkLabel" },
                { tag: "radio button", component: radioButton, indicator: "radioIndicator", label: "radioLabel" },
            ]
        }

        // A box that only displays a state looks enabled but still ignores input.
        function test_lookEnabled(row) {
            const box = createTemporaryObject(row.component, root, { enabled: false })
            compare(findChild(box, row.indicator).opacity, 0.3)
            compare(findChild(box, row.label).opacity, 0.3)
            box.lookEnabled = true
            compare(findChild(box, row.indicator).opacity, 1.0)
            compare(findChild(box, row.label).opacity, 1.0)
            mouseClick(box)
            verify(!box.checked, "a disabled box does not toggle")
        }

        function test_radioButtonDot() {
            const radio = createTemporaryObject(radioButton, root)
            const dot = findChild(radio, "radioDot")
            verify(!dot.visible)
            mouseClick(radio)
            verify(radio.checked)
            verify(dot.visible)
            compare(findChild(radio, "radioIndicator").radius, 13)
        }

        // The pulse: 1 -> 0.2 in the first second, back to 1 in the second.
        function test_blink_data() {
            return [
                { tag: "button", component: button },
                { tag: "tool button", component: toolButton },
                { tag: "text button", component: textButton },
            ]
        }

        function test_blink(row) {
            const b = createTemporaryObject(row.component, root)
            const content = b.contentItem
            let faded = -1
            let back = -1
            const watch = animationStopwatch()
            b.blink = true
            tryVerify(function() {
                const now = watch.look()
                if (faded < 0 && content.opacity <= 0.2 + 1e-6)
                    faded = now
                else if (faded >= 0 && back < 0 && content.opacity >= 1.0 - 1e-6)
                    back = now
                return back >= 0
            }, 5000, "the pulse came back to full opacity")
            const slack = watch.slack()
            verify(faded >= 1000 - slack, "faded out after " + faded + " ms (slack " + slack + " ms)")
            verify(back >= 2000 - slack, "back after " + back + " ms (slack " + slack + " ms)")
            verify(back - faded >= 1000 - slack, "fade in took " + (back - faded) + " ms (slack " + slack + " ms)")
        }

        // Setting blink to false ends the pulse and shows the content fully, at once and for good.
        function test_blinkStopsAndRestoresFullOpacity_data() {
            return [
                { tag: "button", component: button },
                { tag: "tool button", component: toolButton },
            ]
        }

        function test_blinkStopsAndRestoresFullOpacity(row) {
            const b = createTemporaryObject(row.component, root)
            b.blink = true
            tryVerify(function() { return b.contentItem.opacity < 0.5 }, 3000, "the pulse fades")
            b.blink = false
            tryCompare(b.contentItem, "opacity", 1.0, 1000)
            wait(1500)
            compare(b.contentItem.opacity, 1.0, "no further pulse")
        }

        function test_switchColours() {
            const toggle = createTemporaryObject(Qt.createComponent("qrc:/simple_controls/CustomSwitch.qml"), root)
            compareColor(toggle.palette.light, AppStyle.colorAccent, "light")
            compareColor(toggle.palette.dark, AppStyle.colorAccent, "dark")
            compareColor(toggle.palette.midlight, AppStyle.colorForeground, "midlight")
            compareColor(toggle.palette.windowText, AppStyle.colorForeground, "label")
            compareColor(toggle.palette.mid, AppStyle.colorPrimary, "mid")
            compare(toggle.font.family, standardFont.name)
        }
    }
}
