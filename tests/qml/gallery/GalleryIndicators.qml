import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// Gallery: busy indicator states, lock overlay and progress bars. The turning spinner is left
// out of the screenshots.
CustomPage {
    width: 500
    height: 800

    // The disc of the working indicator turns; its progress box and message stay in the picture.
    readonly property var excludedFromScreenshot: [working.contentItem.children[0]]

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Row {
            spacing: 12
            CustomBusyIndicator {
                id: working
                showProgress: true
                progress: 37
                showMessage: true
                message: "Reading"
            }
            CustomBusyIndicator {
                running: false
                alwaysVisible: true
                showSuccess: true
                isSuccessFull: true
            }
            CustomBusyIndicator {
                running: false
                alwaysVisible: true
                showSuccess: true
                failureImage: "qrc:/img/lock.svg"
                resultMessage: "Locked"
            }
        }
        Row {
            spacing: 12
            CustomBusyIndicator { running: false; alwaysVisible: true; size: AppStyle.standardButtonHeight }
            CustomBusyIndicator {
                running: false
                alwaysVisible: true
                size: AppStyle.standardButtonHeight
                showSuccess: true
                isSuccessFull: true
            }
        }

        Rectangle {
            width: 300
            height: 60
            color: AppStyle.colorPrimary
            TextPrimary { anchors.verticalCenter: parent.verticalCenter; x: 6; text: "Locked entry" }
            LockOverlay { locked: true }
        }

        CustomProgressBar { width: 300; from: 0; to: 100; value: 40 }
        CustomProgressBar { width: 300; from: 0; to: 300; value: 300 }
        SteppedProgressBar { width: 300; stepCount: 4; currentStep: 2 }
        SteppedProgressBar { width: 300; stepCount: 7; currentStep: 7 }
    }
}
