import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// Gallery: a dialog with title tools, both buttons and scrolling content, over a page.
CustomPage {
    width: 500
    height: 800

    function prepareScreenshot() {
        dialog.open()
    }
    // The dialog has slid up into its place.
    function screenshotReady() {
        return dialog.opened
    }

    TextPrimary { x: 12; y: 12; text: "The page under the dialog" }

    CustomDialog {
        id: dialog
        dialogTitle: "Dialog title"
        heightPercent: 70
        rejectButtonVisible: true
        rejectButtonText: "Cancel"
        rejectButtonIcon: "qrc:/img/arrow_left.svg"
        acceptButtonText: "Apply"
        acceptButtonIcon: "qrc:/img/done_mini.svg"
        titleTools: ObjectModel {
            HelpButton {}
        }

        CustomScrollView {
            anchors.fill: parent
            Column {
                spacing: AppStyle.standardMargin
                Repeater {
                    model: 12
                    TextPrimary { text: "Content line " + (index + 1) }
                }
            }
        }
    }
}
