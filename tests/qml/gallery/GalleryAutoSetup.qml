import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/navigation"
import "qrc:/screens"

// Gallery: the automatic setup's questionnaire answered up to its start button (a device
// without stored measurements), the background radiation start page, the flame running page
// with a name, and the result page with a neutral rating and the block threshold shown. Each
// stands at half size in a quarter of the page.
CustomPage {
    id: page

    width: 500
    height: 800

    // The run-time ring is a canvas, painted after the frame that shows it.
    property bool ringPainted: false

    function prepareScreenshot() {
        setup.ffdtCheck.leftChecked = true
        setup.burnerOnChoice.leftChecked = true
        setup.burnerOffChoice.leftChecked = true
        running.customRecordingName = "Boiler 2, low fire"
        const children = running.runTimeIndicator.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.objectName === "runTimeGauge") {
                child.painted.connect(function() { page.ringPainted = true })
                child.requestPaint()
            }
        }
    }
    function screenshotReady() { return setup.startButtons[0].visible && ringPainted }

    // Half of a 500 x 800 window.
    component Quarter: Item {
        width: 500
        height: 800
        scale: 0.5
        transformOrigin: Item.TopLeft
        clip: true
    }

    Item {
        id: stage
        StackViewNavigation { id: stack }
    }

    Quarter {
        ScreenAutomaticSetup {
            id: setup
            anchors.fill: parent
            stack: stack
            stage: stage
        }
    }

    Quarter {
        x: 250
        ScreenAutomaticSetupMeasurementStart {
            anchors.fill: parent
            textSoftTitle: qsTrId("text_start_backlight_measurement")
            whatToEnsureText: qsTrId("text_ensure_burner_off")
            showConfirmBox: true
            whatToConfirmText: qsTrId("text_confirm_burner_off")
            buttonStartText: qsTrId("button_start_backlight_measurement")
            whatToDoText: qsTrId("info_text_start_backlight_measurement").replace("%1", buttonStartText)
        }
    }

    Quarter {
        y: 400
        ScreenAutomaticSetupMeasurementRunning {
            id: running
            anchors.fill: parent
            textSoftTitle: qsTrId("text_measuring_flame")
            wizardText: qsTrId("info_text_measuring_flame")
        }
    }

    Quarter {
        x: 250
        y: 400
        ScreenAutomaticSetupResult {
            anchors.fill: parent
            filterModel: null
            hasSuggestion: true
            showUIWeight: true
            currentUIWeight: 0
            suggestedUIWeight: 100
            selectedUIWeight: 100
            currentThreshold: 1200
            suggestedThreshold: 2350
            selectedThreshold: 2600
            currentBlockThreshold: 10
            suggestedBlockThreshold: 15
            selectedBlockThreshold: 15
            settingsQuality: 1
            errorMessage: "Threshold should be above the suggestion"
            Component.onCompleted: blockSection.checked = true
        }
    }
}
