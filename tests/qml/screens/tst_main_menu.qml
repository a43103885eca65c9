import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "../support"

// The main menu: what it shows with and without developer extensions, the language choice,
// the theme square and its stored value, its two signals, the German texts, and screenshots
// of the menu in its drawer at the two window sizes.
Item {
    id: root

    width: 1280
    height: 800

    Component {
        id: menuComponent
        ScreenMainMenu {
            width: 375
            height: 650
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    // A window of the given size with the menu in a drawer of 3/4 of its width, as the main
    // stage holds it.
    Component {
        id: windowWithDrawer
        Rectangle {
            id: window
            property alias drawer: menuDrawer
            property alias menu: drawerMenu
            color: AppStyle.colorBackground

            Drawer {
                id: menuDrawer
                width: window.width * 3 / 4
                height: window.height
                ScreenMainMenu {
                    id: drawerMenu
                    anchors.fill: parent
                }
            }
        }
    }

    KivoTestCase {
        name: "MainMenu"

        function cleanup() {
            TestSupport.setMainArguments({ developerExtensions: false })
            resetLookAndLanguage()
        }

        function makeMenu() {
            const menu = createTemporaryObject(menuComponent, root)
            verify(menu !== null, "the menu is created")
            waitForFrame(menu)
            return menu
        }

        function part(menu, name) {
            const item = findChild(menu, name)
            verify(item !== null, name + " exists")
            return item
        }

        // Visible as the user sees it: the item and every ancestor up to the menu.
        function shown(menu, name) {
            for (let item = part(menu, name); item !== null && item !== menu; item = item.parent) {
                if (!item.visible)
                    return false
            }
            return true
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(signalSpy, root, { target: target, signalName: signalName })
        }

        function test_withoutDeveloperExtensions() {
            const menu = makeMenu()
            const logo = part(menu, "mainMenuLogo")
            verify(shown(menu, "mainMenuLogo"))
            compare(String(logo.source), "qrc:/img/logo.svg")
            tryCompare(logo, "status", Image.Ready)
            verify(logo.width > 300, "the logo spans the column: " + logo.width)
            // The picture is three times as wide as high; the item keeps that ratio.
            compareNear(logo.height, logo.width / 3, 1, "logo height")
            compare(part(menu, "mainMenuApplicationName").text, "Kivo Studio")
            compare(part(menu, "mainMenuVersion").text, "Version: 01.00Z0000")
            verify(/^\d{4}-\d{2}-\d{2}$/.test(Compile_Date), "build date " + Compile_Date)
            compare(part(menu, "mainMenuDate").text, "Date: " + Compile_Date)
            compare(part(menu, "mainMenuSettingsTitle").text, "Settings")
            compare(part(menu, "mainMenuLanguageLabel").text, "Language")
            verify(shown(menu, "languageButton_en") && shown(menu, "languageButton_de"))
            compare(String(part(menu, "languageImage_en").source), "qrc:/img/language-en.svg")
            compare(String(part(menu, "languageImage_de").source), "qrc:/img/language-de.svg")
            verify(shown(menu, "mainMenuSeparatorTop") && shown(menu, "mainMenuSeparatorBottom"))
            compare(part(menu, "eulaButton").text, "EULA")
            verify(!shown(menu, "themeSquare"), "no theme square")
            verify(!shown(menu, "developerToolsSwitch"), "no developer switch")
            compare(menu.enableDevTools, false)
            compare(part(menu, "mainMenuTitleRow").titleText, "Main menu")
            verifyTextsReadable(menu)
        }

        function test_withDeveloperExtensions() {
            TestSupport.setMainArguments({ developerExtensions: true })
            const menu = makeMenu()
            verify(VCS_Revision !== "", "a revision is published")
            compare(part(menu, "mainMenuDate").text, "Date: " + Compile_Date + " - SVN: " + VCS_Revision)
            verify(shown(menu, "themeSquare"), "theme square")
            compare(part(menu, "mainMenuThemeLabel").text, "Theme")
            const square = part(menu, "themeSquare")
            compare(square.width, AppStyle.standardButtonHeight)
            compare(square.height, AppStyle.standardButtonHeight)
            const toggle = part(menu, "developerToolsSwitch")
            verify(shown(menu, "developerToolsSwitch"), "developer switch")
            compare(toggle.text, "Developer Tools")
            compare(toggle.checked, false)

            mouseClick(toggle)
            compare(menu.enableDevTools, true, "the switch is enableDevTools")
            // The main stage writes the stored value back into the menu.
            menu.enableDevTools = false
            compare(toggle.checked, false)
        }

        function test_revisionFollowsTheArguments() {
            const menu = makeMenu()
            const date = part(menu, "mainMenuDate")
            TestSupport.setMainArguments({ developerExtensions: true })
            compare(date.text, "Date: " + Compile_Date + " - SVN: " + VCS_Revision)
            TestSupport.setMainArguments({ developerExtensions: false })
            compare(date.text, "Date: " + Compile_Date)
        }

        function test_languageChoice() {
            const menu = makeMenu()
            compare(menu.selectedLanguage, Translator.defaultLanguage)
            compare(menu.selectedLanguage, "en_US")
            const english = part(menu, "languageButton_en")
            const german = part(menu, "languageButton_de")
            verify(english.checked && !german.checked)
            const changes = spyOn(menu, "selectedLanguageChanged")

            mouseClick(german)
            compare(menu.selectedLanguage, "de_DE")
            compare(changes.count, 1)
            verify(german.checked && !english.checked, "the buttons exclude each other")

            // Pressing the checked button changes nothing.
            mouseClick(german)
            compare(menu.selectedLanguage, "de_DE")
            compare(changes.count, 1)
            verify(german.checked && !english.checked)

            // A value from the main stage's saved selections still reaches the buttons.
            menu.selectedLanguage = "en_US"
            verify(english.checked && !german.checked)
            mouseClick(german)
            compare(menu.selectedLanguage, "de_DE")
        }

        function test_storedLanguageChecksItsButton() {
            const menu = createTemporaryObject(menuComponent, root, { selectedLanguage: "de_DE" })
            verify(part(menu, "languageButton_de").checked)
            verify(!part(menu, "languageButton_en").checked)
        }

        // Every role colour is the palette's of the current mode.
        function verifyPalette(dark) {
            const roles = ["colorAccent", "colorPrimary", "colorForeground", "colorForegroundAlt", "colorBackground",
                           "colorBackgroundAlt", "colorForegroundDisabled", "colorForegroundUnselected",
                           "colorBackgroundDisabled", "colorBackgroundUnselected", "colorButton", "colorButtonBorder",
                           "colorPopupDim", "colorGood", "colorNeutral", "colorBad", "colorInformation",
                           "colorWarning", "colorError"]
            for (const role of roles)
                compareColor(AppStyle[role], AppStyle[role + (dark ? "Dark" : "Default")], role)
        }

        function storedDarkMode() {
            return String(TestSupport.storedSetting("Style/darkModeEnabled"))
        }

        function test_themeSquareFlipsAndStoresTheMode() {
            TestSupport.setMainArguments({ developerExtensions: true })
            const menu = makeMenu()
            const square = part(menu, "themeSquare")
            const image = part(menu, "themeImage")
            compare(AppStyle.darkModeEnabled, false)
            compare(String(image.source), "qrc:/img/theme_light.svg")
            const lightBackground = String(AppStyle.colorBackground)

            mouseClick(square)
            compare(AppStyle.darkModeEnabled, true)
            verifyPalette(true)
            verify(String(AppStyle.colorBackground) !== lightBackground, "the page background changed")
            compare(String(image.source), "qrc:/img/theme_dark.svg")
            tryVerify(function() { return storedDarkMode() === "true" }, 5000, "dark mode stored")

            mouseClick(square)
            compare(AppStyle.darkModeEnabled, false)
            verifyPalette(false)
            compare(String(image.source), "qrc:/img/theme_light.svg")
            tryVerify(function() { return storedDarkMode() === "false" }, 5000, "light mode stored")
        }

        function test_menuButtonStaysChecked() {
            const menu = makeMenu()
            const row = part(menu, "mainMenuTitleRow")
            const button = part(row, "menuButton")
            verify(button.visible && button.checked)
            verify(!part(row, "navigateBackButton").visible, "no back button")
            const clicks = spyOn(menu, "menuButtonClick")
            mouseClick(button)
            compare(clicks.count, 1)
            verify(button.checked, "the button keeps its checked look")
            compare(row.menuButtonChecked, true)
            mouseClick(button)
            compare(clicks.count, 2)
            verify(button.checked)
        }

        function test_eulaEntry() {
            const menu = makeMenu()
            const eula = spyOn(menu, "showEula")
            const menuClicks = spyOn(menu, "menuButtonClick")
            mouseClick(part(menu, "eulaButton"))
            compare(eula.count, 1)
            compare(menuClicks.count, 0)
        }

        function test_germanTexts() {
            TestSupport.setMainArguments({ developerExtensions: true })
            const menu = makeMenu()
            Translator.loadTranslation("de_DE")
            compare(part(menu, "mainMenuTitleRow").titleText, "Hauptmenü")
            compare(part(menu, "mainMenuVersion").text, "Version: 01.00Z0000")
            compare(part(menu, "mainMenuDate").text, "Datum: " + Compile_Date + " - SVN: " + VCS_Revision)
            compare(part(menu, "mainMenuSettingsTitle").text, "Einstellungen")
            compare(part(menu, "mainMenuLanguageLabel").text, "Sprache")
            compare(part(menu, "mainMenuThemeLabel").text, "Farbschema")
            compare(part(menu, "eulaButton").text, "Lizenzvertrag")
            // Not translated.
            compare(part(menu, "developerToolsSwitch").text, "Developer Tools")
        }

        function test_screenshots_data() {
            const rows = []
            for (const size of [{ name: "500x650", width: 500, height: 650 }, { name: "1280x800", width: 1280, height: 800 }])
                for (const look of ["light", "dark"])
                    for (const language of ["en", "de"])
                        rows.push({ tag: look + "_" + language + "_" + size.name, dark: look === "dark",
                                    language: language === "de" ? "de_DE" : "en_US",
                                    width: size.width, height: size.height })
            return rows
        }

        function test_screenshots(data) {
            AppStyle.darkModeEnabled = data.dark
            Translator.loadTranslation(data.language)
            const window = createTemporaryObject(windowWithDrawer, root, { width: data.width, height: data.height })
            window.menu.selectedLanguage = data.language
            window.drawer.open()
            tryCompare(window.drawer, "position", 1.0, 5000)
            tryCompare(part(window.menu, "mainMenuLogo"), "status", Image.Ready)
            compare(window.drawer.width, data.width * 3 / 4)
            waitForFrame(window.menu)
            // The build date changes from build to build.
            const excluded = [part(window.menu, "mainMenuDate")]
            let shot = TestSupport.checkStillScreenshot(window, "main_menu_" + data.tag, excluded)
            // On a starved machine a grab may catch the last frames of the slide; a real
            // difference stays on a second look.
            if (!shot.ok && shot.different >= 0) {
                wait(1500)
                shot = TestSupport.checkScreenshot(window, "main_menu_" + data.tag, excluded)
            }
            verify(shot.ok, shot.message)
        }
    }
}
