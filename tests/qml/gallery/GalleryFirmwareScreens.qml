import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/screens"

// Gallery: the firmware file choice with a communication firmware file, the communication
// steps done with the new version read back, and the safety steps failed at the second
// processor, with the notice that the two safety processors now differ.
CustomPage {
    width: 500
    height: 800

    Column {
        anchors.fill: parent

        ScreenFirmwareUpdateSelectFiles {
            width: parent.width
            height: 230
            firmwareHasUpdateDS: true
            firmwareFileDS: "kivo-ds-01.03.zip"
            firmwareVersionNowDS: "01.02"
            firmwareVersionUpdateDS: "01.03"
        }

        ScreenFirmwareUpdateDS {
            width: parent.width
            height: 285
            hasBLE: true
            updateStep: 4
            successStep: 3
            activeStep: 4
            wantedDSVersion: "01.03"
            newDSVersion: "01.03"
        }

        ScreenFirmwareUpdateFM {
            width: parent.width
            height: 285
            updateStep: 3
            successStep: 2
            activeStep: -1
            wantedFMVersion: "02.00"
            processorsDiffer: true
        }
    }
}
