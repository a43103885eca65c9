import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// Gallery: the output configuration in its three states (no output; the evaluated signal with
// an error current; the raw signal in the 0-20 mA range, with its range and the warning), and
// below them the flame-off threshold dialog with its guides, a suggestion and a rating.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        thresholdDialog.open()
    }
    function screenshotReady() {
        return thresholdDialog.opened
    }

    Row {
        x: 4
        y: 4
        spacing: 8

        Column {
            width: 240
            spacing: 2 * AppStyle.standardMargin

            OutputConfig {
                objectName: "galleryOutputNone"
                width: parent.width
                variableTypeCode: OutputConfig.NoOutput
            }
            Rectangle { width: parent.width; height: 2; color: AppStyle.colorAccent }
            OutputConfig {
                objectName: "galleryOutputRated"
                width: parent.width
                variableTypeCode: OutputConfig.ValuedIntensity
                errorCurrentEnabled: true
                errorCurrentValue: 3
            }
        }

        OutputConfig {
            objectName: "galleryOutputRaw"
            width: 240
            variableTypeCode: OutputConfig.UnValuedIntensity
            currentRange: OutputConfig.Range0to20mA
            signalRangeMax: 250000
        }
    }

    // The dialog stands in the lower part of the page as if that were its window.
    Item {
        id: dialogArea
        y: 375
        width: 500
        height: 425

        DialogSetAvgFlameOffThreshold {
            id: thresholdDialog
            parent: dialogArea
            modal: false
            heightPercent: 100
            showGuides: true
            thresholdValue: 4200
            minFlame: 8200
            maxBacklight: 1300
            suggestedThreshold: 3900
            hasSuggestedThreshold: true
            settingsQuality: 1
            settingsMessage: "The background is strong."
        }
    }
}
