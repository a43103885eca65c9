import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "../support"

// Screenshots of the gallery pages, light and dark, in English and German, each compared with
// its committed reference <name>_<light|dark>_<en|de>.png; the data tag of a screenshot is its
// name. The pages run one after the other in this one process:
//   KIVO_GALLERY_PAGES   name=file|name=file|...   (every page, as the build lists them)
//   KIVO_GALLERY_ONLY    name,name,...             (optional: only these of them)
// or, for a single page, KIVO_GALLERY_PAGE (the file) and KIVO_GALLERY_NAME.
// A page may offer prepareScreenshot() (open a popup or dialog), screenshotReady() (true once
// what it opened or started has come to rest, where the picture alone cannot tell: a timer, a
// paused animation) and excludedFromScreenshot (items that keep moving).
Item {
    id: root

    width: 500
    height: 800

    Loader {
        id: loader
        anchors.fill: parent
        active: false
    }

    KivoTestCase {
        name: "Gallery"

        function pages() {
            const single = TestSupport.environment("KIVO_GALLERY_PAGE")
            if (single !== "")
                return [{ name: TestSupport.environment("KIVO_GALLERY_NAME"), file: single }]
            const only = TestSupport.environment("KIVO_GALLERY_ONLY").split(",").filter(function(n) { return n !== "" })
            const listed = []
            for (const entry of TestSupport.environment("KIVO_GALLERY_PAGES").split("|")) {
                const split = entry.indexOf("=")
                if (split <= 0)
                    continue
                const page = { name: entry.substring(0, split), file: entry.substring(split + 1) }
                if (only.length === 0 || only.indexOf(page.name) >= 0)
                    listed.push(page)
            }
            return listed
        }

        function cleanup() {
            loader.active = false
            resetLookAndLanguage()
        }

        function test_screenshots_data() {
            const looks = [
                { look: "light_en", dark: false, language: "en_US" },
                { look: "light_de", dark: false, language: "de_DE" },
                { look: "dark_en", dark: true, language: "en_US" },
                { look: "dark_de", dark: true, language: "de_DE" },
            ]
            const rows = []
            for (const page of pages())
                for (const look of looks)
                    rows.push({ tag: page.name + "_" + look.look, file: page.file, dark: look.dark, language: look.language })
            return rows
        }

        function test_screenshots(data) {
            AppStyle.darkModeEnabled = data.dark
            Translator.loadTranslation(data.language)
            loader.source = "file://" + data.file
            loader.active = true
            tryCompare(loader, "status", Loader.Ready, 5000)
            const page = loader.item
            if (page.prepareScreenshot)
                page.prepareScreenshot()
            // On a busy machine (parallel suites, a sanitizer build) the first frames of a run
            // come late, and a transition with them.
            if (page.screenshotReady)
                tryVerify(function() { return page.screenshotReady() }, 10000, "the page settles for its screenshot")
            const excluded = page.excludedFromScreenshot || []
            // Fades, slides and turns have ended once the picture holds still a moment; a page
            // that never does is compared as it stands. The picture that held still is the one
            // compared.
            let shot = TestSupport.checkStillScreenshot(root, data.tag, excluded, 3000)
            // A grab that caught an animation still running gets one more look once it has
            // ended; a real difference stays.
            if (!shot.ok && shot.different >= 0) {
                wait(1500)
                shot = TestSupport.checkScreenshot(root, data.tag, excluded)
            }
            verify(shot.ok, shot.message)
        }
    }
}
