import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"
import "gallery_find.js" as GalleryFind

// Gallery: the block threshold dialog above and the recording dialog below, 15 s into its
// demonstration on a fixed clock and random source. Each dialog stands in half of the page as
// if that were its window.
CustomPage {
    id: page

    width: 500
    height: 800

    property real clock: 1700000000000
    property int randomState: 7

    function prepareScreenshot() {
        blockDialog.open()
        recordDialog.open()
        recordDialog.randomUnit = function() {
            page.randomState = (page.randomState * 1103515245 + 12345) % 2147483648
            return page.randomState / 2147483648
        }
        recordButton().checked = true
        for (let i = 1; i <= 150; ++i) {
            page.clock += 100
            recordDialog.tick()
        }
    }
    function screenshotReady() {
        return blockDialog.opened && recordDialog.opened
    }

    function recordButton() { return GalleryFind.named(recordDialog.contentItem, "recordStartButton") }

    Item {
        id: blockArea
        width: 500
        height: 330

        DialogSetBlockThreshold {
            id: blockDialog
            parent: blockArea
            modal: false
            heightPercent: 100
            blockThreshold: 125
        }
    }

    Item {
        id: recordArea
        y: 330
        width: 500
        height: 470

        DialogRecordIntensity {
            id: recordDialog
            parent: recordArea
            modal: false
            heightPercent: 100
            dialogTitle: qsTrId("dialog_title_record_start_up")
            sampleInterval: 3600000
            currentTimeMs: function() { return page.clock }
        }
    }
}
