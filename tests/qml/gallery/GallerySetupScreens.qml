import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/screens"
import "gallery_find.js" as GalleryFind

// Gallery: the Setup tab of an operator on a certified device without an Admin login, the
// manual setup form of a two-range device as a technician (the safety-expert rows locked),
// the same form with range A's threshold editor open, and its reset dialog. Each stands at
// half size in a quarter of the page.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var deviceSettings: ({
        maxSingleChannelTime: function() { return 82200 },
        harmonicTestMode: function() { return 1 },
        intensityThreshold: function(i) { return [1234, 800][i] },
        blockThreshold: function(i) { return [150, 200][i] },
        intensityHysteresis: function(i) { return [10, 12][i] },
        blockHysteresis: function(i) { return [-5, 0][i] },
        filterUV: function(i) { return [3, 4][i] },
        filterIR: function(i) { return [7, 2][i] },
        uiWeight: function(i) { return [70, 100][i] },
        switchOnTime: function(i) { return [200, 100][i] },
        switchOnStability: function(i) { return [80, 50][i] },
        ffdt: function(i) { return [120, 300][i] }
    })

    function prepareScreenshot() {
        form.fill(deviceSettings)
        editing.fill(deviceSettings)
        resetting.fill(deviceSettings)
        const dialog = resetting.resetDialog
        dialog.parent = dialogCell
        dialog.modal = false
        dialog.x = 0
        dialog.scale = 0.5
        dialog.transformOrigin = Item.TopLeft
        dialog.open()
    }

    // The threshold editor opens once the form has placed its rows.
    function screenshotReady() {
        const row = thresholdRow()
        if (!row || row.height === 0)
            return false
        if (!row.editorIsOpen) {
            row.triggered()
            return false
        }
        const area = findEditorArea(row)
        if (!area || area.opacity < 1 || Math.abs(row.height - row.implicitHeight) > 0.5)
            return false
        editingScroll().ensureVisible(row)
        return resetting.resetDialog.opened
    }

    function thresholdRow() { return GalleryFind.named(editing, "thresholdRow0") }
    function findEditorArea(row) { return GalleryFind.named(row, "keyValueEditorArea") }
    function editingScroll() { return GalleryFind.named(editing, "expertSetupScrollView") }

    // Half of a 500 x 800 window.
    component Quarter: Item {
        width: 500
        height: 800
        scale: 0.5
        transformOrigin: Item.TopLeft
        clip: true
    }

    component TechnicianForm: ScreenExpertSetup {
        anchors.fill: parent
        stack: null
        stage: null
        numberOfRanges: 2
        currentRange: 0
        enableKivoTime: false
        enableHarmonicDetection: false
        enableFFDT: false
    }

    Quarter {
        ScreenSetupStart {
            anchors.fill: parent
            hasAutoLearn: true
            canDoSetup: false
            canDoManagement: false
            showUserManagement: true
            Component.onCompleted: enableManagementFunctions = false
        }
    }

    Quarter {
        x: 250
        TechnicianForm { id: form }
    }

    Quarter {
        y: 400
        TechnicianForm { id: editing }
    }

    Quarter {
        x: 250
        y: 400
        TechnicianForm { id: resetting }
    }

    // The dialog (60 % of its window high) stands at the bottom of its window once it has slid
    // up: its window is placed so that the whole dialog shows in the last quarter.
    Item {
        id: dialogCell
        x: 250
        y: 240
        width: 500
        height: 800
    }
}
