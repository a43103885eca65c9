import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "../support"

// Screenshots of one gallery page (KIVO_GALLERY_PAGE, named KIVO_GALLERY_NAME), light and dark,
// in English and German, each compared with its committed reference. A page may offer
// prepareScreenshot() (open a popup or dialog), screenshotReady() (true once what it opened has
// finished its transition) and excludedFromScreenshot (items that move).
Item {
    id: root

    width: 500
    height: 800

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        source: "file://" + TestSupport.environment("KIVO_GALLERY_PAGE")
    }

    KivoTestCase {
        name: "Gallery"

        function cleanup() {
            loader.active = false
            resetLookAndLanguage()
        }

        function test_screenshots_data() {
            return [
                { tag: "light_en", dark: false, language: "en_US" },
                { tag: "light_de", dark: false, language: "de_DE" },
                { tag: "dark_en", dark: true, language: "en_US" },
                { tag: "dark_de", dark: true, language: "de_DE" },
            ]
        }

        function test_screenshots(data) {
            AppStyle.darkModeEnabled = data.dark
            Translator.loadTranslation(data.language)
            loader.active = true
            tryCompare(loader, "status", Loader.Ready, 5000)
            const page = loader.item
            if (page.prepareScreenshot)
                page.prepareScreenshot()
            // On a busy machine (parallel suites, a sanitizer build) the first frames of a run
            // come late, and a transition with them.
            if (page.screenshotReady)
                tryVerify(function() { return page.screenshotReady() }, 10000, "the page settles for its screenshot")
            // Opening fades and slides take 250 ms; turns 200 ms; the rest runs by the clock.
            wait(700)
            const name = TestSupport.environment("KIVO_GALLERY_NAME") + "_" + data.tag
            const excluded = page.excludedFromScreenshot || []
            let shot = TestSupport.checkScreenshot(root, name, excluded)
            // A grab that caught an animation still running gets one more look once it has
            // ended; a real difference stays.
            if (!shot.ok && shot.different >= 0) {
                wait(1500)
                shot = TestSupport.checkScreenshot(root, name, excluded)
            }
            verify(shot.ok, shot.message)
        }
    }
}
