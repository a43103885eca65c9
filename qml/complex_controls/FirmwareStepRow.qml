import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// One step of a firmware update as its screen lists it: shown once the update has reached the
// step, spinning while the step runs, then marked passed or failed. A check step has no
// spinner and passes when its check holds. An optional bar shows the step's progress.
ProgressStepIndicator {
    id: row

    property int step: 0
    property int updateStep: -1
    property int activeStep: -1
    property int successStep: -1
    property string text: ""
    property bool isCheck: false
    property bool checkPassed: false
    property bool showBar: false
    property real barValue: 0
    property real barTo: 100

    readonly property bool isRunning: !isCheck && activeStep === step

    visible: updateStep >= step
    isActive: isRunning
    isSuccessFull: isCheck ? checkPassed : successStep >= step

    content: Column {
        spacing: AppStyle.standardMargin

        TextPrimary {
            objectName: "firmwareStepText"
            width: parent.width
            wrapMode: Text.WordWrap
            text: row.text
        }

        CustomProgressBar {
            objectName: "firmwareStepBar"
            width: parent.width
            visible: row.showBar
            from: 0
            to: row.barTo
            value: row.barValue
        }
    }
}
