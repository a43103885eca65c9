import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"

// Gallery: the licence dialog at 95 % with page 1 of the English document and Accept offered.
CustomPage {
    width: 500
    height: 800

    function prepareScreenshot() {
        dialog.open()
    }
    // Slid up, and the first page is on screen.
    function screenshotReady() {
        return dialog.opened && dialog.documentShown
    }

    TextPrimary { x: 12; y: 12; text: "The page under the dialog" }

    DialogEULA {
        id: dialog
        heightPercent: 95
        documentSource: "qrc:/eula/eula_en.pdf"
    }
}
