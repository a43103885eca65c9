import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The figures of one channel (UV or IR) per filter of an auto-learn measurement: a bar of the
// flame-to-background ratio and one of the intensity, each scaled against the largest of all
// filters (at least 1), coloured by the filter's quality.
Column {
    id: valuesColumn

    required property var filterModel
    property bool showUV: false

    readonly property alias maxRatio: details.maxRatio
    readonly property alias maxIntensity: details.maxIntensity

    spacing: AppStyle.standardMargin

    function ratioOf(row) {
        return Number(showUV ? row.flameBacklightRatioUV : row.flameBacklightRatioIR)
    }

    function intensityOf(row) {
        if (row.hasFlameData)
            return Number(showUV ? row.minFlameUV : row.minFlameIR)
        return Number(showUV ? row.maxBacklightUV : row.maxBacklightIR)
    }

    function qualityColor(quality) {
        if (quality === 0)
            return AppStyle.colorGood
        if (quality === 2)
            return AppStyle.colorBad
        return AppStyle.colorNeutral
    }

    function findMaxRatio() {
        let ratio = 1
        let intensity = 1
        if (filterModel) {
            for (let i = 0; i < filterModel.rows(); ++i) {
                const row = filterModel.get(i)
                ratio = Math.max(ratio, ratioOf(row))
                intensity = Math.max(intensity, intensityOf(row))
            }
        }
        details.maxRatio = ratio
        details.maxIntensity = intensity
    }

    function padding(length) {
        return ": " + " ".repeat(Math.max(0, length))
    }

    Component.onCompleted: findMaxRatio()
    onFilterModelChanged: findMaxRatio()
    onShowUVChanged: findMaxRatio()

    Connections {
        target: valuesColumn.filterModel || null
        ignoreUnknownSignals: true
        function onDataChanged() { valuesColumn.findMaxRatio() }
        function onModelReset() { valuesColumn.findMaxRatio() }
    }

    Item {
        id: details
        objectName: "filterDetails"
        visible: false

        property real maxRatio: 1
        property real maxIntensity: 1
        readonly property string ratioLabel: qsTrId("label_flame_backlight_ratio")
        readonly property string intensityLabel: valuesColumn.filterModel && valuesColumn.filterModel.hasFlameData
                                                 ? qsTrId("label_flame_intensity") : qsTrId("label_backlight_intensity")
        readonly property string ratioPadding: valuesColumn.padding(intensityLabel.length - ratioLabel.length)
        readonly property string intensityPadding: valuesColumn.padding(ratioLabel.length - intensityLabel.length)
    }

    Repeater {
        id: blocks
        objectName: "filterDetailsBlocks"
        model: valuesColumn.filterModel

        Item {
            id: block
            objectName: "filterDetailsBlock" + index

            readonly property real ratio: valuesColumn.showUV ? model.flameBacklightRatioUV : model.flameBacklightRatioIR
            readonly property real intensity: model.hasFlameData
                                              ? (valuesColumn.showUV ? model.minFlameUV : model.minFlameIR)
                                              : (valuesColumn.showUV ? model.maxBacklightUV : model.maxBacklightIR)
            readonly property color qualityColor: valuesColumn.qualityColor(valuesColumn.showUV ? model.qualityUV : model.qualityIR)
            readonly property real barSpan: width - 2 * AppStyle.standardMargin

            width: valuesColumn.width
            height: AppStyle.standardButtonHeight

            Rectangle {
                objectName: "ratioBar"
                visible: model.hasFlameData && model.hasBacklightData
                y: 0
                height: block.height / 2
                width: 1 + block.barSpan * block.ratio / details.maxRatio
                color: block.qualityColor
                border.color: AppStyle.colorForegroundAlt
                opacity: enabled ? 1.0 : 0.3

                TextValue {
                    objectName: "ratioText"
                    x: AppStyle.standardMargin
                    anchors.verticalCenter: parent.verticalCenter
                    text: details.ratioLabel + details.ratioPadding + block.ratio.toFixed(2)
                }
            }

            Rectangle {
                objectName: "intensityBar"
                y: block.height / 2
                height: block.height / 2
                width: 1 + block.barSpan * block.intensity / details.maxIntensity
                color: model.hasFlameData && !model.hasBacklightData ? block.qualityColor : AppStyle.colorBackground
                border.color: AppStyle.colorForegroundAlt
                opacity: enabled ? 1.0 : 0.3

                TextValue {
                    objectName: "intensityText"
                    x: AppStyle.standardMargin
                    anchors.verticalCenter: parent.verticalCenter
                    text: details.intensityLabel + details.intensityPadding + block.intensity.toFixed(0)
                }
            }
        }
    }
}
