import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the bar chart of an auto-learn measurement (UV flame and background per filter) and
// the UV channel's ratio and intensity bars, the second filter without a name.
CustomPage {
    width: 500
    height: 800

    ListModel {
        id: filters

        property bool hasFlameData: true
        property bool hasBacklightData: true
        function rows() { return count }

        ListElement { displayName: "Filter 1"; hasFlameData: true; hasBacklightData: true; minFlameUV: 3000; maxBacklightUV: 1000; flameBacklightRatioUV: 3.0; qualityUV: 0; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
        ListElement { displayName: ""; hasFlameData: true; hasBacklightData: true; minFlameUV: 2000; maxBacklightUV: 900; flameBacklightRatioUV: 2.22; qualityUV: 1; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
        ListElement { displayName: "Filter 3"; hasFlameData: true; hasBacklightData: true; minFlameUV: 5000; maxBacklightUV: 2000; flameBacklightRatioUV: 2.5; qualityUV: 1; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
        ListElement { displayName: "Filter 4"; hasFlameData: true; hasBacklightData: true; minFlameUV: 800; maxBacklightUV: 100; flameBacklightRatioUV: 8.0; qualityUV: 0; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
        ListElement { displayName: "Filter 5"; hasFlameData: true; hasBacklightData: true; minFlameUV: 100; maxBacklightUV: 50; flameBacklightRatioUV: 2.0; qualityUV: 2; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        MeasurementDataGraph {
            width: parent.width
            height: 330
            hasDataFlameUV: true
            hasDataBacklightUV: true
            filterModel: filters
        }

        FilterDetailsGraph {
            width: parent.width
            filterModel: filters
            showUV: true
        }
    }
}
