import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "../support"
import "../gallery"

// Text roles, separators and the recoloured image.
Item {
    id: root

    width: 480
    height: 600

    Component { id: textPrimary; TextPrimary { text: "Primary" } }
    Component { id: textSecondary; TextSecondary { text: "Secondary" } }
    Component { id: textTertiary; TextTertiary { text: "Tertiary" } }
    Component { id: textValue; TextValue { text: "1234" } }
    Component { id: textListItemTitle; TextListItemTitle { text: "Title" } }
    Component { id: textPageTitle; TextPageTitle { text: "Page" } }
    Component { id: textValueRow; TextValueRow { objectName: "textValueRow" } }
    Component { id: separator; Separator { objectName: "separator" } }
    Component { id: sectionSeparator; SectionSeparator { objectName: "sectionSeparator"; width: 300; text: "Section" } }
    Component { id: coloredImage; ColoredImage { objectName: "coloredImage"; width: 40; height: 40 } }
    Component { id: backdrop; Rectangle { width: 40; height: 40 } }
    Component { id: gallery; GalleryTexts {} }

    KivoTestCase {
        id: testCase
        name: "Texts"

        function cleanup() {
            resetLookAndLanguage()
        }

        // Every item below `item` that the style colours: texts (they have a defaultColor),
        // separators (a gradient) and coloured images. The page's emblem is a fixed light grey.
        function styledItems(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName.indexOf("pageEmblem") === 0)
                    continue
                if (child.defaultColor !== undefined)
                    found.texts.push(child)
                else if (child.gradient !== undefined && child.gradient !== null)
                    found.separators.push(child)
                else if (child.overlayEnabled === true)
                    found.icons.push(child)
                styledItems(child, found)
            }
            return found
        }

        // The dark colour of the role whose light colour is `light`.
        function darkOf(light) {
            const roles = ["colorAccent", "colorPrimary", "colorForeground", "colorForegroundAlt", "colorBackground",
                           "colorBackgroundAlt", "colorForegroundDisabled", "colorForegroundUnselected",
                           "colorBackgroundDisabled", "colorBackgroundUnselected", "colorButton", "colorButtonBorder"]
            for (let i = 0; i < roles.length; ++i)
                if (Qt.colorEqual(AppStyle[roles[i] + "Default"], light))
                    return AppStyle[roles[i] + "Dark"]
            fail("no role has the colour " + light)
        }

        // One assignment restyles the whole page at once: no waiting between the switch and the
        // checks.
        function test_darkModeRecoloursTheGalleryAtOnce() {
            const page = createTemporaryObject(gallery, root)
            const found = styledItems(page, { texts: [], separators: [], icons: [] })
            verify(found.texts.length >= 10, "texts: " + found.texts.length)
            verify(found.separators.length >= 5, "separator lines: " + found.separators.length)
            verify(found.icons.length >= 8, "icons: " + found.icons.length)
            // Colours read from properties follow the property; keep their names instead.
            const before = {
                texts: found.texts.map(function(t) { return t.color.toString() }),
                stops: found.separators.map(function(s) {
                    const colours = []
                    for (let j = 0; j < s.gradient.stops.length; ++j)
                        colours.push(s.gradient.stops[j].color.toString())
                    return colours
                }),
                icons: found.icons.map(function(i) { return i.color.toString() }),
            }
            AppStyle.darkModeEnabled = true
            for (let i = 0; i < found.texts.length; ++i)
                compareColor(found.texts[i].color, darkOf(before.texts[i]), "text " + found.texts[i].text)
            for (let i = 0; i < found.separators.length; ++i) {
                const stops = found.separators[i].gradient.stops
                for (let j = 0; j < stops.length; ++j)
                    compareColor(stops[j].color, darkOf(before.stops[i][j]), "separator stop " + j)
            }
            for (let i = 0; i < found.icons.length; ++i)
                compareColor(found.icons[i].color, darkOf(before.icons[i]), "icon " + found.icons[i].source)
        }

        function test_textRoles_data() {
            return [
                { tag: "primary", component: textPrimary, family: standardFont.name, size: AppStyle.fontSizePrimaryText,
                  weight: AppStyle.fontWeightPrimaryText, role: "colorForeground" },
                { tag: "secondary", component: textSecondary, family: standardFontLight.name, size: AppStyle.fontSizeSecondaryText,
                  weight: AppStyle.fontWeightSecondaryText, role: "colorForeground" },
                { tag: "tertiary", component: textTertiary, family: standardFontLight.name, size: AppStyle.fontSizeTertiaryText,
                  weight: AppStyle.fontWeightTertiaryText, role: "colorForegroundAlt" },
                { tag: "value", component: textValue, family: monoFont.name, size: AppStyle.fontSizePrimaryText,
                  weight: AppStyle.fontWeightPrimaryText, role: "colorForegroundAlt" },
                { tag: "list item title", component: textListItemTitle, family: standardFont.name, size: AppStyle.fontSizeListItemTitle,
                  weight: AppStyle.fontWeightListItemTitle, role: "colorForeground" },
                { tag: "page title", component: textPageTitle, family: standardFontMedium.name, size: AppStyle.fontSizePageTitle,
                  weight: AppStyle.fontWeightPageTitle, role: "colorForeground" },
            ]
        }

        function test_textRoles(row) {
            const text = createTemporaryObject(row.component, root)
            compare(text.font.family, row.family)
            compare(text.font.pixelSize, row.size)
            compare(text.font.weight, row.weight)
            compareColor(text.defaultColor, AppStyle[row.role], "defaultColor")
            compareColor(text.color, text.defaultColor, "color")
            compare(text.opacity, 1.0)
            compare(text.elide, Text.ElideNone)
            compare(text.wrapMode, row.tag === "page title" ? Text.WordWrap : Text.NoWrap)
            if (row.tag !== "page title") {
                compare(text.lineHeightMode, Text.ProportionalHeight)
                compare(text.lineHeight, AppStyle.lineHeightFactor)
            }
        }

        function test_disabledTextKeepsItsColourAtThirtyPercent() {
            const text = createTemporaryObject(textPrimary, root, { enabled: false })
            compare(text.opacity, 0.3)
            compareColor(text.color, AppStyle.colorForeground, "colour of a disabled text")
        }

        function test_pageTitleWrapsIntoLinesOfItsFontSize() {
            const oneLine = createTemporaryObject(textPageTitle, root, { width: 120, text: "Title" })
            const title = createTemporaryObject(textPageTitle, root,
                { width: 120, text: "A title that is far longer than its width" })
            compare(oneLine.lineCount, 1)
            verify(title.lineCount > 1, "lines: " + title.lineCount)
            // Each further line adds exactly the page-title size.
            compare(title.contentHeight - oneLine.contentHeight, (title.lineCount - 1) * AppStyle.fontSizePageTitle)
            compare(title.horizontalAlignment, Text.AlignHCenter)
            compare(title.verticalAlignment, Text.AlignVCenter)
        }

        function test_textValueRowShares_data() {
            return [
                { tag: "half", labelToValue: 0.5, label: 100, value: 100 },
                { tag: "quarter", labelToValue: 0.25, label: 50, value: 150 },
            ]
        }

        function test_textValueRowShares(row) {
            const valueRow = createTemporaryObject(textValueRow, root,
                { width: 203, labelToValue: row.labelToValue, label: "Serial", value: "42" })
            compare(AppStyle.standardMargin, 3)
            const label = findChild(valueRow, "textValueRowLabel")
            const value = findChild(valueRow, "textValueRowValue")
            compare(label.width, row.label)
            compare(value.width, row.value)
            compare(label.horizontalAlignment, Text.AlignLeft)
            compare(value.horizontalAlignment, Text.AlignRight)
            compareNear(valueRow.contentWidth, label.contentWidth + value.contentWidth + AppStyle.standardMargin, 1, "contentWidth")
        }

        function test_textValueRowDefaultsWeightsAndEnabling() {
            const valueRow = createTemporaryObject(textValueRow, root, { width: 203 })
            const label = findChild(valueRow, "textValueRowLabel")
            const value = findChild(valueRow, "textValueRowValue")
            compare(label.text, "no label")
            compare(value.text, "0")
            compare(label.font.weight, AppStyle.fontWeightSecondaryText)
            compare(value.font.weight, AppStyle.fontWeightPrimaryText)
            valueRow.bold = true
            compare(label.font.weight, Font.ExtraBold)
            compare(value.font.weight, Font.ExtraBold)
            valueRow.enabled = false
            compare(label.opacity, 0.3)
            compare(value.opacity, 0.3)
        }

        function test_separatorIsADotUntilStretchedAndFadesAtBothEnds() {
            const line = createTemporaryObject(separator, root)
            compare(line.width, 1)
            compare(line.height, 1)
            compare(line.implicitWidth, 1)
            compare(line.implicitHeight, 1)
            const stops = line.gradient.stops
            compare(stops.length, 3)
            compareColor(stops[0].color, AppStyle.colorPrimary, "start")
            compareColor(stops[1].color, AppStyle.colorForeground, "middle")
            compare(stops[1].position, 0.5)
            compareColor(stops[2].color, AppStyle.colorPrimary, "end")
        }

        function test_sectionSeparatorTogglesAndStaysCentred() {
            const section = createTemporaryObject(sectionSeparator, root)
            waitForItemPolished(section)
            const box = findChild(section, "sectionCheckBox")
            const left = findChild(section, "sectionLineLeft")
            const right = findChild(section, "sectionLineRight")
            verify(!section.checked)
            mouseClick(box)
            verify(section.checked)
            mouseClick(box)
            verify(!section.checked)
            compare(left.width, right.width)
            compareNear(box.x + box.width / 2, section.width / 2, 1, "centre of the check box")
        }

        // Two grabs of the icon, over black and over white, give each pixel's coverage; every
        // pixel must be the tint at that coverage, and a good part of the icon fully opaque.
        function test_coloredImageTintsEveryPixel() {
            const tint = Qt.color("#2ECC71")
            const black = createTemporaryObject(backdrop, root, { x: 0, y: 0, color: "black" })
            const white = createTemporaryObject(backdrop, root, { x: 60, y: 0, color: "white" })
            createTemporaryObject(coloredImage, black, { source: "qrc:/img/lock.svg", color: tint })
            createTemporaryObject(coloredImage, white, { source: "qrc:/img/lock.svg", color: tint })
            waitForFrame(white)
            const overBlack = grabImage(black)
            const overWhite = grabImage(white)
            let opaque = 0
            for (let y = 0; y < 40; ++y) {
                for (let x = 0; x < 40; ++x) {
                    const coverage = 1 - (overWhite.red(x, y) - overBlack.red(x, y)) / 255
                    if (coverage < 0.02)
                        continue
                    const expected = [tint.r * 255 * coverage, tint.g * 255 * coverage, tint.b * 255 * coverage]
                    const actual = [overBlack.red(x, y), overBlack.green(x, y), overBlack.blue(x, y)]
                    for (let c = 0; c < 3; ++c)
                        compareNear(actual[c], expected[c], 4, "channel " + c + " at " + x + "," + y)
                    if (coverage > 0.98)
                        ++opaque
                }
            }
            verify(opaque > 200, "opaque pixels: " + opaque)
        }

        function test_coloredImageWithoutOverlayKeepsItsOwnColours() {
            const back = createTemporaryObject(backdrop, root, { color: "white" })
            const image = createTemporaryObject(coloredImage, back,
                { source: "qrc:/img/flame_on.svg", color: "#0000FF", overlayEnabled: false })
            waitForFrame(back)
            const shot = grabImage(back)
            let blueish = 0
            let orange = 0
            for (let y = 0; y < 40; ++y) {
                for (let x = 0; x < 40; ++x) {
                    if (shot.blue(x, y) > 200 && shot.red(x, y) < 60)
                        ++blueish
                    if (shot.red(x, y) > 200 && shot.green(x, y) > 100 && shot.blue(x, y) < 80)
                        ++orange
                }
            }
            compare(blueish, 0)
            verify(orange > 100, "pixels in the flame's own colours: " + orange)
        }
    }
}
