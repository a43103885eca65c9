import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"

// Gallery: the channel choice (IR chosen, UV faded) and the filter choice over the same
// filter figures, each opened in its own half of the page.
CustomPage {
    id: page

    width: 500
    height: 800

    ListModel {
        id: filters

        property bool hasFlameData: true
        property bool hasBacklightData: true
        function rows() { return count }

        ListElement { displayName: "Filter 1"; hasFlameData: true; hasBacklightData: true; minFlameUV: 3000; maxBacklightUV: 1000; flameBacklightRatioUV: 3.0; qualityUV: 0; minFlameIR: 600; maxBacklightIR: 400; flameBacklightRatioIR: 1.5; qualityIR: 2 }
        ListElement { displayName: "Filter 2"; hasFlameData: true; hasBacklightData: true; minFlameUV: 2000; maxBacklightUV: 900; flameBacklightRatioUV: 2.22; qualityUV: 1; minFlameIR: 900; maxBacklightIR: 300; flameBacklightRatioIR: 3.0; qualityIR: 0 }
        ListElement { displayName: "Filter 3"; hasFlameData: true; hasBacklightData: true; minFlameUV: 800; maxBacklightUV: 100; flameBacklightRatioUV: 8.0; qualityUV: 0; minFlameIR: 500; maxBacklightIR: 250; flameBacklightRatioIR: 2.0; qualityIR: 1 }
    }

    function prepareScreenshot() {
        channel.open()
        filter.open()
    }

    function screenshotReady() {
        return channel.opened && filter.opened
    }

    Item { id: top; width: 500; height: 400 }
    Item { id: bottom; y: 400; width: 500; height: 400 }

    // One above the other; neither dims the other.
    DialogEditUvIr { id: channel; parent: top; modal: false; filterModel: filters; uvIsSelected: false }
    DialogEditFilter { id: filter; parent: bottom; modal: false; filterModel: filters; showUV: true; preSelectedFilter: 1 }
}
