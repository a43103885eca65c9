import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"
import "gallery_find.js" as GalleryFind

// Gallery: two setup dialogs, each opened in its own half of the page: the correction curve
// (quadratic) and the FFDT. GallerySetupChannelDialogs shows the channel and filter dialogs.
CustomPage {
    id: page

    width: 500
    height: 800

    // The named item below item, through the content of popups.
    function placeHandle(number, x, y) {
        const area = GalleryFind.named(formula, "formulaHandleArea")
        const handle = GalleryFind.named(area, "formulaHandle" + number)
        handle.x = area.width * x / 20 - handle.width / 2
        handle.y = area.height - area.height * (y + 0.5) - handle.height / 2
    }

    function prepareScreenshot() {
        formula.open()
        ffdt.open()
    }

    function screenshotReady() {
        if (!(formula.opened && ffdt.opened))
            return false
        const area = GalleryFind.named(formula, "formulaHandleArea")
        if (!area || area.width <= 0)
            return false
        GalleryFind.named(formula, "formulaOrder").currentIndex = 3
        placeHandle(1, 4, -0.2)
        placeHandle(2, 10, 0.2)
        placeHandle(3, 16, -0.1)
        return true
    }

    Item { id: top; width: 500; height: 400 }
    Item { id: bottom; y: 400; width: 500; height: 400 }

    // One above the other; neither dims the other.
    DialogFormulaInput { id: formula; parent: top; modal: false }
    DialogEditFFDT { id: ffdt; parent: bottom; modal: false; ffdt: 1.4 }
}
