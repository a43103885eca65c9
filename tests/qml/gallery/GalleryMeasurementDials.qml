import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the figures of two chosen filters and coding-switch dials at 0, 4, "A" and "F",
// one of them small.
CustomPage {
    width: 500
    height: 800

    ListModel {
        id: filters

        ListElement { displayName: "Filter 1"; minFlameUV: 3000; maxBacklightUV: 1000; flameBacklightRatioUV: 3.0; minFlameIR: 1200; maxBacklightIR: 400; flameBacklightRatioIR: 3.0 }
        ListElement { displayName: "Filter 2"; minFlameUV: 2000; maxBacklightUV: 900; flameBacklightRatioUV: 2.22; minFlameIR: 800; maxBacklightIR: 100; flameBacklightRatioIR: 8.0 }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        MeasurementDetails {
            width: parent.width
            filterModel: filters
            selectedFilterIR: 1
        }

        Row {
            spacing: 12
            LegacyDeviceDial { width: 110; value: 0 }
            LegacyDeviceDial { width: 110; value: 4 }
            LegacyDeviceDial { width: 110; value: 10 }
            LegacyDeviceDial { width: 110; value: 15 }
        }
        Row {
            spacing: 12
            LegacyDeviceDial { width: 160; value: 3 }
            LegacyDeviceDial { value: 12 }
        }
    }
}
