import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: intensity bars from no flame to beyond the scale, one without a threshold yet, one
// disabled, and the LED column half lit. Each bar has taken its samples before the picture.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var bars: [none, weak, atThreshold, strong, beyond, noThreshold, disabled]

    // Every bar with a flame has taken its first sample (its dots move for 500 ms after it).
    function screenshotReady() {
        for (const bar of bars) {
            let dot = null
            for (let i = 0; i < bar.children.length; ++i)
                if (bar.children[i].objectName === "intensityMaximumDot")
                    dot = bar.children[i]
            if (bar.intensity > 0 && dot.offset <= AppStyle.standardMargin)
                return false
        }
        return true
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        TextSecondary { text: "0" }
        IntensityIndicatorBar { id: none; width: parent.width; height: AppStyle.standardButtonHeight / 2; intensity: 0; threshold: 1000 }
        TextSecondary { text: "800 / 1000" }
        IntensityIndicatorBar { id: weak; width: parent.width; height: AppStyle.standardButtonHeight / 2; intensity: 800; threshold: 1000 }
        TextSecondary { text: "1000 / 1000" }
        IntensityIndicatorBar { id: atThreshold; width: parent.width; height: AppStyle.standardButtonHeight / 2; intensity: 1000; threshold: 1000 }
        TextSecondary { text: "2500 / 1000" }
        IntensityIndicatorBar {
            id: strong
            width: parent.width
            height: AppStyle.standardButtonHeight / 2
            intensity: 2500
            threshold: 1000
            backgroundColor: AppStyle.colorPrimary
        }
        TextSecondary { text: "3600 / 1000" }
        IntensityIndicatorBar { id: beyond; width: parent.width; height: AppStyle.standardButtonHeight / 2; intensity: 3600; threshold: 1000 }
        TextSecondary { text: "500 / 0" }
        IntensityIndicatorBar { id: noThreshold; width: parent.width; height: AppStyle.standardButtonHeight / 2; intensity: 500; threshold: 0 }
        TextSecondary { text: "2500 / 1000, disabled" }
        IntensityIndicatorBar {
            id: disabled
            width: parent.width
            height: AppStyle.standardButtonHeight / 2
            intensity: 2500
            threshold: 1000
            enabled: false
        }

        IntensityIndicator {
            width: 40
            height: 180
            minimumValue: 0
            maximumValue: 100
            value: 50
        }
    }
}
