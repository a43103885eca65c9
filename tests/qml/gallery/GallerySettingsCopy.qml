import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/screens"

// Gallery: the settings-source page of a user without the setup role, its export dialog for a
// two-range device, and the write page once the transfer is through, with equal checksums and
// with a mismatch. Each stands at half size in a quarter of the page.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        const dialog = source.exportDialog
        dialog.parent = dialogCell
        dialog.modal = false
        dialog.x = 0
        dialog.scale = 0.5
        dialog.transformOrigin = Item.TopLeft
        dialog.open()
    }
    function screenshotReady() { return source.exportDialog.opened }

    // Half of a 500 x 800 window.
    component Quarter: Item {
        width: 500
        height: 800
        scale: 0.5
        transformOrigin: Item.TopLeft
        clip: true
    }

    Quarter {
        ScreenSelectSettingsSource {
            id: source
            anchors.fill: parent
            numberOfRanges: 2
            canDoSetup: false
        }
    }

    // The dialog stands 80 below its window's top once it has slid up.
    Item {
        id: dialogCell
        x: 250
        y: -80
        width: 500
        height: 800
    }

    Quarter {
        y: 400
        ScreenUnlockAndWrite {
            anchors.fill: parent
            writeProgress: 100
            readProgress: 100
            checkSumWritten: "3F-A0-19-C2"
            checkSumRead: "3F-A0-19-C2"
        }
    }

    Quarter {
        x: 250
        y: 400
        ScreenUnlockAndWrite {
            anchors.fill: parent
            writeProgress: 100
            readProgress: 100
            checkSumWritten: "3F-A0-19-C2"
            checkSumRead: "C0-5F-E6-3D"
        }
    }
}
