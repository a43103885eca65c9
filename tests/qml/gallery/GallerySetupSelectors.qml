import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: range tabs with the UV weight on the active range's page, the FFDT tumbler holding
// a value off its list, the filter selector, a two-answer choice and the sliders.
CustomPage {
    width: 500
    height: 800

    // The range pages move to the active range a moment after they are laid out.
    function screenshotReady() {
        for (let i = 0; i < rangeTabs.children.length; ++i) {
            const pages = rangeTabs.children[i]
            if (pages.objectName === "rangePages")
                return pages.currentItem !== null && Math.abs(pages.contentItem.contentX - pages.currentItem.x) < 1
        }
        return false
    }

    ListModel {
        id: filters

        property bool hasFlameData: true
        property bool hasBacklightData: true
        function rows() { return count }

        ListElement { displayName: "Filter 1"; hasFlameData: true; hasBacklightData: true; minFlameUV: 3000; maxBacklightUV: 1000; flameBacklightRatioUV: 3.0; qualityUV: 0; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
        ListElement { displayName: "Filter 2"; hasFlameData: true; hasBacklightData: true; minFlameUV: 2000; maxBacklightUV: 900; flameBacklightRatioUV: 2.22; qualityUV: 1; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
        ListElement { displayName: "Filter 3"; hasFlameData: true; hasBacklightData: true; minFlameUV: 800; maxBacklightUV: 100; flameBacklightRatioUV: 8.0; qualityUV: 0; minFlameIR: 0; maxBacklightIR: 0; flameBacklightRatioIR: 0; qualityIR: 2 }
    }

    function logWarp(x) { return Math.log(x + 1) / Math.log(3) }
    function logWarpBack(y) { return Math.ceil(Math.pow(3, y) - 1) }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RangeTabView {
            id: rangeTabs
            Layout.fillWidth: true
            Layout.preferredHeight: 150
            numberOfRanges: 3
            currentRange: 1
            contentB: SelectorUvWeight { uvWeight: 30 }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            SelectorFFDT {
                Layout.preferredWidth: 130
                Layout.preferredHeight: 150
                selectedFFDT: 1.4
            }
            TwoButtonChoice {
                Layout.fillWidth: true
                leftText: "Yes"
                rightText: "No"
                leftChecked: true
            }
        }

        SelectorFilter {
            Layout.fillWidth: true
            filterModel: filters
            showUV: true
            preSelectedFilter: 2
        }

        CustomSlider {
            id: threshold
            Layout.fillWidth: true
            from: 1
            to: 10000
            stepSize: 1
            value: 4000
        }
        RelativeSlider {
            Layout.fillWidth: true
            slider: threshold
        }
        CustomRangeSlider {
            Layout.fillWidth: true
            from: 0
            to: 2000
            first.value: 300
            second.value: 1500
        }
        WarpedRangeSlider {
            Layout.fillWidth: true
            from: 0
            to: 10000
            warp: logWarp
            warpBack: logWarpBack
            showFirstHandle: false
            secondValue: 100
        }
        InputFieldNumeric {
            Layout.fillWidth: true
            text: "3800"
            suffix: " %"
        }
        Item { Layout.fillHeight: true }
    }
}
