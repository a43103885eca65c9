import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: quality faces and texts, the run-time gauge part way and the marks of process steps.
CustomPage {
    width: 500
    height: 800

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Row {
            spacing: 12
            QualityIndicator { qualityRating: QualityIndicator.QualityRating.Good }
            QualityIndicator { qualityRating: QualityIndicator.QualityRating.Neutral }
            QualityIndicator { qualityRating: QualityIndicator.QualityRating.Bad }
            QualityIndicator { qualityRating: 3 }
            QualityIndicator { qualityRating: QualityIndicator.QualityRating.Bad; enabled: false }
        }

        QualityInfo {
            width: parent.width
            qualityRating: QualityInfo.Good
            titleText: "Signal"
            infoText: ""
            textGood: "The flame signal is strong."
        }
        QualityInfo {
            width: parent.width
            qualityRating: QualityInfo.Bad
            titleText: ""
            infoText: "Measured over the last minute."
            textBad: "The flame signal is too weak for a safe threshold."
        }

        RunTimeIndicator {
            id: runTime
            width: 160
            height: 160
            minSeconds: 600
            // A quarter of an hour into the run, from a clock that stands still.
            currentTimeMs: function() { return 900000 }
            Component.onCompleted: {
                startTime = new Date(0)
                tick()
            }
        }

        ProgressStepIndicator {
            width: parent.width
            isActive: false
            isSuccessFull: true
            content: TextPrimary { text: "Firmware checked" }
        }
        ProgressStepIndicator {
            width: parent.width
            isActive: false
            isSuccessFull: false
            content: TextPrimary { text: "Transfer stopped" }
        }
    }
}
